#include "core/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quindle {

namespace {

// The characters of bytes 0x80 to 0xFF. 0xC0 to 0xFF are А to я in alphabetical order.
constexpr char16_t kUpperHalf[64] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

constexpr char16_t decodeByte(unsigned b)
{
    if (b < 0x80)
        return char16_t(b);
    if (b < 0xC0)
        return kUpperHalf[b - 0x80];
    return char16_t(0x0410 + (b - 0xC0));
}

// Look-alikes for characters the code page lacks: byte k of `bytes` stands in for character
// first + k, "?" meaning none. A row may hold anything in the places of characters the code page
// has: the decoding table overrides them. (Raw strings keep runs of "?" from reading as
// trigraphs.)
struct LookAlikes
{
    char32_t first;
    std::string_view bytes;
};

constexpr LookAlikes kLookAlikes[] = {
    // Latin-1 signs, then Latin letters without their diacritics.
    { 0x00A1, "!cL?Y" },
    { 0x00AA, "a" },
    { 0x00AF, R"(-??23')" },
    { 0x00B8, ",1o" },
    { 0x00C0,
      "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?saaaaaaaceeeeiiiidnooooo?ouuuuy?y"
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
      "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
      "bBBb" },
    { 0x0187, "CcDD" },
    { 0x0191, "FfG" },
    { 0x0197, "IKkl??Nn?Oo??Pp" },
    { 0x01AB, "tTtTUu?VYyZz" },
    { 0x01C4, "DDdLLlNNnAaIiOoUuUuUuUuUu?AaAa??GgGgKkOoOo??jDDdGg??NnAa" },
    { 0x0200, "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??HhNd??ZzAaEeOoOoOoOoYylntj??ACcLTsz??BU?EeJj" },
    // Spacing modifier letters: primes, accents, tilde.
    { 0x02B9, R"('"''')" },
    { 0x02C6, R"(^?'?'`?_??:)" },
    { 0x02DC, "~" },
    // Cyrillic letters with a grave accent.
    { 0x0400, "\xC5" },
    { 0x040D, "\xC8" },
    { 0x0450, "\xE5" },
    { 0x045D, "\xE8" },
    // Spaces (those that do not break become the no-break space), dashes, quotes, primes.
    { 0x2000, "       \xA0   " },
    { 0x2010, "---" },
    { 0x2015, "\x97|_" },
    { 0x201B, "'" },
    { 0x201F, "\"" },
    { 0x2024, ".??\xB7" },
    { 0x202F, "\xA0" },
    { 0x2032, R"('"?`")" },
    { 0x2043, "-/" },
    { 0x205F, " " },
    // Letter-like and mathematical signs.
    { 0x212A, "KA" },
    { 0x2212, R"(-??/\*)" },
    { 0x2223, "|" },
    { 0x223C, "~" },
    { 0x3000, " " },
    // Fullwidth forms: ASCII in double width.
    { 0xFF01,
      R"(!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`)"
      "abcdefghijklmnopqrstuvwxyz{|}~" },
};

// Encoding table in pages of 256 characters; only the pages listed here hold any mapping.
constexpr char32_t kPages[] = { 0x00, 0x01, 0x02, 0x04, 0x20, 0x21, 0x22, 0x30, 0xFF };
constexpr int kPageCount = sizeof(kPages) / sizeof(kPages[0]);

struct EncodeTable
{
    std::array<std::uint8_t, 256> pageOf {}; // page number + 1, 0 for none
    std::array<std::array<std::uint8_t, 256>, kPageCount> pages {}; // byte, 0 for none
};

constexpr EncodeTable buildEncodeTable()
{
    EncodeTable t;
    for (int p = 0; p < kPageCount; ++p)
        t.pageOf[kPages[p]] = std::uint8_t(p + 1);
    auto set
        = [&t](char32_t c, std::uint8_t byte) { t.pages[t.pageOf[c >> 8] - 1][c & 0xFF] = byte; };
    for (const LookAlikes &row : kLookAlikes) {
        for (std::size_t k = 0; k < row.bytes.size(); ++k) {
            if (row.bytes[k] != '?')
                set(row.first + char32_t(k), std::uint8_t(row.bytes[k]));
        }
    }
    // The code page's own characters last, so they win over any look-alike.
    for (unsigned b = 1; b < 256; ++b)
        set(decodeByte(b), std::uint8_t(b));
    return t;
}

// Every character the table maps must fall on a listed page.
constexpr bool pagesCoverEveryMapping()
{
    auto listed = [](char32_t c) {
        for (char32_t page : kPages) {
            if (page == c >> 8)
                return true;
        }
        return false;
    };
    for (const LookAlikes &row : kLookAlikes) {
        for (std::size_t k = 0; k < row.bytes.size(); ++k) {
            if (!listed(row.first + char32_t(k)))
                return false;
        }
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (!listed(decodeByte(b)))
            return false;
    }
    return true;
}
static_assert(pagesCoverEveryMapping());

constexpr EncodeTable kEncode = buildEncodeTable();

// The UTF-8 form of each byte's character: at most three bytes.
struct Utf8Char
{
    char bytes[3];
    std::uint8_t size;
};

constexpr std::array<Utf8Char, 256> buildDecodeTable()
{
    std::array<Utf8Char, 256> t {};
    for (unsigned b = 0; b < 256; ++b) {
        char32_t c = decodeByte(b);
        Utf8Char &u = t[b];
        if (c < 0x80) {
            u = { { char(c), 0, 0 }, 1 };
        } else if (c < 0x800) {
            u = { { char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0 }, 2 };
        } else {
            u = { { char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F)) },
                  3 };
        }
    }
    return t;
}

constexpr std::array<Utf8Char, 256> kDecode = buildDecodeTable();

char encodeChar(char32_t c)
{
    if (c > 0xFFFF)
        return '?';
    int page = kEncode.pageOf[c >> 8];
    std::uint8_t byte = page ? kEncode.pages[page - 1][c & 0xFF] : 0;
    return byte ? char(byte) : '?';
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Makes room for `more` bytes, growing geometrically so that many small appends stay linear.
void makeRoom(std::string &out, std::size_t more)
{
    if (out.capacity() - out.size() < more)
        out.reserve(std::max(out.size() + more, 2 * out.capacity()));
}

} // namespace

void appendToCp1251(std::string &out, std::string_view utf8)
{
    makeRoom(out, utf8.size());
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        // The lead byte gives the length and narrows the second byte's range, which rules
        // out overlong forms, surrogates and values past U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        }
        if (length == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        char32_t c = b & (0x7F >> length);
        std::size_t k = 1;
        for (; k < std::size_t(length); ++k) {
            if (i + k >= n)
                break;
            unsigned char next = s[i + k];
            if (k == 1 ? (next < low || next > high) : !isContinuation(next))
                break;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(k == std::size_t(length) ? encodeChar(c) : '?');
        i += k;
    }
}

void appendFromCp1251(std::string &out, std::string_view bytes)
{
    makeRoom(out, 2 * bytes.size());
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    auto isAscii = [](char ch) { return static_cast<unsigned char>(ch) < 0x80; };
    while (p < end) {
        // ASCII reads the same in UTF-8, so a run of it is copied in one go: most of a player
        // database is digits, tabs and Latin letters. The run is found eight bytes at a time.
        const char *run = p;
        for (std::uint64_t word; end - p >= 8; p += 8) {
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        while (p < end && isAscii(*p))
            ++p;
        out.append(run, std::size_t(p - run));
        for (; p < end && !isAscii(*p); ++p) {
            const Utf8Char &u = kDecode[static_cast<unsigned char>(*p)];
            out.append(u.bytes, u.size);
        }
    }
}

std::string toCp1251(std::string_view utf8)
{
    std::string out;
    appendToCp1251(out, utf8);
    return out;
}

std::string fromCp1251(std::string_view bytes)
{
    std::string out;
    appendFromCp1251(out, bytes);
    return out;
}

} // namespace quindle

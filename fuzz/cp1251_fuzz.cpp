// Any bytes, read once as Windows-1251 and once as UTF-8. Checked:
// - decoding gives well-formed UTF-8 with one character per byte, and encoding that gives back
//   the same bytes;
// - encoding gives one byte for each character or malformed part of the input, found here by a
//   decoder of its own: a character of the code page becomes its byte, any other character a
//   look-alike or "?" but never the code page's unassigned 0x98, a malformed part "?"; so the
//   output is never longer than the input;
// - the appending forms keep what the buffer held.

#include "core/cp1251.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quindle;

[[noreturn]] void fault(const char *what, std::size_t at)
{
    std::fprintf(stderr, "cp1251 property broken: %s (at %zu)\n", what, at);
    std::abort();
}

// One unit of UTF-8 input: a character, or (malformed) a maximal part of a sequence that cannot
// be completed, as the Unicode standard counts them.
struct Unit
{
    char32_t c;
    bool malformed;
};

// The well-formed byte sequences, by lead byte: how many bytes follow and the range of the
// first of them; the others are always 80..BF.
struct Lead
{
    int follow;
    unsigned char low, high;
};

Lead leadOf(unsigned char b)
{
    if (b < 0x80)
        return { 0, 0, 0 };
    if (b >= 0xC2 && b <= 0xDF)
        return { 1, 0x80, 0xBF };
    if (b == 0xE0)
        return { 2, 0xA0, 0xBF };
    if (b == 0xED)
        return { 2, 0x80, 0x9F };
    if (b >= 0xE1 && b <= 0xEF)
        return { 2, 0x80, 0xBF };
    if (b == 0xF0)
        return { 3, 0x90, 0xBF };
    if (b == 0xF4)
        return { 3, 0x80, 0x8F };
    if (b >= 0xF1 && b <= 0xF3)
        return { 3, 0x80, 0xBF };
    return { -1, 0, 0 };
}

std::vector<Unit> decodeUtf8(std::string_view text)
{
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i++]);
        const Lead lead = leadOf(b);
        if (lead.follow < 0) {
            units.push_back({ 0, true });
            continue;
        }
        char32_t c = lead.follow == 0 ? b : b & (0x3F >> lead.follow);
        int got = 0;
        for (; got < lead.follow && i < text.size(); ++got, ++i) {
            const auto next = static_cast<unsigned char>(text[i]);
            const unsigned char low = got == 0 ? lead.low : 0x80;
            const unsigned char high = got == 0 ? lead.high : 0xBF;
            if (next < low || next > high)
                break;
            c = c << 6 | (next & 0x3F);
        }
        units.push_back({ c, got < lead.follow });
    }
    return units;
}

// The code page's own characters and their bytes, as the decoder gives them.
const std::map<char32_t, unsigned char> &codePage()
{
    static const auto table = [] {
        std::map<char32_t, unsigned char> t;
        for (int b = 0; b < 256; ++b) {
            const std::vector<Unit> units = decodeUtf8(fromCp1251(std::string(1, char(b))));
            if (units.size() != 1 || units[0].malformed)
                fault("a byte does not decode to one character", std::size_t(b));
            if (!t.emplace(units[0].c, static_cast<unsigned char>(b)).second)
                fault("two bytes decode to one character", std::size_t(b));
        }
        return t;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::string decoded = fromCp1251(bytes);
    const std::vector<Unit> chars = decodeUtf8(decoded);
    if (chars.size() != bytes.size())
        fault("decoding does not give one character per byte", chars.size());
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].malformed)
            fault("decoding gives malformed UTF-8", k);
        if (codePage().at(chars[k].c) != static_cast<unsigned char>(bytes[k]))
            fault("a byte decodes to another byte's character", k);
    }
    if (toCp1251(decoded) != bytes)
        fault("decoding and encoding again changes the bytes", 0);

    const std::string encoded = toCp1251(bytes);
    const std::vector<Unit> units = decodeUtf8(bytes);
    if (encoded.size() != units.size())
        fault("encoding does not give one byte per character", encoded.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
        const auto byte = static_cast<unsigned char>(encoded[k]);
        if (units[k].malformed) {
            if (byte != '?')
                fault("a malformed part is not encoded as ?", k);
            continue;
        }
        const auto own = codePage().find(units[k].c);
        if (own != codePage().end() ? byte != own->second : byte == 0x98 || byte < 0x20)
            fault("a character is encoded as a wrong byte", k);
    }

    std::string buffer = "kept";
    appendToCp1251(buffer, bytes);
    if (buffer != "kept" + encoded)
        fault("appendToCp1251 does not append", 0);
    buffer = "kept";
    appendFromCp1251(buffer, bytes);
    if (buffer != "kept" + decoded)
        fault("appendFromCp1251 does not append", 0);
    return 0;
}

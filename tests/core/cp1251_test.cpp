/*
 * Checks the conversion between UTF-8 text and code page 1251 bytes, one direction at a time and
 * as a round trip. Decoding gives every one of the 256 bytes a character, so nothing read from
 * such a file is lost. Encoding has to choose: a character with a byte of its own gets it, one
 * with a look-alike gets that, and the rest, like malformed UTF-8, become question marks. The
 * cases are tables whose failure messages name the row, and the byte strings are written as
 * escapes.
 */
#include "core/cp1251.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

// Each byte's index is its value, so a `substr(0xC0)` of the result is exactly the 64 bytes 0xC0
// to 0xFF.
std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(char(b));
    return bytes;
}

TEST(Cp1251, EveryByteSurvivesDecodingAndEncodingAgain)
{
    for (int b = 0; b < 256; ++b) {
        std::string byte(1, char(b));
        EXPECT_EQ(toCp1251(fromCp1251(byte)), byte) << "byte " << b;
    }
    // The whole run at once also checks that neighbouring bytes do not disturb each other, now
    // that they decode to sequences of different lengths.
    EXPECT_EQ(toCp1251(fromCp1251(allBytes())), allBytes());
}

TEST(Cp1251, DecodesTheUpperHalfToItsCharacters)
{
    // 0x98 is the one byte the code page leaves undefined; it decodes to the control character
    // U+0098, without which the round trip above would lose it.
    static const struct
    {
        unsigned char byte;
        const char *utf8;
    } cases[] = {
        { 0x41, "A" }, { 0x80, "Ђ" },      { 0x82, "‚" }, { 0x84, "„" }, { 0x85, "…" },
        { 0x88, "€" }, { 0x8B, "‹" },      { 0x93, "“" }, { 0x94, "”" }, { 0x96, "–" },
        { 0x97, "—" }, { 0x98, "\u0098" }, { 0x99, "™" }, { 0x9F, "џ" }, { 0xA0, "\u00A0" },
        { 0xA1, "Ў" }, { 0xA5, "Ґ" },      { 0xA8, "Ё" }, { 0xAA, "Є" }, { 0xAB, "«" },
        { 0xAF, "Ї" }, { 0xB2, "І" },      { 0xB3, "і" }, { 0xB4, "ґ" }, { 0xB8, "ё" },
        { 0xB9, "№" }, { 0xBB, "»" },      { 0xBF, "ї" }, { 0xC0, "А" }, { 0xDF, "Я" },
        { 0xE0, "а" }, { 0xFF, "я" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromCp1251(std::string(1, char(c.byte))), c.utf8) << "byte " << int(c.byte);
}

TEST(Cp1251, CyrillicAlphabetBothWays)
{
    // The 64 letters match 0xC0 to 0xFF in order. Ё and ё are not among them because their bytes,
    // 0xA8 and 0xB8, lie outside that run.
    const std::string alphabet = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                 "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    EXPECT_EQ(fromCp1251(allBytes().substr(0xC0)), alphabet);
    EXPECT_EQ(toCp1251(alphabet), allBytes().substr(0xC0));
    EXPECT_EQ(toCp1251("загрузка базы данных..."),
              "\xE7\xE0\xE3\xF0\xF3\xE7\xEA\xE0 \xE1\xE0\xE7\xFB \xE4\xE0\xED\xED\xFB\xF5...");
}

TEST(Cp1251, MissingCharactersBecomeLookAlikes)
{
    // Each character here gives exactly one byte, so even ß becomes a single s. The nearest byte
    // wins over plain ASCII: the horizontal bar becomes the long dash 0x97, and no-break spaces
    // stay unbreakable as 0xA0.
    static const struct
    {
        const char *name;
        const char *utf8;
        const char *bytes;
    } cases[] = {
        { "acute accents", "éÉáÍ", "eEaI" },
        { "Latin-1 letters", "àçñöøüÿÅÆ", "acnoouyAA" },
        { "sharp s", "ß", "s" },
        { "stroked letters", "ŁłĐđ", "LlDd" },
        { "carons", "čšžŘ", "cszR" },
        { "comma below", "șțȘ", "stS" },
        { "dashes", "‐‑‒−", "----" },
        { "horizontal bar", "―", "\x97" },
        { "primes", "′″", "'\"" },
        { "modifier apostrophe", "ʼ", "'" },
        { "reversed quotes", "‛‟", "'\"" },
        { "spaces", "\u2002\u2003\u2009\u3000", "    " },
        { "no-break spaces", "\u202F\u2007", "\xA0\xA0" },
        { "fullwidth forms", "ＡＺａｚ０９！～", "AZaz09!~" },
        { "Cyrillic with grave", "ЀѐЍѝ", "\xC5\xE5\xC8\xE8" },
        { "multiplication sign", "×", "x" },
        { "superscripts", "²³¹", "231" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toCp1251(c.utf8), c.bytes) << c.name;
}

TEST(Cp1251, CodePageCharactersEncodeToThemselves)
{
    EXPECT_EQ(toCp1251("‚„…‹›“”‘’–—€™№«»\u00A0"),
              "\x82\x84\x85\x8B\x9B\x93\x94\x91\x92\x96\x97\x88\x99\xB9\xAB\xBB\xA0");
}

TEST(Cp1251, CharactersWithoutLookAlikeBecomeQuestionMarks)
{
    // U+0085 has the same number as the ellipsis byte 0x85, so copying small code points straight
    // to bytes would turn it into "…".
    static const struct
    {
        const char *name;
        const char *utf8;
        const char *bytes;
    } cases[] = {
        { "Chinese", "中", "?" },
        { "Greek", "αΩ", "??" },
        { "emoji, four bytes", "a😀b", "a?b" },
        { "division sign", "÷", "?" },
        { "byte-order mark", "\uFEFF", "?" },
        { "control next-line, not the ellipsis", "\u0085", "?" },
        { "fraction", "½", "?" },
        { "letter outside the table", "ɐ", "?" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toCp1251(c.utf8), c.bytes) << c.name;
}

TEST(Cp1251, MalformedUtf8BecomesOneQuestionMarkPerMaximalPart)
{
    // A lead byte and the valid continuation bytes after it count as one part: E2 80 cut short
    // gives one mark. ED A0 80 gives three, since ED allows no A0 after it and both remaining
    // bytes are then stray. The byte that cuts a sequence is read afresh, so D0 before "A" gives
    // "?A". Literals are split where a following letter would be taken as another hex digit of the
    // escape.
    static const struct
    {
        const char *name;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        { "stray continuation byte", "\x80", "?" },
        { "stray byte between letters",
          "a\xBF"
          "b",
          "a?b" },
        { "two-byte sequence cut by the end", "\xD0", "?" },
        { "two-byte sequence cut by a letter",
          "\xD0"
          "A",
          "?A" },
        { "three-byte sequence cut by the end", "\xE2\x80", "?" },
        { "three-byte sequence cut by a letter",
          "\xE2\x80"
          "A",
          "?A" },
        { "four-byte sequence cut by the end", "\xF0\x9F\x98", "?" },
        { "overlong two-byte", "\xC0\x80", "??" },
        { "overlong two-byte, highest", "\xC1\xBF", "??" },
        { "overlong three-byte", "\xE0\x80\x80", "???" },
        { "surrogate", "\xED\xA0\x80", "???" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", "????" },
        { "invalid lead byte F5", "\xF5\x80", "??" },
        { "invalid byte FF", "\xFF", "?" },
        { "good letter then stray byte", "\xD0\xB0\x80", "\xE0?" },
        { "good dash then cut sequence", "\xE2\x80\x94\xE2", "\x97?" },
        { "embedded NUL kept", std::string("a\0b", 3), std::string("a\0b", 3) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toCp1251(c.utf8), c.bytes) << c.name;
}

TEST(Cp1251, AppendingKeepsWhatIsThere)
{
    // The result mixes both encodings on purpose: 0xFF from the first call, then the UTF-8 bytes
    // of я from the second, each after what was there.
    std::string out = "x";
    appendToCp1251(out, "я");
    appendFromCp1251(out, "\xFF");
    EXPECT_EQ(out, "x\xFFя");
}

} // namespace
} // namespace quindle

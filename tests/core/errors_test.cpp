/*
 * Checks the texts shown to users for I/O error codes, both from the function and through the
 * exception that carries them, and the shortening of long input quoted in a message.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

TEST(InOutErrorText, KnownCodesHaveTheirOwnWordsAndOthersTheNumber)
{
    // The kind is `Other` in every row, so the words must come from the code alone: 2 still reads
    // as a file not found, while 32 falls back to its number.
    static const struct
    {
        int code;
        const char *text;
    } cases[] = {
        { 2, "The specified file was not found" },
        { 3, "The system cannot find the path specified" },
        { 4, "Too many open files" },
        { 5, "File access denied" },
        { 32, "I/O error 32" },
        { 112, "I/O error 112" },
        { 1, "I/O error 1" },
        { 0, "I/O error 0" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(inOutErrorText(c.code), c.text) << "code " << c.code;
        InOutError error(port::FailureKind::Other, c.code);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.kind(), port::FailureKind::Other);
        EXPECT_STREQ(error.what(), c.text) << "code " << c.code;
    }
}

TEST(QuotedInput, LongInputsAreCutAfter64Characters)
{
    std::string cyrillic64;
    for (int n = 0; n < 64; ++n)
        cyrillic64 += "ж";
    // The limit counts characters, not bytes: 64 Cyrillic letters take 128 bytes and stay whole.
    // The ellipsis comes on top of the 64 kept, so 63 letters and "€€" keep the first "€" and lose
    // the second.
    static const struct
    {
        const char *name;
        std::string text;
        std::string quoted;
    } cases[] = {
        { "empty", "", "" },
        { "short", "x", "x" },
        { "64 characters", std::string(64, 'a'), std::string(64, 'a') },
        { "65 characters", std::string(65, 'a'), std::string(64, 'a') + "…" },
        { "a megabyte", std::string(1 << 20, 'M'), std::string(64, 'M') + "…" },
        { "64 two-byte characters", cyrillic64, cyrillic64 },
        { "65 two-byte characters, never cut inside one", cyrillic64 + "ж", cyrillic64 + "…" },
        { "a three-byte character at the cut", std::string(63, 'a') + "€€",
          std::string(63, 'a') + "€…" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotedInput(c.text), c.quoted) << c.name;
}

} // namespace
} // namespace quindle

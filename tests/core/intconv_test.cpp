/*
 * Pins down the conversion between text and 32-bit integers from both sides: the texts strToInt
 * takes and their values, those it refuses with ConvertError, how that error quotes them, and what
 * intToStr writes. The tests walk tables with non-fatal checks, so a wrong row does not hide the
 * rows after it.
 */
#include "core/intconv.h"

#include "core/errors.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace quindle {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(StrToInt, AcceptedForms)
{
    // Hex digits give the 32-bit pattern and the sign is applied afterwards: $FFFFFFFF is -1, so
    // -$FFFFFFFF is 1, and negating $80000000 wraps back to kMin. Leading zeros do not count
    // towards the eight hex digits.
    static const struct
    {
        const char *text;
        std::int32_t value;
    } cases[] = {
        { "0", 0 },
        { "12", 12 },
        { " 12", 12 },
        { "    7", 7 },
        { "+5", 5 },
        { "-5", -5 },
        { " -5", -5 },
        { "-0", 0 },
        { "007", 7 },
        { "2147483647", kMax },
        { "+2147483647", kMax },
        { "-2147483648", kMin },
        { "000000000002147483647", kMax },
        { "$1F", 31 },
        { "$1f", 31 },
        { "x1F", 31 },
        { "X1F", 31 },
        { "0x1F", 31 },
        { "0X1f", 31 },
        { "$0", 0 },
        { "0x0", 0 },
        { "-$1F", -31 },
        { "+$10", 16 },
        { " -0x10", -16 },
        { "$7FFFFFFF", kMax },
        { "$80000000", kMin },
        { "$FFFFFFFF", -1 },
        { "$FFFFFFFE", -2 },
        { "-$FFFFFFFF", 1 },
        { "-$80000000", kMin },
        { "$12345678", 0x12345678 },
        { "$000000001", 1 },
        { "$00000000FFFFFFFF", -1 },
    };
    for (const auto &c : cases) {
        // Caught inside the loop, so a refused row is reported with its text and the next rows
        // still run.
        try {
            EXPECT_EQ(strToInt(c.text), c.value) << '"' << c.text << '"';
        } catch (const ConvertError &error) {
            ADD_FAILURE() << '"' << c.text << "\" refused: " << error.what();
        }
    }
}

TEST(StrToInt, RefusedForms)
{
    // Blanks are allowed in front only, tabs nowhere. $100000000 has nine significant digits, one
    // more than 32 bits hold.
    static const char *const cases[] = {
        "",           "   ",         "+",          "-",           "$",          "x",
        "0x",         "-$",          "12 ",        " 12 ",        "1 2",        "- 5",
        "+-5",        "--5",         "\t12",       "12\t",        "1.5",        "12abc",
        "1F",         "$G",          "$1G",        "$-1",         "$ 1",        "0x-1",
        "2147483648", "-2147483649", "4294967296", "99999999999", "$100000000", "$123456789",
        "0xx1",       "$$1",         "１２",
    };
    for (const char *text : cases)
        EXPECT_THROW(strToInt(text), ConvertError) << '"' << text << '"';
}

TEST(StrToInt, ErrorQuotesTheTextUpTo64Characters)
{
    // Sixty-four nines and an x make 65 characters, one too many, so the x gives way to the
    // ellipsis.
    static const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        { std::string(64, '9') + "x",
          "''" + std::string(64, '9') + "…'' is not a valid integer value" },
        { std::string(1'000'000, '7'),
          "''" + std::string(64, '7') + "…'' is not a valid integer value" },
        { "x", "''x'' is not a valid integer value" },
        { "", "'''' is not a valid integer value" },
        { " 12 ", "'' 12 '' is not a valid integer value" },
        { "пять", "''пять'' is not a valid integer value" },
    };
    for (const auto &c : cases) {
        try {
            strToInt(c.text);
            // Cut because one row holds a million digits.
            ADD_FAILURE() << "no error for \"" << c.text.substr(0, 80) << '"';
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(IntToStr, PlainDecimal)
{
    static const struct
    {
        std::int32_t value;
        const char *text;
    } cases[] = {
        { 0, "0" }, { 5, "5" }, { -5, "-5" }, { kMax, "2147483647" }, { kMin, "-2147483648" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(intToStr(c.value), c.text);
        // The way back includes kMin, whose digits without the sign would overflow the type.
        EXPECT_EQ(strToInt(intToStr(c.value)), c.value);
    }
}

} // namespace
} // namespace quindle

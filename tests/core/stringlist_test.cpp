/*
 * Checks how StringList cuts a tab-separated line into fields, plain or quoted, and what it does
 * for an index outside its range. The tables of lines go through split(), which fills a new list
 * and copies the items out, so that one comparison covers their number, order and text. The tests
 * of errors and of reuse hold a StringList themselves, because their outcome depends on what an
 * earlier call left in it.
 */
#include "core/stringlist.h"

#include "core/errors.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace quindle {
namespace {

using Fields = std::vector<std::string>;

Fields split(std::string_view text, int maxItems = INT_MAX)
{
    StringList list;
    list.setDelimitedText(text, maxItems);
    Fields fields;
    for (int n = 0; n < list.count(); ++n)
        fields.push_back(list.at(n));
    return fields;
}

TEST(StringList, SplitsAtTabs)
{
    // In these rows n tabs give n + 1 fields, empty ones included: "\t\t" gives three. The empty
    // line is the exception, with no field instead of one. A quote has a meaning only as the first
    // character of a field; after a blank it is plain text.
    static const struct
    {
        const char *name;
        const char *text;
        Fields fields;
    } cases[] = {
        { "plain fields", "a\tb\tc", { "a", "b", "c" } },
        { "single field", "abc", { "abc" } },
        { "empty line", "", {} },
        { "nothing trimmed", " a \t b", { " a ", " b" } },
        { "consecutive tabs", "a\t\tb", { "a", "", "b" } },
        { "leading tab", "\ta", { "", "a" } },
        { "trailing tab", "a\tb\t", { "a", "b", "" } },
        { "only a tab", "\t", { "", "" } },
        { "two tabs", "\t\t", { "", "", "" } },
        { "quote inside a field is text", "a\"b\tc", { "a\"b", "c" } },
        { "blank before a quote", " \"a\"\tb", { " \"a\"", "b" } },
        { "UTF-8 text", "Иван\tЦ", { "Иван", "Ц" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(split(c.text), c.fields) << c.name;
}

TEST(StringList, QuotedFields)
{
    // The closing quote ends the field and takes one following tab with it; other text there
    // starts a new field at once, so "ab"cd\tef gives ab, cd and ef. A doubled quote stands for
    // one quote and closes nothing, which leaves "ab"" open to the end of the line.
    static const struct
    {
        const char *name;
        const char *text;
        Fields fields;
    } cases[] = {
        { "quotes dropped", "\"a\"\tb", { "a", "b" } },
        { "tab inside quotes", "\"a\tb\"\tc", { "a\tb", "c" } },
        { "doubled quotes", "\"say \"\"hi\"\"\"\tx", { "say \"hi\"", "x" } },
        { "empty quoted field", "\"\"\tx", { "", "x" } },
        { "only a doubled quote", "\"\"\"\"", { "\"" } },
        { "text after the closing quote", "\"ab\"cd\tef", { "ab", "cd", "ef" } },
        { "text after the closing quote ends the line", "\"ab\"cd", { "ab", "cd" } },
        { "blank after the closing quote", "\"a\" b\tc", { "a", " b", "c" } },
        { "quoted field then trailing tab", "\"a\"\t", { "a", "" } },
        { "quoted last field", "a\t\"b c\"", { "a", "b c" } },
        { "unclosed quote takes the rest", "\"ab\tcd\te", { "ab\tcd\te" } },
        { "unclosed after a doubled quote", "\"ab\"\"", { "ab\"" } },
        { "lone quote", "\"", { "" } },
        { "unclosed quote in a later field", "a\t\"b\tc", { "a", "b\tc" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(split(c.text), c.fields) << c.name;
}

TEST(StringList, AskingForAMissingItemNamesTheIndex)
{
    StringList list;
    list.setDelimitedText("a\tb");
    static const struct
    {
        int index;
        const char *message;
    } cases[] = {
        { 2, "List index out of bounds (2)" },
        { 15, "List index out of bounds (15)" },
        { -1, "List index out of bounds (-1)" },
    };
    for (const auto &c : cases) {
        try {
            list.at(c.index);
            // Unlike FAIL, this does not leave the test, so the remaining indexes are still tried.
            ADD_FAILURE() << "no error for index " << c.index;
        } catch (const ListError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    list.setDelimitedText("");
    EXPECT_THROW(list.at(0), ListError);
}

TEST(StringList, SplittingReplacesTheFormerContent)
{
    StringList list;
    list.setDelimitedText("a long first field\tb\tc");
    // Fewer and shorter fields than before, so a leftover item or leftover text would show.
    list.setDelimitedText("x\t");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0), "x");
    EXPECT_EQ(list.at(1), "");
    EXPECT_THROW(list.at(2), ListError);

    list.add("added");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(2), "added");
}

// The loader asks only for the first sixteen fields: a split that stops there gives exactly
// those of the whole split, however the rest of the line would split.
TEST(StringList, SplitStoppedEarlyGivesTheFirstItemsOfTheWholeSplit)
{
    static const char *const lines[] = {
        "a\tb\tc",       "a\tb\t", "\t\t\t", "\"a\tb\"\tc\t\"d", "\"a\"x\ty", "\"unclosed\tquote",
        "a\t\"\"\"\"\t", "",       "x",
    };
    for (const char *line : lines) {
        const Fields whole = split(line);
        // For "a\tb\tc" the limits run from 0 to 4, one more than there are fields; std::min keeps
        // the iterator inside the vector for that last one.
        for (int most = 0; most <= int(whole.size()) + 1; ++most) {
            const Fields first(whole.begin(),
                               whole.begin() + std::min<int>(most, int(whole.size())));
            EXPECT_EQ(split(line, most), first) << '"' << line << "\" split into " << most;
        }
    }
    // Ten million tabs make only sixteen (empty) items.
    EXPECT_EQ(split(std::string(10'000'000, '\t'), 16), Fields(16));
}

} // namespace
} // namespace quindle

/*
 * Checks the descriptions of the sheet's fields and lineup lines against each other. The tests
 * walk sheetFields(), turn controls into names such as "CheckBox6" and gather them in sets and
 * maps, where a repeat or a stray shows. The role lists are reached through a field's vocabulary,
 * and the sources of lineupLines() are matched with the fields, so a field added to one table must
 * be added to the other.
 */
#include "core/sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quindle {
namespace {

TEST(Sheet, HasEveryControlOnceByKind)
{
    std::map<Kind, std::set<int>> numbers;
    for (const FieldRef &ref : sheetFields())
        EXPECT_TRUE(numbers[ref.field->control.kind].insert(ref.field->control.number).second)
            << controlName(ref.field->control) << " described twice";
    // Repeats are ruled out above, so three facts fix the numbers as 1 to the count: how many
    // there are, the smallest and the largest. A gap would push the largest past the count.
    const std::pair<Kind, int> expected[] = { { Kind::List, kListFields },
                                              { Kind::Text, kTextFields },
                                              { Kind::Check, kCheckBoxes } };
    for (const auto &[kind, count] : expected) {
        // Asserted rather than expected, because an empty set has no first or last number to read
        // below.
        ASSERT_EQ(numbers[kind].size(), static_cast<std::size_t>(count));
        EXPECT_EQ(*numbers[kind].begin(), 1);
        EXPECT_EQ(*numbers[kind].rbegin(), count);
    }
}

TEST(Sheet, ExactlyThreeCheckBoxesStartTicked)
{
    std::set<std::string> ticked;
    for (const FieldRef &ref : sheetFields())
        if (ref.field->ticked)
            ticked.insert(controlName(ref.field->control));
    EXPECT_EQ(ticked, (std::set<std::string> { "CheckBox6", "CheckBox9", "CheckBox10" }));
}

TEST(Sheet, RoleListsDifferByPlace)
{
    static const struct
    {
        int comboBox;
        std::string_view has, lacks;
    } cases[] = {
        { 2, "плэймейкер", "красочник" },
        { 9, "плэймейкер", "красочник" },
        { 16, "красочник", "плэймейкер" },
        { 30, "красочник", "плэймейкер" },
        { 96, "П", "К" },
        { 111, "К", "П" }, // block 3, C row
        { 125, "П", "К" },
        { 153, "К", "П" }, // block 5, F1 row
    };
    for (const auto &c : cases) {
        const auto &refs = sheetFields();
        // The kind has to match as well as the number: lists, texts and check boxes are each
        // numbered from 1.
        auto it = std::find_if(refs.begin(), refs.end(), [&](const FieldRef &ref) {
            return ref.field->control == ControlRef { Kind::List, c.comboBox };
        });
        ASSERT_NE(it, refs.end());
        auto items = vocabulary(it->field->vocab);
        EXPECT_NE(std::find(items.begin(), items.end(), c.has), items.end()) << c.comboBox;
        EXPECT_EQ(std::find(items.begin(), items.end(), c.lacks), items.end()) << c.comboBox;
    }
    // The reserve list offers both words that the lists above keep apart, so here their places are
    // checked too.
    auto reserve = vocabulary(Vocab::ReserveRoles);
    ASSERT_EQ(reserve.size(), 7u);
    EXPECT_EQ(reserve[5], "красочник");
    EXPECT_EQ(reserve[6], "плэймейкер");
}

TEST(Sheet, LinesUseEveryFieldButTheClubOnce)
{
    ASSERT_EQ(lineupLines().size(), static_cast<std::size_t>(kLineupLines));
    // A multiset keeps repeats: a control that feeds two lines counts 2 below, where a plain set
    // would hide it.
    std::multiset<std::string> used;
    for (const LineSpec &line : lineupLines())
        for (ControlRef source : line.sources)
            used.insert(controlName(source));
    EXPECT_EQ(used.size(), sheetFields().size() - 1);
    EXPECT_EQ(used.count("ComboBox156"), 0u);
    for (const FieldRef &ref : sheetFields())
        if (ref.field->role != Role::Club)
            EXPECT_EQ(used.count(controlName(ref.field->control)), 1u)
                << controlName(ref.field->control);
}

TEST(Sheet, AccessibleNamesSayWhereAndWhat)
{
    std::map<std::string, std::string> names;
    for (const FieldRef &ref : sheetFields())
        names[controlName(ref.field->control)] = accessibleName(*ref.unit, *ref.field);
    EXPECT_EQ(names["ComboBox2"], "G1: роль");
    EXPECT_EQ(names["ComboBox118"], "тактика 3, F2: защита");
    EXPECT_EQ(names["CheckBox30"], "резерв 10: штрбр");
    EXPECT_EQ(names["Edit15"], "тайм-ауты: 4 четверть");
    EXPECT_EQ(names["ComboBox156"], "команда");
    // Two controls with one spoken name could not be told apart by ear, so a name that is already
    // in the set fails.
    std::set<std::string> distinct;
    for (const auto &[control, name] : names)
        EXPECT_TRUE(distinct.insert(name).second) << name << " spoken for two fields";
}

} // namespace
} // namespace quindle

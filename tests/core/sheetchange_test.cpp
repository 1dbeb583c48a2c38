/*
 * Checks how the difference between two sheets is taken, undone, redone and joined. The tests get
 * a SheetChange from between() and compare its fields, or the whole sheet after undo() and redo().
 * Joined steps are given in order, each starting from the sheet the one before ended with.
 */
#include "core/sheetchange.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

// A sheet that differs from the designed one in a list, a text and a check box.
SheetValues edited()
{
    SheetValues values = SheetValues::designed();
    values.list[156] = "BOS";
    values.text[3] = "12";
    // Flipped rather than set, so the box differs whatever its designed state; it starts ticked,
    // which gives "TRUE" to "FALSE" below.
    values.check[6] = !values.check[6];
    return values;
}

TEST(SheetChange, HoldsOnlyTheFieldsThatDiffer)
{
    const SheetValues designed = SheetValues::designed();
    EXPECT_TRUE(SheetChange::between(designed, designed).isEmpty());

    const SheetChange change = SheetChange::between(designed, edited());
    // The order counts in this comparison: list, text, then check box, whose state is held as a
    // word.
    const std::vector<FieldChange> expected = {
        { { Kind::List, 156 }, designed.list[156], "BOS" },
        { { Kind::Text, 3 }, designed.text[3], "12" },
        { { Kind::Check, 6 }, "TRUE", "FALSE" },
    };
    EXPECT_EQ(change.fields(), expected);
    EXPECT_TRUE(change.changes({ Kind::Check, 6 }));
    EXPECT_FALSE(change.changes({ Kind::List, 1 }));
}

TEST(SheetChange, UndoAndRedoGoBothWays)
{
    const SheetValues before = SheetValues::designed();
    const SheetValues after = edited();
    const SheetChange change = SheetChange::between(before, after);

    SheetValues values = after;
    change.undo(values);
    EXPECT_EQ(values, before);
    change.redo(values);
    EXPECT_EQ(values, after);

    // Fields the change does not name keep whatever they hold.
    values.list[1] = "someone";
    // This sheet has moved on since the change was made. Undo must put back the club alone;
    // restoring a whole earlier sheet would lose "someone".
    change.undo(values);
    EXPECT_EQ(values.list[1], "someone");
    EXPECT_EQ(values.list[156], before.list[156]);
}

TEST(SheetChange, AppendingJoinsTwoChangesIntoOne)
{
    static const struct
    {
        const char *name;
        std::vector<std::string> texts; // Edit1 after each step, from ""
        std::vector<FieldChange> joined;
    } cases[] = {
        { "typing on", { "1", "12", "123" }, { { { Kind::Text, 1 }, "", "123" } } },
        { "typed and taken back", { "1", "" }, {} },
        { "back to the start and on", { "1", "", "7" }, { { { Kind::Text, 1 }, "", "7" } } },
    };
    for (const auto &row : cases) {
        SheetValues values;
        SheetChange joined;
        for (const std::string &text : row.texts) {
            SheetValues next = values;
            next.text[1] = text;
            // For "1", "", "7" the joined change goes from "" to "1", then to nothing as the text
            // is back at its start, then from "" to "7".
            joined.append(SheetChange::between(values, next));
            values = next;
        }
        EXPECT_EQ(joined.fields(), row.joined) << row.name;
        EXPECT_EQ(joined.isEmpty(), row.joined.empty()) << row.name;
    }

    // Another field's change is kept beside the first.
    SheetValues values;
    SheetValues club = values;
    club.list[156] = "ATL";
    club.list[1] = "";
    values.list[1] = "Smith (PG)";
    SheetChange change = SheetChange::between(values, club);
    SheetValues typed = club;
    typed.list[156] = "ATLX";
    change.append(SheetChange::between(club, typed));
    // One undo must take back both steps: list 156 skips "ATL" on its way back, and list 1 gets
    // "Smith (PG)" again.
    SheetValues undone = typed;
    change.undo(undone);
    EXPECT_EQ(undone, values);
}

} // namespace
} // namespace quindle

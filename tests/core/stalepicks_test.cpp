/*
 * Checks which player slots of a lineup are marked against a player table and a club, and what the
 * marks say. Two small tables stand for last round and this round, and slots() builds a lineup
 * from a few texts. The first test runs findPlayerMarks() and compares the stale note and the
 * clash note of each slot; the second turns the result of findStalePicks() into the one-line
 * warning of a save. The notes are compared letter for letter, so a change of wording has to be
 * made here too.
 */
#include "core/stalepicks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace quindle {
namespace {

// One player as the table keeps him. A slot's text joins the first and last of these: "Ann" and
// "PG" are picked as "Ann (PG)", while the club decides whose list offers him.
struct Row
{
    const char *name;
    const char *club;
    const char *position;
};

// A player table holding `rows` in entries 1, 2, ..., every other entry free.
std::shared_ptr<const PlayerTable> database(const std::vector<Row> &rows)
{
    auto table = std::make_shared<PlayerTable>();
    int k = 0;
    // The order of the rows shows in the notes: Lee in BOS, BOS again and CHI reads "в BOS, в
    // CHI", in table order and with the repeated club said once.
    for (const Row &row : rows) {
        ++k;
        table->player[k] = row.name;
        // A club is enough for an entry to count: with "ATL" and an empty name and position it is
        // offered as " ()". The same text finds nobody among free entries.
        table->plteam[k] = row.club;
        table->postn[k] = row.position;
    }
    return table;
}

// Last round's database, and this round's: Bob went to BOS, Cy left the game, Dan came to ATL
// from BOS, Smith plays PG now.
const auto kLastRound = database({ { "Ann", "ATL", "PG" },
                                   { "Bob", "ATL", "C" },
                                   { "Cy", "ATL", "SF" },
                                   { "Smith", "ATL", "SG" },
                                   { "Dan", "BOS", "PF" } });
// With Cy's row gone, Smith moves from entry 4 to 3 and Dan from 5 to 4. A pick therefore has to
// be found by its text, as an entry number means different players in the two rounds.
const auto kThisRound = database({ { "Ann", "ATL", "PG" },
                                   { "Bob", "BOS", "C" },
                                   { "Smith", "ATL", "PG" },
                                   { "Dan", "ATL", "PF" } });

// Slot texts from a few slots given by number; every other slot holds `others`.
PlayerSlotTexts slots(const std::map<int, std::string> &texts, const std::string &others = "")
{
    PlayerSlotTexts all;
    // Filled first, so that the given slots overwrite it. Passing "игрок" as `others` puts the
    // placeholder in the slots a row does not name, and those must stay unmarked.
    all.fill(others);
    for (const auto &[slot, text] : texts)
        all[static_cast<std::size_t>(slot)] = text;
    return all;
}

// What a slot's marks tell, as the window shows them: the stale note, the clash note.
struct Marked
{
    // Both notes are empty for a slot without marks, so a default Marked means "nothing shown".
    std::string stale;
    std::string clash;

    bool operator==(const Marked &) const = default;
};

// GoogleTest prints the values of a failed comparison through this operator; without it a mismatch
// would not show the notes as readable text.
std::ostream &operator<<(std::ostream &out, const Marked &marked)
{
    return out << "stale \"" << marked.stale << "\", clash \"" << marked.clash << '"';
}

// Indexes into the slot texts: the reserves follow the five starters, so reserve n is at 4 + n and
// R10 at 14. Index 3 has no name because no row uses it.
constexpr int G1 = 0, G2 = 1, F1 = 2, C = 4, R1 = 5, R4 = 8, R10 = 14;

// The rows show how a text is judged. "Bob (C)" found in BOS instead of ATL is "нет в клубе";
// "Smith (SG)" in ATL, where Smith is now PG, is a changed position; in BOS the same text is "нет
// в базе" with a hint at Smith (PG). A text whose name matches nobody gets "нет в базе" alone.
TEST(StalePicks, MarksTheSlotsTheClubsListNoLongerOffers)
{
    static const struct
    {
        const char *name;
        PlayerSlotTexts lineup; // as opened
        // The folder-move rows come in pairs with the same lineup and another table: "Cy (SF)" is
        // fine with last round's and stale with this round's, while "Dan (PF)" goes the other way.
        std::shared_ptr<const PlayerTable> table;
        // The club as the sheet's text has it. An empty text and "выбрать команду" both mean no
        // club is chosen, but "atl" is taken as a club that has nobody, since letter case counts.
        std::string club;
        std::map<int, Marked> marked; // slots not listed are not marked
    } cases[] = {
        { "last round's lineup with last round's database",
          slots({ { G1, "Ann (PG)" }, { G2, "Bob (C)" }, { R1, "Cy (SF)" } }),
          kLastRound,
          "ATL",
          {} },
        { "a player now in another club",
          slots({ { G1, "Ann (PG)" }, { G2, "Bob (C)" } }),
          kThisRound,
          "ATL",
          { { G2, { "нет в клубе ATL — теперь в BOS", "" } } } },
        { "a player gone from the database",
          slots({ { R1, "Cy (SF)" } }),
          kThisRound,
          "ATL",
          { { R1, { "нет в базе", "" } } } },
        { "a typo",
          slots({ { F1, "Anne (PG)" } }),
          kThisRound,
          "ATL",
          { { F1, { "нет в базе", "" } } } },
        { "letter case is no typo to forgive",
          slots({ { F1, "ann (PG)" } }),
          kThisRound,
          "ATL",
          { { F1, { "нет в базе", "" } } } },
        { "a player of the club whose position changed",
          slots({ { C, "Smith (SG)" } }),
          kThisRound,
          "ATL",
          { { C, { "позиция теперь PG", "" } } } },
        { "the same name with another position in another club",
          slots({ { C, "Smith (SG)" } }),
          kThisRound,
          "BOS",
          { { C, { "нет в базе — есть Smith (PG) в ATL", "" } } } },
        { "a name typed without its position",
          slots({ { C, "Bob" } }),
          kThisRound,
          "ATL",
          { { C, { "нет в базе — есть Bob (C) в BOS", "" } } } },
        { "a player both stale and clashing",
          slots({ { G2, "Bob (C)" }, { R4, "Bob (C)" }, { G1, "Ann (PG)" }, { R10, "Ann (PG)" } }),
          kThisRound,
          "ATL",
          { { G2, { "нет в клубе ATL — теперь в BOS", "также: резерв 4" } },
            { R4, { "нет в клубе ATL — теперь в BOS", "также: G2" } },
            { G1, { "", "также: резерв 10" } },
            { R10, { "", "также: G1" } } } },
        { "the same typo twice: stale, but no player to clash",
          slots({ { G1, "Zed (C)" }, { G2, "Zed (C)" } }),
          kThisRound,
          "ATL",
          { { G1, { "нет в базе", "" } }, { G2, { "нет в базе", "" } } } },
        { "placeholders are never marked", slots({}, "игрок"), kThisRound, "ATL", {} },
        { "empty texts are never marked", slots({}, ""), kThisRound, "ATL", {} },
        { "placeholders with no club chosen",
          slots({}, "игрок"),
          kThisRound,
          "выбрать команду",
          {} },
        { "a folder move makes picks stale: before it",
          slots({ { G1, "Ann (PG)" }, { G2, "Bob (C)" }, { F1, "Smith (SG)" }, { R1, "Cy (SF)" } }),
          kLastRound,
          "ATL",
          {} },
        { "a folder move makes picks stale: after it",
          slots({ { G1, "Ann (PG)" }, { G2, "Bob (C)" }, { F1, "Smith (SG)" }, { R1, "Cy (SF)" } }),
          kThisRound,
          "ATL",
          { { G2, { "нет в клубе ATL — теперь в BOS", "" } },
            { F1, { "позиция теперь PG", "" } },
            { R1, { "нет в базе", "" } } } },
        { "a folder move heals picks: before it",
          slots({ { F1, "Dan (PF)" }, { C, "Smith (PG)" } }),
          kLastRound,
          "ATL",
          { { F1, { "нет в клубе ATL — теперь в BOS", "" } },
            { C, { "позиция теперь SG", "" } } } },
        { "a folder move heals picks: after it",
          slots({ { F1, "Dan (PF)" }, { C, "Smith (PG)" } }),
          kThisRound,
          "ATL",
          {} },
        { "no club chosen yet",
          slots({ { G1, "Ann (PG)" }, { G2, "Cy (SF)" } }, "игрок"),
          kThisRound,
          "выбрать команду",
          { { G1, { "клуб не выбран — игрок ATL", "" } }, { G2, { "нет в базе", "" } } } },
        { "an empty club text lists nobody",
          slots({ { G1, "Ann (PG)" } }),
          kThisRound,
          "",
          { { G1, { "клуб не выбран — игрок ATL", "" } } } },
        { "a club text that lists nobody",
          slots({ { G1, "Ann (PG)" } }),
          kThisRound,
          "atl",
          { { G1, { "нет в клубе atl — теперь в ATL", "" } } } },
        { "a player in two other clubs, and one without a club",
          slots({ { G1, "Lee (C)" }, { G2, "Kim (F)" } }),
          database({ { "Lee", "BOS", "C" },
                     { "Lee", "BOS", "C" },
                     { "Lee", "CHI", "C" },
                     { "Kim", "", "F" } }),
          "ATL",
          { { G1, { "нет в клубе ATL — теперь в BOS, в CHI", "" } },
            { G2, { "нет в клубе ATL — теперь без клуба", "" } } } },
        { "many of the same name",
          slots({ { G1, "Lee (PG)" } }),
          database({ { "Lee", "BOS", "C" },
                     { "Lee", "", "SF" },
                     { "Lee", "ATL", "SG" },
                     { "Lee", "CHI", "PF" },
                     { "Lee", "DAL", "PF" } }),
          "NYK",
          { { G1,
              { "нет в базе — есть Lee (C) в BOS, Lee (SF) без клуба, Lee (SG) в ATL и еще 2",
                "" } } } },
        { "a player whose row has an empty name and position is an item",
          slots({ { G1, " ()" } }),
          database({ { "", "ATL", "" } }),
          "ATL",
          {} },
        { "free entries are nobody",
          slots({ { G1, " ()" } }),
          kThisRound,
          "ATL",
          { { G1, { "нет в базе", "" } } } },
    };
    for (const auto &c : cases) {
        const PlayerMarks marks = findPlayerMarks(c.lineup, *c.table, c.club);
        // The marks and the save's warning must agree on what is stale, so the stale half has to
        // equal what findStalePicks() gives by itself.
        EXPECT_EQ(marks.stale, findStalePicks(c.lineup, *c.table, c.club)) << c.name;
        for (int slot = 0; slot < kPlayerSlots; ++slot) {
            const auto &stale = marks.stale[static_cast<std::size_t>(slot)];
            // The other slots holding the same player. Bob in G2 and R4 clashes although he is
            // stale too; "Zed (C)" twice does not, because the table has no such player.
            const auto &clash = marks.clashes[static_cast<std::size_t>(slot)];
            // A long hint is cut: of five players named Lee the first three are spelled out and
            // the others become "и еще 2".
            const Marked found { stale ? stale->note() : "",
                                 clash.empty() ? "" : clashNote(clash) };
            const auto expected = c.marked.find(slot);
            // Slots the row leaves out are compared with an empty Marked, so a mark too many fails
            // just as a missing one does.
            EXPECT_EQ(found, expected == c.marked.end() ? Marked {} : expected->second)
                << c.name << ", slot " << slot;
        }
    }
}

// The warning is shorter than the marks. Bob's "нет в клубе ATL — теперь в BOS" loses the part
// after the dash, and so does the hint behind "нет в базе", but a changed position keeps its new
// value, as the note would say little without it.
TEST(StalePicks, ASaveNamesTheStaleSlotsAndWhy)
{
    static const struct
    {
        const char *name;
        PlayerSlotTexts lineup;
        // Slots come in slot order, parted by commas after one "внимание: ". With nothing stale
        // the whole text is empty, without that opening word.
        const char *warning;
    } cases[] = {
        { "another club and gone",
          slots({ { G1, "Ann (PG)" }, { G2, "Bob (C)" }, { R1, "Cy (SF)" } }),
          "внимание: G2 — нет в клубе ATL, резерв 1 — нет в базе" },
        { "the hint stays in the mark", slots({ { C, "Bob" } }), "внимание: C — нет в базе" },
        { "a position changed is said in full", slots({ { F1, "Smith (SG)" } }),
          "внимание: F1 — позиция теперь PG" },
        { "the last slot", slots({ { R10, "Zed" } }, "игрок"), "внимание: резерв 10 — нет в базе" },
        { "nothing stale: empty slots and placeholders",
          slots({ { G1, "Ann (PG)" }, { G2, "игрок" } }), "" },
    };
    // The table and club are the same for each row, so "Bob (C)" is stale here because this round
    // has him in BOS.
    for (const auto &c : cases)
        EXPECT_EQ(staleWarning(findStalePicks(c.lineup, *kThisRound, "ATL")), c.warning) << c.name;
}

} // namespace
} // namespace quindle

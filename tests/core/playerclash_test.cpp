/*
 * Tests how the lineup reports a player who stands in more than one slot. slots() builds the slot
 * texts from the few a case gives, and each test runs a table of cases through one function:
 * findPlayerClashes lists the other slots of the same player, clashNote words such a list, and
 * lineupNote tells where one roster item stands. Slots are numbered from 0 throughout.
 */
#include "core/playerclash.h"

#include <gtest/gtest.h>

#include <map>

namespace quindle {
namespace {

// Two items share the name Smith and differ only in position, so a case can show that the whole
// item text decides who is the same player.
const std::vector<std::string> kAtlItems
    = { "Smith (PG)", "Jones (C)", "Brown (SF)", "Smith (SG)" };

// Slot texts from a few slots given by number; every other slot holds the placeholder.
PlayerSlotTexts slots(const std::map<int, std::string> &texts, const std::string &others = "игрок")
{
    PlayerSlotTexts all;
    // The fill has to come first: the loop then overwrites just the given slots, whose texts a
    // later fill would wipe out.
    all.fill(others);
    for (const auto &[slot, text] : texts)
        all[static_cast<std::size_t>(slot)] = text;
    return all;
}

// Two slots clash only when their texts are equal and that text is one of the items. Repeated
// placeholders, empty texts and names typed by hand therefore give nothing.
TEST(PlayerClash, FindsTheSlotsThatShareAPlayer)
{
    static const struct
    {
        const char *name;
        PlayerSlotTexts texts;
        std::vector<std::string> items;
        std::map<int, std::vector<int>> clashes; // slots not listed clash with nothing
    } cases[] = {
        { "two slots",
          slots({ { 1, "Jones (C)" }, { 8, "Jones (C)" } }),
          kAtlItems,
          { { 1, { 8 } }, { 8, { 1 } } } },
        { "three slots",
          slots({ { 0, "Smith (PG)" }, { 4, "Smith (PG)" }, { 14, "Smith (PG)" } }),
          kAtlItems,
          { { 0, { 4, 14 } }, { 4, { 0, 14 } }, { 14, { 0, 4 } } } },
        { "two pairs",
          slots({ { 0, "Smith (PG)" },
                  { 2, "Brown (SF)" },
                  { 3, "Smith (PG)" },
                  { 5, "Brown (SF)" } }),
          kAtlItems,
          { { 0, { 3 } }, { 3, { 0 } }, { 2, { 5 } }, { 5, { 2 } } } },
        { "every player in one slot",
          slots({ { 0, "Smith (PG)" },
                  { 1, "Jones (C)" },
                  { 2, "Brown (SF)" },
                  { 3, "Smith (SG)" } }),
          kAtlItems,
          {} },
        { "a player in one slot", slots({ { 6, "Brown (SF)" } }), kAtlItems, {} },
        { "the same name, another position",
          slots({ { 0, "Smith (PG)" }, { 1, "Smith (SG)" } }),
          kAtlItems,
          {} },
        { "the same text typed, not a player",
          slots({ { 0, "Smith" }, { 1, "Smith" } }),
          kAtlItems,
          {} },
        { "a player's text differing in case",
          slots({ { 0, "Jones (C)" }, { 1, "jones (c)" } }),
          kAtlItems,
          {} },
        { "placeholders everywhere", slots({}), kAtlItems, {} },
        { "empty texts everywhere", slots({}, ""), kAtlItems, {} },
        { "empty texts, an item built from an empty row", slots({}, ""), { " ()" }, {} },
        { "after a club change: the old player is no item", // the lists hold another club
          slots({ { 0, "Jones (C)" }, { 1, "Jones (C)" } }),
          { "Adams (PF)", "Baker (C)" },
          {} },
        { "after a club change: no items at all",
          slots({ { 0, "Jones (C)" }, { 1, "Jones (C)" } }),
          {},
          {} },
    };
    for (const auto &c : cases) {
        const PlayerClashes found = findPlayerClashes(c.texts, c.items);
        for (int slot = 0; slot < kPlayerSlots; ++slot) {
            const auto expected = c.clashes.find(slot);
            // Slots a case leaves out must come back with an empty list. Order counts in the
            // comparison, so the others are expected ascending: with one player in 0, 4 and 14,
            // slot 4 gives 0, 14.
            EXPECT_EQ(found[static_cast<std::size_t>(slot)],
                      expected == c.clashes.end() ? std::vector<int> {} : expected->second)
                << c.name << ", slot " << slot;
        }
    }
}

// Slots 0 to 4 read G1, G2, F1, F2 and C; from 5 on the reserve number is the slot less 4, so slot
// 8 is резерв 4.
TEST(PlayerClash, NotesNameTheOtherSlotsAsTheWindowDoes)
{
    static const struct
    {
        std::vector<int> others;
        const char *note;
    } cases[] = {
        { { 1 }, "также: G2" },
        { { 1, 8 }, "также: G2, резерв 4" },
        { { 0, 2, 3, 4 }, "также: G1, F1, F2, C" },
        { { 5, 14 }, "также: резерв 1, резерв 10" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(clashNote(c.others), c.note);
}

// The full item text must match here too, but no item list is passed and a single slot is enough
// for a note. An item in no slot gives an empty text.
TEST(PlayerClash, TheRosterTellsWhereAPlayerStands)
{
    static const struct
    {
        const char *name;
        PlayerSlotTexts texts;
        const char *item;
        const char *note;
    } cases[] = {
        { "one slot", slots({ { 0, "Jones (C)" } }), "Jones (C)", "в составе: G1" },
        { "two slots", slots({ { 0, "Jones (C)" }, { 8, "Jones (C)" } }), "Jones (C)",
          "в составе: G1, резерв 4" },
        { "the last slot", slots({ { 14, "Jones (C)" } }), "Jones (C)", "в составе: резерв 10" },
        { "not in the lineup", slots({ { 0, "Smith (PG)" } }), "Jones (C)", "" },
        { "another position", slots({ { 0, "Jones (PF)" } }), "Jones (C)", "" },
        { "a name typed alone", slots({ { 0, "Jones" } }), "Jones (C)", "" },
        { "an empty item in no slot", slots({}, "игрок"), " ()", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(lineupNote(c.texts, c.item), c.note) << c.name;
}

} // namespace
} // namespace quindle

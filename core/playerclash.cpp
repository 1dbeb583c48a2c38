/*
 * Finds the lineup slots that share a club player and words the notes naming such slots. Both
 * notes go through slotList, which looks slot numbers up in playerSlotNames, so the texts passed
 * in must follow the order in which sheetUnits() yields its player fields.
 */
#include "core/playerclash.h"

#include "core/sheet.h"

#include <algorithm>

namespace quindle {

PlayerClashes findPlayerClashes(const PlayerSlotTexts &texts,
                                const std::vector<std::string> &playerItems)
{
    PlayerClashes clashes;
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
        // With one item in slots 0, 2 and 5, slot 0 gets {2, 5} and slot 2 gets {0, 5}.
        std::vector<int> others;
        for (int other = 0; other < kPlayerSlots; ++other)
            if (other != slot && texts[other] == texts[slot])
                others.push_back(other);
        // Only a shared text needs the look-up among the items, which may be hundreds.
        if (!others.empty()
            && std::find(playerItems.begin(), playerItems.end(), texts[slot]) != playerItems.end())
            clashes[slot] = std::move(others);
    }
    return clashes;
}

const std::array<std::string, kPlayerSlots> &playerSlotNames()
{
    static const std::array<std::string, kPlayerSlots> names = [] {
        std::array<std::string, kPlayerSlots> made;
        // More than kPlayerSlots player fields make at() throw; fewer leave the last names empty.
        std::size_t n = 0;
        for (const Unit &unit : sheetUnits())
            for (const Field &field : unit.fields)
                if (field.role == Role::Player)
                    made.at(n++) = unit.name;
        return made;
    }();
    return names;
}

namespace {

// The slots' names joined by ", ", after `lead`.
std::string slotList(std::string lead, const std::vector<int> &slots)
{
    for (std::size_t n = 0; n < slots.size(); ++n) {
        if (n > 0)
            lead += ", ";
        // A negative number turns huge in the cast, so at() throws for it too.
        lead += playerSlotNames().at(static_cast<std::size_t>(slots[n]));
    }
    return lead;
}

} // namespace

std::string clashNote(const std::vector<int> &others)
{
    // Empty `others` gives the bare lead, where lineupNote returns an empty text.
    return slotList("также: ", others);
}

std::string lineupNote(const PlayerSlotTexts &texts, const std::string &item)
{
    std::vector<int> slots;
    for (int slot = 0; slot < kPlayerSlots; ++slot)
        if (texts[static_cast<std::size_t>(slot)] == item)
            slots.push_back(slot);
    return slots.empty() ? std::string() : slotList("в составе: ", slots);
}

} // namespace quindle

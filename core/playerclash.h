#pragma once

#include <array>
#include <string>
#include <vector>

namespace quindle {

// The same player put into more than one of a lineup's fifteen player slots, a mistake the
// lineup file cannot show. Only finds and names the clashes; nothing here refuses a lineup.

// The player slots in the order the club choice fills them: G1, G2, F1, F2, C, резерв 1 to 10.
inline constexpr int kPlayerSlots = 15;

using PlayerSlotTexts = std::array<std::string, kPlayerSlots>;
// For each slot, the other slots that hold the same player, in slot order; empty for a slot
// whose player is in no other slot.
using PlayerClashes = std::array<std::vector<int>, kPlayerSlots>;

// Two slots clash when their texts are equal, byte for byte, and that text is one of the club's
// player items. A text that is no item (the placeholder "игрок", an empty text, a name typed by
// hand) never clashes, however many slots hold it.
PlayerClashes findPlayerClashes(const PlayerSlotTexts &texts,
                                const std::vector<std::string> &playerItems);

// The slot names the lineup window shows: "G1" to "C", "резерв 1" to "резерв 10".
const std::array<std::string, kPlayerSlots> &playerSlotNames();

// What a clashing slot tells about the others: "также: G2, резерв 4". REQUIRES: `others` holds
// slot numbers 0 to 14.
std::string clashNote(const std::vector<int> &others);

// Where the player whose item is `item` stands in the lineup, as the roster window tells it:
// "в составе: G1, резерв 4", each slot whose text is `item` byte for byte; empty when none is.
std::string lineupNote(const PlayerSlotTexts &texts, const std::string &item);

} // namespace quindle

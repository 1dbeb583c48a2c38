#pragma once

#include "core/playerclash.h"
#include "core/playertable.h"

#include <optional>
#include <string>

namespace quindle {

// A player slot whose text names no player the club's list offers: a player who has left the
// club since the lineup was saved, one no longer in the player database, a name typed with a
// typo. The lineup file would carry that text to the game all the same. Only finds and explains
// such slots; nothing here refuses a lineup.

struct StalePick
{
    // Why, in short: "нет в клубе ATL", "позиция теперь SF", "нет в базе", "клуб не выбран".
    std::string reason;
    // What the database knows instead, or nothing: "теперь в BOS", "есть Smith (SG) в ATL".
    std::string hint;
    // The text is the item of a player of the database, only not of the club: such a slot is
    // still that player, and clashes with another slot holding the same one.
    bool knownPlayer = false;

    // What the slot's mark tells: the reason, then " — " and the hint when there is one.
    std::string note() const;

    friend bool operator==(const StalePick &, const StalePick &) = default;
};
using StalePicks = std::array<std::optional<StalePick>, kPlayerSlots>;

// A slot is stale when its text is neither empty, nor the player lists' placeholder "игрок",
// nor the item of a player of `club` in `table` (the name, " (", the position, ")", as the club
// choice builds it); an empty club text lists nobody. The reason and hint, by what `table` holds:
// - the same item for players of other clubs: "нет в клубе ATL", "теперь в BOS" (each club once,
//   in table order, joined by ", "; "без клуба" for a player whose club field is empty);
// - no such item, but a player of `club` with the same name: "позиция теперь SF", his position
//   in the table, with no hint;
// - no such item at all: "нет в базе", and when players of the same name are there with another
//   position, "есть Smith (SG) в ATL" for the first three of them, then "и еще N";
// - with no club chosen (an empty club text, or the club list's placeholder), a player of the
//   database: "клуб не выбран", "игрок BOS".
// Compares without building the items: 15 slots against 450 entries cost a few microseconds.
StalePicks findStalePicks(const PlayerSlotTexts &texts, const PlayerTable &table,
                          const std::string &club);

// The marks of a lineup's player slots, both kinds: the clashes, among the items of the club's
// players and the stale slots that still name a player of the database (a player who has left
// the club, in two slots, is in two slots), and the stale slots.
struct PlayerMarks
{
    PlayerClashes clashes;
    StalePicks stale;
};
PlayerMarks findPlayerMarks(const PlayerSlotTexts &texts, const PlayerTable &table,
                            const std::string &club);

// The line a save adds to the status log for a lineup with stale slots: "внимание: ", then for
// each stale slot its name, " — " and its reason, joined by ", ": "внимание: G2 — нет в клубе
// ATL, резерв 1 — нет в базе". Empty when no slot is stale.
std::string staleWarning(const StalePicks &stale);

} // namespace quindle

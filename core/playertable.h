#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quindle {

// Room for this many players; entries are numbered 1 to kMaxPlayers.
inline constexpr int kMaxPlayers = 450;

// The player table: sixteen parallel columns, entry k of each describing the player read from
// the k-th line of the player database. Entry 0 is unused. Entries after the rows loaded are
// free: empty texts and ratings 0. Filled once at start-up, read-only afterwards.
struct PlayerTable
{
    template<typename T> using Column = std::array<T, kMaxPlayers + 1>;

    Column<std::string> player; // name
    Column<std::string> plteam; // club code, compared exactly
    Column<std::string> postn; // position, never interpreted
    Column<std::int32_t> pass {};
    Column<std::int32_t> dribl {};
    Column<std::int32_t> otbor {};
    Column<std::int32_t> blok {};
    Column<std::int32_t> podbor {};
    Column<std::int32_t> skorost {};
    Column<std::int32_t> vynosl {};
    Column<std::int32_t> shot1 {};
    Column<std::int32_t> shot2 {};
    Column<std::int32_t> shot3 {};
    Column<std::int32_t> mow {};
    Column<std::int32_t> moral {};
    Column<std::int32_t> forma {};
};

// The thirteen rating columns in the order of fields 3 to 15 of a database row, which is also
// the order of the roster window's columns 2 to 14.
using RatingColumn = PlayerTable::Column<std::int32_t> PlayerTable::*;
inline constexpr std::array<RatingColumn, 13> kRatingFields = {
    &PlayerTable::pass,    &PlayerTable::dribl,  &PlayerTable::shot1, &PlayerTable::shot2,
    &PlayerTable::shot3,   &PlayerTable::otbor,  &PlayerTable::blok,  &PlayerTable::podbor,
    &PlayerTable::skorost, &PlayerTable::vynosl, &PlayerTable::mow,   &PlayerTable::forma,
    &PlayerTable::moral,
};

// The item a player list offers for entry k, which a picked slot holds and the lineup file
// carries: the name, " (", the position, ")". REQUIRES: 1 <= entry <= kMaxPlayers.
std::string playerItem(const PlayerTable &table, int entry);

// The entries of the players of `club`, in the table's order: the players a club choice lists.
// An empty club text lists nobody, not the table's free entries.
std::vector<int> clubEntries(const PlayerTable &table, const std::string &club);

// The loader's counters: `i` is the entry the next row fills, `zapisi` one more than the rows
// stored. Both start at 1 and advance together.
struct LoadCounters
{
    std::int32_t i = 1;
    std::int32_t zapisi = 1;
};

// The name the player database always has, in the working directory.
inline constexpr const char *kPlayerDatabase = "bazaplayers.dbm";

// The most of the player database that is read. A real one of 450 players is tens of KB (a row
// is about 60 bytes); this leaves room for rows ten times as long and still bounds what a file
// of any size costs at start-up to a few MB.
inline constexpr std::size_t kMaxDatabaseBytes = 1 << 20;

// Loads the player database at `path` into `table`, row k into entry k, and returns the number
// of rows stored (zapisi - 1). REQUIRES: `table` is as constructed (every entry free); the loader
// only writes the entries of the rows it reads. It reads no line after the 451st and splits no
// field after the 16th, and never more than kMaxDatabaseBytes of the file.
//
// Each value is stored the moment it has been read, so an error leaves every earlier row in
// full and the failing row's entry holding the fields before the failing one; the counters are
// not advanced for it. Throws:
//  - InOutError when the file cannot be opened or read (nothing stored);
//  - RuntimeError when the file is not an ordinary file (a named pipe, a device) or is larger
//    than kMaxDatabaseBytes (see TextReader): nothing stored when that shows before reading,
//    else, for a file that grows while it is read, the rows before stay stored;
//  - ListError "List index out of bounds (n)" for an empty line or one with fewer than 16
//    fields;
//  - ConvertError for a rating that is not a whole number;
//  - RuntimeError when a 451st line holds a player: the table has no room for it, entries 1 to
//    450 stay loaded, both counters stay at 451 and no further line is read. An empty 451st
//    line fails like any empty line, with ListError "List index out of bounds (0)".
int loadPlayers(PlayerTable &table, const std::string &path, LoadCounters &counters);

} // namespace quindle

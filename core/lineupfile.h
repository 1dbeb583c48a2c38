#pragma once

#include "core/port/env.h"
#include "core/sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quindle {

// The lineup file: 173 lines, Windows-1251, CR LF after every line, no byte-order mark. The
// game's host reads it line by line, so every byte counts.

// The file a club's lineup is saved to: the club text exactly as held, then "dov.dbm".
std::string lineupFileName(std::string_view club);

// The other way: the club text a lineup file name was made from, the name without its final
// "dov.dbm" matched without regard to letter case ("BOSDOV.DBM" is BOS's file, "bosdov.dbm"
// gives "bos" as typed); nothing when the name does not end so or is that ending alone.
std::optional<std::string> clubOfLineupFile(std::string_view fileName);

// The 173 lines for `values`, as UTF-8 texts without line ends.
std::vector<std::string> composeLineup(const SheetValues &values);

// The bytes of the file holding `lines`.
std::string encodeLineup(const std::vector<std::string> &lines);

// Writes the lineup of `club` into the working directory, replacing the former file only once
// the new one is complete and on disk (see replaceFile). Nothing is written, and RuntimeError is
// thrown, when a value or the club text holds a line break, a Ctrl-Z or a zero character (the
// message names the field), when the club text holds a path separator, or when it is too long
// for a file name on this file system (the message names the limit); InOutError when the file
// cannot be written. A failed save leaves the former file untouched.
void saveLineup(std::string_view club, const SheetValues &values,
                port::FileOps &ops = port::Env::system());

} // namespace quindle

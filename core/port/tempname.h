#pragma once

// The name a save gives its temporary file, on every system: ".quindle-", eight letters or
// digits naming the process space of the saving process, "-", its process id, "-" and eight
// letters or digits. A process space is where process ids mean the same process: one boot of
// one machine and, on Linux, one PID namespace (see port::processSpace). Only a file of this
// process space can be told to be a killed save's, by its process id having ended; a file of
// any other space (a sandbox, a container, another machine saving into a shared folder) may be
// a save still running however its id looks here.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quindle::port {

// A fresh temporary name for this process, after `prefix` (a folder ending in its separator,
// or nothing for the working folder).
std::string temporaryName(const std::string &prefix);

// What every temporary name of this process space starts with: ".quindle-", its tag and "-".
std::string ourTemporaryStem();

// The id of the process a temporary file's name carries when the name starts with `stem` (this
// process space's, from ourTemporaryStem), or 0: any other name, a temporary name of another
// space among them.
std::int64_t processInTemporaryName(std::string_view name, std::string_view stem);

// How long ago a temporary file must have been written last before it is taken for a killed
// save's. A save writes its file and renames it within moments, so a file this old is no save
// still running, even where the process space was told wrong.
inline constexpr std::chrono::minutes kLeftoverAge { 10 };

} // namespace quindle::port

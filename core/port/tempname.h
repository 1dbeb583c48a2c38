#pragma once

// The name a save gives its temporary file, on every system: ".quindle-", the id of the saving
// process, "-" and eight letters or digits. Short, because the lineup file's own name may
// already be near the file system's limit; the id tells the leftover of a save that was killed
// from the file of a save still running.

#include <cstdint>
#include <string>
#include <string_view>

namespace quindle::port {

// A fresh temporary name for this process, after `prefix` (a folder ending in its separator,
// or nothing for the working folder).
std::string temporaryName(const std::string &prefix);

// The id of the process a temporary file's name carries, or 0 for any other name.
std::int64_t processInTemporaryName(std::string_view name);

} // namespace quindle::port

#pragma once

// Windows only: what env_windows.cpp and atomicfile_windows.cpp share. File names go to the
// system as UTF-16 through its wide calls (its narrow ones read them in the ANSI code page,
// which mangles UTF-8), and system errors are told as errno values, so that every failure
// reads as the same failure does on Linux.

#include <string>
#include <string_view>

namespace quindle::port {

// `path` (UTF-8, with / or \ between names) as the wide calls take it. A path too long for the
// classic limit of 260 characters is made absolute and marked "\\?\" so that it is taken whole.
// Throws InOutError 3, as a name too long does on Linux, for a name of more than 255 characters
// and for a text that is not UTF-8.
std::wstring widePath(std::string_view path);

// A name from the system, as UTF-8.
std::string narrowName(std::wstring_view name);

// The errno value that reads as the Windows error `error` reads (ERROR_FILE_NOT_FOUND is ENOENT,
// ERROR_PATH_NOT_FOUND is ENOTDIR, ERROR_ACCESS_DENIED is EACCES, a full disk ENOSPC, a file in use EBUSY, ...); EIO for the rest.
int errnoFromWindows(unsigned long error);

} // namespace quindle::port

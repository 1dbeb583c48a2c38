#pragma once

// The running system's side of Env (env.h), which Env::system() forwards to: env_posix.cpp and
// atomicfile_posix.cpp on POSIX, env_windows.cpp and atomicfile_windows.cpp on Windows. Only this
// layer calls it directly; each function does what the Env operation of its name describes.

#include "core/port/env.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quindle::port {

// The steps of a save as this system makes them.
FileOps &systemSaveSteps();

ReadHandle openForReading(const std::string &path,
                          const std::function<void(const FileFacts &)> &check);
bool enterFolder(const std::string &folder);
std::string workingFolder();
bool exists(const std::string &path);
bool sameFile(const std::string &a, const std::string &b);
bool isWorkingFolder(const std::string &path);
std::int64_t processId();
bool processHasEnded(std::int64_t pid);
std::string processSpace();
bool populatePages(void *begin, std::size_t bytes);
std::size_t longestFileName();
std::size_t fileNameLength(std::string_view utf8);
FileNameUnit fileNameUnit();
std::size_t forbiddenInFileName(std::string_view name);
bool namesDevice(std::string_view name);
bool isPathSeparator(char c);

} // namespace quindle::port

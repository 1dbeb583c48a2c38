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

// The steps of a save as this system makes them, one for each FileOps step. Those that give an
// int give 0 on success and the system's error code (errno, or a Windows error) on failure,
// which failureOf turns into the program's failure.
std::optional<Failure> systemLookAt(const std::string &path, std::optional<FormerFile> &former);
int systemMayWrite(const char *path);
int systemMakeTemporary(const char *path, bool anonymous, bool ownerOnly, SaveHandle &file);
int systemNameTemporary(SaveHandle file, const char *path);
int systemWrite(SaveHandle file, const char *data, std::size_t size, std::size_t &written);
int systemFlush(SaveHandle file);
int systemKeepPermissions(SaveHandle file, const FormerFile &former);
int systemClose(SaveHandle file);
int systemReplace(const char *from, const char *to);
int systemRemoveTemporary(const char *path, const FileIdentity &identity);
FileIdentity systemIdentityOf(SaveHandle file);
bool systemHeldOpen(const std::string &path);
void systemRemoveLeftovers(const std::string &prefix, SaveHandle newFile);
int systemFlushFolder(const std::string &prefix);

int systemRemoveStaleTemporaryFiles(const std::string &folder);
// A save step's error code as the program's failure; nothing where `error` is 0.
std::optional<Failure> failureOf(int error);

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

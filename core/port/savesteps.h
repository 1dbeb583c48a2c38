#pragma once

// The steps of a save that are the same on every system, made through the calls of FileOps.
// Each throws InOutError with the code of the failing call, as replaceFile describes.

#include "core/port/atomicfile.h"

#include <string>
#include <string_view>

namespace quindle::port {

// Where a FileOps call that failed left its error: errno on POSIX; on Windows the thread's last
// error (GetLastError), Windows's own code, or where a stand-in set only errno, the code errno
// reads as (inOutCodeFromErrno). clearFileOpsError goes before each call, so that what is read
// afterwards is that call's. Each side's atomicfile_*.cpp defines these.
void clearFileOpsError();
int lastFileOpsError();
// Whether `error` says that the name is taken already, or that the call was interrupted and may
// simply be made again.
bool nameTaken(int error);
bool interrupted(int error);
// The error of a disk that is full.
extern const int kDiskFull;
// Throws the InOutError of `error`, as a save reports it.
[[noreturn]] void failSave(int error);

// The folder part of `path`, ending in its separator, or nothing for a name in the working
// folder.
std::string folderPrefix(const std::string &path);

// Makes a new file under a fresh temporary name in the folder `prefix`, opened with `flags`
// (which must make it new: O_CREAT | O_EXCL), and returns its descriptor; `path` is its name.
// A name clash can only come from a leftover of an earlier process with this process's id: a
// few fresh names settle it.
int createTemporary(const FileOps &ops, const std::string &prefix, int flags, mode_t mode,
                    std::string &path);

// Writes the whole of `bytes`, however many calls it takes.
void writeAll(const FileOps &ops, int fd, std::string_view bytes);

// Flushes the file to disk: a full disk often shows itself only here.
void flushToDisk(const FileOps &ops, int fd);

// Closes `fd` and sets it to -1, even when the close reports an error: never closed twice.
void closeFile(const FileOps &ops, int &fd);

} // namespace quindle::port

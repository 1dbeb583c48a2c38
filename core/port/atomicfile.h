#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quindle {

// The system calls a save makes to check the former file and once the new content exists.
// Tests and fault injection replace them to make any one of them fail; the program uses the
// defaults. Each returns -1 on failure, with errno set; on Windows the system's calls set the
// thread's last error instead, which the save reports as Windows's own code (a stand-in may set
// either: errno is read where it set no last error); descriptors are the C runtime's, paths
// UTF-8. On Windows, open makes the file with CreateFileW, fsync is FlushFileBuffers, rename is
// MoveFileExW with replace and write-through, and link, chmod, chown and mayWrite are never
// called.
struct FileOps
{
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // Gives the anonymous file open as `fd` the name `path` (linkat).
    int (*link)(int fd, const char *path);
    int (*rename)(const char *from, const char *to);
    // Give the file open as `fd` the former file's permission bits and owner (fchmod, fchown).
    // Their failure never fails a save: many file systems cannot keep either.
    int (*chmod)(int fd, mode_t mode);
    int (*chown)(int fd, unsigned owner, unsigned group);
    // Whether the user may write the former file at `path` (faccessat, W_OK, effective ids).
    int (*mayWrite)(const char *path);

    static const FileOps &system();
};

// Replaces the file at `path` with `bytes`, all or nothing, without ever waiting on another
// process: no lock is taken, and nothing another user or program does in the folder can hold a
// save up.
//
// The new content is written into an anonymous file in the same folder (O_TMPFILE), given the
// former file's read and write permission bits (never execute, set-id or sticky bits), and its
// owner and group where the former file is a plain file in the folder rather than a symbolic
// link, as far as the file system and the user's rights allow, and flushed to disk; only then is it
// linked under a temporary name and renamed over `path`. Where the file system has no anonymous
// files, it is written under the temporary name from the start. On any failure the former file is
// left byte for byte as it was, the save's own temporary file (and nothing else) is removed, and
// InOutError is thrown with the code of the failing step (5 when an existing file may not be
// written, 112 on a full disk, 3 for a name too long or a missing folder).
//
// Because the file is replaced rather than overwritten, saving needs write permission on the
// folder, a symbolic link at `path` is replaced by a plain file, and other hard links to the
// former file keep the former content. A new file gets 0666 less the umask.
//
// On Windows (atomicfile_windows.cpp) every code is Windows's own (32 a sharing violation, 21 a
// drive not ready, ...). The content is written under the temporary name from the start and a
// read-only former file is refused as one the user may not write (5); the new file takes the
// folder's permissions and keeps the former file's hidden and system attributes. A drive that
// cannot flush (ERROR_INVALID_FUNCTION) is saved to without the flush. A file that another
// program holds open (a sharing or lock violation) is tried again for under a second, then
// InOutError "The file <path> is in use by another program and could not be replaced: I/O error
// 32" is thrown, or, where the program holds the save's own new file, "The temporary file <name>
// of the save of <path> is in use by another program: I/O error 32"; the former file stays whole
// and the temporary one is removed where it can be. Access denied is reported at once.
//
// A former file that is gone by the time it is checked (another program's rename replacing it,
// which on some file systems is a removal and a rename) is no former file: the save goes on as
// a new file's.
//
// A save killed part-way leaves nothing behind while its file is anonymous; killed between the
// link and the rename (or at any point where there are no anonymous files), it leaves its
// temporary file (named as port/tempname.h describes: ".quindle-", the tag of the saving
// machine and process namespace, the saving process's id and eight letters or digits). Each save
// removes such leftovers as removeStaleTemporaryFiles does, looking at a bounded part of a large
// folder each time, so that the save takes as long in a folder of many files as in an empty one.
void replaceFile(const std::string &path, std::string_view bytes,
                 const FileOps &ops = FileOps::system());

// Removes from `folder` (empty: the working directory) the temporary files of saves that were
// killed, and returns how many. A file is removed only when everything shows it is one: its name
// is a temporary file of this machine and process namespace and carries the id of a process
// that no longer exists, it was last written more than port::kLeftoverAge ago, and it is a plain
// file of the user running this, with one link, and no permission bits a save never gives
// (execute, set-id, sticky). A temporary file of another machine or namespace is never removed:
// its process id tells nothing here. File systems that keep no modes (FAT, some network shares) show
// every file with the same invented bits, execute among them; a save there also removes the
// files that show exactly the bits its own new file shows. On Windows, a plain file (no link of any
// kind, no read-only, system or device mark) with one name, removed through the handle it was
// checked by, which shares no right to delete or rename it meanwhile. Anything else is left
// alone: another user's file, a hard link, the file of a save still running. A folder that
// cannot be read is left as it is.
int removeStaleTemporaryFiles(const std::string &folder = {});

} // namespace quindle

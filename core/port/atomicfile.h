#pragma once

// The durable save that replaces a file. atomicfile.cpp holds the save as every system makes
// it, from the steps of FileOps; atomicfile_posix.cpp and atomicfile_windows.cpp hold each
// system's steps (Env::system()) and its clean-up of killed saves' files.

#include "core/port/failure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quindle::port {

// A file a save has open: a descriptor on POSIX, the system's handle on Windows.
using SaveHandle = std::intptr_t;

// What tells one file from every other on its file system (device and inode on POSIX, volume
// and file index on Windows), so that a name is removed only while it still names that file.
struct FileIdentity
{
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

// The file a save replaces, as the system showed it when the save began. On POSIX: whether it
// is a folder, its permission bits and its owner and group, which it lends the new file where
// it is a plain file in the folder rather than a symbolic link. On Windows: whether it is a
// folder, and its attributes in `permissions`.
struct FormerFile
{
    bool folder = false;
    std::uint32_t permissions = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool lendsOwner = false;
};

// The steps a save is made of, as the running system makes them (Env::system(), env.h). Tests
// wrap them (EnvWrapper) to make any of them fail or stop. Each gives nothing where it was made, or
// its failure; what the save does about a failure it tells by its kind alone. Paths are UTF-8.
class FileOps
{
public:
    virtual ~FileOps() = default;

    // Looks at what `path` names now: nothing, with `former` the file there (a folder among
    // them) or empty where no file has the name (the folders on the way to it being there, as far
    // as the system tells). Fails where the path cannot be looked at: a folder on the way missing
    // (where the system tells that apart), a file used as a folder, a name too long.
    virtual std::optional<Failure> lookAt(const std::string &path,
                                          std::optional<FormerFile> &former)
        = 0;
    // Whether the user may write the former file at `path`: nothing, or why not (NotFound where
    // it is gone meanwhile). POSIX asks the system (faccessat, W_OK, effective ids); Windows
    // refuses a read-only file.
    virtual std::optional<Failure> mayWrite(const std::string &path) = 0;
    // Makes the save's new file, open for writing, under the name `path`, which must be free
    // (AlreadyExists where it is not), or, `anonymous`, in the folder `path` with no name at all
    // (O_TMPFILE), so that a save killed before nameTemporary leaves nothing behind. Windows has
    // no files without a name and refuses an anonymous one as Unsupported, as a Linux file system
    // without them does. `ownerOnly`: where the new file will take a former file's permissions,
    // only the user may read it meanwhile (POSIX 0600; else 0666 less the umask). A Windows file
    // takes its folder's permissions.
    virtual std::optional<Failure> makeTemporary(const std::string &path, bool anonymous,
                                                 bool ownerOnly, SaveHandle &file)
        = 0;
    // Gives the anonymous file `file` the name `path`, which must be free (linkat): nothing, or
    // why not (AlreadyExists for a name taken). On Windows, which makes no anonymous files, a
    // save never asks; the open file is renamed by its handle.
    virtual std::optional<Failure> nameTemporary(SaveHandle file, const std::string &path) = 0;
    // Writes some of the `size` bytes at `data`; `written` tells how many. Fails where nothing
    // could be written (NoSpace on a full disk); Interrupted: nothing was written, and the write
    // may simply be made again.
    virtual std::optional<Failure> write(SaveHandle file, const char *data, std::size_t size,
                                         std::size_t &written)
        = 0;
    // Flushes the file to disk (fsync, FlushFileBuffers). Fails where the content may not all
    // be on the disk: a full disk often shows itself only here. Unsupported: the drive has no
    // flush, and the content is handed over whole all the same.
    virtual std::optional<Failure> flush(SaveHandle file) = 0;
    // Gives the new file what `former` lends it: its read and write permission bits (never
    // execute, set-id or sticky bits) and, where it lends them, its owner and group (fchmod,
    // fchown); on Windows its hidden and system attributes. Fails where the file system or the
    // user's rights refuse any of it, which never fails a save: many file systems cannot keep
    // modes or owners, and only root may give a file away.
    virtual std::optional<Failure> keepPermissions(SaveHandle file, const FormerFile &former) = 0;
    // Closes the file. Fails where the system reports that what was written may not all be kept
    // (a full disk, a network name gone); the file is closed even then.
    virtual std::optional<Failure> close(SaveHandle file) = 0;
    // Puts the closed file `from` in the place of `to`, replacing what is there in one step
    // (rename; MoveFileExW with replace and write-through). Fails, with both files as they were,
    // where the move cannot be made (HeldByAnother where another program holds either open).
    virtual std::optional<Failure> replace(const std::string &from, const std::string &to) = 0;
    // Removes the save's own file `path`, left over from a save that failed, if the name still
    // names the file `identity` tells (NotFound where it does not: another program may have put
    // another file there).
    virtual std::optional<Failure> removeTemporary(const std::string &path,
                                                   const FileIdentity &identity)
        = 0;
    // What the open file `file` is, for removeTemporary; a zero identity, which matches no file,
    // where the system cannot tell.
    virtual FileIdentity identityOf(SaveHandle file) = 0;
    // Whether another program holds the file at `path` open so that it can be neither replaced
    // nor moved (Windows); false where it cannot be told, and always on POSIX, where an open file
    // holds no rename up.
    virtual bool heldOpen(const std::string &path) = 0;

    // Removes leftovers of killed saves from the folder `prefix` (the folder part of the saved
    // file's path, ending in its separator; empty for the working folder), as much of it as one
    // save looks at (see replaceFile). `newFile` is the save's own new file, which shows what the
    // folder's file system makes of the permission bits it is given. Never fails: what cannot be
    // looked at or removed is left, and a folder that cannot be listed is saved into all the same.
    virtual void removeLeftovers(const std::string &prefix, SaveHandle newFile) = 0;
    // Makes a rename in the folder `prefix` durable (fsync of the folder on POSIX; nothing on
    // Windows, whose move writes through). Fails where the folder cannot be opened or flushed,
    // which never fails a save: the new content is complete either way.
    virtual std::optional<Failure> flushFolder(const std::string &prefix) = 0;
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
// removes such leftovers as Env::removeStaleTemporaryFiles does, looking at a bounded part of a
// large folder each time, so that the save takes as long in a folder of many files as in an empty
// one.
void replaceFile(const std::string &path, std::string_view bytes, FileOps &ops);
// The same, by the running system's steps.
void replaceFile(const std::string &path, std::string_view bytes);

} // namespace quindle::port

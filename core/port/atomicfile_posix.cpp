// The POSIX side of the save (atomicfile.h): its steps, and the clean-up of killed saves' files.

#include "core/port/atomicfile.h"

#include "core/errors.h"
#include "core/port/posixerror.h"
#include "core/port/savesteps.h"
#include "core/port/system.h"
#include "core/port/tempname.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quindle::port {

namespace {

int fdOf(SaveHandle file)
{
    return static_cast<int>(file);
}

// The folder `prefix` (empty: the working folder) opened to be listed and flushed.
int openFolder(const std::string &prefix)
{
    return ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The error of a call that returned `result`: 0 where it succeeded.
int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

} // namespace

int systemMayWrite(const char *path)
{
    return errorOf(::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS));
}

int systemMakeTemporary(const char *path, bool anonymous, bool ownerOnly, SaveHandle &file)
{
    const int flags
        = anonymous ? O_TMPFILE | O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    const int fd = ::open(path, flags, ownerOnly ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0)
        return errno;
    file = fd;
    return 0;
}

// Naming a file known only by its descriptor needs the right to read any folder's entries with
// AT_EMPTY_PATH; anyone may name it through /proc, as the system's manual for O_TMPFILE shows.
int systemNameTemporary(SaveHandle file, const char *path)
{
    if (::linkat(fdOf(file), "", AT_FDCWD, path, AT_EMPTY_PATH) == 0)
        return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fdOf(file));
    return errorOf(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW));
}

int systemWrite(SaveHandle file, const char *data, std::size_t size, std::size_t &written)
{
    const ssize_t result = ::write(fdOf(file), data, size);
    if (result < 0)
        return errno;
    written = static_cast<std::size_t>(result);
    return 0;
}

int systemFlush(SaveHandle file)
{
    return errorOf(::fsync(fdOf(file)));
}

// The owner and group where the former file lends them and they are not the user's own (others
// keep at least the group where they can), then the read and write bits.
int systemKeepPermissions(SaveHandle file, const FormerFile &former)
{
    int error = 0;
    if (former.lendsOwner && (former.owner != ::geteuid() || former.group != ::getegid())
        && ::fchown(fdOf(file), former.owner, former.group) != 0) {
        error = errno;
        ::fchown(fdOf(file), static_cast<uid_t>(-1), former.group);
    }
    if (::fchmod(fdOf(file), former.permissions & 0666) != 0)
        error = errno;
    return error;
}

// Linux releases the descriptor even when close reports an error.
int systemClose(SaveHandle file)
{
    return errorOf(::close(fdOf(file)));
}

int systemReplace(const char *from, const char *to)
{
    return errorOf(::rename(from, to));
}

int systemRemoveTemporary(const char *path, const FileIdentity &identity)
{
    struct stat info;
    if (::lstat(path, &info) != 0)
        return errno;
    if (info.st_dev != identity.volume || info.st_ino != identity.index)
        return ENOENT; // not the save's file any more
    return errorOf(::unlink(path));
}

// A failed call's errno as the save's failure; nothing where `error` is 0.
std::optional<Failure> failureOf(int error)
{
    if (error == 0)
        return std::nullopt;
    return failureOfErrno(error);
}

namespace {

// Permission bits a save never gives its file: it writes text, never a program.
constexpr mode_t kNeverGiven = 07777 & ~mode_t(0666);

// `invented`: the bits this file system shows for every file whatever was asked for, or 0 where
// it keeps the bits it is given. `writtenBy`: the latest moment a leftover may have been written.
bool isLeftover(const struct stat &info, mode_t invented, time_t writtenBy)
{
    const mode_t bits = info.st_mode & 07777;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1
        && ((bits & kNeverGiven) == 0 || (invented != 0 && bits == invented))
        && info.st_mtime <= writtenBy;
}

// How much of a folder one save looks at: a folder of a few dozen files whole, a larger one part
// by part, each save going on where the one before it in this process stopped, so that a folder
// of many files makes no save slower. Reading an entry is cheap, checking one that bears this
// machine's temporary name (its process, its file) is not: another user's killed saves, say,
// bear it too. Entries are read a small buffer at a time, as the system fills the whole buffer
// it is given. Where each folder's listing stopped, by its device and inode.
constexpr long kEntriesPerSave = 64;
constexpr long kChecksPerSave = 16;
constexpr std::size_t kListingBuffer = 2048;
std::mutex listingLock;
std::map<std::pair<dev_t, ino_t>, off_t> listingStops;

// `bounded`: looking at kEntriesPerSave entries and checking kChecksPerSave of them at most,
// going on where the last listing stopped; otherwise the whole folder.
int removeLeftovers(int folder, mode_t invented, bool bounded)
{
    // Reading a folder sets its access time, and as every save changes the folder, relatime
    // lets each save's listing set it again: one more inode for the save's fsync to write, a
    // tenth of the whole save. O_NOATIME spares it; the system allows it only in a folder the
    // user owns, and elsewhere the folder is listed as before.
    int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOATIME);
    if (listed < 0 && errno == EPERM)
        listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return 0;
    struct stat self;
    if (::fstat(listed, &self) != 0) {
        ::close(listed);
        return 0;
    }
    const std::lock_guard<std::mutex> hold(listingLock);
    off_t &stop = listingStops[{ self.st_dev, self.st_ino }];
    // A position is the file system's own mark for an entry, good for the folder's next listing
    // too; should it no longer be, the listing ends early and starts over next time.
    if (bounded && stop != 0 && ::lseek(listed, stop, SEEK_SET) != stop)
        stop = 0;
    const std::string stem = ourTemporaryStem();
    const time_t writtenBy
        = ::time(nullptr) - std::chrono::duration_cast<std::chrono::seconds>(kLeftoverAge).count();
    int removed = 0;
    long seen = 0, checked = 0;
    off_t next = 0;
    bool atEnd = false;
    alignas(dirent64) char buffer[kListingBuffer];
    while (!atEnd && (!bounded || (seen < kEntriesPerSave && checked < kChecksPerSave))) {
        const ssize_t got = ::getdents64(listed, buffer, sizeof buffer);
        atEnd = got <= 0;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            if (bounded && checked == kChecksPerSave) {
                atEnd = false;
                break;
            }
            ++seen;
            next = entry->d_off; // where the entry after it starts
            const std::int64_t pid = processInTemporaryName(entry->d_name, stem);
            if (pid <= 0)
                continue;
            ++checked;
            struct stat info;
            if (processHasEnded(pid)
                && ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                && isLeftover(info, invented, writtenBy)
                && ::unlinkat(folder, entry->d_name, 0) == 0)
                ++removed;
        }
    }
    if (bounded)
        stop = atEnd ? 0 : next;
    ::close(listed);
    return removed;
}

} // namespace

std::optional<Failure> systemLookAt(const std::string &path, std::optional<FormerFile> &found)
{
    found.reset();
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        // Only ENOENT says that the name is free; a missing folder on the way is found by the
        // save's first step in it.
        if (errno == ENOENT)
            return std::nullopt;
        return failureOfErrno(errno);
    }
    // A symbolic link's target lends its permission bits but never its owner: the link may
    // name any file of any user.
    struct stat entry;
    FormerFile former;
    former.folder = S_ISDIR(info.st_mode);
    former.permissions = info.st_mode & 07777;
    former.owner = info.st_uid;
    former.group = info.st_gid;
    former.lendsOwner = ::lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)
        && entry.st_ino == info.st_ino && entry.st_dev == info.st_dev;
    found = former;
    return std::nullopt;
}

FileIdentity systemIdentityOf(SaveHandle file)
{
    struct stat info;
    if (::fstat(fdOf(file), &info) != 0)
        return {};
    return { static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino) };
}

bool systemHeldOpen(const std::string &)
{
    return false;
}

// A folder that cannot be opened (no read permission) is saved into all the same, only without
// the clean-up and the final flush.
void systemRemoveLeftovers(const std::string &prefix, SaveHandle newFile)
{
    const int folder = openFolder(prefix);
    if (folder < 0)
        return;
    // A file system that shows bits a save never gives invents them for every file: there the
    // leftovers of killed saves show the bits this save's own file shows.
    struct stat info;
    const mode_t shown = ::fstat(fdOf(newFile), &info) == 0 ? info.st_mode & 07777 : 0;
    removeLeftovers(folder, (shown & kNeverGiven) != 0 ? shown : 0, true);
    ::close(folder);
}

int systemFlushFolder(const std::string &prefix)
{
    const int folder = openFolder(prefix);
    if (folder < 0)
        return errno;
    const int error = errorOf(::fsync(folder));
    ::close(folder);
    return error;
}

int systemRemoveStaleTemporaryFiles(const std::string &folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return 0;
    const int removed = removeLeftovers(fd, 0, false);
    ::close(fd);
    return removed;
}

} // namespace quindle::port

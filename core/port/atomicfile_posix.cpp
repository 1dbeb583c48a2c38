// The POSIX side of the save (atomicfile.h).

#include "core/port/atomicfile.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "core/port/savesteps.h"
#include "core/port/tempname.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {

namespace port {

void clearFileOpsError()
{
    errno = 0;
}

int lastFileOpsError()
{
    return errno;
}

bool nameTaken(int error)
{
    return error == EEXIST;
}

bool interrupted(int error)
{
    return error == EINTR;
}

const int kDiskFull = ENOSPC;

void failSave(int error)
{
    throw inOutErrorFromErrno(error, false);
}

} // namespace port

namespace {

int systemOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

// Naming a file known only by its descriptor needs the right to read any folder's entries with
// AT_EMPTY_PATH; anyone may name it through /proc, as the system's manual for O_TMPFILE shows.
int systemLink(int fd, const char *path)
{
    if (::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0)
        return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int systemMayWrite(const char *path)
{
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

using port::failSave;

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
    const std::string stem = port::ourTemporaryStem();
    const time_t writtenBy = ::time(nullptr)
        - std::chrono::duration_cast<std::chrono::seconds>(port::kLeftoverAge).count();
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
            const std::int64_t pid = port::processInTemporaryName(entry->d_name, stem);
            if (pid <= 0)
                continue;
            ++checked;
            struct stat info;
            if (port::processHasEnded(pid)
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

// The folder a save writes into, open for as long as the save runs.
class Folder
{
public:
    explicit Folder(const std::string &prefix)
        : m_fd(::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    { }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    // A folder that cannot be opened (no read permission) is saved into all the same, only
    // without the clean-up and the final flush.
    int removeLeftovers(mode_t invented, bool bounded) const
    {
        return m_fd >= 0 ? quindle::removeLeftovers(m_fd, invented, bounded) : 0;
    }
    // Makes the rename itself durable. Best effort: the new content is complete either way.
    void sync() const
    {
        if (m_fd >= 0)
            ::fsync(m_fd);
    }

private:
    int m_fd;
};

// The new content, in a file beside the target that only this save knows. Until it has been
// renamed over the target, destroying it closes it and removes the name it was given, if that
// still names this file, so a failed save leaves nothing behind and takes nothing else.
class TemporaryFile
{
public:
    enum Kind { Anonymous, Named };

    // An anonymous file has no name yet; where the system refuses one, the object is left
    // unopened (see opened()). A named one gets its name at once.
    TemporaryFile(const FileOps &ops, const std::string &prefix, mode_t mode, Kind kind)
        : m_ops(ops)
        , m_prefix(prefix)
    {
        if (kind == Anonymous) {
            m_fd = m_ops.open(prefix.empty() ? "." : prefix.c_str(),
                              O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            // Anonymous files are the better way, not the only one: where the file system has
            // none (EOPNOTSUPP, or EISDIR from a system that predates them), or refuses one for
            // any other reason (EPERM in a folder that has been removed), the named file tells
            // what is wrong, if anything.
            return;
        }
        m_fd = port::createTemporary(m_ops, prefix, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode,
                                     m_path);
        remember();
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            m_ops.close(m_fd);
        struct stat info;
        if (!m_path.empty() && !m_renamed && ::lstat(m_path.c_str(), &info) == 0
            && info.st_dev == m_dev && info.st_ino == m_ino)
            ::unlink(m_path.c_str());
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool opened() const { return m_fd >= 0; }

    // Gives an anonymous file its temporary name. False, with the file closed and gone, where
    // the system gives no way to name it: no /proc, or a /proc that is not this user's (a
    // process that changed its user), and no right to name a descriptor directly. A folder that
    // really refuses the name refuses the named file the caller then makes, with its own error.
    bool giveName()
    {
        for (int attempt = 0;; ++attempt) {
            std::string path = port::temporaryName(m_prefix);
            if (m_ops.link(m_fd, path.c_str()) == 0) {
                m_path = std::move(path);
                remember();
                return true;
            }
            const int err = errno;
            if (err == ENOENT || err == EACCES || err == EPERM) {
                m_ops.close(m_fd);
                m_fd = -1;
                return false;
            }
            if ((err != EEXIST && err != EINTR) || attempt == 99)
                failSave(err);
        }
    }

    void writeAll(std::string_view bytes) { port::writeAll(m_ops, m_fd, bytes); }

    void sync() { port::flushToDisk(m_ops, m_fd); }

    // Takes over the read and write bits of the file being replaced, and its owner and group
    // where `owner` says so. Best effort: file systems without Unix modes refuse both (ENOSYS,
    // EPERM, EOPNOTSUPP), only root may give a file away, and the content is whole either way.
    void copyPermissions(const struct stat &former, bool owner)
    {
        if (owner && (former.st_uid != ::geteuid() || former.st_gid != ::getegid())
            && m_ops.chown(m_fd, former.st_uid, former.st_gid) != 0) {
            // Others keep at least the group where they can.
            m_ops.chown(m_fd, static_cast<uid_t>(-1), former.st_gid);
        }
        m_ops.chmod(m_fd, former.st_mode & 0666);
    }

    // The permission bits the file system shows for this file.
    mode_t shownMode() const
    {
        struct stat info;
        return ::fstat(m_fd, &info) == 0 ? info.st_mode & 07777 : 0;
    }

    void close() { port::closeFile(m_ops, m_fd); }

    void renameTo(const std::string &path)
    {
        if (m_ops.rename(m_path.c_str(), path.c_str()) != 0)
            failSave(errno);
        m_renamed = true;
    }

private:
    // What the name stands for now, so that only this file is ever removed under it.
    void remember()
    {
        struct stat info;
        if (::fstat(m_fd, &info) == 0) {
            m_dev = info.st_dev;
            m_ino = info.st_ino;
        }
    }

    const FileOps &m_ops;
    std::string m_prefix;
    std::string m_path; // empty while the file has no name
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_renamed = false;
};

} // namespace

int removeStaleTemporaryFiles(const std::string &folder)
{
    return Folder(folder).removeLeftovers(0, false);
}

const FileOps &FileOps::system()
{
    static const FileOps ops { systemOpen, ::write,   ::fsync,   ::close,      systemLink,
                               ::rename,   ::fchmod, ::fchown, systemMayWrite };
    return ops;
}

void replaceFile(const std::string &path, std::string_view bytes, const FileOps &ops)
{
    struct stat former;
    bool exists = ::stat(path.c_str(), &former) == 0;
    if (!exists && errno != ENOENT)
        failSave(errno); // a name too long, a folder in the path that is a file, ...
    if (exists) {
        if (S_ISDIR(former.st_mode))
            failSave(EISDIR);
        // Replacing by rename needs only the folder's permission; a file the user may not
        // write stays protected as it would be if it were overwritten in place. A file gone
        // meanwhile (another copy's rename, which FAT through FUSE makes as a removal and a
        // rename) leaves nothing to protect.
        if (ops.mayWrite(path.c_str()) != 0) {
            if (errno != ENOENT)
                failSave(errno);
            exists = false;
        }
    }
    // A symbolic link's target lends its permission bits but never its owner: the link may
    // name any file of any user.
    struct stat entry;
    const bool plainFile = exists && ::lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)
        && entry.st_ino == former.st_ino && entry.st_dev == former.st_dev;

    const std::string prefix = port::folderPrefix(path);
    const Folder folder(prefix);
    // A new file gets 0666 less the umask from the system itself; a replaced one its former bits.
    const mode_t mode = exists ? S_IRUSR | S_IWUSR : 0666;
    const auto fill = [&](TemporaryFile &file) {
        if (exists)
            file.copyPermissions(former, plainFile);
        file.writeAll(bytes);
        file.sync();
    };
    std::optional<TemporaryFile> file(std::in_place, ops, prefix, mode, TemporaryFile::Anonymous);
    if (file->opened())
        fill(*file);
    // No anonymous file, or no way to name one: the content goes under its name from the start.
    if (!file->opened() || !file->giveName()) {
        file.emplace(ops, prefix, mode, TemporaryFile::Named);
        fill(*file);
    }
    // A file system that shows bits a save never gives invents them for every file: there the
    // leftovers of killed saves show the bits this save's own file shows.
    const mode_t shown = file->shownMode();
    folder.removeLeftovers((shown & kNeverGiven) != 0 ? shown : 0, true);
    file->close();
    file->renameTo(path);
    folder.sync();
}

} // namespace quindle

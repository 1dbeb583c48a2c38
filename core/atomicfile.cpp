#include "core/atomicfile.h"

#include "core/errors.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {

namespace {

int systemOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

[[noreturn]] void fail(int err)
{
    throw inOutErrorFromErrno(err, false);
}

// The folder part of `path`, ending in '/', or nothing for a name in the working directory.
std::string folderPrefix(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr std::string_view kTemporaryStem = ".quindle-";
constexpr std::string_view kLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;

// A short random name: the lineup file's own name may already be near the file system's limit,
// so the temporary name must not grow from it.
std::string temporaryName(const std::string &prefix)
{
    static std::mt19937 random { std::random_device {}() ^ static_cast<unsigned>(::getpid()) };
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = prefix + std::string(kTemporaryStem);
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        name += kLetters[pick(random)];
    return name;
}

bool isTemporaryName(std::string_view name)
{
    if (!name.starts_with(kTemporaryStem) || name.size() != kTemporaryStem.size() + kRandomLetters)
        return false;
    name.remove_prefix(kTemporaryStem.size());
    return name.find_first_not_of(kLetters) == std::string_view::npos;
}

// Removes the temporary files in the folder open as `folder`. The caller holds the folder's
// lock exclusively, so none of them belongs to a running save.
int removeTemporaryFiles(int folder)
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
    DIR *dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat info;
        if (isTemporaryName(entry->d_name)
            && ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && ::unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool lockFolder(int folder, int how)
{
    while (::flock(folder, how) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The folder a save writes into, locked for as long as the save runs.
//
// A save killed part-way cannot remove its temporary file; the lock tells such a leftover from
// the file of a save still running. Every save holds the folder's lock shared; removing
// leftovers takes it exclusively, which succeeds only while no save runs there, in this or any
// other process. A killed save's lock goes with its process. Locking is best effort: a folder
// that cannot be opened or locked (no read permission, a file system without locks) is saved
// into all the same, only without the clean-up.
class FolderLock
{
public:
    explicit FolderLock(const std::string &prefix)
        : m_fd(::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    { }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    int fd() const { return m_fd; }

    // Removes the leftovers of saves no longer running, if no save is running in the folder now.
    int removeLeftovers()
    {
        if (m_fd < 0 || !lockFolder(m_fd, LOCK_EX | LOCK_NB))
            return 0;
        const int removed = removeTemporaryFiles(m_fd);
        ::flock(m_fd, LOCK_UN);
        return removed;
    }

    // Holds the folder for a save. A clean-up elsewhere holds it only for a moment.
    void holdForSave()
    {
        if (m_fd >= 0)
            lockFolder(m_fd, LOCK_SH);
    }

private:
    int m_fd;
};

// The new content under a temporary name beside the target. Until it has been renamed over the
// target, destroying it closes and removes it, so a failed save leaves nothing behind.
class TemporaryFile
{
public:
    TemporaryFile(const FileOps &ops, const std::string &prefix, mode_t mode)
        : m_ops(ops)
    {
        // A name clash can only come from another save, or a leftover of a crashed one; a few
        // fresh names settle it.
        for (int attempt = 0;; ++attempt) {
            m_path = temporaryName(prefix);
            m_fd = m_ops.open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0)
                return;
            const int err = errno;
            if ((err != EEXIST && err != EINTR) || attempt == 99)
                fail(err);
        }
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            m_ops.close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    void writeAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = m_ops.write(m_fd, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
            }
            // A write that takes nothing would loop for ever; the device is full for us.
            if (written == 0)
                fail(ENOSPC);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Flushes the content to disk: a full disk often shows itself only here.
    void sync()
    {
        if (m_ops.fsync(m_fd) != 0)
            fail(errno);
    }

    // Takes over the owner (where allowed) and the permission bits of the file being replaced.
    void copyPermissions(const struct stat &former)
    {
        if (former.st_uid != ::geteuid() || former.st_gid != ::getegid()) {
            // Only root may give a file away; others keep at least the group where they can.
            if (::fchown(m_fd, former.st_uid, former.st_gid) != 0
                && ::fchown(m_fd, static_cast<uid_t>(-1), former.st_gid) != 0) {
                // Owned by the saving user then, as a newly created file would be.
            }
        }
        if (::fchmod(m_fd, former.st_mode & 07777) != 0)
            fail(errno);
    }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1; // closed even when close reports an error: never close it twice
        if (m_ops.close(fd) != 0)
            fail(errno);
    }

    void renameTo(const std::string &path)
    {
        if (m_ops.rename(m_path.c_str(), path.c_str()) != 0)
            fail(errno);
        m_renamed = true;
    }

private:
    const FileOps &m_ops;
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

} // namespace

int removeStaleTemporaryFiles(const std::string &folder)
{
    FolderLock lock(folder);
    return lock.removeLeftovers();
}

const FileOps &FileOps::system()
{
    static const FileOps ops { systemOpen, ::write, ::fsync, ::close, ::rename };
    return ops;
}

void replaceFile(const std::string &path, std::string_view bytes, const FileOps &ops)
{
    struct stat former;
    const bool exists = ::stat(path.c_str(), &former) == 0;
    if (!exists && errno != ENOENT)
        fail(errno); // a name too long, a folder in the path that is a file, ...
    if (exists) {
        if (S_ISDIR(former.st_mode))
            fail(EISDIR);
        // Replacing by rename needs only the folder's permission; a file the user may not
        // write stays protected as it would be if it were overwritten in place.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            fail(errno);
    }

    const std::string prefix = folderPrefix(path);
    FolderLock folder(prefix);
    folder.removeLeftovers();
    folder.holdForSave();
    // A new file gets 0666 less the umask from the system itself; a replaced one its former bits.
    TemporaryFile file(ops, prefix, exists ? S_IRUSR | S_IWUSR : 0666);
    if (exists)
        file.copyPermissions(former);
    file.writeAll(bytes);
    file.sync();
    file.close();
    file.renameTo(path);
    // Makes the rename itself durable. Best effort: the new content is complete either way.
    if (folder.fd() >= 0)
        ::fsync(folder.fd());
}

} // namespace quindle

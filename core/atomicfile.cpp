#include "core/atomicfile.h"

#include "core/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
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

// A short random name: the lineup file's own name may already be near the file system's limit,
// so the temporary name must not grow from it.
std::string temporaryName(const std::string &prefix)
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random { std::random_device {}() ^ static_cast<unsigned>(::getpid()) };
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = prefix + ".quindle-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name;
}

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

// Makes the rename itself durable. Best effort: the new content is complete either way.
void syncFolder(const std::string &prefix)
{
    const std::string folder = prefix.empty() ? std::string(".") : prefix;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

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
    // A new file gets 0666 less the umask from the system itself; a replaced one its former bits.
    TemporaryFile file(ops, prefix, exists ? S_IRUSR | S_IWUSR : 0666);
    if (exists)
        file.copyPermissions(former);
    file.writeAll(bytes);
    file.sync();
    file.close();
    file.renameTo(path);
    syncFolder(prefix);
}

} // namespace quindle

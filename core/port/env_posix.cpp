// The POSIX side of the platform layer (env.h).

#include "core/port/system.h"

#include "core/errors.h"
#include "core/port/posixerror.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quindle::port {

namespace {

FileFacts factsOf(const struct stat &info)
{
    const FileKind kind = S_ISREG(info.st_mode) ? FileKind::Plain
        : S_ISDIR(info.st_mode)                 ? FileKind::Folder
        : S_ISFIFO(info.st_mode)                ? FileKind::NamedPipe
        : S_ISSOCK(info.st_mode)                ? FileKind::Socket
                                                : FileKind::Device;
    return { kind, static_cast<std::uintmax_t>(info.st_size) };
}

} // namespace

ReadHandle openForReading(const std::string &path,
                          const std::function<void(const FileFacts &)> &check)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        throw inOutErrorFromErrno(errno, true);
    check(factsOf(info));

    // Should the name have become something else since, O_NONBLOCK keeps a named pipe from
    // waiting for a writer and O_NOCTTY a terminal from becoming ours; the check then sees it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw inOutErrorFromErrno(errno, true);
    try {
        if (::fstat(fd, &info) != 0)
            throw inOutErrorFromErrno(errno, true);
        check(factsOf(info));
    } catch (...) {
        ::close(fd);
        throw;
    }
    return ReadHandle(fd);
}

std::size_t ReadHandle::read(char *data, std::size_t size)
{
    if (!isOpen())
        return 0;
    ssize_t got;
    do
        got = ::read(static_cast<int>(m_system), data, size);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw inOutErrorFromErrno(errno, true);
    return std::size_t(got);
}

void ReadHandle::close()
{
    if (isOpen())
        ::close(static_cast<int>(std::exchange(m_system, kNone)));
}

bool enterFolder(const std::string &folder)
{
    return ::chdir(folder.c_str()) == 0;
}

Failure failureOfErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return { FailureKind::NotFound, err };
    case EEXIST:
        return { FailureKind::AlreadyExists, err };
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return { FailureKind::Denied, err };
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return { FailureKind::NoSpace, err };
    case EOPNOTSUPP:
#if EOPNOTSUPP != ENOTSUP
    case ENOTSUP:
#endif
    case ENOSYS:
        return { FailureKind::Unsupported, err };
    case EINTR:
        return { FailureKind::Interrupted, err };
    default:
        return { FailureKind::Other, err };
    }
}

Failure Failure::of(FailureKind kind)
{
    switch (kind) {
    case FailureKind::NotFound:
        return { kind, ENOENT };
    case FailureKind::AlreadyExists:
        return { kind, EEXIST };
    case FailureKind::Denied:
        return { kind, EACCES };
    case FailureKind::HeldByAnother:
        return { kind, EBUSY };
    case FailureKind::NoSpace:
        return { kind, ENOSPC };
    case FailureKind::Unsupported:
        return { kind, EOPNOTSUPP };
    case FailureKind::Interrupted:
        return { kind, EINTR };
    case FailureKind::Other:
        break;
    }
    return { FailureKind::Other, EIO };
}

InOutError inOutErrorOf(const Failure &failure, bool reading)
{
    const int err = failure.systemCode;
    const int code = inOutCodeFromErrno(err, reading);
    if (code == err && (code == 2 || code == 3 || code == 4 || code == 5 || code == 112)
        && err != ENOENT)
        return InOutError(failure.kind, code, "I/O error " + std::to_string(err));
    return InOutError(failure.kind, code);
}

InOutError inOutErrorFromErrno(int err, bool reading)
{
    return inOutErrorOf(failureOfErrno(err), reading);
}

int inOutCodeFromErrno(int err, bool reading)
{
    switch (err) {
    case ENOENT:
        // A missing file is only "not found" when it was to be read; when writing, the file is
        // created, so what is missing must be a folder on the way to it.
        return reading ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return 112;
    default:
        return err;
    }
}

std::string workingFolder()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

bool exists(const std::string &path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

bool isWorkingFolder(const std::string &path)
{
    // The system holds its working folder by identity: "." is the folder entered, whatever
    // name it has now.
    return sameFile(path, ".");
}

std::int64_t processId()
{
    return ::getpid();
}

bool processHasEnded(std::int64_t pid)
{
    // No process has an id beyond pid_t; EPERM: it exists, and belongs to another user.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && pid != ::getpid()
        && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool populatePages(void *begin, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    return end > first
        && ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}

std::string processSpace()
{
    // The boot's own random id names the machine and its boot; the namespace's inode, which the
    // kernel keeps unique while the namespace lives, the PID namespace.
    char boot[64];
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd >= 0 ? ::read(fd, boot, sizeof boot) : -1;
    if (fd >= 0)
        ::close(fd);
    struct stat space;
    if (got <= 0 || ::stat("/proc/self/ns/pid", &space) != 0)
        return {};
    return std::string(boot, std::size_t(got)) + std::to_string(space.st_dev) + ":"
        + std::to_string(space.st_ino);
}

std::size_t longestFileName()
{
    const long longest = ::pathconf(".", _PC_NAME_MAX);
    return longest > 0 ? std::size_t(longest) : 255;
}

std::size_t fileNameLength(std::string_view utf8)
{
    return utf8.size();
}

FileNameUnit fileNameUnit()
{
    return FileNameUnit::Byte;
}

std::size_t forbiddenInFileName(std::string_view name)
{
    return name.find('/');
}

bool namesDevice(std::string_view)
{
    return false;
}

bool isPathSeparator(char c)
{
    return c == '/';
}

} // namespace quindle::port

// The Windows side of the save (atomicfile.h).
//
// The new content goes into a temporary file beside the target, made new (no other file is
// ever opened for it), written, flushed with FlushFileBuffers and moved over the target by
// MoveFileExW with replace and write-through. Windows has no anonymous files and no links
// needed here; file descriptors are the C runtime's, over the system's handles.

#include "core/port/atomicfile.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "core/port/savesteps.h"
#include "core/port/tempname.h"
#include "core/port/widepath.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quindle {

namespace port {

void clearFileOpsError()
{
    ::SetLastError(ERROR_SUCCESS);
    errno = 0;
}

int lastFileOpsError()
{
    if (const DWORD error = ::GetLastError(); error != ERROR_SUCCESS)
        return static_cast<int>(error);
    return inOutCodeFromErrno(errno, false);
}

bool nameTaken(int error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool interrupted(int)
{
    return false;
}

const int kDiskFull = ERROR_DISK_FULL;

void failSave(int error)
{
    throw inOutErrorFromWindows(static_cast<unsigned long>(error));
}

} // namespace port

namespace {

using port::failSave;
using port::widePath;

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int systemOpen(const char *path, int flags, mode_t)
{
    const DWORD disposition = (flags & O_EXCL) ? CREATE_NEW
        : (flags & O_CREAT)                    ? OPEN_ALWAYS
                                               : OPEN_EXISTING;
    // No one else opens it while it is written; it may be renamed and removed while open.
    const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

ssize_t systemWrite(int fd, const void *data, std::size_t size)
{
    DWORD written = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!::WriteFile(handleOf(fd), data, chunk, &written, nullptr))
        return -1;
    return written;
}

int systemFsync(int fd)
{
    return ::FlushFileBuffers(handleOf(fd)) ? 0 : -1;
}

int systemClose(int fd)
{
    // _close leaves CloseHandle's error as it was.
    return ::_close(fd);
}

// Windows saves make no anonymous file, so they never name one.
int systemLink(int, const char *)
{
    ::SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return -1;
}

int systemRename(const char *from, const char *to)
{
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? 0
        : -1;
}

// Whether another program holds the file at `path` open without letting it be deleted (so
// neither replaced nor moved): opening it for deletion, as a move does, meets a sharing
// violation.
bool heldOpen(const std::string &path)
{
    const HANDLE file
        = ::CreateFileW(widePath(path).c_str(), DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return false;
    }
    return port::heldByAnother(::GetLastError());
}

// Attributes of a former file that the new one keeps: a lineup the user hid stays hidden.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Removes the leftover `name` in the folder `prefix` when it is one: a plain file, not a link
// of any kind, with one name, last written before `writtenBy`. The checks and the removal go
// through one handle, which shares the right to read and write but not to delete: while it is
// open no one can rename the file or remove it (a rename opens it for deletion), so the file
// marked for deletion is the one the name stood for when it was opened and checked, never a
// file renamed meanwhile, such as a lineup file a save has just put in place.
bool removeLeftover(const std::string &prefix, const std::string &name, const FILETIME &writtenBy)
{
    const HANDLE file = ::CreateFileW(widePath(prefix + name).c_str(),
                                      DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_DISPOSITION_INFO disposition { TRUE };
    const DWORD notOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
        | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    const bool removed = ::GetFileType(file) == FILE_TYPE_DISK
        && ::GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & notOurs) == 0
        && info.nNumberOfLinks == 1 && ::CompareFileTime(&info.ftLastWriteTime, &writtenBy) <= 0
        && ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
    ::CloseHandle(file);
    return removed;
}

// Only names of this computer's saves are asked for: the folder's file system (the server, for
// a shared folder) leaves out every other name, so that no number of other files slows a save.
int removeLeftovers(const std::string &prefix)
{
    const std::string stem = port::ourTemporaryStem();
    WIN32_FIND_DATAW found;
    const HANDLE search
        = ::FindFirstFileExW(widePath(prefix + stem + "*").c_str(), FindExInfoBasic, &found,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    // FILETIME counts tenths of microseconds.
    const std::uint64_t limit = ((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime)
        - std::uint64_t(std::chrono::microseconds(port::kLeftoverAge).count()) * 10;
    const FILETIME writtenBy { DWORD(limit), DWORD(limit >> 32) };
    int removed = 0;
    do {
        // The name as it is, not as the search matched it: any letter case, or a short name.
        const std::string name = port::narrowName(found.cFileName);
        const std::int64_t pid = port::processInTemporaryName(name, stem);
        if (pid > 0 && port::processHasEnded(pid) && removeLeftover(prefix, name, writtenBy))
            ++removed;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

// The new content, in a file beside the target that only this save made. Until it has been
// renamed over the target, destroying it closes it and removes it, so a failed save leaves
// nothing behind.
class TemporaryFile
{
public:
    TemporaryFile(const FileOps &ops, const std::string &prefix)
        : m_ops(ops)
        , m_fd(port::createTemporary(ops, prefix, O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666,
                                     m_path))
    { }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            m_ops.close(m_fd);
        if (!m_renamed)
            ::DeleteFileW(widePath(m_path).c_str());
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    void writeAll(std::string_view bytes) { port::writeAll(m_ops, m_fd, bytes); }

    // Gives the new file the attributes among kKeptAttributes that the former one has. Best
    // effort, as modes and owners are on Linux: the content is whole either way.
    void keepAttributes(DWORD former)
    {
        FILE_BASIC_INFO info {};
        info.FileAttributes = (former & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
        if (former & kKeptAttributes)
            ::SetFileInformationByHandle(handleOf(m_fd), FileBasicInfo, &info, sizeof info);
    }

    // Flushes the file to disk. A drive that has no flush (ERROR_INVALID_FUNCTION, as some
    // virtual and network drives answer) is saved to all the same, as a file system without
    // modes is on Linux: the content is handed over whole, only its way to the disk is the
    // drive's.
    void sync()
    {
        port::clearFileOpsError();
        if (m_ops.fsync(m_fd) == 0)
            return;
        const int error = port::lastFileOpsError();
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
            failSave(error);
    }

    void close() { port::closeFile(m_ops, m_fd); }

    // Moves the file over `path`. A file another program holds open refuses the move: a
    // sharing violation, or, over a target held without sharing its deletion, access denied.
    // Only that is tried again for a moment, then reported naming the file held; any other
    // error, a real denial among them, is reported at once.
    void renameTo(const std::string &path, bool replacing)
    {
        const auto error = static_cast<int>(port::retryAttemptWhileHeld([&]() -> unsigned long {
            port::clearFileOpsError();
            if (m_ops.rename(m_path.c_str(), path.c_str()) == 0)
                return 0;
            const int failed = port::lastFileOpsError();
            return failed == ERROR_ACCESS_DENIED && replacing && heldOpen(path)
                ? ERROR_SHARING_VIOLATION
                : static_cast<unsigned long>(failed);
        }));
        if (error == 0) {
            m_renamed = true;
            return;
        }
        if (!port::heldByAnother(static_cast<DWORD>(error)))
            failSave(error);
        const std::string code = ": I/O error " + std::to_string(error);
        if (heldOpen(m_path))
            throw InOutError(error, "The temporary file " + m_path + " of the save of " + path
                                 + " is in use by another program" + code);
        throw InOutError(error, "The file " + path
                             + " is in use by another program and could not be replaced" + code);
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
    if (folder.empty() || port::isPathSeparator(folder.back()))
        return removeLeftovers(folder);
    return removeLeftovers(folder + "\\");
}

const FileOps &FileOps::system()
{
    // Windows files have no Unix modes or owners: a new file takes the folder's permissions.
    static const FileOps ops { systemOpen,   systemWrite, systemFsync, systemClose, systemLink,
                               systemRename, nullptr,     nullptr,     nullptr };
    return ops;
}

void replaceFile(const std::string &path, std::string_view bytes, const FileOps &ops)
{
    WIN32_FILE_ATTRIBUTE_DATA former;
    const bool exists
        = ::GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &former);
    if (!exists) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            failSave(error); // a missing folder, a name too long, ...
    } else {
        // A folder in the lineup's place reads as it does on Linux, where it may not be
        // written either: "File access denied".
        if (former.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            failSave(ERROR_ACCESS_DENIED);
        // A read-only file stays protected as it would be if it were overwritten in place.
        if (former.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            failSave(ERROR_ACCESS_DENIED);
    }

    const std::string prefix = port::folderPrefix(path);
    removeLeftovers(prefix);
    TemporaryFile file(ops, prefix);
    if (exists)
        file.keepAttributes(former.dwFileAttributes);
    file.writeAll(bytes);
    file.sync();
    file.close();
    file.renameTo(path, exists);
}

} // namespace quindle

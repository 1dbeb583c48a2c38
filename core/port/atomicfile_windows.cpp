// The Windows side of the save (atomicfile.h): its steps, and the clean-up of killed saves'
// files.
//
// The new content goes into a temporary file beside the target, made new (no other file is
// ever opened for it), written, flushed with FlushFileBuffers and moved over the target by
// MoveFileExW with replace and write-through. Windows has no anonymous files; the steps work on
// the system's handles.

#include "core/port/atomicfile.h"

#include "core/errors.h"
#include "core/port/savesteps.h"
#include "core/port/system.h"
#include "core/port/tempname.h"
#include "core/port/widepath.h"

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>
#include <windows.h>

namespace quindle::port {

namespace {

HANDLE handleOf(SaveHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// The error of a call that returned `succeeded`: 0 where it did.
int errorOf(BOOL succeeded)
{
    return succeeded ? 0 : static_cast<int>(::GetLastError());
}

// Attributes of a former file that the new one keeps: a lineup the user hid stays hidden.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The file at `path` opened to be looked at and removed: shared for reading and writing but
// not for deletion, so that while it is open no one can rename the file or remove it (a rename
// opens it for deletion).
HANDLE openToRemove(const std::string &path)
{
    return ::CreateFileW(widePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool markForDeletion(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition { TRUE };
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
}

FileIdentity identityIn(const BY_HANDLE_FILE_INFORMATION &info)
{
    return { info.dwVolumeSerialNumber,
             (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow };
}

} // namespace

// A read-only file stays protected as it would be if it were overwritten in place.
int systemMayWrite(const char *path)
{
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return static_cast<int>(::GetLastError());
    return attributes & FILE_ATTRIBUTE_READONLY ? ERROR_ACCESS_DENIED : 0;
}

int systemMakeTemporary(const char *path, bool anonymous, bool, SaveHandle &file)
{
    if (anonymous)
        return ERROR_NOT_SUPPORTED;
    // No one else opens it while it is written; it may be renamed and removed while open.
    const HANDLE made
        = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    file = reinterpret_cast<SaveHandle>(made);
    return 0;
}

// The open file takes the name `path` through its handle, as a move that must not replace.
int systemNameTemporary(SaveHandle file, const char *path)
{
    const std::wstring name = widePath(path);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), info->FileNameLength);
    return errorOf(::SetFileInformationByHandle(handleOf(file), FileRenameInfo, info,
                                                static_cast<DWORD>(buffer.size())));
}

int systemWrite(SaveHandle file, const char *data, std::size_t size, std::size_t &written)
{
    DWORD wrote = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!::WriteFile(handleOf(file), data, chunk, &wrote, nullptr))
        return static_cast<int>(::GetLastError());
    written = wrote;
    return 0;
}

int systemFlush(SaveHandle file)
{
    return errorOf(::FlushFileBuffers(handleOf(file)));
}

// Windows files have no Unix modes or owners: the new file keeps the attributes among
// kKeptAttributes that the former one has.
int systemKeepPermissions(SaveHandle file, const FormerFile &former)
{
    if ((former.permissions & kKeptAttributes) == 0)
        return 0;
    FILE_BASIC_INFO info {};
    info.FileAttributes = (former.permissions & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    return errorOf(::SetFileInformationByHandle(handleOf(file), FileBasicInfo, &info, sizeof info));
}

int systemClose(SaveHandle file)
{
    return errorOf(::CloseHandle(handleOf(file)));
}

// Whether another program holds the file at `path` open without letting it be deleted (so
// neither replaced nor moved): opening it for deletion, as a move does, meets a sharing
// violation.
bool systemHeldOpen(const std::string &path)
{
    const HANDLE file = ::CreateFileW(
        widePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return false;
    }
    return heldByAnother(::GetLastError());
}

// A target that another program holds open without sharing its deletion refuses the move as
// access denied: that is the file held, not a denial.
int systemReplace(const char *from, const char *to)
{
    if (::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = ::GetLastError();
    return static_cast<int>(
        error == ERROR_ACCESS_DENIED && systemHeldOpen(to) ? ERROR_SHARING_VIOLATION : error);
}

int systemRemoveTemporary(const char *path, const FileIdentity &identity)
{
    const HANDLE file = openToRemove(path);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    int error = errorOf(::GetFileInformationByHandle(file, &info));
    if (error == 0) {
        const FileIdentity found = identityIn(info);
        error = found.volume != identity.volume || found.index != identity.index
            ? ERROR_FILE_NOT_FOUND // not the save's file any more
            : errorOf(markForDeletion(file));
    }
    ::CloseHandle(file);
    return error;
}

// A failed call's Windows error as the save's failure; nothing where `error` is 0.
std::optional<Failure> failureOf(int error)
{
    if (error == 0)
        return std::nullopt;
    return failureOfWindows(static_cast<unsigned long>(error));
}

namespace {

// Removes the leftover `name` in the folder `prefix` when it is one: a plain file, not a link
// of any kind, with one name, last written before `writtenBy`. The checks and the removal go
// through one handle, which shares the right to read and write but not to delete: while it is
// open no one can rename the file or remove it (a rename opens it for deletion), so the file
// marked for deletion is the one the name stood for when it was opened and checked, never a
// file renamed meanwhile, such as a lineup file a save has just put in place.
bool removeLeftover(const std::string &prefix, const std::string &name, const FILETIME &writtenBy)
{
    const HANDLE file = openToRemove(prefix + name);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD notOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
        | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    const bool removed = ::GetFileType(file) == FILE_TYPE_DISK
        && ::GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & notOurs) == 0
        && info.nNumberOfLinks == 1 && ::CompareFileTime(&info.ftLastWriteTime, &writtenBy) <= 0
        && markForDeletion(file);
    ::CloseHandle(file);
    return removed;
}

// Only names of this computer's saves are asked for: the folder's file system (the server, for
// a shared folder) leaves out every other name, so that no number of other files slows a save.
int removeLeftovers(const std::string &prefix)
{
    const std::string stem = ourTemporaryStem();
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
        - std::uint64_t(std::chrono::microseconds(kLeftoverAge).count()) * 10;
    const FILETIME writtenBy { DWORD(limit), DWORD(limit >> 32) };
    int removed = 0;
    do {
        // The name as it is, not as the search matched it: any letter case, or a short name.
        const std::string name = narrowName(found.cFileName);
        const std::int64_t pid = processInTemporaryName(name, stem);
        if (pid > 0 && processHasEnded(pid) && removeLeftover(prefix, name, writtenBy))
            ++removed;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

} // namespace

std::optional<Failure> systemLookAt(const std::string &path, std::optional<FormerFile> &found)
{
    found.reset();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) {
        // Only ERROR_FILE_NOT_FOUND says that the name is free: a missing folder on the way is
        // ERROR_PATH_NOT_FOUND.
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        return failureOfWindows(error);
    }
    FormerFile former;
    former.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    former.permissions = data.dwFileAttributes;
    found = former;
    return std::nullopt;
}

FileIdentity systemIdentityOf(SaveHandle file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handleOf(file), &info))
        return {};
    return identityIn(info);
}

void systemRemoveLeftovers(const std::string &prefix, SaveHandle)
{
    removeLeftovers(prefix);
}

int systemFlushFolder(const std::string &)
{
    return 0;
}

int systemRemoveStaleTemporaryFiles(const std::string &folder)
{
    if (folder.empty() || isPathSeparator(folder.back()))
        return removeLeftovers(folder);
    return removeLeftovers(folder + "\\");
}

} // namespace quindle::port

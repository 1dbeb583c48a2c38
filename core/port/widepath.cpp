#include "core/port/widepath.h"

#include "core/errors.h"

#include <cerrno>
#include <windows.h>

namespace quindle::port {

namespace {

// Under this, a path needs no "\\?\" mark; the classic limit less room for the longest name
// the save may add beside it.
constexpr std::size_t kClassicLimit = MAX_PATH - 32;

std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        throw inOutErrorFromErrno(ENAMETOOLONG, false);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                          static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

} // namespace

std::wstring widePath(std::string_view path)
{
    std::wstring text = wide(path);
    // No Windows file system takes a name of more than 255 characters; refused here, it is
    // refused alike on every one of them (and under Wine, whose files are a Linux system's).
    std::size_t name = 0;
    for (const wchar_t c : text) {
        name = c == L'\\' || c == L'/' ? 0 : name + 1;
        if (name > 255)
            throw inOutErrorFromErrno(ENAMETOOLONG, false);
    }
    if (text.size() < kClassicLimit || text.starts_with(L"\\\\?\\"))
        return text;
    const DWORD size = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(text.c_str(), size, full.data(), nullptr) : 0;
    if (length == 0 || length >= size)
        return text;
    full.resize(length);
    // Marked, the path is taken as it stands: / is no separator there, nor are . and .. folders
    // (GetFullPathNameW has resolved them).
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string narrowName(std::wstring_view name)
{
    if (name.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), text.data(), size,
                          nullptr, nullptr);
    return text;
}

int errnoFromWindows(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    // The codes a lineup's errors carry are Windows's own: "path not found" is 3 whether the
    // file was to be read or written.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return ENOSYS;
    default:
        return EIO;
    }
}

} // namespace quindle::port

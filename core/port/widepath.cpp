#include "core/port/widepath.h"

#include "core/errors.h"

#include <mutex>
#include <windows.h>

namespace quindle::port {

namespace {

std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        throw inOutErrorFromWindows(ERROR_PATH_NOT_FOUND);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          text.data(), size);
    return text;
}

std::mutex keptMutex;
std::wstring kept;

// Whether the system takes `path` from the working folder: no drive and no root ("C:x", taken
// from that drive's own working folder, is left to the system).
bool relative(std::wstring_view path)
{
    return !path.starts_with(L'\\') && !path.starts_with(L'/')
        && !(path.size() >= 2 && path[1] == L':');
}

} // namespace

std::wstring keptFolder()
{
    const std::lock_guard lock(keptMutex);
    return kept;
}

void keepFolder(std::wstring folder)
{
    const std::lock_guard lock(keptMutex);
    kept = std::move(folder);
}

std::wstring widePath(std::string_view path)
{
    std::wstring text = wide(path);
    // No Windows file system takes a name of more than 255 characters; refused here, it is
    // refused alike on every one of them (and under Wine, whose files are a Linux system's).
    std::size_t name = 0;
    for (const wchar_t c : text) {
        name = c == L'\\' || c == L'/' ? 0 : name + 1;
        if (name > 255)
            throw inOutErrorFromWindows(ERROR_PATH_NOT_FOUND);
    }
    if (text.empty() || text.starts_with(L"\\\\?\\"))
        return text;
    // A relative name is joined to the working folder here, not by the system: once a folder
    // was entered, the system's own working folder is elsewhere (env.h), and the system joins
    // within the classic limit of 260 characters unless a policy allows more.
    if (relative(text)) {
        if (const std::wstring folder = keptFolder(); !folder.empty())
            text = folder + L"\\" + text;
    }
    const DWORD size = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(text.c_str(), size, full.data(), nullptr) : 0;
    if (length == 0 || length >= size)
        return text;
    full.resize(length);
    // A device or a pipe ("\\.\NUL", "\\.\pipe\x") is named as the system names it.
    if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\"))
        return full;
    // Marked, the path is taken as it stands: / is no separator there, nor are . and .. folders,
    // and trailing dots and spaces stay (GetFullPathNameW has resolved and removed them).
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

unsigned long lastSystemError()
{
    return ::GetLastError();
}

} // namespace quindle::port

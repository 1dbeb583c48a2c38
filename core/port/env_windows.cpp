// The Windows side of the platform layer (env.h).

#include "core/port/system.h"

#include "core/errors.h"
#include "core/port/widepath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <windows.h>

namespace quindle::port {

namespace {

[[noreturn]] void failReading(DWORD error)
{
    throw inOutErrorFromWindows(error);
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// The system's own devices: "\\.\pipe\x" names a pipe; "\\.\" anything else and, in any folder,
// the reserved names (namesDevice) name a device. Told from the name alone, as opening one may
// already do something.
bool pathNamesDevice(std::string_view path, FileKind &kind)
{
    const std::string lower = lowered(path);
    for (const char *prefix : { "\\\\.\\", "\\\\?\\", "//./", "//?/" }) {
        const std::string_view start(prefix);
        if (!std::string_view(lower).starts_with(start))
            continue;
        const std::string_view rest = std::string_view(lower).substr(start.size());
        if (rest.starts_with("pipe\\") || rest.starts_with("pipe/")) {
            kind = FileKind::NamedPipe;
            return true;
        }
        // "\\?\C:\..." is a long path on a disk, not a device.
        if (start[2] == '?' && rest.size() >= 2 && rest[1] == ':')
            return false;
        if (start[2] == '?' && rest.starts_with("unc"))
            return false;
        kind = FileKind::Device;
        return true;
    }
    // "NUL:" names NUL as "NUL" does.
    std::string_view name = path;
    while (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    if (const auto slash = name.find_last_of("\\/:"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (!namesDevice(name))
        return false;
    kind = FileKind::Device;
    return true;
}

FileFacts factsOf(HANDLE file)
{
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return { FileKind::NamedPipe, 0 };
    default:
        return { FileKind::Device, 0 };
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info))
        failReading(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return { FileKind::Folder, 0 };
    return { FileKind::Plain,
             (std::uintmax_t(info.nFileSizeHigh) << 32) | std::uintmax_t(info.nFileSizeLow) };
}

// `path` (from widePath) without its mark, as the calls that take no marked path want it.
std::wstring unmarked(const std::wstring &path)
{
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\"))
        return path.substr(4);
    return path;
}

// `path` as widePath gives it, or nothing for a name no file can have.
std::optional<std::wstring> usableWidePath(const std::string &path)
{
    try {
        return widePath(path);
    } catch (const InOutError &) {
        return std::nullopt;
    }
}

// What the system tells of the file or folder `path` (marked) names, through a handle opened for
// nothing but `access`; nothing when it cannot be opened or told.
std::optional<BY_HANDLE_FILE_INFORMATION> infoAt(const std::wstring &path, DWORD access = 0)
{
    const HANDLE file = ::CreateFileW(path.c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool told = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    return told ? std::optional(info) : std::nullopt;
}

// Where a file or folder is on its volume, which stays with it when it is renamed.
struct Identity
{
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return { info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow };
}

std::optional<Identity> identityAt(const std::string &path)
{
    const std::optional<std::wstring> name = usableWidePath(path);
    const auto info = name ? infoAt(*name) : std::nullopt;
    return info ? std::optional(identityOf(*info)) : std::nullopt;
}

// The working folder entered last, as it was when it was entered: a game's update may give its
// name to another folder meanwhile.
std::mutex enteredMutex;
std::optional<Identity> entered;

} // namespace

Failure failureOfWindows(unsigned long error)
{
    const auto code = static_cast<int>(error);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:
        return { FailureKind::NotFound, code };
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return { FailureKind::AlreadyExists, code };
    case ERROR_ACCESS_DENIED:
        return { FailureKind::Denied, code };
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return { FailureKind::HeldByAnother, code };
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return { FailureKind::NoSpace, code };
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return { FailureKind::Unsupported, code };
    default:
        return { FailureKind::Other, code };
    }
}

InOutError inOutErrorFromWindows(unsigned long error)
{
    return inOutErrorOf(failureOfWindows(error), false);
}

bool heldByAnother(unsigned long error)
{
    return failureOfWindows(error).kind == FailureKind::HeldByAnother;
}

Failure Failure::of(FailureKind kind)
{
    switch (kind) {
    // What a save meets where a name it makes has no folder, as on POSIX.
    case FailureKind::NotFound:
        return { kind, ERROR_PATH_NOT_FOUND };
    case FailureKind::AlreadyExists:
        return { kind, ERROR_FILE_EXISTS };
    case FailureKind::Denied:
        return { kind, ERROR_ACCESS_DENIED };
    case FailureKind::HeldByAnother:
        return { kind, ERROR_SHARING_VIOLATION };
    case FailureKind::NoSpace:
        return { kind, ERROR_DISK_FULL };
    case FailureKind::Unsupported:
        return { kind, ERROR_NOT_SUPPORTED };
    case FailureKind::Interrupted:
        // No Windows call the program makes is interrupted by a signal; the nearest is an
        // operation given up.
        return { kind, ERROR_OPERATION_ABORTED };
    case FailureKind::Other:
        break;
    }
    return { FailureKind::Other, ERROR_GEN_FAILURE };
}

// Windows tells a missing file from a missing folder itself.
InOutError inOutErrorOf(const Failure &failure, bool)
{
    return InOutError(failure.kind,
                      failure.systemCode == ERROR_FILENAME_EXCED_RANGE ? ERROR_PATH_NOT_FOUND
                                                                       : failure.systemCode);
}

bool enterFolder(const std::string &folder)
{
    const std::optional<std::wstring> marked = usableWidePath(folder);
    if (!marked)
        return false;
    // A folder that may be passed through, looked at through a handle that is closed again.
    const auto info = infoAt(*marked, FILE_TRAVERSE);
    if (!info || !(info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    std::wstring full = unmarked(*marked);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    {
        const std::lock_guard lock(enteredMutex);
        entered = identityOf(*info);
    }
    keepFolder(std::move(full));
    // The system keeps its own working folder open, so that no one could rename or remove it:
    // that one is sent to the system's folder, which nothing replaces, whenever the program
    // enters a folder of its own.
    wchar_t system[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        ::SetCurrentDirectoryW(system);
    return true;
}

std::string workingFolder()
{
    if (const std::wstring folder = keptFolder(); !folder.empty())
        return narrowName(folder);
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = size ? ::GetCurrentDirectoryW(size, folder.data()) : 0;
    folder.resize(length < size ? length : 0);
    return narrowName(folder);
}

bool isWorkingFolder(const std::string &path)
{
    std::optional<Identity> working;
    {
        const std::lock_guard lock(enteredMutex);
        working = entered;
    }
    if (!working)
        working = identityAt(".");
    const std::optional<Identity> named = identityAt(path);
    return working && named && *working == *named;
}

bool exists(const std::string &path)
{
    const std::optional<std::wstring> name = usableWidePath(path);
    return name && ::GetFileAttributesW(name->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool sameFile(const std::string &a, const std::string &b)
{
    const std::optional<Identity> first = identityAt(a);
    const std::optional<Identity> second = identityAt(b);
    return first && second && *first == *second;
}

ReadHandle openForReading(const std::string &path,
                          const std::function<void(const FileFacts &)> &check)
{
    FileKind device;
    if (pathNamesDevice(path, device))
        check({ device, 0 });
    const std::wstring name = widePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!retryWhileHeld(
            [&] { return ::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data); }))
        failReading(::GetLastError());
    check(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
              ? FileFacts { FileKind::Folder, 0 }
              : FileFacts { FileKind::Plain,
                            (std::uintmax_t(data.nFileSizeHigh) << 32)
                                | std::uintmax_t(data.nFileSizeLow) });

    // Others may go on reading, writing, renaming and deleting it meanwhile, as on Linux. Should
    // the name have become a pipe since, its server learns nothing of the user (identification
    // only), and the check then refuses it.
    HANDLE file = INVALID_HANDLE_VALUE;
    const auto open = [&] {
        file = ::CreateFileW(
            name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        return file != INVALID_HANDLE_VALUE;
    };
    if (!retryWhileHeld(open))
        failReading(::GetLastError());
    try {
        check(factsOf(file));
    } catch (...) {
        ::CloseHandle(file);
        throw;
    }
    return ReadHandle(reinterpret_cast<std::intptr_t>(file));
}

std::size_t ReadHandle::read(char *data, std::size_t size)
{
    if (!isOpen())
        return 0;
    DWORD got = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    const auto file = reinterpret_cast<HANDLE>(m_system);
    if (!retryWhileHeld([&] { return ::ReadFile(file, data, chunk, &got, nullptr); }))
        failReading(::GetLastError());
    return got;
}

void ReadHandle::close()
{
    if (isOpen())
        ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_system, kNone)));
}

std::int64_t processId()
{
    return ::GetCurrentProcessId();
}

bool processHasEnded(std::int64_t pid)
{
    if (pid <= 0 || pid > 0xFFFFFFFF || pid == processId())
        return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no process has that id
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

bool populatePages(void *, std::size_t)
{
    return false; // Windows commits the picture's pages as they are first written
}

std::string processSpace()
{
    // Process ids are the whole machine's; its name tells it from the others sharing a folder.
    wchar_t name[256];
    DWORD length = std::size(name);
    if (!::GetComputerNameExW(ComputerNameDnsFullyQualified, name, &length) || length == 0) {
        length = std::size(name);
        if (!::GetComputerNameW(name, &length))
            return {};
    }
    return narrowName(std::wstring(name, length));
}

std::size_t longestFileName()
{
    // The volume of the working folder: the system's own, or the kept one's, named marked as
    // the system takes no longer names.
    wchar_t root[MAX_PATH];
    const std::optional<std::wstring> kept
        = keptFolder().empty() ? std::nullopt : usableWidePath(".");
    const bool rooted = kept && ::GetVolumePathNameW(kept->c_str(), root, MAX_PATH);
    DWORD longest = 0;
    if (!::GetVolumeInformationW(rooted ? root : nullptr, nullptr, 0, nullptr, &longest, nullptr,
                                 nullptr, 0)
        || longest == 0)
        return 255;
    return longest;
}

std::size_t fileNameLength(std::string_view utf8)
{
    // Names are counted in UTF-16 units: a character beyond the first 65,536 takes two.
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

FileNameUnit fileNameUnit()
{
    return FileNameUnit::Character;
}

std::size_t forbiddenInFileName(std::string_view name)
{
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x20 || std::string_view("<>:\"/\\|?*").find(char(c)) != std::string_view::npos)
            return at;
    }
    return std::string_view::npos;
}

bool namesDevice(std::string_view name)
{
    // As the system reads a name: trailing dots and spaces go, then everything from the first
    // dot, then the spaces before it ("CON .txt" is CON).
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    const std::string lower = lowered(name);
    static constexpr std::array reserved { "con", "prn", "aux", "nul", "conin$", "conout$" };
    if (std::find(reserved.begin(), reserved.end(), lower) != reserved.end())
        return true;
    if (!lower.starts_with("com") && !lower.starts_with("lpt"))
        return false;
    // A digit 1 to 9, or a superscript one, two or three (UTF-8 C2 B9, C2 B2, C2 B3).
    const std::string_view number = std::string_view(lower).substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\u00B9"
        || number == "\u00B2" || number == "\u00B3";
}

bool isPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace quindle::port

#pragma once

// What differs between the systems Quindle runs on, behind one small interface: env_posix.cpp
// holds the POSIX side and env_windows.cpp the Windows side, and a build compiles one of them.
// The durable save that replaces a file is the other half (atomicfile.h, with
// atomicfile_posix.cpp and atomicfile_windows.cpp). Paths are UTF-8 on every system. What the
// program says about any of it (the words of its messages) is written above this layer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace quindle::port {

// What a path names, as the text reader sees it.
enum class FileKind { Plain, Folder, NamedPipe, Socket, Device };

struct FileFacts
{
    FileKind kind;
    std::uintmax_t size; // of a plain file
};

// A file open for reading, from openForReading. It closes itself when it goes, and can be
// moved but not copied; an empty one (made by default, or moved from) reads nothing.
class ReadHandle
{
public:
    ReadHandle() = default;
    ReadHandle(ReadHandle &&other) noexcept : m_system(std::exchange(other.m_system, kNone)) { }
    ReadHandle &operator=(ReadHandle &&other) noexcept
    {
        if (this != &other) {
            close();
            m_system = std::exchange(other.m_system, kNone);
        }
        return *this;
    }
    ReadHandle(const ReadHandle &) = delete;
    ReadHandle &operator=(const ReadHandle &) = delete;
    ~ReadHandle() { close(); }

    bool isOpen() const { return m_system != kNone; }

    // Reads up to `size` bytes into `data` and returns how many, 0 at the end of the file.
    // Throws InOutError (as openForReading does) when the read fails. On Windows, a part of the
    // file that another program has locked is tried again for a moment, as a file held open is
    // when it is opened.
    std::size_t read(char *data, std::size_t size);
    // Closes the file, if it is open.
    void close();

private:
    friend ReadHandle openForReading(const std::string &,
                                     const std::function<void(const FileFacts &)> &);
    // The system's own: a descriptor on POSIX, a handle on Windows (whose invalid handle is -1
    // too).
    static constexpr std::intptr_t kNone = -1;
    explicit ReadHandle(std::intptr_t system) : m_system(system) { }
    std::intptr_t m_system = kNone;
};

// Opens `path` for reading, reading bytes as they are (no line-end translation). `check` sees
// what the path names before it is opened (opening a device may already do something) and
// again what was opened, so that a name that became something else meanwhile is still seen;
// what it throws is passed on, with nothing left open. Opening never waits on a writer and never
// makes a terminal the program's own. Throws InOutError when the path cannot be looked at or
// opened: on POSIX as inOutErrorFromErrno with reading, on Windows with Windows's own code; a
// file that another program holds open without sharing it (a sharing violation) is tried again
// for under a second first, as a save does.
ReadHandle openForReading(const std::string &path,
                          const std::function<void(const FileFacts &)> &check);

// The working folder, which every relative name given to this layer is taken from. enterFolder
// makes `folder` (absolute, or relative to the working folder) the working folder; false, with
// the working folder as it was, when it is no folder that can be entered. On POSIX it is the
// system's own (chdir). On Windows it is the program's own, of any length, and the names given
// to this layer are joined to it: the system keeps its own working folder open, so that no one
// could rename or remove it while the program runs (a game's update does), and that one moves
// to the system's folder whenever a folder is entered.
bool enterFolder(const std::string &folder);
// The working folder, absolute (as the system writes it).
std::string workingFolder();
// Whether the folder `path` names is the folder last entered as the working folder, the very
// one: false once its name was given to another folder (renamed aside and made anew), and when
// it cannot be told.
bool isWorkingFolder(const std::string &path);
// Whether `path` names something (a file, a folder, ...), and whether `a` and `b` name the same
// file or folder, relative names taken from the working folder. False when it cannot be told.
bool exists(const std::string &path);
bool sameFile(const std::string &a, const std::string &b);

// The id of this process, and whether the process with id `pid` has ended: false while it
// runs, and whenever that cannot be told (it belongs to someone else, say).
std::int64_t processId();
bool processHasEnded(std::int64_t pid);

// Makes the whole pages inside [begin, begin + bytes) present and writable now, as the first
// write to each would, in one call instead of one page fault a page. The pages the range shares
// with its neighbours at either end are left as they are. False, with nothing done, where the
// system has no such call or refuses it; the memory is then faulted in as it is written.
bool populatePages(void *begin, std::size_t bytes);

// A text naming where this process's id means this process: the boot of the machine and the
// PID namespace on Linux (processes in another namespace, a sandbox or a container, have ids of
// their own), the computer's name on Windows. Two processes give the same text only where each
// can tell by processHasEnded whether the other has ended. Empty when it cannot be told.
std::string processSpace();

// What a file name's length is counted in: bytes of UTF-8 on POSIX, UTF-16 units on Windows
// (characters, a character beyond the first 65,536 taking two).
enum class FileNameUnit { Byte, Character };

// The longest name the working folder's file system takes for a file, counted in the units of
// fileNameLength, which fileNameUnit tells.
std::size_t longestFileName();
std::size_t fileNameLength(std::string_view utf8);
FileNameUnit fileNameUnit();

// Where the first byte of `name` is that this system never allows in a file name (a path
// separator among them), or npos. Zero characters and line breaks are left to the caller.
std::size_t forbiddenInFileName(std::string_view name);
// Whether this system takes the file name `name` (no folder) for one of its devices rather than
// a file: never on POSIX; on Windows CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (and COM¹,
// COM², COM³, LPT¹, LPT², LPT³), CONIN$ and CONOUT$, in any case, with anything from a first
// dot on and once trailing dots and spaces are taken off.
bool namesDevice(std::string_view name);
bool isPathSeparator(char c);

} // namespace quindle::port

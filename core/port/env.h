#pragma once

// What differs between the systems Quindle runs on, as one object (Env): Env::system() is the
// running system's, and a test wraps it (EnvWrapper) to change what it needs. env_posix.cpp and
// atomicfile_posix.cpp hold the POSIX side, env_windows.cpp and atomicfile_windows.cpp the
// Windows side, and a build compiles one of them. Paths are UTF-8 on every system. A failure
// crosses this layer as one of the program's own kinds (failure.h); what the program says about
// it (the words of its messages) is written above this layer.

#include "core/port/atomicfile.h"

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
    ReadHandle(ReadHandle &&other) noexcept
        : m_system(std::exchange(other.m_system, kNone))
    { }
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
    explicit ReadHandle(std::intptr_t system)
        : m_system(system)
    { }
    std::intptr_t m_system = kNone;
};

// What a file name's length is counted in: bytes of UTF-8 on POSIX, UTF-16 units on Windows
// (characters, a character beyond the first 65,536 taking two).
enum class FileNameUnit { Byte, Character };

// Everything the program asks of the system it runs on: the steps of a save (FileOps), reading
// a file, the working folder, processes, memory and the rules for file names.
class Env : public FileOps
{
public:
    // Opens `path` for reading, reading bytes as they are (no line-end translation). `check`
    // sees what the path names before it is opened (opening a device may already do something)
    // and again what was opened, so that a name that became something else meanwhile is still
    // seen; what it throws is passed on, with nothing left open. Opening never waits on a writer
    // and never makes a terminal the program's own. Throws InOutError, of the failure's kind,
    // when the path cannot be looked at or opened; a file that another program holds open
    // without sharing it (Windows) is tried again for under a second first, as a save does.
    virtual ReadHandle openForReading(const std::string &path,
                                      const std::function<void(const FileFacts &)> &check)
        = 0;

    // The working folder, which every relative name given to this layer is taken from.
    // enterFolder makes `folder` (absolute, or relative to the working folder) the working
    // folder and gives true; false, with the working folder as it was, when it is no folder that
    // can be entered. On POSIX it is the system's own (chdir). On Windows it is the program's
    // own, of any length, and the names given to this layer are joined to it: the system keeps
    // its own working folder open, so that no one could rename or remove it while the program
    // runs (a game's update does), and that one moves to the system's folder whenever a folder
    // is entered.
    virtual bool enterFolder(const std::string &folder) = 0;
    // The working folder, absolute (as the system writes it); empty where it cannot be told.
    virtual std::string workingFolder() = 0;
    // Whether the folder `path` names is the folder last entered as the working folder, the very
    // one; false once its name was given to another folder (renamed aside and made anew), and
    // when it cannot be told.
    virtual bool isWorkingFolder(const std::string &path) = 0;
    // Whether `path` names something (a file, a folder, ...), and whether `a` and `b` name the
    // same file or folder, relative names taken from the working folder; false where it cannot
    // be told.
    virtual bool exists(const std::string &path) = 0;
    virtual bool sameFile(const std::string &a, const std::string &b) = 0;

    // The id of this process. Whether the process with id `pid` has ended: true once it has;
    // false while it runs, and whenever that cannot be told (it belongs to someone else, say).
    virtual std::int64_t processId() = 0;
    virtual bool processHasEnded(std::int64_t pid) = 0;
    // A text naming where this process's id means this process: the boot of the machine and the
    // PID namespace on Linux (processes in another namespace, a sandbox or a container, have ids
    // of their own), the computer's name on Windows. Two processes give the same text only where
    // each can tell by processHasEnded whether the other has ended; empty when it cannot be told.
    virtual std::string processSpace() = 0;

    // Makes the whole pages inside [begin, begin + bytes) present and writable now, as the first
    // write to each would, in one call instead of one page fault a page, and gives true. The
    // pages the range shares with its neighbours at either end are left as they are. False, with
    // nothing done, where the system has no such call or refuses it; the memory is then faulted
    // in as it is written.
    virtual bool populatePages(void *begin, std::size_t bytes) = 0;

    // The longest name the working folder's file system takes for a file, counted in the units
    // of fileNameLength, which fileNameUnit tells; 255 where the file system does not tell.
    virtual std::size_t longestFileName() = 0;
    virtual std::size_t fileNameLength(std::string_view utf8) = 0;
    virtual FileNameUnit fileNameUnit() = 0;
    // Where the first byte of `name` is that this system never allows in a file name (a path
    // separator among them); npos where there is none. Zero characters and line breaks are left
    // to the caller.
    virtual std::size_t forbiddenInFileName(std::string_view name) = 0;
    // Whether this system takes the file name `name` (no folder) for one of its devices rather
    // than a file: never on POSIX; on Windows CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (and
    // COM¹, COM², COM³, LPT¹, LPT², LPT³), CONIN$ and CONOUT$, in any case, with anything from a
    // first dot on and once trailing dots and spaces are taken off.
    virtual bool namesDevice(std::string_view name) = 0;
    // Whether `c` separates the names of a path: / on POSIX, / and \ on Windows.
    virtual bool isPathSeparator(char c) = 0;

    // Removes from `folder` (empty: the working folder) the temporary files of saves that were
    // killed, the whole folder (a save looks at a bounded part of it each time), and returns how
    // many. A file is removed only when everything shows it is one: its name is a temporary file
    // of this machine and process namespace and carries the id of a process that no longer
    // exists, it was last written more than kLeftoverAge ago, and it is a plain file of the user
    // running this, with one link, and no permission bits a save never gives (execute, set-id,
    // sticky). A temporary file of another machine or namespace is never removed: its process id
    // tells nothing here. File systems that keep no modes (FAT, some network shares) show every
    // file with the same invented bits, execute among them; a save there also removes the files
    // that show exactly the bits its own new file shows. On Windows, a plain file (no link of any
    // kind, no read-only, system or device mark) with one name, removed through the handle it was
    // checked by, which shares no right to delete or rename it meanwhile. Anything else is left
    // alone: another user's file, a hard link, the file of a save still running. A folder that
    // cannot be read is left as it is.
    virtual int removeStaleTemporaryFiles(const std::string &folder) = 0;

    // The running system's. It keeps nothing of its own between calls but the working folder
    // on Windows.
    static Env &system();
};

// An Env that is `target`, each call forwarded to it, for a test to override the few it
// changes.
class EnvWrapper : public Env
{
public:
    explicit EnvWrapper(Env &target)
        : m_target(target)
    { }

    Env &target() const { return m_target; }

    std::optional<Failure> lookAt(const std::string &path,
                                  std::optional<FormerFile> &former) override
    {
        return m_target.lookAt(path, former);
    }
    std::optional<Failure> mayWrite(const std::string &path) override
    {
        return m_target.mayWrite(path);
    }
    std::optional<Failure> makeTemporary(const std::string &path, bool anonymous, bool ownerOnly,
                                         SaveHandle &file) override
    {
        return m_target.makeTemporary(path, anonymous, ownerOnly, file);
    }
    std::optional<Failure> nameTemporary(SaveHandle file, const std::string &path) override
    {
        return m_target.nameTemporary(file, path);
    }
    std::optional<Failure> write(SaveHandle file, const char *data, std::size_t size,
                                 std::size_t &written) override
    {
        return m_target.write(file, data, size, written);
    }
    std::optional<Failure> flush(SaveHandle file) override { return m_target.flush(file); }
    std::optional<Failure> keepPermissions(SaveHandle file, const FormerFile &former) override
    {
        return m_target.keepPermissions(file, former);
    }
    std::optional<Failure> close(SaveHandle file) override { return m_target.close(file); }
    std::optional<Failure> replace(const std::string &from, const std::string &to) override
    {
        return m_target.replace(from, to);
    }
    std::optional<Failure> removeTemporary(const std::string &path,
                                           const FileIdentity &identity) override
    {
        return m_target.removeTemporary(path, identity);
    }
    FileIdentity identityOf(SaveHandle file) override { return m_target.identityOf(file); }
    bool heldOpen(const std::string &path) override { return m_target.heldOpen(path); }
    void removeLeftovers(const std::string &prefix, SaveHandle newFile) override
    {
        m_target.removeLeftovers(prefix, newFile);
    }
    std::optional<Failure> flushFolder(const std::string &prefix) override
    {
        return m_target.flushFolder(prefix);
    }

    ReadHandle openForReading(const std::string &path,
                              const std::function<void(const FileFacts &)> &check) override
    {
        return m_target.openForReading(path, check);
    }
    bool enterFolder(const std::string &folder) override { return m_target.enterFolder(folder); }
    std::string workingFolder() override { return m_target.workingFolder(); }
    bool exists(const std::string &path) override { return m_target.exists(path); }
    bool sameFile(const std::string &a, const std::string &b) override
    {
        return m_target.sameFile(a, b);
    }
    bool isWorkingFolder(const std::string &path) override
    {
        return m_target.isWorkingFolder(path);
    }
    std::int64_t processId() override { return m_target.processId(); }
    bool processHasEnded(std::int64_t pid) override { return m_target.processHasEnded(pid); }
    std::string processSpace() override { return m_target.processSpace(); }
    bool populatePages(void *begin, std::size_t bytes) override
    {
        return m_target.populatePages(begin, bytes);
    }
    std::size_t longestFileName() override { return m_target.longestFileName(); }
    std::size_t fileNameLength(std::string_view utf8) override
    {
        return m_target.fileNameLength(utf8);
    }
    FileNameUnit fileNameUnit() override { return m_target.fileNameUnit(); }
    std::size_t forbiddenInFileName(std::string_view name) override
    {
        return m_target.forbiddenInFileName(name);
    }
    bool namesDevice(std::string_view name) override { return m_target.namesDevice(name); }
    bool isPathSeparator(char c) override { return m_target.isPathSeparator(c); }
    int removeStaleTemporaryFiles(const std::string &folder) override
    {
        return m_target.removeStaleTemporaryFiles(folder);
    }

private:
    Env &m_target;
};

} // namespace quindle::port

#pragma once

// The parts of a save, made of the steps of FileOps (savesteps.cpp). Each throws InOutError with
// the code of the failing step, as replaceFile describes; what they do about a failure they tell by
// its kind alone.

#include "core/port/atomicfile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quindle::port {

// Throws the InOutError of `failure`, as a save reports it.
[[noreturn]] void failSave(const Failure &failure);

// The folder part of `path`, ending in its separator, or nothing for a name in the working
// folder.
std::string folderPrefix(const std::string &path);

// The former file at `path`, or nothing where there is none (or it is gone by the time it is
// checked). Throws for a path that cannot be looked at (a missing folder, a name too long), a
// folder in the file's place, and a file the user may not write: replacing needs only the
// folder's permission, and such a file stays protected as it would be if it were overwritten
// in place.
std::optional<FormerFile> checkFormer(FileOps &ops, const std::string &path);

// Throws the error of a move that another program kept from happening (`failure`, of the kind
// HeldByAnother) by holding the file `path` open, or, `temporaryHeld`, the save's own new file
// `temporary`.
[[noreturn]] void failHeld(const Failure &failure, const std::string &path,
                           const std::string &temporary, bool temporaryHeld);

// The new content, in a file beside the target that only this save knows. Until it has been
// put in the target's place, destroying it closes it and removes the name it was given, if that
// still names this file, so a failed save leaves nothing behind and takes nothing else.
class TemporaryFile
{
public:
    enum Kind { Anonymous, Named };

    // An anonymous file has no name yet; where the system refuses one, the object is left
    // unopened (see opened()). A named one gets a fresh name at once: a name clash can only come
    // from a leftover of an earlier process with this process's id, and a few fresh names
    // settle it.
    TemporaryFile(FileOps &ops, const std::string &prefix, bool ownerOnly, Kind kind);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool opened() const { return m_file != kClosed; }
    SaveHandle handle() const { return m_file; }

    // Gives an anonymous file its temporary name. False, with the file closed and gone, where
    // the system gives no way to name it (no /proc, or none of this user's, and no right to
    // name a descriptor directly: NotFound, Denied or Unsupported). A folder that really refuses
    // the name refuses the named file the caller then makes, with its own error.
    bool giveName();
    // Writes the whole of `bytes`, however many steps it takes.
    void writeAll(std::string_view bytes);
    void flush();
    // Best effort: the content is whole either way.
    void keepPermissions(const FormerFile &former);
    // Closes the file, and reports the close's error; it is never closed twice.
    void close();
    // Puts the closed file in the place of `path` and makes that durable. A file another
    // program holds open (the game's host reading it, a virus scanner) is waited for for under
    // a second, then reported naming the file held; any other failure is reported at once.
    void replace(const std::string &path);

private:
    static constexpr SaveHandle kClosed = -1;
    // Makes `step` (which makes or names the file under the name it is given) with fresh
    // temporary names until a name is free: nothing with the file named, or the failure of the
    // step otherwise.
    std::optional<Failure>
    underFreshName(const std::function<std::optional<Failure>(const std::string &path)> &step);

    FileOps &m_ops;
    std::string m_prefix;
    std::string m_path; // empty while the file has no name
    SaveHandle m_file = kClosed;
    FileIdentity m_identity;
    bool m_replaced = false;
};

} // namespace quindle::port

#pragma once

// How a failure of the platform layer reaches the rest of the program: as one of the program's
// own kinds, which code above this layer acts on, with the system's own code beside it, which only
// the message reads. Only the system's side of this layer (env_posix.cpp, env_windows.cpp and
// the save's steps beside them) tells a system's code from another.

#include <chrono>

namespace quindle {
class InOutError;
}

namespace quindle::port {

enum class FailureKind {
    NotFound, // no such file, or no such folder on the way to it (a name too long among them)
    AlreadyExists, // the name is taken
    Denied, // the user may not (a folder where a file is read or written among them)
    HeldByAnother, // another program holds the file open without sharing it
    NoSpace, // the disk, or the user's quota, is full
    Unsupported, // this file system or system has no such thing
    Interrupted, // a signal came first; the call may simply be made again
    Other, // anything else (a failing device, a network gone, ...)
};

// How long a reader or a save waits for a program that holds the file open (HeldByAnother: the
// game's host reading or writing it, a virus scanner looking at it) before it gives up, and how
// often it tries.
inline constexpr auto kHeldFor = std::chrono::milliseconds(900);
inline constexpr auto kRetryEvery = std::chrono::milliseconds(50);

// A failure: its kind, and the system's own code (an errno value on POSIX, a Windows error code
// on Windows).
struct Failure
{
    FailureKind kind = FailureKind::Other;
    int systemCode = 0;

    // The failure this system reports for `kind` where no call of its own told one: a write
    // that takes nothing is NoSpace, a folder where a file is read or written Denied.
    static Failure of(FailureKind kind);
};

// The error this system reports for `failure`, in the words the program shows for its code
// (inOutErrorText). `reading`: the file was to be read, where a missing name is the file itself
// rather than a folder on the way to it (which is what is missing where a file is made).
InOutError inOutErrorOf(const Failure &failure, bool reading);

} // namespace quindle::port

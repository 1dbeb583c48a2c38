#pragma once

// Windows only: what env_windows.cpp and atomicfile_windows.cpp share. File names go to the
// system as UTF-16 through its wide calls (its narrow ones read them in the ANSI code page,
// which mangles UTF-8), always whole and absolute, and a failure is told by Windows's own
// error code, as the system gives it.

#include "core/errors.h"
#include "core/port/failure.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace quindle::port {

// `path` (UTF-8, with / or \ between names) as the wide calls take it: made absolute from the
// working folder (the kept one, once there is one) and marked "\\?\" so that it is taken whole,
// however long the working folder is and whether or not the system allows long paths (a marked path
// is never cut at 260 characters). The system's own names ("\\.\pipe\x", "NUL") stay as they are.
// Throws InOutError 3, as a name too long does on Linux, for a name of more than 255 characters and
// for a text that is not UTF-8.
std::wstring widePath(std::string_view path);

// The working folder that enterFolder keeps (absolute, unmarked, without a trailing separator),
// or empty before a folder is entered, while the system's own working folder is the working
// folder. widePath joins relative names to it.
std::wstring keptFolder();
void keepFolder(std::wstring folder);

// A name from the system, as UTF-8.
std::string narrowName(std::wstring_view name);

// The failure the Windows error code `error` reports (env_windows.cpp, where Windows's codes are
// told apart).
Failure failureOfWindows(unsigned long error);

// The error for the Windows error code `error`: that code, with the words of
// inOutErrorText (2, 3, 4 and 5 in words, "I/O error n" for the rest). A name too long
// (ERROR_FILENAME_EXCED_RANGE) reads as a missing folder (3), as it does on Linux.
InOutError inOutErrorFromWindows(unsigned long error);

// Whether `error` says that another program holds the file: a sharing or a lock violation.
bool heldByAnother(unsigned long error);

// GetLastError, for what includes no system header.
unsigned long lastSystemError();

// Makes `attempt` (which returns 0 when it succeeded, else its error) until it succeeds, fails
// for another reason than a file held by another program, or kHeldFor has passed; returns the
// last attempt's error, 0 when it succeeded.
template<typename Attempt> unsigned long retryAttemptWhileHeld(Attempt attempt)
{
    const auto giveUp = std::chrono::steady_clock::now() + kHeldFor;
    for (;;) {
        const unsigned long error = attempt();
        if (error == 0 || !heldByAnother(error) || std::chrono::steady_clock::now() >= giveUp)
            return error;
        std::this_thread::sleep_for(kRetryEvery);
    }
}

// The same for a system call (which returns whether it succeeded, leaving the error in
// GetLastError); returns whether it succeeded, with the last error still in GetLastError.
template<typename Call> bool retryWhileHeld(Call call)
{
    return retryAttemptWhileHeld([&] { return call() ? 0ul : lastSystemError(); }) == 0;
}

} // namespace quindle::port

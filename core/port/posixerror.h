#pragma once

// POSIX only: what env_posix.cpp and atomicfile_posix.cpp share. A failed call is told by its
// errno value, which is turned here, and nowhere else, into the program's failure kinds and the
// code of its message.

#include "core/errors.h"
#include "core/port/failure.h"

namespace quindle::port {

// The failure an errno value `err` reports.
Failure failureOfErrno(int err);

// The error for a failed system call: the code inOutCodeFromErrno gives, and "I/O error n" with
// the system's own number where that number is also one of the platform's codes (EIO is 5, which
// must not read "File access denied").
InOutError inOutErrorFromErrno(int err, bool reading);

// Maps an errno value onto the code an InOutError carries. `reading` tells whether the file
// was being opened for reading, where a missing file is "file not found" (2) rather than a
// missing folder (3).
int inOutCodeFromErrno(int err, bool reading);

} // namespace quindle::port

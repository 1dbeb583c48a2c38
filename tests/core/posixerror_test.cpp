// How the POSIX side of the platform layer reads errno: the program's failure kind, and the code
// and the words of the error it reports.

#include "core/errors.h"
#include "core/port/posixerror.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace quindle {
namespace {

using port::FailureKind;

TEST(InOutCodeFromErrno, MapsTheSystemErrorsOntoTheRuntimeCodes)
{
    using enum FailureKind;
    static const struct
    {
        const char *name;
        int err;
        bool reading;
        int code;
        std::string message;
        FailureKind kind;
    } cases[] = {
        { "missing file, reading", ENOENT, true, 2, "The specified file was not found", NotFound },
        { "missing folder, writing", ENOENT, false, 3, "The system cannot find the path specified",
          NotFound },
        { "not a folder", ENOTDIR, true, 3, "The system cannot find the path specified", NotFound },
        { "name too long", ENAMETOOLONG, false, 3, "The system cannot find the path specified",
          NotFound },
        { "process out of descriptors", EMFILE, true, 4, "Too many open files", Other },
        { "system out of descriptors", ENFILE, false, 4, "Too many open files", Other },
        { "no permission", EACCES, true, 5, "File access denied", Denied },
        { "not permitted", EPERM, false, 5, "File access denied", Denied },
        { "read-only file system", EROFS, false, 5, "File access denied", Denied },
        { "a folder", EISDIR, true, 5, "File access denied", Denied },
        { "disk full", ENOSPC, false, 112, "I/O error 112", NoSpace },
        { "quota exceeded", EDQUOT, false, 112, "I/O error 112", NoSpace },
        { "low-level I/O", EIO, true, EIO, "I/O error 5", Other },
        { "busy", EBUSY, false, EBUSY, "I/O error 16", Other },
        { "name taken", EEXIST, false, EEXIST, "I/O error 17", AlreadyExists },
        { "no anonymous files", EOPNOTSUPP, false, EOPNOTSUPP,
          "I/O error " + std::to_string(EOPNOTSUPP), Unsupported },
        { "interrupted", EINTR, false, EINTR, "I/O error 4", Interrupted },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(port::inOutCodeFromErrno(c.err, c.reading), c.code) << c.name;
        EXPECT_EQ(port::failureOfErrno(c.err).kind, c.kind) << c.name;
        // EIO is 5, EINTR 4, but a failing disk is not a refused permission, nor a signal too
        // many open files.
        const InOutError error = port::inOutErrorFromErrno(c.err, c.reading);
        EXPECT_EQ(error.what(), c.message) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
        EXPECT_EQ(error.kind(), c.kind) << c.name;
    }
}

// The failure the program makes up of a kind reads back as that kind, as a system call's would.
TEST(FailureOf, EachKindIsTheSystemsOwnFailureOfThatKind)
{
    using enum FailureKind;
    // No POSIX system holds a file for one program against another.
    for (const FailureKind kind :
         { NotFound, AlreadyExists, Denied, NoSpace, Unsupported, Interrupted, Other }) {
        const port::Failure failure = port::Failure::of(kind);
        EXPECT_EQ(failure.kind, kind);
        EXPECT_EQ(port::failureOfErrno(failure.systemCode).kind, kind) << failure.systemCode;
        EXPECT_EQ(port::inOutErrorOf(failure, false).kind(), kind) << failure.systemCode;
    }
}

} // namespace
} // namespace quindle

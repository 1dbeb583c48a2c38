#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quindle {

// An error of the runtime. The program catches none of them itself: each one ends the running
// handler at the failing step, and the handler guard shows what() in the error box.
// Messages carry no final full stop; the error box adds it.
class RuntimeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened, read, written or closed. code() is the platform's error code
// that the message is built from: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 112 disk full, anything else the system's own error number. On Windows it
// is always Windows's own code (32 a sharing violation, 21 a drive not ready, 64 a network name
// no longer available, ...).
class InOutError : public RuntimeError
{
public:
    explicit InOutError(int code);
    InOutError(int code, const std::string &message);
    int code() const { return m_code; }

private:
    int m_code;
};

// A text that is not a whole number in the signed 32-bit range.
class ConvertError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

// A string list asked for an item it does not have.
class ListError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

// The most characters of an input that an error message quotes: enough to recognise the
// value, and no message grows with what it quotes.
inline constexpr std::size_t kMaxQuotedChars = 64;

// `utf8` as an error message quotes it: whole up to kMaxQuotedChars characters, else its first
// kMaxQuotedChars characters followed by an ellipsis ("…").
std::string quotedInput(std::string_view utf8);

// The message for an input/output error code, without a final full stop.
std::string inOutErrorText(int code);

// The error for a failed system call: the code inOutCodeFromErrno gives, and "I/O error n" with
// the system's own number where that number is also one of the platform's codes (EIO is 5, which
// must not read "File access denied").
InOutError inOutErrorFromErrno(int err, bool reading);

// Maps an errno value onto the code an InOutError carries. `reading` tells whether the file
// was being opened for reading, where a missing file is "file not found" (2) rather than a
// missing folder (3).
int inOutCodeFromErrno(int err, bool reading);

} // namespace quindle

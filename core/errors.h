#pragma once

#include "core/port/failure.h"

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

// A file could not be opened, read, written or closed. kind() is what went wrong, as the
// program acts on it; code() is the code its message is built from (inOutErrorText): 2 file not
// found, 3 path not found, 4 too many open files, 5 access denied, 112 disk full, anything else
// the system's own error number. On Windows it is always Windows's own code (32 a sharing
// violation, 21 a drive not ready, 64 a network name no longer available, ...). Only the
// platform layer (core/port) makes the one from the system's error.
class InOutError : public RuntimeError
{
public:
    InOutError(port::FailureKind kind, int code);
    InOutError(port::FailureKind kind, int code, const std::string &message);
    port::FailureKind kind() const { return m_kind; }
    int code() const { return m_code; }

private:
    port::FailureKind m_kind;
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

} // namespace quindle

/*
 * Turns input/output error codes into the message an InOutError carries, and shortens input values
 * for quoting in other errors.
 */
#include "core/errors.h"

namespace quindle {

InOutError::InOutError(port::FailureKind kind, int code)
    : InOutError(kind, code, inOutErrorText(code))
{ }

InOutError::InOutError(port::FailureKind kind, int code, const std::string &message)
    : RuntimeError(message)
    , m_kind(kind)
    , m_code(code)
{ }

std::string quotedInput(std::string_view utf8)
{
    // A character starts at every byte that is not a UTF-8 continuation byte.
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80)
            continue;
        // The count is compared before it grows, so a text of exactly 64 characters passes whole
        // and the start of the 65th triggers the cut. Cutting at a starting byte never splits a
        // multi-byte character.
        if (chars++ == kMaxQuotedChars)
            return std::string(utf8.substr(0, pos)) + "\u2026";
    }
    return std::string(utf8);
}

std::string inOutErrorText(int code)
{
    switch (code) {
    case 2:
        return "The specified file was not found";
    case 3:
        return "The system cannot find the path specified";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    default:
        // Codes without wording of their own keep their number: 112 gives "I/O error 112".
        return "I/O error " + std::to_string(code);
    }
}

} // namespace quindle

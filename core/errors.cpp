#include "core/errors.h"

#include <cerrno>

namespace quindle {

InOutError::InOutError(int code)
    : InOutError(code, inOutErrorText(code))
{ }

InOutError::InOutError(int code, const std::string &message)
    : RuntimeError(message)
    , m_code(code)
{ }

std::string quotedInput(std::string_view utf8)
{
    // A character starts at every byte that is not a UTF-8 continuation byte.
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80)
            continue;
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
        return "I/O error " + std::to_string(code);
    }
}

InOutError inOutErrorFromErrno(int err, bool reading)
{
    const int code = inOutCodeFromErrno(err, reading);
    if (code == err && (code == 2 || code == 3 || code == 4 || code == 5 || code == 112)
        && err != ENOENT)
        return InOutError(code, "I/O error " + std::to_string(err));
    return InOutError(code);
}

int inOutCodeFromErrno(int err, bool reading)
{
    switch (err) {
    case ENOENT:
        // A missing file is only "not found" when it was to be read; when writing, the file is
        // created, so what is missing must be a folder on the way to it.
        return reading ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return 112;
    default:
        return err;
    }
}

} // namespace quindle

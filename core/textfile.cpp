#include "core/textfile.h"

#include "core/cp1251.h"
#include "core/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {

namespace {

constexpr char kCtrlZ = 26;

// Closes the descriptor on every way out of the constructor.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void throwReadError(int err)
{
    throw inOutErrorFromErrno(err, true);
}

// Far more than any player database holds (450 rows of a few hundred bytes).
constexpr std::size_t kStreamLimit = 64u << 20;

std::string readWholeFile(const std::string &path)
{
    // O_NONBLOCK keeps a named pipe without a writer from blocking the open; it is of no
    // consequence for regular files.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throwReadError(errno);

    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throwReadError(errno);
    if (S_ISDIR(info.st_mode))
        throwReadError(EISDIR);
    const bool regular = S_ISREG(info.st_mode);
    if (!regular) {
        int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags >= 0)
            ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    }

    std::string bytes;
    // The size is only a hint: some files report 0 and still have content.
    std::size_t chunk = info.st_size > 0 ? std::size_t(info.st_size) + 1 : 65536;
    std::size_t used = 0;
    for (;;) {
        if (bytes.size() - used < chunk)
            bytes.resize(used + chunk);
        ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwReadError(errno);
        }
        if (got == 0)
            break;
        used += std::size_t(got);
        // A device or pipe may never end (a link to /dev/zero): stop long before memory runs out.
        if (!regular && used > kStreamLimit)
            throw RuntimeError("The file " + path + " does not end: it is not an ordinary file");
    }
    bytes.resize(used);
    return bytes;
}

// The content ends at the first Ctrl-Z.
std::string untilEndMark(std::string bytes)
{
    std::size_t mark = bytes.find(kCtrlZ);
    if (mark != std::string::npos)
        bytes.resize(mark);
    return bytes;
}

} // namespace

TextReader::TextReader(const std::string &path)
    : m_bytes(untilEndMark(readWholeFile(path)))
{ }

TextReader TextReader::fromBytes(std::string bytes)
{
    TextReader reader;
    reader.m_bytes = untilEndMark(std::move(bytes));
    return reader;
}

bool TextReader::eof() const
{
    return m_pos >= m_bytes.size();
}

std::string TextReader::readLine()
{
    std::string line;
    readLine(line);
    return line;
}

void TextReader::readLine(std::string &line)
{
    line.clear();
    const char *begin = m_bytes.data() + m_pos;
    const std::size_t left = m_bytes.size() - m_pos;
    const char *lf = static_cast<const char *>(std::memchr(begin, '\n', left));
    const char *end = lf ? lf : begin + left;
    m_pos = lf ? std::size_t(lf - m_bytes.data()) + 1 : m_bytes.size();

    // Every CR of the line goes: the one before LF is part of the line end, any other one
    // is dropped from the text.
    for (const char *p = begin; p < end;) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(end - p)));
        const char *stop = cr ? cr : end;
        appendFromCp1251(line, std::string_view(p, std::size_t(stop - p)));
        p = stop + (cr ? 1 : 0);
    }
}

void TextWriter::write(std::string_view utf8)
{
    appendToCp1251(m_bytes, utf8);
}

void TextWriter::write(bool value)
{
    m_bytes += value ? "TRUE" : "FALSE";
}

void TextWriter::endLine()
{
    m_bytes += "\r\n";
}

} // namespace quindle

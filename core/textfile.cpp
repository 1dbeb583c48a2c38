#include "core/textfile.h"

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/port/env.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quindle {

namespace {

constexpr char kCtrlZ = 26;
// What one read asks for: a whole player database of a few hundred rows, or a good part of one.
constexpr std::size_t kBlock = 64 * 1024;

// Throws unless `facts` are those of a plain file within the limit: a folder may not be read
// (5), and anything else that is no plain file (a pipe, a device, a socket) could block on a
// writer or never end.
void refuseUnlessPlain(const std::string &path, const port::FileFacts &facts, std::size_t limit)
{
    using port::FileKind;
    switch (facts.kind) {
    case FileKind::Plain:
        break;
    case FileKind::Folder:
        throw port::inOutErrorOf(port::Failure::of(port::FailureKind::Denied), true);
    case FileKind::NamedPipe:
    case FileKind::Socket:
    case FileKind::Device:
        throw RuntimeError("The file " + path + " is not an ordinary file but "
                           + (facts.kind == FileKind::NamedPipe    ? "a named pipe"
                                  : facts.kind == FileKind::Socket ? "a socket"
                                                                   : "a device"));
    }
    if (facts.size > limit)
        throw RuntimeError("The file " + path + " is too large: " + std::to_string(facts.size)
                           + " bytes, more than the limit of " + std::to_string(limit) + " bytes");
}

} // namespace

TextReader::TextReader(const std::string &path, std::size_t maxBytes)
    : m_path(path)
    , m_file(port::Env::system().openForReading(
          path, [&](const port::FileFacts &facts) { refuseUnlessPlain(path, facts, maxBytes); }))
    , m_limit(maxBytes)
{ }

TextReader TextReader::fromBytes(std::string bytes)
{
    TextReader reader;
    if (const std::size_t mark = bytes.find(kCtrlZ); mark != std::string::npos)
        bytes.resize(mark);
    reader.m_buffer = std::move(bytes);
    return reader;
}

TextReader::TextReader(TextReader &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_file(std::move(other.m_file))
    , m_limit(other.m_limit)
    , m_read(other.m_read)
    , m_buffer(std::move(other.m_buffer))
    , m_pos(other.m_pos)
{ }

TextReader::~TextReader()
{
    close();
}

void TextReader::close()
{
    m_file.close();
}

bool TextReader::readBlock()
{
    if (!m_file.isOpen())
        return false;
    // What has been given out goes: the buffer holds only the line being read and a block.
    m_buffer.erase(0, m_pos);
    m_pos = 0;

    // One byte more than the limit allows tells a file that is too large.
    const std::size_t allowed = m_limit - m_read;
    const std::size_t want = allowed >= kBlock ? kBlock : allowed + 1;
    const std::size_t old = m_buffer.size();
    m_buffer.resize(old + want);
    std::size_t got;
    try {
        got = m_file.read(m_buffer.data() + old, want);
    } catch (...) {
        m_buffer.resize(old);
        close();
        throw;
    }
    m_buffer.resize(old + got);
    m_read += got;
    if (m_read > m_limit) {
        close();
        throw RuntimeError("The file " + m_path + " is too large: more than the limit of "
                           + std::to_string(m_limit) + " bytes");
    }
    // The content ends at the first Ctrl-Z: nothing after it is read.
    const std::size_t mark = m_buffer.find(kCtrlZ, old);
    if (got == 0 || mark != std::string::npos) {
        close();
        if (mark != std::string::npos)
            m_buffer.resize(mark);
    }
    return m_buffer.size() > old;
}

bool TextReader::eof()
{
    while (m_pos >= m_buffer.size()) {
        if (!readBlock())
            return true;
    }
    return false;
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
    // Bytes after m_pos already searched for the line end; they stay valid when a block is
    // read, which moves the unread bytes to the front.
    std::size_t searched = 0;
    const char *lf = nullptr;
    for (;;) {
        const char *from = m_buffer.data() + m_pos + searched;
        lf = static_cast<const char *>(std::memchr(from, '\n', m_buffer.size() - m_pos - searched));
        if (lf != nullptr)
            break;
        searched = m_buffer.size() - m_pos;
        if (!readBlock())
            break;
    }
    const char *begin = m_buffer.data() + m_pos;
    const char *end = lf ? lf : m_buffer.data() + m_buffer.size();
    m_pos = std::size_t(end - m_buffer.data()) + (lf ? 1 : 0);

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

#pragma once

#include "core/port/env.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quindle {

// A text file opened for reading, one line at a time, the way the runtime reads them:
// a line ends at LF or CR LF, a CR not followed by LF is left out, the last line needs no line
// end, and a Ctrl-Z (26) as the next byte ends the file. As with the old DOS end-of-file mark it
// stands for, nothing from the first Ctrl-Z on is read, even when it comes in the middle of a
// line. A UTF-8 byte-order mark is read as three ordinary characters. Lines are decoded from
// Windows-1251 to UTF-8.
//
// The file is read as the lines are asked for, a block at a time, so a reader that stops early
// never reads the rest, and it holds at most the line being read and one block. Only an
// ordinary file is read, and at most `maxBytes` of it: whatever the file is, the reader never
// waits on a writer and never reads more than the limit.
class TextReader
{
public:
    static constexpr std::size_t kNoLimit = SIZE_MAX;

    // Opens the file. Throws, before anything is read:
    //  - InOutError when it cannot be opened: 2 when it does not exist, 5 when it may not be
    //    read or is a folder, else the code of the failing call;
    //  - RuntimeError "The file <path> is not an ordinary file but a named pipe" (a device, a
    //    socket) for anything else that is not a plain file;
    //  - RuntimeError "The file <path> is too large: <size> bytes, more than the limit of
    //    <maxBytes>" when its size says so.
    explicit TextReader(const std::string &path, std::size_t maxBytes = kNoLimit);
    // Reads from bytes already in memory.
    static TextReader fromBytes(std::string bytes);

    TextReader(TextReader &&other) noexcept;
    TextReader &operator=(TextReader &&) = delete;
    TextReader(const TextReader &) = delete;
    ~TextReader();

    // True when no byte is left or the next byte is Ctrl-Z. May read the next block.
    bool eof();
    // The text up to the line end, and moves past the line end. At the end of the file it
    // gives an empty text. A file that turns out longer than the limit while it is read (it
    // grows, or its size said less) throws RuntimeError "The file <path> is too large: more
    // than the limit of <maxBytes> bytes"; InOutError when a read fails.
    std::string readLine();
    // The same, into `line`, whose buffer is reused.
    void readLine(std::string &line);

private:
    TextReader() = default;
    // Reads the next block onto the end of the buffer; false when the file has ended.
    bool readBlock();
    void close();

    std::string m_path;
    port::ReadHandle m_file; // closed once the file has ended (or for bytes in memory)
    std::size_t m_limit = kNoLimit;
    std::size_t m_read = 0; // bytes read from the file so far
    std::string m_buffer; // bytes read and not yet given out, from m_pos on
    std::size_t m_pos = 0;
};

// Builds the bytes of a text file the way the runtime writes one: Windows-1251, no
// byte-order mark, CR LF after each line, truth values as TRUE and FALSE.
class TextWriter
{
public:
    // Appends the text encoded as Windows-1251 (see toCp1251); an empty text adds nothing.
    void write(std::string_view utf8);
    // Without this, a string literal would pick the truth-value overload.
    void write(const char *utf8) { write(std::string_view(utf8)); }
    void write(bool value);
    void endLine();
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace quindle

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quindle {

// A text file opened for reading, one line at a time, the way the runtime reads them:
// a line ends at LF or CR LF, a CR not followed by LF is left out, there is no length limit,
// the last line needs no line end, and a Ctrl-Z (26) as the next byte ends the file. As with
// the old DOS end-of-file mark it stands for, nothing from the first Ctrl-Z on is read, even
// when it comes in the middle of a line. A UTF-8 byte-order mark is read as three ordinary
// characters. Lines are decoded from Windows-1251 to UTF-8.
//
// The whole file is read when the reader is made, and the file is closed again at once.
class TextReader
{
public:
    // Opens and reads the whole file. Throws InOutError when it cannot: 2 when it does not
    // exist, 5 when it may not be read or is a folder, else the code of the failing call.
    explicit TextReader(const std::string &path);
    // Reads from bytes already in memory.
    static TextReader fromBytes(std::string bytes);

    // True when no byte is left or the next byte is Ctrl-Z.
    bool eof() const;
    // The text up to the line end, and moves past the line end. At the end of the file it
    // gives an empty text.
    std::string readLine();
    // The same, into `line`, whose buffer is reused.
    void readLine(std::string &line);

private:
    TextReader() = default;
    std::string m_bytes;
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

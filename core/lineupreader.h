#pragma once

#include "core/errors.h"
#include "core/sheet.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quindle {

class TextReader;

// Reads a lineup file back into the values of the sheet, driven by the same description of the
// 173 lines (lineupLines()) that composes it, so that reading and writing cannot drift apart.
//
// What is read is the file as a save writes it: 173 lines of Windows-1251 text ended by CR LF; a
// line may also end in LF alone, and the last line needs no line end. Section markers must be
// exactly as written, check box lines TRUE or FALSE, composite lines their fixed texts around
// the values; no line may hold a zero character, which a save refuses. Lines are read as the
// runtime and the game's host read text files (see TextReader): a carriage return that does not
// end a line is left out, and a Ctrl-Z ends the file, so the window shows what the host sees.
//
// Composite lines are split at their separators. Where a value holds the separator itself (a
// timeout limit "-1", a role typed as "шутер 2-3" in a row), the line has more separators than
// its values need, and of all the ways to cut it the one whose parts are most often known values
// of their fields is taken: an item of the field's list, its designed text, an empty text, or a
// whole number in a text field (score bounds and timeout limits). When two ways tie, the file is
// refused: the reader cannot tell what was saved. Whichever way is taken, saving the values again
// gives back the same line.
//
// Reading is all or nothing: the first line that does not fit ends the reading with a
// LineupFormatError, and no values are given out.

// A file that is not a lineup. The message names the file, the line and what the line should
// hold; line() is that line's number, counted from 1.
class LineupFormatError : public RuntimeError
{
public:
    LineupFormatError(std::string_view fileName, int line, const std::string &expected);
    int line() const { return m_line; }

private:
    int m_line;
};

// A lineup file is a few kilobytes. The largest a save can write, with every value at
// kFieldLengthLimit characters, is about 5.6 MB; a larger one is refused before it is read.
std::size_t lineupSizeLimit();

// The values the lines of `reader` hold, for every field but the club, whose text is only in
// the file's name (its value stays empty). `fileName` names the file in the error's message.
// A value longer than kFieldLengthLimit characters is refused, as no field could hold it.
// Throws LineupFormatError when the lines are not a lineup, and what the reader throws.
SheetValues parseLineup(TextReader &reader, std::string_view fileName);
// The same for the bytes of a file.
SheetValues parseLineup(std::string bytes, std::string_view fileName);

// Reads the file at `path` and parses it; the file is only read. Throws, naming the file:
// RuntimeError before reading for something that is not an ordinary file or is larger than
// lineupSizeLimit() (see TextReader), RuntimeError "The file <name> cannot be read: <why>" when
// it cannot be opened or read, and LineupFormatError as parseLineup.
SheetValues readLineup(const std::string &path);

} // namespace quindle

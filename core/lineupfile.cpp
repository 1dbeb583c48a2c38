#include "core/lineupfile.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "core/textfile.h"

namespace quindle {

namespace {

constexpr std::string_view kFileSuffix = "dov.dbm";

// What a value may not hold, as the refusal names it: a line break would add lines and shift
// every line after it, as the file has no escaping; the game's host stops reading at a Ctrl-Z,
// as our own reader does; a zero character ends a text for many readers, and the club's file
// name for the system.
const char *forbiddenIn(std::string_view text)
{
    const auto at = text.find_first_of(std::string_view("\r\n\x1A\0", 4));
    if (at == std::string_view::npos)
        return nullptr;
    switch (text[at]) {
    case '\x1A':
        return "a Ctrl-Z character";
    case '\0':
        return "a zero character";
    default:
        return "a line break";
    }
}

// A lineup holding such a value is not written at all; the message names the field.
void checkValues(std::string_view club, const SheetValues &values)
{
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        if (field.control.kind == Kind::Check)
            continue;
        const char *what
            = forbiddenIn(field.role == Role::Club ? club : values.textOf(field.control));
        if (what != nullptr)
            throw RuntimeError("The field " + controlName(field.control) + " ("
                               + accessibleName(*ref.unit, field) + ") holds " + what
                               + "; the lineup was not saved");
    }
}

// The character at `at` of a club text as the refusal names it: printable ones quoted, others by
// their code.
std::string characterName(std::string_view club, std::size_t at)
{
    const auto code = static_cast<unsigned char>(club[at]);
    if (code < 0x20 || code == 0x7F) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string("the control character 0x") + digits[code >> 4] + digits[code & 15];
    }
    return "the character '" + std::string(1, club[at]) + "'";
}

// The club text names a file in the working directory, never one in another folder or a
// device, and one the file system can hold.
void checkClubName(std::string_view club)
{
    if (const std::size_t at = port::Env::system().forbiddenInFileName(club);
        at != std::string_view::npos) {
        if (port::Env::system().isPathSeparator(club[at]))
            throw RuntimeError("The club name \"" + quotedInput(club)
                               + "\" holds a path separator; a lineup file is always saved in "
                                 "the working folder");
        throw RuntimeError("The club name \"" + quotedInput(club) + "\" holds "
                           + characterName(club, at)
                           + ", which a file name may not hold; the lineup was not saved");
    }
    if (const std::string name = lineupFileName(club); port::Env::system().namesDevice(name))
        throw RuntimeError("The club name \"" + quotedInput(club) + "\" gives the file name "
                           + quotedInput(name)
                           + ", which the system keeps for a device; the lineup was not saved");
    const std::size_t limit = port::Env::system().longestFileName();
    const std::size_t room = limit > kFileSuffix.size() ? limit - kFileSuffix.size() : 0;
    const std::size_t length = port::Env::system().fileNameLength(club);
    const char *unit
        = port::Env::system().fileNameUnit() == port::FileNameUnit::Byte ? "bytes" : "characters";
    if (length > room)
        throw RuntimeError("The club name is too long: " + std::to_string(length) + " " + unit
                           + ", and the file system allows " + std::to_string(room) + " for it ("
                           + std::to_string(limit)
                           + " for the whole file name); the lineup was not saved");
}

} // namespace

std::string lineupFileName(std::string_view club)
{
    return std::string(club) + std::string(kFileSuffix);
}

std::optional<std::string> clubOfLineupFile(std::string_view fileName)
{
    // Windows names ignore case, and a FAT stick or an old tool may well have written
    // "BOSDOV.DBM": it is BOS's file all the same, and its next save must go to BOS's file.
    if (fileName.size() <= kFileSuffix.size())
        return std::nullopt;
    const std::string_view club = fileName.substr(0, fileName.size() - kFileSuffix.size());
    const std::string_view suffix = fileName.substr(club.size());
    for (std::size_t k = 0; k < suffix.size(); ++k) {
        const char c = suffix[k];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kFileSuffix[k])
            return std::nullopt;
    }
    return std::string(club);
}

std::vector<std::string> composeLineup(const SheetValues &values)
{
    std::vector<std::string> lines;
    lines.reserve(kLineupLines);
    for (const LineSpec &spec : lineupLines()) {
        std::string line = spec.prefix;
        for (std::size_t i = 0; i < spec.sources.size(); ++i) {
            if (i > 0)
                line += spec.separator;
            const ControlRef source = spec.sources[i];
            if (source.kind == Kind::Check)
                line += values.check[source.number] ? "TRUE" : "FALSE";
            else
                line += values.textOf(source);
        }
        line += spec.suffix;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string encodeLineup(const std::vector<std::string> &lines)
{
    TextWriter writer;
    for (const std::string &line : lines) {
        writer.write(line);
        writer.endLine();
    }
    return writer.bytes();
}

void saveLineup(std::string_view club, const SheetValues &values, port::FileOps &ops)
{
    checkValues(club, values);
    checkClubName(club);
    port::replaceFile(lineupFileName(club), encodeLineup(composeLineup(values)), ops);
}

} // namespace quindle

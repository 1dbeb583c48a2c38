#include "core/lineupfile.h"

#include "core/errors.h"
#include "core/textfile.h"

namespace quindle {

namespace {

constexpr std::string_view kFileSuffix = "dov.dbm";

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

[[noreturn]] void refuseLineBreak(const FieldRef &ref)
{
    throw RuntimeError("The field " + controlName(ref.field->control) + " ("
                       + accessibleName(*ref.unit, *ref.field)
                       + ") holds a line break; the lineup was not saved");
}

// The file has no escaping: a line break inside a value would add lines and shift every line
// after it, so such a lineup is not written at all.
void checkSingleLines(std::string_view club, const SheetValues &values)
{
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        if (field.control.kind == Kind::Check)
            continue;
        const bool broken = field.role == Role::Club ? holdsLineBreak(club)
                                                     : holdsLineBreak(values.textOf(field.control));
        if (broken)
            refuseLineBreak(ref);
    }
}

// The club text names a file in the working directory, never one in another folder.
void checkClubName(std::string_view club)
{
    const std::string quoted = "\"" + quotedInput(club) + "\"";
    if (club.find('/') != std::string_view::npos)
        throw RuntimeError("The club name " + quoted
                           + " holds a path separator; a lineup file is always saved in the "
                             "working folder");
    // The system would end the name at the first zero character and write another file.
    if (club.find('\0') != std::string_view::npos)
        throw RuntimeError("The club name holds a zero character; the lineup was not saved");
}

} // namespace

std::string lineupFileName(std::string_view club)
{
    return std::string(club) + std::string(kFileSuffix);
}

std::optional<std::string> clubOfLineupFile(std::string_view fileName)
{
    if (!fileName.ends_with(kFileSuffix))
        return std::nullopt;
    return std::string(fileName.substr(0, fileName.size() - kFileSuffix.size()));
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

void saveLineup(std::string_view club, const SheetValues &values, const FileOps &ops)
{
    checkClubName(club);
    checkSingleLines(club, values);
    replaceFile(lineupFileName(club), encodeLineup(composeLineup(values)), ops);
}

} // namespace quindle

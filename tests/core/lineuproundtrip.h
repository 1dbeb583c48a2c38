#pragma once

// The round trip of the lineup file as a property, shared by the reader's tests (random sheets
// from a seeded generator) and its fuzz target (sheets from the fuzzer's bytes).

#include "core/lineupfile.h"
#include "core/lineupreader.h"
#include "core/sheet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quindle::test {

// How often a composed line's separator stands between its prefix and suffix, overlapping
// occurrences counted (" счет счет " holds " счет " twice). Only a line that holds it more
// often than its values need can be read more than one way.
inline bool holdsExtraSeparators(const LineSpec &spec, const std::string &line)
{
    if (spec.sources.size() < 2)
        return false;
    const std::string body
        = line.substr(spec.prefix.size(), line.size() - spec.prefix.size() - spec.suffix.size());
    std::size_t count = 0;
    for (std::size_t at = body.find(spec.separator); at != std::string::npos;
         at = body.find(spec.separator, at + 1))
        ++count;
    return count + 1 > spec.sources.size();
}

// Any sheet the window can hold, but for the club: `pick(n)` chooses a number below n,
// `freeText()` a typed text without the characters a save refuses. Half the values are items
// of their lists (whole numbers in text fields, a player item in player lists), the rest the
// designed text, an empty text or a free text.
template<typename Pick, typename FreeText> SheetValues randomSheet(Pick pick, FreeText freeText)
{
    SheetValues values;
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        const int number = field.control.number;
        if (field.role == Role::Club)
            continue;
        if (field.control.kind == Kind::Check) {
            values.check[number] = pick(2) == 1;
            continue;
        }
        const auto items = vocabulary(field.vocab);
        std::string value;
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            if (field.control.kind == Kind::Text)
                value = std::to_string(int(pick(201)) - 100);
            else if (!items.empty())
                value = items[pick(items.size())];
            else
                value = "Игрок " + std::to_string(pick(450)) + " (PG)";
            break;
        case 5:
            value = field.designed;
            break;
        case 6:
            break;
        default:
            value = freeText();
        }
        if (field.control.kind == Kind::Text)
            values.text[number] = value;
        else
            values.list[number] = value;
    }
    return values;
}

// What saving `sheet`, opening the file and saving again came to.
struct RoundTrip
{
    bool refused = false; // the file was refused, at a line holding extra separators
    int linesDecided = 0; // lines read although they hold extra separators
    std::string fault; // the property broken, empty when it held
};

// Save, open, save gives the same bytes. Where a line holds no extra separator its values come
// back exactly; a file is refused only at a line that holds extra separators.
inline RoundTrip roundTrip(const SheetValues &sheet)
{
    const std::vector<std::string> lines = composeLineup(sheet);
    const std::string bytes = encodeLineup(lines);
    const std::vector<LineSpec> &specs = lineupLines();
    RoundTrip result;
    try {
        const SheetValues opened = parseLineup(bytes, "ATLdov.dbm");
        if (encodeLineup(composeLineup(opened)) != bytes)
            result.fault = "saving the opened lineup gives other bytes";
        for (std::size_t n = 0; n < specs.size(); ++n) {
            if (holdsExtraSeparators(specs[n], lines[n])) {
                ++result.linesDecided;
                continue;
            }
            for (const ControlRef source : specs[n].sources) {
                const bool same = source.kind == Kind::Check
                    ? opened.check[source.number] == sheet.check[source.number]
                    : opened.textOf(source) == sheet.textOf(source);
                if (!same)
                    result.fault = "line " + std::to_string(n + 1) + ": " + controlName(source)
                        + " came back changed";
            }
        }
    } catch (const LineupFormatError &error) {
        result.refused = true;
        const int line = error.line();
        if (line < 1 || line > kLineupLines
            || !holdsExtraSeparators(specs[std::size_t(line - 1)], lines[std::size_t(line - 1)]))
            result.fault
                = std::string("refused where it can be read one way only: ") + error.what();
    }
    return result;
}

} // namespace quindle::test

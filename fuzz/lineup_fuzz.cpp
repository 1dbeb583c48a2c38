// The lineup file both ways. Each input is used twice:
// - as the bytes of a file: the reader reads it or refuses it with a LineupFormatError at a line
//   from 1 to 174, nothing else; what it reads, saved again and read again, gives the same values
//   and the same bytes;
// - as the choices for a sheet (items, designed texts, empty and free texts, ticks): saved, then
//   opened, it gives the same bytes when saved again, and the same values wherever no value
//   holds its line's separator; a refusal names a line that holds its separator more often than
//   its values need.

#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "core/lineupreader.h"
#include "tests/core/lineupseparators.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quindle;

[[noreturn]] void fault(const char *what, int line = 0)
{
    std::fprintf(stderr, "lineup property broken: %s (line %d)\n", what, line);
    std::abort();
}

std::string bytesOf(const SheetValues &values)
{
    return encodeLineup(composeLineup(values));
}

// A text as it comes back from the file: through the code page and back.
std::string asStored(const std::string &utf8)
{
    return fromCp1251(toCp1251(utf8));
}

void readAnyBytes(const std::string &bytes)
{
    SheetValues values;
    try {
        values = parseLineup(bytes, "fuzz");
    } catch (const LineupFormatError &error) {
        if (error.line() < 1 || error.line() > kLineupLines + 1)
            fault("a refusal outside the file", error.line());
        return;
    } catch (...) {
        fault("an error that is not a refusal");
    }
    if (!values.list[156].empty())
        fault("a club read from the file");
    const std::string saved = bytesOf(values);
    try {
        if (!(parseLineup(saved, "fuzz") == values) || bytesOf(parseLineup(saved, "fuzz")) != saved)
            fault("a read lineup saved and read again differs");
    } catch (const LineupFormatError &error) {
        fault("a read lineup saved again is refused", error.line());
    }
}

// Any text as it comes back from the file, without what a save refuses (line breaks, zero
// characters, Ctrl-Z), which the window never holds.
std::string freeText(FuzzedDataProvider &input)
{
    std::string text = asStored(input.ConsumeRandomLengthString(40));
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1a'; });
    return text;
}

SheetValues sheetFrom(FuzzedDataProvider &input)
{
    SheetValues values;
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        const int number = field.control.number;
        if (field.role == Role::Club)
            continue;
        if (field.control.kind == Kind::Check) {
            values.check[number] = input.ConsumeBool();
            continue;
        }
        const auto items = vocabulary(field.vocab);
        std::string value;
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            if (!items.empty())
                value = items[input.ConsumeIntegralInRange<std::size_t>(0, items.size() - 1)];
            else
                value = std::to_string(input.ConsumeIntegralInRange(-100, 100));
            break;
        case 1:
            value = field.designed;
            break;
        case 2:
            break;
        default:
            value = freeText(input);
        }
        if (field.control.kind == Kind::Text)
            values.text[number] = value;
        else
            values.list[number] = value;
    }
    return values;
}

void roundTrip(const SheetValues &sheet)
{
    const std::vector<std::string> lines = composeLineup(sheet);
    const std::string bytes = encodeLineup(lines);
    const std::vector<LineSpec> &specs = lineupLines();
    try {
        const SheetValues opened = parseLineup(bytes, "fuzz");
        if (bytesOf(opened) != bytes)
            fault("saving an opened lineup gives other bytes");
        for (std::size_t n = 0; n < specs.size(); ++n) {
            const LineSpec &spec = specs[n];
            if (test::holdsExtraSeparators(spec, lines[n]))
                continue;
            for (const ControlRef source : spec.sources) {
                const bool same = source.kind == Kind::Check
                    ? opened.check[source.number] == sheet.check[source.number]
                    : opened.textOf(source) == sheet.textOf(source);
                if (!same)
                    fault("a value came back changed", int(n + 1));
            }
        }
    } catch (const LineupFormatError &error) {
        const int line = error.line();
        if (line < 1 || line > kLineupLines)
            fault("a saved lineup refused outside its lines", line);
        const LineSpec &spec = specs[std::size_t(line - 1)];
        if (!test::holdsExtraSeparators(spec, lines[std::size_t(line - 1)]))
            fault("a saved lineup refused at a line that can be read one way only", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    readAnyBytes(std::string(reinterpret_cast<const char *>(data), size));
    FuzzedDataProvider input(data, size);
    roundTrip(sheetFrom(input));
    return 0;
}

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
#include "tests/core/lineuproundtrip.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace quindle;

[[noreturn]] void fault(const std::string &what)
{
    std::fprintf(stderr, "lineup property broken: %s\n", what.c_str());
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
            fault(std::string("a refusal outside the file: ") + error.what());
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
        fault(std::string("a read lineup saved again is refused: ") + error.what());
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    readAnyBytes(std::string(reinterpret_cast<const char *>(data), size));
    FuzzedDataProvider input(data, size);
    const test::RoundTrip result = test::roundTrip(test::randomSheet(
        [&](std::size_t n) { return input.ConsumeIntegralInRange<std::size_t>(0, n - 1); },
        [&] { return freeText(input); }));
    if (!result.fault.empty())
        fault(result.fault);
    return 0;
}

#pragma once

// Shared by the lineup reader's tests and its fuzz target, which check the reader against it.

#include "core/sheet.h"

#include <string>

namespace quindle::test {

// How often a composed line's separator stands between its prefix and suffix, overlapping
// occurrences counted (" счет счет " holds " счет " twice). A line whose values hold no
// separator has one fewer than it has values; only a line with more can be read more than one way.
inline std::size_t separatorsIn(const LineSpec &spec, const std::string &line)
{
    if (spec.sources.size() < 2)
        return 0;
    const std::string body
        = line.substr(spec.prefix.size(), line.size() - spec.prefix.size() - spec.suffix.size());
    std::size_t count = 0;
    for (std::size_t at = body.find(spec.separator); at != std::string::npos;
         at = body.find(spec.separator, at + 1))
        ++count;
    return count;
}

// True when the line holds its separator more often than its values need.
inline bool holdsExtraSeparators(const LineSpec &spec, const std::string &line)
{
    return spec.sources.size() > 1 && separatorsIn(spec, line) + 1 > spec.sources.size();
}

} // namespace quindle::test

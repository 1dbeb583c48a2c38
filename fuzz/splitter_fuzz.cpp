// Any bytes as one line of the player database, split at tabs. Checked against what the split
// must give back, not only for crashes:
// - a line without quotes splits exactly at its tabs: no field holds a tab, and joining the
//   fields with tabs gives the line again;
// - whatever the line, the fields quoted again (each in quotes, inner quotes doubled) and
//   joined with tabs split into the same fields;
// - reusing one list for another line leaves nothing of the earlier one;
// - a split that stops after n items gives the first n items of the whole split.

#include "core/errors.h"
#include "core/stringlist.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quindle;

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "splitter property broken: %s\n", what);
    std::abort();
}

std::vector<std::string> fieldsOf(const StringList &list)
{
    std::vector<std::string> fields;
    for (int n = 0; n < list.count(); ++n)
        fields.push_back(list.at(n));
    try {
        list.at(list.count());
        fault("an item past the end was given");
    } catch (const ListError &) { }
    return fields;
}

std::string quoted(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (n > 0)
            line += '\t';
        line += '"';
        for (const char c : fields[n]) {
            line += c;
            if (c == '"')
                line += '"';
        }
        line += '"';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    // One list for all inputs, as the loader keeps one for all lines: spare buffers from a
    // longer earlier line must never show.
    static StringList list;
    list.setDelimitedText(line);
    const std::vector<std::string> fields = fieldsOf(list);

    std::size_t total = 0;
    for (const std::string &field : fields)
        total += field.size();
    if (total > line.size())
        fault("the fields hold more than the line");
    if (line.empty() != fields.empty())
        fault("an empty line must give no field, any other at least one");

    if (line.find('"') == std::string_view::npos) {
        std::string joined;
        for (std::size_t n = 0; n < fields.size(); ++n) {
            if (fields[n].find('\t') != std::string::npos)
                fault("a field of an unquoted line holds a tab");
            if (n > 0)
                joined += '\t';
            joined += fields[n];
        }
        if (joined != line)
            fault("joining the fields of an unquoted line does not give the line");
    }

    // The loader stops at sixteen; any other bound must do the same.
    for (const int most : { 0, 1, 2, 16, int(size % 40) }) {
        list.setDelimitedText(line, most);
        const std::vector<std::string> first = fieldsOf(list);
        if (first.size() != std::min(fields.size(), std::size_t(most))
            || !std::equal(first.begin(), first.end(), fields.begin()))
            fault("a split stopped early differs from the start of the whole split");
    }

    list.setDelimitedText(quoted(fields));
    if (fieldsOf(list) != fields)
        fault("the fields quoted again split differently");
    return 0;
}

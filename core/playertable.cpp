#include "core/playertable.h"

#include "core/errors.h"
#include "core/intconv.h"
#include "core/stringlist.h"
#include "core/textfile.h"

#include <array>
#include <string_view>

namespace quindle {

namespace {

constexpr int kFirstRatingField = 3;
constexpr std::size_t kFields = kFirstRatingField + kRatingFields.size();

// The first sixteen fields of a row as StringList splits it, without copying them: true when
// the row has that many and none of them begins with a quote. A quoted field may hold tabs and
// doubled quotes, and a short row ends with StringList's error, so such rows (false) go through
// StringList itself.
bool splitPlainRow(std::string_view line, std::array<std::string_view, kFields> &fields)
{
    if (line.empty())
        return false;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < kFields; ++k) {
        if (k > 0) {
            if (pos == line.size())
                return false; // no tab left: fewer fields
            ++pos; // the tab
        }
        if (pos < line.size() && line[pos] == '"')
            return false;
        std::size_t end = pos;
        while (end < line.size() && line[end] != '\t')
            ++end;
        fields[k] = line.substr(pos, end - pos);
        pos = end;
    }
    return true;
}

// Stores row `i` field by field, each value the moment it has been read.
template<typename Fields> void storeRow(PlayerTable &table, int i, const Fields &at)
{
    table.player[i] = at(0);
    table.plteam[i] = at(1);
    table.postn[i] = at(2);
    for (std::size_t k = 0; k < kRatingFields.size(); ++k)
        (table.*kRatingFields[k])[i] = strToInt(at(kFirstRatingField + int(k)));
}

} // namespace

std::string playerItem(const PlayerTable &table, int entry)
{
    return table.player[entry] + " (" + table.postn[entry] + ")";
}

std::vector<int> clubEntries(const PlayerTable &table, const std::string &club)
{
    std::vector<int> entries;
    if (club.empty())
        return entries;
    for (int k = 1; k <= kMaxPlayers; ++k)
        if (table.plteam[k] == club)
            entries.push_back(k);
    return entries;
}

int loadPlayers(PlayerTable &table, const std::string &path, LoadCounters &counters)
{
    counters.i = 1;
    counters.zapisi = 1;
    TextReader komanda(path, kMaxDatabaseBytes);
    StringList listload;
    std::string bufer;
    std::array<std::string_view, kFields> fields;
    while (!komanda.eof()) {
        komanda.readLine(bufer);
        // The table has no room for another player; what is loaded so far stays. An empty line
        // is no player: it fails on its first field below, like any empty line.
        if (counters.i > kMaxPlayers && !bufer.empty()) {
            throw RuntimeError("The player database holds more than " + std::to_string(kMaxPlayers)
                               + " players; only the first " + std::to_string(kMaxPlayers)
                               + " were loaded");
        }
        // Past the table's end only an empty line gets here, and it throws on its first field
        // before anything is stored.
        const int i = counters.i;
        if (splitPlainRow(bufer, fields)) {
            storeRow(table, i, [&](int n) { return fields[std::size_t(n)]; });
        } else {
            // Fields after the sixteenth are never used, so they are not split off either.
            listload.setDelimitedText(bufer, int(kFields));
            storeRow(table, i, [&](int n) -> std::string_view { return listload.at(n); });
        }
        ++counters.i;
        ++counters.zapisi;
    }
    return counters.zapisi - 1;
}

} // namespace quindle

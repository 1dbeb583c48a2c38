#include "core/playertable.h"

#include "core/errors.h"
#include "core/intconv.h"
#include "core/stringlist.h"
#include "core/textfile.h"

namespace quindle {

namespace {

constexpr int kFirstRatingField = 3;

} // namespace

int loadPlayers(PlayerTable &table, const std::string &path, LoadCounters &counters)
{
    counters.i = 1;
    counters.zapisi = 1;
    TextReader komanda(path);
    StringList listload;
    std::string bufer;
    while (!komanda.eof()) {
        // The table has no room for another row; what is loaded so far stays.
        if (counters.i > kMaxPlayers) {
            throw RuntimeError("The player database holds more than " + std::to_string(kMaxPlayers)
                               + " players; only the first " + std::to_string(kMaxPlayers)
                               + " were loaded");
        }
        komanda.readLine(bufer);
        listload.setDelimitedText(bufer);
        const int i = counters.i;
        table.player[i] = listload.at(0);
        table.plteam[i] = listload.at(1);
        table.postn[i] = listload.at(2);
        for (std::size_t k = 0; k < kRatingFields.size(); ++k)
            (table.*kRatingFields[k])[i] = strToInt(listload.at(kFirstRatingField + int(k)));
        ++counters.i;
        ++counters.zapisi;
    }
    return counters.zapisi - 1;
}

} // namespace quindle

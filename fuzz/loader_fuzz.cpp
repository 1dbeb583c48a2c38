// Any bytes as the player database. The loader may load them or refuse them with one of the
// runtime's errors, never anything else, and what it leaves in the table must fit what it says:
// never more than 450 entries, the count it returns equal to the lines the file holds, and
// every entry after the rows stored (and the failing row) still free. The loader takes short
// cuts for plain rows; it must leave the same table, counters and error as the plain
// composition of the reader, the string list and the conversion does, bounded as the loader is:
// the reader under the database's size limit, each line split into its first sixteen fields.

#include "core/errors.h"
#include "core/intconv.h"
#include "core/playertable.h"
#include "core/stringlist.h"
#include "core/textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace quindle;

[[noreturn]] void fault(const char *what, int entry = 0)
{
    std::fprintf(stderr, "loader property broken: %s (entry %d)\n", what, entry);
    std::abort();
}

// One folder for the whole run, removed by the system's cleaning of /tmp; every input is written
// over the same file.
const std::string &databasePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/quindle-fuzz-loader-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            fault("no temporary folder");
        return std::string(pattern) + "/" + kPlayerDatabase;
    }();
    return path;
}

bool isFree(const PlayerTable &table, int k)
{
    if (!table.player[k].empty() || !table.plteam[k].empty() || !table.postn[k].empty())
        return false;
    for (const RatingColumn column : kRatingFields) {
        if ((table.*column)[k] != 0)
            return false;
    }
    return true;
}

// The lines the reader sees: everything before the first Ctrl-Z, split at LF; a last line
// without a line end counts, nothing after a final LF does.
int linesIn(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1a'));
    int lines = 0;
    for (const char c : bytes)
        lines += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n')
        ++lines;
    return lines;
}

// The load step by step, each value stored the moment it is read.
void referenceLoad(PlayerTable &table, LoadCounters &counters)
{
    TextReader reader(databasePath(), kMaxDatabaseBytes);
    StringList fields;
    std::string line;
    while (!reader.eof()) {
        reader.readLine(line);
        if (counters.i > kMaxPlayers && !line.empty())
            throw RuntimeError("The player database holds more than 450 players; only the first "
                               "450 were loaded");
        fields.setDelimitedText(line, 16);
        const int k = counters.i;
        table.player[k] = fields.at(0);
        table.plteam[k] = fields.at(1);
        table.postn[k] = fields.at(2);
        for (std::size_t f = 0; f < kRatingFields.size(); ++f)
            (table.*kRatingFields[f])[k] = strToInt(fields.at(3 + int(f)));
        ++counters.i;
        ++counters.zapisi;
    }
}

// What a load ended with: "" when it loaded, else the error's kind and text.
std::string errorOf(const std::function<void()> &load)
{
    try {
        load();
        return {};
    } catch (const ListError &e) {
        return std::string("list: ") + e.what();
    } catch (const ConvertError &e) {
        return std::string("convert: ") + e.what();
    } catch (const InOutError &e) {
        return std::string("in/out: ") + e.what();
    } catch (const RuntimeError &e) {
        return std::string("runtime: ") + e.what();
    } catch (...) {
        fault("an error that is not the runtime's");
    }
}

void expectSameTables(const PlayerTable &a, const PlayerTable &b)
{
    for (int k = 0; k <= kMaxPlayers; ++k) {
        if (a.player[k] != b.player[k] || a.plteam[k] != b.plteam[k] || a.postn[k] != b.postn[k])
            fault("a text differs from the plain load", k);
        for (const RatingColumn column : kRatingFields) {
            if ((a.*column)[k] != (b.*column)[k])
                fault("a rating differs from the plain load", k);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    {
        std::ofstream out(databasePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush())
            fault("could not write the database");
    }

    auto table = std::make_unique<PlayerTable>();
    LoadCounters counters;
    int count = -1;
    const std::string error
        = errorOf([&] { count = loadPlayers(*table, databasePath(), counters); });
    // A list, conversion or too-many-rows error is a clear error, as it should be.
    if (error.starts_with("in/out: "))
        fault("an input/output error on a readable file");

    if (counters.i != counters.zapisi)
        fault("the counters went apart", counters.i);
    if (counters.zapisi < 1 || counters.zapisi > kMaxPlayers + 1)
        fault("the counters left the table", counters.zapisi);
    // A failed row may have stored fields into entry zapisi; nothing after it is touched.
    int lastTouched = counters.zapisi;
    if (count >= 0) {
        if (count != counters.zapisi - 1)
            fault("the count differs from zapisi - 1", count);
        if (count != linesIn(bytes))
            fault("the count differs from the lines in the file", count);
        lastTouched = count;
    }
    for (int k = lastTouched + 1; k <= kMaxPlayers; ++k) {
        if (!isFree(*table, k))
            fault("an entry after the rows stored is not free", k);
    }
    if (!isFree(*table, 0))
        fault("entry 0 was written");

    auto reference = std::make_unique<PlayerTable>();
    LoadCounters referenceCounters;
    const std::string referenceError
        = errorOf([&] { referenceLoad(*reference, referenceCounters); });
    if (error != referenceError)
        fault("the error differs from the plain load's");
    if (counters.zapisi != referenceCounters.zapisi)
        fault("the counters differ from the plain load's", counters.zapisi);
    expectSameTables(*table, *reference);
    return 0;
}

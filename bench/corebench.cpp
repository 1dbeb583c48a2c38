// The core paths against what the system alone needs for the same result: loading the player
// database against reading its bytes, and saving a lineup against writing its bytes with the
// same durability. Run in a folder on the disk the files would live on: both saves write there.
//
// Loading is also timed on databases far larger than any real one (a sparse 1 GB file and
// 100 MB of valid rows), which start-up must get through as fast as a normal one. The marks of
// a lineup's player slots, which every pick, club choice and open computes, are timed alone.
//
//   corebench [benchmark options]   the benchmarks; writes the databases into the working folder
//   corebench --load-once FILE      loads FILE once into a fresh table and exits, for spawnbench
//                                   to take the peak memory of a load

#include "bench/benchdata.h"
#include "core/errors.h"
#include "core/lineupfile.h"
#include "core/lineupreader.h"
#include "core/playertable.h"
#include "core/port/tempname.h"
#include "core/sheet.h"
#include "core/stalepicks.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

using namespace quindle;

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::perror(what);
        std::exit(1);
    }
}

const std::string kDatabase = "bench-players.dbm";

void writeDatabase()
{
    const std::string bytes = bench::playerDatabase(kMaxPlayers, 30, 15);
    const int fd = ::open(kDatabase.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0, "open");
    check(::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), "write");
    ::close(fd);
}

const std::string kSparseDatabase = "bench-sparse.dbm"; // 1 GB that uses no disk
const std::string kRowsDatabase = "bench-rows.dbm"; // 100 MB of valid rows

void writeOversizedDatabases()
{
    int fd = ::open(kSparseDatabase.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0 && ::ftruncate(fd, off_t(1) << 30) == 0, "sparse database");
    ::close(fd);

    const std::string rows = bench::playerDatabase(kMaxPlayers, 30, 15);
    fd = ::open(kRowsDatabase.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0, "open");
    for (std::size_t size = 0; size < (100u << 20); size += rows.size())
        check(::write(fd, rows.data(), rows.size()) == ssize_t(rows.size()), "write");
    ::close(fd);
}

// Loads `path` once into a fresh table; an error is what an oversized database gets.
bool loadOnce(const std::string &path)
{
    auto table = std::make_unique<PlayerTable>();
    LoadCounters counters;
    try {
        loadPlayers(*table, path, counters);
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

// The least any loader does: the file's bytes in memory, in one read.
void BM_ReadDatabaseBytes(benchmark::State &state)
{
    for (auto _ : state) {
        const int fd = ::open(kDatabase.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        ::fstat(fd, &info);
        std::string bytes(std::size_t(info.st_size), '\0');
        check(::read(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), "read");
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadDatabaseBytes);

// The loader, into a table as the program has it before its one load: fresh. Emptying the
// table the previous iteration filled is left out of the time.
void BM_LoadDatabase(benchmark::State &state)
{
    auto table = std::make_unique<PlayerTable>();
    for (auto _ : state) {
        state.PauseTiming();
        *table = PlayerTable();
        state.ResumeTiming();
        LoadCounters counters;
        check(loadPlayers(*table, kDatabase, counters) == kMaxPlayers, "loadPlayers");
        benchmark::DoNotOptimize(table.get());
    }
}
BENCHMARK(BM_LoadDatabase);

// Start-up on a database far larger than any real one: it must end as soon as a normal load.
void BM_LoadOversizedDatabase(benchmark::State &state, const std::string *path)
{
    for (auto _ : state)
        check(!loadOnce(*path), "an oversized database was loaded");
}
BENCHMARK_CAPTURE(BM_LoadOversizedDatabase, sparse_1GB, &kSparseDatabase);
BENCHMARK_CAPTURE(BM_LoadOversizedDatabase, rows_100MB, &kRowsDatabase);

// A lineup as a user leaves it: the designed values with a player in each of the fifteen slots.
SheetValues filledLineup()
{
    SheetValues values = SheetValues::designed();
    int n = 0;
    for (const FieldRef &ref : sheetFields())
        if (ref.field->role == Role::Player)
            values.list[ref.field->control.number]
                = "Сергей Лебедев " + std::to_string(++n) + " (SG)";
    return values;
}

const std::string kClub = "ATL";

// The whole save: compose, check, encode, then replace the file durably.
void BM_SaveLineup(benchmark::State &state)
{
    const SheetValues values = filledLineup();
    for (auto _ : state)
        saveLineup(kClub, values);
}
BENCHMARK(BM_SaveLineup)->UseRealTime();

// Names that look like temporary files of saves, `count` of them in the folder `folder`, made
// once: of another machine (`ours` false) or of this one and another user (`ours`: what only the
// files' owner tells apart), each with the id of a process that does not run here.
std::string folderOfLookAlikes(int count, bool ours)
{
    const std::string folder = "bench-lookalikes-" + std::to_string(count) + (ours ? "-ours" : "");
    const std::string stem = ours ? port::ourTemporaryStem() : ".quindle-Elsewher-";
    ::mkdir(folder.c_str(), 0755);
    char name[64];
    for (int n = 0; n < count; ++n) {
        std::snprintf(name, sizeof name, "/%s%d-%08d", stem.c_str(), 4'000'000 + n, n);
        const int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        check(fd >= 0, "look-alike");
        if (ours)
            ::fchown(fd, 65534, 65534); // as root; otherwise the files are this user's and young
        ::close(fd);
    }
    return folder;
}

// A save in a folder that holds `count` files named like temporary files of other saves.
void BM_SaveAmongLookAlikes(benchmark::State &state, bool ours)
{
    const std::string folder = folderOfLookAlikes(int(state.range(0)), ours);
    check(::chdir(folder.c_str()) == 0, "chdir");
    const SheetValues values = filledLineup();
    for (auto _ : state)
        saveLineup(kClub, values);
    check(::chdir("..") == 0, "chdir");
}
BENCHMARK_CAPTURE(BM_SaveAmongLookAlikes, other_machines, false)
    ->Arg(0)
    ->Arg(100'000)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveAmongLookAlikes, another_user, true)->Arg(100'000)->UseRealTime();

// The same bytes to the same file with the same durability, and nothing else: a new file,
// written, flushed, renamed over the old one, and the rename flushed.
void BM_WriteLineupBytes(benchmark::State &state)
{
    const std::string bytes = encodeLineup(composeLineup(filledLineup()));
    const std::string target = lineupFileName(kClub);
    const std::string temporary = ".bench-lineup";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        check(fd >= 0, "open");
        check(::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), "write");
        check(::fsync(fd) == 0, "fsync");
        check(::close(fd) == 0, "close");
        check(::rename(temporary.c_str(), target.c_str()) == 0, "rename");
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        check(folder >= 0 && ::fsync(folder) == 0, "fsync folder");
        ::close(folder);
    }
}
BENCHMARK(BM_WriteLineupBytes)->UseRealTime();

// Composing and encoding alone, without the disk, to show what the save adds in the processor.
void BM_ComposeAndEncode(benchmark::State &state)
{
    const SheetValues values = filledLineup();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeLineup(composeLineup(values)));
}
BENCHMARK(BM_ComposeAndEncode);

// Reading a saved lineup back: the file opened, read, decoded and split into the sheet's values.
void BM_OpenLineup(benchmark::State &state)
{
    saveLineup(kClub, filledLineup());
    const std::string file = lineupFileName(kClub);
    for (auto _ : state)
        benchmark::DoNotOptimize(readLineup(file));
}
BENCHMARK(BM_OpenLineup);

// Hostile lineups of the largest size a save can write, whose timeout line holds separators
// typed to confuse: refused, and as quickly as a normal open.
std::string hostileLineup(bool fillTheFile)
{
    std::vector<std::string> lines = composeLineup(SheetValues::designed());
    std::string &timeouts = lines[136];
    timeouts.clear();
    const std::size_t designedBytes = encodeLineup(lines).size();
    // Digits with 255 "-1" among them: filling the whole file, or as long as the line can be
    // (four values of the most a field holds and their three separators).
    const std::size_t digits = fillTheFile ? lineupSizeLimit() - designedBytes - 9 - 2 * 255
                                           : std::size_t(4 * kFieldLengthLimit + 3 - 2 * 255);
    std::string body(digits, '1');
    for (std::size_t n = 0; n < 255; ++n)
        body.insert(digits - n * (digits / 256), "-1");
    timeouts = "таймауты " + body;
    const std::string bytes = encodeLineup(lines);
    check(bytes.size() <= lineupSizeLimit(), "hostile lineup size");
    const std::string file = fillTheFile ? "HOSdov.dbm" : "HOLdov.dbm";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), "write");
    ::close(fd);
    return file;
}

void BM_OpenHostileLineup(benchmark::State &state, bool fillTheFile)
{
    const std::string file = hostileLineup(fillTheFile);
    for (auto _ : state) {
        try {
            readLineup(file);
            check(false, "a hostile lineup was read");
        } catch (const LineupFormatError &) {
        }
    }
}
BENCHMARK_CAPTURE(BM_OpenHostileLineup, timeouts_filling_the_file, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenHostileLineup, timeouts_at_their_longest, false)->Unit(benchmark::kMillisecond);

// The marks of a lineup's fifteen player slots, from the 450-row table: ten of the club's
// players, three of other clubs and two no longer in the database, as a pick, a club choice and
// an open compute them.
void BM_PlayerMarks(benchmark::State &state)
{
    auto table = std::make_unique<PlayerTable>();
    LoadCounters counters;
    check(loadPlayers(*table, kDatabase, counters) == kMaxPlayers, "loadPlayers");
    const std::string club = table->plteam[1];
    PlayerSlotTexts texts;
    std::size_t slot = 0;
    for (int k = 1; k <= kMaxPlayers && slot < 13; ++k) {
        if ((slot < 10) == (table->plteam[k] == club))
            texts[slot++] = playerItem(*table, k);
    }
    texts[13] = "Ушедший Игрок (C)";
    texts[14] = table->player[2] + "x (PG)";
    for (auto _ : state)
        benchmark::DoNotOptimize(findPlayerMarks(texts, *table, club));
}
BENCHMARK(BM_PlayerMarks);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load-once") {
        loadOnce(argv[2]);
        return 0;
    }
    writeDatabase();
    writeOversizedDatabases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The core paths against what the system alone needs for the same result: loading the player
// database against reading its bytes, and saving a lineup against writing its bytes with the
// same durability. Run in a folder on the disk the files would live on: both saves write there.

#include "bench/benchdata.h"
#include "core/lineupfile.h"
#include "core/playertable.h"
#include "core/sheet.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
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

} // namespace

int main(int argc, char **argv)
{
    writeDatabase();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

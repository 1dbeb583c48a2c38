// Player databases nobody would write on purpose: huge, binary, endless lines, unreadable,
// not files at all. Each one loads or ends the load with one of the runtime's errors; none
// crashes or hangs the loader, and what it leaves in the table fits what it reports.

#include "core/errors.h"
#include "core/playertable.h"
#include "peakmemory.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quindle {
namespace {

namespace fs = std::filesystem;

// What a load gave: the rows stored, or the kind and text of its error.
struct Outcome
{
    // Own: an error of the program's own wording (more than 450 rows, a file that never ends).
    enum Kind { Loaded, List, Convert, Own, InOut, Other } kind = Other;
    int rows = -1;
    int code = 0; // InOut only
    std::string message;
};

// A valid row whose name is `name`.
std::string row(const std::string &name)
{
    return name + "\tATL\tPG\t81\t77\t85\t71\t80\t73\t37\t30\t78\t73\t37\t84\t62";
}

std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char &b : bytes)
        b = char(random());
    return bytes;
}

class HostileDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quindle-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / kPlayerDatabase).string();
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    void put(const std::string &bytes) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Loads the database and checks what every load must leave: counters together, at most
    // 450 rows, and every entry after the rows stored and the failing row still free.
    Outcome load()
    {
        m_table = std::make_unique<PlayerTable>();
        LoadCounters counters;
        Outcome outcome;
        try {
            outcome.rows = loadPlayers(*m_table, m_path, counters);
            outcome.kind = Outcome::Loaded;
        } catch (const ListError &e) {
            outcome = { Outcome::List, -1, 0, e.what() };
        } catch (const ConvertError &e) {
            outcome = { Outcome::Convert, -1, 0, e.what() };
        } catch (const InOutError &e) {
            outcome = { Outcome::InOut, -1, e.code(), e.what() };
        } catch (const RuntimeError &e) {
            outcome = { Outcome::Own, -1, 0, e.what() };
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not one of the runtime's errors: " << e.what();
        }
        EXPECT_EQ(counters.i, counters.zapisi);
        EXPECT_LE(counters.zapisi, kMaxPlayers + 1);
        if (outcome.kind == Outcome::Loaded)
            EXPECT_EQ(outcome.rows, counters.zapisi - 1);
        const int touched = outcome.kind == Outcome::Loaded ? outcome.rows : counters.zapisi;
        for (int k = touched + 1; k <= kMaxPlayers; ++k) {
            EXPECT_TRUE(m_table->player[k].empty() && m_table->plteam[k].empty()
                        && m_table->pass[k] == 0 && m_table->moral[k] == 0)
                << "entry " << k << " after the rows stored";
        }
        return outcome;
    }

    fs::path m_folder;
    std::string m_path;
    std::unique_ptr<PlayerTable> m_table;
};

// What any file may cost at start-up above a normal load, whatever it holds: the loader holds
// at most one line of at most the size limit, decoded, and the fields it stores.
constexpr std::size_t kMemoryBound = 8u << 20;

TEST_F(HostileDatabase, EachLoadsOrEndsWithItsErrorWithinBoundedMemory)
{
    const std::size_t limit = kMaxDatabaseBytes;
    const std::string megabyte(1'000'000, 'M'); // under the limit with a row around it
    const std::string tooLarge = "The file " + m_path + " is too large: ";
    const auto sizeError = [&](std::size_t size) {
        return tooLarge + std::to_string(size) + " bytes, more than the limit of "
            + std::to_string(limit) + " bytes";
    };
    const auto validRows = [](std::size_t size) {
        std::string rows;
        for (int k = 0; rows.size() < size; ++k)
            rows += row("Player " + std::to_string(k)) + "\r\n";
        return rows;
    };
    const auto quotedEmptyFields = [] {
        std::string quoted;
        while (quoted.size() < 900'000)
            quoted += "\t\"\"";
        return quoted;
    };
    static const std::regex anyRuntimeError(
        R"(List index out of bounds \(\d+\)|''[\s\S]*'' is not a valid integer value|)"
        R"(The player database holds more than 450 players; only the first 450 were loaded)");
    const struct
    {
        const char *name;
        std::string bytes;
        std::size_t sparse; // instead of bytes: a file of this size without data
        Outcome::Kind kind;
        int rows; // Loaded only
        std::string message; // empty: any of the runtime's messages (Own: any too-large one)
    } cases[] = {
        // Over the limit: refused before anything is read.
        { "a sparse 1 GB file",
          {},
          std::size_t(1) << 30,
          Outcome::Own,
          0,
          sizeError(std::size_t(1) << 30) },
        { "one byte over the limit", std::string(limit + 1, 'x'), 0, Outcome::Own, 0,
          sizeError(limit + 1) },
        { "10 MB of random bytes", randomBytes(10 << 20, 1), 0, Outcome::Own, 0,
          sizeError(10 << 20) },
        { "10 MB of valid rows", validRows(10 << 20), 0, Outcome::Own, 0, "" },
        { "a line of ten million tabs", std::string(10'000'000, '\t'), 0, Outcome::Own, 0,
          sizeError(10'000'000) },
        { "a quote and ten million tabs", "\"" + std::string(10'000'000, '\t'), 0, Outcome::Own, 0,
          sizeError(10'000'001) },
        // Up to the limit: as the loader has always read them.
        { "rows up to the limit", validRows(limit - 200), 0, Outcome::Own, 0,
          "The player database holds more than 450 players; only the first 450 were loaded" },
        { "exactly the limit", std::string(limit, 'x'), 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "random bytes up to the limit", randomBytes(limit, 2), 0, Outcome::Other, 0, "" },
        { "a 1 MB name", row(megabyte) + "\r\n" + row("next"), 0, Outcome::Loaded, 2, "" },
        { "a 1 MB line without a tab", megabyte, 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "a 1 MB rating", row("a").replace(row("a").rfind('\t') + 1, 2, megabyte), 0,
          Outcome::Convert, 0,
          "''" + megabyte.substr(0, 64) + "\u2026'' is not a valid integer value" },
        { "a 1 MB quoted field never closed", "\"" + megabyte, 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "a 1 MB run of quotes", std::string(1'000'000, '"'), 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "a line of a million tabs", std::string(1'000'000, '\t'), 0, Outcome::Convert, 0,
          "'''' is not a valid integer value" },
        { "a quote and a million tabs", "\"" + std::string(1'000'000, '\t'), 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "a million tabs after a row", row("a") + std::string(1'000'000, '\t') + "\r\n" + row("b"),
          0, Outcome::Loaded, 2, "" },
        { "300,000 quoted empty fields after a row", row("a") + quotedEmptyFields(), 0,
          Outcome::Loaded, 1, "" },
        { "100,000 empty lines", std::string(100'000, '\n'), 0, Outcome::List, 0,
          "List index out of bounds (0)" },
        { "a file of zero bytes", std::string(4096, '\0'), 0, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "0x98 as a rating", row("a").replace(row("a").rfind('\t') + 1, 2, "\x98"), 0,
          Outcome::Convert, 0, "''\xC2\x98'' is not a valid integer value" },
        { "every byte value in a name",
          [] {
              std::string name;
              for (int b = 1; b < 256; ++b) {
                  if (b != '\t' && b != '\n' && b != '\r' && b != '"' && b != 26)
                      name += char(b);
              }
              return row(name);
          }(),
          0, Outcome::Loaded, 1, "" },
    };
    for (const auto &c : cases) {
        if (c.sparse > 0) {
            std::ofstream(m_path, std::ios::trunc).close();
            fs::resize_file(m_path, c.sparse);
        } else {
            put(c.bytes);
        }
        Outcome outcome;
        const auto growth = test::peakGrowth([&] { outcome = load(); });
        if (growth)
            EXPECT_LT(*growth, kMemoryBound) << c.name;
        std::cout << "[ figures  ] " << c.name << ": peak memory +"
                  << (growth ? std::to_string(*growth / 1024) + " KB" : "(not measured)") << "\n";
        if (outcome.message.starts_with(tooLarge))
            EXPECT_TRUE(m_table->player[1].empty()) << c.name << ": refused before reading";
        if (c.kind == Outcome::Other) {
            EXPECT_NE(outcome.kind, Outcome::Other) << c.name;
            EXPECT_NE(outcome.kind, Outcome::InOut) << c.name;
            if (outcome.kind != Outcome::Loaded)
                EXPECT_TRUE(std::regex_match(outcome.message, anyRuntimeError))
                    << c.name << ": " << outcome.message.substr(0, 200);
            continue;
        }
        EXPECT_EQ(outcome.kind, c.kind) << c.name << ": " << outcome.message.substr(0, 200);
        if (c.kind == Outcome::Loaded)
            EXPECT_EQ(outcome.rows, c.rows) << c.name;
        else if (!c.message.empty())
            EXPECT_TRUE(outcome.message == c.message)
                << c.name << ": " << outcome.message.substr(0, 200);
        else
            EXPECT_TRUE(outcome.message.starts_with(tooLarge)) << c.name << ": " << outcome.message;
    }
}

TEST_F(HostileDatabase, OddBytesAreKeptInTheName)
{
    static const struct
    {
        const char *name;
        std::string written, stored;
    } cases[] = {
        { "zero byte", std::string("Ni\0ck", 5), std::string("Ni\0ck", 5) },
        { "unassigned 0x98",
          "Ni\x98"
          "ck",
          "Ni\xC2\x98"
          "ck" },
        { "UTF-8 bytes read as the code page", "\xC3\xA9", "\xD0\x93\xC2\xA9" },
    };
    for (const auto &c : cases) {
        put(row(c.written));
        ASSERT_EQ(load().rows, 1) << c.name;
        EXPECT_EQ(m_table->player[1], c.stored) << c.name;
        EXPECT_EQ(m_table->moral[1], 62) << c.name;
    }
}

// A socket bound at `path`, or -1.
int bindSocket(const std::string &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(HostileDatabase, WhatIsNoOrdinaryFileIsRefusedBeforeReading)
{
    const std::string notOrdinary = "The file " + m_path + " is not an ordinary file but ";
    // Each row puts something in the database's place and returns the descriptor it keeps open
    // meanwhile (a writer that never writes, a bound socket), -1 for none, -2 when it failed.
    const struct
    {
        const char *name;
        std::function<int()> make;
        Outcome::Kind kind;
        int code;
        std::string message;
    } cases[] = {
        { "a named pipe nobody writes to",
          [&] { return ::mkfifo(m_path.c_str(), 0644) == 0 ? -1 : -2; }, Outcome::Own, 0,
          notOrdinary + "a named pipe" },
        // Reading it would wait for ever: the writer keeps it open and writes nothing.
        { "a named pipe with a silent writer",
          [&] {
              return ::mkfifo(m_path.c_str(), 0644) == 0
                  ? ::open(m_path.c_str(), O_RDWR | O_CLOEXEC)
                  : -2;
          },
          Outcome::Own, 0, notOrdinary + "a named pipe" },
        { "/dev/null", [&] { return fs::create_symlink("/dev/null", m_path), -1; }, Outcome::Own, 0,
          notOrdinary + "a device" },
        { "/dev/zero, which never ends",
          [&] { return fs::create_symlink("/dev/zero", m_path), -1; }, Outcome::Own, 0,
          notOrdinary + "a device" },
        { "a socket", [&] { return bindSocket(m_path); }, Outcome::Own, 0,
          notOrdinary + "a socket" },
        { "a link to itself", [&] { return fs::create_symlink(kPlayerDatabase, m_path), -1; },
          Outcome::InOut, ELOOP, "I/O error " + std::to_string(ELOOP) },
        { "a folder", [&] { return fs::create_directory(m_path), -1; }, Outcome::InOut, 5,
          "File access denied" },
    };
    for (const auto &c : cases) {
        std::error_code ignored;
        fs::remove(m_path, ignored);
        const int kept = c.make();
        ASSERT_NE(kept, -2) << c.name;
        const Outcome outcome = load();
        if (kept >= 0)
            ::close(kept);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_TRUE(m_table->player[1].empty()) << c.name;
    }
}

// A file that holds more than its size says, as one that grows while it is read does: the
// environment of a process, which the system reports as an empty file.
TEST_F(HostileDatabase, FileLargerThanItsSizeSaysIsReadOnlyUpToTheLimit)
{
    // Fourteen variables of 100,000 bytes: more than the limit, less than the system allows.
    std::vector<std::string> variables;
    for (char name = 'A'; variables.size() < 14; ++name)
        variables.push_back(std::string(1, name) + "=" + std::string(100'000, 'x'));
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    char sleep[] = "sleep", seconds[] = "60";
    char *arguments[] = { sleep, seconds, nullptr };

    int started[2];
    ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execve("/bin/sleep", arguments, environment.data());
        ::_exit(127);
    }
    ::close(started[1]);
    char c;
    // The pipe closes once the child runs sleep with its new environment.
    ASSERT_EQ(::read(started[0], &c, 1), 0);
    ::close(started[0]);

    fs::create_symlink("/proc/" + std::to_string(child) + "/environ", m_path);
    struct stat info;
    EXPECT_EQ(::stat(m_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    Outcome outcome;
    const auto growth = test::peakGrowth([&] { outcome = load(); });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    EXPECT_EQ(outcome.kind, Outcome::Own);
    EXPECT_EQ(outcome.message,
              "The file " + m_path + " is too large: more than the limit of "
                  + std::to_string(kMaxDatabaseBytes) + " bytes");
    if (growth)
        EXPECT_LT(*growth, kMemoryBound);
}

// Runs the load in a child that has given up root for nobody's rights (CI runs as root, which
// reads everything), and reports the outcome through a pipe.
Outcome outcomeWithoutPrivileges(const std::function<Outcome()> &load)
{
    const auto report = test::reportAsNobody([&] {
        const Outcome outcome = load();
        return std::to_string(outcome.kind) + " " + std::to_string(outcome.rows) + " "
            + std::to_string(outcome.code) + " " + outcome.message;
    });
    if (!report)
        return { Outcome::Other, -1, 0, "the child did not report" };
    Outcome outcome;
    int kind = Outcome::Other;
    std::istringstream in(*report);
    in >> kind >> outcome.rows >> outcome.code;
    outcome.kind = Outcome::Kind(kind);
    std::getline(in >> std::ws, outcome.message);
    return outcome;
}

TEST_F(HostileDatabase, UnreadableDatabaseIsAccessDenied)
{
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_exec);
    put(row("a"));
    static const struct
    {
        const char *name;
        fs::perms perms;
        Outcome::Kind kind;
        int code;
        const char *message;
    } cases[] = {
        // The same child reads a file it may read: the denial comes from the file alone.
        { "readable", fs::perms::owner_all | fs::perms::others_read, Outcome::Loaded, 0, "" },
        { "no permission", fs::perms::none, Outcome::InOut, 5, "File access denied" },
        { "write only", fs::perms::owner_all | fs::perms::others_write, Outcome::InOut, 5,
          "File access denied" },
    };
    for (const auto &c : cases) {
        fs::permissions(m_path, c.perms);
        const Outcome outcome = outcomeWithoutPrivileges([this] { return load(); });
        EXPECT_EQ(outcome.kind, c.kind) << c.name << ": " << outcome.message;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
    }
}

} // namespace
} // namespace quindle

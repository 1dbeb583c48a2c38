// Player databases nobody would write on purpose: huge, binary, endless lines, unreadable,
// not files at all. Each one loads or ends the load with one of the runtime's errors; none
// crashes or hangs the loader, and what it leaves in the table fits what it reports.

#include "core/errors.h"
#include "core/playertable.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(HostileDatabase, EachLoadsOrEndsWithItsError)
{
    const std::string megabyte(1 << 20, 'M');
    const std::string tabs(100'000, '\t');
    static const std::regex anyRuntimeError(
        R"(List index out of bounds \(\d+\)|''[\s\S]*'' is not a valid integer value|)"
        R"(The player database holds more than 450 players; only the first 450 were loaded)");
    const struct
    {
        const char *name;
        std::string bytes;
        Outcome::Kind kind;
        int rows; // Loaded only
        std::string message; // empty: any of the runtime's messages
    } cases[] = {
        { "10 MB of random bytes", randomBytes(10 << 20, 1), Outcome::Other, 0, "" },
        { "10 MB of random bytes, other seed", randomBytes(10 << 20, 2), Outcome::Other, 0, "" },
        { "10 MB of valid rows",
          [] {
              std::string rows;
              for (int k = 0; rows.size() < (10u << 20); ++k)
                  rows += row("Player " + std::to_string(k)) + "\r\n";
              return rows;
          }(),
          Outcome::Own, 0,
          "The player database holds more than 450 players; only the first 450 were loaded" },
        { "a 1 MB name", row(megabyte) + "\r\n" + row("next"), Outcome::Loaded, 2, "" },
        { "a 1 MB line without a tab", megabyte, Outcome::List, 0, "List index out of bounds (1)" },
        { "a 1 MB rating", row("a").replace(row("a").rfind('\t') + 1, 2, megabyte),
          Outcome::Convert, 0,
          "''" + megabyte.substr(0, 64) + "\u2026'' is not a valid integer value" },
        { "a 1 MB quoted field never closed", "\"" + megabyte, Outcome::List, 0,
          "List index out of bounds (1)" },
        { "a 1 MB run of quotes", std::string(1 << 20, '"'), Outcome::List, 0,
          "List index out of bounds (1)" },
        { "100,000 tabs", tabs, Outcome::Convert, 0, "'''' is not a valid integer value" },
        { "100,000 tabs after a row", row("a") + tabs + "\r\n" + row("b"), Outcome::Loaded, 2, "" },
        { "100,000 empty lines", std::string(100'000, '\n'), Outcome::List, 0,
          "List index out of bounds (0)" },
        { "a file of zero bytes", std::string(4096, '\0'), Outcome::List, 0,
          "List index out of bounds (1)" },
        { "0x98 as a rating", row("a").replace(row("a").rfind('\t') + 1, 2, "\x98"),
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
          Outcome::Loaded, 1, "" },
    };
    for (const auto &c : cases) {
        put(c.bytes);
        const Outcome outcome = load();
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
        else
            EXPECT_TRUE(outcome.message == c.message)
                << c.name << ": " << outcome.message.substr(0, 200);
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

TEST_F(HostileDatabase, SpecialFilesLoadNothingOrFail)
{
    // A pipe nobody writes to reads as an empty file; it must not wait for a writer.
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0644), 0);
    Outcome outcome = load();
    EXPECT_EQ(outcome.kind, Outcome::Loaded);
    EXPECT_EQ(outcome.rows, 0);

    fs::remove(m_path);
    fs::create_symlink("/dev/null", m_path);
    outcome = load();
    EXPECT_EQ(outcome.kind, Outcome::Loaded) << "/dev/null";
    EXPECT_EQ(outcome.rows, 0) << "/dev/null";

    // A device that never ends is refused long before memory runs out.
    fs::remove(m_path);
    fs::create_symlink("/dev/zero", m_path);
    outcome = load();
    EXPECT_EQ(outcome.kind, Outcome::Own) << "/dev/zero";
    EXPECT_EQ(outcome.message, "The file " + m_path + " does not end: it is not an ordinary file");

    fs::remove(m_path);
    fs::create_symlink(kPlayerDatabase, m_path); // a link to itself
    outcome = load();
    EXPECT_EQ(outcome.kind, Outcome::InOut) << "a link loop";
    EXPECT_EQ(outcome.message, "I/O error " + std::to_string(ELOOP)) << "a link loop";

    fs::remove(m_path);
    fs::create_directory(m_path);
    outcome = load();
    EXPECT_EQ(outcome.code, 5) << "a folder";
    EXPECT_EQ(outcome.message, "File access denied") << "a folder";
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

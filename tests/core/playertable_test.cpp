/*
 * Tests loading the tab-separated player database into a PlayerTable. Helpers build rows whose
 * values follow from the row number, the fixture writes them to a file in a temporary folder and
 * loads it, and the checks then compare the table entry by entry, often including those that must
 * still be free. Entries count from 1, and the counters are expected to stop one past the last
 * complete row, whether the load ends well or fails. Failing loads are checked for the error and
 * for what was stored before it.
 */
#include "core/playertable.h"

#include "core/errors.h"
#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quindle {
namespace {

namespace fs = std::filesystem;

using Fields = std::vector<std::string>;

// The sixteen fields of row k: every value tells its row and field apart.
Fields rowFields(int k)
{
    static const char *const clubs[] = { "ATL", "BOS", "WAS" };
    Fields fields = { "Player " + std::to_string(k), clubs[k % 3], "G" };
    // Field f of row k is k * 100 + f, so row 3 holds 303 to 315. As f stays below 100, a rating
    // stored in the wrong row or column cannot equal the expected one.
    for (int f = 3; f <= 15; ++f)
        fields.push_back(std::to_string(k * 100 + f));
    return fields;
}

std::string joinTabs(const Fields &fields)
{
    std::string line;
    for (std::size_t n = 0; n < fields.size(); ++n)
        line += (n ? "\t" : "") + fields[n];
    return line;
}

std::string rows(int first, int last, const char *lineEnd = "\r\n")
{
    std::string text;
    for (int k = first; k <= last; ++k)
        text += joinTabs(rowFields(k)) + lineEnd;
    return text;
}

// Entry k holds the first `stored` of `fields` and is free after them.
void expectEntry(const PlayerTable &table, int k, const Fields &fields, int stored = 16)
{
    SCOPED_TRACE("entry " + std::to_string(k));
    const std::string *texts[] = { &table.player[k], &table.plteam[k], &table.postn[k] };
    // The comparison with `stored` guards the index, which lets expectFreeFrom pass an empty list
    // with 0 stored. A free entry has empty texts and zero ratings.
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(*texts[f], f < stored ? fields[f] : "") << "field " << f;
    for (int f = 3; f <= 15; ++f) {
        std::int32_t expected = f < stored ? std::stoi(fields[f]) : 0;
        // The three texts come first in a row, so kRatingFields[0] belongs to field 3.
        EXPECT_EQ((table.*kRatingFields[f - 3])[k], expected) << "field " << f;
    }
}

void expectFreeFrom(const PlayerTable &table, int first)
{
    // Entries run from 1 to kMaxPlayers, so the bound is inclusive.
    for (int k = first; k <= kMaxPlayers; ++k)
        expectEntry(table, k, {}, 0);
}

class LoadPlayers : public ::testing::Test
{
protected:
    // Must stay declared before m_dir and m_path, which are initialised from it in this order.
    test::TempFolder m_temp;
    const fs::path &m_dir = m_temp.path();
    std::string m_path = (m_dir / kPlayerDatabase).string();

    void writeDatabase(const std::string &bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before load() opens the file. Binary mode keeps line ends and Ctrl-Z as given, and
        // opening truncates what an earlier case wrote.
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    int load() { return loadPlayers(*table, m_path, counters); }

    std::unique_ptr<PlayerTable> table = std::make_unique<PlayerTable>();
    LoadCounters counters;
};

TEST_F(LoadPlayers, FieldsGoToTheirColumns)
{
    writeDatabase("Name\tATL\tC\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\r\n");
    ASSERT_EQ(load(), 1);
    const PlayerTable &t = *table;
    EXPECT_EQ(t.player[1], "Name");
    EXPECT_EQ(t.plteam[1], "ATL");
    EXPECT_EQ(t.postn[1], "C");
    // The columns are named one by one here, while expectEntry goes through kRatingFields; this
    // pins each field to its column without relying on the order of that array.
    const std::int32_t ratings[]
        = { t.pass[1],   t.dribl[1],   t.shot1[1],  t.shot2[1], t.shot3[1], t.otbor[1], t.blok[1],
            t.podbor[1], t.skorost[1], t.vynosl[1], t.mow[1],   t.forma[1], t.moral[1] };
    for (int f = 3; f <= 15; ++f)
        EXPECT_EQ(ratings[f - 3], f) << "field " << f;
    EXPECT_TRUE(t.player[0].empty()) << "entry 0 is never used";
}

TEST_F(LoadPlayers, EmptyFileLoadsNoPlayer)
{
    writeDatabase("");
    EXPECT_EQ(load(), 0);
    // With no row stored, both counters stand at the first entry.
    EXPECT_EQ(counters.i, 1);
    EXPECT_EQ(counters.zapisi, 1);
    expectFreeFrom(*table, 1);
}

// Neither a final line end nor a Ctrl-Z may count as one more, empty line, since an empty line
// makes the load fail.
TEST_F(LoadPlayers, EveryLayoutOfLineEndsLoadsTheSameRows)
{
    static const struct
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        { "CR LF", rows(1, 3) },
        { "LF", rows(1, 3, "\n") },
        { "no final line end", rows(1, 3).substr(0, rows(1, 3).size() - 2) },
        { "Ctrl-Z after the last line", rows(1, 3) + "\x1A" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left by the previous case would satisfy the checks below even if this load stored
        // nothing.
        table = std::make_unique<PlayerTable>();
        writeDatabase(c.bytes);
        EXPECT_EQ(load(), 3);
        EXPECT_EQ(counters.i, 4);
        EXPECT_EQ(counters.zapisi, 4);
        for (int k = 1; k <= 3; ++k)
            expectEntry(*table, k, rowFields(k));
        expectFreeFrom(*table, 4);
    }
}

TEST_F(LoadPlayers, FieldsAreTakenAsWritten)
{
    writeDatabase(
        // 17 fields: the last is dropped.
        joinTabs(rowFields(1))
        + "\textra\r\n"
        // A club code with a leading blank, a negative, a blank-led and a hexadecimal rating.
        + "Blank\t ATL\tF\t-5\t 7\t$1F\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
        // A quoted name holding a tab.
        + "\"O\"\"Neal\tJr\"\tBOS\tC\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\r\n"
        // Windows-1251 Cyrillic: Иван, ЦФ.
        + "\xC8\xE2\xE0\xED\tWAS\t\xD6\xD4\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n");
    ASSERT_EQ(load(), 4);
    expectEntry(*table, 1, rowFields(1));
    // The text keeps its leading blank, while the rating \" 7\" below reads as 7 and $1F as 1 * 16
    // + 15 = 31.
    EXPECT_EQ(table->plteam[2], " ATL");
    EXPECT_EQ(table->pass[2], -5);
    EXPECT_EQ(table->dribl[2], 7);
    EXPECT_EQ(table->shot1[2], 31);
    EXPECT_EQ(table->player[3], "O\"Neal\tJr");
    EXPECT_EQ(table->plteam[3], "BOS");
    EXPECT_EQ(table->moral[3], 13);
    // The load converts the Windows-1251 bytes, so the entry equals the readable text and not the
    // bytes in the file.
    EXPECT_EQ(table->player[4], "Иван");
    EXPECT_EQ(table->postn[4], "ЦФ");
}

TEST_F(LoadPlayers, ExactlyAFullTable)
{
    // The last row has its line end and nothing follows, so a full table alone is no error.
    writeDatabase(rows(1, kMaxPlayers));
    EXPECT_EQ(load(), kMaxPlayers);
    EXPECT_EQ(counters.zapisi, kMaxPlayers + 1);
    for (int k = 1; k <= kMaxPlayers; ++k)
        expectEntry(*table, k, rowFields(k));
}

// What follows a full table: another player ends the load with the program's own error, an
// empty line fails on its first field like any empty line. Entries 1 to 450 stay either way.
TEST_F(LoadPlayers, LineAfterAFullTableEndsTheLoadKeepingTheFirst450)
{
    const struct
    {
        const char *name;
        std::string after; // what follows the 450 rows and their line ends
        std::string message;
    } cases[] = {
        { "a 451st player", rows(kMaxPlayers + 1, kMaxPlayers + 2),
          "The player database holds more than 450 players; only the first 450 were loaded" },
        { "a 451st line with one field", "Z",
          "The player database holds more than 450 players; only the first 450 were loaded" },
        { "an empty line", "\r\n", "List index out of bounds (0)" },
        { "an empty line, then a player", "\r\n" + rows(kMaxPlayers + 1, kMaxPlayers + 1),
          "List index out of bounds (0)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        table = std::make_unique<PlayerTable>();
        // The 451 left by the previous case would otherwise pass for this one's result.
        counters = {};
        writeDatabase(rows(1, kMaxPlayers) + c.after);
        try {
            load();
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(counters.i, kMaxPlayers + 1);
        EXPECT_EQ(counters.zapisi, kMaxPlayers + 1);
        for (int k = 1; k <= kMaxPlayers; ++k)
            expectEntry(*table, k, rowFields(k));
    }
}

// Row 3 fails; rows 1 and 2 stay complete and entry 3 keeps the fields before the failure.
TEST_F(LoadPlayers, FailingRowKeepsWhatWasStoredBeforeIt)
{
    auto withField = [](int f, const std::string &value) {
        Fields fields = rowFields(3);
        fields[f] = value;
        return joinTabs(fields);
    };
    Fields fifteen = rowFields(3);
    // Without its last field the row ends at index 14, so the load fails asking for index 15.
    fifteen.pop_back();
    Fields two(fifteen.begin(), fifteen.begin() + 2);

    const struct
    {
        const char *name;
        std::string line;
        const char *message;
        int stored; // fields stored before the failure
    } cases[] = {
        { "empty line", "", "List index out of bounds (0)", 0 },
        { "single field", "Player 3", "List index out of bounds (1)", 1 },
        { "two fields", joinTabs(two), "List index out of bounds (2)", 2 },
        { "fifteen fields", joinTabs(fifteen), "List index out of bounds (15)", 15 },
        { "letter in field 7", withField(7, "x"), "''x'' is not a valid integer value", 7 },
        { "empty field 3", withField(3, ""), "'''' is not a valid integer value", 3 },
        { "blank after field 15", withField(15, "315 "), "''315 '' is not a valid integer value",
          15 },
        { "out of range in field 10", withField(10, "2147483648"),
          "''2147483648'' is not a valid integer value", 10 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        table = std::make_unique<PlayerTable>();
        // The good rows 4 and 5 show that the load stops at the failing row: had it gone on, the
        // counters or the entries from 3 on would differ.
        writeDatabase(rows(1, 2) + c.line + "\r\n" + rows(4, 5));
        try {
            load();
            // Unlike FAIL, this does not leave the test, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(counters.i, 3);
        EXPECT_EQ(counters.zapisi, 3);
        expectEntry(*table, 1, rowFields(1));
        expectEntry(*table, 2, rowFields(2));
        // With \"x\" in field 7, fields 0 to 6 hold row 3's values and fields 7 to 15 are still
        // empty or zero.
        expectEntry(*table, 3, rowFields(3), c.stored);
        expectFreeFrom(*table, 4);
    }
}

TEST_F(LoadPlayers, TrailingEmptyLineFailsAfterEveryRow)
{
    // rows() already ends the third line, so the extra CR LF makes an empty fourth one.
    writeDatabase(rows(1, 3) + "\r\n");
    try {
        load();
        FAIL() << "no error";
    } catch (const ListError &error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (0)");
    }
    EXPECT_EQ(counters.zapisi - 1, 3);
    for (int k = 1; k <= 3; ++k)
        expectEntry(*table, k, rowFields(k));
    expectFreeFrom(*table, 4);
}

TEST_F(LoadPlayers, UnreadableDatabaseStoresNothing)
{
    static const struct
    {
        const char *name;
        bool makeFolder;
        int code;
        const char *message;
    } cases[] = {
        { "missing file", false, 2, "The specified file was not found" },
        { "a folder in its place", true, 5, "File access denied" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what stands at the path, file or folder, and does nothing when there is none.
        fs::remove_all(m_path);
        if (c.makeFolder)
            fs::create_directory(m_path);
        try {
            load();
            ADD_FAILURE() << "no error";
        } catch (const InOutError &error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(counters.zapisi, 1);
        expectFreeFrom(*table, 1);
    }
}

} // namespace
} // namespace quindle

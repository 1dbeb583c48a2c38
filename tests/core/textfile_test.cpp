/*
 * Checks that TextReader cuts Windows-1251 bytes into decoded lines and that TextWriter turns text
 * into such bytes. The rules for line ends, Ctrl-Z and decoding are tried on bytes in memory,
 * through fromBytes. The file tests then write bytes to a temporary folder and mostly compare the
 * result with the in-memory reader, which so serves as their reference. Failures to open are told
 * apart by the code in InOutError, and a file over the size limit by the message of a
 * RuntimeError.
 */
#include "core/textfile.h"

#include "core/errors.h"
#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quindle {
namespace {

namespace fs = std::filesystem;

// Takes the reader by value and uses it up, so callers pass a temporary or move theirs in. eof()
// is asked before each read because readLine() at the end gives an empty string, which would count
// as a line here.
std::vector<std::string> readAll(TextReader reader)
{
    std::vector<std::string> lines;
    while (!reader.eof())
        lines.push_back(reader.readLine());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReader, LineEnds)
{
    // LF alone ends a line, and a CR is dropped wherever it stands: "a\n\rb" gives a and b. An LF
    // at the very end starts no further line, so "a\r\n\r\n" is a and one empty line, not two.
    static const struct
    {
        const char *name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        { "LF", "a\nb\n", { "a", "b" } },
        { "CR LF", "a\r\nb\r\n", { "a", "b" } },
        { "mixed LF and CR LF", "a\r\nb\nc\r\n", { "a", "b", "c" } },
        { "no final line end", "a\r\nb", { "a", "b" } },
        { "trailing empty line", "a\r\n\r\n", { "a", "" } },
        { "empty file", "", {} },
        { "only a line end", "\r\n", { "" } },
        { "blank lines inside", "a\n\n\nb", { "a", "", "", "b" } },
        { "lone CR inside a line", "a\rb\r\n", { "ab" } },
        { "lone CR at the end of the file", "a\r", { "a" } },
        { "CR CR LF", "a\r\r\nb", { "a", "b" } },
        { "LF CR", "a\n\rb", { "a", "b" } },
        { "line of CRs", "\r\r\r\nb", { "", "b" } },
        { "tabs and blanks kept", " a\t \r\n", { " a\t " } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAll(TextReader::fromBytes(c.bytes)), c.lines) << c.name;
}

TEST(TextReader, CtrlZEndsTheFile)
{
    // Text before the mark on its line still counts as a line, but a mark at the start of a line
    // adds no empty one. The literals are broken after \x1A because a hex escape would take the b
    // that follows as another digit.
    static const struct
    {
        const char *name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        { "after the last line", "a\r\nb\r\n\x1A", { "a", "b" } },
        { "before a further line",
          "a\r\n\x1A"
          "b\r\n",
          { "a" } },
        { "alone", "\x1A", {} },
        { "inside a line",
          "a\x1A"
          "b\r\nc\r\n",
          { "a" } },
        { "after a last line without line end", "a\x1A", { "a" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAll(TextReader::fromBytes(c.bytes)), c.lines) << c.name;
}

TEST(TextReader, DecodesLinesFromWindows1251)
{
    // Each byte is decoded by itself, so a UTF-8 byte-order mark is not skipped. Windows-1251
    // assigns no character to 0x98; it comes through as U+0098 instead of being lost.
    static const struct
    {
        const char *name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        { "Cyrillic", "\xC8\xE2\xE0\xED\t\xD6\r\n", { "Иван\tЦ" } },
        { "byte-order mark as three characters", "\xEF\xBB\xBFName\r\n", { "п»їName" } },
        { "every upper-half byte", "\x80\x98\xA0\xFF", { "Ђ\u0098\u00A0я" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAll(TextReader::fromBytes(c.bytes)), c.lines) << c.name;
}

TEST(TextReader, HasNoLineLengthLimit)
{
    const std::string longLine(100000, 'x');
    EXPECT_EQ(readAll(TextReader::fromBytes(longLine + "\r\n" + longLine)),
              Lines({ longLine, longLine }));
}

TEST(TextReader, ReadingPastTheEndGivesEmptyLines)
{
    TextReader reader = TextReader::fromBytes("a");
    EXPECT_EQ(reader.readLine(), "a");
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_TRUE(reader.eof());
}

TEST(TextReader, ReusedBufferHoldsOnlyTheNewLine)
{
    // The longer line comes first, so text left over from it would show in the second result.
    TextReader reader = TextReader::fromBytes("a long first line\r\nb\r\n");
    std::string line;
    reader.readLine(line);
    reader.readLine(line);
    EXPECT_EQ(line, "b");
}

// Each test works in a folder of its own, removed afterwards.
class TextReaderFile : public ::testing::Test
{
protected:
    // Must stay declared before m_dir, which is bound to the path inside it: members are
    // initialised in the order of declaration.
    test::TempFolder m_temp;
    const fs::path &m_dir = m_temp.path();

    std::string path(const std::string &name) const { return (m_dir / name).string(); }
    std::string write(const std::string &name, const std::string &bytes) const
    {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before a reader opens it. Binary mode keeps Windows from turning LF into CR LF. A former
        // file of that name is emptied first, which lets the loops reuse one name.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    // Gives 0 when the file opens. An exception of another type is not caught and fails the test.
    static int errorCode(const std::string &path)
    {
        try {
            TextReader reader(path);
        } catch (const InOutError &error) {
            return error.code();
        }
        return 0;
    }
};

TEST_F(TextReaderFile, ReadsTheFileLikeTheSameBytesInMemory)
{
    // Decoding, a lone CR and the end mark in one file: the lines are Иван, bc and d, and the e
    // after the mark is not read.
    const std::string bytes = "\xC8\xE2\xE0\xED\r\nb\rc\nd\x1A"
                              "e";
    EXPECT_EQ(readAll(TextReader(write("players.dbm", bytes))),
              readAll(TextReader::fromBytes(bytes)));
    EXPECT_EQ(readAll(TextReader(write("empty.dbm", ""))), Lines {});
}

// The file is read a block of 64 KiB at a time; line ends, CRs and the Ctrl-Z mark on either
// side of a block's end read as they do in memory.
TEST_F(TextReaderFile, ReadsAcrossBlocksLikeTheSameBytesInMemory)
{
    constexpr std::size_t kBlock = 64 * 1024;
    // Puts the first of the given bytes exactly at the offset. With kBlock - 1 a CR is the last
    // byte of the first block and its LF the first byte of the second.
    const auto at = [](std::size_t offset, const std::string &bytes) {
        return std::string(offset, 'a') + bytes + "\r\nlast";
    };
    const struct
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        { "CR LF split by the block end", at(kBlock - 1, "\r\nb") },
        { "LF first in the next block", at(kBlock, "\nb") },
        { "lone CR at the block end", at(kBlock - 1, "\rb") },
        { "Ctrl-Z first in the next block",
          at(kBlock,
             "\x1A"
             "b") },
        { "Ctrl-Z in the third block",
          at(2 * kBlock + 5,
             "\x1A"
             "b") },
        { "a line of three blocks", std::string(3 * kBlock + 7, 'x') + "\r\ny" },
        { "many short lines",
          [] {
              std::string lines;
              // The numbers grow longer and every third line ends in a bare LF, so the block ends
              // fall at varying places within the lines.
              for (int n = 0; lines.size() < 5 * kBlock; ++n)
                  lines += std::to_string(n) + (n % 3 ? "\r\n" : "\n");
              return lines;
          }() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAll(TextReader(write("blocks.dbm", c.bytes))),
                  readAll(TextReader::fromBytes(c.bytes)))
            << c.name;
}

TEST_F(TextReaderFile, FileOverTheLimitIsRefusedBeforeReading)
{
    // The limit itself is still allowed: 1000 bytes pass a limit of 1000, and 1001 do not.
    static const struct
    {
        const char *name;
        std::size_t size, limit;
        bool refused;
    } cases[] = {
        { "empty, no room", 0, 0, false },     { "one byte, no room", 1, 0, true },
        { "at the limit", 1000, 1000, false }, { "one byte over", 1001, 1000, true },
        { "far over", 1 << 20, 1000, true },
    };
    for (const auto &c : cases) {
        const std::string file = write("sized.dbm", std::string(c.size, 'x'));
        try {
            TextReader reader(file, c.limit);
            // Reached only if the constructor did not throw, so a file accepted by mistake fails
            // here and one refused by mistake fails in the handler.
            EXPECT_FALSE(c.refused) << c.name;
            EXPECT_EQ(readAll(std::move(reader)),
                      c.size ? Lines { std::string(c.size, 'x') } : Lines {})
                << c.name;
        } catch (const RuntimeError &error) {
            EXPECT_TRUE(c.refused) << c.name;
            EXPECT_EQ(error.what(),
                      "The file " + file + " is too large: " + std::to_string(c.size)
                          + " bytes, more than the limit of " + std::to_string(c.limit) + " bytes")
                << c.name;
        }
    }
}

TEST_F(TextReaderFile, MissingFileIsNotFound)
{
    try {
        TextReader reader(path("missing.dbm"));
        FAIL() << "no error";
    } catch (const InOutError &error) {
        EXPECT_EQ(error.code(), 2);
        EXPECT_STREQ(error.what(), "The specified file was not found");
    }
}

TEST_F(TextReaderFile, OpeningFailuresCarryTheirCodes)
{
    fs::create_directory(path("folder"));
    write("plain", "x");
    // On Unix a plain open for reading succeeds on a folder, so the constructor has to refuse it
    // by other means; it gives the same code as a file without read permission.
    EXPECT_EQ(errorCode(path("folder")), 5) << "a folder";
    EXPECT_EQ(errorCode(path("plain/inside")), 3) << "a file used as a folder";
    EXPECT_EQ(errorCode(path(std::string(300, 'n'))), 3) << "a name too long";
}

#ifndef _WIN32
// Unix permissions; Windows reads through its ACLs, which no test here changes.
TEST_F(TextReaderFile, UnreadableFileIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const std::string file = write("locked.dbm", "x");
    // The folder's rights, not the file's, decide whether the file can be deleted, so the clean-up
    // still works.
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(errorCode(file), 5);
}

#endif

TEST(TextWriter, WritesWindows1251WithCrLfAndTruthValues)
{
    // Nothing is put between two writes, and an empty string adds no bytes. Line ends come from
    // endLine() alone: the second of two in a row makes a blank line, and the last line, without
    // one, stays open.
    TextWriter writer;
    writer.write("Состав");
    writer.write(true);
    writer.endLine();
    writer.write("");
    writer.write(false);
    writer.endLine();
    writer.endLine();
    // Windows-1251 has no é, so a plain e is written, while the dash and the № have bytes of their
    // own, 0x96 and 0xB9.
    writer.write("café – №1");
    EXPECT_EQ(writer.bytes(),
              "\xD1\xEE\xF1\xF2\xE0\xE2TRUE\r\nFALSE\r\n\r\ncafe \x96 \xB9"
              "1");
}

} // namespace
} // namespace quindle

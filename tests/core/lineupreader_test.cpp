/*
 * Checks that a lineup file of 173 lines is read back into the SheetValues it was written from, or
 * is refused with the exact line and reason. Most tests run values through composeLineup and
 * encodeLineup to get the bytes a save writes, alter a line or the line ends, and hand the result
 * to parseLineup in memory; the others put a file in a TempFolder and go through readLineup. What
 * is read is compared with the starting values less the club, or encoded again and compared byte
 * for byte. The tests share only constants and helpers, so they may run in any order.
 */
#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "core/lineupreader.h"
#include "lineuproundtrip.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {
namespace {

namespace fs = std::filesystem;

// Composes the lines as UTF-8 and encodes them to CP1251 with CR LF ends, so a test can compare
// what was read with a file at the level of bytes.
std::string bytesOf(const SheetValues &values)
{
    return encodeLineup(composeLineup(values));
}

// The values a file can give back: all but the club, which is only in the file's name.
SheetValues withoutClub(SheetValues values)
{
    // Slot 156 holds the club. It has to be emptied on the expected side of a comparison, because
    // parseLineup has no line to fill it from.
    values.list[156].clear();
    return values;
}

// Free texts built from pieces that look like the file's own fixed texts, Cyrillic and the
// separators among them.
std::string freeText(std::mt19937 &random)
{
    // Pieces such as "-", "=" and " счет " are also what joins values on composite lines, so a
    // random value can make its line readable in several ways. That is what drives some sheets
    // into the refusal.
    static const std::string pieces[]
        = { "Петров", "Ёж", "a",    " ",         "-",   "=",      " счет ",
            "счет",   "1",  "-1",   "шутер 2-3", "G1=", "TRUE",   " персонально опекать",
            "ПЛ",     "Ш2", "(SF)", "№ 5",       "\t",  "--G1--", "таймауты " };
    std::string text;
    // Draws 0 to 3 pieces. With 0 the text stays empty, so empty fields are covered as well.
    for (std::size_t n = random() % 4; n > 0; --n)
        text += pieces[random() % std::size(pieces)];
    return text;
}

TEST(LineupReader, RoundTripOfRandomSheets)
{
    // These totals guard against a hollow pass: if the random texts stopped producing ambiguous
    // lines, the loop would still succeed while testing only the easy path.
    int refused = 0;
    int decided = 0;
    for (unsigned seed = 0; seed < 3000; ++seed) {
        // A new generator for each seed makes every sheet independent of the ones before it, so
        // the seed printed with a failure is enough to rebuild that sheet alone.
        std::mt19937 random(seed);
        // Both callbacks draw from the same generator, so the numbers and the free texts of a
        // sheet come from one sequence, fixed by the seed.
        const test::RoundTrip result = test::roundTrip(test::randomSheet(
            [&](std::size_t n) { return random() % n; }, [&] { return freeText(random); }));
        // An empty fault is wanted from each sheet, including those that end in a refusal; a
        // refusal is counted below and is not in itself a failure.
        EXPECT_EQ(result.fault, "") << "seed " << seed;
        refused += result.refused;
        decided += result.linesDecided;
    }
    // Both ways out were taken, so the property says something about each.
    EXPECT_GT(refused, 0);
    EXPECT_GT(decided, 0);
}

// The unaltered file that the malformed and odd variants are cut from. It is constant, and tests
// change their own copies.
const std::string kDesignedFile = bytesOf(SheetValues::designed());

// Loads a UTF-8 file from the test data folder and converts it to CP1251, the encoding parseLineup
// expects. A file that cannot be opened gives an empty text, which then shows up as a parse
// failure in the test.
std::string fixture(const char *name)
{
    // Binary mode keeps the LF ends as they are on disk, on every platform.
    std::ifstream in(fs::path(QUINDLE_TEST_DATA) / name, std::ios::binary);
    std::string text { std::istreambuf_iterator<char>(in), {} };
    return toCp1251(text);
}

TEST(LineupReader, ReadsTheFixtures)
{
    // The fixtures are UTF-8 with LF line ends, as the reader also takes them.
    EXPECT_EQ(parseLineup(fixture("lineup_designed.txt"), "x"),
              withoutClub(SheetValues::designed()));
    SheetValues changed = parseLineup(fixture("lineup_changed.txt"), "x");
    // The changed values spell their own control numbers, so a value read into a neighbouring slot
    // is noticed at once.
    EXPECT_EQ(changed.list[1], "ComboBox1");
    EXPECT_EQ(changed.list[111], "ComboBox111");
    EXPECT_EQ(changed.text[5], "Edit5");
    EXPECT_EQ(changed.text[11], "Edit11");
    EXPECT_EQ(changed.text[15], "Edit15");
    EXPECT_TRUE(changed.check[1]);
    EXPECT_FALSE(changed.check[10]);
    std::string saved = bytesOf(changed);
    // A save writes CR LF and the fixture has LF only, so the carriage returns are dropped before
    // the two are compared.
    std::erase(saved, '\r');
    EXPECT_EQ(saved, fixture("lineup_changed.txt"));
}

// Replaces line `number` (from 1) of the designed file.
std::string withLine(int number, const std::string &utf8)
{
    std::vector<std::string> lines = composeLineup(SheetValues::designed());
    lines[std::size_t(number - 1)] = utf8;
    return encodeLineup(lines);
}

TEST(LineupReader, LineEnds)
{
    static const struct
    {
        const char *name;
        // Takes the bytes by value, so each case edits a copy and kDesignedFile stays whole for
        // the next one.
        std::function<std::string(std::string)> change;
    } cases[] = {
        { "CR LF", [](std::string bytes) { return bytes; } },
        { "no final line end",
          [](std::string bytes) { return bytes.substr(0, bytes.size() - 2); } },
        { "LF only",
          [](std::string bytes) {
              std::erase(bytes, '\r');
              return bytes;
          } },
        { "LF only, no final line end",
          [](std::string bytes) {
              std::erase(bytes, '\r');
              bytes.pop_back();
              return bytes;
          } },
        { "mixed", [](std::string bytes) { return bytes.replace(bytes.find("\r\n"), 2, "\n"); } },
    };
    // The way lines end must not leak into the values: a carriage return left on a line would make
    // this comparison fail.
    for (const auto &c : cases)
        EXPECT_EQ(parseLineup(c.change(kDesignedFile), "x"), withoutClub(SheetValues::designed()))
            << c.name;
}

// Composite lines whose values hold the separator: what is read, or the refusal.
TEST(LineupReader, ValuesHoldingTheSeparator)
{
    // A line can be cut wherever its separator occurs. "таймауты 1-2-0-0-7" has four dashes where
    // four values need three, so it could be "1-2", 0, 0, 7 or 1, "2-0", 0, 7, and is refused.
    // "таймауты -1-0-0-7" has four dashes too, yet is read, with its first value taken as -1. The
    // list of expected values need not name each value on the line.
    static const struct
    {
        const char *name;
        int line;
        std::string text;
        std::vector<std::pair<ControlRef, std::string>> read; // empty: refused
    } cases[] = {
        { "a timeout limit -1",
          137,
          "таймауты -1-0-0-7",
          { { { Kind::Text, 12 }, "-1" },
            { { Kind::Text, 13 }, "0" },
            { { Kind::Text, 15 }, "7" } } },
        { "two negative limits",
          137,
          "таймауты -1--1-0-0",
          { { { Kind::Text, 12 }, "-1" },
            { { Kind::Text, 13 }, "-1" },
            { { Kind::Text, 15 }, "0" } } },
        { "a limit typed as 1-2", 137, "таймауты 1-2-0-0-7", {} },
        { "a lone dash among empty limits", 137, "таймауты ----", {} },
        { "a role typed by hand",
          142,
          "G1=шутер 2-3-ПЛ-3",
          { { { Kind::List, 96 }, "шутер 2-3" },
            { { Kind::List, 97 }, "ПЛ" },
            { { Kind::List, 98 }, "3" } } },
        { "a role typed by hand, placeholders",
          173,
          "C=а-б-защита-ПБ",
          { { { Kind::List, 141 }, "а-б" }, { { Kind::List, 147 }, "защита" } } },
        { "two typed values", 142, "G1=Ф-1-ПЛ-2", {} },
        { "an empty role and a dash", 142, "G1=--3-", {} },
        { "= in a value",
          143,
          "G2=Ш=2-ПЛ-=",
          { { { Kind::List, 99 }, "Ш=2" }, { { Kind::List, 101 }, "=" } } },
        { "a score bound ending in счет",
          133,
          "x счет счет 5",
          { { { Kind::Text, 5 }, "x счет" }, { { Kind::Text, 6 }, "5" } } },
        { "счет in both bounds", 148, "a счет b счет c", {} },
        { "the marking words in the opponent",
          136,
          "Петров персонально опекать персонально опекать",
          { { { Kind::Text, 11 }, "Петров персонально опекать" } } },
        { "far too many dashes", 137, "таймауты 0-0-0-" + std::string(300, '-'), {} },
    };
    for (const auto &c : cases) {
        const std::string bytes = withLine(c.line, c.text);
        if (c.read.empty()) {
            // Reaching the line after the call means the ambiguous line was accepted, which
            // ADD_FAILURE reports; the remaining cases still run.
            try {
                parseLineup(bytes, "ATLdov.dbm");
                ADD_FAILURE() << c.name << ": read";
            } catch (const LineupFormatError &error) {
                EXPECT_EQ(error.line(), c.line) << c.name;
                // Only the reason is matched here, so the rest of the wording may change without
                // touching this table.
                EXPECT_NE(std::string(error.what()).find("more than one way"), std::string::npos)
                    << c.name << ": " << error.what();
            }
            continue;
        }
        const SheetValues values = parseLineup(bytes, "ATLdov.dbm");
        // These checks prove where the line was cut. The comparison of bytes after them cannot,
        // since any cut joins back to the same line.
        for (const auto &[control, text] : c.read)
            EXPECT_EQ(values.textOf(control), text) << c.name << ", " << controlName(control);
        // Shows that nothing on the line was lost or altered, and that the other 172 lines came
        // through as well.
        EXPECT_EQ(bytesOf(values), bytes) << c.name;
    }
}

TEST(LineupReader, MalformedFilesAreRefusedAtTheirLine)
{
    const std::string designed = kDesignedFile;
    const std::size_t line2 = designed.find("--G1--");
    // Gives the first `count` lines of the designed lineup, each with its CR LF, so a shortened
    // file ends after a whole line and the next one is missing rather than cut.
    static const auto lines = [](int count) {
        std::string bytes;
        for (const std::string &line : composeLineup(SheetValues::designed())) {
            if (count-- <= 0)
                break;
            bytes += toCp1251(line) + "\r\n";
        }
        return bytes;
    };
    const struct
    {
        const char *name;
        // The zero character case passes its length, as the literal would otherwise end at the
        // zero. The Ctrl-Z case splits its literal because the A of "ALSE" would be taken as part
        // of the hex escape.
        std::string bytes;
        int line;
        std::string message;
    } cases[] = {
        { "empty file", "", 1, "line 1 is missing: the file is empty" },
        { "172 lines", lines(172), 173,
          "line 173 is missing: the file ends after line 172 of 173" },
        { "174 lines", designed + "\r\n", 174,
          "line 174 should not be there: a lineup ends after line 173" },
        { "a line deleted", designed.substr(0, line2) + designed.substr(line2 + 8), 2,
          "line 2 should be \"--G1--\", not \"игрок\"" },
        { "marker of F1 moved", withLine(22, "--F2--"), 22,
          "line 22 should be \"--F1--\", not \"--F2--\"" },
        { "marker in lower case", withLine(132, "--ТАКТИКА1--"), 132,
          "line 132 should be \"--тактика1--\", not \"--ТАКТИКА1--\"" },
        { "check box true", withLine(10, "true"), 10,
          "line 10 should be TRUE or FALSE, not \"true\"" },
        { "check box with a blank", withLine(131, "TRUE "), 131,
          "line 131 should be TRUE or FALSE, not \"TRUE \"" },
        { "check box empty", withLine(59, ""), 59, "line 59 should be TRUE or FALSE, not \"\"" },
        { "score line without счет", withLine(166, "21 100"), 166,
          "line 166 should be 2 values joined by \" счет \", not \"21 100\"" },
        { "marking line without its words", withLine(136, "-"), 136,
          "line 136 should be a value followed by \" персонально опекать\", not \"-\"" },
        { "timeouts with three values", withLine(137, "таймауты 0-0-7"), 137,
          "line 137 should be \"таймауты \" followed by 4 values joined by \"-\", not \"таймауты "
          "0-0-7\"" },
        { "timeouts without their word", withLine(137, "0-0-0-7"), 137,
          "line 137 should be \"таймауты \" followed by 4 values joined by \"-\", not "
          "\"0-0-0-7\"" },
        { "row of another position", withLine(143, "G1=роль-защита-ПБ"), 143,
          "line 143 should be \"G2=\" followed by 3 values joined by \"-\", not "
          "\"G1=роль-защита-ПБ\"" },
        { "a zero character", withLine(3, std::string("a\0b", 3)), 3,
          "line 3 holds a zero character" },
        // A Ctrl-Z ends the file, as for the game's host.
        { "a Ctrl-Z",
          withLine(106,
                   "F\x1a"
                   "ALSE"),
          106, "line 106 should be TRUE or FALSE, not \"F\"" },
        { "saved as UTF-8", fromCp1251(designed), 132,
          "line 132 should be \"--тактика1--\", not \"" + fromCp1251("--тактика1--") + "\"" },
        { "a player database", toCp1251("Иванов\tATL\tPG\t1\t2\r\n"), 2,
          "line 2 is missing: the file ends after line 1 of 173" },
        { "a long line quoted short", withLine(2, std::string(100, 'x')), 2,
          "line 2 should be \"--G1--\", not \"" + std::string(64, 'x') + "\u2026\"" },
    };
    for (const auto &c : cases) {
        try {
            parseLineup(c.bytes, "ATLdov.dbm");
            ADD_FAILURE() << c.name << ": read";
        } catch (const LineupFormatError &error) {
            // The line is checked apart from the message, since callers can ask the error for it
            // without taking the text apart.
            EXPECT_EQ(error.line(), c.line) << c.name;
            EXPECT_EQ(error.what(), "The file ATLdov.dbm is not a lineup: " + c.message) << c.name;
        }
    }
}

// Reads raw bytes, without converting line ends or encoding, to compare a file on disk with what
// was written.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

TEST(LineupReader, ReadsAFileWithoutChangingIt)
{
    test::TempFolder folder;
    const fs::path path = folder.path() / "ATLdov.dbm";
    SheetValues values = SheetValues::designed();
    // A typed text and a negative limit make this more than the designed sheet: the timeouts line
    // becomes "таймауты -1-0-0-7", with a dash inside a value.
    values.list[3] = "плотная опека";
    values.text[12] = "-1";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its permissions and time are taken.
    std::ofstream(path, std::ios::binary) << bytesOf(values);
    fs::permissions(path, fs::perms::owner_read);
    // Taken after the last change the test itself makes, so a later difference can come only from
    // readLineup.
    const auto modified = fs::last_write_time(path);
    EXPECT_EQ(readLineup(path.string()), withoutClub(values));
    EXPECT_EQ(readFile(path), bytesOf(values));
    EXPECT_EQ(fs::last_write_time(path), modified);
    // Reading must not leave a backup, lock or temporary file beside the lineup either.
    EXPECT_EQ(folder.entries(), std::set<std::string> { "ATLdov.dbm" });
}

// Gives the slot itself, so a test can assign to it. Whatever is not Kind::Text is looked up in
// the list values, so a check box must not be passed in.
std::string &valueOf(SheetValues &values, ControlRef control)
{
    return control.kind == Kind::Text ? values.text[control.number] : values.list[control.number];
}

// The value at `character` characters, Cyrillic: one byte each in the file, two in UTF-8.
std::string longValue(int characters)
{
    // Twice as many bytes as characters makes a limit counted in UTF-8 bytes show: it would refuse
    // a value already at 16384 characters instead of 32768.
    std::string text;
    for (int n = 0; n < characters; ++n)
        text += "ж";
    return text;
}

// A value as long as a field can hold is read; one character more could never have been typed
// or saved, and refuses the file at its line.
TEST(LineupReader, ValuesLongerThanAFieldCanHoldAreRefused)
{
    // Finds the first line of the layout that satisfies the test and gives its number, from 1,
    // with the first control on it. Searching spares the table fixed numbers, but the condition
    // must match some line, as the result is used without a check.
    const auto lineOf = [](auto isIt) {
        const auto &lines = lineupLines();
        const auto at = std::find_if(lines.begin(), lines.end(), isIt);
        return std::pair(int(at - lines.begin()) + 1, at->sources.front());
    };
    const struct
    {
        const char *name;
        std::pair<int, ControlRef> where;
    } fields[] = {
        { "G1's player", lineOf([](const LineSpec &spec) {
              return spec.sources.size() == 1 && spec.sources[0].kind == Kind::List;
          }) },
        { "the marking line",
          lineOf([](const LineSpec &spec) { return spec.suffix == " персонально опекать"; }) },
        { "a score bound",
          lineOf([](const LineSpec &spec) { return spec.separator == " счет "; }) },
        { "a tactic's role", lineOf([](const LineSpec &spec) { return spec.prefix == "G1="; }) },
    };
    for (const auto &field : fields) {
        const auto [line, control] = field.where;
        // Both sides of the limit: 32767 characters must be read back whole, 32768 must be
        // refused.
        for (const int length : { kFieldLengthLimit, kFieldLengthLimit + 1 }) {
            SCOPED_TRACE(std::string(field.name) + ", " + std::to_string(length) + " characters");
            SheetValues values = SheetValues::designed();
            // One field alone is lengthened, so the line reported can only be the one that holds
            // it.
            valueOf(values, control) = longValue(length);
            if (length <= kFieldLengthLimit) {
                EXPECT_EQ(parseLineup(bytesOf(values), "ATLdov.dbm"), withoutClub(values));
                continue;
            }
            try {
                parseLineup(bytesOf(values), "ATLdov.dbm");
                ADD_FAILURE() << "read";
            } catch (const LineupFormatError &e) {
                EXPECT_EQ(e.line(), line);
                EXPECT_EQ(e.what(),
                          "The file ATLdov.dbm is not a lineup: line " + std::to_string(line)
                              + " holds a value of 32768 characters, more than the 32767 a "
                                "field can hold");
            }
        }
    }
}

// A line of several values longer than the longest a save writes (every value at the limit) is
// refused as too long at once, before any way of cutting it is weighed.
TEST(LineupReader, LinesLongerThanASaveWritesAreRefusedAsTooLong)
{
    const std::string full(kFieldLengthLimit, '7');
    // Nine characters for "таймауты ", four values of 32767 and three dashes make 131080, the
    // longest such line. With just three dashes there is one way to cut it, so it is read.
    const std::string longestTimeouts = "таймауты " + full + "-" + full + "-" + full + "-" + full;
    // Digits that fill the largest file a save can write, with 255 "-1" among them, in place of
    // the designed "таймауты 0-0-0-7".
    std::string hostile
        = "таймауты " + std::string(lineupSizeLimit() - kDesignedFile.size() + 16 - 9 - 510, '1');
    // Places are counted from the end, and each new "-1" goes in to the left of the earlier ones,
    // so the dashes end up 1000 characters apart. Choosing 3 separators among 255 dashes allows
    // 2,731,135 cuts, which is why the length has to be checked first.
    for (int n = 0; n < 255; ++n)
        hostile.insert(hostile.size() - std::size_t(n) * 1000 - 1, "-1");
    // Builds the expected reason from two counts of characters, not bytes. For a score line the
    // longest is two values of 32767 and the six characters of " счет ", 65540; for a tactic row
    // it is "G1=", three values and two dashes, 98306.
    static const auto tooLong = [](std::size_t characters, std::size_t longest) {
        return "is too long: " + std::to_string(characters) + " characters, more than the "
            + std::to_string(longest) + " it has with every value at the 32767 characters a "
                                        "field can hold";
    };
    const struct
    {
        const char *name;
        int line;
        std::string text;
        std::string refusal; // empty: read
    } cases[] = {
        { "timeouts at their longest", 137, longestTimeouts, "" },
        { "timeouts one character longer", 137, longestTimeouts + "7",
          tooLong(131081, 131080) },
        { "timeouts filling the file, 255 separators", 137, hostile,
          tooLong(hostile.size() - 8, 131080) }, // "таймауты" is 8 letters of 2 bytes
        { "a score line one character longer", 139, full + " счет " + full + "1",
          tooLong(65541, 65540) },
        { "a row of dashes one longer", 142, "G1=" + std::string(3 * 32767 + 3, '-'),
          tooLong(98307, 98306) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = withLine(c.line, c.text);
        // Keeps each case within the size of file a save can write, so the refusal concerns the
        // line and not the whole file.
        ASSERT_LE(bytes.size(), lineupSizeLimit());
        if (c.refusal.empty()) {
            EXPECT_EQ(bytesOf(parseLineup(bytes, "ATLdov.dbm")), bytes);
            continue;
        }
        try {
            parseLineup(bytes, "ATLdov.dbm");
            ADD_FAILURE() << "read";
        } catch (const LineupFormatError &e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.what(),
                      "The file ATLdov.dbm is not a lineup: line " + std::to_string(c.line) + " "
                          + c.refusal);
        }
    }
}

// The largest lineup a save can write: every value at the limit, every check box FALSE.
TEST(LineupReader, TheLargestLineupASaveCanWriteIsRead)
{
    SheetValues values = SheetValues::designed();
    for (const FieldRef &ref : sheetFields()) {
        const ControlRef control = ref.field->control;
        // FALSE takes five bytes and TRUE four, so unchecked boxes make the larger file.
        if (control.kind == Kind::Check)
            values.check[control.number] = false;
        else
            valueOf(values, control) = longValue(kFieldLengthLimit);
    }
    // Has to follow the loop, which fills the text and list fields without exception.
    values.list[156].clear(); // the club is only in the file's name
    const std::string bytes = bytesOf(values);
    // Equality, not an upper bound: if the layout gains or loses a byte and lineupSizeLimit does
    // not follow, this fails.
    EXPECT_EQ(bytes.size(), lineupSizeLimit());
    test::TempFolder folder;
    const fs::path path = folder.path() / "ATLdov.dbm";
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(readLineup(test::utf8Name(path)), values);
}

#ifndef _WIN32
// A FIFO and /dev/zero; the Windows counterparts (a named pipe, NUL) are in
// lineupreader_windows_test.cpp.
TEST(LineupReader, RefusesWhatIsNoLineupFileBeforeReading)
{
    test::TempFolder folder;
    const fs::path dir = folder.path();
    {
        std::ofstream(dir / "bigdov.dbm", std::ios::binary) << kDesignedFile;
        // One byte over the limit, while limitdov.dbm below is exactly at it, so the pair pins the
        // comparison: the first is refused for its size, the second is let through to the parser.
        fs::resize_file(dir / "bigdov.dbm", lineupSizeLimit() + 1); // sparse: no disk used
        std::ofstream(dir / "limitdov.dbm", std::ios::binary) << kDesignedFile;
        fs::resize_file(dir / "limitdov.dbm", lineupSizeLimit());
    }
    // Nobody writes to this pipe, so a plain open for reading would block and hang the test. The
    // refusal has to come from the file's type, before it is opened.
    ASSERT_EQ(::mkfifo((dir / "fifodov.dbm").c_str(), 0600), 0);
    fs::create_directory(dir / "folderdov.dbm");
    // The link leads to a device that never runs out of bytes, so what counts is the type of its
    // target, not of the link.
    fs::create_symlink("/dev/zero", dir / "zerodov.dbm");
    // Refusals for size or type give the whole path, the others only the file name, so just some
    // of the messages below start with this.
    const std::string at = dir.string() + "/";
    const struct
    {
        const char *name;
        std::string message;
    } cases[] = {
        { "bigdov.dbm",
          "The file " + at + "bigdov.dbm is too large: " + std::to_string(lineupSizeLimit() + 1)
              + " bytes, more than the limit of " + std::to_string(lineupSizeLimit()) + " bytes" },
        // Read to its end, then refused for the zero characters that pad it.
        { "limitdov.dbm",
          "The file limitdov.dbm is not a lineup: line 174 should not be there: a lineup ends "
          "after "
          "line 173" },
        { "fifodov.dbm",
          "The file " + at + "fifodov.dbm is not an ordinary file but a named pipe" },
        { "zerodov.dbm", "The file " + at + "zerodov.dbm is not an ordinary file but a device" },
        { "folderdov.dbm", "The file folderdov.dbm cannot be read: File access denied" },
        { "missingdov.dbm",
          "The file missingdov.dbm cannot be read: The specified file was not found" },
    };
    for (const auto &c : cases) {
        try {
            readLineup((dir / c.name).string());
            ADD_FAILURE() << c.name << ": read";
        } catch (const RuntimeError &error) {
            // The format refusal of limitdov.dbm arrives through this same handler, so
            // LineupFormatError has to remain a kind of RuntimeError.
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

#endif

TEST(LineupReader, ClubOfTheFileName)
{
    static const struct
    {
        const char *name;
        // Without a value, the name is not that of a lineup file. The club keeps the case and the
        // blanks it has in the name.
        std::optional<std::string> club;
    } cases[] = {
        { "ATLdov.dbm", "ATL" },
        // Windows names ignore case: these are ATL's file too.
        { "ATLDOV.DBM", "ATL" },
        { "AtlDov.Dbm", "Atl" },
        { "bosdov.dbm", "bos" }, // the club as typed
        { "выбрать командуdov.dbm", "выбрать команду" },
        { " atl dov.dbm", " atl " },
        { "x.dbm", std::nullopt },
        { "dov.dbm", std::nullopt }, // the ending alone names no club
        { "DOV.DBM", std::nullopt },
        { "ATLdov.dbm.bak", std::nullopt },
        { "ATLdov.dbn", std::nullopt },
        { "ATLdöv.dbm", std::nullopt },
        { "ATL.dbm", std::nullopt },
        { "lineup.txt", std::nullopt },
    };
    // Lowers A to Z only and leaves other bytes alone, so UTF-8 text passes through unbroken.
    // "ATLDOV.DBM" gives the club ATL, whose file is "ATLdov.dbm", and the two agree once lowered.
    const auto asciiLower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        return text;
    };
    for (const auto &c : cases) {
        EXPECT_EQ(clubOfLineupFile(c.name), c.club) << c.name;
        // A save of that club writes its file under the name it was opened by, but for case.
        if (c.club)
            EXPECT_EQ(asciiLower(lineupFileName(*c.club)), asciiLower(c.name)) << c.name;
    }
}

} // namespace
} // namespace quindle

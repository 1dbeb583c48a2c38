/*
 * Checks what saving a lineup leaves on disk: the lines, their Windows-1251 bytes, the file's
 * name, and an untouched former file when a save fails or is refused. Most tests fill a
 * SheetValues from designed(), hand it to saveLineup with the club text and read the file back to
 * compare it with a fixture converted by asSavedFile; the per-line cases stop at composeLineup and
 * need no disk. File names are relative, so the saves land in the temporary working folder, whose
 * listing also shows stray files. Failing saves go through outcomeOf, which turns an exception
 * into a code and message.
 */
#include "core/errors.h"
#include "core/lineupfile.h"
#include "tempfolder.h"
#ifndef _WIN32
#include "unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so that CR LF and the code page bytes arrive unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string readFile(std::string_view utf8)
{
    std::ifstream in(test::utf8Path(utf8), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The fixtures are UTF-8 text with LF line ends, written by hand; the lineup file is
// Windows-1251 with CR LF. The fixtures hold only ASCII and Russian letters, so this is all the
// conversion they need, and it shares nothing with the program's own.
std::string asSavedFile(const std::string &utf8)
{
    std::string bytes;
    // Each branch advances i by the bytes it used, one for ASCII and two for a Russian letter, so
    // the loop header does not.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead == '\n') {
            bytes += "\r\n";
            ++i;
        } else if (lead < 0x80) {
            bytes += char(lead);
            ++i;
        } else {
            // Joins the five payload bits of the lead byte with the six of the next. D0 90 gives
            // 0x10 << 6 | 0x10 = 0x410, the letter А, which becomes byte C0; D1 8F gives 0x44F, я,
            // which becomes FF.
            const unsigned c
                = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            i += 2;
            // The code page keeps these 64 letters in Unicode order, so one offset serves them
            // all. Ё and ё lie outside the run in both and need their own bytes.
            if (c >= 0x410 && c <= 0x44F)
                bytes += char(0xC0 + (c - 0x410)); // А to я
            else if (c == 0x401 || c == 0x451)
                bytes += c == 0x401 ? '\xA8' : '\xB8'; // Ё, ё
            else
                ADD_FAILURE() << "fixture character U+" << std::hex << c;
        }
    }
    return bytes;
}

std::string fixture(const char *name)
{
    // The tests call this with a temporary working folder, so the data path must not depend on the
    // folder the tests were started in.
    return readFile(std::string(QUINDLE_TEST_DATA) + "/" + name);
}

// Each test works in a fresh folder of its own, which is the working directory meanwhile.
class LineupFile : public ::testing::Test
{
protected:
    std::set<std::string> entries() const { return m_temp.entries(); }

    // Declared before m_folder, which refers to its path: members are initialised in the order of
    // declaration.
    test::TempFolder m_temp { true };
    const fs::path &m_folder = m_temp.path();
};

// Every field changed to a value naming its control, check boxes inverted; the club choice
// has emptied the player lists before, which changes nothing here as every field is set.
SheetValues everyFieldChanged()
{
    // Needed only for the check boxes, which have no text to tell them apart and are inverted
    // instead.
    const SheetValues designed = SheetValues::designed();
    SheetValues values;
    // The field arrays are used from index 1, so that an index equals the number in the control's
    // name.
    for (int n = 1; n <= kListFields; ++n)
        values.list[n] = "ComboBox" + std::to_string(n);
    // Replaces "ComboBox156": this is the club field, and it should agree with the club the tests
    // save under.
    values.list[156] = "ATL";
    for (int n = 1; n <= kTextFields; ++n)
        values.text[n] = "Edit" + std::to_string(n);
    for (int n = 1; n <= kCheckBoxes; ++n)
        values.check[n] = !designed.check[n];
    return values;
}

// The player fields of the fifteen places: the five starters' are seven apart (1 to 29), the ten
// reserves' five apart (36 to 81).
constexpr int kPlayerLists[] = { 1, 8, 15, 22, 29, 36, 41, 46, 51, 56, 61, 66, 71, 76, 81 };

TEST_F(LineupFile, DesignedSheetSavesTheDesignedFile)
{
    saveLineup("выбрать команду", SheetValues::designed());
    // Comparing the whole listing, not just looking for the one name, also catches a helper file
    // left by the save.
    EXPECT_EQ(entries(), std::set<std::string> { "выбрать командуdov.dbm" });
    EXPECT_EQ(readFile("выбрать командуdov.dbm"), asSavedFile(fixture("lineup_designed.txt")));
}

TEST_F(LineupFile, EveryChangedFieldLandsOnItsOwnLine)
{
    // As the texts are all different, a field written to another's line, or left out, shows up as
    // a difference from the fixture.
    saveLineup("ATL", everyFieldChanged());
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
    EXPECT_EQ(readFile("ATLdov.dbm"), asSavedFile(fixture("lineup_changed.txt")));
}

TEST_F(LineupFile, ClubChoiceEmptiesOnlyThePlayerLines)
{
    SheetValues values = SheetValues::designed();
    // The expected text below gets no line for this change: the club shows in the file name, not
    // in the content.
    values.list[156] = "BOS";
    for (const int n : kPlayerLists)
        values.list[n].clear();
    // The newline put in front lets the search match a player line even at the very top; substr(1)
    // takes it off again.
    std::string expected = "\n" + fixture("lineup_designed.txt");
    // The pattern is 12 bytes long: five Russian letters of two bytes each and two newlines. Two
    // newlines remain, so the line stays in the file as an empty one and the lines below keep
    // their numbers. Searching from the start each time also finds neighbouring player lines,
    // which share a newline.
    for (std::size_t at; (at = expected.find("\nигрок\n")) != std::string::npos;)
        expected.replace(at, 12, "\n\n");
    saveLineup("BOS", values);
    EXPECT_EQ(readFile("BOSdov.dbm"), asSavedFile(expected.substr(1)));
}

TEST_F(LineupFile, LinesHoldTheValuesAsTheyAre)
{
    static const struct
    {
        const char *name;
        std::function<void(SheetValues &)> change;
        // Counted from 1, as in the file; the last line is 173.
        int line;
        std::string expected;
    } cases[] = {
        // Composite lines keep every separator around empty fields.
        { "empty band", [](auto &v) { v.text[5] = v.text[6] = ""; }, 133, " счет " },
        { "empty band of block 3", [](auto &v) { v.text[1] = v.text[2] = ""; }, 148, " счет " },
        { "empty lower bound", [](auto &v) { v.text[9] = ""; }, 166, " счет 100" },
        { "empty row, block 2 G1", [](auto &v) { v.list[96] = v.list[97] = v.list[98] = ""; }, 142,
          "G1=--" },
        { "empty row, block 5 C", [](auto &v) { v.list[141] = v.list[147] = v.list[142] = ""; },
          173, "C=--" },
        { "empty role, block 3 F1", [](auto &v) { v.list[123] = ""; }, 153, "F1=-защита-ПБ" },
        { "empty ПБ, block 4 F2", [](auto &v) { v.list[128] = ""; }, 163, "F2=роль-защита-" },
        { "empty timeouts", [](auto &v) { v.text[12] = v.text[13] = v.text[14] = v.text[15] = ""; },
          137, "таймауты ---" },
        { "one empty timeout", [](auto &v) { v.text[14] = ""; }, 137, "таймауты 0-0--7" },
        { "empty opponent", [](auto &v) { v.text[11] = ""; }, 136, " персонально опекать" },
        { "empty training", [](auto &v) { v.list[157] = ""; }, 1, "" },
        { "empty player of C", [](auto &v) { v.list[29] = ""; }, 43, "" },
        // Texts as typed: blanks, case, values no list offers, separators inside values.
        { "blanks", [](auto &v) { v.list[2] = "  финишер "; }, 4, "  финишер " },
        { "case", [](auto &v) { v.list[90] = "ВЫСОКИЙ Темп"; }, 134, "ВЫСОКИЙ Темп" },
        { "мин outside its list", [](auto &v) { v.list[12] = "12"; }, 17, "12" },
        { "typed player", [](auto &v) { v.list[36] = "Иван Петров"; }, 53, "Иван Петров" },
        { "picked player", [](auto &v) { v.list[85] = "John Doe (SF)"; }, 129, "John Doe (SF)" },
        { "text as band bound", [](auto &v) { v.text[5] = "abc"; }, 133, "abc счет 10" },
        { "opponent", [](auto &v) { v.text[11] = "Петров (C)"; }, 136,
          "Петров (C) персонально опекать" },
        { "separator in a value", [](auto &v) { v.text[12] = "1-2"; }, 137, "таймауты 1-2-0-0-7" },
        { "row value outside its list", [](auto &v) { v.list[111] = "П"; }, 155, "C=П-защита-ПБ" },
        // Check boxes are TRUE or FALSE and nothing else.
        { "ticked пдбат of G1", [](auto &v) { v.check[1] = true; }, 10, "TRUE" },
        { "unticked штрбр of C", [](auto &v) { v.check[10] = false; }, 51, "FALSE" },
        { "ticked штрбр of reserve 10", [](auto &v) { v.check[30] = true; }, 131, "TRUE" },
    };
    // The common starting point: each case replaces one line of it.
    const std::vector<std::string> designed = composeLineup(SheetValues::designed());
    for (const auto &c : cases) {
        // A fresh sheet for every case, so that changes do not add up.
        SheetValues values = SheetValues::designed();
        c.change(values);
        std::vector<std::string> expected = designed;
        // For "one empty timeout" this is index 136: the designed "таймауты 0-0-0-7" becomes
        // "таймауты 0-0--7", with the separators around the empty field kept.
        expected[c.line - 1] = c.expected;
        // Compares all lines, so a change that spills over into another line fails as well.
        EXPECT_EQ(composeLineup(values), expected) << c.name;
    }
}

TEST_F(LineupFile, EncodesInTheCodePage)
{
    static const struct
    {
        const char *name;
        std::string text;
        std::string bytes;
    } cases[] = {
        { "Russian", "Ёж счет", "\xA8\xE6 \xF1\xF7\xE5\xF2" },
        { "in the code page", "№ €", "\xB9 \x88" },
        { "look-alike", "José Ćosić", "Jose Cosic" },
        { "no look-alike", "王 😀", "? ?" },
    };
    for (const auto &c : cases) {
        // The empty second line shows that every line gets its own CR LF, the last one included. A
        // character without a look-alike becomes one question mark, however many UTF-8 bytes it
        // had.
        EXPECT_EQ(encodeLineup({ c.text, "" }), c.bytes + "\r\n\r\n") << c.name;
        // And through a whole save, as a typed player name.
        SheetValues values = SheetValues::designed();
        // ComboBox36 is the first reserve's player, written on the line right below the --R1--
        // heading.
        values.list[36] = c.text;
        saveLineup("ATL", values);
        const std::string file = readFile("ATLdov.dbm");
        // The line ends on both sides make this a match of the whole line, not of a part of a
        // longer one.
        EXPECT_NE(file.find("\r\n--R1--\r\n" + c.bytes + "\r\n"), std::string::npos) << c.name;
    }
}

TEST_F(LineupFile, SavingAgainReplacesTheWholeFile)
{
    // Gives the second save a file with other content to replace; anything left of it would break
    // the comparison below.
    saveLineup("ATL", everyFieldChanged());
    saveLineup("ATL", SheetValues::designed());
    const std::string file = readFile("ATLdov.dbm");
    EXPECT_EQ(file, asSavedFile(fixture("lineup_designed.txt")));
    std::size_t lines = 0;
    // Counts line ends, stepping over both bytes of each one found. The number is checked apart
    // from the fixture, so a line missing from both would still be noticed.
    for (std::size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, 173u);
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
}

TEST_F(LineupFile, EachClubHasItsOwnFile)
{
    saveLineup("ATL", everyFieldChanged());
    saveLineup("BOS", SheetValues::designed());
    // Read only after the second save, to show that saving for BOS left the file for ATL alone.
    EXPECT_EQ(readFile("ATLdov.dbm"), asSavedFile(fixture("lineup_changed.txt")));
    EXPECT_EQ(readFile("BOSdov.dbm"), asSavedFile(fixture("lineup_designed.txt")));
    EXPECT_EQ(entries(), (std::set<std::string> { "ATLdov.dbm", "BOSdov.dbm" }));
}

TEST_F(LineupFile, FileNameIsTheClubTextAsHeld)
{
    // The club text is neither trimmed nor put in capitals, and an empty one leaves just the
    // ending. The longest has 248 bytes, which with the seven of "dov.dbm" makes 255.
    static const struct
    {
        std::string club, file;
    } cases[] = {
        { "ATL", "ATLdov.dbm" },
        { "", "dov.dbm" },
        { " atl ", " atl dov.dbm" },
        { "выбрать команду", "выбрать командуdov.dbm" },
        { std::string(248, 'W'), std::string(248, 'W') + "dov.dbm" }, // the longest allowed
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lineupFileName(c.club), c.file);
        saveLineup(c.club, SheetValues::designed());
        EXPECT_EQ(readFile(c.file), asSavedFile(fixture("lineup_designed.txt"))) << c.file;
    }
    // The files pile up in one folder, so the count also shows that no two clubs shared a file and
    // nothing else was left.
    EXPECT_EQ(entries().size(), std::size(cases));
}

// What a save threw: an InOutError's code (0: none, -1: another error) and the message.
struct Outcome
{
    int code = 0;
    std::string message;
};

Outcome outcomeOf(const std::function<void()> &save)
{
    // Handlers are tried in order, so InOutError comes first: it is the one that carries a code. A
    // save that throws nothing gives code 0 and an empty message.
    try {
        save();
        return {};
    } catch (const InOutError &e) {
        return { e.code(), e.what() };
    } catch (const std::exception &e) {
        return { -1, e.what() };
    }
}

#ifndef _WIN32
// Dropping root for nobody is a POSIX matter.
// Runs `save` in a child process with an ordinary user's rights: root, as which CI runs, may
// write anything, so the child gives its rights up for nobody's. The child reports through a
// pipe, leaving the test's own process as it was.
Outcome outcomeWithoutPrivileges(const std::function<void()> &save)
{
    // The child can hand back only text, so the outcome travels as the code, a newline and the
    // message, for example "5", newline, "File access denied".
    const auto report = test::reportAsNobody([&] {
        const Outcome outcome = outcomeOf(save);
        return std::to_string(outcome.code) + "\n" + outcome.message;
    });
    // Only the first newline separates, so the message may hold more of them. A missing report and
    // one without a newline both end as code -1, which no expected outcome of the permission cases
    // matches.
    const auto newline = report ? report->find('\n') : std::string::npos;
    if (newline == std::string::npos)
        return { -1, "the child did not report" };
    return { std::stoi(report->substr(0, newline)), report->substr(newline + 1) };
}

#endif

// Unlike anything a lineup save writes, so finding it again proves that the former file was not
// replaced.
const std::string kFormer = "the former lineup\r\n";

void putFormer(const char *name, fs::perms perms)
{
    // The stream is a temporary and closes at the end of this statement. The permissions follow
    // afterwards, since a read-only file could not be opened for writing.
    std::ofstream(name, std::ios::binary) << kFormer;
    fs::permissions(name, perms);
}

#ifndef _WIN32
// Unix permissions, a working folder removed while in use and file names counted in bytes;
// the Windows counterparts are in lineupfile_windows_test.cpp.
TEST_F(LineupFile, NoPermissionLeavesEverythingAsItWas)
{
    using fs::perms;
    // The rights for others are the ones that count, as the save runs as nobody. In the second
    // case the folder is writable, and Unix would let a rename replace the read-only file, so the
    // refusal has to come from the save's own regard for the file's permissions.
    static const struct
    {
        const char *name;
        perms folder;
        perms former; // perms::none: no former file
    } cases[] = {
        { "folder not writable",
          perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec,
          perms::none },
        { "former file read-only", perms::all, perms::owner_read | perms::others_read },
        // Overwriting in place would work here; replacing needs the folder.
        { "folder not writable, former file writable",
          perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec,
          perms::owner_read | perms::owner_write | perms::others_read | perms::others_write },
    };
    for (const auto &c : cases) {
        // The case before may have locked the folder; it must be writable again before the file
        // can be removed and a new one put there.
        fs::permissions(m_folder, perms::all);
        fs::remove("ATLdov.dbm");
        if (c.former != perms::none)
            putFormer("ATLdov.dbm", c.former);
        // Taken before the save, so the comparison works with and without a former file.
        const auto before = entries();
        fs::permissions(m_folder, c.folder);
        const Outcome outcome
            = outcomeWithoutPrivileges([] { saveLineup("ATL", SheetValues::designed()); });
        EXPECT_EQ(outcome.code, 5) << c.name << ": " << outcome.message;
        EXPECT_EQ(outcome.message, "File access denied") << c.name;
        EXPECT_EQ(entries(), before) << c.name;
        if (c.former != perms::none)
            EXPECT_EQ(readFile("ATLdov.dbm"), kFormer) << c.name;
    }
}

TEST_F(LineupFile, RemovedWorkingFolderFailsAsAMissingPath)
{
    // Works only while the folder is still empty, so nothing may be saved before it. The process
    // keeps the removed folder as its working folder, where no file can be created any more.
    fs::remove(m_folder);
    const Outcome outcome = outcomeOf([] { saveLineup("ATL", SheetValues::designed()); });
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(outcome.message, "The system cannot find the path specified");
}

TEST_F(LineupFile, ClubNameTooLongForAFileNameNamesTheLimit)
{
    // The file system allows 255 bytes in a name; "dov.dbm" leaves 248 for the club.
    const std::string letter = "Ж"; // two bytes
    // 249 is one byte over the limit. The 125 two-byte letters would fit if characters were
    // counted, but they take 250 bytes.
    static const struct
    {
        const char *name;
        std::string club;
        std::size_t bytes;
    } cases[] = {
        { "249 letters", std::string(249, 'A'), 249 },
        { "300 letters", std::string(300, 'A'), 300 },
        { "1000 letters", std::string(1000, 'A'), 1000 },
        { "125 two-byte letters",
          [&] {
              std::string club;
              for (int n = 0; n < 125; ++n)
                  club += letter;
              return club;
          }(),
          250 },
    };
    for (const auto &c : cases) {
        const Outcome outcome = outcomeOf([&] { saveLineup(c.club, SheetValues::designed()); });
        // -1 shows that the name is refused with the program's own wording, not reported as an I/O
        // error code.
        EXPECT_EQ(outcome.code, -1) << c.name;
        EXPECT_EQ(outcome.message,
                  "The club name is too long: " + std::to_string(c.bytes)
                      + " bytes, and the file system allows 248 for it (255 for the whole file "
                        "name); the lineup was not saved")
            << c.name;
    }
    EXPECT_EQ(entries(), std::set<std::string> {});
}

#endif

// The system's steps on a full disk: every write fails.
class DiskFullOps final : public port::EnvWrapper
{
public:
    // The other steps go to the real system, so what the save creates and clears away around the
    // failing write happens on the actual disk.
    DiskFullOps()
        : EnvWrapper(port::Env::system())
    { }
    std::optional<port::Failure> write(port::SaveHandle, const char *, std::size_t,
                                       std::size_t &) override
    {
        return port::Failure::of(port::FailureKind::NoSpace);
    }
};

TEST_F(LineupFile, FullDiskLeavesTheFormerFile)
{
    putFormer("ATLdov.dbm", fs::perms::owner_read | fs::perms::owner_write);
    DiskFullOps ops;
    const Outcome outcome = outcomeOf([&] { saveLineup("ATL", SheetValues::designed(), ops); });
    // NoSpace surfaces as code 112. It has no wording of its own, so the message is just the
    // number.
    EXPECT_EQ(outcome.code, 112);
    EXPECT_EQ(outcome.message, "I/O error 112");
    EXPECT_EQ(readFile("ATLdov.dbm"), kFormer);
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
}

TEST_F(LineupFile, RefusedLineupsWriteNothing)
{
    // Strings with a zero character are built with an explicit length, as a plain literal would
    // end at the zero. The 300-letter club with a folder is also too long, but the separator is
    // reported first, and the message quotes only 64 characters of the name.
    static const struct
    {
        const char *name;
        std::string club;
        // Empty where the club alone is at fault.
        std::function<void(SheetValues &)> change;
        std::string message;
    } cases[] = {
        { "folder in the club",
          "A/B",
          {},
          "The club name \"A/B\" holds a path separator; a lineup file is always saved in the "
          "working folder" },
        { "parent folder",
          "../ATL",
          {},
          "The club name \"../ATL\" holds a path separator; a lineup file is always saved in the "
          "working folder" },
        { "absolute path",
          "/tmp/ATL",
          {},
          "The club name \"/tmp/ATL\" holds a path separator; a lineup file is always saved in "
          "the working folder" },
        { "long club name with a folder",
          std::string(300, 'A') + "/B",
          {},
          "The club name \"" + std::string(64, 'A')
              + "…\" holds a path separator; a lineup file is always saved in the working folder" },
        { "zero character in the club",
          std::string("AT\0L", 4),
          {},
          "The field ComboBox156 (команда) holds a zero character; the lineup was not saved" },
        { "Ctrl-Z in the club",
          "ATL\x1A",
          {},
          "The field ComboBox156 (команда) holds a Ctrl-Z character; the lineup was not saved" },
        { "Ctrl-Z in мин of G2", "ATL", [](auto &v) { v.list[12] = "1\x1A"; },
          "The field ComboBox12 (G2: мин) holds a Ctrl-Z character; the lineup was not saved" },
        { "zero character in the training", "ATL",
          [](auto &v) { v.list[157] = std::string("a\0b", 3); },
          "The field ComboBox157 (тренировка) holds a zero character; the lineup was not saved" },
        { "Ctrl-Z alone in the opponent", "ATL", [](auto &v) { v.text[11] = "\x1A"; },
          "The field Edit11 (стартовая: опекать) holds a Ctrl-Z character; the lineup was not "
          "saved" },
        { "zero character in a row of block 5", "ATL",
          [](auto &v) { v.list[141] = std::string(1, '\0'); },
          "The field ComboBox141 (тактика 5, C: роль) holds a zero character; the lineup was not "
          "saved" },
        { "line break in the club",
          "AT\nL",
          {},
          "The field ComboBox156 (команда) holds a line break; the lineup was not saved" },
        { "LF in мин of G2", "ATL", [](auto &v) { v.list[12] = "1\n2"; },
          "The field ComboBox12 (G2: мин) holds a line break; the lineup was not saved" },
        { "CR in the opponent", "ATL", [](auto &v) { v.text[11] = "Петров\r"; },
          "The field Edit11 (стартовая: опекать) holds a line break; the lineup was not saved" },
        { "CR LF in a row of block 3", "ATL", [](auto &v) { v.list[113] = "\r\n"; },
          "The field ComboBox113 (тактика 3, F2: ПБ) holds a line break; the lineup was not "
          "saved" },
        { "LF in the training", "ATL", [](auto &v) { v.list[157] = "\nвосстановление"; },
          "The field ComboBox157 (тренировка) holds a line break; the lineup was not saved" },
        { "LF in a quarter", "ATL", [](auto &v) { v.text[15] = "7\n"; },
          "The field Edit15 (тайм-ауты: 4 четверть) holds a line break; the lineup was not "
          "saved" },
        { "LF in a reserve's position", "ATL", [](auto &v) { v.list[85] = "G1\nG2"; },
          "The field ComboBox85 (резерв 10: позиция) holds a line break; the lineup was not "
          "saved" },
    };
    // Put there once for all cases: each refusal must leave it as it is for the next.
    putFormer("ATLdov.dbm", fs::perms::owner_read | fs::perms::owner_write);
    for (const auto &c : cases) {
        SheetValues values = SheetValues::designed();
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.change)
            c.change(values);
        // The club goes in as an argument and values keeps its designed club field, yet a bad
        // character in it is reported under ComboBox156.
        const Outcome outcome = outcomeOf([&] { saveLineup(c.club, values); });
        EXPECT_EQ(outcome.code, -1) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" }) << c.name;
        EXPECT_EQ(readFile("ATLdov.dbm"), kFormer) << c.name;
    }
    // The absolute path points outside the working folder, so the listing above could not show a
    // file written there.
    EXPECT_EQ(fs::exists("/tmp/ATLdov.dbm"), false);
}

} // namespace
} // namespace quindle

// Saving a lineup on Windows: club names that Windows does not take in a file name, names
// counted in characters, and a Russian club name that must reach the disk as it is.

#include "core/errors.h"
#include "core/lineupfile.h"
#include "core/textfile.h"
#include "core/port/widepath.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <windows.h>

namespace quindle {
namespace {

class WindowsLineupFile : public ::testing::Test
{
protected:
    test::TempFolder m_temp { true };
};

std::string refusal(const std::string &club)
{
    try {
        saveLineup(club, SheetValues::designed());
    } catch (const std::exception &error) {
        return error.what();
    }
    return "saved";
}

TEST_F(WindowsLineupFile, ClubNamesWindowsDoesNotTakeAreRefusedByName)
{
    static const struct
    {
        std::string club;
        std::string message;
    } cases[] = {
        { "A\\B",
          "The club name \"A\\B\" holds a path separator; a lineup file is always saved in the "
          "working folder" },
        { "C:ATL",
          "The club name \"C:ATL\" holds the character ':', which a file name may not hold; the "
          "lineup was not saved" },
        { "A<B", "The club name \"A<B\" holds the character '<', which a file name may not hold; "
                 "the lineup was not saved" },
        { "A>B", "The club name \"A>B\" holds the character '>', which a file name may not hold; "
                 "the lineup was not saved" },
        { "A\"B", "The club name \"A\"B\" holds the character '\"', which a file name may not "
                  "hold; the lineup was not saved" },
        { "A|B", "The club name \"A|B\" holds the character '|', which a file name may not hold; "
                 "the lineup was not saved" },
        { "AT?", "The club name \"AT?\" holds the character '?', which a file name may not hold; "
                 "the lineup was not saved" },
        { "A*", "The club name \"A*\" holds the character '*', which a file name may not hold; "
                "the lineup was not saved" },
        { "A\x01", "The club name \"A\x01\" holds the control character 0x01, which a file name "
                   "may not hold; the lineup was not saved" },
        { "\tATL", "The club name \"\tATL\" holds the control character 0x09, which a file name "
                   "may not hold; the lineup was not saved" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.club), c.message) << c.club;
    EXPECT_EQ(m_temp.entries(), std::set<std::string> {});
}

// A club name that makes the file name one of the system's devices is refused as a forbidden
// character is: what counts is the file name as Windows reads it, up to its first dot, without
// trailing dots and spaces.
TEST_F(WindowsLineupFile, ClubNamesThatNameADeviceAreRefused)
{
    const std::string refused
        = ", which the system keeps for a device; the lineup was not saved";
    static const struct
    {
        std::string club;
        std::string file; // empty: saved
    } cases[] = {
        { "NUL.", "NUL.dov.dbm" },
        { "CON.", "CON.dov.dbm" },
        { "con.", "con.dov.dbm" },
        { "PRN.x", "PRN.xdov.dbm" },
        { "AUX .", "AUX .dov.dbm" },
        { "COM1.", "COM1.dov.dbm" },
        { "LPT9 ..", "LPT9 ..dov.dbm" },
        { "COM¹.", "COM¹.dov.dbm" },
        { "lpt³.", "lpt³.dov.dbm" },
        { "CONIN$.", "CONIN$.dov.dbm" },
        // The name goes on past the club: "AUX dov.dbm" and "CONdov.dbm" are files.
        { "AUX ", "" },
        { "CON", "" },
        { "COM0.", "" },
        { "COM10.", "" },
    };
    for (const auto &c : cases) {
        if (c.file.empty()) {
            EXPECT_EQ(refusal(c.club), "saved") << c.club;
            EXPECT_EQ(m_temp.entries().count(c.club + "dov.dbm"), 1u) << c.club;
        } else {
            EXPECT_EQ(refusal(c.club),
                      "The club name \"" + c.club + "\" gives the file name " + c.file + refused)
                << c.club;
        }
    }
    EXPECT_EQ(m_temp.entries(),
              (std::set<std::string> { "AUX dov.dbm", "CONdov.dbm", "COM0.dov.dbm",
                                       "COM10.dov.dbm" }));
}

// The lineup goes where the working folder is, however deep: the name is made absolute here,
// never left for the system to join within 260 characters.
TEST_F(WindowsLineupFile, ASaveInAWorkingFolderOf300Characters)
{
    std::wstring folder = port::widePath(m_temp.path().string());
    while (folder.size() < 320) {
        folder += L"\\" + std::wstring(50, L'к');
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
    wchar_t working[1024];
    const DWORD length = ::GetCurrentDirectoryW(1024, working);
    ASSERT_GE(length, 300u);
    EXPECT_EQ(port::widePath("ATLdov.dbm"),
              (std::wstring_view(working, 4) == L"\\\\?\\" ? L"" : L"\\\\?\\")
                  + std::wstring(working, length) + L"\\ATLdov.dbm");
    saveLineup("ATL", SheetValues::designed());
    saveLineup("ATL", SheetValues::designed());
    const std::string bytes = encodeLineup(composeLineup(SheetValues::designed()));
    EXPECT_EQ(std::filesystem::file_size(folder + L"\\ATLdov.dbm"), bytes.size());
    // Read back by its name in the working folder, as the open command reads it.
    TextReader reader("ATLdov.dbm");
    for (const std::string &line : composeLineup(SheetValues::designed()))
        EXPECT_EQ(reader.readLine(), line);
    EXPECT_TRUE(reader.eof());
    ::SetCurrentDirectoryW(port::widePath(m_temp.path().string()).c_str());
}

TEST_F(WindowsLineupFile, ClubNamesAreCountedInCharacters)
{
    // 255 characters in a name; "dov.dbm" leaves 248 for the club, in any script (498 bytes of
    // UTF-8 here, which Linux would count). Wine keeps its files on a Linux file system, so the
    // name that fits is saved in ASCII.
    EXPECT_EQ(refusal(std::string(248, 'A')), "saved");
    std::string russian;
    for (int n = 0; n < 249; ++n)
        russian += "Ж";
    EXPECT_EQ(refusal(russian),
              "The club name is too long: 249 characters, and the file system allows 248 for it "
              "(255 for the whole file name); the lineup was not saved");
}

TEST_F(WindowsLineupFile, ARussianClubNameReachesTheDiskAsItIs)
{
    saveLineup("Жёлтые", SheetValues::designed());
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(L"*dov.dbm", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(found.cFileName), L"\u0416\u0451\u043B\u0442\u044B\u0435dov.dbm");
    ::FindClose(search);
    EXPECT_EQ(std::filesystem::file_size(port::widePath("Жёлтыеdov.dbm")),
              encodeLineup(composeLineup(SheetValues::designed())).size());
}

} // namespace
} // namespace quindle

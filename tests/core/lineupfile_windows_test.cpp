// Saving a lineup on Windows: club names that Windows does not take in a file name, names
// counted in characters, and a Russian club name that must reach the disk as it is.

#include "core/errors.h"
#include "core/lineupfile.h"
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

// The working folder on every system: entering a folder, what it is then, and the relative names
// the program uses (the player database, a lineup file) taken from it, however deep it is. On
// Windows the working folder is the program's own, never the system's (which keeps its folder
// from being renamed or removed, and which without the long-path policy takes no folder of more
// than 258 characters).

#include "core/lineupfile.h"
#include "core/playertable.h"
#include "core/port/env.h"
#include "core/textfile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32
#include "core/port/widepath.h"
#endif

namespace quindle {
namespace {

namespace fs = std::filesystem;
using test::utf8Name;

port::Env &env = port::Env::system();

#ifdef _WIN32
// Marked, so that the test's own calls take a path of any length without the policy.
fs::path fullPath(const std::string &utf8)
{
    return port::widePath(utf8);
}
constexpr bool kSystemFolderFollows = false;
#else
fs::path fullPath(const std::string &utf8)
{
    return test::utf8Path(utf8);
}
constexpr bool kSystemFolderFollows = true;
#endif

constexpr const char *kRow = "Smith\tATL\tG\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\r\n";

class WorkingFolder : public ::testing::Test
{
protected:
    ~WorkingFolder() override { env.enterFolder(m_home); }

    // Whether the system's own working folder is `folder`.
    static bool systemFolderIs(const std::string &folder)
    {
        return env.sameFile(utf8Name(fs::current_path()), folder);
    }

    // A folder under the temporary one, `depth` names of 50 Cyrillic letters deep, made.
    std::string deepFolder(int depth)
    {
        std::string folder = utf8Name(m_temp.path());
        std::string name;
        for (int n = 0; n < 50; ++n)
            name += "к";
        for (int n = 0; n < depth; ++n) {
            folder += utf8Name(fs::path("/").make_preferred()) + name;
            fs::create_directory(fullPath(folder));
        }
        return folder;
    }

    std::string m_home = env.workingFolder();
    test::TempFolder m_temp { true };
};

TEST_F(WorkingFolder, EnteringAFolder)
{
    const std::string temp = utf8Name(m_temp.path());
    fs::create_directory(m_temp.path() / "club");
    std::ofstream(m_temp.path() / "file.txt") << "x";
    const std::string deep = deepFolder(6);
    ASSERT_GT(deep.size(), 300u);
    const std::string separator = utf8Name(fs::path("/").make_preferred());
    static const struct
    {
        const char *row;
        std::string folder; // "" for the temporary folder itself
        bool absolute;
        bool enters;
    } cases[] = {
        { "a folder by its full name", "club", true, true },
        { "a folder by a name relative to the working folder", "club", false, true },
        { "the folder above, as ..", "..", false, true },
        { "a folder with a trailing separator", "club" + separator, true, true },
        { "a missing folder", "gone", true, false },
        { "a missing folder by a relative name", "gone", false, false },
        { "a file", "file.txt", true, false },
        { "a folder 300 characters deep", deep.substr(temp.size() + 1), true, true },
        { "a folder 300 characters deep by a relative name", deep.substr(temp.size() + 1), false,
          true },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(env.enterFolder(temp)) << c.row;
        const std::string folder = c.absolute ? temp + separator + c.folder : c.folder;
        EXPECT_EQ(env.enterFolder(folder), c.enters) << c.row;
        const std::string expected = c.enters ? temp + separator + c.folder : temp;
        EXPECT_TRUE(env.sameFile(env.workingFolder(), expected)) << c.row;
        EXPECT_TRUE(env.sameFile(".", expected)) << c.row;
        EXPECT_TRUE(env.isWorkingFolder(expected)) << c.row;
        EXPECT_EQ(systemFolderIs(expected), kSystemFolderFollows) << c.row;
    }
}

// In a folder the system refuses for its length, the program's relative names are still taken
// from it: the database is loaded, a lineup saved and read back, and the folder named; an
// ordinary folder entered afterwards is the system's own working folder again.
TEST_F(WorkingFolder, RelativeNamesInAFolderOf300Characters)
{
    const std::string deep = deepFolder(6);
    std::ofstream(fullPath(deep + "/" + kPlayerDatabase), std::ios::binary) << kRow << kRow;
    ASSERT_TRUE(env.enterFolder(deep));
    EXPECT_TRUE(env.sameFile(env.workingFolder(), deep));
    EXPECT_GE(env.workingFolder().size(), 300u);
    EXPECT_EQ(systemFolderIs(deep), kSystemFolderFollows);

    EXPECT_TRUE(env.exists(kPlayerDatabase));
    EXPECT_FALSE(env.exists("ATLdov.dbm"));
    PlayerTable table;
    LoadCounters counters;
    EXPECT_EQ(loadPlayers(table, kPlayerDatabase, counters), 2);

    saveLineup("ATL", SheetValues::designed());
    saveLineup("ATL", SheetValues::designed()); // replacing the former one
    EXPECT_TRUE(env.exists(deep + "/ATLdov.dbm"));
    EXPECT_FALSE(fs::exists(m_temp.path() / "ATLdov.dbm"));
    TextReader reader("ATLdov.dbm");
    for (const std::string &line : composeLineup(SheetValues::designed()))
        EXPECT_EQ(reader.readLine(), line);
    EXPECT_TRUE(reader.eof());

    // A relative name from the deep folder, and then an ordinary folder again.
    ASSERT_TRUE(env.enterFolder(".."));
    EXPECT_TRUE(env.sameFile(env.workingFolder(), deep.substr(0, deep.find_last_of("/\\"))));
    ASSERT_TRUE(env.enterFolder(utf8Name(m_temp.path())));
    EXPECT_EQ(systemFolderIs(env.workingFolder()), kSystemFolderFollows);
    EXPECT_TRUE(env.sameFile(env.workingFolder(), utf8Name(m_temp.path())));
    EXPECT_FALSE(env.exists("ATLdov.dbm"));
}

// The working folder renamed aside and made anew under its name, as a game's update does: the
// program tells the new folder from the one it entered, and nothing of the program's keeps the
// folder from being renamed or removed (the system's own working folder would, on Windows).
TEST_F(WorkingFolder, AFolderReplacedUnderItsName)
{
    const fs::path game = m_temp.path() / "game";
    const fs::path aside = m_temp.path() / "game-old";
    fs::create_directory(game);
    ASSERT_TRUE(env.enterFolder(utf8Name(game)));
    EXPECT_TRUE(env.isWorkingFolder(utf8Name(game)));
    EXPECT_FALSE(env.isWorkingFolder(utf8Name(m_temp.path())));

    std::error_code error;
    fs::rename(game, aside, error);
    ASSERT_FALSE(error) << "renaming the working folder: " << error.message();
    fs::create_directory(game);
    EXPECT_FALSE(env.isWorkingFolder(utf8Name(game)));
    EXPECT_TRUE(env.isWorkingFolder(utf8Name(aside)));

    // The new folder entered, and then removed while it is the working folder.
    ASSERT_TRUE(env.enterFolder(utf8Name(game)));
    EXPECT_TRUE(env.isWorkingFolder(utf8Name(game)));
    EXPECT_FALSE(env.isWorkingFolder(utf8Name(aside)));
    fs::remove(game, error);
    EXPECT_FALSE(error) << "removing the working folder: " << error.message();
    EXPECT_FALSE(env.isWorkingFolder(utf8Name(game)));
}

} // namespace
} // namespace quindle

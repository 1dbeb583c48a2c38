// Saves in a folder that other processes, other users and other machines use too: a save
// deletes nothing it did not make (a file that only looks like a leftover of a killed save is
// kept, and so is every temporary file of another machine or process namespace), never waits on
// a lock another process holds, and saves of two users in one folder never fail each other.

#include "core/lineupfile.h"
#include "core/port/atomicfile.h"
#include "core/port/env.h"
#include "core/port/tempname.h"
#include "tempfolder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace quindle {
namespace {

namespace fs = std::filesystem;

const std::string kFile = "ATLdov.dbm";

std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::string bytesOf(const SheetValues &values)
{
    return encodeLineup(composeLineup(values));
}

// The id of a process that has ended (and been waited for).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The system's steps, refusing anonymous files as a file system without them does: the file is
// named from the start.
class WithoutAnonymousFiles : public port::EnvWrapper
{
public:
    WithoutAnonymousFiles()
        : EnvWrapper(port::Env::system())
    { }
    std::optional<port::Failure> makeTemporary(const std::string &path, bool anonymous,
                                               bool ownerOnly, port::SaveHandle &file) override
    {
        if (anonymous)
            return port::Failure::of(port::FailureKind::Unsupported);
        return EnvWrapper::makeTemporary(path, false, ownerOnly, file);
    }
};

// A temporary file's name of this machine and process namespace, for the process `pid`.
std::string ours(const std::string &pid, const std::string &letters)
{
    return port::ourTemporaryStem() + pid + "-" + letters;
}

// Makes `name` look last written an hour ago, long enough for a leftover of a killed save.
// Both times are given: FAT through FUSE keeps neither when one is left as it is.
void age(const std::string &name)
{
    const timespec hourAgo { ::time(nullptr) - 3600, 0 };
    const timespec times[] = { hourAgo, hourAgo };
    EXPECT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

// Makes a plain file holding "keep" with exactly the permission bits `mode`, last written an
// hour ago (or just now, when `young`).
std::function<void(const std::string &)> plain(mode_t mode, bool young = false)
{
    return [mode, young](const std::string &name) {
        std::ofstream(name) << "keep";
        ::chmod(name.c_str(), mode);
        if (!young)
            age(name);
    };
}

// A file that looks more or less like the leftover of a killed save, and whether a save
// removes it.
struct LeftoverCase
{
    const char *name;
    std::string file;
    std::function<void(const std::string &)> make;
    bool removed;
};

class SharedFolder : public ::testing::Test
{
protected:
    std::set<std::string> entries() const { return m_temp.entries(); }

    // Makes every case's file and gives the names a save must leave: all there are now but the
    // ones it removes.
    template<std::size_t N> std::set<std::string> makeAll(const LeftoverCase (&cases)[N]) const
    {
        for (const LeftoverCase &c : cases)
            c.make(c.file);
        std::set<std::string> kept = entries();
        for (const LeftoverCase &c : cases) {
            if (c.removed)
                kept.erase(c.file);
        }
        return kept;
    }

    test::TempFolder m_temp { true };
};

TEST_F(SharedFolder, OnlyLeftoversOfKilledSavesAreRemoved)
{
    const std::string ended = std::to_string(endedProcess());
    const bool root = ::geteuid() == 0;
    const LeftoverCase cases[] = {
        { "a killed save's file", ours(ended, "abcdEF12"), plain(0644), true },
        { "a killed save's file, private", ours(ended, "Zz000000"), plain(0600), true },
        // A save may have begun a moment ago in a process whose id is about to be seen.
        { "a killed save's file, written just now", ours(ended, "young000"), plain(0644, true),
          false },
        // Another machine's process ids say nothing here, nor does a name without the machine.
        { "another machine's", ".quindle-Elsewher-" + ended + "-abcdEF12", plain(0644), false },
        { "a name without the machine", ".quindle-" + ended + "-abcdEF12", plain(0644), false },
        { "a settings file", ".quindle-settings", plain(0644), false },
        { "no process id", ours("", "abcdefgh"), plain(0644), false },
        { "a process that runs", ours("1", "abcdefgh"), plain(0644), false },
        { "this process", ours(std::to_string(::getpid()), "abcdefgh"), plain(0644), false },
        { "a leading zero", ours("0" + ended, "abcdefgh"), plain(0644), false },
        { "seven letters", ours(ended, "abcdefg"), plain(0644), false },
        { "another stem", ".Quindle-" + ours(ended, "abcdefgh").substr(9), plain(0644), false },
        { "executable", ours(ended, "exec0000"), plain(0755), false },
        { "set-group-id", ours(ended, "setgid00"), plain(02644), false },
        { "a hard link", ours(ended, "link0000"),
          [](const std::string &name) {
              plain(0644)("original");
              fs::create_hard_link("original", name);
          },
          false },
        { "a symbolic link", ours(ended, "symlink0"),
          [](const std::string &name) { fs::create_symlink(kFile, name); }, false },
        { "a folder", ours(ended, "folder00"),
          [](const std::string &name) { fs::create_directory(name); }, false },
        // Only root can make a file another user's.
        { "another user's", ours(ended, "nobody00"),
          [root](const std::string &name) {
              plain(0644)(name);
              if (root)
                  EXPECT_EQ(::chown(name.c_str(), 65534, 65534), 0);
          },
          !root },
    };
    for (const bool anonymous : { true, false }) {
        SCOPED_TRACE(anonymous ? "anonymous files" : "no anonymous files");
        std::set<std::string> kept = makeAll(cases);
        WithoutAnonymousFiles named;
        saveLineup("ATL", SheetValues::designed(),
                   anonymous ? port::Env::system() : static_cast<port::FileOps &>(named));
        kept.insert(kFile);
        EXPECT_EQ(entries(), kept);
        for (const auto &c : cases) {
            if (!c.removed && fs::is_regular_file(fs::symlink_status(c.file)))
                EXPECT_EQ(readFile(c.file), "keep") << c.name;
        }
        EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles({}), 0);
        for (const std::string &name : entries())
            fs::remove_all(name);
    }
}

// The stem of temporary names made in a PID namespace of their own, as in a sandbox or a
// container, or nothing where no such namespace can be made here.
std::optional<std::string> stemOfAnotherNamespace()
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        // Without root, a user namespace of its own gives the right to make the PID namespace.
        if (::unshare(CLONE_NEWPID) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
            ::_exit(1);
        const pid_t inner = ::fork(); // the first process of the new namespace
        if (inner == 0) {
            const std::string stem = port::ourTemporaryStem();
            ::_exit(::write(channel[1], stem.data(), stem.size()) == ssize_t(stem.size()) ? 0 : 1);
        }
        int status = 0;
        ::_exit(inner > 0 && ::waitpid(inner, &status, 0) == inner && WIFEXITED(status)
                        && WEXITSTATUS(status) == 0
                    ? 0
                    : 1);
    }
    ::close(channel[1]);
    char stem[128];
    const ssize_t got = ::read(channel[0], stem, sizeof stem);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || got <= 0)
        return std::nullopt;
    return std::string(stem, std::size_t(got));
}

// A process in another PID namespace has ids of its own: that one of its ids has ended here
// says nothing of its saves.
TEST_F(SharedFolder, LeftoversOfAnotherProcessNamespaceAreKept)
{
    const auto theirs = stemOfAnotherNamespace();
    if (!theirs)
        GTEST_SKIP() << "no PID namespace can be made here";
    ASSERT_NE(*theirs, port::ourTemporaryStem());
    const std::string ended = std::to_string(endedProcess());
    const LeftoverCase cases[] = {
        { "another namespace's, its id ended here", *theirs + ended + "-abcdEF12", plain(0644),
          false },
        { "another namespace's first process", *theirs + "1-abcdEF12", plain(0644), false },
        { "ours, its id ended", ours(ended, "abcdEF12"), plain(0644), true },
    };
    std::set<std::string> kept = makeAll(cases);
    saveLineup("ATL", SheetValues::designed());
    kept.insert(kFile);
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles({}), 0);
}

// Each save looks at a part of a large folder, going on where the one before stopped: after a
// few dozen saves the whole folder of 2,000 files has been looked at.
TEST_F(SharedFolder, LeftoversInALargeFolderGoOverSeveralSaves)
{
    const std::string ended = std::to_string(endedProcess());
    constexpr int kForeign = 2000;
    char letters[16];
    for (int n = 0; n < kForeign; ++n) {
        std::snprintf(letters, sizeof letters, "%08d", n);
        plain(0644)(".quindle-Elsewher-" + ended + "-" + letters);
    }
    const std::set<std::string> foreign = entries();
    const std::string killed[]
        = { ours(ended, "aaaaaaaa"), ours(ended, "mmmmmmmm"), ours(ended, "zzzzzzzz") };
    for (const std::string &name : killed)
        plain(0644)(name);
    int saves = 0;
    for (; saves < 200
         && std::any_of(std::begin(killed), std::end(killed),
                        [](auto &name) { return fs::exists(name); });
         ++saves)
        saveLineup("ATL", SheetValues::designed());
    EXPECT_LE(saves, 100) << "saves until every leftover went";
    std::set<std::string> expected = foreign;
    expected.insert(kFile);
    EXPECT_EQ(entries(), expected);
}

// A file system without Unix modes, as FAT: no anonymous files, every file shows the bits
// rwxr-xr-x whatever it was made with, and fchmod is refused.
class InventedModes final : public WithoutAnonymousFiles
{
public:
    std::optional<port::Failure> makeTemporary(const std::string &path, bool anonymous,
                                               bool ownerOnly, port::SaveHandle &file) override
    {
        const auto failure = WithoutAnonymousFiles::makeTemporary(path, anonymous, ownerOnly, file);
        if (!failure)
            ::fchmod(static_cast<int>(file), 0755);
        return failure;
    }
    std::optional<port::Failure> keepPermissions(port::SaveHandle,
                                                 const port::FormerFile &) override
    {
        return port::Failure::of(port::FailureKind::Unsupported);
    }
};

// Where modes are invented, leftovers of killed saves show the invented bits, and the save's
// own new file shows the same: those are removed, and everything else kept as anywhere.
TEST_F(SharedFolder, LeftoversAreRemovedWhereTheFileSystemInventsModes)
{
    const std::string ended = std::to_string(endedProcess());
    const LeftoverCase cases[] = {
        { "a killed save's file", ours(ended, "abcdEF12"), plain(0755), true },
        { "a killed save's file, written just now", ours(ended, "young000"), plain(0755, true),
          false },
        { "other bits than invented", ours(ended, "exec0000"), plain(0700), false },
        { "a process that runs", ours("1", "abcdefgh"), plain(0755), false },
        { "seven letters", ours(ended, "abcdefg"), plain(0755), false },
        { "another machine's", ".quindle-Elsewher-" + ended + "-abcdEF12", plain(0755), false },
        { "a hard link", ours(ended, "link0000"),
          [](const std::string &name) {
              plain(0755)("original");
              fs::create_hard_link("original", name);
          },
          false },
        { "a folder", ours(ended, "folder00"),
          [](const std::string &name) { fs::create_directory(name); }, false },
    };
    std::set<std::string> kept = makeAll(cases);
    InventedModes ops;
    saveLineup("ATL", SheetValues::designed(), ops);
    saveLineup("ATL", SheetValues::designed(), ops); // the second save on FAT failed once
    kept.insert(kFile);
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(readFile(kFile), bytesOf(SheetValues::designed()));
}

// Runs a program with `args`, quietly, and gives its exit status (-1 when it did not run).
int runQuietly(const std::vector<std::string> &args)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char *> argv;
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A real FAT file system, as on a USB stick, through FUSE: fchmod gives ENOSYS, every file shows
// rwx------, and there are no anonymous files or hard links.
class FatFolder : public SharedFolder
{
protected:
    // Mounts a new FAT image on "fat" and enters it; says why not where it cannot.
    std::string mountFat()
    {
        fs::create_directory("fat");
        if (runQuietly({ "mkfs.fat", "-C", "fat.img", "8192" }) != 0)
            return "mkfs.fat (dosfstools) did not make an image";
        if (runQuietly({ "fusefat", "-o", "rw+", "fat.img", "fat" }) != 0)
            return "fusefat did not mount it (no fusefat, or no /dev/fuse)";
        m_mounted = fs::current_path() / "fat";
        fs::current_path(m_mounted);
        return {};
    }

    void TearDown() override
    {
        if (!m_mounted.empty()) {
            fs::current_path(m_mounted.parent_path());
            runQuietly({ "fusermount", "-u", m_mounted.string() });
        }
    }

    fs::path m_mounted;
};

TEST_F(FatFolder, SavesAgainAndRemovesItsOwnLeftoversOnly)
{
    if (const std::string why = mountFat(); !why.empty())
        GTEST_SKIP() << why;
    const std::string ended = std::to_string(endedProcess());
    const std::string leftover = ours(ended, "abcdEF12");
    const std::set<std::string> lookAlikes
        = { ours("1", "abcdefgh"), ours(ended, "abcdefg"), ours(ended, "young000"),
            ".quindle-Elsewher-" + ended + "-abcdEF12", ".quindle-" + ended + "-abcdEF12" };
    for (const std::string &name : lookAlikes) {
        std::ofstream(name) << "keep";
        if (name != ours(ended, "young000"))
            age(name);
    }
    fs::create_directory(ours(ended, "folder00"));
    SheetValues values = SheetValues::designed();
    for (const char *player : { "Silas Whitcombe", "Xavier Langridge", "Rashad Birchall" }) {
        SCOPED_TRACE(player);
        std::ofstream(leftover) << "a killed save's";
        age(leftover);
        values.list[1] = player;
        saveLineup("ATL", values);
        EXPECT_EQ(readFile(kFile), bytesOf(values));
        EXPECT_FALSE(fs::exists(leftover));
        for (const std::string &name : lookAlikes)
            EXPECT_EQ(readFile(name), "keep") << name;
        EXPECT_TRUE(fs::is_directory(ours(ended, "folder00")));
    }
}

// A save that stops at its first write until told to go on, in a child process.
int gate[2], ready[2];

class GatedWrites final : public WithoutAnonymousFiles
{
public:
    std::optional<port::Failure> write(port::SaveHandle file, const char *data, std::size_t size,
                                       std::size_t &written) override
    {
        if (!m_stopped) {
            m_stopped = true;
            char c = 'w';
            if (::write(ready[1], &c, 1) != 1 || ::read(gate[0], &c, 1) != 1)
                ::_exit(3);
        }
        return WithoutAnonymousFiles::write(file, data, size, written);
    }

private:
    bool m_stopped = false;
};

TEST_F(SharedFolder, FileOfASaveStillRunningIsKept)
{
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        GatedWrites gated;
        SheetValues values = SheetValues::designed();
        values.list[157] = "child";
        saveLineup("ATL", values, gated);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const std::set<std::string> during = entries();
    ASSERT_EQ(during.size(), 1u) << "the child's temporary file";
    // However old it looks: its process runs.
    age(*during.begin());

    // Neither the clean-up nor another save takes it.
    EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles({}), 0);
    saveLineup("BOS", SheetValues::designed());
    std::set<std::string> expected = during;
    expected.insert("BOSdov.dbm");
    EXPECT_EQ(entries(), expected);

    ASSERT_EQ(::write(gate[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : { gate[0], gate[1], ready[0], ready[1] })
        ::close(fd);
    SheetValues values = SheetValues::designed();
    values.list[157] = "child";
    EXPECT_EQ(readFile(kFile), bytesOf(values));
    EXPECT_EQ(entries(), (std::set<std::string> { kFile, "BOSdov.dbm" }));
}

// Runs `save` in a child that gives up after `seconds`: true when it saved in time.
bool savesWithin(unsigned seconds, const std::function<void()> &save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        save();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SharedFolder, LocksOthersHoldNeverHoldASaveUp)
{
    std::ofstream(kFile) << "former";
    // Each row takes its lock in a process of its own, which holds it until it is killed.
    const struct
    {
        const char *name;
        std::function<bool()> lock;
    } cases[] = {
        { "the folder locked exclusively",
          [] { return ::flock(::open(".", O_RDONLY | O_DIRECTORY), LOCK_EX) == 0; } },
        { "the folder locked shared",
          [] { return ::flock(::open(".", O_RDONLY | O_DIRECTORY), LOCK_SH) == 0; } },
        { "the lineup file locked exclusively",
          [] { return ::flock(::open(kFile.c_str(), O_RDONLY), LOCK_EX) == 0; } },
        { "a record lock on the whole lineup file",
          [] {
              struct flock whole
              {
              };
              whole.l_type = F_WRLCK;
              whole.l_whence = SEEK_SET;
              return ::fcntl(::open(kFile.c_str(), O_RDWR), F_SETLK, &whole) == 0;
          } },
        { "a lease on the lineup file",
          [] { return ::fcntl(::open(kFile.c_str(), O_RDONLY), F_SETLEASE, F_RDLCK) == 0; } },
    };
    for (const auto &c : cases) {
        int locked[2];
        ASSERT_EQ(::pipe(locked), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const char ok = c.lock() ? 'y' : 'n';
            if (::write(locked[1], &ok, 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char ok = 'n';
        ASSERT_EQ(::read(locked[0], &ok, 1), 1) << c.name;
        ::close(locked[0]);
        ::close(locked[1]);
        EXPECT_EQ(ok, 'y') << c.name << ": the lock could not be taken";

        SheetValues values = SheetValues::designed();
        values.list[157] = c.name;
        EXPECT_TRUE(savesWithin(10, [&] { saveLineup("ATL", values); })) << c.name;
        EXPECT_EQ(readFile(kFile), bytesOf(values)) << c.name;
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    }
}

// Saves `club` `times` times; returns how many failed and the first failure's message.
std::string saveOften(const std::string &club, int times)
{
    int failures = 0;
    std::string first;
    for (int n = 0; n < times; ++n) {
        SheetValues values = SheetValues::designed();
        values.list[157] = club + " " + std::to_string(n);
        try {
            saveLineup(club, values);
        } catch (const std::exception &e) {
            if (failures++ == 0)
                first = e.what();
        }
    }
    return std::to_string(failures) + " " + first;
}

TEST_F(SharedFolder, TwoUsersSavingInOneFolderNeverFailEachOther)
{
    constexpr int kSaves = 1000;
    // 0733: the other user may save there but not list the folder.
    for (const fs::perms mode : { fs::perms(0777), fs::perms(01777), fs::perms(0733) }) {
        SCOPED_TRACE("folder mode " + std::to_string(int(mode)));
        for (const std::string &name : entries())
            fs::remove(name);
        fs::permissions(m_temp.path(), mode);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t owner = ::fork();
        if (owner == 0) {
            const std::string outcome = saveOften("ATL", kSaves);
            const bool sent = ::write(report[1], outcome.data(), outcome.size())
                == static_cast<ssize_t>(outcome.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(report[1]);
        const auto other = test::reportAsNobody([&] { return saveOften("BOS", kSaves); });
        std::string ownerOutcome(256, '\0');
        const ssize_t got = ::read(report[0], ownerOutcome.data(), ownerOutcome.size());
        ownerOutcome.resize(got > 0 ? std::size_t(got) : 0);
        ::close(report[0]);
        ::waitpid(owner, nullptr, 0);

        EXPECT_EQ(ownerOutcome, "0 ") << "the folder's owner";
        ASSERT_TRUE(other.has_value()) << "the other user's saves did not report";
        EXPECT_EQ(*other, "0 ") << "the other user";
        EXPECT_EQ(entries(), (std::set<std::string> { kFile, "BOSdov.dbm" }));
        SheetValues last = SheetValues::designed();
        last.list[157] = "BOS " + std::to_string(kSaves - 1);
        EXPECT_EQ(readFile("BOSdov.dbm"), bytesOf(last));
    }
    fs::permissions(m_temp.path(), fs::perms(0700));
}

} // namespace
} // namespace quindle

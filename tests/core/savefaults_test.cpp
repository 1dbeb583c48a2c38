// A save under faults the process cannot catch: the disk filling up at every point of the
// write, and the process killed at every step of a save and at random moments. After each, the
// lineup file is either the former one byte for byte or the new one complete, and the folder
// holds nothing else once the next save (or the clean-up) has run.

#include "core/errors.h"
#include "core/lineupfile.h"
#include "core/port/atomicfile.h"
#include "core/port/env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sched.h>
#include <set>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quindle {
namespace {

namespace fs = std::filesystem;

const std::string kFile = "ATLdov.dbm";

// Lineup number n: its training line names it, so every save's file differs from the others.
// `width` pads every field, for a file that spans many pages.
SheetValues lineup(int n, std::size_t width = 0)
{
    SheetValues values = SheetValues::designed();
    if (width > 0) {
        for (auto &text : values.list)
            text = std::string(width, 'x');
        for (auto &text : values.text)
            text = std::string(width, 'y');
    }
    values.list[157] = "save " + std::to_string(n);
    return values;
}

std::string bytesOf(const SheetValues &values)
{
    return encodeLineup(composeLineup(values));
}

std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

bool isTemporary(const std::string &name)
{
    return name.starts_with(".quindle-");
}

class SaveFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quindle-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_home = fs::current_path();
        fs::current_path(m_folder);
    }

    void TearDown() override
    {
        fs::current_path(m_home);
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Puts a tmpfs with `options` over the test's folder, in a mount namespace of this process's
    // own so that it goes with the process. Returns why it could not, or nothing.
    std::string mountSmallDisk(const std::string &options)
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            // Without the right to mount, a user namespace of our own may still give it.
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return std::string("no mount namespace: ") + std::strerror(errno);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts not private: ") + std::strerror(errno);
        if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            return std::string("no tmpfs: ") + std::strerror(errno);
        m_mounted = true;
        fs::current_path(m_folder); // the working directory was the folder under the mount
        return {};
    }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Makes the temporary files in the folder look last written an hour ago: a leftover of a
    // killed save is removed only once it is that old.
    void ageTemporaryFiles() const
    {
        for (const std::string &name : entries()) {
            if (isTemporary(name))
                fs::last_write_time(m_folder / name,
                                    fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }

    // The lineup file and at most one temporary file of a killed save; counts the latter.
    void expectAtMostALeftover(const std::string &where)
    {
        std::set<std::string> names = entries();
        const auto leftovers = std::erase_if(names, isTemporary);
        EXPECT_LE(leftovers, 1u) << where;
        m_leftovers += int(leftovers);
        EXPECT_EQ(names, std::set<std::string> { kFile }) << where;
    }

    fs::path m_folder, m_home;
    bool m_mounted = false;
    int m_leftovers = 0;
};

// The outcome of a save that may fail: an InOutError's code (0: none, -1: another error).
int codeOfSave(const SheetValues &values, port::FileOps &ops = port::Env::system())
{
    try {
        saveLineup("ATL", values, ops);
        return 0;
    } catch (const InOutError &e) {
        EXPECT_STREQ(e.what(), "I/O error 112");
        return e.code();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        return -1;
    }
}

// A disk with `budget` bytes left: a write takes what still fits and then fails as a full
// disk does.
class FillingDisk final : public port::EnvWrapper
{
public:
    FillingDisk()
        : EnvWrapper(port::Env::system())
    { }

    std::size_t budget = 0;

    std::optional<port::Failure> write(port::SaveHandle file, const char *data, std::size_t size,
                                       std::size_t &written) override
    {
        if (budget == 0)
            return port::Failure::of(port::FailureKind::NoSpace);
        const auto failure = EnvWrapper::write(file, data, std::min(size, budget), written);
        if (!failure)
            budget -= written;
        return failure;
    }
};

TEST_F(SaveFaults, DiskFillingAtEveryByteLeavesTheFormerFile)
{
    FillingDisk ops;
    const std::string next = bytesOf(lineup(1));
    int faults = 0;
    for (const bool formerExists : { true, false }) {
        fs::remove(kFile);
        if (formerExists)
            saveLineup("ATL", lineup(0));
        for (std::size_t room = 0; room < next.size(); ++room) {
            ops.budget = room;
            ASSERT_EQ(codeOfSave(lineup(1), ops), 112) << room << " bytes of room";
            ++faults;
            if (formerExists) {
                ASSERT_EQ(readFile(kFile), bytesOf(lineup(0))) << room << " bytes of room";
                ASSERT_EQ(entries(), std::set<std::string> { kFile }) << room << " bytes of room";
            } else {
                ASSERT_EQ(entries(), std::set<std::string> {}) << room << " bytes of room";
            }
        }
        ops.budget = next.size();
        EXPECT_EQ(codeOfSave(lineup(1), ops), 0);
        EXPECT_EQ(readFile(kFile), next);
    }
    std::cout << "[ figures  ] disk full after each of " << next.size()
              << " bytes, twice: " << faults << " faults, " << faults << " folders checked\n";
}

// Leaves exactly `pages` pages free on the small disk, taking the rest with a filler file.
void leaveFreePages(unsigned long pages)
{
    fs::remove("filler");
    struct statvfs disk;
    ASSERT_EQ(::statvfs(".", &disk), 0);
    ASSERT_GE(disk.f_bavail, pages);
    if (disk.f_bavail > pages) {
        const int fd = ::open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const auto size = off_t((disk.f_bavail - pages) * disk.f_frsize);
        EXPECT_EQ(::posix_fallocate(fd, 0, size), 0);
        ::close(fd);
    }
    ASSERT_EQ(::statvfs(".", &disk), 0);
    ASSERT_EQ(disk.f_bavail, pages);
}

TEST_F(SaveFaults, RealDiskFillingAtEveryPageLeavesTheFormerFile)
{
    if (const std::string why = mountSmallDisk("size=256k,nr_inodes=64"); !why.empty())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << why;
    // 173 lines of 400 letters or more: the new file needs about 17 pages of 4 KiB.
    const SheetValues big = lineup(1, 400);
    const std::string next = bytesOf(big);
    int faults = 0;
    for (const bool formerExists : { true, false }) {
        std::set<std::string> before = { "filler" };
        if (formerExists)
            before.insert(kFile);
        // The disk holds 64 pages: by then the save must have found its room.
        unsigned long pages = 0;
        for (int code = -1; code != 0; ++pages) {
            ASSERT_LE(pages, 64u) << "the save never succeeded";
            fs::remove(kFile);
            fs::remove("filler");
            if (formerExists)
                saveLineup("ATL", lineup(0));
            ASSERT_NO_FATAL_FAILURE(leaveFreePages(pages));
            const std::string where = std::to_string(pages) + " pages free";
            code = codeOfSave(big);
            if (code == 0)
                break;
            ++faults;
            ASSERT_EQ(code, 112) << where;
            ASSERT_EQ(entries(), before) << where;
            if (formerExists)
                ASSERT_EQ(readFile(kFile), bytesOf(lineup(0))) << where;
        }
        EXPECT_GE(pages * 4096, next.size()) << "the save needs its room";
        EXPECT_EQ(readFile(kFile), next);
        EXPECT_EQ(entries(), (std::set<std::string> { kFile, "filler" }));
    }
    std::cout << "[ figures  ] a real full disk at " << faults << " points of the write\n";
}

TEST_F(SaveFaults, NoFreeFileEntryLeavesTheFormerFile)
{
    if (const std::string why = mountSmallDisk("size=256k,nr_inodes=16"); !why.empty())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << why;
    saveLineup("ATL", lineup(0));
    for (int n = 0;; ++n) {
        ASSERT_LT(n, 100) << "the disk never ran out of file entries";
        const int fd = ::open(("f" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        ::close(fd);
    }
    const auto before = entries();
    EXPECT_EQ(codeOfSave(lineup(1)), 112);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readFile(kFile), bytesOf(lineup(0)));
}

// Death at a chosen step: the save's calls are numbered, and the process kills itself just before
// or just after call `killAt`. With `log`, the calls are only recorded.
struct KillPlan
{
    int calls = 0;
    int killAt = 0;
    bool after = false;
    std::vector<std::string> *log = nullptr;
};
KillPlan killPlan;

void step(const char *call, bool after)
{
    const int err = errno;
    if (!after) {
        ++killPlan.calls;
        if (killPlan.log)
            killPlan.log->push_back(call);
    }
    if (killPlan.calls == killPlan.killAt && killPlan.after == after)
        ::raise(SIGKILL);
    errno = err;
}

// The system's steps of a save, each with a kill before or after it as planned.
class KillingOps final : public port::EnvWrapper
{
public:
    KillingOps()
        : EnvWrapper(port::Env::system())
    { }

    std::optional<port::Failure> makeTemporary(const std::string &path, bool anonymous,
                                               bool ownerOnly, port::SaveHandle &file) override
    {
        return stepped("make",
                       [&] { return EnvWrapper::makeTemporary(path, anonymous, ownerOnly, file); });
    }
    std::optional<port::Failure> nameTemporary(port::SaveHandle file,
                                               const std::string &path) override
    {
        return stepped("name", [&] { return EnvWrapper::nameTemporary(file, path); });
    }
    // Small writes: a kill can fall between any two parts of the content.
    std::optional<port::Failure> write(port::SaveHandle file, const char *data, std::size_t size,
                                       std::size_t &written) override
    {
        return stepped("write", [&] {
            return EnvWrapper::write(file, data, std::min<std::size_t>(size, 128), written);
        });
    }
    std::optional<port::Failure> flush(port::SaveHandle file) override
    {
        return stepped("flush", [&] { return EnvWrapper::flush(file); });
    }
    std::optional<port::Failure> keepPermissions(port::SaveHandle file,
                                                 const port::FormerFile &former) override
    {
        return stepped("keep permissions",
                       [&] { return EnvWrapper::keepPermissions(file, former); });
    }
    std::optional<port::Failure> close(port::SaveHandle file) override
    {
        return stepped("close", [&] { return EnvWrapper::close(file); });
    }
    std::optional<port::Failure> replace(const std::string &from, const std::string &to) override
    {
        return stepped("replace", [&] { return EnvWrapper::replace(from, to); });
    }
    std::optional<port::Failure> removeTemporary(const std::string &path,
                                                 const port::FileIdentity &identity) override
    {
        return stepped("remove", [&] { return EnvWrapper::removeTemporary(path, identity); });
    }

private:
    template<typename Step> static std::optional<port::Failure> stepped(const char *name, Step step)
    {
        quindle::step(name, false);
        const auto failure = step();
        quindle::step(name, true);
        return failure;
    }
};
KillingOps killing;

TEST_F(SaveFaults, KilledAtEveryStepLeavesAWholeFile)
{
    int kills = 0;
    for (const bool formerExists : { true, false }) {
        // Replacing a file also takes over its mode: one call more.
        std::vector<std::string> calls;
        if (formerExists)
            saveLineup("BOS", lineup(0));
        killPlan = { .log = &calls };
        saveLineup("BOS", lineup(1), killing);
        fs::remove("BOSdov.dbm");
        killPlan = {};
        ASSERT_GT(calls.size(), 10u);
        const auto renameAt = std::find(calls.begin(), calls.end(), "replace") - calls.begin() + 1;
        for (int k = 1; k <= int(calls.size()); ++k) {
            for (const bool after : { false, true }) {
                fs::remove(kFile);
                if (formerExists)
                    saveLineup("ATL", lineup(0));
                const pid_t child = ::fork();
                if (child == 0) {
                    killPlan = { .killAt = k, .after = after };
                    saveLineup("ATL", lineup(1), killing);
                    ::_exit(0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                const std::string where = std::string(after ? "after " : "before ") + "call "
                    + std::to_string(k) + " (" + calls[k - 1] + ")"
                    + (formerExists ? "" : ", no former file");
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where;
                ++kills;
                const bool renamed = k > renameAt || (k == renameAt && after);
                if (renamed)
                    EXPECT_EQ(readFile(kFile), bytesOf(lineup(1))) << where;
                else if (formerExists)
                    EXPECT_EQ(readFile(kFile), bytesOf(lineup(0))) << where;
                std::set<std::string> names = entries();
                EXPECT_LE(std::erase_if(names, isTemporary), 1u) << where;
                EXPECT_EQ(names,
                          renamed || formerExists ? std::set<std::string> { kFile }
                                                  : std::set<std::string> {})
                    << where;
                const int leftovers = int(entries().size() - names.size());
                EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles({}), 0)
                    << where << ": a leftover just written";
                ageTemporaryFiles();
                EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles({}), leftovers) << where;
                EXPECT_EQ(entries(), names) << where << ": the leftover was removed";
            }
        }
    }
    std::cout << "[ figures  ] killed before and after each call of a new and a replacing save: "
              << kills << " kills, " << kills << " folders checked\n";
}

// What a child saving over and over shares with the test: the last save that returned.
struct Progress
{
    std::atomic<int> completed;
    std::atomic<bool> started;
};

class SlowWrites final : public port::EnvWrapper
{
public:
    SlowWrites()
        : EnvWrapper(port::Env::system())
    { }
    std::optional<port::Failure> write(port::SaveHandle file, const char *data, std::size_t size,
                                       std::size_t &written) override
    {
        const timespec pause { 0, 20'000 };
        ::nanosleep(&pause, nullptr);
        return EnvWrapper::write(file, data, std::min<std::size_t>(size, 256), written);
    }
};

TEST_F(SaveFaults, KilledAtRandomMomentsLeavesAWholeFile)
{
    auto *progress = static_cast<Progress *>(::mmap(
        nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    new (progress) Progress { 0, false };
    SlowWrites slow;

    // Kill moments spread over about three saves, whatever this disk's speed.
    saveLineup("ATL", lineup(0), slow);
    const auto start = std::chrono::steady_clock::now();
    saveLineup("ATL", lineup(0), slow);
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const unsigned seed = 20261216;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, 3 * perSave.count());

    int kills = 0, formerKept = 0, newComplete = 0;
    for (; kills < 300; ++kills) {
        const pid_t child = ::fork();
        if (child == 0) {
            progress->started = true;
            for (int n = progress->completed + 1;; ++n) {
                saveLineup("ATL", lineup(n), slow);
                progress->completed = n;
            }
        }
        // Timed from the child's first save on, not from the fork, which takes longer.
        while (!progress->started)
            ::sched_yield();
        progress->started = false;
        const long micros = moment(random);
        const timespec wait { micros / 1'000'000, micros % 1'000'000 * 1000 };
        ::nanosleep(&wait, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const int n = progress->completed;
        const std::string where = "kill " + std::to_string(kills) + " after "
            + std::to_string(micros) + " us, seed " + std::to_string(seed) + ", "
            + std::to_string(n) + " saves done";
        const std::string content = readFile(kFile);
        if (content == bytesOf(lineup(n)))
            ++formerKept;
        else if (content == bytesOf(lineup(n + 1)))
            ++newComplete;
        else
            ADD_FAILURE() << where << ": the file is neither the former nor the new lineup";
        expectAtMostALeftover(where);

        // The next save takes the leftover away, once it is old enough.
        ageTemporaryFiles();
        saveLineup("ATL", lineup(n + 2));
        progress->completed = n + 2;
        ASSERT_EQ(entries(), std::set<std::string> { kFile }) << where;
    }
    std::cout << "[ figures  ] " << kills << " random kills (seed " << seed
              << "): former file kept " << formerKept << ", new file complete " << newComplete
              << ", leftovers removed " << m_leftovers << "\n";
    ::munmap(progress, sizeof(Progress));
}

} // namespace
} // namespace quindle

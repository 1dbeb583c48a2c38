// The save's contract on every system, through one fault harness over its steps: a failure of
// any kind at any step leaves the former file as it was and no temporary file;
// partial writes, name clashes and a former file gone meanwhile are taken in their stride. What
// only one system has is tested in atomicfile_posix_test.cpp and atomicfile_windows_test.cpp.

#include "core/errors.h"
#include "core/port/atomicfile.h"
#include "faultysave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quindle {
namespace {

namespace fs = std::filesystem;
using port::replaceFile;
using test::content;
using test::kUnixModes;
using enum port::FailureKind;

// Sets the umask where the system has one, and gives the one before.
unsigned setUmask(unsigned mask)
{
#ifdef _WIN32
    return mask;
#else
    return ::umask(mask);
#endif
}

class ReplaceFile : public test::SaveTest
{
};

TEST_F(ReplaceFile, ReplacesAnExistingFileByteForByte)
{
    replaceFile(kName, "first\r\n");
    // Binary: CR LF stays CR LF, and a Ctrl-Z is a byte like any other.
    replaceFile(kName, "second\r\nline\x1A\r\n");
    replaceFile(kName, "third\r\n");
    EXPECT_EQ(read(kName), "third\r\n");
    EXPECT_EQ(entries(), std::set<std::string> { kName });
}

TEST_F(ReplaceFile, PartialAndInterruptedWritesGiveTheWholeContent)
{
    plan.chunk = 7;
    plan.interrupt = true; // where the system's calls can be interrupted
    replaceFile(kName, content('y'), faultyOps());
    EXPECT_EQ(read(kName), content('y'));
    EXPECT_GT(plan.calls[test::Write], 100);
}

// A failure of each kind reads the same on every system; what only one system gives is tested
// by its own (atomicfile_posix_test.cpp, atomicfile_windows_test.cpp).
TEST_F(ReplaceFile, FailureAtAnyStepLeavesTheFormerFile)
{
    using enum test::Step;
    const auto of = port::Failure::of;
    const std::string full = "I/O error 112";
    const test::FailingStep cases[] = {
        { "the path cannot be looked at", LookAt, of(Denied), 5, "File access denied" },
        { "a folder on the path gone", LookAt, of(NotFound), 3,
          "The system cannot find the path specified" },
        { "folder not writable", Make, of(Denied), 5, "File access denied" },
        { "disk full on create", Make, of(NoSpace), 112, full },
        { "disk full on write", Write, of(NoSpace), 112, full },
        { "disk full on flush", Flush, of(NoSpace), 112, full },
        { "disk full on close", Close, of(NoSpace), 112, full },
        { "disk full on link", Name, of(NoSpace), 112, full },
        // Nothing holds the file: permissions, or a folder the system guards.
        { "rename refused", Replace, of(Denied), 5, "File access denied" },
        { "disk full on rename", Replace, of(NoSpace), 112, full },
        { "the folder gone at the rename", Replace, of(NotFound), 3,
          "The system cannot find the path specified" },
    };
    expectEachFailureLeavesTheFormerFile(cases);
}

// Many file systems keep no modes or owners (FAT, network shares), and only root may give a file
// to another user; a Windows file's attributes may be refused alike.
TEST_F(ReplaceFile, PermissionsTheFileSystemCannotKeepDoNotFailTheSave)
{
    for (const port::FailureKind kind : { Unsupported, Denied, Other }) {
        SCOPED_TRACE("keeping the permissions fails as " + std::to_string(int(kind)));
        putFormer(kName, content('o'));
        plan = test::failing(test::KeepPermissions, kind);
        replaceFile(kName, content('n'), faultyOps());
        EXPECT_EQ(read(kName), content('n'));
        EXPECT_EQ(entries(), std::set<std::string> { kName });
        EXPECT_GE(plan.calls[test::KeepPermissions], 1) << "never asked";
    }
}

// A former file that is there when the save starts and gone when it is checked for write
// access: the save goes on as a new file's, which takes no former bits.
TEST_F(ReplaceFile, FormerFileGoneWhenCheckedIsNoFormerFile)
{
    const struct
    {
        const char *name;
        bool removed;
        std::optional<port::FailureKind> check; // nothing: the check answers as the system does
        bool saved;
    } cases[] = {
        { "removed while checked", true, {}, true },
        { "the check answers no such file", false, NotFound, true },
        { "the check refuses", false, Denied, false },
        { "the check fails otherwise (a write-protected disk)", false, Other, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putFormer(kName, content('o'));
        plan = c.check ? test::failing(test::MayWrite, *c.check) : test::FaultPlan {};
        plan.to = c.check ? 1 : 0;
        // Another program's rename over the former file, just as it is checked: on FAT through
        // FUSE the file is removed first, and the check finds nothing.
        if (c.removed)
            plan.meanwhile = [](test::Step step, const std::string &path) {
                if (step == test::MayWrite)
                    fs::remove(path);
            };
        const auto umask = setUmask(022);
        try {
            replaceFile(kName, content('n'), faultyOps());
            EXPECT_TRUE(c.saved) << "saved";
            EXPECT_EQ(read(kName), content('n'));
            expectMode(kName, 0644u);
        } catch (const InOutError &e) {
            EXPECT_FALSE(c.saved) << e.what();
            EXPECT_EQ(e.kind(), c.check);
            EXPECT_EQ(read(kName), content('o'));
        }
        setUmask(umask);
        EXPECT_EQ(plan.calls[test::MayWrite], 1);
        EXPECT_EQ(entries(), std::set<std::string> { kName });
    }
}

TEST_F(ReplaceFile, DiskFullAtAnyWriteLeavesTheFormerFile)
{
    putFormer(kName, content('o'));
    int n = 1;
    for (;; ++n) {
        plan = {};
        plan.chunk = 64;
        plan.step = test::Write;
        plan.from = plan.to = n;
        plan.failure = port::Failure::of(NoSpace);
        try {
            replaceFile(kName, content('n'), faultyOps());
            break; // the n-th write was never reached: every failing one has been tried
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), 112) << "write " << n;
            EXPECT_STREQ(e.what(), "I/O error 112") << "write " << n;
        }
        ASSERT_EQ(read(kName), content('o')) << "write " << n;
        ASSERT_EQ(entries(), std::set<std::string> { kName }) << "write " << n;
    }
    EXPECT_GT(n, 10);
    EXPECT_EQ(read(kName), content('n'));
}

TEST_F(ReplaceFile, TemporaryNameClashesAreRetried)
{
    // The anonymous file is named as a step of its own, a file of its own as it is made.
    for (const test::Step step : { test::Name, test::Make }) {
        if (step == test::Name && !test::kAnonymousFiles)
            continue;
        SCOPED_TRACE(step == test::Name ? "naming" : "making");
        plan = test::failing(step, AlreadyExists);
        plan.to = 3;
        plan.noAnonymousFiles = step == test::Make;
        replaceFile(kName, "abc", faultyOps());
        EXPECT_EQ(read(kName), "abc");
        EXPECT_EQ(plan.calls[step], 4);
        EXPECT_EQ(entries(), std::set<std::string> { kName });
    }
}

TEST_F(ReplaceFile, UnusablePathsFailBeforeAnythingIsWritten)
{
    static const struct
    {
        const char *name;
        std::string path;
        int code;
        const char *message;
    } cases[] = {
        { "missing folder", "missing/" + kName, 3, "The system cannot find the path specified" },
        { "a file used as a folder", "plain/" + kName, 3,
          "The system cannot find the path specified" },
        { "name too long", std::string(300, 'A') + "dov.dbm", 3,
          "The system cannot find the path specified" },
        { "a folder of that name", "folder", 5, "File access denied" },
    };
    put("plain", "plain");
    fs::create_directory("folder");
    for (const auto &c : cases) {
        try {
            replaceFile(c.path, "abc", faultyOps());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(entries(), (std::set<std::string> { "plain", "folder" })) << c.name;
        EXPECT_TRUE(fs::is_empty("folder")) << c.name;
    }
}

TEST_F(ReplaceFile, WritesIntoTheFolderOfThePath)
{
    fs::create_directory("sub");
    putFormer("sub/" + kName, "old");
    replaceFile("sub/" + kName, "new");
    EXPECT_EQ(read("sub/" + kName), "new");
    expectMode("sub/" + kName, 0640u);
    EXPECT_EQ(entries(), std::set<std::string> { "sub" });
}

} // namespace
} // namespace quindle

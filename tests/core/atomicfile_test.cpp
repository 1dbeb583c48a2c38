// The save's contract on every system, through one fault harness over its steps: a failure at
// any step, in the system's own codes, leaves the former file as it was and no temporary file;
// partial writes, name clashes and a former file gone meanwhile are taken in their stride. What
// only one system has is tested in atomicfile_posix_test.cpp and atomicfile_windows_test.cpp.

#include "core/errors.h"
#include "core/port/atomicfile.h"
#include "faultysave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quindle {
namespace {

namespace fs = std::filesystem;
using port::replaceFile;
using test::faultyOps;
using test::content;
using test::plan;

// What a step that fails gives on one system: the system's own error, and the code and the
// message of the save's error. An error of 0: the row is not that system's.
struct Outcome
{
    int error = 0;
    int code = 0;
    std::string message;
};

// The row's outcome on this system, and whether this system has the files a save makes without
// a name and only then names, and Unix modes.
#ifdef _WIN32
template<typename Row> const Outcome &here(const Row &row)
{
    return row.windows;
}
constexpr bool kAnonymousFiles = false;
constexpr bool kUnixModes = false;
#else
template<typename Row> const Outcome &here(const Row &row)
{
    return row.posix;
}
constexpr bool kAnonymousFiles = true;
constexpr bool kUnixModes = true;
#endif

// Sets the umask where the system has one, and gives the one before.
unsigned setUmask(unsigned mask)
{
#ifdef _WIN32
    return mask;
#else
    return ::umask(mask);
#endif
}

#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
constexpr int kQuotaExceeded = 0; // no such error here
#endif

// A full disk and a name taken, in each system's codes.
const Outcome kDiskFull[] = { { ENOSPC, 112, "I/O error 112" }, { 112, 112, "I/O error 112" } };
#ifdef _WIN32
constexpr int kNameTaken = 80; // ERROR_FILE_EXISTS
constexpr int kFull = 112; // ERROR_DISK_FULL
#else
constexpr int kNameTaken = EEXIST;
constexpr int kFull = ENOSPC;
#endif

class ReplaceFile : public test::SaveTest
{
protected:
    // The former file of a test, whose permission bits (0640, whatever the umask) it keeps.
    static void putFormer(const std::string &name, const std::string &bytes)
    {
        put(name, bytes);
        fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    // Where the system has Unix modes, the file's permission bits are `mode`.
    static void expectMode(const std::string &name, unsigned mode)
    {
        if (kUnixModes) {
            EXPECT_EQ(modeOf(name), mode) << name;
        }
    }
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

// Every failure reads in the system's own code: the four with words, the rest as "I/O error n".
// Only a file held by another program (Windows) is tried again.
TEST_F(ReplaceFile, FailureAtAnyStepLeavesTheFormerFile)
{
    using enum test::Step;
    const std::string held
        = "The file " + kName + " is in use by another program and could not be replaced: ";
    const struct
    {
        const char *name;
        test::Step step;
        Outcome posix, windows;
        bool retried = false;
    } cases[] = {
        { "too many open files", Make, { EMFILE, 4, "Too many open files" },
          { 4, 4, "Too many open files" } },
        { "folder not writable", Make, { EACCES, 5, "File access denied" },
          { 5, 5, "File access denied" } },
        { "blocked by the virus scanner", Make, {}, { 225, 225, "I/O error 225" } },
        { "disk full on create", Make, kDiskFull[0], kDiskFull[1] },
        { "disk full on write", Write, kDiskFull[0], kDiskFull[1] },
        { "stick pulled while writing", Write, { EIO, 5, "I/O error 5" },
          { 21, 21, "I/O error 21" } },
        { "quota exceeded on flush", Flush, { kQuotaExceeded, 112, "I/O error 112" },
          { 1295, 1295, "I/O error 1295" } },
        { "disk full on flush", Flush, kDiskFull[0], kDiskFull[1] },
        { "device error while flushing", Flush, { EIO, 5, "I/O error 5" },
          { 1117, 1117, "I/O error 1117" } },
        { "disk full on close", Close, kDiskFull[0], kDiskFull[1] },
        { "network name gone at the close", Close, {}, { 64, 64, "I/O error 64" } },
        { "disk full on link", Name, kDiskFull[0], {} },
        { "too many links", Name, { EMLINK, EMLINK, "I/O error " + std::to_string(EMLINK) }, {} },
        // Nothing holds the file: permissions, or a folder the system guards.
        { "rename refused", Replace, { EACCES, 5, "File access denied" },
          { 5, 5, "File access denied" } },
        { "disk full on rename", Replace, kDiskFull[0], kDiskFull[1] },
        { "network name not found at the move", Replace, {}, { 67, 67, "I/O error 67" } },
        { "a folder in the way", Replace,
          { ENOTDIR, 3, "The system cannot find the path specified" },
          { 3, 3, "The system cannot find the path specified" } },
        { "sharing violation", Replace, {}, { 32, 32, held + "I/O error 32" }, true },
        { "lock violation", Replace, {}, { 33, 33, held + "I/O error 33" }, true },
    };
    for (const bool anonymous : { true, false }) {
        for (const bool formerExists : { true, false }) {
            for (const auto &c : cases) {
                const Outcome &outcome = here(c);
                // Without anonymous files the file is named from the start and never linked.
                if (outcome.error == 0 || (!anonymous && c.step == Name))
                    continue;
                SCOPED_TRACE(std::string(c.name) + (formerExists ? ", replacing" : ", new file")
                             + (anonymous ? "" : ", no anonymous files"));
                fs::remove(kName);
                if (formerExists)
                    putFormer(kName, content('o'));
                plan = test::failing(c.step, outcome.error);
                plan.noAnonymousFiles = !anonymous;
                try {
                    replaceFile(kName, content('n'), faultyOps());
                    ADD_FAILURE() << "no error";
                } catch (const InOutError &e) {
                    EXPECT_EQ(e.code(), outcome.code);
                    EXPECT_EQ(e.what(), outcome.message);
                }
                // A refused anonymous file is tried again named, which then tells the error.
                if (c.retried)
                    EXPECT_GT(plan.calls[c.step], 1) << "never tried again";
                else
                    EXPECT_EQ(plan.calls[c.step], anonymous && c.step == Make ? 2 : 1)
                        << "gave up at the first failure";
                if (formerExists) {
                    EXPECT_EQ(read(kName), content('o'));
                    expectMode(kName, 0640u);
                    EXPECT_EQ(entries(), std::set<std::string> { kName });
                } else {
                    EXPECT_EQ(entries(), std::set<std::string> {});
                }
            }
        }
    }
}

// Many file systems keep no modes or owners (FAT, network shares), and only root may give a file
// to another user; a Windows file's attributes may be refused alike.
TEST_F(ReplaceFile, PermissionsTheFileSystemCannotKeepDoNotFailTheSave)
{
#ifdef _WIN32
    const int errors[] = { 5, 50, 87 }; // access denied, not supported, invalid parameter
#else
    const int errors[] = { ENOSYS, EPERM, EOPNOTSUPP };
#endif
    for (const int error : errors) {
        SCOPED_TRACE("keeping the permissions fails with " + std::to_string(error));
        putFormer(kName, content('o'));
        plan = test::failing(test::KeepPermissions, error);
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
        Outcome posix, windows; // an error of 0: the check answers as the system does
    } cases[] = {
        { "removed while checked", true, {}, {} },
        { "the check answers no such file", false, { ENOENT, 0, {} }, { 2, 0, {} } },
        { "the check refuses", false, { EACCES, 5, {} }, { 5, 5, {} } },
        { "the check finds a read-only file system", false, { EROFS, 5, {} }, { 19, 19, {} } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome &outcome = here(c);
        putFormer(kName, content('o'));
        plan = test::failing(test::MayWrite, outcome.error);
        plan.to = outcome.error ? 1 : 0;
        // Another program's rename over the former file, just as it is checked: on FAT through
        // FUSE the file is removed first, and the check finds nothing.
        if (c.removed)
            plan.meanwhile = [](test::Step step, const char *path) {
                if (step == test::MayWrite)
                    fs::remove(path);
            };
        const auto umask = setUmask(022);
        try {
            replaceFile(kName, content('n'), faultyOps());
            EXPECT_EQ(outcome.code, 0) << "saved";
            EXPECT_EQ(read(kName), content('n'));
            expectMode(kName, 0644u);
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), outcome.code);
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
        plan.error = kFull;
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
        if (step == test::Name && !kAnonymousFiles)
            continue;
        SCOPED_TRACE(step == test::Name ? "naming" : "making");
        plan = test::failing(step, kNameTaken);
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

// What only the POSIX save has: Unix modes and owners, anonymous files (O_TMPFILE) and the ways
// of naming one. The contract both systems keep is tested in atomicfile_test.cpp.

#include "core/port/atomicfile.h"
#include "core/port/posixerror.h"
#include "faultysave.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {
namespace {

namespace fs = std::filesystem;
using port::replaceFile;
using test::content;

class ReplaceFile : public test::SaveTest
{
protected:
    using SaveTest::put;
    static void put(const std::string &name, const std::string &bytes, mode_t mode)
    {
        put(name, bytes);
        ASSERT_EQ(::chmod(name.c_str(), mode), 0); // exact bits, whatever the umask
    }
};

TEST_F(ReplaceFile, NewFileGetsTheUsualPermissions)
{
    const mode_t former = ::umask(027);
    replaceFile(kName, "abc");
    ::umask(former);
    EXPECT_EQ(read(kName), "abc");
    EXPECT_EQ(modeOf(kName), 0640u);
    EXPECT_EQ(entries(), std::set<std::string> { kName });
}

TEST_F(ReplaceFile, ReplacedFileKeepsItsReadAndWriteBits)
{
    // 0666 would become 0644 under the usual umask if the file were created anew. A lineup is
    // text: execute, set-id and sticky bits are never taken over.
    const struct
    {
        mode_t former, taken;
    } cases[] = {
        { 0640, 0640 }, { 0600, 0600 },  { 0666, 0666 },  { 0604, 0604 },
        { 0755, 0644 }, { 04755, 0644 }, { 02664, 0664 }, { 01666, 0666 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.former);
        put(kName, content('x'), c.former);
        replaceFile(kName, "short\r\n");
        EXPECT_EQ(read(kName), "short\r\n");
        EXPECT_EQ(modeOf(kName), c.taken);
        EXPECT_EQ(entries(), std::set<std::string> { kName });
    }
}

TEST_F(ReplaceFile, OnlyAPlainFileInTheFolderLendsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files of another user";
    fs::create_directory("elsewhere");
    const std::string target = "elsewhere/passwd";
    const struct
    {
        const char *name;
        bool link;
        uid_t owner;
    } cases[] = {
        { "a plain file of nobody", false, 65534 },
        { "a link to nobody's set-user-id program", true, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(kName);
        put(target, "#!/bin/sh\n", 04755);
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(target.c_str(), 04755), 0); // chown drops the set-id bit
        if (c.link) {
            fs::create_symlink(target, kName);
        } else {
            fs::rename(target, kName);
        }
        replaceFile(kName, "new");
        struct stat info;
        ASSERT_EQ(::lstat(kName.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0644u);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(read(kName), "new");
        if (c.link) {
            EXPECT_EQ(read(target), "#!/bin/sh\n");
            EXPECT_EQ(modeOf(target), 04755u);
        }
    }
}

TEST_F(ReplaceFile, WithoutAnonymousFilesTheFileIsNamedFromTheStart)
{
    static const struct
    {
        const char *name;
        bool noAnonymousFiles;
        int linkErr; // 0: link works
        int opens, links;
    } cases[] = {
        { "anonymous file, linked", false, 0, 1, 1 },
        { "no anonymous files", true, 0, 1, 0 },
        // No /proc, or not this user's, and no right to name a descriptor: the content is
        // written again, named.
        { "anonymous file that cannot be named, no /proc", false, ENOENT, 2, 1 },
        { "anonymous file that cannot be named, /proc not ours", false, EACCES, 2, 1 },
        { "anonymous file that cannot be named, not permitted", false, EPERM, 2, 1 },
    };
    for (const auto &c : cases) {
        put(kName, "old", 0640);
        plan = test::failing(test::Name, port::failureOfErrno(c.linkErr));
        plan.to = c.linkErr ? 1 : 0;
        plan.noAnonymousFiles = c.noAnonymousFiles;
        replaceFile(kName, content('n'), faultyOps());
        EXPECT_EQ(read(kName), content('n')) << c.name;
        EXPECT_EQ(modeOf(kName), 0640u) << c.name;
        EXPECT_EQ(plan.calls[test::Make], c.opens) << c.name;
        EXPECT_EQ(plan.calls[test::Name], c.links) << c.name;
        EXPECT_EQ(entries(), std::set<std::string> { kName }) << c.name;
    }
}

// What only POSIX gives, in its own errno values: each read in the runtime's code, never
// mistaken for one of the four with words.
TEST_F(ReplaceFile, PosixFailuresAtAnyStepLeaveTheFormerFile)
{
    using enum test::Step;
    const auto posix = port::failureOfErrno;
    const test::FailingStep cases[] = {
        { "too many open files", Make, posix(EMFILE), 4, "Too many open files" },
        { "stick pulled while writing", Write, posix(EIO), 5, "I/O error 5" },
        { "quota exceeded on flush", Flush, posix(EDQUOT), 112, "I/O error 112" },
        { "device error while flushing", Flush, posix(EIO), 5, "I/O error 5" },
        { "too many links", Name, posix(EMLINK), EMLINK, "I/O error " + std::to_string(EMLINK) },
        { "a folder in the way", Replace, posix(ENOTDIR), 3,
          "The system cannot find the path specified" },
    };
    expectEachFailureLeavesTheFormerFile(cases);
}

} // namespace
} // namespace quindle

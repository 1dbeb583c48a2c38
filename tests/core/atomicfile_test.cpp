#include "core/port/atomicfile.h"
#include "core/errors.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quindle {
namespace {

namespace fs = std::filesystem;

// Fault injection through the FileOps seam: the calls of one kind numbered from..to fail with
// `err`. Plain functions cannot capture, so the plan lives here, reset by each test.
enum Call { Open, Write, Fsync, Close, Link, Rename, Chmod, Chown, MayWrite, CallCount };

struct FaultPlan
{
    Call call = Open;
    int from = 0, to = -1; // no call fails
    int err = 0;
    std::size_t chunk = 0; // the most one write takes; 0: all it is given
    bool interrupt = false; // every other write is interrupted before it writes anything
    bool noAnonymousFiles = false; // the file system refuses O_TMPFILE
    int calls[CallCount] = {};
};
FaultPlan plan;

bool failsNow(Call call)
{
    const int n = ++plan.calls[call];
    if (call != plan.call || n < plan.from || n > plan.to)
        return false;
    errno = plan.err;
    return true;
}

int faultyOpen(const char *path, int flags, mode_t mode)
{
    if (plan.noAnonymousFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return failsNow(Open) ? -1 : ::open(path, flags, mode);
}

ssize_t faultyWrite(int fd, const void *data, std::size_t size)
{
    if (failsNow(Write))
        return -1;
    if (plan.interrupt && plan.calls[Write] % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, plan.chunk ? std::min(size, plan.chunk) : size);
}

int faultyFsync(int fd)
{
    return failsNow(Fsync) ? -1 : ::fsync(fd);
}

int faultyClose(int fd)
{
    // Linux releases the descriptor even when close reports an error.
    const bool fails = failsNow(Close);
    const int result = ::close(fd);
    return fails ? -1 : result;
}

int faultyLink(int fd, const char *path)
{
    return failsNow(Link) ? -1 : FileOps::system().link(fd, path);
}

int faultyRename(const char *from, const char *to)
{
    return failsNow(Rename) ? -1 : ::rename(from, to);
}

int faultyChmod(int fd, mode_t mode)
{
    return failsNow(Chmod) ? -1 : ::fchmod(fd, mode);
}

int faultyChown(int fd, unsigned owner, unsigned group)
{
    return failsNow(Chown) ? -1 : ::fchown(fd, owner, group);
}

// Another program's rename over the former file, just as it is checked: on FAT through FUSE the
// file is removed first, and the check finds nothing.
bool replacedWhileChecked = false;

int faultyMayWrite(const char *path)
{
    if (replacedWhileChecked)
        ::unlink(path);
    return failsNow(MayWrite) ? -1 : FileOps::system().mayWrite(path);
}

const FileOps faulty { faultyOpen,   faultyWrite, faultyFsync, faultyClose,   faultyLink,
                       faultyRename, faultyChmod, faultyChown, faultyMayWrite };

const std::string kName = "ATLdov.dbm";

class ReplaceFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plan = {};
        replacedWhileChecked = false;
    }

    static void put(const std::string &name, const std::string &bytes, mode_t mode)
    {
        std::ofstream(name, std::ios::binary) << bytes;
        ASSERT_EQ(::chmod(name.c_str(), mode), 0); // exact bits, whatever the umask
    }

    static std::string read(const std::string &name)
    {
        std::ifstream in(name, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    static mode_t modeOf(const std::string &name)
    {
        std::error_code error;
        const auto perms = fs::status(name, error).permissions();
        return error ? 0 : static_cast<mode_t>(perms) & 07777;
    }

    std::set<std::string> entries() const { return m_temp.entries(); }

    test::TempFolder m_temp { true };
};

// Enough bytes for many writes when a write takes a small chunk.
std::string content(char fill)
{
    std::string bytes;
    for (int line = 0; line < 173; ++line)
        bytes += std::string(line % 17, fill) + "\r\n";
    return bytes;
}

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

TEST_F(ReplaceFile, ModesAndOwnersTheFileSystemCannotKeepDoNotFailTheSave)
{
    // FAT, network shares and the like refuse fchmod and fchown. Only root may give a file to
    // another user, so without root the owner is not asked for and only the mode is refused.
    const bool root = ::geteuid() == 0;
    for (const Call call : { Chmod, Chown }) {
        for (const int err : { ENOSYS, EPERM, EOPNOTSUPP }) {
            SCOPED_TRACE(std::string(call == Chmod ? "fchmod" : "fchown") + " fails with "
                         + std::to_string(err));
            put(kName, content('o'), 0640);
            if (root)
                ASSERT_EQ(::chown(kName.c_str(), 65534, 65534), 0);
            plan = {};
            plan.call = call;
            plan.from = 1;
            plan.to = INT_MAX;
            plan.err = err;
            replaceFile(kName, content('n'), faulty);
            EXPECT_EQ(read(kName), content('n'));
            EXPECT_EQ(entries(), std::set<std::string> { kName });
            if (call == Chmod || root)
                EXPECT_GE(plan.calls[call], 1) << "never asked";
        }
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

TEST_F(ReplaceFile, PartialAndInterruptedWritesGiveTheWholeContent)
{
    plan.chunk = 7;
    plan.interrupt = true;
    replaceFile(kName, content('y'), faulty);
    EXPECT_EQ(read(kName), content('y'));
    EXPECT_GT(plan.calls[Write], 100);
}

TEST_F(ReplaceFile, FailureAtAnyStepLeavesTheFormerFile)
{
    const struct
    {
        const char *name;
        Call call;
        int err;
        int code;
        std::string message;
    } cases[] = {
        { "too many open files", Open, EMFILE, 4, "Too many open files" },
        { "folder not writable", Open, EACCES, 5, "File access denied" },
        { "disk full on create", Open, ENOSPC, 112, "I/O error 112" },
        { "disk full on write", Write, ENOSPC, 112, "I/O error 112" },
        { "quota exceeded on flush", Fsync, EDQUOT, 112, "I/O error 112" },
        { "disk full on flush", Fsync, ENOSPC, 112, "I/O error 112" },
        { "disk full on close", Close, ENOSPC, 112, "I/O error 112" },
        { "disk full on link", Link, ENOSPC, 112, "I/O error 112" },
        { "too many links", Link, EMLINK, EMLINK, "I/O error " + std::to_string(EMLINK) },
        { "rename refused", Rename, EACCES, 5, "File access denied" },
        { "disk full on rename", Rename, ENOSPC, 112, "I/O error 112" },
    };
    for (const bool anonymous : { true, false }) {
        for (const bool formerExists : { true, false }) {
            for (const auto &c : cases) {
                // Without anonymous files the file is named from the start and never linked.
                if (!anonymous && c.call == Link)
                    continue;
                SCOPED_TRACE(std::string(c.name) + (formerExists ? ", replacing" : ", new file")
                             + (anonymous ? "" : ", no anonymous files"));
                fs::remove(kName);
                if (formerExists)
                    put(kName, content('o'), 0640);
                plan = {};
                plan.noAnonymousFiles = !anonymous;
                plan.call = c.call;
                plan.from = 1;
                plan.to = INT_MAX;
                plan.err = c.err;
                try {
                    replaceFile(kName, content('n'), faulty);
                    ADD_FAILURE() << "no error";
                } catch (const InOutError &e) {
                    EXPECT_EQ(e.code(), c.code);
                    EXPECT_EQ(e.what(), c.message);
                }
                // A refused anonymous file is tried again named, which then tells the error.
                EXPECT_EQ(plan.calls[c.call], anonymous && c.call == Open ? 2 : 1)
                    << "gave up at the first failure";
                if (formerExists) {
                    EXPECT_EQ(read(kName), content('o'));
                    EXPECT_EQ(modeOf(kName), 0640u);
                    EXPECT_EQ(entries(), std::set<std::string> { kName });
                } else {
                    EXPECT_EQ(entries(), std::set<std::string> {});
                }
            }
        }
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
        int err; // 0: the check answers as the system does
        int code; // 0: saved
    } cases[] = {
        { "removed while checked", true, 0, 0 },
        { "the check answers no such file", false, ENOENT, 0 },
        { "the check refuses", false, EACCES, 5 },
        { "the check finds a read-only file system", false, EROFS, 5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put(kName, content('o'), 0600);
        plan = {};
        plan.call = MayWrite;
        plan.from = 1;
        plan.to = c.err ? 1 : 0;
        plan.err = c.err;
        replacedWhileChecked = c.removed;
        const mode_t umask = ::umask(022);
        try {
            replaceFile(kName, content('n'), faulty);
            EXPECT_EQ(c.code, 0) << "saved";
            EXPECT_EQ(read(kName), content('n'));
            EXPECT_EQ(modeOf(kName), 0644u) << "a new file's bits";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(read(kName), content('o'));
        }
        ::umask(umask);
        EXPECT_EQ(plan.calls[MayWrite], 1);
        EXPECT_EQ(entries(), std::set<std::string> { kName });
    }
}

TEST_F(ReplaceFile, DiskFullAtAnyWriteLeavesTheFormerFile)
{
    put(kName, content('o'), 0644);
    int n = 1;
    for (;; ++n) {
        plan = {};
        plan.chunk = 64;
        plan.call = Write;
        plan.from = plan.to = n;
        plan.err = ENOSPC;
        try {
            replaceFile(kName, content('n'), faulty);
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
    // The anonymous file is named with link, a file of its own with open.
    for (const Call call : { Link, Open }) {
        plan = {};
        plan.noAnonymousFiles = call == Open;
        plan.call = call;
        plan.from = 1;
        plan.to = 3;
        plan.err = EEXIST;
        replaceFile(kName, "abc", faulty);
        EXPECT_EQ(read(kName), "abc");
        EXPECT_EQ(plan.calls[call], 4);
        EXPECT_EQ(entries(), std::set<std::string> { kName });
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
        plan = {};
        plan.noAnonymousFiles = c.noAnonymousFiles;
        plan.call = Link;
        plan.from = 1;
        plan.to = c.linkErr ? 1 : 0;
        plan.err = c.linkErr;
        replaceFile(kName, content('n'), faulty);
        EXPECT_EQ(read(kName), content('n')) << c.name;
        EXPECT_EQ(modeOf(kName), 0640u) << c.name;
        EXPECT_EQ(plan.calls[Open], c.opens) << c.name;
        EXPECT_EQ(plan.calls[Link], c.links) << c.name;
        EXPECT_EQ(entries(), std::set<std::string> { kName }) << c.name;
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
    put("plain", "plain", 0644);
    fs::create_directory("folder");
    for (const auto &c : cases) {
        try {
            replaceFile(c.path, "abc", faulty);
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
    put("sub/" + kName, "old", 0600);
    replaceFile("sub/" + kName, "new");
    EXPECT_EQ(read("sub/" + kName), "new");
    EXPECT_EQ(modeOf("sub/" + kName), 0600u);
    EXPECT_EQ(entries(), std::set<std::string> { "sub" });
}

} // namespace
} // namespace quindle

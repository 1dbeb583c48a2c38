// What only the Windows save has: a drive that cannot flush, kept attributes, read-only files, a
// file another program holds open, long paths and the leftovers of killed saves. The contract
// both systems keep is tested in atomicfile_test.cpp.

#include "core/errors.h"
#include "core/port/atomicfile.h"
#include "core/port/env.h"
#include "core/port/tempname.h"
#include "core/port/widepath.h"
#include "faultysave.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <windows.h>

namespace quindle {
namespace {

// A file the virus scanner blocks (ERROR_VIRUS_INFECTED, which MinGW's headers lack).
constexpr DWORD kVirusInfected = 225;

namespace fs = std::filesystem;
using port::replaceFile;

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class WindowsSave : public ::testing::Test
{
protected:
    // The steps a test saves with, failing as `plan` says.
    test::FaultyOps m_faulty;
    test::FaultPlan &plan = m_faulty.plan;
    test::FaultyOps &faultyOps() { return m_faulty; }
    std::string path(const std::string &name) const { return (m_temp.path() / name).string(); }
    std::set<std::string> entries() const { return m_temp.entries(); }

    test::TempFolder m_temp;
};

// A drive without a flush (ERROR_INVALID_FUNCTION, as some virtual drives answer) takes the save.
TEST_F(WindowsSave, ADriveThatCannotFlushIsSavedTo)
{
    const std::string target = path("ATLdov.dbm");
    writeFile(target, "former\r\n");
    for (const DWORD error : { DWORD(ERROR_INVALID_FUNCTION), DWORD(ERROR_NOT_SUPPORTED) }) {
        plan = test::failing(test::Flush, port::failureOfWindows(error));
        EXPECT_NO_THROW(replaceFile(target, "new " + std::to_string(error), faultyOps())) << error;
        EXPECT_EQ(readFile(target), "new " + std::to_string(error)) << error;
    }
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
}

TEST_F(WindowsSave, KeepsTheHiddenAndSystemAttributes)
{
    static const struct
    {
        const char *name;
        DWORD former;
        DWORD kept;
    } cases[] = {
        { "hidden", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN },
        { "system", FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM },
        { "hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM },
        { "plain", FILE_ATTRIBUTE_NORMAL, 0 },
        { "no former file", 0, 0 },
    };
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const std::wstring target = port::widePath(path("ATLdov.dbm"));
    for (const auto &c : cases) {
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(target.c_str());
        if (c.former != 0) {
            writeFile(path("ATLdov.dbm"), "former\r\n");
            ASSERT_TRUE(::SetFileAttributesW(target.c_str(), c.former)) << c.name;
        }
        replaceFile(path("ATLdov.dbm"), "new\r\n");
        EXPECT_EQ(readFile(path("ATLdov.dbm")), "new\r\n") << c.name;
        EXPECT_EQ(::GetFileAttributesW(target.c_str()) & marks, c.kept) << c.name;
    }
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSave, RefusesAReadOnlyFileAndAFolder)
{
    writeFile(path("ATLdov.dbm"), "former\r\n");
    ::SetFileAttributesW(port::widePath(path("ATLdov.dbm")).c_str(), FILE_ATTRIBUTE_READONLY);
    fs::create_directory(path("BOSdov.dbm"));
    for (const char *name : { "ATLdov.dbm", "BOSdov.dbm" }) {
        try {
            replaceFile(path(name), "new\r\n");
            ADD_FAILURE() << name << ": saved";
        } catch (const InOutError &error) {
            EXPECT_EQ(error.code(), 5) << name;
        }
    }
    EXPECT_EQ(readFile(path("ATLdov.dbm")), "former\r\n");
    EXPECT_EQ(entries(), (std::set<std::string> { "ATLdov.dbm", "BOSdov.dbm" }));
    ::SetFileAttributesW(port::widePath(path("ATLdov.dbm")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The file open without any sharing, as a program that reads it may hold it.
HANDLE holdOpen(const std::string &file)
{
    return ::CreateFileW(port::widePath(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(WindowsSave, AFileHeldOpenIsReportedByName)
{
    const std::string target = path("ATLdov.dbm");
    writeFile(target, "former\r\n");
    const HANDLE held = holdOpen(target);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        replaceFile(target, "new\r\n");
        ADD_FAILURE() << "saved over a file held open";
    } catch (const InOutError &error) {
        EXPECT_EQ(error.code(), 32);
        EXPECT_EQ(error.what(),
                  "The file " + target
                      + " is in use by another program and could not be replaced: "
                        "I/O error 32");
    }
    ::CloseHandle(held);
    EXPECT_EQ(readFile(target), "former\r\n");
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
}

// A program that opens the save's own new file (a virus scanner looking at it) holds up the
// move: that is told apart from the lineup file held.
HANDLE heldTemporary = INVALID_HANDLE_VALUE;

TEST_F(WindowsSave, ATemporaryFileHeldOpenIsReportedAsSuch)
{
    const std::string target = path("ATLdov.dbm");
    writeFile(target, "former\r\n");
    plan.meanwhile = [](test::Step step, const std::string &from) {
        if (step == test::Replace && heldTemporary == INVALID_HANDLE_VALUE)
            heldTemporary = holdOpen(from);
    };
    try {
        replaceFile(target, "new\r\n", faultyOps());
        ADD_FAILURE() << "saved while the new file was held";
    } catch (const InOutError &error) {
        EXPECT_EQ(error.code(), 32);
        const std::string text = error.what();
        EXPECT_TRUE(text.starts_with("The temporary file " + path(".quindle-"))) << text;
        EXPECT_TRUE(text.ends_with(" of the save of " + target
                                   + " is in use by another program: I/O error 32"))
            << text;
    }
    ASSERT_NE(heldTemporary, INVALID_HANDLE_VALUE);
    ::CloseHandle(heldTemporary);
    EXPECT_EQ(readFile(target), "former\r\n");
}

TEST_F(WindowsSave, AFileHeldOpenForAMomentIsWaitedFor)
{
    const std::string target = path("ATLdov.dbm");
    writeFile(target, "former\r\n");
    const HANDLE held = holdOpen(target);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::CloseHandle(held);
    });
    EXPECT_NO_THROW(replaceFile(target, "new\r\n"));
    release.join();
    EXPECT_EQ(readFile(target), "new\r\n");
    EXPECT_EQ(entries(), std::set<std::string> { "ATLdov.dbm" });
}

TEST_F(WindowsSave, PathsLongerThan260CharactersAndNotInEnglish)
{
    // Five folders of 60 letters: well past the classic limit of 260 characters.
    std::string folder = m_temp.path().string();
    for (int level = 0; level < 5; ++level) {
        folder += "\\" + std::string(50, char('a' + level)) + "Жё";
        ASSERT_TRUE(::CreateDirectoryW(port::widePath(folder).c_str(), nullptr)) << folder;
    }
    const std::string target = folder + "\\ЖЁЛdov.dbm";
    ASSERT_GT(target.size(), 300u);
    replaceFile(target, "first\r\n");
    replaceFile(target, "second\r\n");
    const HANDLE file = ::CreateFileW(port::widePath(target).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char bytes[64];
    DWORD got = 0;
    ::ReadFile(file, bytes, sizeof bytes, &got, nullptr);
    ::CloseHandle(file);
    EXPECT_EQ(std::string(bytes, got), "second\r\n");
}

// The id of a process that has ended: this program, started again to do nothing.
DWORD endedProcess()
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=none";
    STARTUPINFOW startup { sizeof startup };
    PROCESS_INFORMATION process;
    if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        return 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// Makes `path` look last written an hour ago, long enough for a leftover of a killed save
// (where it can: not a read-only file).
void age(const std::string &path)
{
    std::error_code ignored;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1), ignored);
}

TEST_F(WindowsSave, RemovesOnlyLeftoversOfEndedSaves)
{
    const DWORD ended = endedProcess();
    ASSERT_NE(ended, 0u);
    const std::string dead = port::ourTemporaryStem() + std::to_string(ended) + "-";
    const std::string alive
        = port::ourTemporaryStem() + std::to_string(::GetCurrentProcessId()) + "-";
    const std::string elsewhere = ".quindle-Elsewher-" + std::to_string(ended) + "-";
    writeFile(path(dead + "aaaaaaaa"), "killed save");
    writeFile(path(dead + "bbbbbbbb"), "read-only");
    fs::create_directory(path(dead + "cccccccc"));
    writeFile(path(alive + "dddddddd"), "a save still running");
    writeFile(path(dead + "eeeeeee"), "not a temporary name");
    writeFile(path(dead + "gggggggg"), "a killed save's, written just now");
    writeFile(path(elsewhere + "hhhhhhhh"), "another computer's save");
    writeFile(path(".quindle-" + std::to_string(ended) + "-iiiiiiii"), "no computer named");
    writeFile(path("ATLdov.dbm"), "lineup");
    for (const std::string &name : entries()) {
        if (name != dead + "gggggggg")
            age(path(name));
    }
    ::SetFileAttributesW(port::widePath(path(dead + "bbbbbbbb")).c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles(m_temp.path().string()), 1);
    EXPECT_EQ(entries(),
              (std::set<std::string> { dead + "bbbbbbbb", dead + "cccccccc", alive + "dddddddd",
                                       dead + "eeeeeee", dead + "gggggggg", elsewhere + "hhhhhhhh",
                                       ".quindle-" + std::to_string(ended) + "-iiiiiiii",
                                       "ATLdov.dbm" }));
    ::SetFileAttributesW(port::widePath(path(dead + "bbbbbbbb")).c_str(), FILE_ATTRIBUTE_NORMAL);

    // A save removes them too.
    writeFile(path(dead + "ffffffff"), "killed save");
    age(path(dead + "ffffffff"));
    replaceFile(path("ATLdov.dbm"), "new");
    EXPECT_FALSE(fs::exists(path(dead + "ffffffff")));
}

// A leftover that another handle holds open with the right to delete it, as a rename of it does
// while it runs, is not touched: the removal's own handle shares no such right, so a file it
// marks for deletion can never have been renamed meanwhile.
TEST_F(WindowsSave, ALeftoverBeingRenamedIsKept)
{
    const DWORD ended = endedProcess();
    ASSERT_NE(ended, 0u);
    const std::string leftover
        = path(port::ourTemporaryStem() + std::to_string(ended) + "-aaaaaaaa");
    writeFile(leftover, "killed save");
    age(leftover);
    const HANDLE renaming = ::CreateFileW(port::widePath(leftover).c_str(), DELETE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(renaming, INVALID_HANDLE_VALUE);
    EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles(m_temp.path().string()), 0);
    ::CloseHandle(renaming);
    EXPECT_EQ(readFile(leftover), "killed save");
    EXPECT_EQ(port::Env::system().removeStaleTemporaryFiles(m_temp.path().string()), 1);
}

// What only Windows gives, in its own codes: each read in the system's own code, and a file held
// by another program tried again for a moment.
class WindowsSaveFailures : public test::SaveTest
{
};

TEST_F(WindowsSaveFailures, FailureAtAnyStepLeavesTheFormerFile)
{
    using enum test::Step;
    const auto windows = [](DWORD error) { return port::failureOfWindows(error); };
    const std::string held
        = "The file " + kName + " is in use by another program and could not be replaced: ";
    const test::FailingStep cases[] = {
        { "too many open files", Make, windows(ERROR_TOO_MANY_OPEN_FILES), 4,
          "Too many open files" },
        { "blocked by the virus scanner", Make, windows(kVirusInfected), 225, "I/O error 225" },
        { "stick pulled while writing", Write, windows(ERROR_NOT_READY), 21, "I/O error 21" },
        // ERROR_DISK_QUOTA_EXCEEDED
        { "quota exceeded on flush", Flush, windows(1295), 1295, "I/O error 1295" },
        { "device error while flushing", Flush, windows(ERROR_IO_DEVICE), 1117, "I/O error 1117" },
        { "network name gone at the close", Close, windows(ERROR_NETNAME_DELETED), 64,
          "I/O error 64" },
        { "network name not found at the move", Replace, windows(ERROR_BAD_NET_NAME), 67,
          "I/O error 67" },
        { "a folder in the way", Replace, windows(ERROR_PATH_NOT_FOUND), 3,
          "The system cannot find the path specified" },
        { "sharing violation", Replace, windows(ERROR_SHARING_VIOLATION), 32, held + "I/O error 32",
          true },
        { "lock violation", Replace, windows(ERROR_LOCK_VIOLATION), 33, held + "I/O error 33",
          true },
    };
    expectEachFailureLeavesTheFormerFile(cases);
}

} // namespace
} // namespace quindle

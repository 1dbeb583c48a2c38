// Loading the player database on Windows while another program has it: the game's host may be
// writing it. A file held open or locked is waited for as a save waits, then reported with
// Windows's own code; a folder in its place reads as on Linux.

#include "core/errors.h"
#include "core/playertable.h"
#include "core/port/widepath.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <windows.h>

namespace quindle {
namespace {

// A file the virus scanner blocks (ERROR_VIRUS_INFECTED, which MinGW's headers lack).
constexpr DWORD kVirusInfected = 225;

namespace fs = std::filesystem;

constexpr const char *kRow = "Smith\tATL\tG\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\r\n";

class WindowsDatabase : public ::testing::Test
{
protected:
    WindowsDatabase() { std::ofstream(kPlayerDatabase, std::ios::binary) << kRow << kRow; }

    // The number of players loaded, or the error's code and text.
    std::string load()
    {
        PlayerTable table;
        LoadCounters counters;
        try {
            return std::to_string(loadPlayers(table, kPlayerDatabase, counters)) + " players";
        } catch (const InOutError &error) {
            return std::to_string(error.code()) + ": " + error.what();
        }
    }

    // The database open in another program: without sharing it at all, or with the first
    // bytes locked while it is written.
    static HANDLE hold(bool lock)
    {
        const HANDLE file
            = ::CreateFileW(port::widePath(kPlayerDatabase).c_str(), GENERIC_READ | GENERIC_WRITE,
                            lock ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED at {};
        if (lock && file != INVALID_HANDLE_VALUE
            && !::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 16, 0,
                             &at)) {
            ::CloseHandle(file);
            return INVALID_HANDLE_VALUE;
        }
        return file;
    }

    // Whether a read through another handle meets a part of the file that a handle has locked.
    static bool lockKeepsReadersOut()
    {
        const HANDLE file = ::CreateFileW(port::widePath(kPlayerDatabase).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        char byte;
        DWORD got = 0;
        const bool refused = !::ReadFile(file, &byte, 1, &got, nullptr)
            && ::GetLastError() == ERROR_LOCK_VIOLATION;
        ::CloseHandle(file);
        return refused;
    }

    test::TempFolder m_temp { true };
};

TEST_F(WindowsDatabase, AFileHeldByAnotherProgramIsWaitedForThenReported)
{
    static const struct
    {
        const char *name;
        bool lock;
        std::string held;
    } cases[] = {
        { "open without sharing", false, "32: I/O error 32" },
        { "locked while written", true, "33: I/O error 33" },
    };
    for (const auto &c : cases) {
        const HANDLE file = hold(c.lock);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
        // Wine keeps a lock from other locks only, not from reads: there the load goes through.
        if (c.lock && !lockKeepsReadersOut())
            EXPECT_EQ(load(), "2 players") << c.name << ", under Wine";
        else
            EXPECT_EQ(load(), c.held) << c.name;
        // Let go while the reader waits: the load goes through.
        std::thread release([file] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::CloseHandle(file);
        });
        EXPECT_EQ(load(), "2 players") << c.name;
        release.join();
    }
}

// What the user sees for the failures a Windows machine gives: four codes in words, the others
// by their own number, never a C library's.
TEST_F(WindowsDatabase, FailuresReadAsWindowsCodes)
{
    fs::remove(kPlayerDatabase);
    EXPECT_EQ(load(), "2: The specified file was not found");
    fs::create_directory(kPlayerDatabase);
    EXPECT_EQ(load(), "5: File access denied") << "a folder in its place";

    using enum port::FailureKind;
    static const struct
    {
        DWORD error;
        std::string text;
        port::FailureKind kind;
    } cases[] = {
        { ERROR_FILE_NOT_FOUND, "The specified file was not found", NotFound },
        { ERROR_PATH_NOT_FOUND, "The system cannot find the path specified", NotFound },
        { ERROR_FILENAME_EXCED_RANGE, "The system cannot find the path specified", NotFound },
        { ERROR_TOO_MANY_OPEN_FILES, "Too many open files", Other },
        { ERROR_ACCESS_DENIED, "File access denied", Denied },
        { ERROR_FILE_EXISTS, "I/O error 80", AlreadyExists },
        { ERROR_SHARING_VIOLATION, "I/O error 32", HeldByAnother },
        { ERROR_LOCK_VIOLATION, "I/O error 33", HeldByAnother },
        { ERROR_NOT_READY, "I/O error 21", Other },
        { ERROR_NETNAME_DELETED, "I/O error 64", Other },
        { ERROR_BAD_NET_NAME, "I/O error 67", Other },
        { ERROR_DISK_FULL, "I/O error 112", NoSpace },
        { ERROR_NOT_SUPPORTED, "I/O error 50", Unsupported },
        { kVirusInfected, "I/O error 225", Other },
        { ERROR_IO_DEVICE, "I/O error 1117", Other },
    };
    for (const auto &c : cases) {
        const InOutError error = port::inOutErrorFromWindows(c.error);
        EXPECT_STREQ(error.what(), c.text.c_str()) << c.error;
        EXPECT_EQ(error.kind(), c.kind) << c.error;
    }
    // The failure the program makes up of a kind reads back as that kind, as a system call's
    // would; no Windows call the program makes is interrupted.
    for (const port::FailureKind kind :
         { NotFound, AlreadyExists, Denied, HeldByAnother, NoSpace, Unsupported, Other }) {
        const port::Failure failure = port::Failure::of(kind);
        EXPECT_EQ(port::failureOfWindows(static_cast<DWORD>(failure.systemCode)).kind, kind)
            << failure.systemCode;
    }
}

} // namespace
} // namespace quindle

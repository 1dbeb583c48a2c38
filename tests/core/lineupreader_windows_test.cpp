// Opening a lineup on Windows: anything that is no disk file (a named pipe, NUL, CON, COM¹) is
// refused before it is read, with the texts the Linux build gives for a FIFO or a device; a
// folder reads as on Linux.

#include "core/errors.h"
#include "core/lineupreader.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

namespace quindle {
namespace {

std::string refusal(const std::string &path)
{
    try {
        readLineup(path);
    } catch (const std::exception &error) {
        return error.what();
    }
    return "read";
}

TEST(WindowsLineupReader, RefusesWhatIsNoDiskFileBeforeReading)
{
    test::TempFolder folder { true };
    std::filesystem::create_directory("folderdov.dbm");
    // A pipe that a program serves: opening it would connect to the server.
    const HANDLE pipe = ::CreateNamedPipeW(L"\\\\.\\pipe\\quindle-test-pipe", PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    static const struct
    {
        const char *path;
        const char *message;
    } cases[] = {
        { "\\\\.\\pipe\\quindle-test-pipe",
          "The file \\\\.\\pipe\\quindle-test-pipe is not an ordinary file but a named pipe" },
        { "NUL", "The file NUL is not an ordinary file but a device" },
        { "nul.dbm", "The file nul.dbm is not an ordinary file but a device" },
        { "CON", "The file CON is not an ordinary file but a device" },
        { "sub\\COM1.txt", "The file sub\\COM1.txt is not an ordinary file but a device" },
        { "\\\\.\\C:", "The file \\\\.\\C: is not an ordinary file but a device" },
        // As the system reads a name: trailing dots and spaces go, and everything from a dot.
        { "NUL.", "The file NUL. is not an ordinary file but a device" },
        { "CON .txt", "The file CON .txt is not an ordinary file but a device" },
        { "AUX ", "The file AUX  is not an ordinary file but a device" },
        { "com1. .", "The file com1. . is not an ordinary file but a device" },
        { "nul:", "The file nul: is not an ordinary file but a device" },
        { "COM¹.dbm", "The file COM¹.dbm is not an ordinary file but a device" },
        { "sub\\LPT³", "The file sub\\LPT³ is not an ordinary file but a device" },
        { "AUX dov.dbm",
          "The file AUX dov.dbm cannot be read: The specified file was not found" },
        { "folderdov.dbm", "The file folderdov.dbm cannot be read: File access denied" },
        { "missingdov.dbm",
          "The file missingdov.dbm cannot be read: The specified file was not found" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.path), c.message) << c.path;
    // No client ever connected to the pipe: it is still listening.
    EXPECT_FALSE(::ConnectNamedPipe(pipe, nullptr));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_PIPE_LISTENING));
    ::CloseHandle(pipe);
}

} // namespace
} // namespace quindle

#pragma once

// One fault harness over the save's steps (port::FileOps), for the save's tests on every system:
// the steps of one kind numbered from..to fail with the planned error, and every step is
// counted. Plain functions cannot capture, so the plan lives here, reset by each test (SaveTest).

#include "core/port/atomicfile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace quindle::test {

enum Step { MayWrite, Make, Name, Write, Flush, KeepPermissions, Close, Replace, Remove, StepCount };

// The system's own codes the harness gives: an interrupted step (none on Windows: 0), and the
// refusal of an anonymous file.
#ifdef _WIN32
inline constexpr int kInterrupted = 0;
inline constexpr int kNoAnonymousFiles = 50; // ERROR_NOT_SUPPORTED
#else
inline constexpr int kInterrupted = EINTR;
inline constexpr int kNoAnonymousFiles = EOPNOTSUPP;
#endif

struct FaultPlan
{
    Step step = MayWrite;
    int from = 0, to = -1; // no step fails
    int error = 0;
    std::size_t chunk = 0; // the most one write takes; 0: all it is given
    bool interrupt = false; // every other write is interrupted before it writes anything
    bool noAnonymousFiles = false; // the file system refuses anonymous files, uncounted
    // Runs as a step starts, before it is counted or fails: another program at work meanwhile.
    // `path` is what the step is given (its source for Replace), or null.
    std::function<void(Step step, const char *path)> meanwhile;
    int calls[StepCount] = {};
};
inline FaultPlan plan;

// A plan where every step of kind `step` fails with `error`.
inline FaultPlan failing(Step step, int error)
{
    FaultPlan planned;
    planned.step = step;
    planned.from = 1;
    planned.to = 1 << 30;
    planned.error = error;
    return planned;
}

// Counts the step and gives its planned error, or 0 where it is to be made.
inline int plannedError(Step step, const char *path = nullptr)
{
    if (plan.meanwhile)
        plan.meanwhile(step, path);
    const int n = ++plan.calls[step];
    return step == plan.step && n >= plan.from && n <= plan.to ? plan.error : 0;
}

// The save's steps as the system makes them, failing as planned.
inline const port::FileOps &faultyOps()
{
    using port::SaveHandle;
    static const port::FileOps &real = port::FileOps::system();
    static const port::FileOps ops {
        [](const char *path) {
            const int error = plannedError(MayWrite, path);
            return error ? error : real.mayWrite(path);
        },
        [](const char *path, bool anonymous, bool ownerOnly, SaveHandle &file) {
            if (anonymous && plan.noAnonymousFiles)
                return kNoAnonymousFiles;
            const int error = plannedError(Make, path);
            return error ? error : real.makeTemporary(path, anonymous, ownerOnly, file);
        },
        [](SaveHandle file, const char *path) {
            const int error = plannedError(Name, path);
            return error ? error : real.nameTemporary(file, path);
        },
        [](SaveHandle file, const char *data, std::size_t size, std::size_t &written) {
            if (const int error = plannedError(Write))
                return error;
            if (kInterrupted != 0 && plan.interrupt && plan.calls[Write] % 2 == 1)
                return kInterrupted;
            return real.write(file, data, plan.chunk ? std::min(size, plan.chunk) : size, written);
        },
        [](SaveHandle file) {
            const int error = plannedError(Flush);
            return error ? error : real.flush(file);
        },
        [](SaveHandle file, const port::FormerFile &former) {
            const int error = plannedError(KeepPermissions);
            return error ? error : real.keepPermissions(file, former);
        },
        // The file is closed even when the close reports an error.
        [](SaveHandle file) {
            const int error = plannedError(Close);
            const int closed = real.close(file);
            return error ? error : closed;
        },
        [](const char *from, const char *to) {
            const int error = plannedError(Replace, from);
            return error ? error : real.replace(from, to);
        },
        [](const char *path, const port::FileIdentity &identity) {
            const int error = plannedError(Remove, path);
            return error ? error : real.removeTemporary(path, identity);
        },
    };
    return ops;
}

// A test of the save in a folder of its own, the working folder meanwhile, with a fresh plan.
class SaveTest : public ::testing::Test
{
protected:
    // The file the save replaces.
    static inline const std::string kName = "ATLdov.dbm";

    void SetUp() override { plan = {}; }

    static void put(const std::string &name, const std::string &bytes)
    {
        std::ofstream(utf8Path(name), std::ios::binary) << bytes;
    }

    static std::string read(const std::string &name)
    {
        std::ifstream in(utf8Path(name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // The permission bits of the file, 0 where it cannot be looked at.
    static unsigned modeOf(const std::string &name)
    {
        std::error_code error;
        const auto perms = std::filesystem::status(name, error).permissions();
        return error ? 0 : static_cast<unsigned>(perms) & 07777;
    }

    std::set<std::string> entries() const { return m_temp.entries(); }

    TempFolder m_temp { true };
};

// Enough bytes for many writes when a write takes a small chunk.
inline std::string content(char fill)
{
    std::string bytes;
    for (int line = 0; line < 173; ++line)
        bytes += std::string(line % 17, fill) + "\r\n";
    return bytes;
}

} // namespace quindle::test

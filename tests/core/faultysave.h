#pragma once

// One fault harness over the save's steps (port::FileOps), for the save's tests on every system:
// a wrapper around the system's steps (FaultyOps) that owns its plan, where the steps of one kind
// numbered from..to fail with the planned failure, and every step is counted. Each test of the
// save (SaveTest) has one of its own.

#include "core/errors.h"
#include "core/port/env.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace quindle::test {

enum Step {
    LookAt,
    MayWrite,
    Make,
    Name,
    Write,
    Flush,
    KeepPermissions,
    Close,
    Replace,
    Remove,
    StepCount
};

// Whether the system's own calls can be interrupted by a signal, so that the harness may plan
// interruptions (none on Windows).
#ifdef _WIN32
inline constexpr bool kInterruptions = false;
#else
inline constexpr bool kInterruptions = true;
#endif

struct FaultPlan
{
    Step step = MayWrite;
    int from = 0, to = -1; // no step fails
    port::Failure failure;
    std::size_t chunk = 0; // the most one write takes; 0: all it is given
    bool interrupt = false; // every other write is interrupted before it writes anything
    bool noAnonymousFiles = false; // the file system refuses anonymous files, uncounted
    // Runs as a step starts, before it is counted or fails: another program at work meanwhile.
    // `path` is what the step is given (its source for Replace), or empty.
    std::function<void(Step step, const std::string &path)> meanwhile;
    int calls[StepCount] = {};
};

// A plan where every step of kind `step` fails with `failure`, or with this system's own
// failure of `kind`.
inline FaultPlan failing(Step step, const port::Failure &failure)
{
    FaultPlan planned;
    planned.step = step;
    planned.from = 1;
    planned.to = 1 << 30;
    planned.failure = failure;
    return planned;
}

inline FaultPlan failing(Step step, port::FailureKind kind)
{
    return failing(step, port::Failure::of(kind));
}

// The save's steps as the system makes them, failing as its plan says and counting every step.
class FaultyOps final : public port::EnvWrapper
{
public:
    FaultyOps()
        : EnvWrapper(port::Env::system())
    { }

    FaultPlan plan;

    std::optional<port::Failure> lookAt(const std::string &path,
                                        std::optional<port::FormerFile> &former) override
    {
        if (auto failure = planned(LookAt, path))
            return failure;
        return EnvWrapper::lookAt(path, former);
    }
    std::optional<port::Failure> mayWrite(const std::string &path) override
    {
        if (auto failure = planned(MayWrite, path))
            return failure;
        return EnvWrapper::mayWrite(path);
    }
    std::optional<port::Failure> makeTemporary(const std::string &path, bool anonymous,
                                               bool ownerOnly, port::SaveHandle &file) override
    {
        if (anonymous && plan.noAnonymousFiles)
            return port::Failure::of(port::FailureKind::Unsupported);
        if (auto failure = planned(Make, path))
            return failure;
        return EnvWrapper::makeTemporary(path, anonymous, ownerOnly, file);
    }
    std::optional<port::Failure> nameTemporary(port::SaveHandle file,
                                               const std::string &path) override
    {
        if (auto failure = planned(Name, path))
            return failure;
        return EnvWrapper::nameTemporary(file, path);
    }
    std::optional<port::Failure> write(port::SaveHandle file, const char *data, std::size_t size,
                                       std::size_t &written) override
    {
        if (auto failure = planned(Write))
            return failure;
        if (kInterruptions && plan.interrupt && plan.calls[Write] % 2 == 1)
            return port::Failure::of(port::FailureKind::Interrupted);
        return EnvWrapper::write(file, data, plan.chunk ? std::min(size, plan.chunk) : size,
                                 written);
    }
    std::optional<port::Failure> flush(port::SaveHandle file) override
    {
        if (auto failure = planned(Flush))
            return failure;
        return EnvWrapper::flush(file);
    }
    std::optional<port::Failure> keepPermissions(port::SaveHandle file,
                                                 const port::FormerFile &former) override
    {
        if (auto failure = planned(KeepPermissions))
            return failure;
        return EnvWrapper::keepPermissions(file, former);
    }
    // The file is closed even when the close reports a failure.
    std::optional<port::Failure> close(port::SaveHandle file) override
    {
        const auto failure = planned(Close);
        const auto closed = EnvWrapper::close(file);
        return failure ? failure : closed;
    }
    std::optional<port::Failure> replace(const std::string &from, const std::string &to) override
    {
        if (auto failure = planned(Replace, from))
            return failure;
        return EnvWrapper::replace(from, to);
    }
    std::optional<port::Failure> removeTemporary(const std::string &path,
                                                 const port::FileIdentity &identity) override
    {
        if (auto failure = planned(Remove, path))
            return failure;
        return EnvWrapper::removeTemporary(path, identity);
    }

private:
    // Counts the step and gives its planned failure, or nothing where it is to be made.
    std::optional<port::Failure> planned(Step step, const std::string &path = {})
    {
        if (plan.meanwhile)
            plan.meanwhile(step, path);
        const int n = ++plan.calls[step];
        if (step == plan.step && n >= plan.from && n <= plan.to)
            return plan.failure;
        return std::nullopt;
    }
};

// Enough bytes for many writes when a write takes a small chunk.
inline std::string content(char fill)
{
    std::string bytes;
    for (int line = 0; line < 173; ++line)
        bytes += std::string(line % 17, fill) + "\r\n";
    return bytes;
}

// Whether this system has the files a save makes without a name and only then names, and Unix
// modes.
#ifdef _WIN32
inline constexpr bool kAnonymousFiles = false;
inline constexpr bool kUnixModes = false;
#else
inline constexpr bool kAnonymousFiles = true;
inline constexpr bool kUnixModes = true;
#endif

// A step that fails with `failure`, and the code and the message of the save's error.
struct FailingStep
{
    const char *name;
    Step step;
    port::Failure failure;
    int code;
    std::string message;
    bool retried = false; // only a file held by another program is tried again
};

// A test of the save in a folder of its own, the working folder meanwhile, with a fresh plan.
class SaveTest : public ::testing::Test
{
protected:
    // The file the save replaces.
    static inline const std::string kName = "ATLdov.dbm";

    // The steps a test saves with, failing as `plan` says: a fresh plan for each test.
    FaultyOps m_faulty;
    FaultPlan &plan = m_faulty.plan;
    FaultyOps &faultyOps() { return m_faulty; }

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

    // The former file of a test, whose permission bits (0640, whatever the umask) it keeps.
    static void putFormer(const std::string &name, const std::string &bytes)
    {
        namespace fs = std::filesystem;
        put(name, bytes);
        fs::permissions(name,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    // Where the system has Unix modes, the file's permission bits are `mode`.
    static void expectMode(const std::string &name, unsigned mode)
    {
        if (kUnixModes) {
            EXPECT_EQ(modeOf(name), mode) << name;
        }
    }

    // A save that fails at each of `steps`, replacing a file or making a new one, with anonymous
    // files and without: it reports the failure, gives up at once (but for a file held by
    // another program), and leaves the former file as it was and no temporary file.
    template<std::size_t n> void expectEachFailureLeavesTheFormerFile(const FailingStep (&steps)[n])
    {
        for (const bool anonymous : { true, false }) {
            for (const bool formerExists : { true, false }) {
                for (const FailingStep &c : steps) {
                    // Without anonymous files the file is named from the start and never linked.
                    if ((!anonymous || !kAnonymousFiles) && c.step == Name)
                        continue;
                    SCOPED_TRACE(std::string(c.name) + (formerExists ? ", replacing" : ", new file")
                                 + (anonymous ? "" : ", no anonymous files"));
                    expectFailureLeavesTheFormerFile(c, anonymous, formerExists);
                }
            }
        }
    }

private:
    void expectFailureLeavesTheFormerFile(const FailingStep &c, bool anonymous, bool formerExists)
    {
        std::filesystem::remove(kName);
        if (formerExists)
            putFormer(kName, content('o'));
        plan = failing(c.step, c.failure);
        plan.noAnonymousFiles = !anonymous;
        try {
            port::replaceFile(kName, content('n'), faultyOps());
            ADD_FAILURE() << "no error";
        } catch (const InOutError &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.kind(), c.failure.kind);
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

protected:
    TempFolder m_temp { true };
};

} // namespace quindle::test

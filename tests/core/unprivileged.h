#pragma once

// Running part of a test with an ordinary user's rights, shared by the core tests.

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quindle::test {

// Runs `work` in a child process that has given up root for nobody's rights (root, as which CI
// runs, may read and write anything) and returns the text the child's `work` returned, through
// a pipe, leaving the test's own process as it was. Without root the child keeps its rights.
// Returns nothing when the child could not give up root or did not report.
inline std::optional<std::string> reportAsNobody(const std::function<std::string()> &work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // Changing its user made the child undumpable, which gives its /proc entries to root;
        // a process nobody started owns them.
        ::prctl(PR_SET_DUMPABLE, 1);
        const std::string report = work();
        const bool sent = ::write(channel[1], report.data(), report.size())
            == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return report;
}

} // namespace quindle::test

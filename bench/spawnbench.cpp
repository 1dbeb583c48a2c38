// Times whole processes side by side: each command runs `runs` times, the commands taking turns
// (and swapping who goes first every round) so that drift on a shared machine hits both alike.
// For each command it prints one line: the median wall time from fork to exit in milliseconds,
// then the median and the largest peak resident size in kilobytes.
//
//   spawnbench RUNS [--to-output] command [args...] [-- command [args...]]...
//
// With --to-output, a run's time ends where the command first writes to its standard output
// (uibench's --tell-shown: its window has been painted), or at its exit if it writes nothing;
// the process still runs to its end, and the peak is still the whole process's. That leaves out
// an exit that costs more than the start, as Wine's does.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample
{
    double milliseconds;
    long maxRssKb;
};

bool toOutput = false;

double millisecondsSince(const timespec &start)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) * 1e3 + double(now.tv_nsec - start.tv_nsec) / 1e6;
}

Sample runOnce(char **argv)
{
    int output[2] = { -1, -1 };
    if (toOutput && pipe(output) != 0) {
        std::perror("spawnbench: pipe");
        std::exit(1);
    }
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        if (toOutput) {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
        }
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    double ms = 0;
    if (toOutput) {
        close(output[1]);
        char byte;
        while (read(output[0], &byte, 1) < 0 && errno == EINTR) { }
        ms = millisecondsSince(start);
    }
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "spawnbench: %s failed\n", argv[0]);
        std::exit(1);
    }
    if (toOutput)
        close(output[0]);
    else
        ms = millisecondsSince(start);
    return { ms, usage.ru_maxrss };
}

template<typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: spawnbench RUNS [--to-output] command [args...] "
                     "[-- command [args...]]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    int first = 2;
    if (std::strcmp(argv[first], "--to-output") == 0) {
        toOutput = true;
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "spawnbench: no command\n");
        return 2;
    }
    std::vector<char **> commands { argv + first };
    for (int n = first; n < argc; ++n) {
        if (std::strcmp(argv[n], "--") == 0) {
            argv[n] = nullptr;
            commands.push_back(argv + n + 1);
        }
    }
    // One round unmeasured: the files the programs read come into the page cache.
    for (char **command : commands)
        runOnce(command);
    std::vector<std::vector<Sample>> samples(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::size_t c = run % 2 ? commands.size() - 1 - k : k;
            samples[c].push_back(runOnce(commands[c]));
        }
    }
    for (const auto &list : samples) {
        std::vector<double> times;
        std::vector<long> rss;
        for (const Sample &s : list) {
            times.push_back(s.milliseconds);
            rss.push_back(s.maxRssKb);
        }
        std::printf("%.2f %ld %ld\n", median(times), median(rss),
                    *std::max_element(rss.begin(), rss.end()));
    }
    return 0;
}

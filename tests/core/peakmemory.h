#pragma once

// How much memory a piece of work takes at its peak, shared by the core tests that bound it.

#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace quindle::test {

// One "Vm...:" figure of /proc/self/status, in bytes.
inline std::optional<std::size_t> statusBytes(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        std::size_t kilobytes = 0;
        if (key == name + ":" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(4096, '\n');
    }
    return std::nullopt;
}

// How far this process's resident memory rose above its level at the start while `work` ran,
// at the peak. The kernel's peak is reset first (clear_refs 5); returns nothing where it
// cannot be, and then runs nothing.
inline std::optional<std::size_t> peakGrowth(const std::function<void()> &work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush))
            return std::nullopt;
    }
    const auto before = statusBytes("VmRSS");
    if (!before)
        return std::nullopt;
    work();
    const auto peak = statusBytes("VmHWM");
    if (!peak)
        return std::nullopt;
    return *peak > *before ? *peak - *before : 0;
}

} // namespace quindle::test

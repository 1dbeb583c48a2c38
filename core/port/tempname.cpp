#include "core/port/tempname.h"

#include "core/port/env.h"

#include <charconv>
#include <random>

namespace quindle::port {

namespace {

constexpr std::string_view kStem = ".quindle-";
constexpr std::string_view kLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;

} // namespace

std::string temporaryName(const std::string &prefix)
{
    static std::mt19937 random { std::random_device {}() ^ static_cast<unsigned>(processId()) };
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = prefix + std::string(kStem) + std::to_string(processId()) + "-";
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        name += kLetters[pick(random)];
    return name;
}

std::int64_t processInTemporaryName(std::string_view name)
{
    if (!name.starts_with(kStem))
        return 0;
    name.remove_prefix(kStem.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomLetters
        || name.find_first_not_of(kLetters, dash + 1) != std::string_view::npos
        || name.starts_with('0'))
        return 0;
    std::int64_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    return error == std::errc() && end == name.data() + dash && pid > 0 ? pid : 0;
}

} // namespace quindle::port

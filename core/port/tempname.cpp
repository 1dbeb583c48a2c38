#include "core/port/tempname.h"

#include "core/port/system.h"

#include <charconv>
#include <mutex>
#include <random>

namespace quindle::port {

namespace {

constexpr std::string_view kStem = ".quindle-";
constexpr std::string_view kLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;
constexpr std::size_t kTagLetters = 8;

std::mt19937 &randomLetters()
{
    static std::mt19937 random { std::random_device {}() ^ static_cast<unsigned>(processId()) };
    return random;
}

std::string randomText(std::size_t letters)
{
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < letters; ++i)
        text += kLetters[pick(randomLetters())];
    return text;
}

// Eight letters or digits for the process space: 47 bits of its FNV-1a hash. A process that
// cannot tell its space takes a tag of its own that no other process shares, so that nothing it
// finds is ever taken for a leftover of its space.
std::string tagOf(std::string_view space)
{
    if (space.empty())
        return randomText(kTagLetters);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : space) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::string tag;
    for (std::size_t i = 0; i < kTagLetters; ++i, hash /= kLetters.size())
        tag += kLetters[hash % kLetters.size()];
    return tag;
}

// This process's tag, made again when the process id changes: a child forked into a namespace of
// its own has a space of its own.
std::string ourTag()
{
    static std::mutex lock;
    static std::int64_t madeFor = 0;
    static std::string tag;
    const std::lock_guard<std::mutex> hold(lock);
    if (madeFor != processId()) {
        madeFor = processId();
        tag = tagOf(processSpace());
    }
    return tag;
}

} // namespace

std::string ourTemporaryStem()
{
    return std::string(kStem) + ourTag() + "-";
}

std::string temporaryName(const std::string &prefix)
{
    return prefix + ourTemporaryStem() + std::to_string(processId()) + "-"
        + randomText(kRandomLetters);
}

std::int64_t processInTemporaryName(std::string_view name, std::string_view stem)
{
    if (!name.starts_with(stem))
        return 0;
    name.remove_prefix(stem.size());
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

#pragma once

// A fresh folder for one test, shared by the core tests.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace quindle::test {

// A path from UTF-8 text and back, on every system: Windows takes a narrow path in its ANSI code
// page, which mangles UTF-8.
inline std::filesystem::path utf8Path(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string utf8Name(const std::filesystem::path &path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// A new folder under the system's temporary folder, removed with all it holds when the object
// goes. With `enter`, it is the working directory meanwhile.
class TempFolder
{
public:
    explicit TempFolder(bool enter = false)
    {
        // A fresh name, made only if no one has it yet, as mkdtemp does, on every system.
        static std::mt19937 random { std::random_device {}() };
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; m_path.empty(); ++attempt) {
            const auto candidate = base / ("quindle-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                m_path = candidate;
            else if (attempt == 99)
                throw std::runtime_error("cannot make a temporary folder");
        }
        if (enter) {
            m_home = std::filesystem::current_path();
            std::filesystem::current_path(m_path);
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_home.empty())
            std::filesystem::current_path(m_home, ignored);
        // A test may have taken the owner's rights away to provoke an error.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

    // The names of the files and folders in it.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_path))
            names.insert(utf8Name(entry.path().filename()));
        return names;
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_home;
};

} // namespace quindle::test

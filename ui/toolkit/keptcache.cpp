#include "ui/toolkit/keptcache.h"

#include <vector>

namespace quindle::ui {

namespace {

// The fonts numbered, let go as the application ends with the caches whose keys hold them.
std::vector<QFont> &numberedFonts()
{
    static auto *const fonts = [] {
        qAddPostRoutine([] { numberedFonts().clear(); });
        return new std::vector<QFont>;
    }();
    return *fonts;
}

} // namespace

int fontNumber(const QFont &font)
{
    std::vector<QFont> &fonts = numberedFonts();
    auto found = std::find(fonts.begin(), fonts.end(), font);
    if (found == fonts.end())
        found = fonts.insert(fonts.end(), font);
    return int(found - fonts.begin());
}

} // namespace quindle::ui

#include "ui/toolkit/filedialog.h"

#include "ui/toolkit/nothingkept.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quindle::ui::detail {

#ifdef Q_OS_WIN
namespace {

// HKEY_CURRENT_USER\Control Panel, which every user has, opened for reading only: it holds no
// Software\QtProject, and a key cannot be made under a handle without the right to make one.
HKEY readOnlyStandIn()
{
    static const HKEY standIn = [] {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return HKEY(nullptr);
        return key;
    }();
    return standIn;
}

} // namespace
#endif

SettingsHidden::SettingsHidden()
{
    keepNoSettings();
    hideRegistry();
}

SettingsHidden::~SettingsHidden()
{
    showRegistry();
}

void SettingsHidden::hideRegistry()
{
#ifdef Q_OS_WIN
    if (const HKEY standIn = readOnlyStandIn())
        RegOverridePredefKey(HKEY_CURRENT_USER, standIn);
#endif
}

void SettingsHidden::showRegistry()
{
#ifdef Q_OS_WIN
    // A null key gives the user's key back.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
#endif
}

} // namespace quindle::ui::detail

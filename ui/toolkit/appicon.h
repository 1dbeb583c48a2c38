#pragma once

#include <QIcon>

namespace quindle::ui {

// The program's icon, a basketball, for the windows' title bars and the task bar: the same
// picture the desktop entry shows, drawn at 16, 32, 48, 64, 128 and 256 pixels so that every
// size is a hand-checked picture rather than a scaled one. It is read from the PNGs compiled
// into the program as resources (":/icons/<size>.png"), so it needs no SVG support at run time.
// Each size is decoded only when something asks for it, and the sizes it lists as available are
// those a window shows, 16 to 64 (on X11 a window hands every listed size to the window manager
// at once); 128 and 256 are still served when asked for.
// If those resources are not linked in, the icon is null and windows keep the platform's
// default icon.
QIcon appIcon();

} // namespace quindle::ui

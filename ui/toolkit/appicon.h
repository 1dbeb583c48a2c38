#pragma once

#include <QIcon>

namespace quindle::ui {

// The program's icon, a basketball, for the windows' title bars and the task bar: the same
// picture the desktop entry shows, drawn at 16, 32, 48, 64, 128 and 256 pixels so that every
// size is a hand-checked picture rather than a scaled one. It is read from the PNGs compiled
// into the program as resources (":/icons/<size>.png"), so it needs no SVG support at run time.
// If those resources are not linked in, the icon is null and windows keep the platform's
// default icon.
QIcon appIcon();

} // namespace quindle::ui

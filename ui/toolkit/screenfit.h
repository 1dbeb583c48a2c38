#pragma once

#include <QMargins>

class QWidget;

namespace quindle::ui {

// Keeps `window`, a window laid out at a fixed size (its size now, in pixels at 100%), whole in
// view on whichever screen it is on.
//
// On each screen the program is shown at the screen's own scale where the window with its frame
// fits the screen's work area there; else at the largest whole step (100%, 125%, 150%, 200%)
// below it at which it fits, since between those box borders break and letters are clipped: a
// 1920x1080 laptop at 125% or 150% shows it whole at 100%. Where it does not fit even at 100%
// (1366x768), the window takes the work area and its content scrolls. The layout inside is the
// same at every scale.
//
// The scale is Qt's own per-screen scale factor (the one QT_SCREEN_SCALE_FACTORS sets): every
// window of the program on that screen is drawn by Qt at that device pixel ratio, text and
// frames at their real size in device pixels, so a smaller scale is as crisp as the screen's
// own. It follows screens as they come, go and change, and the window follows the screen it is
// moved to.
void keepInView(QWidget *window);

// The frame `window` has around its client area on its screen, in the window's own pixels: the
// system's once the window is framed, an estimate (a title bar and a border) before.
QMargins windowFrame(const QWidget *window);

// The window's content in a scroll area, as on a screen too small for it at 100%; for tests.
bool scrollsItsContent(const QWidget *window);

} // namespace quindle::ui

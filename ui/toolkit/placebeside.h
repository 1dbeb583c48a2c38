#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace quindle::ui {

// Where a second window opens so that it hides nothing the user works in: beside the main
// window, off the parts of it that must stay in view.

// The top-left corner at which a window frame of `frame` stands whole in `workArea` and over none
// of `keepClear`, as near beside `beside` (the other window's frame) as may be: beside it, right
// or left, where there is room; else over as little of it as it can; among equals, the nearest to
// its right edge or its left edge, level with its top. Nothing when no place does. Rectangles in
// one coordinate system, the screen's.
std::optional<QPoint> placeClear(const QRect &workArea, QSize frame, const QRect &beside,
                                 const QList<QRect> &keepClear);

// Moves `window`, a hidden window, to where placeClear() puts it on the screen of `beside`, a
// shown window, clear of the widgets `keepClear` of `beside`; where no place does, the window is
// left to be placed as it would have been. True when it was moved.
bool placeBeside(QWidget *window, const QWidget *beside, const QList<QWidget *> &keepClear);

} // namespace quindle::ui

#pragma once

#include <QFont>

namespace quindle::ui {

// Tahoma 8 points at 96 dots per inch: 11 pixels character height, the font of both windows.
// Where fontconfig does not know Tahoma, the metric-compatible Tahoma that Wine's fonts
// package ships is registered with the application first.
QFont windowFont();

} // namespace quindle::ui

#pragma once

#include "core/sheet.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace quindle::ui {

// Where the lineup window places the sheet: pixels at 96 dots per inch, each rectangle relative
// to the control that contains it. Slots of one kind share one pattern, so each pattern is
// written down once here and the window is built from these tables.

// The group box of a starter slot, reserve slot, tactic block or the timeout limits.
QRect groupGeometry(const Unit &unit);

// A field inside its group box; the club and training lists inside the control panel.
QRect fieldGeometry(const Unit &unit, const Field &field);

// Score bands and timeout limits show their text centred; every other field left-aligned.
bool centredField(const Field &field);

// The labels of a tactic block or of the timeout limits, sized to their text.
struct LabelSpec
{
    QString text;
    QPoint topLeft;
};
std::vector<LabelSpec> groupLabels(const Unit &unit);

// The fields of a unit in the order the Tab key visits them.
std::vector<const Field *> tabOrder(const Unit &unit);

// The units in the order the Tab key visits their groups: the starters and reserves in the
// window's order (G1, reserves, G2, F1, F2, C), then the tactics panel's blocks.
std::vector<const Unit *> starterAndReserveTabOrder();
std::vector<const Unit *> tacticsTabOrder();

} // namespace quindle::ui

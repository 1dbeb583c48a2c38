#pragma once

#include <QAccessibleInterface>
#include <QString>

namespace quindle::ui {

// What a screen reader finds for a WinComboBox: the box by its accessible name ("G1: роль")
// with its text as the value, its drop-down list and edit field as its two children (made when
// a reader asks for them), and the action that opens and closes the drop-down. Installed with
// QAccessible::installFactory(); answers nullptr for every other class.
QAccessibleInterface *accessibleComboBoxFactory(const QString &className, QObject *object);

} // namespace quindle::ui

#pragma once

namespace quindle::ui {

// Puts Qt's own texts (the file dialog's labels and buttons, the edit fields' context menus, the
// message boxes' buttons) into Russian, the windows' language, whatever the system's: Qt's own
// translation, qtbase_ru.qm, built into the program (or else from the folder Qt keeps its
// translations in). Where there is no such file its texts stay English. The program's own texts
// are not Qt's and never change.
// Installed once; later calls do nothing.
void installQtTranslation();

} // namespace quindle::ui

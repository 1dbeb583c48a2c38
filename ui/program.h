#pragma once

#include <memory>

class QApplication;

namespace quindle::ui {

// The program's start and end, shared by the program and the start-up benchmark so that both
// create the windows through the same code.

// The application object for the command line `argc`, `argv`. Quindle takes no arguments, so
// Qt is shown the program's name alone: none of Qt's own options (-reverse, -style, -platform
// and the rest) acts, and every argument is ignored. Qt makes no runtime folder as it starts
// (ui/toolkit/nothingkept.h).
std::unique_ptr<QApplication> createApplication(int argc, char *argv[]);

// When the roster window is made: with the lineup window, or when it is first shown
// (rosterWindow()), which spares the start-up a window the user may never open.
enum class RosterWindow { WithLineup, OnFirstUse };

// Makes the program's style the application's, Shift+F10 a context menu key as the Menu key is
// (ui/toolkit/contextmenukey.h), Qt's own settings kept nowhere (ui/toolkit/nothingkept.h) and
// Qt's own texts Russian (ui/toolkit/qttranslation.h), then creates the lineup window, hidden,
// which loads the player database from the working directory and reports it in its status log
// (or shows the error box), and then, unless `roster` says OnFirstUse, the roster window,
// hidden. Sets Form1, and Form2 when it makes the roster window.
void createWindows(RosterWindow roster = RosterWindow::WithLineup);

// From now on the windows are kept whole in view on their screens (ui/toolkit/screenfit.h): the
// lineup window, and the roster window, which opens, each time it goes from hidden to visible,
// beside the lineup window and over none of its player slots where the work area has room
// (ui/toolkit/placebeside.h), and where the system puts it otherwise. Until destroyWindows().
void fitToScreens();

// Deletes the windows, the roster window (where it was made) first, and clears Form1 and Form2.
void destroyWindows();

// The whole program on `app`: the icon, the windows fitted to the screens, the lineup window shown
// (its picture's memory mapped at once, see ui/toolkit/windowpicture.h), the roster window made on
// first use, the event loop until the lineup window closes. Returns the event loop's exit code. The
// windows are left to the end of the process, except in the sanitizer build (QUINDLE_FREE_AT_EXIT),
// where they are deleted so that a leak check sees everything freed; the tests delete them with
// destroyWindows().
int runProgram(QApplication &app);

} // namespace quindle::ui

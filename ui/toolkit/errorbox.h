#pragma once

#include <QString>

#include <exception>
#include <utility>

class QMessageBox;
class QWidget;

namespace quindle::ui {

// The application title the error box carries: the program file's name without its folder and
// without everything from its first full stop on, every letter after the first in lower case.
QString applicationTitle(const QString &programFile);

// The message as the error box shows it: a full stop is added unless the last character's
// code is 46 or less.
QString errorBoxMessage(const QString &message);

// Shows `message` in a modal box with an error icon, an OK button and the application title,
// and returns when the user has confirmed it. The message is plain text, shown as
// visibleText() shows it (ui/toolkit/visibletext.h): one paragraph, whatever names it quotes.
void showErrorBox(const QString &message);

// Whether an error box (or another box shown by execModalBox()) is open. While one is, the
// windows take no input, and what reaches them all the same (a file dropped from another
// program, an open queued before the box) is ignored.
bool errorBoxOpen();

// Shows `box` modal as the error box is shown, with drops refused while it is open, and returns
// what its exec() returns.
int execModalBox(QMessageBox &box);

// What the error box says for `error`: its message, and "Out of memory" where memory ran out
// (the runtime's own text for that is the class name "std::bad_alloc").
QString errorText(const std::exception &error);

// Runs an event handler. An error it throws ends it at the failing step (what it did stays
// done) and is shown in the error box; the program then goes on. Returns whether the handler
// ran to its end.
template<typename Handler> bool guarded(Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showErrorBox(errorText(error));
        return false;
    }
}

// Runs a command of the user's as guarded, unless an error box is open: a second command never
// starts inside the first one's error box.
template<typename Handler> void guardedCommand(Handler &&handler)
{
    if (!errorBoxOpen())
        guarded(std::forward<Handler>(handler));
}

} // namespace quindle::ui

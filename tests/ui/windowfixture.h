#pragma once

// The fixture of the window tests: a fresh work folder holding a player database, both windows
// made by the program's own start-up code in it, the lineup window shown and waited for as a
// test needs it; and all of it gone again, windows first.
//
//   class SomeTest : public QObject, public uitest::WindowFixture
//   {
//       void init() { QVERIFY(open(row("Ann", "ATL", "PG"), Shown::Active)); }
//       void cleanup() { close(); }
//   };

#include "uitest.h"

namespace uitest {

class WindowFixture
{
public:
    // Hidden: made only; Exposed: shown and drawn; Active: also the active window, with the
    // keyboard's focus in it.
    enum class Shown { Hidden, Exposed, Active };

    // A fresh work folder with `database` (UTF-8 rows, see row()) as its player database, and
    // the windows made there and shown as `shown` says. False when the window was not shown so.
    bool open(const QByteArray &database, Shown shown = Shown::Active)
    {
        folder = std::make_unique<WorkFolder>();
        folder->writeDatabase(database);
        windows = std::make_unique<Windows>();
        return show(shown);
    }
    // The lineup window shown as `shown` says, and waited for.
    bool show(Shown shown)
    {
        if (shown == Shown::Hidden)
            return true;
        form().show();
        if (shown == Shown::Exposed)
            return QTest::qWaitForWindowExposed(&form());
        form().activateWindow();
        return QTest::qWaitForWindowActive(&form());
    }
    // The windows deleted, then the work folder.
    void close()
    {
        windows.reset();
        folder.reset();
    }

    TForm1 &form() { return *windows->form1; }

    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<Windows> windows;
};

} // namespace uitest

#include "ui/program.h"

#include "ui/dov2017_2.h"
#include "ui/rosterdov.h"
#include "ui/toolkit/appicon.h"
#include "ui/toolkit/contextmenukey.h"
#include "ui/toolkit/nothingkept.h"
#include "ui/toolkit/placebeside.h"
#include "ui/toolkit/qttranslation.h"
#include "ui/toolkit/screenfit.h"
#include "ui/toolkit/wincombobox.h"
#include "ui/toolkit/windowpicture.h"
#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QSessionManager>

namespace quindle::ui {

namespace {

// The two windows know each other only through here: the roster, once made, follows the lineup
// window's player table, player slots and club, and hands it the players picked in it.
void tieWindows(TForm1 *lineup, TForm2 *roster)
{
    // The club shown stays, whether the button or the roster's own list chose it.
    QObject::connect(lineup, &TForm1::playerTableReplaced, roster, [roster] {
        if (roster->isVisible())
            roster->showClub(roster->club(), TForm2::Sort::FileOrder);
    });
    QObject::connect(lineup, &TForm1::lineupPlayersChanged, roster, [roster] {
        if (roster->isVisible())
            roster->showLineupPlayers();
    });
    QObject::connect(roster, &TForm2::playerPicked, lineup,
                     [lineup](const QString &item) { lineup->pickPlayer(item); });
    roster->setLineupPlayers([lineup = QPointer<TForm1>(lineup)] {
        return lineup ? lineup->playerTexts() : PlayerSlotTexts {};
    });
    // The club choice marks the lineup's players again (lineupPlayersChanged()), and with them
    // the roster's opponent rows.
    roster->setLineupClub([lineup = QPointer<TForm1>(lineup)] {
        return lineup ? lineup->ComboBox(156)->text() : QString();
    });
}

// Whether the windows are kept whole in view (fitToScreens()).
bool fitted = false;

// The roster window (rosterWindow()), tied to the lineup window when it is made.
TForm2 &tiedRosterWindow()
{
    const bool made = Form2 != nullptr;
    TForm2 &roster = rosterWindow();
    if (!made) {
        tieWindows(Form1, &roster);
        if (fitted)
            keepInView(&roster);
    }
    return roster;
}

// The lineup window's player slots, the boxes that hold each player list: what a roster row is
// dropped onto.
QList<QWidget *> playerSlots(const TForm1 &lineup)
{
    QList<QWidget *> boxes;
    for (WinComboBox *list : lineup.playerLists()) {
        auto *box = qobject_cast<QGroupBox *>(list->parentWidget());
        boxes.append(box != nullptr ? static_cast<QWidget *>(box) : list);
    }
    return boxes;
}

} // namespace

std::unique_ptr<QApplication> createApplication(int argc, char *argv[])
{
    // QApplication keeps referring to its count and vector for as long as it lives.
    static int qtArgc = argc > 0 ? 1 : 0;
    static char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    const NoRuntimeFolder noRuntimeFolder;
    return std::make_unique<QApplication>(qtArgc, qtArgv);
}

void createWindows(RosterWindow roster)
{
    installWinStyle();
    installContextMenuKey();
    keepNoSettings();
    // Before any window: a translation installed later would be announced to every control.
    installQtTranslation();
    Form1 = new TForm1;
    // The team-roster button shows the club's roster, making the window the first time.
    QObject::connect(Form1, &TForm1::rosterAsked, Form1, [] {
        TForm2 &roster = tiedRosterWindow();
        if (fitted && !roster.isVisible())
            placeBeside(&roster, Form1, playerSlots(*Form1));
        roster.show();
        roster.raise();
        roster.activateWindow();
    });
    if (roster == RosterWindow::WithLineup)
        tiedRosterWindow();
#if QT_CONFIG(sessionmanager)
    // A logout or shutdown asks about unsaved changes as closing does, where the session lets
    // the program ask; "Отмена" asks the session to wait.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, Form1,
        [](QSessionManager &manager) {
            if (Form1 == nullptr || !Form1->hasUnsavedChanges())
                return;
            const bool mayAsk = manager.allowsInteraction();
            if (!Form1->sessionEnding(mayAsk))
                manager.cancel();
            if (mayAsk)
                manager.release();
        },
        Qt::DirectConnection);
#endif
}

void fitToScreens()
{
    fitted = true;
    keepInView(Form1);
    if (Form2 != nullptr)
        keepInView(Form2);
}

void destroyWindows()
{
    fitted = false;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

int runProgram(QApplication &app)
{
    app.setWindowIcon(appIcon());
    createWindows(RosterWindow::OnFirstUse);
    // The lineup window is the main window: closing it ends the program, roster window and all.
    fitToScreens();
    Form1->show();
    mapWindowPicture(Form1);
    const int result = app.exec();
#ifdef QUINDLE_FREE_AT_EXIT
    destroyWindows();
#else
    // Every file was closed in the handler that opened it, so the windows hold nothing that must
    // be written out. Deleting their 430 controls one by one would only give back memory the
    // system takes back with the process; the application object still closes the windows and
    // the display connection (and hands on the clipboard) as it goes.
#endif
    return result;
}

} // namespace quindle::ui

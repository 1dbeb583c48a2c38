// The keyboard's context menu keys: Shift+F10 opens the same menu as the Menu key, on every kind
// of control of the lineup window.

#include "uitest.h"

#include "ui/toolkit/editbox.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

// What a context menu showed: its entries and where it stood.
struct Opened
{
    QStringList entries;
    QPoint at;
    bool operator==(const Opened &) const = default;
};

// Runs `press` and records the context menu it opens, closing it; an empty record when none
// opens. A menu may be run modally (QMenu::exec()) or just shown (QMenu::popup()): a timer
// catches either, and the wait lasts until it has, however slow the machine, or until the
// menu has plainly not come.
Opened menuOpenedBy(const std::function<void()> &press)
{
    Opened opened;
    QTimer catcher;
    QObject::connect(&catcher, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !opened.entries.isEmpty())
            return;
        for (const QAction *action : menu->actions())
            opened.entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        opened.at = menu->pos();
        menu->close();
    });
    catcher.start(5);
    press();
    // No menu within the time is what the caller sees: no entries.
    (void)QTest::qWaitFor([&] { return !opened.entries.isEmpty(); }, 10000);
    return opened;
}

using Focus = std::function<void(TForm1 &)>;

} // namespace

Q_DECLARE_METATYPE(Focus)

class ContextMenuKeyTest : public QObject
{
    Q_OBJECT

private slots:
    void shiftF10OpensTheMenuKeysMenu_data();
    void shiftF10OpensTheMenuKeysMenu();
};

void ContextMenuKeyTest::shiftF10OpensTheMenuKeysMenu_data()
{
    QTest::addColumn<Focus>("focus"); // gives a control the focus
    QTest::addColumn<bool>("windowsMenu"); // the window's menu opens rather than the control's

    const auto tabInto = [](QWidget *(*control)(TForm1 &)) {
        return Focus([control](TForm1 &form) { control(form)->setFocus(Qt::TabFocusReason); });
    };
    QTest::newRow("G1's player list as the window opens") << Focus([](TForm1 &) {}) << false;
    QTest::newRow("a list") << tabInto([](TForm1 &form) -> QWidget * { return form.ComboBox(2); })
                            << false;
    QTest::newRow("an edit box") << tabInto([](TForm1 &form) -> QWidget * {
        return form.editBox(11);
    }) << false;
    QTest::newRow("a centred edit box")
        << tabInto([](TForm1 &form) -> QWidget * { return form.editBox(5); }) << false;
    QTest::newRow("the log") << tabInto([](TForm1 &form) -> QWidget * { return form.Memo1; })
                             << false;
    QTest::newRow("a check box") << tabInto([](TForm1 &form) -> QWidget * {
        return form.CheckBox(1);
    }) << true;
    QTest::newRow("a button") << tabInto([](TForm1 &form) -> QWidget * { return form.Button2; })
                              << true;
}

// Each key is pressed in a lineup window of its own, just opened, so that the first menu of a
// control cannot differ from its second.
void ContextMenuKeyTest::shiftF10OpensTheMenuKeysMenu()
{
    QFETCH(Focus, focus);
    QFETCH(bool, windowsMenu);

    const auto openedWith = [&focus](const std::function<void(QWindow *)> &press) {
        WorkFolder folder;
        folder.writeDatabase(row("A", "ATL", "PG"));
        Windows windows;
        TForm1 &form = *windows.form1;
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return Opened();
        focus(form);
        // The menu key asks the application's focus widget, which only the active window has.
        if (!QTest::qWaitFor([&] {
                return form.isActiveWindow() && QApplication::focusWidget()
                    && form.isAncestorOf(QApplication::focusWidget());
            }))
            return Opened();
        return menuOpenedBy([&] { press(form.windowHandle()); });
    };
    // The Menu key as the platform reports it: a context menu request to the window.
    const Opened byMenuKey = openedWith([](QWindow *window) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QGuiApplication::sendEvent(window, &request);
    });
    const Opened byShiftF10 = openedWith(
        [](QWindow *window) { QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier); });

    QCOMPARE(byShiftF10.entries, byMenuKey.entries);
    QCOMPARE(byShiftF10.at, byMenuKey.at);
    const QString openEntry = QStringLiteral("открыть состав…");
    if (windowsMenu) {
        QCOMPARE(byShiftF10.entries,
                 QStringList({ openEntry, QStringLiteral("папка игры…"), QStringLiteral("Отменить"),
                               QStringLiteral("Вернуть") }));
    } else {
        QVERIFY(byShiftF10.entries.size() > 1);
        QVERIFY(!byShiftF10.entries.contains(openEntry));
    }
}

QTEST_MAIN(ContextMenuKeyTest)
#include "contextmenukey_test.moc"

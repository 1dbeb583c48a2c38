// Where the roster window opens: whole in the work area, and beside the lineup window, over none
// of its player slots, where the screen has room; on common screens and scales
// (offscreenscreens.h), and the placement itself on a table of work areas.

#include "offscreenscreens.h"
#include "windowfixture.h"

#include "ui/toolkit/placebeside.h"

#include <QGroupBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

using namespace uitest;
using quindle::ui::placeClear;

class RosterPlaceTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(open(row("Alpha", "ATL", "PG"), Shown::Hidden));
        quindle::ui::fitToScreens();
    }
    void cleanup() { close(); }

    void placeClear_data();
    void placeClear();
    void opensClearOfTheSlots_data();
    void opensClearOfTheSlots();

private:
    TForm2 &roster() { return *windows->form2; }
};

void RosterPlaceTest::placeClear_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("beside");
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<QPoint>("expected"); // (-1, -1): nowhere
    // The frame placed is 100x80; the window beside it has two slots at its left.
    const QList<QRect> inTheWindow { { 10, 10, 50, 20 }, { 10, 100, 50, 20 } };
    QTest::newRow("room on the right")
        << QRect(0, 0, 400, 300) << QRect(0, 0, 200, 150) << inTheWindow << QPoint(200, 0);
    QTest::newRow("room on the left only")
        << QRect(0, 0, 400, 300) << QRect(150, 40, 200, 150) << QList<QRect> { { 160, 50, 50, 20 } }
        << QPoint(50, 40);
    QTest::newRow("level with the window's top, moved up into the work area")
        << QRect(0, 0, 400, 300) << QRect(0, 250, 200, 50) << QList<QRect> {} << QPoint(200, 220);
    QTest::newRow("a work area that starts below a panel")
        << QRect(0, 30, 400, 300) << QRect(0, 30, 200, 150) << inTheWindow << QPoint(200, 30);
    QTest::newRow("no room beside: below the window, nearer its right")
        << QRect(0, 0, 220, 300) << QRect(0, 0, 200, 150) << inTheWindow << QPoint(120, 150);
    QTest::newRow("no room outside: over the window, clear of the slots, as little as may be")
        << QRect(0, 0, 250, 200) << QRect(0, 0, 200, 150) << inTheWindow << QPoint(150, 120);
    QTest::newRow("slots everywhere: nowhere")
        << QRect(0, 0, 200, 150) << QRect(0, 0, 200, 150)
        << QList<QRect> { { 0, 0, 200, 70 }, { 0, 80, 200, 70 } } << QPoint(-1, -1);
    QTest::newRow("a work area smaller than the frame: nowhere")
        << QRect(0, 0, 90, 300) << QRect(0, 0, 10, 10) << QList<QRect> {} << QPoint(-1, -1);
}

void RosterPlaceTest::placeClear()
{
    QFETCH(QRect, workArea);
    QFETCH(QRect, beside);
    QFETCH(QList<QRect>, keepClear);
    QFETCH(QPoint, expected);
    const QSize frame(100, 80);
    const std::optional<QPoint> place = quindle::ui::placeClear(workArea, frame, beside, keepClear);
    QCOMPARE(place.value_or(QPoint(-1, -1)), expected);
    if (place) {
        const QRect placed(*place, frame);
        QVERIFY(workArea.contains(placed));
        for (const QRect &clear : keepClear)
            QVERIFY(!clear.intersects(placed));
    }
}

void RosterPlaceTest::opensClearOfTheSlots_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("home") << "home";
    for (const QSize size : screenSizes())
        for (const int dpi : screenDpis())
            QTest::newRow(qPrintable(screenName(size, dpi))) << screenName(size, dpi);
}

void RosterPlaceTest::opensClearOfTheSlots()
{
    QFETCH(QString, screen);
    QScreen *target = screenNamed(screen);
    QVERIFY(target);
    // Shown where the program shows it, then moved onto the screen of the row.
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().move(target->geometry().topLeft() + QPoint(221, 0));
    if (form().screen() != target)
        form().windowHandle()->setScreen(target);
    QTRY_COMPARE(form().screen(), target);
    QTRY_VERIFY(target->availableGeometry().contains(form().frameGeometry()));

    for (int showing = 1; showing <= 2; ++showing) {
        QTest::mouseClick(form().Button1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&roster()));
        const QRect frame = roster().frameGeometry();
        const QRect available = roster().screen()->availableGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("showing %1: %2,%3 %4x%5")
                                .arg(showing)
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
        QCOMPARE(roster().size(), QSize(729, 561)); // whole, at its size: nothing scrolls
        // Room beside the lineup window on its screen, right or left, for the roster's frame.
        const QRect lineup = form().frameGeometry();
        const QRect work = target->availableGeometry();
        const bool room = work.right() - lineup.right() >= frame.width()
            || lineup.left() - work.left() >= frame.width();
        if (room) {
            QCOMPARE(roster().screen(), target);
            for (const auto &[name, number] : kPlayerList) {
                QWidget *slot = form().ComboBox(number)->parentWidget();
                const QRect global(slot->mapToGlobal(QPoint(0, 0)), slot->size());
                QVERIFY2(!frame.intersects(global), qPrintable(name));
            }
        }
        // At 100%, the large screen and a 1920x1080 one have the room.
        if ((screen == "home" || screen == "1920x1080 at 100%") && scaleFactorOfEnvironment() == 1)
            QVERIFY(room);
        // Moved over the slots and closed, it opens clear of them again.
        roster().move(form().pos());
        roster().close();
    }
}

int main(int argc, char *argv[])
{
    return runOnScreens<RosterPlaceTest>(argc, argv);
}
#include "rosterplace_test.moc"

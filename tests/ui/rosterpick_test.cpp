// Players picked from the roster window: a double click or Enter on a row puts the player into
// the lineup's player slot that last had the focus, a row dragged goes onto any player slot, and
// the roster tells who is in the lineup and where.

#include "windowfixture.h"

#include "ui/toolkit/wincombobox.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include <map>

using namespace uitest;
using quindle::ui::WinComboBox;

namespace {

// What the roster tells of each row that shows a player in the lineup: the name, and where.
using Told = std::map<QString, QString>;

} // namespace

class RosterPickTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QAccessible::setActive(true);
        QVERIFY(open(row("Ann", "ATL", "PG", 10) + row("Bob", "ATL", "C", 60)
                         + row("Cy", "ATL", "SF", 80) + row("Dan", "BOS", "PF", 40),
                     Shown::Exposed));
        typeInto(form().ComboBox(156), "ATL");
        QTest::mouseClick(form().Button1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&roster()));
    }
    void cleanup() { close(); }

    void aRowGoesIntoTheSlotLastFocused_data();
    void aRowGoesIntoTheSlotLastFocused();
    void marksFollowAPick();
    void aRowDraggedGoesOntoAnyPlayerSlot();
    void theRosterTellsWhoIsInTheLineup();
    void rowsOfOtherPlayersLookAsBefore();
    void opponentRowsAreNotPicked_data();
    void opponentRowsAreNotPicked();

private:
    TForm2 &roster() { return *windows->form2; }
    QTableWidget *grid() { return roster().StringGrid1; }
    WinComboBox *slot(const QString &name) { return form().ComboBox(kPlayerList.at(name)); }
    QPoint rowCentre(int row)
    {
        return grid()->visualRect(grid()->model()->index(row, 0)).center();
    }
    // A double click on a row's name, through the window as the system gives it.
    void doubleClickRow(int row)
    {
        QTest::mouseDClick(roster().windowHandle(), Qt::LeftButton, {},
                           grid()->viewport()->mapTo(&roster(), rowCentre(row)));
    }
    // Focuses a slot of the lineup window as a click does, the window coming to the front.
    void focusSlot(QWidget *slot)
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        slot->setFocus(Qt::MouseFocusReason);
    }
    int rowOf(const QString &name)
    {
        for (int row = 1; row < grid()->rowCount(); ++row)
            if (grid()->item(row, 0)->text() == name)
                return row;
        return -1;
    }
    // Picks the row `player` by double click, Enter or a drag begun, as `how` says; true when a
    // drag was started.
    bool pick(const QString &how, const QString &player)
    {
        const int row = rowOf(player);
        if (how == "Enter") {
            grid()->setCurrentCell(row, 3);
            QTest::keyClick(grid(), Qt::Key_Return);
        } else if (how == "double click") {
            doubleClickRow(row);
        } else {
            delete grid()->findChild<QDrag *>(); // one an earlier drag left
            const QPoint from = rowCentre(row);
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 0),
                             grid()->viewport()->mapToGlobal(from), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(grid()->viewport(), &move);
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, from + QPoint(30, 0));
            return grid()->findChild<QDrag *>() != nullptr;
        }
        return false;
    }
    // Every row's name with what its cells tell, for the rows that tell anything; a cell that
    // tells otherwise than the row's name cell, or a reader told otherwise, is shown as well.
    Told told()
    {
        Told found;
        QAccessibleTableInterface *table
            = QAccessible::queryAccessibleInterface(grid())->tableInterface();
        for (int row = 1; row < grid()->rowCount(); ++row) {
            const QTableWidgetItem *name = grid()->item(row, 0);
            QString note = name->toolTip();
            for (int column = 0; column < grid()->columnCount(); ++column) {
                const QString tip = grid()->item(row, column)->toolTip();
                const QString read = table->cellAt(row, column)->text(QAccessible::Description);
                if (tip != name->toolTip() || read != tip)
                    note += QStringLiteral(" / column %1: %2, read %3").arg(column).arg(tip, read);
            }
            // The tick in the name cell, exactly where the row tells where in the lineup.
            if (name->icon().isNull() == name->toolTip().startsWith(QStringLiteral("в составе")))
                note += " / tick: " + QString(name->icon().isNull() ? "none" : "shown");
            if (!note.isEmpty())
                found[name->text()] = note;
        }
        return found;
    }
};

void RosterPickTest::aRowGoesIntoTheSlotLastFocused_data()
{
    QTest::addColumn<QString>("focused"); // the slot focused before, or none
    QTest::addColumn<bool>("enter"); // Enter on the row, or a double click
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("into");
    QTest::newRow("no slot focused: G1, double click") << "" << false << "Bob"
                                                       << "G1";
    QTest::newRow("no slot focused: G1, Enter") << "" << true << "Cy"
                                                << "G1";
    QTest::newRow("резерв 4, double click") << "резерв 4" << false << "Bob"
                                            << "резерв 4";
    QTest::newRow("C, Enter") << "C" << true << "Ann"
                              << "C";
    QTest::newRow("the club list focused after F2") << "F2+club" << true << "Ann"
                                                    << "F2";
}

void RosterPickTest::aRowGoesIntoTheSlotLastFocused()
{
    QFETCH(QString, focused);
    QFETCH(bool, enter);
    QFETCH(QString, player);
    QFETCH(QString, into);
    if (focused == "F2+club") {
        focusSlot(slot("F2"));
        form().ComboBox(156)->setFocus();
    } else if (!focused.isEmpty()) {
        focusSlot(slot(focused));
    }
    roster().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&roster()));

    const int row = rowOf(player);
    if (enter) {
        grid()->setCurrentCell(row, 5);
        QTest::keyClick(grid(), Qt::Key_Return);
    } else {
        doubleClickRow(row);
    }
    const QString position = grid()->item(row, 1)->text();
    QCOMPARE(slot(into)->text(), player + " (" + position + ")");
    // As if chosen in its drop-down: the item it was chosen from, the whole text selected.
    QCOMPARE(slot(into)->itemIndex(), row - 1);
    QCOMPARE(slot(into)->lineEdit()->selectedText(), slot(into)->text());
    // The lineup window in front, the slot focused.
    QTRY_COMPARE(QApplication::activeWindow(), &form());
    QCOMPARE(form().focusWidget(), slot(into));
    for (const auto &[name, number] : kPlayerList) {
        if (name != into)
            QVERIFY2(form().ComboBox(number)->text().isEmpty(), qPrintable(name));
    }
}

void RosterPickTest::marksFollowAPick()
{
    typeInto(slot("G1"), "A");
    focusSlot(slot("G2"));
    roster().activateWindow();
    doubleClickRow(rowOf("Ann"));
    QCOMPARE(slot("G2")->text(), "Ann (PG)");
    QVERIFY(slot("G1")->isMarked() && slot("G2")->isMarked());
    QCOMPARE(slot("G2")->toolTip(), "также: G1");

    // The roster showing another club than the lineup's: its player is the opponent's, and the
    // slot is left as it was (the refusals: opponentRowsAreNotPicked).
    roster().close();
    typeInto(form().ComboBox(156), "BOS");
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    typeInto(form().ComboBox(156), "ATL");
    QCOMPARE(roster().windowTitle(), "ростер BOS");
    focusSlot(slot("F2"));
    roster().activateWindow();
    doubleClickRow(rowOf("Dan"));
    QCOMPARE(slot("F2")->text(), "");
    QVERIFY(!slot("F2")->isStale());
    QCOMPARE(told(), (Told { { "Dan", "игрок BOS — соперник" } }));
}

void RosterPickTest::aRowDraggedGoesOntoAnyPlayerSlot()
{
    const int row = rowOf("Bob");
    const QPoint from = rowCentre(row);
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 0), grid()->viewport()->mapToGlobal(from),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &move);
    // The platform here drops nowhere; the drag it was given is still there to see.
    const auto *drag = grid()->findChild<QDrag *>();
    QVERIFY(drag);
    QMimeData data;
    for (const QString &format : drag->mimeData()->formats())
        data.setData(format, drag->mimeData()->data(format));
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, from + QPoint(30, 0));
    QCOMPARE(grid()->item(row, 0)->text(), "Bob"); // the grid unchanged by the drag

    // Dropped as the window hands a drop out: the drag enters the widget under the pointer
    // (whoever takes it) and moves and drops where it was taken. `framed`: where the frame
    // showing the slot that takes the drop stood as the drag moved.
    QRect framed;
    const auto frame = [&] { return form().findChild<QWidget *>(QStringLiteral("DropTarget")); };
    const auto boxIn
        = [&](QWidget *box) { return QRect(box->mapTo(&form(), QPoint()), box->size()); };
    const auto dropAt = [&](QWidget *over) {
        const QPoint at = over->mapTo(&form(), over->rect().center());
        QWidget *target = form().childAt(at);
        while (target != &form() && !target->acceptDrops())
            target = target->parentWidget();
        const QPoint local = target->mapFrom(&form(), at);
        QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent moved(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        moved.setAccepted(enter.isAccepted());
        QApplication::sendEvent(target, &moved);
        framed = frame() && frame()->isVisible() ? frame()->geometry() : QRect();
        if (!moved.isAccepted())
            return false;
        QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    };
    QVERIFY(dropAt(slot("резерв 7")));
    QVERIFY(framed.contains(boxIn(slot("резерв 7"))));
    QVERIFY(!frame()->isVisible());
    QCOMPARE(slot("резерв 7")->text(), "Bob (C)");
    QTRY_COMPARE(QApplication::activeWindow(), &form());
    QCOMPARE(form().focusWidget(), slot("резерв 7"));
    QCOMPARE(told(), (Told { { "Bob", "в составе: резерв 7" } }));

    // Onto a slot whose editor is made, over another player: replaced whole.
    typeInto(slot("F1"), "C");
    QVERIFY(dropAt(slot("F1")));
    QCOMPARE(slot("F1")->text(), "Bob (C)");
    QVERIFY(slot("F1")->isMarked());
    // Nowhere else: not onto the court, nor onto another list.
    QVERIFY(!dropAt(form().Image1));
    QCOMPARE(framed, QRect());
    QVERIFY(!dropAt(form().ComboBox(2)));
    QCOMPARE(framed, QRect());
    // A drag that leaves the window takes its frame along.
    QVERIFY(dropAt(slot("G2")));
    const QPoint overC = slot("C")->mapTo(&form(), slot("C")->rect().center());
    QDragEnterEvent enter(overC, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    QDragMoveEvent over(overC, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    over.setAccepted(enter.isAccepted());
    QApplication::sendEvent(&form(), &over);
    QVERIFY(frame()->isVisible());
    QVERIFY(frame()->geometry().contains(boxIn(slot("C"))));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&form(), &leave);
    QVERIFY(!frame()->isVisible());
    QCOMPARE(form().ComboBox(2)->text(), "роль");
}

void RosterPickTest::theRosterTellsWhoIsInTheLineup()
{
    QCOMPARE(told(), Told {});
    typeInto(slot("G1"), "A");
    typeInto(slot("резерв 4"), "A");
    typeInto(slot("F1"), "C");
    QCOMPARE(told(), (Told { { "Ann", "в составе: G1, резерв 4" }, { "Cy", "в составе: F1" } }));
    // Sorted, each row still tells of its own player.
    roster().sortByColumn(0);
    roster().sortByColumn(0);
    QCOMPARE(grid()->item(1, 0)->text(), "Cy");
    QCOMPARE(told(), (Told { { "Ann", "в составе: G1, резерв 4" }, { "Cy", "в составе: F1" } }));
    // Out of the lineup, a row tells nothing again.
    typeInto(slot("резерв 4"), "B");
    typeInto(slot("F1"), "x");
    QCOMPARE(told(), (Told { { "Ann", "в составе: G1" }, { "Bob", "в составе: резерв 4" } }));
    // A club choice empties the slots, and makes the club the roster shows the opponent's.
    typeInto(form().ComboBox(156), "BOS");
    QCOMPARE(told(),
             (Told { { "Ann", "игрок ATL — соперник" },
                     { "Bob", "игрок ATL — соперник" },
                     { "Cy", "игрок ATL — соперник" } }));
    typeInto(form().ComboBox(156), "ATL");
    QCOMPARE(told(), Told {});
}

// A row tells with a tick in its name cell; the rows of players not in the lineup keep every
// pixel.
void RosterPickTest::rowsOfOtherPlayersLookAsBefore()
{
    const auto rowPixels = [this](const QImage &grid, int row) {
        QRect cells = this->grid()->visualRect(this->grid()->model()->index(row, 0));
        cells.setRight(this->grid()->viewport()->width() - 1);
        return grid.copy(cells);
    };
    grid()->setCurrentCell(-1, -1);
    const QImage before = grid()->viewport()->grab().toImage();
    typeInto(slot("G2"), "B");
    const QImage after = grid()->viewport()->grab().toImage();
    QCOMPARE(rowPixels(after, rowOf("Ann")), rowPixels(before, rowOf("Ann")));
    QCOMPARE(rowPixels(after, rowOf("Cy")), rowPixels(before, rowOf("Cy")));
    QVERIFY(rowPixels(after, rowOf("Bob")) != rowPixels(before, rowOf("Bob")));
    typeInto(slot("G2"), "C");
    const QImage back = grid()->viewport()->grab().toImage();
    QCOMPARE(rowPixels(back, rowOf("Bob")), rowPixels(before, rowOf("Bob")));
}

void RosterPickTest::opponentRowsAreNotPicked_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("drag") << "drag";
}

// The roster showing another club through its own list: the opponent's rows say so and go
// nowhere; the lineup's own club chosen there again, they are picked as before.
void RosterPickTest::opponentRowsAreNotPicked()
{
    QFETCH(QString, how);
    typeInto(slot("C"), "B");
    focusSlot(slot("резерв 2"));
    const quindle::SheetValues before = form().sheetValues();
    ErrorBoxWatcher boxes;
    QSignalSpy picked(&roster(), &TForm2::playerPicked);
    roster().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&roster()));
    typeInto(roster().ClubList, "BOS");
    QCOMPARE(grid()->item(1, 0)->text(), "Dan");
    QCOMPARE(told(), (Told { { "Dan", "игрок BOS — соперник" } }));

    QVERIFY(!pick(how, "Dan"));
    QCOMPARE(picked.count(), 0);
    QVERIFY(form().sheetValues() == before);
    QCOMPARE(QApplication::activeWindow(), &roster());
    if (how != "drag")
        QTRY_COMPARE(QToolTip::text(), "игрок BOS — соперник");
    QVERIFY(boxes.texts.isEmpty());

    // Back to the lineup's club: ticked where it stands, and picked again.
    typeInto(roster().ClubList, "ATL");
    QCOMPARE(told(), (Told { { "Bob", "в составе: C" } }));
    const bool dragged = pick(how, "Cy");
    if (how == "drag") {
        QVERIFY(dragged);
    } else {
        QCOMPARE(picked.count(), 1);
        QCOMPARE(slot("резерв 2")->text(), "Cy (SF)");
    }
    QVERIFY(boxes.texts.isEmpty());
}

QTEST_MAIN(RosterPickTest)
#include "rosterpick_test.moc"

// Choosing a club refills the fifteen player lists from the player table.

#include "windowfixture.h"

#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "ui/toolkit/wincombobox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace uitest;
using quindle::ui::WinComboBox;

// Drives the club box, ComboBox(156), with key presses and reads the result from the player lists,
// the saved file and a count of the box's changes. QtTest runs init() and cleanup() around each
// test function and each data row, so picks and counts from one row must not be relied on in the
// next.
class ClubChoiceTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        // The watcher must exist before open(), because the failing row raises its error box while
        // the player table loads.
        ErrorBoxWatcher boxes; // the last row fails after its club code was stored
        // The rows cover what the club match must tell apart: "atl" differs from "ATL" only in
        // case and " ATL" only by a leading space, so ATL lists three players, not five. The last
        // row ends after its second field, so reading index 2 gives the error text checked below.
        QVERIFY(open(row("Иван Петров", "ATL", "PG") + row("Marcus Hale", "BOS", "C")
                         + row("Lee \"Jet\" Ray", "ATL", "SF") + row("Same", "BKN", "C")
                         + row("Same", "BKN", "C") + row("Низкий", "ATL", "C")
                         + row("Lower", "atl", "PF") + row("Spaced", " ATL", "PF")
                         + "Partly\tMIA\r\n",
                     Shown::Hidden));
        QCOMPARE(boxes.texts, QStringList { "List index out of bounds (2)" });
        QVERIFY(show(Shown::Exposed));
        // Reset and connected only after the window is open, so that changes made while it opens
        // are not counted.
        refills = 0;
        connect(form().ComboBox(156), &WinComboBox::changed, this, [this] { ++refills; });
    }
    void cleanup() { close(); }

    void listsHoldTheClubsPlayers_data();
    void listsHoldTheClubsPlayers();
    void typingReplays_data();
    void typingReplays();
    void otherFieldsKeepTheirValues();
    void emptyClubTextListsNobody();
    void pickedPlayersAreSaved();

private:
    // Changes signalled by the club box since init(), not keys pressed.
    int refills = 0;
};

void ClubChoiceTest::listsHoldTheClubsPlayers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("three players in file order")
        << "ATL" << QStringList { "Иван Петров (PG)", "Lee \"Jet\" Ray (SF)", "Низкий (C)" };
    QTest::newRow("two identical players give two items")
        << "BKN" << QStringList { "Same (C)", "Same (C)" };
    QTest::newRow("a club with no players") << "WAS" << QStringList {};
    QTest::newRow("only the case differs: no match") << "atl" << QStringList {};
    QTest::newRow("a partly loaded entry, no position stored")
        << "MIA" << QStringList { "Partly ()" };
}

// The data rows run against every list, not just one, and each list must also have no player
// chosen after the refill.
void ClubChoiceTest::listsHoldTheClubsPlayers()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    typeInto(form().ComboBox(156), typed);
    const auto lists = form().playerLists();
    for (WinComboBox *list : lists) {
        QCOMPARE(itemsOf(list), expected);
        QCOMPARE(list->text(), QString());
    }
    QCOMPARE(lists.front(), form().ComboBox(1));
    QCOMPARE(lists.back(), form().ComboBox(81));
}

void ClubChoiceTest::typingReplays_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedRefills");
    QTest::addColumn<int>("players");
    QTest::newRow("A completes to ATL at once") << "A"
                                                << "ATL" << 1 << 3;
    // Three keys but one change: A already completes the text to ATL, and T and L leave it the
    // same.
    QTest::newRow("typing on through ATL") << "ATL"
                                           << "ATL" << 1 << 3;
    QTest::newRow("B then K: BOS, then BKN") << "BK"
                                             << "BKN" << 2 << 2;
    QTest::newRow("small letters match no club") << "atl"
                                                 << "atl" << 1 << 0;
    // Nothing completes here, so Q and then QQ are two different texts and count twice.
    QTest::newRow("text that begins no item") << "QQ"
                                              << "QQ" << 2 << 0;
}

void ClubChoiceTest::typingReplays()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, expectedRefills);
    QFETCH(int, players);
    typeInto(form().ComboBox(156), keys);
    QCOMPARE(form().ComboBox(156)->text(), text);
    QCOMPARE(refills, expectedRefills);
    QCOMPARE(form().ComboBox(81)->count(), players);
}

void ClubChoiceTest::otherFieldsKeepTheirValues()
{
    typeInto(form().ComboBox(156), "ATL");
    typeInto(form().ComboBox(1), "Н"); // completes to the third ATL player
    QCOMPARE(form().ComboBox(1)->text(), QStringLiteral("Низкий (C)"));
    typeInto(form().ComboBox(2), "шутер 3");
    typeInto(form().ComboBox(3), "п");
    // Read back instead of repeating the typed keys, since a box may complete what is typed.
    const QString role = form().ComboBox(2)->text();
    const QString defence = form().ComboBox(3)->text();
    const QStringList log = logLines(form());
    // Going by way of BOS makes the club text really change before ATL returns. The three ATL
    // players are then listed again, but the earlier pick stays cleared.
    typeInto(form().ComboBox(156), "BOS");
    typeInto(form().ComboBox(156), "ATL");
    QCOMPARE(form().ComboBox(1)->text(), QString());
    QCOMPARE(form().ComboBox(1)->count(), 3);
    QCOMPARE(form().ComboBox(2)->text(), role);
    QCOMPARE(form().ComboBox(3)->text(), defence);
    QCOMPARE(logLines(form()), log);
}

void ClubChoiceTest::emptyClubTextListsNobody()
{
    typeInto(form().ComboBox(156), "ATL");
    // Selecting everything first lets one Backspace take the text from ATL straight to empty, with
    // no shorter text in between.
    QTest::keyClick(form().ComboBox(156)->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form().ComboBox(156)->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(form().ComboBox(156)->text(), QString());
    for (WinComboBox *list : form().playerLists())
        QCOMPARE(list->count(), 0);
}

void ClubChoiceTest::pickedPlayersAreSaved()
{
    // The club comes first because the player lists complete only from its players. Their names
    // start with different letters, so one key is enough to pick each.
    typeInto(form().ComboBox(156), "ATL");
    typeInto(form().ComboBox(1), "L"); // G1
    typeInto(form().ComboBox(29), "И"); // C
    typeInto(form().ComboBox(81), "Н"); // reserve 10
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    // The file is in CP1251, so it is decoded before the Cyrillic names are compared. Indexes into
    // the split lines start at 0: lines[2] is the file's third line.
    const QStringList lines
        = QString::fromStdString(quindle::fromCp1251(folder->readBytes("ATLdov.dbm").toStdString()))
              .split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 174); // 173 lines, each ended by CR LF
    QCOMPARE(lines[2], QStringLiteral("Lee \"Jet\" Ray (SF)"));
    QCOMPARE(lines[42], QStringLiteral("Иван Петров (PG)"));
    QCOMPARE(lines[124], QStringLiteral("Низкий (C)"));
    // A list left alone still takes up its line, as an empty one, which keeps the positions of the
    // later fields fixed.
    QCOMPARE(lines[12], QString()); // G2 never picked
}

QTEST_MAIN(ClubChoiceTest)
#include "clubchoice_test.moc"

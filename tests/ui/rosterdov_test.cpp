// The roster window: one club's players with their ratings.

#include "windowfixture.h"

#include "ui/toolkit/wincombobox.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace uitest;

namespace {

// `count` players of `club` named <club>1, <club>2, ..., ratings starting at the player's number.
QByteArray players(const QByteArray &club, int count, const QByteArray &position = "SF")
{
    QByteArray rows;
    for (int n = 1; n <= count; ++n)
        rows += row(club + QByteArray::number(n), club, position, n);
    return rows;
}

} // namespace

class RosterTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QByteArray odd = row("Minus", "DAL", "C", 0);
        odd.replace("\t0\t1\t", "\t-5\t0\t"); // pass -5, dribl 0
        // SAS: ties in the ratings and the positions, a name in small letters, and a rating of
        // 9 that sorts below 50 as a number and above it as a text.
        const QByteArray sas = row("Young", "SAS", "SF", 50) + row("adams", "SAS", "PG", 100)
            + row("Baker", "SAS", "C", 50) + row("Carter", "SAS", "PG", 9)
            + row("Ash", "SAS", "SF", 50);
        ErrorBoxWatcher boxes; // the last row fails at its third rating
        QVERIFY(open(players("ATL", 13) + players("BOS", 16) + sas + row("Other", "CHI", "PG") + odd
                         + "Partly\tMIA\tPF\t7\t8\tx\r\n",
                     Shown::Hidden));
        QCOMPARE(boxes.texts, QStringList { "''x'' is not a valid integer value." });
        QVERIFY(show(Shown::Exposed));
    }
    void cleanup() { close(); }

    void gridIsSetUp();
    void showsTheClubInFileOrder_data();
    void showsTheClubInFileOrder();
    void buttonWhileOpenOnlyRaises();
    void fewerPlayersAfterMoreLeaveNoStaleRows();
    void sortsByTheColumn_data();
    void sortsByTheColumn();
    void headingClicksSortAndShowingAgainRestoresFileOrder();
    void madeOnFirstUseShowsAsOneMadeWithTheLineup();
    void clubListShowsAnotherClub_data();
    void clubListShowsAnotherClub();
    void clubListKeepsTheSort();
    void clubListIsReachedFromTheGrid();
    void clubListsClubStaysAsTheTableIsReplaced();
    void keysOnAHeadingSort_data();
    void keysOnAHeadingSort();

private:
    TForm2 &roster() { return *windows->form2; }
    QString cell(int row, int column) { return roster().StringGrid1->item(row, column)->text(); }
    QStringList rowTexts(int row)
    {
        QStringList texts;
        for (int column = 0; column < 15; ++column)
            texts.append(cell(row, column));
        return texts;
    }
    void pressRoster(const QString &club)
    {
        form().ComboBox(156)->setText(club);
        QTest::mouseClick(form().Button1, Qt::LeftButton);
    }
};

void RosterTest::gridIsSetUp()
{
    QCOMPARE(roster().windowTitle(), QStringLiteral("Form2"));
    QCOMPARE(roster().size(), QSize(729, 561));
    QVERIFY(!roster().isVisible());
    QTableWidget *grid = roster().StringGrid1;
    QCOMPARE(grid->geometry(), QRect(8, 8, 713, 425));
    QCOMPARE(grid->rowCount(), 16);
    QCOMPARE(grid->columnCount(), 15);
    QCOMPARE(rowTexts(0),
             QStringList({ "игрок", "пзц", "пас", "дрб", "1х", "2х", "3х", "отб", "блк", "пдб",
                           "скр", "внс", "мщн", "фрм", "мрл" }));
    // Column 0 is 130 pixels and the others 40, rows 24, each with its 1-pixel grid line.
    QCOMPARE(grid->columnWidth(0), 131);
    QCOMPARE(grid->columnWidth(14), 41);
    QCOMPARE(grid->rowHeight(15), 25);
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->currentRow(), 1); // the heading row is not the selected cell
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(roster().font().family(), QStringLiteral("Tahoma"));
}

void RosterTest::showsTheClubInFileOrder_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("13 players") << "ATL" << 13
                                << QStringList { "ATL1", "SF", "1", "2",  "3",  "4",  "5", "6",
                                                 "7",    "8",  "9", "10", "11", "12", "13" };
    QTest::newRow("16 players show the first 15") << "BOS" << 15 << QStringList {};
    QTest::newRow("a negative rating and 0")
        << "DAL" << 1 << QStringList { "Minus", "C", "-5", "0", "2",  "3",  "4", "5",
                                       "6",     "7", "8",  "9", "10", "11", "12" };
    QTest::newRow("a partly loaded entry")
        << "MIA" << 1 << QStringList { "Partly", "PF", "7", "8", "0", "0", "0", "0",
                                       "0",      "0",  "0", "0", "0", "0", "0" };
    QTest::newRow("before any club is chosen") << "выбрать команду" << 0 << QStringList {};
    QTest::newRow("an empty club text shows nobody") << "" << 0 << QStringList {};
}

void RosterTest::showsTheClubInFileOrder()
{
    QFETCH(QString, club);
    QFETCH(int, filled);
    QFETCH(QStringList, firstRow);
    ErrorBoxWatcher boxes;
    pressRoster(club);
    QVERIFY(roster().isVisible());
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер ") + club);
    const bool numbered = club == "ATL" || club == "BOS";
    for (int row = 1; row <= 15; ++row) {
        QCOMPARE(cell(row, 0).isEmpty(), row > filled);
        if (numbered && row <= filled)
            QCOMPARE(cell(row, 0), club + QString::number(row)); // file order
    }
    if (!firstRow.isEmpty())
        QCOMPARE(rowTexts(1), firstRow);
    QCOMPARE(rowTexts(0).first(), QStringLiteral("игрок"));
    QVERIFY(boxes.texts.isEmpty());
}

void RosterTest::buttonWhileOpenOnlyRaises()
{
    pressRoster("ATL");
    pressRoster("CHI");
    QCOMPARE(teamname2, QStringLiteral("CHI"));
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер ATL"));
    QCOMPARE(cell(1, 0), QStringLiteral("ATL1"));
    roster().close();
    QVERIFY(!roster().isVisible());
    QVERIFY(form().isVisible());
    pressRoster("CHI");
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер CHI"));
    QCOMPARE(cell(1, 0), QStringLiteral("Other"));
}

// The program makes the roster window when the button first asks for it: until then there is
// none, and then it is the window made with the lineup window, set up and filled the same.
void RosterTest::madeOnFirstUseShowsAsOneMadeWithTheLineup()
{
    const auto shown = [](TForm2 &roster) {
        QTableWidget *grid = roster.StringGrid1;
        QStringList texts { roster.windowTitle(), roster.font().family(),
                            QString::number(grid->currentRow()),
                            QString::number(grid->columnWidth(0)) };
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                texts += grid->item(row, column)->text();
        return texts;
    };
    pressRoster("ATL");
    QVERIFY(roster().isVisible());
    const QStringList withTheLineup = shown(roster());
    const QString log = form().Memo1->toPlainText();
    windows.reset();
    ErrorBoxWatcher boxes; // the database's last row, as at every start
    quindle::ui::createWindows(quindle::ui::RosterWindow::OnFirstUse);
    const auto destroy = qScopeGuard([] { quindle::ui::destroyWindows(); });
    QCOMPARE(boxes.texts, QStringList { "''x'' is not a valid integer value." });
    QVERIFY(Form2 == nullptr);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->Memo1->toPlainText(), log);
    Form1->ComboBox(156)->setText(QStringLiteral("ATL"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Form2 != nullptr);
    QVERIFY(Form2->isVisible());
    QCOMPARE(shown(*Form2), withTheLineup);
}

void RosterTest::fewerPlayersAfterMoreLeaveNoStaleRows()
{
    pressRoster("BOS");
    roster().close();
    pressRoster("ATL");
    for (int row = 1; row <= 13; ++row)
        QCOMPARE(cell(row, 0), QStringLiteral("ATL%1").arg(row));
    for (int row = 14; row <= 15; ++row)
        for (int column = 0; column < 15; ++column)
            QCOMPARE(cell(row, column), QString());
}

void RosterTest::sortsByTheColumn_data()
{
    QTest::addColumn<QList<int>>("clicks"); // the columns clicked, in turn
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("headings"); // those with a marker
    const QStringList highestFirst = { "adams", "Young", "Baker", "Ash", "Carter" };
    QTest::newRow("name") << QList<int> { 0 }
                          << QStringList { "adams", "Ash", "Baker", "Carter", "Young" }
                          << QStringList { "игрок ▲" };
    QTest::newRow("name reversed")
        << QList<int> { 0, 0 } << QStringList { "Young", "Carter", "Baker", "Ash", "adams" }
        << QStringList { "игрок ▼" };
    QTest::newRow("position, ties in file order")
        << QList<int> { 1 } << QStringList { "Baker", "adams", "Carter", "Young", "Ash" }
        << QStringList { "пзц ▲" };
    QTest::newRow("position reversed, ties in file order")
        << QList<int> { 1, 1 } << QStringList { "Young", "Ash", "adams", "Carter", "Baker" }
        << QStringList { "пзц ▼" };
    QTest::newRow("rating, highest first")
        << QList<int> { 2 } << highestFirst << QStringList { "пас ▼" };
    QTest::newRow("rating reversed, ties in file order")
        << QList<int> { 2, 2 } << QStringList { "Carter", "Young", "Baker", "Ash", "adams" }
        << QStringList { "пас ▲" };
    QTest::newRow("the last rating")
        << QList<int> { 14 } << highestFirst << QStringList { "мрл ▼" };
    QTest::newRow("three clicks: back to the first direction")
        << QList<int> { 0, 0, 0 } << QStringList { "adams", "Ash", "Baker", "Carter", "Young" }
        << QStringList { "игрок ▲" };
    QTest::newRow("another column starts with its own direction")
        << QList<int> { 0, 0, 2 } << highestFirst << QStringList { "пас ▼" };
}

void RosterTest::sortsByTheColumn()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, names);
    QFETCH(QStringList, headings);
    pressRoster("SAS");
    // Each player's row as the file order shows it.
    std::map<QString, QStringList> rows;
    for (int row = 1; row <= 5; ++row)
        rows[cell(row, 0)] = rowTexts(row);
    for (int column : clicks)
        roster().sortByColumn(column);
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(cell(row, 0), names[row - 1]);
        QCOMPARE(rowTexts(row), rows[names[row - 1]]); // the whole row moves
    }
    for (int row = 6; row <= 15; ++row)
        QCOMPARE(cell(row, 0), QString());
    QStringList marked;
    for (const QString &heading : rowTexts(0))
        if (heading.contains(u' '))
            marked.append(heading);
    QCOMPARE(marked, headings);
    QCOMPARE(roster().sortColumn(), clicks.last());
}

void RosterTest::headingClicksSortAndShowingAgainRestoresFileOrder()
{
    pressRoster("SAS");
    const QStringList fileOrder = { "Young", "adams", "Baker", "Carter", "Ash" };
    auto names = [this] {
        QStringList texts;
        for (int row = 1; row <= 5; ++row)
            texts.append(cell(row, 0));
        return texts;
    };
    QCOMPARE(names(), fileOrder);
    QTableWidget *grid = roster().StringGrid1;
    auto clickHeading = [grid](int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(0, column)).center());
    };
    QCOMPARE(grid->currentRow(), 1); // Young
    clickHeading(3);
    QCOMPARE(names(), QStringList({ "adams", "Young", "Baker", "Ash", "Carter" }));
    QCOMPARE(cell(0, 3), QStringLiteral("дрб ▼"));
    // The selected cell went with its player, and the heading took neither the selection nor
    // the current cell.
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(grid->selectedItems(), QList<QTableWidgetItem *> { grid->item(2, 0) });
    clickHeading(3);
    QCOMPARE(names(), QStringList({ "Carter", "Young", "Baker", "Ash", "adams" }));
    QCOMPARE(cell(0, 3), QStringLiteral("дрб ▲"));
    // A double click counts as two clicks.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid->visualItemRect(grid->item(0, 3)).center());
    QCOMPARE(names().first(), "Carter");
    // A click on a player's row sorts nothing and selects the cell, as before.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualItemRect(grid->item(3, 0)).center());
    QCOMPARE(names().first(), "Carter");
    QCOMPARE(grid->currentRow(), 3);

    // The button while the window is open only raises it, sorted as it is.
    pressRoster("SAS");
    QCOMPARE(names().first(), "Carter");
    roster().close();
    pressRoster("SAS");
    QCOMPARE(names(), fileOrder);
    QCOMPARE(rowTexts(0),
             QStringList({ "игрок", "пзц", "пас", "дрб", "1х", "2х", "3х", "отб", "блк", "пдб",
                           "скр", "внс", "мщн", "фрм", "мрл" }));
    QCOMPARE(roster().sortColumn(), -1);
}

void RosterTest::clubListShowsAnotherClub_data()
{
    QTest::addColumn<QString>("keys"); // typed into the list, or "Down" to step to the next club
    QTest::addColumn<QString>("club");
    QTest::addColumn<QStringList>("names"); // rows 1 to 15
    QStringList bos;
    for (int n = 1; n <= 15; ++n)
        bos.append(QStringLiteral("BOS%1").arg(n));
    QTest::newRow("chosen: the next club") << QStringLiteral("Down") << "BOS" << bos;
    QTest::newRow("typed") << QStringLiteral("CHI") << "CHI" << QStringList { "Other" };
    QTest::newRow("completed") << QStringLiteral("B") << "BOS" << bos;
    // Completion keeps the letters typed; the table's codes are compared exactly.
    QTest::newRow("completed, small letters") << QStringLiteral("d") << "dAL" << QStringList {};
    QTest::newRow("typed in full, completed on the way")
        << QStringLiteral("SAS") << "SAS"
        << QStringList { "Young", "adams", "Baker", "Carter", "Ash" };
    QTest::newRow("a code with no players") << QStringLiteral("LAL") << "LAL" << QStringList {};
    QTest::newRow("no code at all") << QStringLiteral("x") << "x" << QStringList {};
    QTest::newRow("the placeholder")
        << QStringLiteral("выбрать команду") << "выбрать команду" << QStringList {};
}

// The roster's own list shows any club at once, by the rules the showing follows, and the lineup
// window keeps every value, its club and teamname2.
void RosterTest::clubListShowsAnotherClub()
{
    QFETCH(QString, keys);
    QFETCH(QString, club);
    QFETCH(QStringList, names);
    ErrorBoxWatcher boxes;
    pressRoster("ATL");
    const quindle::SheetValues lineup = form().sheetValues();
    quindle::ui::WinComboBox *list = roster().ClubList;
    QCOMPARE(list->text(), QStringLiteral("ATL"));
    if (keys == "Down") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        typeInto(list, keys);
    }
    QCOMPARE(list->text(), club);
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер ") + club);
    QCOMPARE(roster().club(), club);
    for (int row = 1; row <= 15; ++row)
        QCOMPARE(cell(row, 0), names.value(row - 1));
    if (club == "CHI")
        QCOMPARE(rowTexts(1),
                 QStringList({ "Other", "PG", "50", "51", "52", "53", "54", "55", "56", "57", "58",
                               "59", "60", "61", "62" }));
    QVERIFY(form().sheetValues() == lineup);
    QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("ATL"));
    QCOMPARE(teamname2, QStringLiteral("ATL"));
    QVERIFY(boxes.texts.isEmpty());

    // The button while the window is open leaves the list's club; shown again, the button's.
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер ") + club);
    QCOMPARE(list->text(), club);
    roster().close();
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер ATL"));
    QCOMPARE(list->text(), QStringLiteral("ATL"));
    QCOMPARE(cell(1, 0), QStringLiteral("ATL1"));
}

void RosterTest::clubListKeepsTheSort()
{
    pressRoster("BOS");
    roster().sortByColumn(0);
    roster().sortByColumn(0); // Я first
    QCOMPARE(cell(1, 0), QStringLiteral("BOS9"));
    typeInto(roster().ClubList, "SAS");
    QCOMPARE(cell(0, 0), QStringLiteral("игрок ▼"));
    QCOMPARE(QStringList({ cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0), cell(5, 0) }),
             QStringList({ "Young", "Carter", "Baker", "Ash", "adams" }));
    QCOMPARE(cell(6, 0), QString());
    // The first 15 of the file are the ones sorted, not the last of 16 that would sort first.
    roster().sortByColumn(2); // pass, highest first: BOS16 would lead
    typeInto(roster().ClubList, "BOS");
    QCOMPARE(cell(0, 2), QStringLiteral("пас ▼"));
    QCOMPARE(cell(1, 0), QStringLiteral("BOS15"));
    QCOMPARE(cell(15, 0), QStringLiteral("BOS1"));
}

void RosterTest::clubListIsReachedFromTheGrid()
{
    pressRoster("ATL");
    roster().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&roster()));
    quindle::ui::WinComboBox *list = roster().ClubList;
    QCOMPARE(list->accessibleName(), QStringLiteral("команда ростера"));
    // In the free area below the grid, inside the window.
    QVERIFY(list->geometry().top() > roster().StringGrid1->geometry().bottom());
    QVERIFY(roster().rect().contains(list->geometry()));
    roster().StringGrid1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(roster().StringGrid1, Qt::Key_Tab);
    QTRY_VERIFY(list->hasFocus());
    typeInto(list, "BOS");
    QCOMPARE(cell(1, 0), QStringLiteral("BOS1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(roster().StringGrid1->hasFocus());
}

// The game's folder changed while the roster shows a club chosen in its own list: the same club,
// from the new table.
void RosterTest::clubListsClubStaysAsTheTableIsReplaced()
{
    pressRoster("ATL");
    typeInto(roster().ClubList, "BOS");
    QTemporaryDir game;
    QFile database(QDir(game.path()).filePath("bazaplayers.dbm"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.write(row("Newcomer", "BOS", "C") + row("Fresh", "ATL", "PG"));
    database.close();
    form().moveToFolder(game.path());
    QCOMPARE(roster().windowTitle(), QStringLiteral("ростер BOS"));
    QCOMPARE(roster().ClubList->text(), QStringLiteral("BOS"));
    QCOMPARE(cell(1, 0), QStringLiteral("Newcomer"));
    QCOMPARE(cell(2, 0), QString());
    QCOMPARE(teamname2, QStringLiteral("ATL"));
    // Out of the folder, which Windows removes only then.
    quindle::port::Env::system().enterFolder(folder->path(QStringLiteral(".")).toStdString());
}

void RosterTest::keysOnAHeadingSort_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
}

// A heading reached with the arrow keys sorts by its key as by a click, and a screen reader is
// told so; on a player's row the key sorts nothing.
void RosterTest::keysOnAHeadingSort()
{
    QFETCH(Qt::Key, key);
    QAccessible::setActive(true);
    pressRoster("SAS");
    QTableWidget *grid = roster().StringGrid1;
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(2, 3);
    QTest::keyClick(grid, key);
    QCOMPARE(roster().sortColumn(), -1);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->currentRow(), 0);
    QTest::keyClick(grid, key);
    QCOMPARE(cell(0, 3), QStringLiteral("дрб ▼"));
    QCOMPARE(QStringList({ cell(1, 0), cell(2, 0) }), QStringList({ "adams", "Young" }));
    QTest::keyClick(grid, key); // again: reversed, as a second click
    QCOMPARE(cell(0, 3), QStringLiteral("дрб ▲"));
    QCOMPARE(cell(1, 0), QStringLiteral("Carter"));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 3);
    QAccessibleTableInterface *table
        = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    for (const int column : { 0, 3, 14 })
        QCOMPARE(table->cellAt(0, column)->text(QAccessible::Description),
                 QStringLiteral("сортировка: щелчок, Пробел или Enter"));
    QCOMPARE(table->cellAt(1, 3)->text(QAccessible::Description), QString());
}

QTEST_MAIN(RosterTest)
#include "rosterdov_test.moc"

// The roster window: one club's players with their ratings.

#include "uitest.h"

#include "ui/toolkit/wincombobox.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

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

class RosterTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<WorkFolder>();
        QByteArray odd = row("Minus", "DAL", "C", 0);
        odd.replace("\t0\t1\t", "\t-5\t0\t"); // pass -5, dribl 0
        folder->writeDatabase(players("ATL", 13) + players("BOS", 16) + row("Other", "CHI", "PG")
                              + odd + "Partly\tMIA\tPF\t7\t8\tx\r\n");
        ErrorBoxWatcher boxes; // the last row fails at its third rating
        windows = std::make_unique<Windows>();
        QCOMPARE(boxes.texts, QStringList { "''x'' is not a valid integer value." });
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanup()
    {
        windows.reset();
        folder.reset();
    }

    void gridIsSetUp();
    void showsTheClubInFileOrder_data();
    void showsTheClubInFileOrder();
    void buttonWhileOpenOnlyRaises();
    void fewerPlayersAfterMoreLeaveNoStaleRows();

private:
    TForm1 &form() { return *windows->form1; }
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
    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<Windows> windows;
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

QTEST_MAIN(RosterTest)
#include "rosterdov_test.moc"

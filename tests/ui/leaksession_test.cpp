// A whole session as a user has it, for the leak check (scripts/leakcheck.sh): start-up on the
// demo database, a club typed in, the roster shown and closed, a player picked, the lineup
// saved, then both windows closed and deleted as the program deletes them. In the sanitizer
// build LeakSanitizer checks the process at its end; anything it finds fails the test.

#include "uitest.h"

#include "core/cp1251.h"
#include "ui/toolkit/wincombobox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace uitest;

class LeakSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
};

void LeakSessionTest::wholeSession()
{
    WorkFolder folder;
    QFile demo(QStringLiteral(QUINDLE_TEST_DATA "/../../demo/bazaplayers.dbm"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    folder.writeBytes(QStringLiteral("bazaplayers.dbm"), demo.readAll());
    ErrorBoxWatcher boxes;
    {
        Windows windows;
        TForm1 &form = *Form1;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(logLines(form).size(), 2); // loading, then the number of players

        auto *club = form.ComboBox(156);
        club->setFocus();
        club->lineEdit()->selectAll();
        QTest::keyClicks(club->lineEdit(), QStringLiteral("ATL"));
        QCOMPARE(club->text(), QStringLiteral("ATL"));
        QVERIFY(form.ComboBox(1)->count() > 0);

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        QVERIFY(Form2->StringGrid1->rowCount() > 1);
        Form2->close();

        auto *player = form.ComboBox(1);
        player->setFocus();
        QTest::keyClick(player, Qt::Key_Down);
        QVERIFY(!player->text().isEmpty());

        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(logLines(form).size(), 3);
        const QByteArray saved = folder.readBytes(QStringLiteral("ATLdov.dbm"));
        QCOMPARE(saved.count("\r\n"), 173);
        QVERIFY(saved.contains(QByteArray::fromStdString(
            quindle::toCp1251(("\r\n" + player->text() + "\r\n").toStdString()))));
        form.close();
    }
    QCOMPARE(boxes.texts, QStringList {});
}

QTEST_MAIN(LeakSessionTest)
#include "leaksession_test.moc"

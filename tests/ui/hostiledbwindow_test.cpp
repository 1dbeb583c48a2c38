// Hostile player databases at start-up: whatever the file holds, the lineup window opens, shows
// the loader's error (or the number loaded), and stays usable: a club can be chosen, the roster
// shown and the lineup saved.

#include "uitest.h"

#include "ui/toolkit/wincombobox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

using namespace uitest;

// Feeds damaged or oversized player databases to the program's start-up and checks that the
// windows still work afterwards. Each data row gives the file's bytes, or a folder in its place,
// with the error box and count line to expect. The test puts that database in a work folder before
// it creates the windows, because loading happens while they are constructed. It then compares
// boxes and log, and goes through typing a club, showing the roster and saving.
class HostileDatabaseWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void windowOpensAndWorks_data();
    void windowOpensAndWorks();
};

void HostileDatabaseWindowTest::windowOpensAndWorks_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<bool>("folder"); // a folder in the database's place
    QTest::addColumn<QString>("box"); // a pattern of the error box's text; empty: no box
    QTest::addColumn<int>("loaded"); // -1: no count line

    // 10 << 20 is 10485760 bytes, filled as 2621440 four-byte numbers; the fixed seed gives the
    // same bytes on every run.
    QByteArray random(10 << 20, Qt::Uninitialized);
    QRandomGenerator generator(1);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    // Which error random bytes meet first is left open, so any of three will do. [\s\S] also
    // matches line breaks inside the quoted value, which a plain dot would not.
    const QString anyError = QStringLiteral(
        R"(List index out of bounds \(\d+\)|''[\s\S]*'' is not a valid integer value\.|)"
        R"(The player database holds more than 450 players; only the first 450 were loaded\.)");
    const QByteArray megabyte(1'000'000, 'M'); // under the size limit with a row around it
    const QByteArray tabs(100'000, '\t');

    QTest::newRow("10 MB of random bytes")
        << random << false
        << QStringLiteral("The file bazaplayers\\.dbm is too large: 10485760 bytes, more than "
                          "the limit of 1048576 bytes\\.")
        << -1;
    // Exactly 1048576 bytes: the limit itself is still allowed, so the content is parsed and fails
    // there.
    QTest::newRow("random bytes up to the size limit")
        << random.left(1 << 20) << false << anyError << -1;
    // The box quotes the start of the value, not a megabyte of it.
    QTest::newRow("a 1 MB rating")
        << row("A", "ATL", "PG").replace("62\r\n", megabyte + "\r\n") << false
        << QStringLiteral("''M{64}\u2026'' is not a valid integer value\\.") << -1;
    QTest::newRow("a 1 MB name") << row(megabyte, "ATL", "PG") + row("B", "ATL", "C") << false
                                 << QString() << 2;
    QTest::newRow("a 1 MB line without a tab")
        << megabyte << false << QStringLiteral(R"(List index out of bounds \(1\))") << -1;
    QTest::newRow("100,000 tabs") << tabs << false
                                  << QStringLiteral("'''' is not a valid integer value\\.") << -1;
    // chopped(2) takes off the row's "\r\n", so the tabs extend the same line; the extra empty
    // fields don't stop the player from loading.
    QTest::newRow("100,000 tabs after a row") << row("A", "ATL", "PG").chopped(2) + tabs + "\r\n"
                                              << false << QString() << 1;
    // The length 5 is needed: without it the QByteArray would end at the zero byte, as "Ni".
    QTest::newRow("zero bytes in a name")
        << row(QByteArray("Ni\0ck", 5), "ATL", "PG") << false << QString() << 1;
    QTest::newRow("a file of zero bytes")
        << QByteArray(4096, '\0') << false << QStringLiteral(R"(List index out of bounds \(1\))")
        << -1;
    // 0x98 is the one byte that Windows-1251 leaves unassigned.
    QTest::newRow("0x98 in a name and a club code")
        << row("Ni\x98", "ATL", "PG") + row("B", "A\x98", "C") << false << QString() << 2;
    QTest::newRow("a folder") << QByteArray() << true << QStringLiteral("File access denied\\.")
                              << -1;
}

void HostileDatabaseWindowTest::windowOpensAndWorks()
{
    QFETCH(QByteArray, database);
    QFETCH(bool, folder);
    QFETCH(QString, box);
    QFETCH(int, loaded);
    WorkFolder work;
    if (folder)
        QVERIFY(QDir(work.path(".")).mkdir(QStringLiteral("bazaplayers.dbm")));
    else
        work.writeBytes(QStringLiteral("bazaplayers.dbm"), database); // the bytes as they are
    // Must exist before the windows, since a loader's error box comes up during their
    // construction.
    ErrorBoxWatcher boxes;
    Windows windows;
    TForm1 &form = *windows.form1;

    if (box.isEmpty()) {
        QCOMPARE(boxes.texts, QStringList {});
    } else {
        QCOMPARE(boxes.texts.size(), 1);
        // Anchoring makes the pattern cover the whole text and groups its alternatives.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(box));
        QVERIFY2(pattern.match(boxes.texts[0]).hasMatch(), qPrintable(boxes.texts[0].left(200)));
    }
    QStringList log { QStringLiteral("загрузка базы данных...") };
    if (loaded >= 0)
        log.append(QStringLiteral("данные по %1 игрокам загружены").arg(loaded));
    QCOMPARE(logLines(form), log);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *club = form.ComboBox(156);
    club->setFocus();
    // Selected text is replaced by the typing, so the box ends up with just "ATL".
    club->lineEdit()->selectAll();
    QTest::keyClicks(club->lineEdit(), QStringLiteral("ATL"));
    QCOMPARE(club->text(), QStringLiteral("ATL"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(windows.form2));
    // One row is enough here, as a failed load may leave no players to list.
    QVERIFY(windows.form2->StringGrid1->rowCount() >= 1);
    windows.form2->close();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(logLines(form).size(), log.size() + 1);
    // The saved lineup has 173 line ends whatever the database held.
    QCOMPARE(work.readBytes(QStringLiteral("ATLdov.dbm")).count("\r\n"), 173);
    QCOMPARE(boxes.texts.size(), box.isEmpty() ? 0 : 1);
}

QTEST_MAIN(HostileDatabaseWindowTest)
#include "hostiledbwindow_test.moc"

// The save button writes the club's lineup file and reports it in the status log.

#include "windowfixture.h"

#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "ui/toolkit/wincombobox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace uitest;

// Drives the save button of a lineup window opened on a one-player database and checks what
// reaches the folder and the log. Each test gets a fresh window from init and starts with two log
// lines, so later counts build on two. Accepted saves are checked down to the bytes of the file;
// refused ones must show one error box, write no file and leave the window able to save.
class SaveTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(open(row("A", "ATL", "PG"), Shown::Hidden)); }
    void cleanup() { close(); }

    void threeSavesLogFiveLines();
    void saveWithoutClubUsesThePlaceholderName();
    void refusedSaveLogsNothing_data();
    void refusedSaveLogsNothing();
};

void SaveTest::threeSavesLogFiveLines()
{
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    ErrorBoxWatcher boxes;
    for (int n = 0; n < 3; ++n) {
        // Each pass changes a value, so the file tells which save it came from: after n = 0, 1, 2
        // Edit15 holds "2".
        form().Edit(15)->setText(QString::number(n));
        form().CheckBox(1)->setChecked(n % 2);
        QTest::mouseClick(form().Button2, Qt::LeftButton);
    }
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(logLines(form()),
             QStringList({ "загрузка базы данных...", "данные по 1 игрокам загружены",
                           "состав сохранен", "состав сохранен", "состав сохранен" }));
    const QByteArray saved = folder->readBytes("ATLdov.dbm");
    // Composed from the window as the last pass left it, so a file still holding an earlier save,
    // or several appended, would differ.
    const std::string expected
        = quindle::encodeLineup(quindle::composeLineup(form().sheetValues()));
    QCOMPARE(saved, QByteArray::fromStdString(expected));
    const QStringList lines = QString::fromStdString(quindle::fromCp1251(saved.toStdString()))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 174); // 173 lines, the last one ended too
    QCOMPARE(lines[9], QStringLiteral("FALSE")); // the third save left CheckBox1 unticked
    QCOMPARE(lines[136], QStringLiteral("таймауты 0-0-0-2"));
    // Windows-1251 bytes of the last line, "C=роль-защита-ПБ".
    QVERIFY(saved.endsWith("C=\xf0\xee\xeb\xfc-\xe7\xe0\xf9\xe8\xf2\xe0-\xcf\xc1\r\n"));
}

void SaveTest::saveWithoutClubUsesThePlaceholderName()
{
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    const QByteArray saved = folder->readBytes(QStringLiteral("выбрать командуdov.dbm"));
    // Compared as raw Windows-1251 bytes, so an error in the conversion code cannot hide itself
    // here.
    QVERIFY(saved.startsWith(
        "\xe2\xfb\xe1\xf0\xe0\xf2\xfc \xf2\xf0\xe5\xed\xe8\xf0\xee\xe2\xea\xf3\r\n--G1--\r\n"
        "\xe8\xe3\xf0\xee\xea\r\n"));
}

void SaveTest::refusedSaveLogsNothing_data()
{
    QTest::addColumn<QString>("club");
    // 0 sets no edit box: the row tests the club alone.
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("path separator") << "../ATL" << 0 << ""
                                    << "path separator";
    QTest::newRow("line break in a value") << "ATL" << 11 << "a\nb"
                                           << "Edit11";
    QTest::newRow("Ctrl-Z in a value") << "ATL" << 11 << "a\x1A"
                                       << "The field Edit11 (стартовая: опекать) holds a Ctrl-Z";
    // The length 4 is needed: without it the text would end at the zero character and the club
    // would be plain "AT".
    QTest::newRow("zero character in the club")
        << QString::fromUtf8("AT\0L", 4) << 0 << ""
        << "The field ComboBox156 (команда) holds a zero character";
    QTest::newRow("club too long for a file name") << QString(300, u'A') << 0 << ""
                                                   // bytes, or characters on Windows
                                                   << "The club name is too long: 300 ";
}

void SaveTest::refusedSaveLogsNothing()
{
    QFETCH(QString, club);
    QFETCH(int, edit);
    QFETCH(QString, value);
    QFETCH(QString, messagePart);
    form().ComboBox(156)->setText(club);
    if (edit)
        form().Edit(edit)->setText(value); // a program can put in what a user's paste cannot
    // Set up before the click, so that it is there when the box opens.
    ErrorBoxWatcher boxes;
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(messagePart), qPrintable(boxes.texts[0]));
    // The two lines of the opening, with none added by the refused save.
    QCOMPARE(logLines(form()).size(), 2);
    // Hidden files are listed too, so a leftover temporary file would also fail this.
    QCOMPARE(QDir(folder->path(".")).entryList(QDir::Files | QDir::Hidden),
             QStringList { "bazaplayers.dbm" });
    // The window stays usable: a later save works.
    form().ComboBox(156)->setText(QStringLiteral("BOS"));
    // Replaces the bad value some rows put in; left there, it would have this save refused as
    // well.
    form().Edit(11)->setText(QStringLiteral("-"));
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(logLines(form()).size(), 3);
}

QTEST_MAIN(SaveTest)
#include "save_test.moc"

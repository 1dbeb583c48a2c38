// Names the program quotes, shown and never obeyed: a folder's or a file's name with control
// characters in it, reached by drops, is shown visibly in the log and in the error box, so that
// every log line is one line the program wrote and the name can be read.

#include "uitest.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using namespace uitest;


class ShownNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void namesAreShownNotObeyed_data();
    void namesAreShownNotObeyed();
};

void ShownNamesTest::namesAreShownNotObeyed_data()
{
    QTest::addColumn<QString>("name"); // part of a folder's and a file's name
    QTest::addColumn<QString>("shown"); // how the program shows that part
    QTest::addColumn<bool>("saves"); // a club so named can be saved (a lineup file is lines)

    QTest::newRow("ordinary") << QStringLiteral("Игра 2") << QStringLiteral("Игра 2") << true;
    QTest::newRow("newline forging a line") << QStringLiteral("nl\nсостав сохранен")
                                            << QStringLiteral("nl\u240Aсостав сохранен") << false;
    QTest::newRow("carriage return")
        << QStringLiteral("a\rb") << QStringLiteral("a\u240Db") << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\u2409b") << true;
    QTest::newRow("line separator")
        << QStringLiteral("a\u2028b") << QStringLiteral("a\\u2028b") << true;
    QTest::newRow("next line") << QStringLiteral("a\u0085b") << QStringLiteral("a\\u0085b") << true;
    QTest::newRow("escape") << QStringLiteral("a\x1B[2Kb") << QStringLiteral("a\u241B[2Kb") << true;
    QTest::newRow("right-to-left override")
        << QStringLiteral("a\u202Egpj.exe") << QStringLiteral("a\\u202egpj.exe") << true;
}

// A game folder named with `name`, holding a lineup and a second lineup file named with it:
// both dropped, a save, and the folder itself dropped as a lineup.
void ShownNamesTest::namesAreShownNotObeyed()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, saves);

    WorkFolder home;
    home.writeDatabase(row("Alpha", "ATL", "PG"));
    const QString game = home.path("g" + name);
    if (!QDir().mkpath(game))
        QSKIP("The system takes no such name");
    const QString oddFile = "f" + name + "dov.dbm";
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    write(game + "/bazaplayers.dbm",
          QByteArray::fromStdString(quindle::toCp1251(row("Bravo", "ATL", "PF").toStdString())));
    write(game + "/ATLdov.dbm", fileOf(quindle::SheetValues::designed()));
    write(game + "/" + oddFile, fileOf(quindle::SheetValues::designed()));
    const QString shownGame = QDir::toNativeSeparators(home.path("g" + shown));

    ErrorBoxWatcher boxes;
    Windows windows;
    TForm1 &form = *windows.form1;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList before = logLines(form);
    QStringList expected = before;

    // Into the folder by a lineup dropped from it.
    dropOnTheWindow(form, game + "/ATLdov.dbm");
    expected << "папка игры: " + shownGame << "загрузка базы данных..."
             << "данные по 1 игрокам загружены"
             << "состав загружен: ATLdov.dbm";
    QTRY_COMPARE(logLines(form), expected);

    // The file named with it, which names its club too; a save goes back into it.
    dropOnTheWindow(form, game + "/" + oddFile);
    expected << "состав загружен: f" + shown + "dov.dbm";
    QTRY_COMPARE(logLines(form), expected);
    QCOMPARE(form.ComboBox(156)->text(), "f" + name);
    QFile::remove(game + "/" + oddFile);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    if (saves) {
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        expected << "состав сохранен";
    } else {
        QTRY_COMPARE(boxes.texts,
                     QStringList({ "The field ComboBox156 (команда) holds a line break; the "
                                   "lineup was not saved." }));
        boxes.texts.clear();
    }
    QCOMPARE(logLines(form), expected);
    QCOMPARE(QFileInfo::exists(game + "/" + oddFile), saves);

    // The folder itself, dropped as a lineup, is refused as a folder, in one paragraph.
    dropOnTheWindow(form, game);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.front(), "The path " + shownGame + " is a folder, not a lineup file.");
    QCOMPARE(logLines(form), expected);
}

QTEST_MAIN(ShownNamesTest)
#include "shownnames_test.moc"

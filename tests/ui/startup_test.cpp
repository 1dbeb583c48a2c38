// Start-up: the status log, the player database's errors, the error box.

#include "uitest.h"

#include "core/errors.h"
#include "ui/program.h"
#include "ui/toolkit/errorbox.h"

#include <new>

#include <QtTest>

using namespace uitest;

// Starts the program's windows over a temporary folder and checks what the user is told when the
// player database loads, is absent or is broken. Loading happens while the windows are
// constructed, so each such test prepares the folder first, sets the box watcher where boxes
// matter, and only then creates the windows; the log and the player table are read afterwards. The
// remaining tests call the error box and title helpers directly, without windows. One application,
// created in main with a deliberately misleading command line, serves every test.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLineIsIgnored();
    void logsLoadingAndCount_data();
    void logsLoadingAndCount();
    void missingDatabaseShowsOneErrorBox();
    void malformedDatabase_data();
    void malformedDatabase();
    void errorBoxMessage_data();
    void errorBoxMessage();
    void handlerErrorsInTheErrorBox_data();
    void handlerErrorsInTheErrorBox();
    void applicationTitle_data();
    void applicationTitle();
};

// main() below starts the application the way the program does, with Qt's own options on the
// command line.
void StartupTest::commandLineIsIgnored()
{
    // Only the program name is left: neither Qt's options nor the lineup file name got through.
    QCOMPARE(QCoreApplication::arguments().size(), 1);
    // With -reverse obeyed this would be right-to-left.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // The command line in main asks for the minimal platform, so any other name here shows that
    // the option was not taken.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    WorkFolder folder;
    folder.writeDatabase(row("A", "ATL", "PG"));
    Windows windows;
    QCOMPARE(windows.form1->layoutDirection(), Qt::LeftToRight);
    // Qt's -qwindowtitle option would put "other" here.
    QCOMPARE(windows.form1->windowTitle(), QStringLiteral("Hoopvale - Quindle (v 2.1)"));
}

void StartupTest::logsLoadingAndCount_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("countLine");
    // An empty file is a valid database of no players: it is counted as 0 and raises no error box.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("данные по 0 игрокам загружены");
    QTest::newRow("three players")
        << row("Иван Петров", "ATL", "PG") + row("Marcus Hale", "ATL", "C") + row("Б", "BOS", "SF")
        << QStringLiteral("данные по 3 игрокам загружены");
}

void StartupTest::logsLoadingAndCount()
{
    QFETCH(QByteArray, database);
    QFETCH(QString, countLine);
    WorkFolder folder;
    folder.writeDatabase(database);
    // The watcher has to exist before the windows, since a loading error would show its box during
    // their construction.
    ErrorBoxWatcher boxes;
    Windows windows;
    QCOMPARE(logLines(*windows.form1), QStringList({ "загрузка базы данных...", countLine }));
    QVERIFY(boxes.texts.isEmpty());
    // Construction loads the database but shows nothing; showing a window is a separate step.
    QVERIFY(!windows.form1->isVisible());
    QVERIFY(!windows.form2->isVisible());
}

void StartupTest::missingDatabaseShowsOneErrorBox()
{
    WorkFolder folder;
    ErrorBoxWatcher boxes;
    Windows windows;
    QCOMPARE(boxes.texts, QStringList { "The specified file was not found." });
    QCOMPARE(boxes.icons.value(0), QMessageBox::Critical);
    // After the box, the log names the folder and the way to the game's.
    QCOMPARE(logLines(*windows.form1),
             QStringList({ "загрузка базы данных...",
                           "нет базы в папке " + QDir::toNativeSeparators(workingDir().path())
                               + ": укажите папку игры — Ctrl+G" }));
    // The window still opens, and no club finds a player.
    windows.form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(windows.form1));
    // Players are numbered from 1, so the loop includes kMaxPlayers and leaves out entry 0.
    for (int k = 1; k <= quindle::kMaxPlayers; ++k)
        QVERIFY(playerTable().plteam[k].empty());
}

void StartupTest::malformedDatabase_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("thirdName");
    QTest::addColumn<int>("thirdShot2");
    QTest::addColumn<int>("thirdShot3");
    // Fields are stored as they are converted, so the failure at field 7 comes after shot2 has
    // received 53 and before shot3 is set, which stays 0.
    QByteArray bad = row("C", "ATL", "SF");
    bad.replace("\t54\t", "\tx\t"); // field 7, the three-point rating
    QTest::newRow("not an integer in field 7 of row 3")
        << row("A", "ATL", "PG") + row("B", "ATL", "C") + bad
        << QStringLiteral("''x'' is not a valid integer value.") << QStringLiteral("C") << 53 << 0;
    // The third player is complete here, with 53 and 54; the error comes from the empty fourth
    // line, which has not even a field 0.
    QTest::newRow("trailing empty line")
        << row("A", "ATL", "PG") + row("B", "ATL", "C") + row("C", "BOS", "F") + "\r\n"
        << QStringLiteral("List index out of bounds (0)") << QStringLiteral("C") << 53 << 54;
    // The name at index 0 is stored before index 1 is asked for and found absent, so C is kept
    // with both ratings at 0.
    QTest::newRow("single field in row 3")
        << row("A", "ATL", "PG") + row("B", "ATL", "C") + "C\r\n"
        << QStringLiteral("List index out of bounds (1)") << QStringLiteral("C") << 0 << 0;
}

void StartupTest::malformedDatabase()
{
    QFETCH(QByteArray, database);
    QFETCH(QString, message);
    QFETCH(QString, thirdName);
    QFETCH(int, thirdShot2);
    QFETCH(int, thirdShot3);
    WorkFolder folder;
    folder.writeDatabase(database);
    ErrorBoxWatcher boxes;
    Windows windows;
    QCOMPARE(boxes.texts, QStringList { message });
    // The error ends the loading before the count line, so the log stops at its first line.
    QCOMPARE(logLines(*windows.form1), QStringList { "загрузка базы данных..." });
    const quindle::PlayerTable &table = playerTable();
    // Rows read before the bad one stay in the table; a failed load does not roll back.
    QCOMPARE(table.player[2], std::string("B"));
    QCOMPARE(table.moral[2], 62);
    QCOMPARE(QString::fromStdString(table.player[3]), thirdName);
    QCOMPARE(table.shot2[3], thirdShot2);
    QCOMPARE(table.shot3[3], thirdShot3);
}

void StartupTest::errorBoxMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A full stop is added only after a letter or a digit; a message ending in other punctuation
    // is left alone, and an empty one has no last character to judge by.
    QTest::newRow("letter gets a full stop") << "File access denied"
                                             << "File access denied.";
    QTest::newRow("closing bracket keeps none") << "List index out of bounds (3)"
                                                << "List index out of bounds (3)";
    QTest::newRow("full stop kept") << "Done."
                                    << "Done.";
    QTest::newRow("digit gets one") << "I/O error 112"
                                    << "I/O error 112.";
    QTest::newRow("quote keeps none") << "say 'x'"
                                      << "say 'x'";
    QTest::newRow("empty") << ""
                           << "";
}

void StartupTest::errorBoxMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(quindle::ui::errorBoxMessage(message), shown);
}

// What a handler may throw, by row.
enum ThrownError { OutOfMemory, ArrayTooLarge, RuntimeErrorOfItsOwn };

void StartupTest::handlerErrorsInTheErrorBox_data()
{
    // The enum travels as a plain int, which needs no metatype declaration.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("shown");
    QTest::newRow("out of memory") << int(OutOfMemory) << "Out of memory.";
    QTest::newRow("an array too large for memory") << int(ArrayTooLarge) << "Out of memory.";
    QTest::newRow("the runtime's error") << int(RuntimeErrorOfItsOwn) << "File access denied.";
}

void StartupTest::handlerErrorsInTheErrorBox()
{
    QFETCH(int, thrown);
    QFETCH(QString, shown);
    ErrorBoxWatcher boxes;
    // guarded turns what the handler throws into an error box and lets nothing out, so the
    // comparison after it is reached.
    quindle::ui::guarded([&] {
        if (thrown == OutOfMemory)
            throw std::bad_alloc();
        // This type derives from std::bad_alloc, hence the same message for both rows.
        if (thrown == ArrayTooLarge)
            throw std::bad_array_new_length();
        throw quindle::port::inOutErrorOf(
            quindle::port::Failure::of(quindle::port::FailureKind::Denied), true);
    });
    QCOMPARE(boxes.texts, QStringList { shown });
}

void StartupTest::applicationTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/quindle"
                           << "quindle";
    // The folder and the extension go, the first letter keeps its case and the rest become lower
    // case: DOV2017_2.EXE gives Dov2017_2, while quindle above stays uncapitalised.
    QTest::newRow("extension and case") << "C:/x/DOV2017_2.EXE"
                                        << "Dov2017_2";
    // The name is cut at its first dot, not its last, so .app goes along with .bin.
    QTest::newRow("first dot") << "/opt/Quindle.app.bin"
                               << "Quindle";
}

void StartupTest::applicationTitle()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(quindle::ui::applicationTitle(file), title);
}

int main(int argc, char *argv[])
{
    // Writable arrays rather than literals, because Qt takes char ** and may edit the list; they
    // are declared before the application and so outlive it.
    char reverse[] = "-reverse", platform[] = "-platform", minimal[] = "minimal",
         title[] = "-qwindowtitle", other[] = "other", file[] = "ATLdov.dbm";
    char *command[] = { argv[0], reverse, platform, minimal, title, other, file, nullptr };
    // The 7 counts the entries before the closing nullptr and must follow any change to the list.
    const auto app = quindle::ui::createApplication(7, command);
    StartupTest test;
    // QtTest gets the real arguments, so its own options, such as a test name, still work.
    return QTest::qExec(&test, argc, argv);
}
#include "startup_test.moc"

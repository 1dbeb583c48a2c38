// The game folder: the working folder moves, all or nothing, to the folder of a lineup opened
// from elsewhere or to the one chosen with "папка игры…", and a save goes there.

#include "uitest.h"

#include "core/textfile.h"
#include "ui/toolkit/errorbox.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <type_traits>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace uitest;
using quindle::SheetValues;

namespace {

// The names in a folder, hidden ones included.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray database(const QByteArray &utf8Text)
{
    return QByteArray::fromStdString(quindle::toCp1251(utf8Text.toStdString()));
}

// What the system says when a file in the missing folder `folder` is read ("The specified file
// was not found" on Linux, "The system cannot find the path specified" on Windows), with the
// error box's full stop.
QString missingPathError(const QString &folder)
{
    try {
        quindle::TextReader reader(
            QDir::toNativeSeparators(folder + "/bazaplayers.dbm").toStdString());
    } catch (const std::exception &error) {
        return quindle::ui::errorBoxMessage(QString::fromUtf8(error.what()));
    }
    return QStringLiteral("no error");
}

// The game's player database: three players of ATL, the club picked, and one of BOS.
QByteArray gameDatabase()
{
    return database(row("Zulu", "ATL", "C") + row("Yankee", "ATL", "PF") + row("Юрий", "ATL", "SF")
                    + row("Xray", "BOS", "PG"));
}

// Makes what a row moves to, and gives the path to move to.
using Prepare = std::function<QString()>;

const QStringList kHomePlayers = { "Alpha (PG)", "Борис (SG)" };
const QStringList kGamePlayers = { "Zulu (C)", "Yankee (PF)", "Юрий (SF)" };

} // namespace

Q_DECLARE_METATYPE(Prepare)

class GameFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        home = std::make_unique<WorkFolder>();
        home->writeDatabase(row("Alpha", "ATL", "PG") + row("Борис", "ATL", "SG")
                            + row("Bravo", "BOS", "PF"));
        game = std::make_unique<QTemporaryDir>();
        windows = std::make_unique<Windows>();
        form().ComboBox(156)->setText(QStringLiteral("ATL"));
        form().ComboBox156Change();
        form().ComboBox(1)->setText(QStringLiteral("Alpha (PG)"));
    }
    void cleanup()
    {
        // A row that made the game's folder unreadable leaves nothing unreadable behind, even
        // when it failed.
        if (game)
            QFile::setPermissions(game->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The start folder goes first: its end puts the working directory back, and a folder
        // that is the working directory cannot be removed everywhere.
        windows.reset();
        home.reset();
        game.reset();
    }

    void moves_data();
    void moves();
    void openFromAnotherFolderSavesThere();
    void namesThatAreNotText_data();
    void namesThatAreNotText();
    void saveFolderLines_data();
    void saveFolderLines();
    void folderCommandThenSave();
    void folderCommandCancelledChangesNothing();
    void folderLongerThanTheSystemEnters();

private:
    TForm1 &form() { return *windows->form1; }
    QString homePath() const { return QDir(home->path(".")).canonicalPath(); }
    QString gamePath(const QString &name = {}) const
    {
        const QString folder = QDir(game->path()).canonicalPath();
        return name.isEmpty() ? folder : folder + u'/' + name;
    }
    std::unique_ptr<WorkFolder> home;
    std::unique_ptr<QTemporaryDir> game;
    std::unique_ptr<Windows> windows;
};

// Each way of reaching a folder: where the working folder is afterwards, what the log, the
// table and the lists hold, what the error box said, and that no file was made anywhere.
void GameFolderTest::moves_data()
{
    QTest::addColumn<Prepare>("prepare"); // makes the folder, gives the path to move to
    QTest::addColumn<bool>("moves");
    // The error box's text, empty for none; <game> stands for the game's folder, <target> for
    // the path moved to.
    QTest::addColumn<QString>("error");

    QTest::newRow("the same folder")
        << Prepare([this] { return homePath(); }) << false << QString();
    QTest::newRow("the same folder through ..") << Prepare([this] {
        QDir(homePath()).mkdir("sub");
        return homePath() + "/sub/..";
    }) << false << QString();
    QTest::newRow("another folder with a good database") << Prepare([this] {
        writeFile(gamePath("bazaplayers.dbm"), gameDatabase());
        return gamePath();
    }) << true << QString();
    QTest::newRow("another folder without a database")
        << Prepare([this] { return gamePath(); }) << false
        << "The folder <game> holds no player database bazaplayers.dbm: The specified file was "
           "not found.";
    QTest::newRow("a folder that has gone") << Prepare([this] {
        const QString gone = gamePath("gone");
        QDir().mkdir(gone);
        QDir().rmdir(gone);
        return gone;
    }) << false << "The folder <target> holds no player database bazaplayers.dbm: <missing>";
    QTest::newRow("a broken database") << Prepare([this] {
        writeFile(gamePath("bazaplayers.dbm"), gameDatabase() + "Zed\tATL\r\n");
        return gamePath();
    }) << false
                                       << "The player database bazaplayers.dbm in the folder "
                                          "<game> cannot be loaded: List index out of bounds (2)";
    QTest::newRow("a database refused by its size")
        << Prepare([this] {
               writeFile(gamePath("bazaplayers.dbm"), gameDatabase());
               QFile(gamePath("bazaplayers.dbm")).resize(2 << 20);
               return gamePath();
           })
        << false
        << "The player database bazaplayers.dbm in the folder <game> cannot be loaded: "
           "The file <game>/bazaplayers.dbm is too large: 2097152 bytes, more than the "
           "limit of 1048576 bytes.";
#ifndef _WIN32
    // Special files, links and permissions as a POSIX system has them.
    QTest::newRow("the same folder through a link") << Prepare([this] {
        QFile::link(homePath(), gamePath("home"));
        return gamePath("home");
    }) << false << QString();
    QTest::newRow("a database that is a FIFO")
        << Prepare([this] {
               ::mkfifo(QFile::encodeName(gamePath("bazaplayers.dbm")).constData(), 0600);
               return gamePath();
           })
        << false
        << "The player database bazaplayers.dbm in the folder <game> cannot be loaded: "
           "The file <game>/bazaplayers.dbm is not an ordinary file but a named pipe.";
    // Root may read any folder: a database that is a folder cannot be read by anyone.
    const bool root = ::geteuid() == 0;
    QTest::newRow(root ? "a database that cannot be read" : "a folder the user cannot read")
        << Prepare([this, root] {
               writeFile(gamePath("bazaplayers.dbm"), gameDatabase());
               if (root) {
                   QFile::remove(gamePath("bazaplayers.dbm"));
                   QDir().mkdir(gamePath("bazaplayers.dbm"));
               } else {
                   ::chmod(QFile::encodeName(gamePath()).constData(), 0);
               }
               return gamePath();
           })
        << false
        << "The player database bazaplayers.dbm in the folder <game> cannot be loaded: File "
           "access denied.";
#endif
}

void GameFolderTest::moves()
{
    QFETCH(Prepare, prepare);
    QFETCH(bool, moves);
    QFETCH(QString, error);
    const QString target = prepare();
    const QStringList homeBefore = entriesOf(homePath());
    const QStringList gameBefore = entriesOf(gamePath());
    const QStringList logBefore = logLines(form());
    ErrorBoxWatcher boxes;
    quindle::ui::guarded([&] { form().moveToFolder(target); });
    QCOMPARE(
        boxes.texts,
        error.isEmpty()
            ? QStringList()
            : QStringList { QDir::toNativeSeparators(
                                error.replace("<game>", gamePath()).replace("<target>", target))
                                .replace("<missing>", missingPathError(target)) });
    QCOMPARE(workingDir().canonicalPath(), moves ? gamePath() : homePath());
    const QStringList moved = { "папка игры: " + QDir::toNativeSeparators(gamePath()),
                                "загрузка базы данных...", "данные по 4 игрокам загружены" };
    QCOMPARE(logLines(form()), moves ? logBefore + moved : logBefore);
    QCOMPARE(itemsOf(form().ComboBox(1)), moves ? kGamePlayers : kHomePlayers);
    QCOMPARE(QString::fromStdString(playerTable().player[1]), moves ? "Zulu" : "Alpha");
    QCOMPARE(form().ComboBox(1)->text(), QStringLiteral("Alpha (PG)")); // a picked text stays
    QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("ATL"));
    QCOMPARE(entriesOf(homePath()), homeBefore);
    QCOMPARE(entriesOf(gamePath()), gameBefore);
}

// A lineup opened from the game's folder is saved back there, byte for byte, and nothing is
// written where the program was started.
void GameFolderTest::openFromAnotherFolderSavesThere()
{
    writeFile(
        gamePath("bazaplayers.dbm"),
        database(row("Zulu", "ATL", "C") + row("Yankee", "ATL", "PF") + row("Юрий", "ATL", "SF")));
    SheetValues lineup = SheetValues::designed();
    lineup.list[1] = "Zulu (C)";
    lineup.list[8] = "Юрий (SF)";
    lineup.text[11] = "Петров (SF)";
    writeFile(gamePath("ATLdov.dbm"), fileOf(lineup));
    const QStringList homeBefore = entriesOf(homePath());
    ErrorBoxWatcher boxes;
    quindle::ui::guarded([&] { form().openLineup(gamePath("ATLdov.dbm")); });
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QCOMPARE(logLines(form()).mid(2),
             QStringList({ "папка игры: " + QDir::toNativeSeparators(gamePath()),
                           "загрузка базы данных...", "данные по 3 игрокам загружены",
                           "состав загружен: ATLdov.dbm" }));
    QCOMPARE(itemsOf(form().ComboBox(8)), kGamePlayers);
    QCOMPARE(form().ComboBox(8)->text(), QStringLiteral("Юрий (SF)"));

    form().Edit(11)->setText(QStringLiteral("Сидоров"));
    form().Button2Click();
    lineup.text[11] = "Сидоров";
    QCOMPARE(readFile(gamePath("ATLdov.dbm")), fileOf(lineup));
    QCOMPARE(entriesOf(homePath()), homeBefore);

    // A second open from the same folder moves nowhere and logs only the open.
    const int lines = logLines(form()).size();
    form().openLineup(gamePath("ATLdov.dbm"));
    QCOMPARE(logLines(form()).mid(lines), QStringList { "состав загружен: ATLdov.dbm" });

    // A lineup from a folder whose database cannot be loaded is not opened, and nothing moves.
    QTemporaryDir broken;
    writeFile(broken.filePath("bazaplayers.dbm"), "Zed\tATL\r\n");
    writeFile(broken.filePath("BOSdov.dbm"), fileOf(SheetValues::designed()));
    const QStringList logBefore = logLines(form());
    quindle::ui::guarded([&] { form().openLineup(broken.filePath("BOSdov.dbm")); });
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.front().startsWith("The player database bazaplayers.dbm in the folder "));
    QCOMPARE(logLines(form()), logBefore);
    QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("ATL"));
    QCOMPARE(workingDir().canonicalPath(), gamePath());
}

// Bytes of a file in a folder that the system names by bytes.
void writeBytesAt(const std::filesystem::path &path, const QByteArray &bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.constData(), bytes.size());
    QVERIFY(file.good());
}

QByteArray readBytesAt(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// A folder whose name is not UTF-8 (byte 0xFF), with or without its look-alike beside it (the
// same name with U+FFFD, which is what the bad byte reads as): it is reached, byte for byte,
// or refused; never is the look-alike loaded or saved into.
void GameFolderTest::namesThatAreNotText_data()
{
    QTest::addColumn<bool>("lookAlike");
    QTest::addColumn<QString>("how"); // drop, open or folder
    QTest::addColumn<QString>("error"); // empty when the folder is reached
    const QString ambiguous = "cannot be told from another: a name in it is not valid text, and "
                              "another name in the same folder reads the same";
    QTest::newRow("a dropped lineup, beside the look-alike") << true << "drop" << QString();
    QTest::newRow("a dropped lineup, alone") << false << "drop" << QString();
    QTest::newRow("an opened lineup, alone") << false << "open" << QString();
    QTest::newRow("the folder chosen, alone") << false << "folder" << QString();
    QTest::newRow("an opened lineup, beside the look-alike") << true << "open" << ambiguous;
    QTest::newRow("the folder chosen, beside the look-alike") << true << "folder" << ambiguous;
}

void GameFolderTest::namesThatAreNotText()
{
    namespace fs = std::filesystem;
    if (!std::is_same_v<fs::path::value_type, char>)
        QSKIP("Windows names are UTF-16; a name Qt cannot carry is refused (systempath_test)");
    QFETCH(bool, lookAlike);
    QFETCH(QString, how);
    QFETCH(QString, error);
    const std::string parent = QFile::encodeName(gamePath()).toStdString();
    const fs::path bad = parent + "/bad\xFFgame";
    const fs::path twin = parent + "/bad\xEF\xBF\xBDgame";
    const QString shown = QFile::decodeName(QByteArray::fromStdString(bad.string()));
    // Qt cannot name these folders to remove them.
    const auto removeFolders = qScopeGuard([&] {
        std::error_code error;
        fs::remove_all(bad, error);
        fs::remove_all(twin, error);
    });
    fs::create_directory(bad);
    writeBytesAt(bad / "bazaplayers.dbm",
                 database(row("Zulu", "ATL", "C") + row("Yankee", "ATL", "PF")));
    SheetValues lineup = SheetValues::designed();
    lineup.list[1] = "Yankee (PF)";
    writeBytesAt(bad / "ATLdov.dbm", fileOf(lineup));
    if (lookAlike) {
        fs::create_directory(twin);
        writeBytesAt(twin / "bazaplayers.dbm", database(row("Wrong", "ATL", "G")));
        writeBytesAt(twin / "ATLdov.dbm", fileOf(SheetValues::designed()));
    }
    // Saved first: a dropped lineup would otherwise ask about the unsaved picks.
    form().Button2Click();
    const qsizetype logBefore = logLines(form()).size();
    const QByteArray twinLineup = readBytesAt(twin / "ATLdov.dbm");
    const QByteArray twinDatabase = readBytesAt(twin / "bazaplayers.dbm");
    ErrorBoxWatcher boxes;
    if (how == "drop") {
        QMimeData data;
        data.setUrls({ QUrl::fromEncoded(
            "file://"
            + QByteArray::fromStdString((bad / "ATLdov.dbm").string()).toPercentEncoding("/")) });
        QDragEnterEvent enter({ 300, 300 }, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop({ 300, 300 }, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_VERIFY(logLines(form()).last().startsWith("состав загружен")
                    || !boxes.texts.isEmpty());
    } else if (how == "open") {
        quindle::ui::guarded([&] { form().openLineup(shown + "/ATLdov.dbm"); });
    } else {
        quindle::ui::guarded([&] { form().moveToFolder(shown); });
    }
    if (!error.isEmpty()) {
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.front().contains(error), qPrintable(boxes.texts.front()));
        QCOMPARE(workingDir().canonicalPath(), homePath());
        QCOMPARE(itemsOf(form().ComboBox(1)), kHomePlayers);
        return;
    }
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QVERIFY(fs::equivalent(fs::current_path(), bad));
    QCOMPARE(logLines(form()).mid(logBefore, 3),
             QStringList({ "папка игры: " + shown, "загрузка базы данных...",
                           "данные по 2 игрокам загружены" }));
    QCOMPARE(itemsOf(form().ComboBox(1)), QStringList({ "Zulu (C)", "Yankee (PF)" }));
    form().ComboBox(1)->setText(QStringLiteral("Zulu (C)"));
    form().Button2Click();
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QCOMPARE(readBytesAt(bad / "ATLdov.dbm"), fileOf(form().sheetValues()));
    QCOMPARE(readBytesAt(twin / "ATLdov.dbm"), twinLineup);
    QCOMPARE(readBytesAt(twin / "bazaplayers.dbm"), twinDatabase);
    QCOMPARE(logLines(form()).last(), QStringLiteral("состав сохранен"));
}

// Where the saves go is never hidden. Each row: where the program starts, what it opens, and
// the lines the log gains at the start, at the open and at the save, <home> standing for the
// start folder; the save lands in the start folder every time.
void GameFolderTest::saveFolderLines_data()
{
    QTest::addColumn<bool>("startWithDatabase");
    QTest::addColumn<bool>("openFromABareFolder");
    QTest::addColumn<QStringList>("startLines");
    QTest::addColumn<QStringList>("openLines");
    QTest::addColumn<QStringList>("saveLines");
    const QStringList started = { "загрузка базы данных...", "данные по 3 игрокам загружены" };
    const QString opened = "состав загружен: BOSdov.dbm";
    const QString noDatabase = "нет базы в папке <home>: укажите папку игры — Ctrl+G";
    const QString bare = "сохранение в папку без базы: <home>";
    QTest::newRow("a game's folder")
        << true << false << started << QStringList() << QStringList { "состав сохранен" };
    QTest::newRow("a game's folder, a lineup from a folder without a database")
        << true << true << started << QStringList { opened, "сохранение в папку игры: <home>" }
        << QStringList { "состав сохранен" };
    QTest::newRow("a folder without a database")
        << false << false << QStringList { "загрузка базы данных...", noDatabase } << QStringList()
        << QStringList { "состав сохранен", bare };
    QTest::newRow("a folder without a database, a lineup from another such")
        << false << true << QStringList { "загрузка базы данных...", noDatabase }
        << QStringList { opened, bare }
        << QStringList { "состав сохранен", bare, "внимание: G1 — нет в базе" };
}

void GameFolderTest::saveFolderLines()
{
    QFETCH(bool, startWithDatabase);
    QFETCH(bool, openFromABareFolder);
    QFETCH(QStringList, startLines);
    QFETCH(QStringList, openLines);
    QFETCH(QStringList, saveLines);
    cleanup();
    home = std::make_unique<WorkFolder>();
    const QString shownHome = QDir::toNativeSeparators(workingDir().path());
    const auto atHome
        = [&](QStringList lines) { return lines.replaceInStrings("<home>", shownHome); };
    if (startWithDatabase)
        home->writeDatabase(row("Alpha", "ATL", "PG") + row("Борис", "ATL", "SG")
                            + row("Bravo", "BOS", "PF"));
    ErrorBoxWatcher boxes;
    windows = std::make_unique<Windows>();
    QCOMPARE(boxes.texts,
             startWithDatabase ? QStringList()
                               : QStringList { "The specified file was not found." });
    QCOMPARE(logLines(form()), atHome(startLines));

    QTemporaryDir elsewhere;
    SheetValues lineup = SheetValues::designed();
    lineup.list[1] = "Bravo (PF)";
    if (openFromABareFolder) {
        writeFile(elsewhere.filePath("BOSdov.dbm"), fileOf(lineup));
        const QStringList elsewhereBefore = entriesOf(elsewhere.path());
        const qsizetype boxesBefore = boxes.texts.size();
        form().openLineup(elsewhere.filePath("BOSdov.dbm"));
        QCOMPARE(boxes.texts.size(), boxesBefore);
        QCOMPARE(form().ComboBox(1)->text(), QStringLiteral("Bravo (PF)"));
        QCOMPARE(workingDir().canonicalPath(), homePath());
        QCOMPARE(entriesOf(elsewhere.path()), elsewhereBefore);
    } else {
        form().ComboBox(156)->setText(QStringLiteral("BOS"));
    }
    QCOMPARE(logLines(form()), atHome(startLines + openLines));

    form().Button2Click();
    lineup.list[156] = "BOS";
    if (!openFromABareFolder)
        lineup = form().sheetValues();
    QCOMPARE(readFile(home->path("BOSdov.dbm")), fileOf(lineup));
    QCOMPARE(logLines(form()), atHome(startLines + openLines + saveLines));
    if (openFromABareFolder)
        QCOMPARE(entriesOf(elsewhere.path()), QStringList { "BOSdov.dbm" });
}

// Started in an empty folder: the menu's command reaches the game, and a save lands there.
void GameFolderTest::folderCommandThenSave()
{
    cleanup();
    home = std::make_unique<WorkFolder>();
    game = std::make_unique<QTemporaryDir>();
    ErrorBoxWatcher startBoxes;
    windows = std::make_unique<Windows>();
    QCOMPARE(startBoxes.texts, QStringList { "The specified file was not found." });
    writeFile(gamePath("bazaplayers.dbm"), database(row("Zulu", "ATL", "C")));
    const QStringList logBefore = logLines(form());
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));

    QStringList entries;
    WhenOpened<QMenu> menu([&](QMenu *m) {
        for (const QAction *action : m->actions())
            entries.append(action->text() + '\t' + action->shortcut().toString());
        m->setActiveAction(m->actions().at(1));
        QTest::keyClick(m, Qt::Key_Return);
    });
    WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
        QCOMPARE(d->directory().canonicalPath(), homePath());
        QCOMPARE(d->fileMode(), QFileDialog::Directory);
        QLineEdit *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(gamePath());
        QTest::keyClick(name, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, { 100, 100 },
                            form().Image1->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(form().Image1, &click);
    QTRY_VERIFY(dialog.done);
    QCOMPARE(entries,
             QStringList({ "открыть состав…\tCtrl+O", "папка игры…\tCtrl+G", "Отменить\tCtrl+Z",
                           "Вернуть\tCtrl+Y" }));
    QTRY_COMPARE(workingDir().canonicalPath(), gamePath());
    QCOMPARE(logLines(form()).mid(logBefore.size()),
             QStringList({ "папка игры: " + QDir::toNativeSeparators(gamePath()),
                           "загрузка базы данных...", "данные по 1 игрокам загружены" }));

    typeInto(form().ComboBox(156), QStringLiteral("ATL"));
    QCOMPARE(itemsOf(form().ComboBox(1)), QStringList { "Zulu (C)" });
    form().ComboBox(1)->setText(QStringLiteral("Zulu (C)"));
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(readFile(gamePath("ATLdov.dbm")), fileOf(form().sheetValues()));
    QCOMPARE(entriesOf(homePath()), QStringList());
}

void GameFolderTest::folderCommandCancelledChangesNothing()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const QStringList logBefore = logLines(form());
    WhenOpened<QFileDialog> dialog([](QFileDialog *d) { d->reject(); });
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(dialog.done);
    QCOMPARE(logLines(form()), logBefore);
    QCOMPARE(workingDir().canonicalPath(), homePath());
}

// A game folder of over 300 characters, which Windows without its long-path policy would not
// take as the system's working folder: reached with "папка игры…", it is the working folder all
// the same: the log names it, the lists offer its players, a save lands in it, the open dialog
// starts in it, and the folder chosen next is entered as any other.
void GameFolderTest::folderLongerThanTheSystemEnters()
{
    QString deep = gamePath();
    for (int n = 0; n < 6; ++n)
        deep += u'/' + QString(50, QChar(u'к'));
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(deep.size() > 300);
    writeFile(deep + "/bazaplayers.dbm", gameDatabase());
    const QString above = deep.left(deep.lastIndexOf(u'/'));
    writeFile(above + "/bazaplayers.dbm",
              database(row("Zulu", "ATL", "C") + row("Xray", "BOS", "PG")));
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const QStringList logBefore = logLines(form());

    WhenOpened<QFileDialog> folderDialog([&](QFileDialog *d) {
        QLineEdit *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(deep);
        QTest::keyClick(name, Qt::Key_Return);
    });
    ErrorBoxWatcher boxes;
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(folderDialog.done);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QVERIFY(quindle::port::Env::system().sameFile(quindle::port::Env::system().workingFolder(),
                                                  deep.toStdString()));
    // On Windows the system's own working folder is never the game folder, which it would keep
    // from being renamed or removed.
#ifdef _WIN32
    QVERIFY(!quindle::port::Env::system().sameFile(QDir::currentPath().toStdString(),
                                                   deep.toStdString()));
#else
    QCOMPARE(QDir::current().canonicalPath(), deep);
#endif
    QCOMPARE(logLines(form()).mid(logBefore.size()),
             QStringList({ "папка игры: " + QDir::toNativeSeparators(deep),
                           "загрузка базы данных...", "данные по 4 игрокам загружены" }));
    QCOMPARE(itemsOf(form().ComboBox(1)), kGamePlayers);

    // Saved there, and the folder holds a database: nothing more to say than the save.
    form().ComboBox(1)->setText(QStringLiteral("Zulu (C)"));
    const QStringList logSaving = logLines(form());
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(readFile(deep + "/ATLdov.dbm"), fileOf(form().sheetValues()));
    QCOMPARE(logLines(form()).mid(logSaving.size()), QStringList { "состав сохранен" });
    QCOMPARE(entriesOf(homePath()), QStringList { "bazaplayers.dbm" });

    QString opensIn;
    WhenOpened<QFileDialog> openDialog([&](QFileDialog *d) {
        opensIn = d->directory().absolutePath();
        d->reject();
    });
    form().activateWindow(); // the folder dialog, closed, left no window active
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(openDialog.done);
    QCOMPARE(opensIn, deep);

    // The folder above, by a name relative to the deep one, and then home again.
    form().moveToFolder(QStringLiteral(".."));
    QVERIFY(quindle::port::Env::system().sameFile(quindle::port::Env::system().workingFolder(),
                                                  above.toStdString()));
    QCOMPARE(logLines(form()).constLast(), "данные по 2 игрокам загружены");
    form().moveToFolder(homePath());
    QCOMPARE(workingDir().canonicalPath(), homePath());
    QVERIFY(quindle::port::Env::system().sameFile(quindle::port::Env::system().workingFolder(),
                                                  homePath().toStdString()));
    QCOMPARE(itemsOf(form().ComboBox(1)), kHomePlayers);
}

QTEST_MAIN(GameFolderTest)
#include "gamefolder_test.moc"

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
#include <QPushButton>
#include <QtTest>

#include <functional>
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

const QStringList kHomePlayers = { "Alpha (PG)", "Борис (SG)" };
const QStringList kGamePlayers = { "Zulu (C)", "Yankee (PF)", "Юрий (SF)" };

} // namespace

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
        // The start folder goes first: its end puts the working directory back, and a folder
        // that is the working directory cannot be removed everywhere.
        windows.reset();
        home.reset();
        game.reset();
    }

    void moves();
    void openFromAnotherFolderSavesThere();
    void folderCommandThenSave();
    void folderCommandCancelledChangesNothing();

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
void GameFolderTest::moves()
{
    const QByteArray good = database(row("Zulu", "ATL", "C") + row("Yankee", "ATL", "PF")
                                     + row("Юрий", "ATL", "SF") + row("Xray", "BOS", "PG"));
    struct Case
    {
        const char *name;
        std::function<QString()> prepare; // makes the folder, gives the path to move to
        bool moves;
        // The error box's text, empty for none; <game> stands for the game's folder, <target>
        // for the path moved to.
        QString error;
    };
    std::vector<Case> cases = {
        { "the same folder", [&] { return homePath(); }, false, {} },
        { "the same folder through ..",
          [&] {
              QDir(homePath()).mkdir("sub");
              return homePath() + "/sub/..";
          },
          false,
          {} },
        { "another folder with a good database",
          [&] {
              writeFile(gamePath("bazaplayers.dbm"), good);
              return gamePath();
          },
          true,
          {} },
        { "another folder without a database", [&] { return gamePath(); }, false,
          "The folder <game> holds no player database bazaplayers.dbm: The specified file was "
          "not found." },
        { "a folder that has gone",
          [&] {
              const QString gone = gamePath("gone");
              QDir().mkdir(gone);
              QDir().rmdir(gone);
              return gone;
          },
          false, "The folder <target> holds no player database bazaplayers.dbm: <missing>" },
        { "a broken database",
          [&] {
              writeFile(gamePath("bazaplayers.dbm"), good + "Zed\tATL\r\n");
              return gamePath();
          },
          false,
          "The player database bazaplayers.dbm in the folder <game> cannot be loaded: List index "
          "out of bounds (2)" },
        { "a database refused by its size",
          [&] {
              writeFile(gamePath("bazaplayers.dbm"), good);
              QFile(gamePath("bazaplayers.dbm")).resize(2 << 20);
              return gamePath();
          },
          false,
          "The player database bazaplayers.dbm in the folder <game> cannot be loaded: The file "
          "<game>/bazaplayers.dbm is too large: 2097152 bytes, more than the limit of 1048576 "
          "bytes." },
    };
#ifndef _WIN32
    // Special files, links and permissions as a POSIX system has them.
    const bool root = ::geteuid() == 0;
    const std::vector<Case> posixCases = {
        { "the same folder through a link",
          [&] {
              QFile::link(homePath(), gamePath("home"));
              return gamePath("home");
          },
          false,
          {} },
        { "a database that is a FIFO",
          [&] {
              ::mkfifo(QFile::encodeName(gamePath("bazaplayers.dbm")).constData(), 0600);
              return gamePath();
          },
          false,
          "The player database bazaplayers.dbm in the folder <game> cannot be loaded: The file "
          "<game>/bazaplayers.dbm is not an ordinary file but a named pipe." },
        // Root may read any folder: a database that is a folder cannot be read by anyone.
        { root ? "a database that cannot be read" : "a folder the user cannot read",
          [&] {
              writeFile(gamePath("bazaplayers.dbm"), good);
              if (root) {
                  QFile::remove(gamePath("bazaplayers.dbm"));
                  QDir().mkdir(gamePath("bazaplayers.dbm"));
              } else {
                  ::chmod(QFile::encodeName(gamePath()).constData(), 0);
              }
              return gamePath();
          },
          false,
          "The player database bazaplayers.dbm in the folder <game> cannot be loaded: File "
          "access denied." },
    };
    cases.insert(cases.end(), posixCases.begin(), posixCases.end());
#endif
    for (const Case &c : cases) {
        cleanup();
        init();
        const QString target = c.prepare();
        const QStringList homeBefore = entriesOf(homePath());
        const QStringList gameBefore = entriesOf(gamePath());
        const QStringList logBefore = logLines(form());
        qInfo("%s", c.name);
        ErrorBoxWatcher boxes;
        quindle::ui::guarded([&] { form().moveToFolder(target); });
        QCOMPARE(
            boxes.texts,
            c.error.isEmpty()
                ? QStringList()
                : QStringList {
                    QDir::toNativeSeparators(
                        QString(c.error).replace("<game>", gamePath()).replace("<target>", target))
                        .replace("<missing>", missingPathError(target)) });
        QCOMPARE(QDir::current().canonicalPath(), c.moves ? gamePath() : homePath());
        const QStringList moved = { "папка игры: " + QDir::toNativeSeparators(gamePath()),
                                    "загрузка базы данных...", "данные по 4 игрокам загружены" };
        QCOMPARE(logLines(form()), c.moves ? logBefore + moved : logBefore);
        QCOMPARE(itemsOf(form().ComboBox(1)), c.moves ? kGamePlayers : kHomePlayers);
        QCOMPARE(QString::fromStdString(playerTable().player[1]), c.moves ? "Zulu" : "Alpha");
        QCOMPARE(form().ComboBox(1)->text(), QStringLiteral("Alpha (PG)")); // a picked text stays
        QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("ATL"));
        QVERIFY2(entriesOf(homePath()) == homeBefore, c.name);
        QVERIFY2(entriesOf(gamePath()) == gameBefore, c.name);
        QFile::setPermissions(gamePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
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

    // A lineup from a folder without a database is not opened, and nothing moves.
    QTemporaryDir bare;
    writeFile(bare.filePath("BOSdov.dbm"), fileOf(SheetValues::designed()));
    const QStringList logBefore = logLines(form());
    quindle::ui::guarded([&] { form().openLineup(bare.filePath("BOSdov.dbm")); });
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.front().startsWith("The folder "));
    QCOMPARE(logLines(form()), logBefore);
    QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("ATL"));
    QCOMPARE(QDir::current().canonicalPath(), gamePath());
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
    QCOMPARE(entries, QStringList({ "открыть состав…\tCtrl+O", "папка игры…\tCtrl+G" }));
    QTRY_COMPARE(QDir::current().canonicalPath(), gamePath());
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
    QCOMPARE(QDir::current().canonicalPath(), homePath());
}

QTEST_MAIN(GameFolderTest)
#include "gamefolder_test.moc"

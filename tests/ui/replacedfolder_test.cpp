// The game folder replaced under its name, as a game's update does (the folder renamed aside and
// a new one made under the old name), removed or renamed while the program runs: a save, an open
// and the folder dialog go to the folder the name names, or a save is refused naming it; the
// folder renamed aside is never written again.

#include "uitest.h"

#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

void writeDatabaseTo(const QString &folder, const QByteArray &utf8Text)
{
    QFile file(folder + "/bazaplayers.dbm");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(quindle::toCp1251(utf8Text.toStdString())));
}

// What happens to the game folder while the program runs, given the folder's parent.
using Change = std::function<void(const QString &parent)>;

void renameAside(const QString &parent)
{
    QVERIFY(QDir(parent).rename("game", "game.old"));
}

void replaceWithDatabase(const QString &parent)
{
    renameAside(parent);
    QVERIFY(QDir(parent).mkdir("game"));
    writeDatabaseTo(parent + "/game", row("Bravo", "ATL", "SF"));
}

void replaceWithoutDatabase(const QString &parent)
{
    renameAside(parent);
    QVERIFY(QDir(parent).mkdir("game"));
}

void removeFolder(const QString &parent)
{
    QVERIFY(QDir(parent + "/game").removeRecursively());
}

} // namespace

Q_DECLARE_METATYPE(Change)

class ReplacedFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        root = std::make_unique<WorkFolder>();
        QVERIFY(QDir(root->path({})).mkdir("game"));
        writeDatabaseTo(game(), row("Alpha", "ATL", "PG"));
        QVERIFY(quindle::port::Env::system().enterFolder(game().toStdString()));
        windows = std::make_unique<Windows>();
        form().ComboBox(156)->setText(QStringLiteral("ATL"));
        form().ComboBox156Change();
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        // A first save, into the folder as it was.
        QTest::mouseClick(form().Button2, Qt::LeftButton);
        QCOMPARE(entriesOf(game()), QStringList({ "ATLdov.dbm", "bazaplayers.dbm" }));
    }
    void cleanup()
    {
        windows.reset();
        root.reset();
    }

    void saveAfterTheFolderChanged_data();
    void saveAfterTheFolderChanged();
    void openAfterTheFolderChanged_data();
    void openAfterTheFolderChanged();
    void folderDialogAfterTheFolderChanged_data();
    void folderDialogAfterTheFolderChanged();

private:
    TForm1 &form()
    {
        return *windows->form1;
    }
    QString game() const
    {
        return root->path("game");
    }
    QString aside() const
    {
        return root->path("game.old");
    }
    QStringList movedLines() const
    {
        return { "папка игры: " + QDir::toNativeSeparators(game()), "загрузка базы данных...",
                 "данные по 1 игрокам загружены" };
    }
    std::unique_ptr<WorkFolder> root;
    std::unique_ptr<Windows> windows;
};

void ReplacedFolderTest::saveAfterTheFolderChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("saved"); // into the folder under the name
    QTest::addColumn<QString>("refusal"); // the error box's text, up to the error

    QTest::newRow("replaced, as an update does") << Change(replaceWithDatabase) << true << "";
    QTest::newRow("replaced by a folder without a database")
        << Change(replaceWithoutDatabase) << false
        << "The folder %1 holds no player database bazaplayers.dbm: ";
    QTest::newRow("removed") << Change(removeFolder) << false
                             << "The game folder %1 is gone; the lineup was not saved.";
    QTest::newRow("renamed") << Change(renameAside) << false
                             << "The game folder %1 is gone; the lineup was not saved.";
}

// The save goes into the folder the name names, after the move's three lines, or is refused
// with nothing written anywhere.
void ReplacedFolderTest::saveAfterTheFolderChanged()
{
    QFETCH(Change, change);
    QFETCH(bool, saved);
    QFETCH(QString, refusal);

    const QStringList before = logLines(form());
    change(root->path({}));
    const QStringList newFolder = entriesOf(game());
    ErrorBoxWatcher boxes;
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    if (saved) {
        QCOMPARE(logLines(form()), before + movedLines() + QStringList { "состав сохранен" });
        QCOMPARE(entriesOf(game()), QStringList({ "ATLdov.dbm", "bazaplayers.dbm" }));
        QCOMPARE(boxes.texts, QStringList());
        // The new database's players are offered.
        QVERIFY(itemsOf(form().ComboBox(1)).contains("Bravo (SF)"));
    } else {
        QTRY_COMPARE(boxes.texts.size(), 1);
        const QString text = boxes.texts.front();
        const QString expected = refusal.arg(QDir::toNativeSeparators(game()));
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        QVERIFY2(text.endsWith("; the lineup was not saved."), qPrintable(text));
        QCOMPARE(logLines(form()), before);
        QCOMPARE(entriesOf(game()), newFolder);
    }
    // The folder renamed aside keeps what it had.
    if (QFileInfo::exists(aside()))
        QCOMPARE(entriesOf(aside()), QStringList({ "ATLdov.dbm", "bazaplayers.dbm" }));
}

void ReplacedFolderTest::openAfterTheFolderChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("moved"); // true: the move's lines
    QTest::addColumn<QString>("note"); // the log's word on where saves go

    QTest::newRow("replaced") << Change(replaceWithDatabase) << QStringList { "moved" }
                              << "сохранение в папку игры: %1";
    QTest::newRow("removed") << Change(removeFolder) << QStringList()
                             << "сохранение в папку без базы: %1";
    QTest::newRow("renamed") << Change(renameAside) << QStringList()
                             << "сохранение в папку без базы: %1";
}

// A lineup opened from a folder without a database: the log's word on where saves go names the
// folder under the game folder's name, which the window has moved to where it was replaced.
void ReplacedFolderTest::openAfterTheFolderChanged()
{
    QFETCH(Change, change);
    QFETCH(QStringList, moved);
    QFETCH(QString, note);

    QVERIFY(QDir(root->path({})).mkdir("mail"));
    root->writeBytes("mail/ATLdov.dbm", fileOf(quindle::SheetValues::designed()));
    const QStringList before = logLines(form());
    change(root->path({}));
    dropOnTheWindow(form(), root->path("mail/ATLdov.dbm"));
    QStringList expected = before;
    if (!moved.isEmpty())
        expected += movedLines();
    expected << "состав загружен: ATLdov.dbm" << note.arg(QDir::toNativeSeparators(game()));
    QTRY_COMPARE(logLines(form()), expected);
    if (QFileInfo::exists(aside()))
        QCOMPARE(entriesOf(aside()), QStringList({ "ATLdov.dbm", "bazaplayers.dbm" }));
}

void ReplacedFolderTest::folderDialogAfterTheFolderChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("startsIn"); // below the folder that holds the game folder
    QTest::addColumn<bool>("moved"); // the log has the move's lines

    QTest::newRow("replaced") << Change(replaceWithDatabase) << "game" << true;
    QTest::newRow("removed") << Change(removeFolder) << "" << false;
    QTest::newRow("renamed") << Change(renameAside) << "" << false;
}

// Ctrl+G starts in the folder under the game folder's name, or above it where nothing is left
// there: never in the folder renamed aside.
void ReplacedFolderTest::folderDialogAfterTheFolderChanged()
{
    QFETCH(Change, change);
    QFETCH(QString, startsIn);
    QFETCH(bool, moved);

    change(root->path({}));
    const QStringList before = logLines(form());
    QString startedIn;
    WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
        startedIn = d->directory().canonicalPath();
        d->reject();
    });
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(dialog.done);
    QCOMPARE(startedIn, QDir(root->path(startsIn)).canonicalPath());
    QCOMPARE(logLines(form()), moved ? before + movedLines() : before);
    if (QFileInfo::exists(aside()))
        QCOMPARE(entriesOf(aside()), QStringList({ "ATLdov.dbm", "bazaplayers.dbm" }));
}

QTEST_MAIN(ReplacedFolderTest)
#include "replacedfolder_test.moc"

// Opening a lineup file: Ctrl+O and the context menu with their file dialog, a dropped file, and
// files that are refused with the window left as it was.

#include "windowfixture.h"

#include "core/cp1251.h"
#include "core/lineupfile.h"
#include "ui/toolkit/wincombobox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace uitest;
using quindle::SheetValues;

namespace {

// A lineup as a club manager leaves it: players picked (one who has left the club since), roles,
// a typed timeout limit "-1", a role typed by hand in a row, and changed check boxes.
SheetValues savedLineup()
{
    SheetValues values = SheetValues::designed();
    values.list[157] = "восстановление";
    values.list[1] = "Alpha (PG)";
    values.list[8] = "Борис (SG)";
    values.list[29] = "Ушедший (C)"; // no longer in the database
    values.list[36] = "";
    values.list[2] = "плэймейкер";
    values.list[7] = "-3";
    values.list[96] = "шутер 2-3";
    values.list[97] = "ПЛ";
    values.list[90] = "высокий темп";
    values.text[5] = "-5";
    values.text[11] = "Петров (SF)";
    values.text[12] = "-1";
    values.check[1] = true;
    values.check[10] = false;
    return values;
}

// Everything the open may change: the values, the player lists' items and the log.
struct WindowState
{
    SheetValues values;
    QList<QStringList> playerItems;
    QString log;
    bool operator==(const WindowState &) const = default;
};

WindowState stateOf(const TForm1 &form)
{
    WindowState state { form.sheetValues(), {}, form.Memo1->toPlainText() };
    for (const quindle::ui::WinComboBox *list : form.playerLists())
        state.playerItems.append(itemsOf(list));
    return state;
}

const QStringList kAtlPlayers = { "Alpha (PG)", "Борис (SG)", "Centre (C)" };

} // namespace

class OpenLineupTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(open(row("Alpha", "ATL", "PG") + row("Bravo", "BOS", "PF")
                         + row("Борис", "ATL", "SG") + row("Centre", "ATL", "C"),
                     Shown::Active));
    }
    void cleanup() { close(); }

    void ctrlOOpensTheTypedName();
    void contextMenuOutsideEditFields();
    void cancelChangesNothing();
    void droppedFileOpens();
    void droppedOnAnEditBoxOpensToo();
    void dropsWhileAnErrorBoxIsOpenAreIgnored();
    void fileNotNamedForAClubKeepsTheClub();
    void clubFromANameInCapitalsSavesThatClubsFile();
    void openedListsStepFromTheirText();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();

private:
    bool dropFile(const QString &path);
    void expectOpened(const SheetValues &saved, const QString &club, const QString &name);
};

// Drags the file over the court and drops it there, as from a file manager; true when the
// window took it.
bool OpenLineupTest::dropFile(const QString &path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    const QPoint at = form().Image1->mapTo(&form(), QPoint(300, 300));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Every field holds the file's value, the club list the club, every player list the club's
// players, and the log one more line.
void OpenLineupTest::expectOpened(const SheetValues &saved, const QString &club,
                                  const QString &name)
{
    SheetValues expected = saved;
    expected.list[156] = club.toStdString();
    const WindowState state = stateOf(form());
    for (int n = 1; n <= quindle::kListFields; ++n)
        QCOMPARE(QString::fromStdString(state.values.list[n]),
                 QString::fromStdString(expected.list[n]));
    QVERIFY(state.values == expected);
    for (const QStringList &items : state.playerItems)
        QCOMPARE(items, kAtlPlayers);
    QCOMPARE(logLines(form()),
             QStringList({ "загрузка базы данных...", "данные по 4 игрокам загружены",
                           "состав загружен: " + name }));
}

void OpenLineupTest::ctrlOOpensTheTypedName()
{
    folder->writeBytes("ATLdov.dbm", fileOf(savedLineup()));
    folder->writeBytes("BOSdov.dbm", fileOf(SheetValues::designed()));
    folder->writeBytes("notes.txt", "x");
    QStringList listed;
    WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
        QCOMPARE(d->directory().canonicalPath(), workingDir().canonicalPath());
        QCOMPARE(d->nameFilters(), QStringList({ "составы (*dov.dbm)", "все файлы (*)" }));
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
        QWidget *focused = d->focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("fileNameEdit"));
        QTest::keyClicks(focused, QStringLiteral("ATLdov.dbm"));
        QTest::keyClick(focused, Qt::Key_Return);
    });
    ErrorBoxWatcher boxes;
    QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(dialog.done);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    expectOpened(savedLineup(), "ATL", "ATLdov.dbm");
    QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(savedLineup()));

    // Saving again gives the same file.
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(savedLineup()));
}

void OpenLineupTest::contextMenuOutsideEditFields()
{
    // A right click on the court brings the window's menu; its entry opens the dialog.
    QStringList entries;
    WhenOpened<QMenu> menu([&](QMenu *m) {
        for (const QAction *action : m->actions())
            entries.append(action->text());
        m->setActiveAction(m->actions().front());
        QTest::keyClick(m, Qt::Key_Return);
    });
    WhenOpened<QFileDialog> dialog([](QFileDialog *d) { d->reject(); });
    QContextMenuEvent click(QContextMenuEvent::Mouse, { 100, 100 },
                            form().Image1->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(form().Image1, &click);
    QTRY_VERIFY(dialog.done);
    QCOMPARE(entries, QStringList({ "открыть состав…", "папка игры…", "Отменить", "Вернуть" }));

    // An edit field keeps its own menu.
    entries.clear();
    WhenOpened<QMenu> editMenu([&](QMenu *m) {
        for (const QAction *action : m->actions())
            entries.append(action->text());
        m->close();
    });
    QContextMenuEvent editClick(QContextMenuEvent::Mouse, { 5, 5 },
                                form().Edit(11)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form().Edit(11), &editClick);
    QTRY_VERIFY(editMenu.done);
    QVERIFY(!entries.contains("открыть состав…"));
    QVERIFY(!entries.isEmpty());
}

void OpenLineupTest::cancelChangesNothing()
{
    folder->writeBytes("ATLdov.dbm", fileOf(savedLineup()));
    const WindowState before = stateOf(form());
    for (const bool escape : { true, false }) {
        WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
            QTest::keyClicks(d->focusWidget(), QStringLiteral("ATLdov.dbm"));
            if (escape) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
                return;
            }
            const auto buttons = d->findChildren<QDialogButtonBox *>();
            QVERIFY(buttons.size() == 1);
            buttons.front()->button(QDialogButtonBox::Cancel)->click();
        });
        QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(dialog.done);
        QVERIFY(stateOf(form()) == before);
    }
}

void OpenLineupTest::droppedFileOpens()
{
    folder->writeBytes("ATLdov.dbm", fileOf(savedLineup()));
    ErrorBoxWatcher boxes;
    QVERIFY(dropFile(folder->path("ATLdov.dbm")));
    QTRY_COMPARE(logLines(form()).size(), 3);
    QVERIFY(boxes.texts.isEmpty());
    expectOpened(savedLineup(), "ATL", "ATLdov.dbm");

    // Two files, or something that is no file, are not taken.
    QMimeData two;
    two.setUrls({ QUrl::fromLocalFile(folder->path("ATLdov.dbm")),
                  QUrl::fromLocalFile(folder->path("BOSdov.dbm")) });
    QMimeData text;
    text.setText(QStringLiteral("ATLdov.dbm"));
    const QPoint at(300, 300);
    for (QMimeData *refused : { &two, &text }) {
        QDragEnterEvent refusedEnter(at, Qt::CopyAction, refused, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &refusedEnter);
        QVERIFY(!refusedEnter.isAccepted());
    }
}

void OpenLineupTest::droppedOnAnEditBoxOpensToo()
{
    // A file manager offers the file's name as text too; the edit box leaves the file to the
    // window instead of taking its name.
    folder->writeBytes("ATLdov.dbm", fileOf(savedLineup()));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder->path("ATLdov.dbm")) });
    data.setText(data.urls().front().toString());
    ErrorBoxWatcher boxes;
    QDragEnterEvent enter({ 5, 5 }, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().Edit(11), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop({ 5, 5 }, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().Edit(11), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(logLines(form()).size(), 3);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(form().Edit(11)->text(), QStringLiteral("Петров (SF)"));

    // Text is still text.
    QMimeData text;
    text.setText(QStringLiteral("Сидоров"));
    form().Edit(11)->clear();
    QDragEnterEvent textEnter({ 5, 5 }, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().Edit(11), &textEnter);
    QDropEvent textDrop({ 5, 5 }, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().Edit(11), &textDrop);
    QCOMPARE(form().Edit(11)->text(), QStringLiteral("Сидоров"));
}

void OpenLineupTest::fileNotNamedForAClubKeepsTheClub()
{
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    form().ComboBox156Change();
    folder->writeBytes("yesterday.txt", fileOf(savedLineup()));
    ErrorBoxWatcher boxes;
    form().openLineup(folder->path("yesterday.txt"));
    QVERIFY(boxes.texts.isEmpty());
    expectOpened(savedLineup(), "ATL", "yesterday.txt (в имени нет команды, команда прежняя: ATL)");
}

// Windows names ignore case: BOSDOV.DBM is BOS's file, and the save after opening it writes
// BOS's file, never the club that was chosen before.
void OpenLineupTest::clubFromANameInCapitalsSavesThatClubsFile()
{
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    form().ComboBox156Change();
    const QByteArray atl = fileOf(SheetValues::designed());
    folder->writeBytes("ATLdov.dbm", atl);
    SheetValues bos = savedLineup();
    bos.list[1] = "Bravo (PF)";
    folder->writeBytes("BOSDOV.DBM", fileOf(bos));
    const QStringList before = QDir(folder->path(".")).entryList(QDir::Files | QDir::Hidden);
    ErrorBoxWatcher boxes;
    form().openLineup(folder->path("BOSDOV.DBM"));
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    QCOMPARE(form().ComboBox(156)->text(), QStringLiteral("BOS"));
    QCOMPARE(itemsOf(form().ComboBox(1)), QStringList { "Bravo (PF)" });
    QCOMPARE(logLines(form()).last(), QStringLiteral("состав загружен: BOSDOV.DBM"));

    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    bos.list[156] = "BOS";
    QCOMPARE(folder->readBytes("ATLdov.dbm"), atl);
    QCOMPARE(folder->readBytes("BOSdov.dbm"), fileOf(bos));
    // Where names keep case, BOS's file is a new one beside the capitals; elsewhere it is the
    // file the lineup came from.
    QStringList after = QDir(folder->path(".")).entryList(QDir::Files | QDir::Hidden);
    after.removeOne(QStringLiteral("BOSdov.dbm"));
    if (!after.contains(QStringLiteral("BOSDOV.DBM")))
        after.append(QStringLiteral("BOSDOV.DBM"));
    after.sort(Qt::CaseInsensitive);
    QCOMPARE(after, before);
}

// An opened list steps and drops down from the item its text equals, as from a chosen one.
void OpenLineupTest::openedListsStepFromTheirText()
{
    SheetValues saved = savedLineup();
    saved.list[9] = "шутер 2"; // G2's role
    folder->writeBytes("ATLdov.dbm", fileOf(saved));
    static const struct
    {
        int list;
        const char *down; // the text after Down
        const char *up; // the text after Up
        int item; // the item the drop-down opens at, or -1
    } cases[] = {
        { 9, "шутер 3", "финишер", 1 },
        { 2, "плэймейкер", "растягивающий", 5 }, // the last item
        { 1, "Борис (SG)", "Alpha (PG)", 0 }, // the first player
        { 8, "Centre (C)", "Alpha (PG)", 1 },
        { 29, "Alpha (PG)", "Alpha (PG)", -1 }, // a player who has left: no item
        { 96, "Ф", "Ф", -1 }, // a role typed by hand in a row
        { 156, "BOS", "ATL", 0 }, // the club, from the file's name
    };
    QSignalSpy clubChanges(form().ComboBox(156), &quindle::ui::WinComboBox::changed);
    for (const auto &c : cases) {
        const QString opened = QString::fromStdString(c.list == 156 ? "ATL" : saved.list[c.list]);
        for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up }) {
            form().openLineup(folder->path("ATLdov.dbm"));
            quindle::ui::WinComboBox *box = form().ComboBox(c.list);
            QCOMPARE(box->text(), opened);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, key);
            QCOMPARE(box->text(), QString::fromUtf8(key == Qt::Key_Down ? c.down : c.up));
        }
        form().openLineup(folder->path("ATLdov.dbm"));
        quindle::ui::WinComboBox *box = form().ComboBox(c.list);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(QTest::qWaitForWindowExposed(box->view()->window()));
        const QModelIndex current = box->view()->currentIndex();
        QCOMPARE(current.isValid() ? current.row() : -1, c.item);
        QCOMPARE(box->text(), opened);
        box->hidePopup();
    }
    // Down to BOS ran the club's handler; Up at the first club, and the opens, ran none.
    QCOMPARE(clubChanges.count(), 1);
}

void OpenLineupTest::refusedFileChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray file = fileOf(savedLineup());
    QTest::newRow("check box") << "BOSdov.dbm"
                               << QByteArray(file).replace("\r\nTRUE\r\n", "\r\nyes\r\n")
                               << "The file BOSdov.dbm is not a lineup: line 10 should be TRUE or "
                                  "FALSE, not \"yes\"";
    QTest::newRow("one line short") << "BOSdov.dbm" << file.left(file.lastIndexOf("C="))
                                    << "The file BOSdov.dbm is not a lineup: line 173 is missing: "
                                       "the file ends after line 172 of 173.";
    QTest::newRow("ambiguous timeouts")
        << "BOSdov.dbm" << QByteArray(file).replace("-1-0-0-7", "1-2-0-0-7")
        << "The file BOSdov.dbm is not a lineup: line 137 should be \"таймауты \" followed by 4 "
           "values joined by \"-\", but a value holds the separator and the line can be read in "
           "more than one way.";
    // No field can hold more than 32767 characters.
    QTest::newRow("a value too long for a field")
        << "BOSdov.dbm"
        << QByteArray(file).replace(QByteArray::fromStdString(quindle::toCp1251("Петров (SF)")),
                                    QByteArray(32768, '\xE6')) // ж
        << "The file BOSdov.dbm is not a lineup: line 136 holds a value of 32768 characters, "
           "more than the 32767 a field can hold.";
    QTest::newRow("empty file")
        << "BOSdov.dbm" << QByteArray()
        << "The file BOSdov.dbm is not a lineup: line 1 is missing: the file is empty.";
}

void OpenLineupTest::refusedFileChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    form().ComboBox156Change();
    form().ComboBox(1)->setText(QStringLiteral("Alpha (PG)"));
    const WindowState before = stateOf(form());
    folder->writeBytes(name, bytes);
    ErrorBoxWatcher boxes;
    QVERIFY(dropFile(folder->path(name)));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.front(), message);
    QCOMPARE(boxes.icons.front(), QMessageBox::Critical);
    QVERIFY(stateOf(form()) == before);
    QCOMPARE(folder->readBytes(name), bytes);
}

// A hundred drops queued before the first one's error box opens give that one box: the others
// run inside its event loop and are ignored there, as is a drag that comes while it is open.
void OpenLineupTest::dropsWhileAnErrorBoxIsOpenAreIgnored()
{
    folder->writeBytes("BOSdov.dbm", QByteArray());
    const WindowState before = stateOf(form());
    for (int n = 0; n < 100; ++n)
        QVERIFY(dropFile(folder->path("BOSdov.dbm")));
    QStringList texts;
    std::optional<bool> enterTaken, textTaken;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        if (!enterTaken) {
            QMimeData file;
            file.setUrls({ QUrl::fromLocalFile(folder->path("BOSdov.dbm")) });
            QDragEnterEvent enter({ 300, 300 }, Qt::CopyAction, &file, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&form(), &enter);
            enterTaken = enter.isAccepted();
            QMimeData text;
            text.setText(QStringLiteral("Сидоров"));
            QDropEvent drop({ 5, 5 }, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form().Edit(11), &drop);
            textTaken = drop.isAccepted();
        }
        texts.append(box->text());
        box->accept();
    });
    answer.start(5);
    QTRY_VERIFY(!texts.isEmpty() && QApplication::activeModalWidget() == nullptr);
    QTest::qWait(50);
    QCOMPARE(texts,
             QStringList { "The file BOSdov.dbm is not a lineup: line 1 is missing: the "
                           "file is empty." });
    QCOMPARE(enterTaken, std::optional(false));
    QCOMPARE(textTaken, std::optional(false));
    QVERIFY(stateOf(form()) == before);

    // Once the box is closed, a drop opens again.
    QVERIFY(dropFile(folder->path("BOSdov.dbm")));
    QTRY_COMPARE(texts.size(), 2);
}

QTEST_MAIN(OpenLineupTest)
#include "openlineup_test.moc"

// The lineup window asks before unsaved changes are lost: when it is closed and when another
// lineup is opened over them; with nothing to lose it asks nothing.

#include "windowfixture.h"

#include "ui/toolkit/wincombobox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

// Answers every question box while it lives with the button `answer` (by its text, or "Return"
// for the default one; Escape for any other text), and records
// what each box asked and which buttons it offered. An error box is confirmed and recorded too.
class QuestionAnswerer
{
public:
    // Starts polling for a modal box every 5 ms. A modal box runs its own event loop inside the
    // call that opened it, so the timer still fires there and can answer it; hence the object must
    // exist before the call under test. The answer is captured by value because the handler
    // outlives the constructor's parameter.
    explicit QuestionAnswerer(const QString &answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            // The cast gives null for a modal widget of another type, so an open file dialog is
            // left for WhenOpened to deal with.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Errors go to their own list, so that the size of `asked` counts questions alone.
            if (box->icon() == QMessageBox::Critical) {
                errors.append(box->text());
                box->accept();
                return;
            }
            // The main text and the informative text are joined by one space, which is why a test
            // can expect both as a single string.
            asked.append(box->text() + ' ' + box->informativeText());
            QStringList offered;
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *button : box->buttons()) {
                offered.append(button->text());
                if (button->text() == answer)
                    chosen = button;
            }
            // Written before the click, since that ends the box. Each question replaces the list,
            // while `asked` and `errors` grow.
            buttons = offered;
            if (chosen)
                chosen->click();
            else if (answer == "Return")
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start(5);
    }

    QStringList asked;
    QStringList buttons;
    QStringList errors;

private:
    // Sender of the connection whose handler uses this object: once the timer is destroyed, the
    // handler cannot run again.
    QTimer m_timer;
};

using Change = std::function<void(TForm1 &)>;

} // namespace

// QTest keeps column values in QVariant, which needs the type registered, and the macro has to
// stand outside any named or unnamed namespace.
Q_DECLARE_METATYPE(Change)

class UnsavedChangesTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Runs before every data row, so each row starts with a new window. The two names begin with
    // different letters, so that typing "A" or "B" into a player list is enough to tell Ann from
    // Bob.
    void init() { QVERIFY(open(row("Ann", "ATL", "PG") + row("Bob", "ATL", "C"), Shown::Active)); }
    void cleanup() { close(); }

    void nothingToLoseClosesAtOnce_data();
    void nothingToLoseClosesAtOnce();
    void closingAsks_data();
    void closingAsks();
    void aFailedSaveKeepsTheWindow();
    void openingAnotherLineupAsks();
    void anOpenNeverWritesOverTheFileItOpens_data();
    void anOpenNeverWritesOverTheFileItOpens();
    void aSessionEndAsks_data();
    void aSessionEndAsks();

private:
    // Ctrl+O in the window brought to the front, and `name` typed into the file dialog.
    void openWithCtrlO(const QString &name)
    {
        form().activateWindow();
        // A failing check leaves this helper and not the calling test, which runs on with the
        // failure recorded.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Must be set up before Ctrl+O is sent. The handler holds references to locals of this
        // call, which is enough because the watcher ends with it.
        WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
            QTest::keyClicks(d->focusWidget(), name);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
        // `done` turns true when the dialog is found, before the name is typed into it. It proves
        // that the dialog came, not that the file was opened; the callers check that.
        QTRY_VERIFY(dialog.done);
    }
    // Chooses ATL, picks Ann for G1 and ticks G1's first check box, as a manager's work.
    void work()
    {
        // In a test that first saved Bob in G1, this leaves two differences from that lineup: Ann
        // in Bob's place, and the ticked box.
        typeInto(form().ComboBox(156), "ATL");
        typeInto(form().ComboBox(1), "A");
        form().CheckBox(1)->setChecked(true);
    }
};

// A data function runs before init(), when there is no window yet, so a row carries a function
// that the test later applies to its own window.
void UnsavedChangesTest::nothingToLoseClosesAtOnce_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("as started") << Change([](TForm1 &) {});
    QTest::newRow("saved") << Change([](TForm1 &form) {
        typeInto(form.ComboBox(156), "ATL");
        typeInto(form.ComboBox(1), "B");
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    // The file holds Bob and the sheet Ann when the lineup is opened again. The change runs before
    // the test has an answerer, so a question from openLineup() would wait here with nobody to
    // answer it.
    QTest::newRow("opened") << Change([](TForm1 &form) {
        typeInto(form.ComboBox(156), "ATL");
        typeInto(form.ComboBox(1), "B");
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        typeInto(form.ComboBox(1), "A");
        form.openLineup(workingDir().filePath("ATLdov.dbm"));
    });
    // Returning to the starting values must count as no change, so the number of edits made is not
    // what decides. The row relies on "0" being the field's starting text.
    QTest::newRow("changed and changed back") << Change([](TForm1 &form) {
        form.CheckBox(1)->setChecked(true);
        form.Edit(12)->setText(QStringLiteral("3"));
        form.CheckBox(1)->setChecked(false);
        form.Edit(12)->setText(QStringLiteral("0"));
    });
    QTest::newRow("the log typed into")
        << Change([](TForm1 &form) { form.Memo1->appendPlainText(QStringLiteral("заметка")); });
}

void UnsavedChangesTest::nothingToLoseClosesAtOnce()
{
    QFETCH(Change, change);
    change(form());
    // Nothing should be asked. If a question came all the same, it would be cancelled and close()
    // would return false, so the test would fail instead of hanging.
    QuestionAnswerer answerer(QStringLiteral("Отмена"));
    QVERIFY(!form().hasUnsavedChanges());
    QVERIFY(form().close());
    QVERIFY(!form().isVisible());
    QCOMPARE(answerer.asked, QStringList {});
}

void UnsavedChangesTest::closingAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Сохранить") << "Сохранить" << true << true;
    QTest::newRow("Не сохранять") << "Не сохранять" << true << false;
    QTest::newRow("Отмена") << "Отмена" << false << false;
    // An empty answer matches no button and is not "Return", so the answerer presses Escape, which
    // must work as a cancel.
    QTest::newRow("Escape") << "" << false << false;
}

void UnsavedChangesTest::closingAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    work();
    // Sheet and log are taken before the question, to be compared after it whether or not the
    // window closed.
    const quindle::SheetValues values = form().sheetValues();
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(answer);
    // close() returns after the box has been answered from inside its event loop, and gives false
    // when the window refused to close.
    QCOMPARE(form().close(), closed);
    QCOMPARE(answerer.asked,
             QStringList { "Сохранить изменения в составе клуба ATL? Иначе они будут потеряны. "
                           "Состав сохраняется в ATLdov.dbm." });
    // The order of buttons in a message box depends on the platform's style, so they are sorted
    // before the comparison.
    answerer.buttons.sort();
    QCOMPARE(answerer.buttons, (QStringList { "Не сохранять", "Отмена", "Сохранить" }));
    QCOMPARE(form().isVisible(), !closed);
    QCOMPARE(QFile::exists(folder->path("ATLdov.dbm")), saved);
    if (saved) {
        QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(values));
        QCOMPARE(logLines(form()), log + QStringList { "состав сохранен" });
    } else {
        QCOMPARE(logLines(form()), log);
    }
    QCOMPARE(answerer.errors, QStringList {});
    // The window object outlives its closing, so its sheet can still be read; even "Не сохранять"
    // must leave the values in it alone.
    QVERIFY(form().sheetValues() == values);
}

// One answerer serves both boxes in turn: it presses "Сохранить" in the question, then confirms
// the error box that the failed save brings up. One entry in each list shows that the question is
// not put again after the failure.
void UnsavedChangesTest::aFailedSaveKeepsTheWindow()
{
    work();
    form().ComboBox(156)->setText(QStringLiteral("../ATL")); // a club name no file can have
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(QStringLiteral("Сохранить"));
    QVERIFY(!form().close());
    QCOMPARE(answerer.asked.size(), 1);
    QCOMPARE(answerer.errors.size(), 1);
    QVERIFY2(answerer.errors[0].contains("path separator"), qPrintable(answerer.errors[0]));
    QVERIFY(form().isVisible());
    QCOMPARE(logLines(form()), log);
    QVERIFY(form().hasUnsavedChanges());
}

void UnsavedChangesTest::openingAnotherLineupAsks()
{
    typeInto(form().ComboBox(156), "ATL");
    typeInto(form().ComboBox(1), "B");
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    // The rename leaves a lineup for BOS and none for ATL, so from here on the existence of
    // ATLdov.dbm tells whether a save took place.
    QFile::rename(folder->path("ATLdov.dbm"), folder->path("BOSdov.dbm"));
    work();
    const quindle::SheetValues changed = form().sheetValues();

    // Asked once the file is chosen and read; cancelled, nothing changes.
    {
        // Each case has its own block, so its answerer is gone before the next one starts; two at
        // once would both poll for the same box.
        QuestionAnswerer answerer(QStringLiteral("Отмена"));
        openWithCtrlO(QStringLiteral("BOSdov.dbm"));
        QCOMPARE(answerer.asked.size(), 1);
        QVERIFY(form().sheetValues() == changed);
        QVERIFY(form().hasUnsavedChanges());
    }
    // A file that is no lineup is refused before anything is asked.
    {
        folder->writeBytes("CHIdov.dbm", "no lineup");
        QuestionAnswerer answerer(QStringLiteral("Не сохранять"));
        openWithCtrlO(QStringLiteral("CHIdov.dbm"));
        // Waits, because the error may be shown after the dialog was answered.
        QTRY_COMPARE(answerer.errors.size(), 1);
        QCOMPARE(answerer.asked, QStringList {});
        QVERIFY(form().sheetValues() == changed);
    }
    // Not saved: the dialog opens the lineup over the changes.
    {
        QuestionAnswerer answerer(QStringLiteral("Не сохранять"));
        openWithCtrlO(QStringLiteral("BOSdov.dbm"));
        QCOMPARE(answerer.asked.size(), 1);
        // The club shown is the one in the file's name, although this file was saved while ATL was
        // chosen.
        QCOMPARE(form().ComboBox(156)->text(), "BOS");
        QVERIFY(!QFile::exists(folder->path("ATLdov.dbm")));
        QVERIFY(!form().hasUnsavedChanges());
    }
    // A dropped lineup asks too; saved first, then opened.
    work();
    // Taken after work(), so that the lines expected below are just those added by the drop.
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(QStringLiteral("Сохранить"));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder->path("BOSdov.dbm")) });
    const QPoint at(300, 300);
    // Qt hands a drop to the widget that accepted the drag before it, so the enter event has to go
    // first.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    // The order of these two lines shows that the changes were saved before the other lineup
    // replaced them.
    const QStringList expected
        = log + QStringList { "состав сохранен", "состав загружен: BOSdov.dbm" };
    QTRY_COMPARE(logLines(form()), expected);
    QCOMPARE(answerer.asked.size(), 1);
    QVERIFY(QFile::exists(folder->path("ATLdov.dbm")));
    QCOMPARE(form().ComboBox(156)->text(), "BOS");
}

// Nine cases, each by dialog and by drop, make 18 rows. The expected question depends on the
// target: `over` when the file opened is the one a save would write, `save` for another file.
void UnsavedChangesTest::anOpenNeverWritesOverTheFileItOpens_data()
{
    QTest::addColumn<bool>("byDrop");
    QTest::addColumn<QString>("opened"); // the file opened, in the work folder
    QTest::addColumn<bool>("changed"); // the sheet holds unsaved work
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("asked"); // the question's start, or none
    QTest::addColumn<bool>("opens");

    const QString over = "Открыть ATLdov.dbm без сохранения изменений?";
    const QString save = "Сохранить изменения в составе клуба ATL?";
    for (const bool byDrop : { false, true }) {
        const char *how = byDrop ? "drop" : "Ctrl+O";
        // Return takes the default, which for the file the save would write is to open.
        QTest::addRow("%s, the file the save writes, Return", how)
            << byDrop << "ATLdov.dbm" << true << "Return" << over << true;
        QTest::addRow("%s, the file the save writes, Открыть", how)
            << byDrop << "ATLdov.dbm" << true << "Открыть" << over << true;
        QTest::addRow("%s, the file the save writes, Отмена", how)
            << byDrop << "ATLdov.dbm" << true << "Отмена" << over << false;
        // The link has another name but is the same file, so the question must follow the file's
        // identity and not its name.
        QTest::addRow("%s, a link to the file the save writes", how)
            << byDrop << "linkdov.dbm" << true << "Return" << over << true;
        QTest::addRow("%s, another file, Сохранить", how)
            << byDrop << "BOSdov.dbm" << true << "Сохранить" << save << true;
        // Here the default button is "Сохранить", so Return saves and then opens.
        QTest::addRow("%s, another file, Return", how)
            << byDrop << "BOSdov.dbm" << true << "Return" << save << true;
        QTest::addRow("%s, another file, Не сохранять", how)
            << byDrop << "BOSdov.dbm" << true << "Не сохранять" << save << true;
        QTest::addRow("%s, another file, Отмена", how)
            << byDrop << "BOSdov.dbm" << true << "Отмена" << save << false;
        // The answer "Отмена" would stop the opening if a question were asked by mistake.
        QTest::addRow("%s, nothing to save", how) << byDrop << "ATLdov.dbm" << false << "Отмена"
                                                  << "" << true;
    }
}

void UnsavedChangesTest::anOpenNeverWritesOverTheFileItOpens()
{
    QFETCH(bool, byDrop);
    QFETCH(QString, opened);
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QString, asked);
    QFETCH(bool, opens);

    // Last round's lineups on disk: ATL's, with Bob in G1, and BOS's.
    typeInto(form().ComboBox(156), "ATL");
    typeInto(form().ComboBox(1), "B");
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    const QByteArray lastRound = folder->readBytes("ATLdov.dbm");
    // BOS gets the same bytes as ATL's lineup, so a change to either file later shows up against
    // `lastRound`.
    folder->writeBytes("BOSdov.dbm", lastRound);
    if (opened == "linkdov.dbm") {
        std::error_code error;
        // Made before work(), while the file holds last round's lineup. A file system may refuse
        // hard links, and then the row is skipped.
        std::filesystem::create_hard_link(folder->path("ATLdov.dbm").toStdString(),
                                          folder->path(opened).toStdString(), error);
        if (error)
            QSKIP("no hard links here");
    }
    const QByteArray lastBos = folder->readBytes("BOSdov.dbm");
    if (changed)
        work();
    const quindle::SheetValues unsaved = form().sheetValues();

    QuestionAnswerer answerer(answer);
    if (byDrop) {
        dropOnTheWindow(form(), folder->path(opened));
    } else {
        openWithCtrlO(opened);
    }
    // Opening may finish after the event was handled, so the log line is awaited as its end. A
    // cancelled opening adds no such line, so there the question itself is awaited.
    if (opens)
        QTRY_COMPARE(logLines(form()).last(), "состав загружен: " + opened);
    else
        QTRY_COMPARE(answerer.asked.size(), 1);
    QCOMPARE(answerer.errors, QStringList {});
    QCOMPARE(answerer.asked.size(), asked.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        QVERIFY2(answerer.asked[0].startsWith(asked), qPrintable(answerer.asked[0]));
        answerer.buttons.sort();
        QCOMPARE(answerer.buttons,
                 asked.startsWith("Открыть")
                     ? QStringList({ "Открыть", "Отмена" })
                     : QStringList({ "Не сохранять", "Отмена", "Сохранить" }));
    }

    // What the game's folder holds: the opened file untouched, ATL's saved only when asked to.
    const bool saved = opened == "BOSdov.dbm" && opens && answer != "Не сохранять";
    QCOMPARE(folder->readBytes(opened), opened == "BOSdov.dbm" ? lastBos : lastRound);
    QCOMPARE(folder->readBytes("ATLdov.dbm"), saved ? fileOf(unsaved) : lastRound);
    if (!opens) {
        QVERIFY(form().sheetValues() == unsaved);
        QVERIFY(form().hasUnsavedChanges());
        return;
    }
    // The window shows what is on disk, and closing it would ask nothing.
    QCOMPARE(fileOf(form().sheetValues()), folder->readBytes(opened));
    QVERIFY(!form().hasUnsavedChanges());
    if (!changed)
        return;
    // What the sheet held is one undo away.
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    // The focus goes to a button because a text field that has it takes Ctrl+Z as an undo of its
    // own typing.
    form().Button1->setFocus();
    QTest::keyClick(form().Button1, Qt::Key_Z, Qt::ControlModifier);
    // A single undo must bring back the whole sheet, not just the last field changed.
    QVERIFY(form().sheetValues() == unsaved);
    // Unsaved against the lineup opened, even where ATL's file holds it.
    QVERIFY(form().hasUnsavedChanges());
}

void UnsavedChangesTest::aSessionEndAsks_data()
{
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Сохранить") << true << "Сохранить" << true << true;
    QTest::newRow("Не сохранять") << true << "Не сохранять" << true << false;
    QTest::newRow("Отмена: the session waits") << true << "Отмена" << false << false;
    // The answer would save if a box came up against the rules, and the check for the file would
    // then catch it.
    QTest::newRow("no asking: nothing saved") << false << "Сохранить" << true << false;
}

void UnsavedChangesTest::aSessionEndAsks()
{
    QFETCH(bool, mayAsk);
    QFETCH(QString, answer);
    QFETCH(bool, ends);
    QFETCH(bool, saved);
    work();
    const quindle::SheetValues values = form().sheetValues();
    QuestionAnswerer answerer(answer);
    QCOMPARE(form().sessionEnding(mayAsk), ends);
    QCOMPARE(answerer.asked.size(), mayAsk ? 1 : 0);
    // Has to come before close() below: in the row without asking, close() puts the question, and
    // its answer writes this file.
    QCOMPARE(QFile::exists(folder->path("ATLdov.dbm")), saved);
    QVERIFY(form().sheetValues() == values);
    // Answered, the session closes the window without a second question; cancelled, closing
    // asks again.
    QCOMPARE(form().close(), ends);
    // Saved or discarded at the session's end, the total is 1 + 0 = 1. Cancelled, it is 1 + 1 = 2,
    // as close() asks again and is cancelled again. Without asking it is 0 + 1 = 1, the one
    // question being close()'s own.
    QCOMPARE(answerer.asked.size(), (mayAsk ? 1 : 0) + (ends && mayAsk ? 0 : 1));
}

QTEST_MAIN(UnsavedChangesTest)
#include "unsavedchanges_test.moc"

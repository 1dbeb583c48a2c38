// The lineup window's undo history: each kind of step undone and redone by the keys, whole; the
// typing into one field as one step and a box's own undo first; the marks and the unsaved state
// following; the bound.

#include "windowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace uitest;
using quindle::SheetValues;

namespace {

using Step = std::function<void(TForm1 &)>;

// Fifteen, one for each slot, and one more.
const QStringList kAtlPlayers
    = { "Ann (PG)", "Bob (C)",  "Cy (SF)",  "Dan (PF)", "Eve (SG)", "Fay (C)",
        "Gil (PG)", "Hap (SG)", "Ike (SF)", "Jo (PF)",  "Kay (C)",  "Lou (PG)",
        "Max (SG)", "Ned (SF)", "Oz (PF)",  "Pat (C)" };

// The keys of the history, pressed where the focus is.
void press(TForm1 &form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &form, key, modifiers);
}
void undo(TForm1 &form)
{
    press(form, Qt::Key_Z);
}
void redoByY(TForm1 &form)
{
    press(form, Qt::Key_Y);
}
void redoByShiftZ(TForm1 &form)
{
    press(form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// The 202 values, and which differ, for a readable failure.
QString differences(const SheetValues &found, const SheetValues &expected)
{
    QStringList names;
    const quindle::SheetChange change = quindle::SheetChange::between(expected, found);
    for (const auto &field : change.fields())
        names.append(QString::fromStdString(quindle::controlName(field.control)) + ": \""
                     + QString::fromStdString(field.after) + "\" for \""
                     + QString::fromStdString(field.before) + '"');
    return names.join(", ");
}

#define COMPARE_SHEET(found, expected)                                                             \
    QVERIFY2((found) == (expected), qPrintable(differences(found, expected)))

} // namespace

Q_DECLARE_METATYPE(Step)

class SheetHistoryTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QByteArray database;
        for (const QString &item : kAtlPlayers) {
            const QStringList parts = item.chopped(1).split(" (");
            database += row(parts[0].toUtf8(), "ATL", parts[1].toUtf8());
        }
        database += row("Gus", "BOS", "PG") + row("Hal", "BOS", "C");
        // A lineup of fifteen different players below: no slot marked.
        QVERIFY(open(database, Shown::Active));
        // A manager's lineup so far: ATL, fifteen players, a few settings.
        typeInto(form().ComboBox(156), "ATL");
        const auto lists = form().playerLists();
        for (std::size_t slot = 0; slot < lists.size(); ++slot)
            form().pickPlayer(kAtlPlayers[int(slot)], lists[slot]);
        form().Button1->setFocus();
    }
    void cleanup() { close(); }

    void eachStepUndoneAndRedoneWhole_data();
    void eachStepUndoneAndRedoneWhole();
    void aClubChoiceUndoneBringsBackItsPlayers();
    void typingIntoOneFieldIsOneStep();
    void aBoxUndoesItsOwnTypingFirst();
    void marksAndUnsavedStateFollow();
    void theContextMenuOffersUndoAndRedo();
    void theHistoryIsBounded();
};

void SheetHistoryTest::eachStepUndoneAndRedoneWhole_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("a pick stepped to in a list") << Step([](TForm1 &form) {
        form.ComboBox(1)->setFocus();
        QTest::keyClick(form.ComboBox(1), Qt::Key_Down);
    });
    QTest::newRow("a pick from the drop-down") << Step([](TForm1 &form) {
        form.ComboBox(2)->setFocus();
        form.ComboBox(2)->showPopup();
        QAbstractItemView *view = form.ComboBox(2)->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::keyClick(view, Qt::Key_Return);
    });
    QTest::newRow("a pick from the roster over a filled slot")
        << Step([](TForm1 &form) { form.pickPlayer("Pat (C)", form.ComboBox(1)); });
    QTest::newRow("a check box clicked")
        << Step([](TForm1 &form) { QTest::mouseClick(form.CheckBox(3), Qt::LeftButton); });
    QTest::newRow("a check box by Space") << Step([](TForm1 &form) {
        form.CheckBox(7)->setFocus();
        QTest::keyClick(form.CheckBox(7), Qt::Key_Space);
    });
    QTest::newRow("typing into an edit box") << Step([](TForm1 &form) {
        form.editBox(2)->setFocus();
        QTest::keyClicks(form.Edit(2), "45");
    });
    QTest::newRow("typing into a list")
        << Step([](TForm1 &form) { typeInto(form.ComboBox(100), "abc"); });
    QTest::newRow("a club choice")
        << Step([](TForm1 &form) { typeInto(form.ComboBox(156), "BOS"); });
    QTest::newRow("an open") << Step([](TForm1 &form) {
        SheetValues other = form.sheetValues();
        other.list[1] = "Gus (PG)";
        other.text[1] = "7";
        other.check[1] = !other.check[1];
        QFile file(workingDir().filePath("BOSdov.dbm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileOf(other));
        file.close();
        form.openLineup(workingDir().filePath("BOSdov.dbm"));
    });
}

void SheetHistoryTest::eachStepUndoneAndRedoneWhole()
{
    QFETCH(Step, step);
    const SheetValues before = form().sheetValues();
    const int steps = form().history()->count();
    step(form());
    const SheetValues after = form().sheetValues();
    QVERIFY(after != before);
    QCOMPARE(form().history()->count(), steps + 1);

    // Off every field, as after a click on the window's free area.
    form().Button1->setFocus();
    undo(form());
    COMPARE_SHEET(form().sheetValues(), before);
    redoByY(form());
    COMPARE_SHEET(form().sheetValues(), after);
    undo(form());
    COMPARE_SHEET(form().sheetValues(), before);
    redoByShiftZ(form());
    COMPARE_SHEET(form().sheetValues(), after);

    // With the focus in the log, which takes no undo of its own.
    form().Memo1->setFocus();
    undo(form());
    COMPARE_SHEET(form().sheetValues(), before);
    redoByY(form());
    COMPARE_SHEET(form().sheetValues(), after);

    // And from the menu's actions, with the focus in a field that has nothing of its own.
    form().ComboBox(60)->setFocus();
    form().Undo->trigger();
    COMPARE_SHEET(form().sheetValues(), before);
    form().Redo->trigger();
    COMPARE_SHEET(form().sheetValues(), after);
}

void SheetHistoryTest::aClubChoiceUndoneBringsBackItsPlayers()
{
    const SheetValues picked = form().sheetValues();
    // A slip of the club list: BOS chosen from the drop-down empties the fifteen slots.
    form().ComboBox(156)->setFocus();
    form().ComboBox(156)->showPopup();
    QAbstractItemView *view = form().ComboBox(156)->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex bos
        = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, "BOS").value(0);
    QVERIFY(bos.isValid());
    view->setCurrentIndex(bos);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(form().ComboBox(156)->text(), "BOS");
    for (auto *list : form().playerLists())
        QCOMPARE(list->text(), QString());

    undo(form());
    COMPARE_SHEET(form().sheetValues(), picked);
    // The lists offer ATL's players again, and a slot's pick goes on from its item.
    QCOMPARE(itemsOf(form().ComboBox(1)), kAtlPlayers);
    QCOMPARE(form().ComboBox(8)->itemIndex(), kAtlPlayers.indexOf(form().ComboBox(8)->text()));
    redoByY(form());
    QCOMPARE(form().ComboBox(156)->text(), "BOS");
    QCOMPARE(itemsOf(form().ComboBox(1)), (QStringList { "Gus (PG)", "Hal (C)" }));
    for (auto *list : form().playerLists())
        QCOMPARE(list->text(), QString());
}

void SheetHistoryTest::typingIntoOneFieldIsOneStep()
{
    const SheetValues before = form().sheetValues();
    const int steps = form().history()->count();
    form().editBox(5)->setFocus();
    QTest::keyClicks(form().Edit(5), "123");
    QTest::keyClick(form().Edit(5), Qt::Key_Backspace);
    QTest::keyClicks(form().Edit(5), "9");
    QCOMPARE(form().history()->count(), steps + 1);
    const QString first = form().Edit(5)->text();
    // The focus leaves and comes back: the next keys are a step of their own.
    form().Button1->setFocus();
    form().editBox(5)->setFocus();
    QTest::keyClicks(form().Edit(5), "0");
    QCOMPARE(form().history()->count(), steps + 2);

    form().Button1->setFocus();
    undo(form());
    QCOMPARE(form().Edit(5)->text(), first);
    undo(form());
    COMPARE_SHEET(form().sheetValues(), before);
    // Typing in two lists one after the other: two steps.
    typeInto(form().ComboBox(100), "x");
    typeInto(form().ComboBox(101), "y");
    QCOMPARE(form().history()->count(), steps + 2);
}

void SheetHistoryTest::aBoxUndoesItsOwnTypingFirst()
{
    form().pickPlayer("Pat (C)", form().ComboBox(1));
    const SheetValues picked = form().sheetValues();
    const int steps = form().history()->count();

    QLineEdit *edit = form().Edit(2);
    form().editBox(2)->setFocus();
    QTest::keyClicks(edit, "45");
    QVERIFY(form().Undo->isEnabled());
    // The edit box takes back its own typing, and with it goes the step.
    undo(form());
    COMPARE_SHEET(form().sheetValues(), picked);
    QCOMPARE(form().history()->count(), steps);
    // Nothing of its own left: the sheet's last step, the pick.
    QVERIFY(!edit->isUndoAvailable());
    undo(form());
    QCOMPARE(form().ComboBox(1)->text(), kAtlPlayers[0]);
    redoByY(form());
    COMPARE_SHEET(form().sheetValues(), picked);

    // The same in a list, whose typing completes.
    typeInto(form().ComboBox(8), "D");
    QCOMPARE(form().ComboBox(8)->text(), "Dan (PF)");
    undo(form());
    COMPARE_SHEET(form().sheetValues(), picked);
}

void SheetHistoryTest::marksAndUnsavedStateFollow()
{
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QVERIFY(!form().hasUnsavedChanges());
    // Ann in G1 and in F1: both marked.
    form().pickPlayer("Ann (PG)", form().ComboBox(15));
    QVERIFY(form().ComboBox(15)->isMarked());
    QVERIFY(form().ComboBox(1)->isMarked());
    QVERIFY(form().hasUnsavedChanges());

    form().Button1->setFocus();
    undo(form());
    QVERIFY(!form().ComboBox(15)->isMarked());
    QVERIFY(!form().ComboBox(1)->isMarked());
    QCOMPARE(form().ComboBox(1)->toolTip(), QString());
    // Back to what was saved: nothing to ask on close.
    QVERIFY(!form().hasUnsavedChanges());
    redoByY(form());
    QVERIFY(form().ComboBox(15)->isMarked());
    QCOMPARE(form().ComboBox(1)->toolTip(), "также: F1");
    QVERIFY(form().hasUnsavedChanges());
    // A player typed who is in no club: stale, and undone, not.
    typeInto(form().ComboBox(22), "Zed");
    QVERIFY(form().ComboBox(22)->isStale());
    form().Button1->setFocus();
    undo(form());
    QVERIFY(!form().ComboBox(22)->isStale());
}

void SheetHistoryTest::theContextMenuOffersUndoAndRedo()
{
    QStringList entries;
    QList<bool> enabled;
    for (const QAction *action : form().actions()) {
        entries.append(action->text());
        enabled.append(action->isEnabled());
    }
    QCOMPARE(entries, (QStringList { "открыть состав…", "папка игры…", "Отменить", "Вернуть" }));
    QCOMPARE(enabled, (QList<bool> { true, true, true, false }));
    form().Button1->setFocus();
    while (form().history()->canUndo())
        undo(form());
    QVERIFY(!form().Undo->isEnabled());
    QVERIFY(form().Redo->isEnabled());
    // The set-up's steps all undone: the window as designed.
    COMPARE_SHEET(form().sheetValues(), SheetValues::designed());
    QVERIFY(!form().hasUnsavedChanges());
}

void SheetHistoryTest::theHistoryIsBounded()
{
    form().CheckBox(4)->setFocus();
    for (int n = 0; n < TForm1::kHistoryLimit + 10; ++n)
        QTest::keyClick(form().CheckBox(4), Qt::Key_Space);
    QCOMPARE(form().history()->count(), TForm1::kHistoryLimit);
    const SheetValues last = form().sheetValues();
    while (form().history()->canUndo())
        undo(form());
    // The oldest steps are gone: the set-up's picks stay, only the clicks are undone.
    QCOMPARE(form().ComboBox(1)->text(), kAtlPlayers[0]);
    QCOMPARE(form().CheckBox(4)->isChecked(), last.check[4]);
}

QTEST_MAIN(SheetHistoryTest)
#include "sheethistory_test.moc"

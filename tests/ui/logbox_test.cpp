// LogBox before and after its editor is made: what the program does makes nothing, what the user
// does makes it, the box shows the same pixels either way, and the made editor keeps the lines,
// the box's place in the tab order and its name.

#include "boxbetween.h"

#include "ui/toolkit/logbox.h"
#include "ui/toolkit/winstyle.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

using quindle::ui::LogBox;

namespace {

using Use = std::function<void(LogBox *)>;

// The log, of its size, in a window between two edit boxes.
struct Window : boxtest::BoxBetween<LogBox>
{
    // The name given here is the one that madeEditorTakesTheBoxsPlace() and
    // screenReaderFindsTheLog() expect as the accessible name. The size is that of Memo1 in the
    // lineup window.
    Window()
        : BoxBetween(QStringLiteral("журнал"), { 327, 81 })
    { }
};

} // namespace

// Lets a Use be stored in a test data column and fetched again. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Use)

class LogBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the style is in place before any window is made.
    void initTestCase() { quindle::ui::installWinStyle(); }
    void programCallsMakeNothing();
    void looksAsTheEditor_data();
    void looksAsTheEditor();
    void firstUseMakesTheEditor_data();
    void firstUseMakesTheEditor();
    void madeEditorTakesTheBoxsPlace();
    void firstPressSelects();
    void keysTheLogLeavesReachTheWindowOnce();
    void undoLeavesTheProgramsLines_data();
    void undoLeavesTheProgramsLines();
    void screenReaderFindsTheLog();
};

void LogBoxTest::programCallsMakeNothing()
{
    Window w;
    w.box->appendPlainText(QStringLiteral("загрузка базы данных..."));
    w.box->appendPlainText(QString());
    w.box->appendPlainText(QStringLiteral("данные по 450 игрокам загружены"));
    // The empty string appended in the middle counts as a line of its own, hence two line breaks
    // in a row.
    QCOMPARE(w.box->toPlainText(),
             QStringLiteral("загрузка базы данных...\n\nданные по 450 игрокам загружены"));
    w.box->clear();
    QCOMPARE(w.box->toPlainText(), QString());
    w.box->appendPlainText(QStringLiteral("состав сохранен"));
    QVERIFY(!w.box->isEditorMade());
    // The lines go into the editor when it is made.
    QCOMPARE(w.box->editor()->toPlainText(), QStringLiteral("состав сохранен"));
    // From here on the editor exists, and both appending and reading through the box must work as
    // they did before.
    w.box->appendPlainText(QStringLiteral("состав загружен: ATLdov.dbm"));
    QCOMPARE(w.box->toPlainText(), QStringLiteral("состав сохранен\nсостав загружен: ATLdov.dbm"));
}

void LogBoxTest::looksAsTheEditor_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("start-up") << QStringList { "загрузка базы данных...",
                                               "данные по 450 игрокам загружены" };
    QTest::newRow("an empty line between") << QStringList { "состав сохранен", "", "x" };
    QTest::newRow("more than it shows")
        << QStringList { "1", "2", "3", "4", "5 the last one, cut off or not shown at all" };
}

void LogBoxTest::looksAsTheEditor()
{
    QFETCH(QStringList, lines);
    Window closed;
    Window made;
    // Made before the lines are added, so this window's lines go into a real editor while the
    // other's stay with the box.
    made.box->editor();
    for (Window *w : { &closed, &made })
        for (const QString &line : lines)
            w->box->appendPlainText(line);
    QVERIFY(closed.show());
    QVERIFY(made.show());
    // Checked after showing: had that made the editor, the images below would compare one editor
    // with another and prove nothing.
    QVERIFY(!closed.box->isEditorMade());
    QCOMPARE(closed.box->grab().toImage(), made.box->grab().toImage());
}

void LogBoxTest::firstUseMakesTheEditor_data()
{
    QTest::addColumn<Use>("use");
    QTest::addColumn<bool>("focused"); // the editor has the focus afterwards
    QTest::newRow("Tab") << Use([](LogBox *box) {
        // The key goes to whatever has the focus once the window is shown; from there Tab has to
        // lead to the log.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Q_UNUSED(box);
    }) << true;
    QTest::newRow("focus") << Use([](LogBox *box) { box->setFocus(Qt::OtherFocusReason); })
                           << true;
    QTest::newRow("click") << Use([](LogBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, { 20, 10 });
    }) << true;
    QTest::newRow("wheel") << Use([](LogBox *box) {
        // An angle of -120 is one notch of a common mouse wheel, turned towards the user.
        // Scrolling makes the editor but must not move the focus into it.
        QWheelEvent wheel({ 20, 10 }, box->mapToGlobal(QPointF(20, 10)), {}, { 0, -120 },
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }) << false;
    QTest::newRow("editor asked for") << Use([](LogBox *box) { box->editor(); }) << false;
    // This row and the next are program calls that do make the editor, unlike those in
    // programCallsMakeNothing(): a line that has to wrap, and a line with a tab in it. Neither
    // takes the focus.
    QTest::newRow("a line too long for a row") << Use([](LogBox *box) {
        box->appendPlainText(QStringLiteral("The file bazaplayers.dbm is not an ordinary file "
                                            "but a named pipe, and this line wraps"));
    }) << false;
    QTest::newRow("a tab") << Use([](LogBox *box) { box->appendPlainText("a\tb"); }) << false;
}

void LogBoxTest::firstUseMakesTheEditor()
{
    QFETCH(Use, use);
    QFETCH(bool, focused);
    Window w;
    w.box->appendPlainText(QStringLiteral("загрузка базы данных..."));
    QVERIFY(w.show());
    QVERIFY(!w.box->isEditorMade());
    use(w.box);
    QVERIFY(w.box->isEditorMade());
    // A child made after its parent is shown stays hidden until it is shown itself, so being made
    // is not enough.
    QVERIFY(w.box->editor()->isVisible());
    // The editor's geometry is relative to the box, so equality with rect() means that it covers
    // the box exactly.
    QCOMPARE(w.box->editor()->geometry(), w.box->rect());
    // Only the start is compared, because two of the uses add a line of their own.
    QVERIFY(w.box->toPlainText().startsWith(QStringLiteral("загрузка базы данных...")));
    QCOMPARE(w.box->editor()->hasFocus(), focused);
}

void LogBoxTest::madeEditorTakesTheBoxsPlace()
{
    Window w;
    QVERIFY(w.show());
    QTest::keyClick(w.before, Qt::Key_Tab);
    QPlainTextEdit *editor = w.box->editor();
    QVERIFY(editor->hasFocus());
    // Tab passes on, as the log never takes a tab in.
    w.checkTabPassesBy(editor);
    // A failed check inside the helper returns from the helper alone, so the failure has to be
    // asked for here to end the test.
    if (QTest::currentTestFailed())
        return;
    // Typed text goes in, as into the log before.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("ok"));
    QCOMPARE(w.box->toPlainText(), QStringLiteral("ok"));
    QCOMPARE(editor->accessibleName(), QStringLiteral("журнал"));
}

void LogBoxTest::firstPressSelects()
{
    // The press that makes the editor is the start of a selection, as in the editor itself.
    Window w;
    w.box->appendPlainText(QStringLiteral("состав сохранен"));
    QVERIFY(w.show());
    // Move and release go to the box as well, since the widget that was pressed receives them
    // until the button is up. The selection comes out whole only if the box hands all three on to
    // the editor it has just made.
    QTest::mousePress(w.box, Qt::LeftButton, {}, { 6, 10 });
    QTest::mouseMove(w.box, { 300, 10 });
    QTest::mouseRelease(w.box, Qt::LeftButton, {}, { 300, 10 });
    QCOMPARE(w.box->editor()->textCursor().selectedText(), QStringLiteral("состав сохранен"));
}

void LogBoxTest::keysTheLogLeavesReachTheWindowOnce()
{
    Window w;
    QVERIFY(w.show());
    // F5 means nothing to the log: it goes up to the window, made editor or not.
    QTest::keyClick(w.box, Qt::Key_F5);
    QVERIFY(w.box->isEditorMade());
    QTest::keyClick(w.box->editor(), Qt::Key_F5);
    // One for each press. A key passed up by both the editor and the box would be counted twice.
    QCOMPARE(w.keys.count, 2);
}

void LogBoxTest::undoLeavesTheProgramsLines_data()
{
    QTest::addColumn<QStringList>("before"); // the program's lines before the user types
    QTest::addColumn<QString>("typed"); // at the end of the text
    QTest::addColumn<QStringList>("after"); // the program's lines after
    QTest::addColumn<QString>("undone"); // the text after Ctrl+Z, twice
    QTest::addColumn<bool>("editorFirst");

    const QStringList startUp = { "загрузка базы данных...", "данные по 450 игрокам загружены" };
    const QString startUpText = startUp.join('\n');
    // Adds each case twice, with the editor made before the program's lines and with the box
    // untouched until it gets the focus, so both ways must end in the same text.
    const auto row = [](const char *name, const QStringList &before, const QString &typed,
                        const QStringList &after, const QString &undone) {
        for (const bool editorFirst : { false, true }) {
            QTest::addRow("%s, %s", name, editorFirst ? "editor made first" : "untouched")
                << before << typed << after << undone << editorFirst;
        }
    };
    row("start-up lines", startUp, "", {}, startUpText);
    row("a line added later", startUp, "", { "состав сохранен" },
        startUpText + "\nсостав сохранен");
    row("typing is undone", startUp, " ok", {}, startUpText);
    // A line from the program ends what can be undone: " ok", typed before it, stays after Ctrl+Z,
    // while in the row above, with no later line, it is taken back.
    row("typing before a line the program adds", startUp, " ok", { "состав сохранен" },
        startUpText + " ok\nсостав сохранен");
    row("typing into an empty log", {}, "ok", {}, "");
}

// Ctrl+Z takes back what the user typed, never a line the program added.
void LogBoxTest::undoLeavesTheProgramsLines()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QString, undone);
    QFETCH(bool, editorFirst);

    Window w;
    if (editorFirst)
        w.box->editor();
    for (const QString &line : before)
        w.box->appendPlainText(line);
    QVERIFY(w.show());
    // Makes the editor if the row has not done so already; the lines added so far must then be in
    // it without counting as something to undo.
    w.box->setFocus(Qt::TabFocusReason);
    QPlainTextEdit *editor = w.box->editor();
    QVERIFY(editor->hasFocus());
    // Ctrl+End puts the cursor behind the last line, so the typed text follows the program's
    // lines.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    for (const QString &line : after)
        w.box->appendPlainText(line);

    // The first Ctrl+Z takes back the typing, if that is still possible; the second shows that
    // nothing further goes.
    for (int n = 0; n < 2; ++n)
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->toPlainText(), undone);
    QCOMPARE(editor->document()->isUndoAvailable(), false);
}

void LogBoxTest::screenReaderFindsTheLog()
{
    Window w;
    w.box->appendPlainText(QStringLiteral("данные по 2 игрокам загружены"));
    QAccessibleInterface *log = QAccessible::queryAccessibleInterface(w.box);
    QVERIFY(log);
    QCOMPARE(log->role(), QAccessible::EditableText);
    QCOMPARE(log->text(QAccessible::Name), QStringLiteral("журнал"));
    QCOMPARE(log->text(QAccessible::Value), QStringLiteral("данные по 2 игрокам загружены"));
    // A screen reader's questions about role, name and text are answered by the box itself,
    // without making the editor.
    QVERIFY(!w.box->isEditorMade());
}

QTEST_MAIN(LogBoxTest)
#include "logbox_test.moc"

// EditBox before and after its edit box is made: what the program does makes nothing, what the
// user does makes it, the box shows the same pixels either way, and the made edit box keeps the
// text, the alignment, the box's place in the tab order and its name.

#include "boxbetween.h"

#include "ui/toolkit/editbox.h"
#include "ui/toolkit/winstyle.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

using quindle::ui::EditBox;

namespace {

using Use = std::function<void(EditBox *)>;

// A score box of tactic block 3, or the box given, in a window between two edit boxes.
struct Window : boxtest::BoxBetween<EditBox>
{
    explicit Window(const QString &text = QStringLiteral("-21"),
                    Qt::Alignment alignment = Qt::AlignCenter, QSize size = { 41, 21 })
        : BoxBetween(QStringLiteral("тактика 3: до"), size, text)
    {
        box->setAlignment(alignment);
    }
};

} // namespace

Q_DECLARE_METATYPE(Use)

class EditBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quindle::ui::installWinStyle(); }
    void programCallsMakeNothing();
    void looksAsTheEditBox_data();
    void looksAsTheEditBox();
    void firstUseMakesTheEditBox_data();
    void firstUseMakesTheEditBox();
    void madeEditBoxTakesTheBoxsPlace();
    void keysTheEditBoxLeavesReachTheWindowOnce();
    void screenReaderFindsTheBox();
    void firstMouseUseActsAsOnAMadeBox_data();
    void firstMouseUseActsAsOnAMadeBox();
};

void EditBoxTest::programCallsMakeNothing()
{
    Window w;
    QCOMPARE(w.box->text(), QStringLiteral("-21"));
    w.box->setText(QStringLiteral("7"));
    w.box->setMaxLength(3);
    w.box->setText(QStringLiteral("12345"));
    QCOMPARE(w.box->text(), QStringLiteral("123"));
    QCOMPARE(w.box->alignment(), Qt::AlignCenter);
    QVERIFY(!w.box->isEditorMade());
    // What the box held goes into the edit box when it is made, the start of the text in view.
    QLineEdit *edit = w.box->lineEdit();
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QCOMPARE(edit->maxLength(), 3);
    QCOMPARE(edit->alignment(), Qt::AlignCenter);
    QCOMPARE(edit->cursorPosition(), 0);
    w.box->setText(QStringLiteral("-1"));
    QCOMPARE(edit->text(), QStringLiteral("-1"));
}

void EditBoxTest::looksAsTheEditBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits"); // or the edit box shows it
    QTest::newRow("score, centred") << "-100" << int(Qt::AlignCenter) << QSize(41, 21) << true;
    QTest::newRow("timeouts, centred") << "7" << int(Qt::AlignHCenter) << QSize(41, 21) << true;
    QTest::newRow("opponent, left") << "-" << int(Qt::AlignLeft) << QSize(109, 21) << true;
    QTest::newRow("Cyrillic, left")
        << "Петров (SF)" << int(Qt::AlignLeft) << QSize(109, 21) << true;
    QTest::newRow("right") << "12" << int(Qt::AlignRight) << QSize(41, 21) << true;
    QTest::newRow("empty") << "" << int(Qt::AlignCenter) << QSize(41, 21) << true;
    QTest::newRow("too long for the box")
        << "-123456789" << int(Qt::AlignCenter) << QSize(41, 21) << false;
}

void EditBoxTest::looksAsTheEditBox()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    Window closed(text, Qt::Alignment(alignment), size);
    Window made(text, Qt::Alignment(alignment), size);
    made.box->lineEdit();
    QVERIFY(closed.show());
    QVERIFY(made.show());
    QCOMPARE(closed.box->isEditorMade(), !fits);
    QCOMPARE(closed.box->grab().toImage(), made.box->grab().toImage());
}

void EditBoxTest::firstUseMakesTheEditBox_data()
{
    QTest::addColumn<Use>("use");
    QTest::addColumn<QString>("text"); // afterwards
    QTest::newRow("Tab") << Use([](EditBox *) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }) << "-21";
    QTest::newRow("focus") << Use([](EditBox *box) { box->setFocus(Qt::OtherFocusReason); })
                           << "-21";
    QTest::newRow("click at the end") << Use([](EditBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, { 38, 10 });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    }) << "-215";
    QTest::newRow("key") << Use([](EditBox *box) { QTest::keyClick(box, Qt::Key_5); }) << "5-21";
    QTest::newRow("edit box asked for") << Use([](EditBox *box) { box->lineEdit(); }) << "-21";
    QTest::newRow("a text too long")
        << Use([](EditBox *box) { box->setText(QStringLiteral("-123456789")); }) << "-123456789";
}

void EditBoxTest::firstUseMakesTheEditBox()
{
    QFETCH(Use, use);
    QFETCH(QString, text);
    Window w;
    QVERIFY(w.show());
    QVERIFY(!w.box->isEditorMade());
    use(w.box);
    QVERIFY(w.box->isEditorMade());
    QVERIFY(w.box->lineEdit()->isVisible());
    QCOMPARE(w.box->lineEdit()->geometry(), w.box->rect());
    QCOMPARE(w.box->text(), text);
}

void EditBoxTest::madeEditBoxTakesTheBoxsPlace()
{
    Window w;
    QVERIFY(w.show());
    QTest::keyClick(w.before, Qt::Key_Tab);
    QLineEdit *edit = w.box->lineEdit();
    QVERIFY(edit->hasFocus());
    // Tab selects the whole text, so that what is typed replaces it, as in any edit box.
    QCOMPARE(edit->selectedText(), QStringLiteral("-21"));
    QTest::keyClick(edit, Qt::Key_7);
    QCOMPARE(edit->text(), QStringLiteral("7"));
    w.checkTabPassesBy(edit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(edit->accessibleName(), QStringLiteral("тактика 3: до"));
}

void EditBoxTest::keysTheEditBoxLeavesReachTheWindowOnce()
{
    Window w;
    QVERIFY(w.show());
    // F5 means nothing to an edit box: it goes up to the window, made box or not.
    QTest::keyClick(w.box, Qt::Key_F5);
    QVERIFY(w.box->isEditorMade());
    QTest::keyClick(w.box->lineEdit(), Qt::Key_F5);
    QCOMPARE(w.keys.count, 2);
}

void EditBoxTest::screenReaderFindsTheBox()
{
    Window w;
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(w.box);
    QVERIFY(box);
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("тактика 3: до"));
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("-21"));
    QVERIFY(!w.box->isEditorMade());
    // The pointer over it is the text cursor, as over the edit box.
    QCOMPARE(w.box->cursor().shape(), w.box->lineEdit()->cursor().shape());
}

void EditBoxTest::firstMouseUseActsAsOnAMadeBox_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("centred score box")
        << Qt::Alignment(Qt::AlignCenter) << QSize(41, 21) << QStringLiteral("-100");
    QTest::newRow("left-aligned marking box")
        << Qt::Alignment(Qt::AlignLeft) << QSize(100, 21) << QStringLiteral("Ли -1 ab");
}

// A click, a double click and a drag on a box that was never used give the caret and the
// selection they give on a box whose edit box was made before.
void EditBoxTest::firstMouseUseActsAsOnAMadeBox()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    struct Outcome
    {
        int caret;
        QString selected;
        bool operator==(const Outcome &) const = default;
    };
    // Through the window, as the system delivers them: a second press soon after the first at
    // the same place is a double click only for the widget that had the first one.
    const auto use = [&](bool madeBefore, const std::function<void(QWindow *, QPoint)> &act) {
        Window w(text, alignment, size);
        if (!w.show() || w.box->isEditorMade()) // the text must fit, or it is made at once
            return Outcome { -2, {} };
        if (madeBefore) {
            w.box->lineEdit();
            QTest::qWait(20);
        }
        act(w.window.windowHandle(), w.box->mapTo(&w.window, QPoint(0, 0)));
        return Outcome { w.box->lineEdit()->cursorPosition(), w.box->lineEdit()->selectedText() };
    };
    for (const int x : { 5, 10, 15, 20, 25, 30, 35 }) {
        const QPoint at(x, 10);
        const std::pair<const char *, std::function<void(QWindow *, QPoint)>> acts[] = {
            { "click",
              [&](QWindow *w, QPoint box) { QTest::mouseClick(w, Qt::LeftButton, {}, box + at); } },
            { "double click",
              [&](QWindow *w, QPoint box) {
                  QTest::mouseDClick(w, Qt::LeftButton, {}, box + at);
              } },
            { "drag to the start",
              [&](QWindow *w, QPoint box) {
                  QTest::mousePress(w, Qt::LeftButton, {}, box + at);
                  QTest::mouseMove(w, box + QPoint(1, 10));
                  QTest::mouseRelease(w, Qt::LeftButton, {}, box + QPoint(1, 10));
              } },
        };
        for (const auto &[name, act] : acts) {
            const Outcome made = use(true, act);
            const Outcome untouched = use(false, act);
            QVERIFY2(untouched == made,
                     qPrintable(QStringLiteral("%1 at x = %2: caret %3, \"%4\" untouched; %5, "
                                               "\"%6\" made")
                                    .arg(name)
                                    .arg(x)
                                    .arg(untouched.caret)
                                    .arg(untouched.selected)
                                    .arg(made.caret)
                                    .arg(made.selected)));
        }
    }
}

QTEST_MAIN(EditBoxTest)
#include "editbox_test.moc"

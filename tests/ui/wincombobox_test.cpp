/*
 * Drives a WinComboBox by keys, mouse, wheel, clipboard and drag, and checks its text, selection,
 * selected item and the number of changed() signals. Many tests build a ClubWindow, whose spy
 * counts signals from before the list is filled; calls by the program must stay silent, so the
 * expected counts cover the user's actions alone. Key sequences are Scripts that play() turns into
 * events, and keys() sends the same ones to the box, to its edit field and to the open drop-down,
 * expecting one result. Tests that need the focus call focusBox() first and skip where the window
 * cannot be activated.
 */
#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/fonts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using quindle::ui::WinComboBox;

namespace {

// The tests rely on this order. ATL is 0, BOS 1, BKN 2 and WAS, the last, 29. BOS stands before
// BKN, so "b" completes to BOS and a following "k" has to move on. No code begins with X, which
// makes "x" a text without an item.
const QStringList clubCodes
    = { "ATL", "BOS", "BKN", "CHA", "CHI", "CLE", "DAL", "DEN", "DET", "GSW",
        "HOU", "IND", "LAC", "LAL", "MEM", "MIA", "MIL", "MIN", "NOP", "NYK",
        "OKC", "ORL", "PHI", "PHX", "POR", "SAC", "SAS", "TOR", "UTA", "WAS" };
// Begins no item and equals none, so a box showing it has item index -1.
const QString clubPlaceholder = QStringLiteral("выбрать команду");
// The first and third items both begin with "п", so one letter finds item 0 and "пе" is needed to
// reach item 2.
const QStringList defenceModes
    = { QStringLiteral("плотная опека"), QStringLiteral("держать дистанцию"),
        QStringLiteral("персональная опека") };

// One step of a replayed key sequence: characters typed, or one key with its modifiers.
struct Step
{
    QString typed;
    // The default marks a step that types `typed`; play() and editsInOpenList() tell the two kinds
    // of step apart by it.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Step type(const QString &text)
{
    return { text };
}

Step press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { QString(), key, modifiers };
}

using Script = QList<Step>;

// Lets a data row be written with braces, as a braced list cannot stand to the right of
// operator<<.
Script script(std::initializer_list<Step> steps)
{
    return Script(steps);
}

// Replays the steps as key presses; a typed character is sent with its own text, so that
// Cyrillic letters arrive as a keyboard set up for Russian sends them.
void play(QWidget *widget, const Script &steps)
{
    for (const Step &step : steps) {
        if (step.key != Qt::Key_unknown) {
            QTest::keyClick(widget, step.key, step.modifiers);
            continue;
        }
        // The key code is that of the capital, as Qt numbers letter keys, while the event's text
        // keeps the case: "a" goes out as Key_A with the text "a". No Shift is reported even for a
        // capital letter.
        for (const QChar c : step.typed)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// Where the keys of a replay go.
enum class Target { Box, EditField, OpenList };

// The text a replay starts from, and the selection in it: `length` characters from `start`, or
// the caret at `start` when `length` is 0.
struct Start
{
    QString text;
    int start = 0;
    int length = 0;
};

// Keys that edit the text while the drop-down is open, where the others move in the list.
bool editsInOpenList(const Script &events)
{
    // A and Backspace qualify; B and Up do not, because Up in an open list moves the mark there.
    // Home, End and keys with Ctrl in the scripts are ruled out in the same way.
    return std::all_of(events.cbegin(), events.cend(), [](const Step &step) {
        return step.key == Qt::Key_unknown || step.key == Qt::Key_Backspace
            || step.key == Qt::Key_Delete;
    });
}

} // namespace

// The macros must stand at global scope, so the unnamed namespace is closed for them and opened
// again below.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Start)

namespace {

// A window with the club list, as the user meets it after tabbing into it: the placeholder
// wholly selected; and a second field to move the focus to.
struct ClubWindow
{
    // Declared first because the members after it are built on it. It owns the box and the field
    // as child widgets and, being destroyed last, deletes them after the spy is gone.
    QWidget window;
    WinComboBox *box = new WinComboBox(&window);
    QLineEdit *other = new QLineEdit(&window);
    // Exists before the constructor's body runs, so setItems() and setText() there would be
    // counted if they sent a signal.
    QSignalSpy changes { box, &WinComboBox::changed };

    explicit ClubWindow(const QStringList &items = clubCodes)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setItems(items);
        box->setText(clubPlaceholder);
        // With everything selected, the first character typed replaces the placeholder instead of
        // joining it.
        box->lineEdit()->selectAll();
    }

    // Shows the window and gives the box the focus; false when the window cannot be activated.
    bool focusBox()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus(Qt::OtherFocusReason);
        // Text and selection are set again after the focus has moved, so that a test starts from
        // the same state whatever gaining the focus did to them.
        box->setText(clubPlaceholder);
        box->lineEdit()->selectAll();
        return box->hasFocus();
    }

    QString selected() const { return box->lineEdit()->selectedText(); }
};

// Sends one turn of the wheel over the middle of the widget. The angle is in eighths of a degree,
// 120 being one notch of a usual mouse; a negative one steps down the list.
void sendWheel(QWidget *widget, int angle)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system delivers a real wheel's turn.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class WinComboBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void returnAndFocusOutKeepTheText_data();
    void returnAndFocusOutKeepTheText();
    void choosingInTheDropDown_data();
    void choosingInTheDropDown();
    void dropDownStartsAtTheSelectedItem();
    void dropDownMarksNothingForOtherText();
    void programTextSelectsItsItem_data();
    void programTextSelectsItsItem();
    void typingIntoTheListOpenedByItsButton();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void contextMenuPasteKeepsTheFirstLine();
    void dropKeepsTheFirstLine();
    void programmaticChangesAreSilent();
    void appendingKeepsTextAndItem();
    void clearListEmptiesTheBox();
    void itemToolTipsGoWithTheirItems();
    void markOnlyPaints();
    void staleLineOnlyPaints();
    void choosingFromElsewhere_data();
    void choosingFromElsewhere();
    void dropDownShowsItsWidestItemWhole_data();
    void dropDownShowsItsWidestItemWhole();
    void wheelChangesOnlyTheFocusedBox();
};

// Each case becomes two or three rows, one for each place the keys are sent to. `notifications` is
// the total over the whole script, and `itemIndex` is -1 where the final text belongs to no item.
void WinComboBoxTest::keys_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<Start>("start");
    QTest::addColumn<Script>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<Target>("target");

    // The placeholder wholly selected, as the user meets it after tabbing into the box.
    const Start placeholder { clubPlaceholder, 0, int(clubPlaceholder.size()) };
    const auto rowFrom = [](const char *name, const QStringList &items, const Start &start,
                            const Script &events, const QString &text, const QString &selected,
                            int notifications, int itemIndex) {
        // The focused box gets the keys; sent to its edit field they must do the same, and so
        // must typing into the open drop-down (a box without items opens none).
        QTest::addRow("%s, box", name) << items << start << events << text << selected
                                       << notifications << itemIndex << Target::Box;
        QTest::addRow("%s, edit field", name) << items << start << events << text << selected
                                              << notifications << itemIndex << Target::EditField;
        // "A completes ATL" therefore gives three rows, while "Down twice" gives two.
        if (!items.isEmpty() && editsInOpenList(events)) {
            QTest::addRow("%s, open list", name) << items << start << events << text << selected
                                                 << notifications << itemIndex << Target::OpenList;
        }
    };
    // The wrappers fill in what most cases share: `row` starts from the selected placeholder,
    // `club` adds the club list to that, and `clubFrom` takes the club list with a start of its
    // own.
    const auto row
        = [&](const char *name, const QStringList &items, const Script &events, const QString &text,
              const QString &selected, int notifications, int itemIndex) {
              rowFrom(name, items, placeholder, events, text, selected, notifications, itemIndex);
          };
    const auto club = [&row](const char *name, const Script &events, const QString &text,
                             const QString &selected, int notifications, int itemIndex) {
        row(name, clubCodes, events, text, selected, notifications, itemIndex);
    };
    const auto clubFrom = [&rowFrom](const char *name, const Start &start, const Script &events,
                                     const QString &text, const QString &selected,
                                     int notifications, int itemIndex) {
        rowFrom(name, clubCodes, start, events, text, selected, notifications, itemIndex);
    };
    const Step backspace = press(Qt::Key_Backspace);
    const Step down = press(Qt::Key_Down);
    const Step up = press(Qt::Key_Up);

    // Completion.
    club("A completes ATL", { type("A") }, "ATL", "TL", 1, 0);
    // "A" gives ATL with TL selected, and "T" types over that selection, leaving L selected. The
    // item is 0 both times, so one notification is expected for two keys.
    club("AT types on through ATL", { type("AT") }, "ATL", "L", 1, 0);
    club("ATL typed whole", { type("ATL") }, "ATL", "", 1, 0);
    // The typed part stays as typed and the rest comes from the item: "a" + "TL".
    club("a keeps its case", { type("a") }, "aTL", "TL", 1, 0);
    // The item is found without regard to case, so index 0 is selected though the text differs
    // from ATL.
    club("atl stays atl", { type("atl") }, "atl", "", 1, 0);
    // "b" gives bOS, item 1, and "k" replaces the selected rest to give bkN, item 2. Each step
    // reaches a new item, so both notify.
    club("b then k moves BOS to BKN", { type("bk") }, "bkN", "N", 2, 2);
    // "M" alone would begin MEM, but the whole text after the key is what must begin an item, and
    // here the placeholder still follows the letter.
    club("M after Home is entered before the text", { press(Qt::Key_Home), type("M") },
         "M" + clubPlaceholder, "", 1, -1);
    row("Cyrillic, case ignored", defenceModes, { type("П") }, "Плотная опека", "лотная опека", 1,
        0);
    row("Cyrillic, second letter moves on", defenceModes, { type("Пе") }, "Персональная опека",
        "рсональная опека", 2, 2);
    // Characters that begin no item.
    club("x replaces the placeholder", { type("x") }, "x", "", 1, -1);
    // Text that belongs to no item notifies at every change, unlike typing on through the same
    // item.
    club("xy notifies twice", { type("xy") }, "xy", "", 2, -1);
    // One notification for reaching ATL with the first letter, none for "T" and "L", and one when
    // "X" leaves the item.
    club("typing past an item", { type("ATLX") }, "ATLX", "", 2, -1);
    club("x after End", { press(Qt::Key_End), type("x") }, clubPlaceholder + "x", "", 1, -1);
    row("x into an empty list", {}, { type("x") }, "x", "", 1, -1);
    // Deleting and other edits.
    club("backspace removes the completed rest", { type("A"), backspace }, "A", "", 2, -1);
    // "A" shows ATL (1), the first Backspace takes the selected TL and leaves A (2), the second
    // empties the text (3). Deleting must not complete again, or the user could not get rid of the
    // rest.
    club("backspace twice", { type("A"), backspace, backspace }, "", "", 3, -1);
    club("backspace removes one character", { type("xy"), backspace }, "x", "", 3, -1);
    club("backspace after a whole item", { type("ATL"), backspace }, "AT", "", 2, -1);
    club("completing again after backspace", { type("A"), backspace, type("T") }, "ATL", "L", 3, 0);
    club("backspace on the selected placeholder", { backspace }, "", "", 1, -1);
    // The text stays as it was, so nothing is told.
    club("backspace at the start changes nothing", { press(Qt::Key_Home), backspace },
         clubPlaceholder, "", 0, -1);
    club("delete after Home", { press(Qt::Key_Home), press(Qt::Key_Delete) },
         clubPlaceholder.mid(1), "", 1, -1);
    club("delete at the end changes nothing", { press(Qt::Key_End), press(Qt::Key_Delete) },
         clubPlaceholder, "", 0, -1);
    club("cut", { press(Qt::Key_X, Qt::ControlModifier) }, "", "", 1, -1);
    // The "x" counts once and the undo once more; the undo brings back the selection together with
    // the text.
    club("undo", { type("x"), press(Qt::Key_Z, Qt::ControlModifier) }, clubPlaceholder,
         clubPlaceholder, 2, -1);
    // Stepping through the items in the closed box.
    club("Down from no item", { down }, "ATL", "ATL", 1, 0);
    // With no item selected there is nothing to step back from, so Up takes the first item just as
    // Down does.
    club("Up from no item", { up }, "ATL", "ATL", 1, 0);
    club("Down twice", { down, down }, "BOS", "BOS", 2, 1);
    // "B" selects item 1 and Up goes to item 0. Stepping selects the whole text, where completion
    // selects just the added rest.
    club("B then Up", { type("B"), up }, "ATL", "ATL", 2, 0);
    club("a then Down", { type("a"), down }, "BOS", "BOS", 2, 1);
    club("x then Down", { type("x"), down }, "ATL", "ATL", 2, 0);
    // At the end of the list the key changes nothing at all: the completed rest stays selected,
    // and the one notification is that of the "A".
    club("Up at the first item", { type("A"), up }, "ATL", "TL", 1, 0);
    club("Down at the last item", { type("W"), down }, "WAS", "AS", 1, 29);
    row("Down in an empty list", {}, { down }, clubPlaceholder, clubPlaceholder, 0, -1);
    // Typing with the caret or the selection elsewhere than at the end: the text the keystroke
    // makes must begin an item, and the caret must end at its end, or the key edits as usual.
    clubFrom("W before ATL", { "ATL", 0, 0 }, { type("W") }, "WATL", "", 1, -1);
    // The result is BATL with the caret after the B. It begins no item, and completing would put
    // text where the user is still editing.
    clubFrom("B over the x of xATL", { "xATL", 0, 1 }, { type("B") }, "BATL", "", 1, -1);
    clubFrom("T inside ATL", { "ATL", 1, 0 }, { type("T") }, "ATTL", "", 1, -1);
    clubFrom("B over AT of ATL", { "ATL", 0, 2 }, { type("B") }, "BL", "", 1, -1);
    // The starting text B was set by the program and is no item, since setText() does not
    // complete. The "K" makes BK, which begins item 2.
    clubFrom("K after B at the end", { "B", 1, 0 }, { type("K") }, "BKN", "N", 1, 2);
    // The text set, ATL, is the item selected before: completing to it again tells nothing.
    clubFrom("T over TL of ATL", { "ATL", 1, 2 }, { type("T") }, "ATL", "L", 0, 0);
    clubFrom("W into an empty text", { "", 0, 0 }, { type("W") }, "WAS", "AS", 1, 29);
    clubFrom("x after ATL", { "ATL", 3, 0 }, { type("x") }, "ATLx", "", 1, -1);
    clubFrom("backspace inside ATL", { "ATL", 1, 0 }, { backspace }, "TL", "", 1, -1);
}

void WinComboBoxTest::keys()
{
    QFETCH(QStringList, items);
    QFETCH(Start, start);
    QFETCH(Script, events);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, notifications);
    QFETCH(int, itemIndex);
    QFETCH(Target, target);

    ClubWindow club(items);
    // Just the open list needs a shown and active window; for the other targets the events are
    // delivered straight to the widget.
    if (target == Target::OpenList && !club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    QLineEdit *edit = club.box->lineEdit();
    // Replaces the placeholder left by ClubWindow. Where the text equals an item, that item is
    // selected from here on, which decides whether the first key notifies.
    club.box->setText(start.text);
    if (start.length > 0)
        edit->setSelection(start.start, start.length);
    else
        edit->setCursorPosition(start.start);
    // The view is the list inside the drop-down; its window() is the popup that holds it, and that
    // is what is shown and hidden.
    QAbstractItemView *list = club.box->view();
    if (target == Target::OpenList) {
        club.box->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    }

    switch (target) {
    case Target::Box:
        play(club.box, events);
        break;
    case Target::EditField:
        play(edit, events);
        break;
    case Target::OpenList:
        play(list, events);
        break;
    }

    QCOMPARE(club.box->text(), text);
    QCOMPARE(club.selected(), selected);
    QCOMPARE(club.changes.count(), notifications);
    QCOMPARE(club.box->itemIndex(), itemIndex);
    // A plain editable QComboBox adds typed text to its items on Return; here the list must keep
    // its length whatever was typed.
    QCOMPARE(club.box->count(), items.size());
    if (target == Target::OpenList) {
        // The list stays open and marks the item the text was completed to, or none.
        QVERIFY(list->window()->isVisible());
        QCOMPARE(list->currentIndex().isValid() ? list->currentIndex().row() : -1, itemIndex);
    }
}

void WinComboBoxTest::returnAndFocusOutKeepTheText_data()
{
    QTest::addColumn<Script>("events");
    QTest::addColumn<QString>("text");

    QTest::newRow("aTL") << script({ type("a") }) << "aTL";
    QTest::newRow("atl") << script({ type("atl") }) << "atl";
    QTest::newRow("x") << script({ type("x") }) << "x";
    QTest::newRow("ATL completed") << script({ type("A") }) << "ATL";
    // An item's text that was typed, not completed: QComboBox would take it as chosen.
    QTest::newRow("ATL typed") << script({ type("ATLX"), press(Qt::Key_Backspace) }) << "ATL";
    QTest::newRow("placeholder") << Script() << clubPlaceholder;
}

// Records text, item and count after the typing, then presses Return and moves the focus away.
// Neither may re-case the text, select an item, add one or send a signal.
void WinComboBoxTest::returnAndFocusOutKeepTheText()
{
    QFETCH(Script, events);
    QFETCH(QString, text);

    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    play(club.box, events);
    QCOMPARE(club.box->text(), text);
    const int notifications = club.changes.count();
    const int itemIndex = club.box->itemIndex();

    QTest::keyClick(club.box, Qt::Key_Return);
    QCOMPARE(club.box->text(), text);
    club.other->setFocus(Qt::TabFocusReason);
    QVERIFY(!club.box->hasFocus());
    QCOMPARE(club.box->text(), text);

    QCOMPARE(club.box->count(), clubCodes.size());
    QCOMPARE(club.changes.count(), notifications);
    QCOMPARE(club.box->itemIndex(), itemIndex);
}

// `notifications` adds those of the script to the one of the choice itself.
void WinComboBoxTest::choosingInTheDropDown_data()
{
    QTest::addColumn<Script>("events");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<int>("notifications");

    QTest::newRow("BKN by mouse") << Script() << 2 << true << 1;
    QTest::newRow("WAS by keyboard") << Script() << 29 << false << 1;
    // One for the "x" and one for the choice, 2 in all.
    QTest::newRow("after x, by mouse") << script({ type("x") }) << 1 << true << 2;
    // The item was 0 already, yet choosing it turns aTL into ATL, so the choice notifies too.
    QTest::newRow("aTL chosen again is re-cased") << script({ type("a") }) << 0 << false << 2;
    // "A" reaches the item (1), "X" leaves it (2), Backspace gives the text ATL without selecting
    // its item (3), and the choice selects it (4).
    QTest::newRow("ATL typed, then chosen")
        << script({ type("ATLX"), press(Qt::Key_Backspace) }) << 0 << true << 4;
}

void WinComboBoxTest::choosingInTheDropDown()
{
    QFETCH(Script, events);
    QFETCH(int, choice);
    QFETCH(bool, byMouse);
    QFETCH(int, notifications);

    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    play(club.box, events);
    club.box->showPopup();
    QAbstractItemView *view = club.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex item = view->model()->index(choice, 0);
    if (byMouse) {
        // A row outside the visible part has no place to click, so it is scrolled into view before
        // its rectangle is taken.
        view->scrollTo(item);
        // The drop-down ignores a button released too soon after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    } else {
        // Moves the mark directly instead of pressing Down 29 times; Return then takes the marked
        // item.
        view->setCurrentIndex(item);
        QTest::keyClick(view, Qt::Key_Return);
    }

    // The popup may close a little after the event, so the test waits for it before reading the
    // result.
    QTRY_VERIFY(!view->window()->isVisible());
    QCOMPARE(club.box->text(), clubCodes.at(choice));
    QCOMPARE(club.box->itemIndex(), choice);
    QCOMPARE(club.changes.count(), notifications);
    QCOMPARE(club.box->count(), clubCodes.size());
}

void WinComboBoxTest::dropDownStartsAtTheSelectedItem()
{
    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    QTest::keyClicks(club.box, "b");
    QCOMPARE(club.box->itemIndex(), 1);

    QTest::keyClick(club.box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *view = club.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(club.box->text(), "bOS"); // opening the list leaves the text alone

    // Moving the mark in the open list is no change yet. The total of 2 below is one for typing
    // "b" and one for Return.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(club.box->text(), "BKN");
    QCOMPARE(club.box->itemIndex(), 2);
    QCOMPARE(club.changes.count(), 2);
}

void WinComboBoxTest::dropDownMarksNothingForOtherText()
{
    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    QCOMPARE(club.box->itemIndex(), -1); // the placeholder is no item
    QTest::keyClick(club.box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *view = club.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // No row at all may be current; a mark on the first row would let Return choose ATL.
    QVERIFY(!view->currentIndex().isValid());
    QTest::keyClick(view, Qt::Key_Return); // Return alone takes no item by chance
    QCOMPARE(club.box->itemIndex(), -1);
    QCOMPARE(club.changes.count(), 0);
}

void WinComboBoxTest::programTextSelectsItsItem_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<Script>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<bool>("editorFirst");

    // Each case runs twice, because the selected item must be the same whether or not the edit
    // field existed when the program set the text.
    const auto row = [](const char *name, const QString &set, const Script &events,
                        const QString &text, int itemIndex, int notifications) {
        // A box the program filled before any use, and one whose editor was made before.
        for (const bool editorFirst : { false, true }) {
            QTest::addRow("%s, %s", name, editorFirst ? "editor made" : "untouched")
                << set << events << text << itemIndex << notifications << editorFirst;
        }
    };
    // Replaces the text set by the program, so that the typing after it can complete.
    const Step selectAll = press(Qt::Key_A, Qt::ControlModifier);
    row("the drop-down opens at it", "BOS", {}, "BOS", 1, 0);
    row("Down steps on from it", "BOS", { press(Qt::Key_Down) }, "BKN", 2, 1);
    row("Up steps back from it", "BOS", { press(Qt::Key_Up) }, "ATL", 0, 1);
    row("Page Down", "BOS", { press(Qt::Key_PageDown) }, "BKN", 2, 1);
    row("Down at the last item", "WAS", { press(Qt::Key_Down) }, "WAS", 29, 0);
    // Setting a text looks for an exact match, unlike completion. "bos" selects nothing, so Down
    // begins at the first item instead of stepping on to BKN.
    row("another case is no item", "bos", { press(Qt::Key_Down) }, "ATL", 0, 1);
    row("the placeholder is no item", clubPlaceholder, { press(Qt::Key_Down) }, "ATL", 0, 1);
    // Completion tells only of an item other than the one selected before.
    row("completing to it again", "BOS", { selectAll, type("b") }, "bOS", 1, 0);
    // "b" completes to BOS, already selected, and stays silent; "k" moves on to BKN and notifies
    // once. From the placeholder the same keys notify twice.
    row("completing to another", "BOS", { selectAll, type("bk") }, "bkN", 2, 1);
    row("typing past it", "BOS", { press(Qt::Key_End), type("x") }, "BOSx", -1, 1);
}

// The program's text (an opened lineup, a club) is where stepping and the drop-down start.
void WinComboBoxTest::programTextSelectsItsItem()
{
    QFETCH(QString, set);
    QFETCH(Script, events);
    QFETCH(QString, text);
    QFETCH(int, itemIndex);
    QFETCH(int, notifications);
    QFETCH(bool, editorFirst);

    QWidget window;
    auto *box = new WinComboBox(clubCodes, &window);
    box->setGeometry(10, 10, 120, 21);
    QSignalSpy changes(box, &WinComboBox::changed);
    // Asking for the line edit is what creates it; the result is not needed.
    if (editorFirst)
        box->lineEdit();
    box->setText(set);
    // indexOf() compares exactly and gives -1 for the placeholder and for "bos", which is the rule
    // expected of the box.
    QCOMPARE(box->itemIndex(), clubCodes.indexOf(set));
    // Setting a text and reading the item index must not create the edit field.
    QCOMPARE(box->isEditorMade(), editorFirst);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        QSKIP("the window cannot be activated on this platform");
    box->setFocus(Qt::TabFocusReason);

    play(box, events);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->itemIndex(), itemIndex);
    QCOMPARE(changes.count(), notifications);

    // Opened after the keys, the list must mark the item they ended on, or nothing for BOSx.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QCOMPARE(list->currentIndex().isValid() ? list->currentIndex().row() : -1, itemIndex);
    QCOMPARE(box->text(), text);
    // Closing without a choice must change neither text nor count.
    box->hidePopup();
    QCOMPARE(changes.count(), notifications);
}

// The user clicks the button of a box whose caret stands at the start of the text, then types.
void WinComboBoxTest::typingIntoTheListOpenedByItsButton()
{
    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    // Takes the focus away first, so that the click on the button is what opens the box for
    // typing.
    club.other->setFocus(Qt::TabFocusReason);
    // Nothing is selected now. If the first key were entered at this caret, the text would be "b"
    // followed by the placeholder, and no item would begin with it.
    club.box->lineEdit()->setCursorPosition(0);
    // The button has no widget of its own, so the style is asked for its place. The option has to
    // say that the box is editable, as a style may lay out such a box differently.
    QStyleOptionComboBox option;
    option.initFrom(club.box);
    option.editable = true;
    const QRect button = club.box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, club.box);
    QTest::mouseClick(club.box, Qt::LeftButton, {}, button.center());
    QAbstractItemView *list = club.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));

    QTest::keyClicks(list, "bk");
    QCOMPARE(club.box->text(), "bkN");
    QCOMPARE(club.selected(), "N");
    QCOMPARE(list->currentIndex().row(), 2);
    // One for bOS and one for bkN. Return below then re-cases the text to BKN.
    QCOMPARE(club.changes.count(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->window()->isVisible());
    QCOMPARE(club.box->text(), "BKN");
    QCOMPARE(club.box->itemIndex(), 2);
}

void WinComboBoxTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<Script>("events");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notifications");

    const Script ctrlV = script({ press(Qt::Key_V, Qt::ControlModifier) });
    QTest::newRow("LF, Ctrl+V") << ctrlV << "ATL\nBOS"
                                << "ATL" << 1;
    QTest::newRow("CR LF, Shift+Insert")
        << script({ press(Qt::Key_Insert, Qt::ShiftModifier) }) << "first\r\nsecond"
        << "first" << 1;
    // A carriage return alone ends the line just as LF and CR LF do.
    QTest::newRow("CR alone") << ctrlV << "first\rsecond"
                              << "first" << 1;
    // Home drops the selection, so the line goes in front of the placeholder instead of replacing
    // it.
    QTest::newRow("in front of the text")
        << script({ press(Qt::Key_Home), press(Qt::Key_V, Qt::ControlModifier) }) << "X\nY"
        << "X" + clubPlaceholder << 1;
    // The first line is empty, but the paste still replaces the selection: the box ends up empty
    // and tells so once.
    QTest::newRow("empty first line over a selection") << ctrlV << "\nsecond"
                                                       << "" << 1;
    QTest::newRow("one line") << ctrlV << "bos"
                              << "bos" << 1;
}

void WinComboBoxTest::pasteKeepsTheFirstLine()
{
    QFETCH(Script, events);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, notifications);

    // Set before the window is built, as each script pastes whatever the clipboard holds when its
    // key arrives.
    QApplication::clipboard()->setText(clipboard);
    ClubWindow club;
    play(club.box, events);

    QCOMPARE(club.box->text(), text);
    QCOMPARE(club.changes.count(), notifications);
    QCOMPARE(club.box->itemIndex(), -1); // pasted text is not completed
}

void WinComboBoxTest::contextMenuPasteKeepsTheFirstLine()
{
    QApplication::clipboard()->setText("ATL\nBOS");
    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    QLineEdit *edit = club.box->lineEdit();
    QContextMenuEvent request(QContextMenuEvent::Mouse, edit->rect().center(),
                              edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &request);

    // The menu must be open without blocking, as the test goes on from here and triggers the
    // action itself.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    // The action's text may go on with its shortcut, so just the beginning is compared. This
    // expects Qt's own English texts, with no translation loaded.
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *action) {
        return action->text().startsWith("&Paste");
    });
    QVERIFY(paste != actions.cend());
    (*paste)->trigger();
    // Triggering the action from code leaves the menu open, so it is closed here.
    menu->close();

    QCOMPARE(club.box->text(), "ATL");
    QCOMPARE(club.changes.count(), 1);
}

void WinComboBoxTest::dropKeepsTheFirstLine()
{
    ClubWindow club;
    club.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&club.window));
    // Emptied, so that the result is the dropped text alone, wherever in the field the drop lands.
    club.box->setText(QString());
    QLineEdit *edit = club.box->lineEdit();
    QMimeData dragged;
    dragged.setText("BKN\nBOS");
    // The drag must be entered and accepted before the drop, as Qt delivers the drop to the widget
    // that took the drag.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(club.box->text(), "BKN");
    QCOMPARE(club.changes.count(), 1);
    // BKN is an item's exact text, but dropped text, like pasted text, selects no item.
    QCOMPARE(club.box->itemIndex(), -1);
}

void WinComboBoxTest::programmaticChangesAreSilent()
{
    ClubWindow club;
    QTest::keyClicks(club.box, "A");
    QCOMPARE(club.changes.count(), 1);
    club.changes.clear();

    club.box->setText("ATL");
    QCOMPARE(club.box->itemIndex(), 0);
    // A second ATL is added behind the first; the selection stays on item 0.
    club.box->appendItems({ "one", "ATL" });
    club.box->addItem("three");
    QCOMPARE(club.box->itemIndex(), 0);
    // The new items lack ATL, so no item is selected, while the text remains and can find its item
    // again.
    club.box->setItems({ "one", "two" });
    QCOMPARE(club.box->itemIndex(), -1);
    // The list is now one, two, ATL, ATL. Appending selects the item that equals the text, and of
    // the two equal ones the first, at index 2.
    club.box->appendItems({ "ATL", "ATL" });
    QCOMPARE(club.box->itemIndex(), 2);
    // Replacing the list keeps the text and finds ATL in its new place.
    club.box->setItems(clubCodes);
    QCOMPARE(club.box->text(), "ATL");
    QCOMPARE(club.box->itemIndex(), 0);
    QCOMPARE(club.box->count(), clubCodes.size());
    club.box->clearList();
    club.box->setText(clubPlaceholder);

    QCOMPARE(club.changes.count(), 0);
}

void WinComboBoxTest::appendingKeepsTextAndItem()
{
    // A player list: no items yet, the placeholder as its text.
    WinComboBox players;
    players.setText(QStringLiteral("игрок"));
    players.appendItems({ "Ann (G)", "Bob (C)" });
    // Equal texts are kept as separate items, which makes the count 3.
    players.addItem("Bob (C)");
    QCOMPARE(players.text(), QStringLiteral("игрок"));
    QCOMPARE(players.itemIndex(), -1);
    QCOMPARE(players.count(), 3);

    // A plain QComboBox selects the first item added to an empty list; this box must stay without
    // text and item.
    WinComboBox single;
    single.addItem("Ann (G)");
    QCOMPARE(single.text(), "");
    QCOMPARE(single.itemIndex(), -1);

    // A completed item stays selected, and so does the completed rest of the text.
    ClubWindow club;
    QTest::keyClicks(club.box, "B");
    // BBB begins with the typed letter as well, but appended items must not disturb a completion
    // already made.
    club.box->appendItems({ "AAA", "BBB" });
    QCOMPARE(club.box->text(), "BOS");
    QCOMPARE(club.selected(), "OS");
    QCOMPARE(club.box->itemIndex(), 1);
    QCOMPARE(club.box->itemText(club.box->count() - 1), "BBB");
    QCOMPARE(club.changes.count(), 1);
}

void WinComboBoxTest::clearListEmptiesTheBox()
{
    ClubWindow club;
    QTest::keyClicks(club.box, "B");
    club.box->clearList();
    QCOMPARE(club.box->count(), 0);
    QCOMPARE(club.box->text(), "");
    QCOMPARE(club.box->itemIndex(), -1);
    // The one signal is that of the typed "B"; clearing adds none.
    QCOMPARE(club.changes.count(), 1);

    // Refilled, the box completes from its new items.
    club.box->appendItems({ "Ann (G)", "bob (C)", "Bob (F)" });
    QCOMPARE(club.box->text(), "");
    // The first match without regard to case is "bob (C)" at index 1, not the exact-case "Bob (F)"
    // at 2. The typed "B" plus the rest "ob (C)" gives the text.
    QTest::keyClicks(club.box, "B");
    QCOMPARE(club.box->text(), "Bob (C)");
    QCOMPARE(club.selected(), "ob (C)");
    QCOMPARE(club.box->itemIndex(), 1);
    QCOMPARE(club.changes.count(), 2);
}

void WinComboBoxTest::itemToolTipsGoWithTheirItems()
{
    // Collects the tooltips by row; an item without one gives an empty string, so gaps stay
    // visible in the comparison.
    auto toolTips = [](const WinComboBox &box) {
        QStringList tips;
        for (int n = 0; n < box.count(); ++n)
            tips.append(box.itemData(n, Qt::ToolTipRole).toString());
        return tips;
    };
    WinComboBox players;
    players.setText(QStringLiteral("игрок"));
    players.appendItems({ "Ann (G)", "Bob (C)" }, { "Ann's", "Bob's" });
    QCOMPARE(players.text(), QStringLiteral("игрок"));
    QCOMPARE(players.itemIndex(), -1);
    // Added without tooltips in between, so that a tooltip slipping to a neighbouring row would
    // show.
    players.appendItems({ "Cy (F)" });
    players.appendItems({ "Dee (G)", "Eve (C)" }, { "Dee's" }); // a missing tooltip is empty
    QCOMPARE(players.itemText(4), "Eve (C)");
    QCOMPARE(toolTips(players), QStringList({ "Ann's", "Bob's", "", "Dee's", "" }));

    // Picked like any other item.
    ClubWindow club(QStringList {});
    club.box->appendItems({ "Ann (G)", "Bob (C)" }, { "Ann's", "Bob's" });
    QTest::keyClicks(club.box, "B");
    QCOMPARE(club.box->text(), "Bob (C)");
    QCOMPARE(club.box->itemIndex(), 1);

    // Clearing must drop the old tooltips with their items, or Fay, now in row 0, would show
    // Ann's.
    players.clearList();
    players.appendItems({ "Fay (F)" });
    QCOMPARE(toolTips(players), QStringList { "" });
    players.appendItems({ "Gus (G)" }, { "Gus's" });
    players.setItems({ "Hal (C)" });
    QCOMPARE(toolTips(players), QStringList { "" });
}

void WinComboBoxTest::markOnlyPaints()
{
    ClubWindow club;
    club.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&club.window));
    club.box->setText("ATL");
    // The reference picture. Once the mark is taken off, the box has to match it pixel for pixel.
    const QImage plain = club.box->grab().toImage();

    club.box->setMarked(true);
    QVERIFY(club.box->isMarked());
    const QImage marked = club.box->grab().toImage();
    QVERIFY(marked != plain);
    // The frame in the mark colour, all round.
    const QColor mark(192, 0, 0);
    for (const QPoint corner : { QPoint(0, 0), QPoint(marked.width() - 1, marked.height() - 1) })
        QCOMPARE(marked.pixelColor(corner), mark);
    QCOMPARE(club.box->lineEdit()->palette().color(QPalette::Text), mark);
    QCOMPARE(club.box->text(), "ATL");
    // The drop-down's items are not what is marked; the field stays marked while it is open and
    // after.
    club.box->showPopup();
    // The drop-down has its own palette, which must not take over the mark's colour from the
    // field.
    QVERIFY(club.box->view()->palette().color(QPalette::Text) != mark);
    QCOMPARE(club.box->lineEdit()->palette().color(QPalette::Text), mark);
    club.box->hidePopup();
    QCOMPARE(club.box->lineEdit()->palette().color(QPalette::Text), mark);

    club.box->setMarked(false);
    QVERIFY(!club.box->isMarked());
    QCOMPARE(club.box->grab().toImage(), plain);
    QCOMPARE(club.changes.count(), 0);
}

void WinComboBoxTest::staleLineOnlyPaints()
{
    ClubWindow club;
    club.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&club.window));
    club.box->setText("ATL");
    const QImage plain = club.box->grab().toImage();
    club.box->setStale(true);
    QVERIFY(club.box->isStale());
    const QImage stale = club.box->grab().toImage();
    // The line in the stale colour, under the text; the frame as it was.
    int lined = 0;
    for (int y = 0; y < stale.height(); ++y)
        for (int x = 0; x < stale.width(); ++x)
            lined += stale.pixelColor(x, y) == QColor(0, 64, 208) ? 1 : 0;
    // Counts the pixels that have exactly the stale colour. In a box 120 pixels wide at least 60
    // are needed, so a few stray pixels do not pass for a line.
    QVERIFY2(lined >= stale.width() / 2, qPrintable(QString::number(lined)));
    QCOMPARE(stale.pixel(0, 0), plain.pixel(0, 0));
    QCOMPARE(club.box->lineEdit()->palette().color(QPalette::Text),
             club.window.palette().color(QPalette::Text));
    club.box->setStale(false);
    QCOMPARE(club.box->grab().toImage(), plain);
    QCOMPARE(club.box->text(), "ATL");
    QCOMPARE(club.changes.count(), 0);
}

void WinComboBoxTest::choosingFromElsewhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("item");
    QTest::newRow("an item") << "BOS" << 1;
    // A choice made elsewhere notifies even when text and item stay the same, unlike completing to
    // the item already selected.
    QTest::newRow("the item already there") << "ATL" << 0;
    // Differs from BOS in case alone and must still match no item; the text is taken over as
    // given.
    QTest::newRow("no item") << "Bos" << -1;
}

// As a choice in the drop-down: the text, its item, the whole text selected, one notification.
void WinComboBoxTest::choosingFromElsewhere()
{
    QFETCH(QString, text);
    QFETCH(int, item);
    ClubWindow club;
    club.box->setText("ATL");
    // Puts the caret inside the text with nothing selected, so the selection checked below can
    // come from choose() alone.
    club.box->lineEdit()->setCursorPosition(1);
    club.box->choose(text);
    QCOMPARE(club.box->text(), text);
    QCOMPARE(club.box->itemIndex(), item);
    QCOMPARE(club.selected(), text);
    // The caret stands at the start of the selection, so the text is selected from its end
    // backwards.
    QCOMPARE(club.box->lineEdit()->cursorPosition(), 0);
    QCOMPARE(club.changes.count(), 1);
}

void WinComboBoxTest::dropDownShowsItsWidestItemWhole_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wider");
    const QStringList roles
        = { "финишер", "шутер 2", "шутер 3", "шутер 2-3", "растягивающий", "плэймейкер" };
    QTest::newRow("a 65-pixel role list") << roles << 65 << true;
    QStringList many;
    for (int n = 0; n < 15; ++n)
        many.append(QStringLiteral("Длиннофамильный Игрок %1 (PG)").arg(n));
    // With 15 long names the list is expected to scroll, so its scroll bar takes part of the width
    // that the names need.
    QTest::newRow("a player list that scrolls") << many << 136 << true;
    QTest::newRow("items that fit") << QStringList { "ПБ", "1", "2" } << 65 << false;
}

// Every item shows whole in the drop-down, as in a Windows list that is given the width; where
// they fit, the drop-down is as wide as its box.
void WinComboBoxTest::dropDownShowsItsWidestItemWhole()
{
    QFETCH(QStringList, items);
    QFETCH(int, width);
    QFETCH(bool, wider);
    QWidget window;
    // Widths in pixels depend on the font, so the test sets the program's own before the box is
    // built.
    window.setFont(quindle::ui::windowFont());
    auto *box = new WinComboBox(items, &window);
    box->setGeometry(10, 10, width, 21);
    window.resize(300, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QAbstractItemView *view = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->window()->width() > width, wider);
    // Together with the check above, a row with `wider` false demands exactly the width of the
    // box.
    QVERIFY(view->window()->width() >= width);
    const QFontMetrics metrics(view->font());
    for (int n = 0; n < items.size(); ++n) {
        const QModelIndex index = view->model()->index(n, 0);
        view->scrollTo(index);
        // The rectangle is cut to the viewport, so any part of the row lying outside it does not
        // count as shown.
        const QRect shown = view->visualRect(index) & view->viewport()->rect();
        QVERIFY2(shown.width() >= metrics.horizontalAdvance(items[n]) + 2,
                 qPrintable(QStringLiteral("%1: %2 shown of %3")
                                .arg(items[n])
                                .arg(shown.width())
                                .arg(metrics.horizontalAdvance(items[n]))));
    }
    box->hidePopup();
}

void WinComboBoxTest::wheelChangesOnlyTheFocusedBox()
{
    ClubWindow club;
    if (!club.focusBox())
        QSKIP("the window cannot be activated on this platform");
    club.other->setFocus(Qt::TabFocusReason);

    // The wheel over a box without the focus must neither change it nor give it the focus.
    sendWheel(club.box, -120);
    QVERIFY(!club.box->hasFocus());
    QCOMPARE(club.box->text(), clubPlaceholder);
    QCOMPARE(club.changes.count(), 0);

    club.box->setFocus(Qt::TabFocusReason);
    // The first notch goes from the placeholder to ATL and the second to BOS; the one back returns
    // to ATL. That makes the 3 notifications expected at the end.
    sendWheel(club.box, -120);
    sendWheel(club.box, -120);
    QCOMPARE(club.box->text(), "BOS");
    sendWheel(club.box, 120);
    QCOMPARE(club.box->text(), "ATL");
    QCOMPARE(club.box->itemIndex(), 0);
    QCOMPARE(club.changes.count(), 3);
}

QTEST_MAIN(WinComboBoxTest)
#include "wincombobox_test.moc"

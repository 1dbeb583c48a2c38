#pragma once

#include "ui/toolkit/editorrelay.h"

#include <QBasicTimer>
#include <QPixmap>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QWidget>

class QAbstractItemView;
class QLineEdit;
class QPainter;
class QTextLine;

namespace quindle::ui {

class ComboEditor;

// An editable drop-down list that behaves like the classic Windows one with auto-completion.
// Every list field of the lineup window is one of these.
//
// Its value is the edit text: one line, any text, whether or not it is one of the items. The
// items are only choices; the box never adds to them, never re-cases the text and never matches
// it against the items on Return or when focus leaves.
//
// What the user does, and what follows:
// - Typing a character with the caret (or the selection) at the end of the text: the text before
//   the caret (the selection's start) plus the character is the prefix. If an item begins with
//   the prefix, compared without regard to case, the first such item in list order completes
//   it: the text becomes the prefix as typed followed by the rest of that item, the rest is
//   selected and the caret stands at the end. That item becomes the selected item, and
//   changed() is emitted only when it differs from the one selected before. If no item begins
//   with the prefix, or text follows the caret or the selection, the character is entered as
//   usual.
// - Every other edit (backspace, delete, cut, paste, drop, undo, a character that completes
//   nothing) emits changed() once when it changes the text, and leaves no item selected.
//   Pasted or dropped text keeps only its first line, so the text never holds a line break.
// - Choosing an item in the drop-down, by mouse or keyboard, or stepping with the Up and Down
//   (or Page Up and Page Down) keys in the closed box sets the text to the item exactly, selects
//   it whole and emits changed() once. From no selected item a step goes to the first item; at
//   either end of the list it does nothing. The mouse wheel steps the same way, but only in the
//   box that has the focus, and it does not take the focus. Alt+Up, Alt+Down and F4 open the
//   drop-down, which starts at the selected item. A click on the box's button selects the whole
//   text as it opens the drop-down.
// - Typing while the drop-down is open (characters, backspace, delete) edits the text exactly as
//   in the closed box, and the open list then marks the selected item, or none.
//
// Nothing the program does emits changed(): setText(), setItems(), appendItems(), addItem() and
// clearList() are silent. A text the program sets selects the first item equal to it, if any, so
// that stepping and the drop-down start from it as from a chosen item, and completing to that
// same item afterwards emits nothing.
//
// A screen reader speaks the box by its accessible name and its text as the value.
//
// A box can be marked, to draw the eye to its text (the same player in two slots): it then has a
// frame and text in the mark colour. A box can be stale too (a player who has left the club): a
// zig-zag line in the stale colour runs along the bottom of its edit field. Both may hold at
// once. They only paint; the text, the items and the signals are untouched, and a box without
// them looks exactly as one that never had them.
//
// Listen to changed() and read text() and itemIndex().
//
// A window holds many of these and the user works in a few, so a box costs little until it is
// used: it keeps its items and text itself and paints its closed state through the style, with
// the same pixels as the working box. Its edit field and drop-down (a ComboEditor) are made when
// the box first takes the focus, is clicked, gets a key or a dragged text, or when lineEdit(),
// view() or showPopup() is called; from then on the box passes its focus, keys and input method
// on to them, keeping the focus itself as QComboBox does (the toolkit's focus model,
// docs/design.md). The focus its window gives it as the window is activated is the one exception:
// that changes nothing in the edit field but its caret, so the box shows the focus and the
// blinking caret itself, and makes the editor at the first key, click or other use.
class WinComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit WinComboBox(QWidget *parent = nullptr);
    // A box offering `items`, with an empty text and no item selected, as setItems() leaves it.
    explicit WinComboBox(const QStringList &items, QWidget *parent = nullptr);
    ~WinComboBox() override;

    QString text() const;
    // Replaces the text and selects the first item equal to it, or none. Up and Down then step
    // from that item and the drop-down opens at it; nothing is emitted.
    void setText(const QString &text);

    // The item the text was completed to or chosen from, or the first item equal to a text the
    // program set; -1 when the text was typed or equals no item.
    int itemIndex() const;

    // Replaces the items; the text stays, and selects the first new item equal to it, or none.
    void setItems(const QStringList &items);
    // Appends at the end of the list, in order; the text and the selected item stay, and with no
    // item selected the first appended item equal to the text becomes the selected one. The whole
    // batch goes into the list in one insertion, which is what makes refilling cheap.
    // `toolTips`, when given, holds each item's tooltip in the drop-down, item k's at k; the
    // items leave with their tooltips (clearList(), setItems()).
    void appendItems(const QStringList &items, const QStringList &toolTips = {});
    void addItem(const QString &item);
    // Removes every item and empties the text; no item is selected.
    void clearList();
    // The user's choice made outside the box (a player picked in another window), taken as a
    // choice in the drop-down: the first item equal to `text` is chosen, or else the text stands
    // as typed; the whole text is selected and changed() is emitted. Makes the editor.
    void choose(const QString &text);

    int count() const;
    QString itemText(int index) const;
    // The item's text (Qt::DisplayRole, Qt::EditRole) or tooltip (Qt::ToolTipRole).
    QVariant itemData(int index, int role = Qt::DisplayRole) const;

    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    // Whether the text is wider than the edit field shows: the box's tooltip then shows the
    // whole text, followed by the tooltip set on the box, if any.
    bool isTextCut() const;

    // The edit field and the drop-down's list; asking for either makes them.
    QLineEdit *lineEdit();
    QAbstractItemView *view();
    void showPopup();
    void hidePopup();
    // Whether the edit field and drop-down have been made.
    bool isEditorMade() const { return m_editor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the text, as told above.
    void changed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ComboEditor *editor();
    // The relay (wincomboboxrelay.cpp): hands an event to the editor as if it had been sent
    // there.
    void forward(QEvent *event);
    void forwardMouse(QMouseEvent *event);
    // The closed box (wincomboboxclosed.cpp) and its kept pictures (wincomboboxpictures.cpp).
    void paintClosed();
    QStyleOptionComboBox closedOption() const;
    void paintFrame(QPainter &painter, const QStyleOptionComboBox &box);
    void paintField(QPainter &painter, const QRect &field);
    bool paintFieldPicture(QPainter &painter, const QStyleOptionComboBox &box, const QRect &field);
    QPixmap paintPicture(const QStyleOptionComboBox &box, const QRect &field, qreal ratio,
                         QPointF shift, const QRect &pixels);
    void paintText(QPainter &painter, const QRect &field);
    void paintCaret(QPainter &painter, const QRect &field);
    QPoint textPosition(const QRect &field, const QTextLine &line) const;
    void setClosedFocus(bool focused);

    ComboEditor *m_editor = nullptr;
    // Until the editor is made:
    QStringList m_items;
    QStringList m_toolTips; // item k's at k, or none at all
    QString m_text;
    bool m_marked = false;
    bool m_stale = false;
    // Whether the box has the focus without its editor, and its caret, shown or not as it blinks.
    bool m_closedFocus = false;
    bool m_caretShown = false;
    QBasicTimer m_caretBlink;
    // Carries on the presses that reach the box itself, and what follows them.
    EditorRelay m_relay;
};

} // namespace quindle::ui

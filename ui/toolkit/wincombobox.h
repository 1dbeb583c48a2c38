#pragma once

#include <QComboBox>
#include <QStringList>

class QLineEdit;

namespace quindle::ui {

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
// clearList() are silent.
//
// A screen reader speaks the box by its accessible name and its text as the value.
//
// A box can be marked, to draw the eye to its text (the same player in two slots): it then has a
// frame and text in the mark colour. The mark only paints; the text, the items and the signals
// are untouched, and an unmarked box looks exactly as one never marked.
//
// Listen to changed() and read text() and itemIndex(); QComboBox's own signals, its current
// index and its item-changing calls (setCurrentIndex(), addItems(), clear()) do not follow these
// rules.
class WinComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit WinComboBox(QWidget *parent = nullptr);
    // A box offering `items`, with an empty text and no item selected, as setItems() leaves it.
    explicit WinComboBox(const QStringList &items, QWidget *parent = nullptr);
    ~WinComboBox() override;

    QString text() const;
    // Replaces the text and leaves no item selected, even when the text equals an item.
    void setText(const QString &text);

    // The item the text was completed to or chosen from, or -1 when the text was typed or set.
    int itemIndex() const { return m_itemIndex; }

    // Replaces the items; the text stays, and no item is selected.
    void setItems(const QStringList &items);
    // Appends at the end of the list, in order; the text and the selected item stay. The whole
    // batch goes into the list in one insertion, which is what makes refilling cheap.
    // `toolTips`, when given, holds each item's tooltip in the drop-down, item k's at k; the
    // items leave with their tooltips (clearList(), setItems()).
    void appendItems(const QStringList &items, const QStringList &toolTips = {});
    void addItem(const QString &item);
    // Removes every item and empties the text; no item is selected.
    void clearList();

    void showPopup() override;

    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

signals:
    // The user changed the text, as told above.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Edit;

    // The edit text with its selection and caret, so that what QComboBox's own bookkeeping
    // does to them can be undone.
    struct EditState
    {
        QString text;
        int selectionStart = 0;
        int selectionLength = 0;
        int cursor = 0;

        static EditState of(const QLineEdit *edit);
        // Sets the text and the selection, unless the text is unchanged.
        void restoreTo(QLineEdit *edit) const;
        void restoreSelectionTo(QLineEdit *edit) const;
    };

    bool completeTyped(const QString &typed);
    void stepItem(int step);
    void takeEditedText();
    void takeChosenItem(int index);
    void markItemInList();
    void insertAtEnd(const QStringList &items, const QStringList &toolTips);

    Edit *m_edit;
    int m_itemIndex = -1;
    bool m_listWatched = false;
    EditState m_inList; // the edit field as typing into the open drop-down left it
    bool m_marked = false;
};

} // namespace quindle::ui

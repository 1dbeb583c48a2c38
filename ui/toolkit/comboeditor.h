#pragma once

#include <QComboBox>
#include <QStringList>

class QLineEdit;
class QPainter;

namespace quindle::ui {

// The working part of a WinComboBox (wincombobox.h), made when the box is first used: a
// QComboBox with an edit field that completes, steps and chooses as ComboEditor tells. Its
// focus belongs to the ComboEditor it stands in, which hands it its key, focus and input
// method events.
class ComboEditor : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboEditor(QWidget *parent = nullptr);
    // A box offering `items`, with an empty text and no item selected, as setItems() leaves it.
    explicit ComboEditor(const QStringList &items, QWidget *parent = nullptr);
    ~ComboEditor() override;

    QString text() const;
    // Replaces the text and selects the first item equal to it, or none. Up and Down then step
    // from that item and the drop-down opens at it; nothing is emitted.
    void setText(const QString &text);

    // The item the text was completed to or chosen from, or the first item equal to a text the
    // program set; -1 when the text was typed or equals no item.
    int itemIndex() const { return m_itemIndex; }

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
    // A choice the user made elsewhere (a player picked in another window), taken as a choice
    // in the drop-down: the first item equal to `text` is chosen, or else the text stands as
    // typed; the whole text is selected and changed() is emitted.
    void choose(const QString &text);

    // The drop-down is at least as wide as its widest item, as a Windows list may be.
    void showPopup() override;

    // A marked box has a frame and text in the mark colour; the mark only paints.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    static QColor markColor();
    // The frame of a marked box, painted over the box's own, whose rectangle is `box`.
    static void paintMarkFrame(QPainter &painter, const QRect &box);

    // A stale box has a zig-zag line along the bottom of its edit field in the stale colour, as
    // a misspelt word has: told apart from the mark by its shape, and shown with it when both
    // hold. It only paints.
    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    static QColor staleColor();
    // The line, along the bottom of the edit field `field`.
    static void paintStaleLine(QPainter &painter, const QRect &field);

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
    // Gives a marked box's edit field the mark colour, where it has lost it.
    void applyMark();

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
    void takeChoice(const QString &text, int index);
    void markItemInList();
    void insertAtEnd(const QStringList &items, const QStringList &toolTips);

    Edit *m_edit;
    int m_itemIndex = -1;
    bool m_listWatched = false;
    EditState m_inList; // the edit field as typing into the open drop-down left it
    bool m_marked = false;
    bool m_stale = false;
};

} // namespace quindle::ui

#pragma once

#include <QComboBox>
#include <QStringList>

class QLineEdit;
class QPainter;

namespace quindle::ui {

// The working part of a WinComboBox, made when the box is first used: a QComboBox with an edit
// field that keeps the box's contract, written once in wincombobox.h. Each call here of the same
// name as one of WinComboBox's does what that one does; the box hands them on once it has made
// this. Its focus belongs to the WinComboBox it stands in, which hands it its key, focus and
// input method events (the toolkit's focus model, docs/design.md).
class ComboEditor : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboEditor(QWidget *parent = nullptr);
    explicit ComboEditor(const QStringList &items, QWidget *parent = nullptr);
    ~ComboEditor() override;

    QString text() const;
    void setText(const QString &text);

    int itemIndex() const { return m_itemIndex; }

    void setItems(const QStringList &items);
    void appendItems(const QStringList &items, const QStringList &toolTips = {});
    void addItem(const QString &item);
    void clearList();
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
    // The user changed the text (wincombobox.h).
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

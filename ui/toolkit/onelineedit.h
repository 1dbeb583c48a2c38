#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace quindle::ui {

// A one-line edit box that stays one line: of a text pasted (by keys, the context menu or the
// middle button) or dropped into it, only the first line is taken, as the classic Windows edit
// boxes do. Files dragged onto it are left to the window it is on. The edit boxes of the lineup
// window and the edit fields of its lists are these.
class OneLineEdit : public QLineEdit
{
public:
    explicit OneLineEdit(QWidget *parent = nullptr);
    explicit OneLineEdit(const QString &text, QWidget *parent = nullptr);

    // Replaces the selection with the first line of the clipboard's text, as one edit.
    void pasteFirstLine(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Leaving the box scrolls its text back to the start, keeping the selection.
    void focusOutEvent(QFocusEvent *event) override;
};

// The room a QLineEdit leaves between its contents rectangle (SE_LineEditContents) and its line
// of text, which Qt keeps to itself: 2 pixels either side, and 1 above a line aligned to the top
// or below one aligned to the bottom. The boxes that paint as a line edit before they make one
// (EditBox, WinComboBox's closed box) place their text by it; linemargins_test holds it against
// a real QLineEdit at every scale the tests run at.
inline constexpr int kLineEditHorizontalMargin = 2;
inline constexpr int kLineEditVerticalMargin = 1;

// The text up to its first line break.
QString firstLine(const QString &text);

} // namespace quindle::ui

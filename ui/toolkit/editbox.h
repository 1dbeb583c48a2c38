#pragma once

#include "ui/toolkit/editorrelay.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QStyleOptionFrame;

namespace quindle::ui {

class OneLineEdit;

// A one-line edit box (a OneLineEdit, see onelineedit.h) that costs little until it is used: it
// keeps its text and paints itself as the edit box shows it without the focus. The edit box is
// made when the box first takes the focus, is clicked, gets a key or a drag, or is asked for it
// (lineEdit()), and when its text no longer fits (the edit box then shows the part its caret
// is in); from then on it covers the box and stands in its place in the tab order, and has the
// focus itself (the toolkit's focus model, docs/design.md).
class EditBox : public QWidget
{
    Q_OBJECT

public:
    explicit EditBox(const QString &text, QWidget *parent = nullptr);
    ~EditBox() override;

    QString text() const;
    // As QLineEdit::setText(), and the start of the text in view, as after a program sets it.
    void setText(const QString &text);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    void setMaxLength(int length);

    // The edit box; asking for it makes it.
    QLineEdit *lineEdit();
    bool isEditorMade() const { return m_editor; }

signals:
    // The user changed the text in the edit box (typing, deleting, cutting, pasting, dropping,
    // its own undo and redo); setText() emits nothing.
    void edited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    OneLineEdit *editor();
    QStyleOptionFrame frameOption() const;
    // Where the text starts when it fits: the top left of its line; none when the text does not
    // fit and the edit box must show it.
    std::optional<QPoint> textOrigin(const QRect &contents) const;
    void passMouse(QMouseEvent *event);

    OneLineEdit *m_editor = nullptr;
    // Until the edit box is made:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_maxLength = 32767; // QLineEdit's
    EditorRelay m_relay;
};

} // namespace quindle::ui

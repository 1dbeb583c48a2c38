#pragma once

#include "ui/toolkit/editorrelay.h"

#include <QFrame>
#include <QStringList>

class QPlainTextEdit;

namespace quindle::ui {

// The window's log: a box of plain text lines that the program adds to at the end and the user
// may read, scroll, select, copy and type in. It wraps words at its width, shows no scroll bars
// and passes Tab on to the next control. Undo takes back only what the user typed since the
// program last added a line: the program's lines stay.
//
// Until it is used it costs little: it keeps its lines itself and paints them as the editor would
// (a QPlainTextEdit). The editor is made when the box first takes the focus, is clicked, scrolled,
// dragged onto or asked for (editor()), and when a line would not fit on one row; from then on it
// covers the box and stands in its place in the tab order, and has the focus itself (the
// toolkit's focus model, docs/design.md).
class LogBox : public QFrame
{
    Q_OBJECT

public:
    explicit LogBox(QWidget *parent = nullptr);
    ~LogBox() override;

    void appendPlainText(const QString &line);
    void clear();
    QString toPlainText() const;

    // The editor; asking for it makes it.
    QPlainTextEdit *editor();
    bool isEditorMade() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    // Whether `line`, or every line, fits on one row of the editor's view.
    bool fits(const QString &line) const;
    bool linesFit() const;
    void appendToEditor(const QStringList &lines);
    // Makes the editor and hands `event`, which happened at `at`, to the editor's view.
    void passOn(QEvent *event, const QPoint &at);
    void passMouse(QMouseEvent *event);

    QPlainTextEdit *m_editor = nullptr;
    QStringList m_lines; // until the editor is made
    EditorRelay m_relay;
};

} // namespace quindle::ui

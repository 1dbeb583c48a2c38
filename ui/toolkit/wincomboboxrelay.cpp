// WinComboBox passing the user's events on to its editor (see EditorRelay and the toolkit's focus
// model in docs/design.md), and the focus its window gives it as the window is activated.

#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/comboeditor.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/onelineedit.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace quindle::ui {

void WinComboBox::forward(QEvent *event)
{
    static_cast<QObject *>(editor())->event(event);
}

bool WinComboBox::event(QEvent *event)
{
    // Shortcuts the edit field claims (Ctrl+A, Home, ...) are asked of the focused widget.
    if (event->type() == QEvent::ShortcutOverride && (m_editor || m_closedFocus)) {
        forward(event);
        return true;
    }
    // The pointer shows where a click would go, as over the working box: a text cursor over the
    // edit field, the arrow over the button.
    if ((event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) && !m_editor) {
        const QStyleOptionComboBox box = closedOption();
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &box,
                                                    QStyle::SC_ComboBoxEditField, this);
        const QPoint at = static_cast<QHoverEvent *>(event)->position().toPoint();
        setCursor(field.contains(at) ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    // A text the box is too narrow for is read whole in its tooltip, above the box's own.
    if (event->type() == QEvent::ToolTip && isTextCut()) {
        const QString whole = toolTip().isEmpty() ? text() : text() + u'\n' + toolTip();
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), whole, this);
        return true;
    }
    return QWidget::event(event);
}

bool WinComboBox::isTextCut() const
{
    const QStyleOptionComboBox box = closedOption();
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    return lineTextSize(font(), text()).width() > field.width() - 2 * kLineEditHorizontalMargin;
}

void WinComboBox::resizeEvent(QResizeEvent *)
{
    if (m_editor)
        m_editor->setGeometry(rect());
}

void WinComboBox::focusInEvent(QFocusEvent *event)
{
    // Activating the window moves no caret and selects nothing; any other focus may.
    if (!m_editor && event->reason() == Qt::ActiveWindowFocusReason)
        setClosedFocus(true);
    else
        forward(event);
}

void WinComboBox::focusOutEvent(QFocusEvent *event)
{
    if (m_editor)
        forward(event);
    else
        setClosedFocus(false);
}

void WinComboBox::keyPressEvent(QKeyEvent *event)
{
    forward(event);
}

void WinComboBox::keyReleaseEvent(QKeyEvent *event)
{
    if (m_editor)
        forward(event);
    else
        event->ignore();
}

void WinComboBox::inputMethodEvent(QInputMethodEvent *event)
{
    forward(event);
}

QVariant WinComboBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // An input method asking about the focused box is working with its edit field. (So is the
    // window placing a context menu the keyboard asked for.)
    if (!m_editor && m_closedFocus)
        const_cast<WinComboBox *>(this)->editor();
    return m_editor ? m_editor->inputMethodQuery(query) : QWidget::inputMethodQuery(query);
}

void WinComboBox::forwardMouse(QMouseEvent *event)
{
    m_relay.passMouse(this, event, [this, event] {
        editor();
        QWidget *target = childAt(event->position().toPoint());
        return target ? target : m_editor;
    });
}

// Mouse events reach the box itself only before its editor covers it (the press that makes it
// and what follows while the button is held), or when sent to it directly.
void WinComboBox::mousePressEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseMoveEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_editor || m_closedFocus)
        forward(event);
    else
        event->ignore(); // the wheel steps only the box that has the focus
}

void WinComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    forward(event);
}

void WinComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    // From the next move on, the drag goes to the edit field itself.
    QLineEdit *edit = lineEdit();
    QDragEnterEvent passed(edit->mapFrom(this, event->position().toPoint()),
                           event->possibleActions(), event->mimeData(), event->buttons(),
                           event->modifiers());
    // Straight to the edit field: sent, a drag event would go to the drag's target, which may be
    // this box, and what the edit field leaves goes up to the window from here.
    static_cast<QObject *>(edit)->event(&passed);
    event->setDropAction(passed.dropAction());
    event->setAccepted(passed.isAccepted());
}

void WinComboBox::dropEvent(QDropEvent *event)
{
    QLineEdit *edit = lineEdit();
    QDropEvent passed(edit->mapFrom(this, event->position()), event->possibleActions(),
                      event->mimeData(), event->buttons(), event->modifiers());
    static_cast<QObject *>(edit)->event(&passed);
    event->setDropAction(passed.dropAction());
    event->setAccepted(passed.isAccepted());
}

} // namespace quindle::ui

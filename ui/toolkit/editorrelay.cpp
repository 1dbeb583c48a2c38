#include "ui/toolkit/editorrelay.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>

namespace quindle::ui {

bool EditorRelay::returning(QEvent *event) const
{
    if (m_handingOn)
        event->ignore();
    return m_handingOn;
}

void EditorRelay::handOn(QWidget *target, QEvent *event)
{
    m_handingOn = true;
    QApplication::sendEvent(target, event);
    m_handingOn = false;
}

void EditorRelay::passMouse(QWidget *box, QMouseEvent *event,
                            const std::function<QWidget *()> &pressTarget)
{
    if (returning(event))
        return;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_mouseTarget = pressTarget();
    if (!m_mouseTarget)
        return;
    QMouseEvent passed(event->type(), m_mouseTarget->mapFrom(box, event->position()),
                       event->scenePosition(), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers(), event->pointingDevice());
    handOn(m_mouseTarget, &passed);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_mouseTarget = nullptr;
}

void EditorRelay::standIn(QWidget *box, QWidget *editor)
{
    editor->setAccessibleName(box->accessibleName());
    editor->setGeometry(box->rect());
    // A box's focus policy passes on to its focus proxy, so the box gives up its own first. A
    // box with the focus hands it over in handFocus(), with its reason; a proxy set now would
    // take it over at once, for no reason.
    QWidget::setTabOrder(box, editor);
    box->setFocusPolicy(Qt::NoFocus);
    if (!box->hasFocus())
        box->setFocusProxy(editor);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    editor->show();
    // A line edit places its text (a centred one by half the room left) when it first paints,
    // and maps a point to a caret position by that: painted once now, the event that made it
    // finds the text where the box showed it.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    editor->render(&scratch);
}

void EditorRelay::handFocus(QWidget *box, QWidget *editor, const QFocusEvent *event)
{
    editor->setFocus(event->reason());
    box->setFocusProxy(editor);
}

} // namespace quindle::ui

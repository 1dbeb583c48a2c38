#include "ui/toolkit/editorrelay.h"

#include <QApplication>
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

} // namespace quindle::ui

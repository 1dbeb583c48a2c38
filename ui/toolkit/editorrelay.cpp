#include "ui/toolkit/editorrelay.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace quindle::ui {

namespace {

// The press that made an editor went to the box. Qt makes a second press a double click only
// for the widget that had the first, and the editor covers the box now: the editor's first press
// of its own, soon enough after and near enough, is taken as the double click it is, so that the
// first double click selects a word as every later one does.
class SecondPress : public QObject
{
public:
    SecondPress(QWidget *target, const QMouseEvent &first)
        : QObject(target)
        , m_time(first.timestamp())
        , m_at(first.globalPosition())
        , m_button(first.button())
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress
            && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // Only the next press can be the second. Where the window gave it as a double click of
        // its own (the event loop ran between the clicks), the editor has it as one already, and
        // the press after it is a third.
        watched->removeEventFilter(this);
        deleteLater();
        if (event->type() == QEvent::MouseButtonDblClick)
            return false;
        const auto *press = static_cast<QMouseEvent *>(event);
        const QStyleHints *hints = QGuiApplication::styleHints();
        const QPointF moved = press->globalPosition() - m_at;
        if (press->button() != m_button
            || press->timestamp() - m_time >= ulong(hints->mouseDoubleClickInterval())
            || std::max(std::abs(moved.x()), std::abs(moved.y()))
                > hints->mouseDoubleClickDistance())
            return false;
        QMouseEvent twice(QEvent::MouseButtonDblClick, press->position(), press->scenePosition(),
                          press->globalPosition(), press->button(), press->buttons(),
                          press->modifiers(), press->pointingDevice());
        QApplication::sendEvent(watched, &twice);
        return true;
    }

private:
    ulong m_time;
    QPointF m_at;
    Qt::MouseButton m_button;
};

// A box that takes the focus hands it on to its editor at once, and only then does Qt tell the
// readers that the box took it: that word comes about a box that no longer has the focus, after
// the editor's own, and is left out, so that each stop is spoken once. (Nowhere else does a focus
// word come for a widget that has a focus proxy: Qt gives the focus to the proxy instead.)
QAccessible::UpdateHandler passOn = nullptr;

void leaveOutHandedFocus(QAccessibleEvent *event)
{
    if (EditorRelay::handedFocus(*event))
        return;
    if (passOn) {
        passOn(event);
        return;
    }
    // Qt's own delivery, to the platform's readers, is what no handler at all gives.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(leaveOutHandedFocus);
}

} // namespace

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
    passed.setTimestamp(event->timestamp());
    handOn(m_mouseTarget, &passed);
    // Watched from after the press it was just handed.
    if (event->type() == QEvent::MouseButtonPress && m_mouseTarget)
        new SecondPress(m_mouseTarget, *event);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_mouseTarget = nullptr;
}

bool EditorRelay::handedFocus(const QAccessibleEvent &event)
{
    if (event.type() != QAccessible::Focus)
        return false;
    const auto *widget = qobject_cast<QWidget *>(event.object());
    return widget && widget->focusProxy() && QApplication::focusWidget() != widget;
}

void EditorRelay::standIn(QWidget *box, QWidget *editor)
{
    static const bool watching
        = (passOn = QAccessible::installUpdateHandler(leaveOutHandedFocus), true);
    Q_UNUSED(watching);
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
    settle(editor);
}

void EditorRelay::settle(QWidget *editor)
{
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    editor->render(&scratch);
}

void EditorRelay::handFocus(QWidget *box, QWidget *editor, const QFocusEvent *event)
{
    editor->setFocus(event->reason());
    box->setFocusProxy(editor);
}

} // namespace quindle::ui

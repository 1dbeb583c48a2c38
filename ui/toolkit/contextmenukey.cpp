#include "ui/toolkit/contextmenukey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quindle::ui {

namespace {

class ContextMenuKey final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        // A key reaches the window first, then its focused widget; one sent to a widget
        // directly reaches only the widget.
        QWindow *window = qobject_cast<QWindow *>(watched);
        if (const auto *widget = qobject_cast<const QWidget *>(watched))
            window = widget->window()->windowHandle();
        if (!window)
            return false;
        // The window finds the focused control and where its menu goes, as for the Menu key.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint(),
                                  key->modifiers());
        QCoreApplication::sendEvent(window, &request);
        return true;
    }
};

} // namespace

void installContextMenuKey()
{
    static QPointer<ContextMenuKey> installed;
    if (installed)
        return;
    installed = new ContextMenuKey(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

} // namespace quindle::ui

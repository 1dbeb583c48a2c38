/*
 * Answers for a text box through two plain functions given at construction, one reading the value
 * from the widget, the other returning the editor; child() and interface_cast() both reach the
 * editor through the second.
 */
#include "ui/toolkit/accessibletextbox.h"

#include <QWidget>

namespace quindle::ui {

AccessibleTextBox::AccessibleTextBox(QWidget *box, Value value, Editor editor)
    : QAccessibleWidget(box, QAccessible::EditableText)
    , m_value(value)
    , m_editor(editor)
{ }

QString AccessibleTextBox::text(QAccessible::Text t) const
{
    return t == QAccessible::Value ? m_value(widget()) : QAccessibleWidget::text(t);
}

QAccessibleInterface *AccessibleTextBox::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(m_editor(widget())) : nullptr;
}

// Compares parents instead of calling m_editor, so asking for an index never makes the editor.
int AccessibleTextBox::indexOfChild(const QAccessibleInterface *child) const
{
    // The box's one child widget is its editor.
    return child && child->object() && child->object()->parent() == object() ? 0 : -1;
}

void *AccessibleTextBox::interface_cast(QAccessible::InterfaceType t)
{
    if (t != QAccessible::TextInterface && t != QAccessible::EditableTextInterface)
        return QAccessibleWidget::interface_cast(t);
    QAccessibleInterface *editor = child(0);
    return editor ? editor->interface_cast(t) : nullptr;
}

} // namespace quindle::ui

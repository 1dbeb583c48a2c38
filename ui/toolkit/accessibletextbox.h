#pragma once

#include <QAccessibleWidget>

namespace quindle::ui {

// What a screen reader finds of a box that makes its editor on first use (EditBox, LogBox): the
// editable text it is, by its accessible name, with `value` of it as the value and its editor as
// its one child. The editor is what reads and edits the text (its caret, selection and words):
// the box hands a reader its editor's text interfaces, making the editor when a reader asks for
// them or for the child, so an untouched box answers as a used one does.
class AccessibleTextBox final : public QAccessibleWidget
{
public:
    using Value = QString (*)(const QWidget *box);
    using Editor = QWidget *(*)(QWidget *box);

    AccessibleTextBox(QWidget *box, Value value, Editor editor);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

private:
    Value m_value;
    Editor m_editor;
};

} // namespace quindle::ui

#include "ui/toolkit/accessiblecombobox.h"

#include "ui/toolkit/wincombobox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace quindle::ui {

namespace {

// What a screen reader finds: the box by its accessible name ("G1: роль") with its text as the
// value. Qt's own combo box interface names the box by its text on Linux, so a reader would say
// "роль" for every role list of the window.
class AccessibleBox final : public QAccessibleWidget
{
public:
    explicit AccessibleBox(WinComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    // The drop-down list and the edit field, made when a reader asks for them.
    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !box()->isEditorMade())
            return -1;
        if (child->object() == box()->view())
            return 0;
        return child->object() == box()->lineEdit() ? 1 : -1;
    }

    QStringList actionNames() const override { return { showMenuAction() }; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction())
            return;
        if (box()->isEditorMade() && box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    WinComboBox *box() const { return static_cast<WinComboBox *>(widget()); }
};

} // namespace

QAccessibleInterface *accessibleComboBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(WinComboBox::staticMetaObject.className()))
        return new AccessibleBox(static_cast<WinComboBox *>(object));
    return nullptr;
}

} // namespace quindle::ui

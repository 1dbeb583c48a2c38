// WinComboBox's state before its editor is made, and the editor it hands that state to.

#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/accessiblecombobox.h"
#include "ui/toolkit/comboeditor.h"

#include <QAccessible>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>

namespace quindle::ui {

WinComboBox::WinComboBox(QWidget *parent)
    : WinComboBox(QStringList(), parent)
{ }

WinComboBox::WinComboBox(const QStringList &items, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
{
    static const bool accessible = (QAccessible::installFactory(accessibleComboBoxFactory), true);
    Q_UNUSED(accessible);
    // A wheel turned over the box must not take the focus, or the wheel would change it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::ComboBox));
    // Until the edit field exists, the box takes a dragged text in for it.
    setAcceptDrops(true);
    // The style paints a box under the pointer a shade lighter, as it does a QComboBox.
    setAttribute(Qt::WA_Hover);
}

WinComboBox::~WinComboBox() = default;

ComboEditor *WinComboBox::editor()
{
    if (m_editor)
        return m_editor;
    if (m_toolTips.isEmpty()) {
        m_editor = new ComboEditor(m_items, this);
    } else {
        m_editor = new ComboEditor(this);
        m_editor->appendItems(m_items, m_toolTips);
    }
    m_editor->setText(m_text);
    m_editor->setMarked(m_marked);
    m_editor->setStale(m_stale);
    m_items.clear();
    m_toolTips.clear();
    m_text.clear();
    m_editor->setGeometry(rect());
    connect(m_editor, &ComboEditor::changed, this, &WinComboBox::changed);
    // The editor and its edit field joined the window's tab order at its end; they belong right
    // after the box, so that Tab and Shift+Tab pass the box where it stands. Then the box keeps
    // the focus for them, as QComboBox keeps it for its edit field.
    QWidget::setTabOrder(this, m_editor);
    m_editor->setFocusProxy(this);
    setAcceptDrops(false);
    m_editor->show();
    EditorRelay::settle(m_editor);
    // Shown inside the focused box, the edit field takes up the caret itself.
    setClosedFocus(false);
    return m_editor;
}

QString WinComboBox::text() const
{
    return m_editor ? m_editor->text() : m_text;
}

void WinComboBox::setText(const QString &text)
{
    if (m_editor) {
        m_editor->setText(text);
    } else if (text != m_text) {
        m_text = text;
        update();
    }
}

int WinComboBox::itemIndex() const
{
    // Until the editor is made only the program sets the text and the items, and the text's
    // item is the first one equal to it.
    return m_editor ? m_editor->itemIndex() : int(m_items.indexOf(m_text));
}

void WinComboBox::setItems(const QStringList &items)
{
    if (m_editor) {
        m_editor->setItems(items);
        return;
    }
    m_items = items;
    m_toolTips.clear();
}

void WinComboBox::appendItems(const QStringList &items, const QStringList &toolTips)
{
    if (m_editor) {
        m_editor->appendItems(items, toolTips);
        return;
    }
    if (!toolTips.isEmpty() || !m_toolTips.isEmpty()) {
        m_toolTips.resize(m_items.size());
        for (qsizetype k = 0; k < items.size(); ++k)
            m_toolTips.append(toolTips.value(k));
    }
    m_items.append(items);
}

void WinComboBox::addItem(const QString &item)
{
    appendItems(QStringList { item });
}

void WinComboBox::clearList()
{
    if (m_editor) {
        m_editor->clearList();
        return;
    }
    m_items.clear();
    m_toolTips.clear();
    setText(QString());
}

void WinComboBox::choose(const QString &text)
{
    editor()->choose(text);
}

int WinComboBox::count() const
{
    return m_editor ? m_editor->count() : int(m_items.size());
}

QString WinComboBox::itemText(int index) const
{
    return m_editor ? m_editor->itemText(index) : m_items.value(index);
}

QVariant WinComboBox::itemData(int index, int role) const
{
    if (m_editor)
        return m_editor->itemData(index, role);
    if (index < 0 || index >= m_items.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_items[index];
    if (role == Qt::ToolTipRole && !m_toolTips.isEmpty())
        return m_toolTips[index];
    return QVariant();
}

void WinComboBox::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    if (m_editor)
        m_editor->setMarked(marked);
    else
        update();
}

void WinComboBox::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    if (m_editor)
        m_editor->setStale(stale);
    else
        update();
}

QLineEdit *WinComboBox::lineEdit()
{
    return editor()->lineEdit();
}

QAbstractItemView *WinComboBox::view()
{
    return editor()->view();
}

void WinComboBox::showPopup()
{
    editor()->showPopup();
}

void WinComboBox::hidePopup()
{
    if (m_editor)
        m_editor->hidePopup();
}

QSize WinComboBox::sizeHint() const
{
    if (m_editor)
        return m_editor->sizeHint();
    // As an editable QComboBox without icons sizes itself to its items (its least size is the
    // same), so that a layout places the box where it places the made one.
    const QFontMetrics metrics = fontMetrics();
    int width = m_items.isEmpty() ? 7 * metrics.horizontalAdvance(u'x') : 0;
    for (const QString &item : m_items)
        width = std::max(width, metrics.boundingRect(item).width());
    const int height = std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2;
    const QStyleOptionComboBox option = closedOption();
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
}

QSize WinComboBox::minimumSizeHint() const
{
    return m_editor ? m_editor->minimumSizeHint() : sizeHint();
}

} // namespace quindle::ui

#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/onelineedit.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCompleter>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>

#include <algorithm>
#include <limits>

namespace quindle::ui {

namespace {

// A dark red that stands out on white, on the court and on both panels' colours.
const QColor kMarkColor(192, 0, 0);

// A key that enters text, as opposed to one that edits, moves or runs a shortcut.
bool isTypedText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QList<uint> codePoints = text.toUcs4();
    return !codePoints.isEmpty() && QChar::isPrint(char32_t(codePoints.front()));
}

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

    // The drop-down list and the edit field.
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
        if (!child)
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
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    WinComboBox *box() const { return static_cast<WinComboBox *>(widget()); }
};

QAccessibleInterface *accessibleBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(WinComboBox::staticMetaObject.className()))
        return new AccessibleBox(static_cast<WinComboBox *>(object));
    return nullptr;
}

// One completer without a model, shared by every box and never in use: see the constructor.
QCompleter *placeholderCompleter()
{
    static QPointer<QCompleter> placeholder;
    if (!placeholder)
        placeholder = new QCompleter(QCoreApplication::instance());
    return placeholder;
}

} // namespace

WinComboBox::EditState WinComboBox::EditState::of(const QLineEdit *edit)
{
    return { edit->text(), edit->selectionStart(), edit->selectionLength(),
             edit->cursorPosition() };
}

void WinComboBox::EditState::restoreTo(QLineEdit *edit) const
{
    if (edit->text() == text)
        return;
    edit->setText(text);
    restoreSelectionTo(edit);
}

void WinComboBox::EditState::restoreSelectionTo(QLineEdit *edit) const
{
    if (selectionLength <= 0)
        edit->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        edit->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        edit->setSelection(selectionStart, selectionLength);
}

// The box's edit field: hands typed characters to the box for completion.
class WinComboBox::Edit final : public OneLineEdit
{
public:
    explicit Edit(WinComboBox *box)
        : OneLineEdit(box)
        , m_box(box)
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isTypedText(event) && m_box->completeTyped(event->text()))
            event->accept();
        else
            OneLineEdit::keyPressEvent(event);
    }

private:
    WinComboBox *m_box;
};

WinComboBox::WinComboBox(QWidget *parent)
    : WinComboBox(QStringList(), parent)
{ }

WinComboBox::WinComboBox(const QStringList &items, QWidget *parent)
    : QComboBox(parent)
    , m_edit(new Edit(this))
{
    static const bool accessible = (QAccessible::installFactory(accessibleBoxFactory), true);
    Q_UNUSED(accessible);
    // The items go in while the box has no edit field yet: QComboBox then takes the first one as
    // its current item without writing its text anywhere, and setItems() would write it into the
    // edit field and take it out again.
    if (!items.isEmpty()) {
        insertItems(0, items);
        QComboBox::setCurrentIndex(-1);
    }
    // Each change of the limit sets the text again, cheaper before the box listens to it.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    // QComboBox gives an edit without a completer an inline completer that re-cases the text on
    // Return and when focus leaves, and that would follow every refill of the items; the
    // completion here is the box's own. Making that completer (and its proxy model) costs more
    // than the rest of the box, so the edit holds a placeholder while it is set, and none after.
    m_edit->setCompleter(placeholderCompleter());
    setLineEdit(m_edit);
    setCompleter(nullptr);
    // When editing finishes QComboBox looks the text up among the items and reports the match
    // as chosen, and on Return it may add the text as an item: the text stays as typed.
    disconnect(m_edit, &QLineEdit::editingFinished, this, nullptr);
    disconnect(m_edit, &QLineEdit::returnPressed, this, nullptr);
    setInsertPolicy(NoInsert);
    setDuplicatesEnabled(true);
    // A wheel turned over the box must not take the focus, or the wheel would change it.
    setFocusPolicy(Qt::StrongFocus);
    m_edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(m_edit, &QLineEdit::textEdited, this, &WinComboBox::takeEditedText);
    connect(this, &QComboBox::activated, this, &WinComboBox::takeChosenItem);
}

WinComboBox::~WinComboBox() = default;

QString WinComboBox::text() const
{
    return m_edit->text();
}

void WinComboBox::setText(const QString &text)
{
    m_itemIndex = -1;
    m_edit->setText(text);
    // A text too long for the box shows its beginning, as the classic boxes do.
    m_edit->setCursorPosition(0);
}

void WinComboBox::setItems(const QStringList &items)
{
    const EditState kept = EditState::of(m_edit);
    QComboBox::clear();
    m_itemIndex = -1;
    appendItems(items);
    kept.restoreTo(m_edit);
}

void WinComboBox::appendItems(const QStringList &items, const QStringList &toolTips)
{
    if (count() > 0) {
        insertAtEnd(items, toolTips);
        return;
    }
    // QComboBox makes the first item of a list that was empty its current item, text and all.
    const EditState kept = EditState::of(m_edit);
    insertAtEnd(items, toolTips);
    QComboBox::setCurrentIndex(-1);
    kept.restoreTo(m_edit);
}

void WinComboBox::insertAtEnd(const QStringList &items, const QStringList &toolTips)
{
    auto *model = qobject_cast<QStandardItemModel *>(this->model());
    if (toolTips.isEmpty() || !model) {
        insertItems(count(), items);
        return;
    }
    // As insertItems() does it, with each item's tooltip set before the one insertion.
    QList<QStandardItem *> rows;
    rows.reserve(items.size());
    for (qsizetype k = 0; k < items.size(); ++k) {
        auto *row = new QStandardItem(items[k]);
        row->setToolTip(toolTips.value(k));
        rows.append(row);
    }
    model->invisibleRootItem()->insertRows(count(), rows);
}

void WinComboBox::addItem(const QString &item)
{
    appendItems(QStringList { item });
}

void WinComboBox::clearList()
{
    QComboBox::clear();
    m_itemIndex = -1;
    m_edit->setText(QString());
}

void WinComboBox::showPopup()
{
    const EditState kept = EditState::of(m_edit);
    // The drop-down marks QComboBox's current item, which is brought up to date only here.
    if (currentIndex() != m_itemIndex) {
        QComboBox::setCurrentIndex(m_itemIndex);
        kept.restoreTo(m_edit);
    }
    QComboBox::showPopup();
    m_inList = kept;
    if (!m_listWatched) {
        view()->installEventFilter(this);
        m_listWatched = true;
    }
    if (m_itemIndex < 0)
        markItemInList();
}

void WinComboBox::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    // The text colour goes to the edit field alone, not to the box, whose drop-down would take
    // it too. Unmarked, the field takes its palette from the box again, as before it was marked.
    if (marked) {
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Text, kMarkColor);
        m_edit->setPalette(palette);
    } else {
        m_edit->setPalette(QPalette());
    }
    update();
}

void WinComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!m_marked)
        return;
    // Two pixels over the box's own frame; the edit field covers the inner one along its length.
    QPainter painter(this);
    painter.setPen(kMarkColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void WinComboBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    if (!up && key != Qt::Key_Down && key != Qt::Key_PageDown) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (!(event->modifiers() & Qt::AltModifier))
        stepItem(up ? -1 : 1);
    else if (key == Qt::Key_Up || key == Qt::Key_Down)
        showPopup();
    event->accept();
}

void WinComboBox::mousePressEvent(QMouseEvent *event)
{
    // Only a press beside the edit field, on the button, comes here. The whole text selected,
    // typing into the list that opens replaces it, with completion.
    if (event->button() == Qt::LeftButton)
        m_edit->selectAll();
    QComboBox::mousePressEvent(event);
}

void WinComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    if (const int delta = event->angleDelta().y(); delta != 0)
        stepItem(delta > 0 ? -1 : 1);
    event->accept();
}

bool WinComboBox::completeTyped(const QString &typed)
{
    // The keystroke makes the text before the caret (or the selection), the character and the
    // text after it. Completion takes over only when the caret would end up at the end of it.
    const bool replacing = m_edit->hasSelectedText();
    const int start = replacing ? m_edit->selectionStart() : m_edit->cursorPosition();
    const int end = replacing ? m_edit->selectionEnd() : start;
    if (end < m_edit->text().size())
        return false;
    const QString prefix = m_edit->text().left(start) + typed;
    for (int index = 0, end = count(); index < end; ++index) {
        const QString item = itemText(index);
        if (!item.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        m_edit->setText(prefix + item.mid(prefix.size()));
        m_edit->setSelection(prefix.size(), item.size() - prefix.size());
        if (index != m_itemIndex) {
            m_itemIndex = index;
            emit changed();
        }
        return true;
    }
    return false;
}

bool WinComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // While the drop-down is open the keys go to its list. Typing still edits the text, with
    // completion, and the list follows the text; the other keys move in the list.
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isTypedText(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            // The list took the focus, and where the platform does not report that as a
            // drop-down's the edit field dropped its selection; nothing else can have moved it.
            if (m_edit->text() == m_inList.text)
                m_inList.restoreSelectionTo(m_edit);
            QCoreApplication::sendEvent(m_edit, event);
            m_inList = EditState::of(m_edit);
            markItemInList();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void WinComboBox::markItemInList()
{
    QAbstractItemView *list = view();
    if (m_itemIndex < 0) {
        // A text that is no item marks none, so that Return cannot take the first item by chance.
        if (list->selectionModel())
            list->selectionModel()->clear();
        list->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex item = model()->index(m_itemIndex, modelColumn(), rootModelIndex());
    list->setCurrentIndex(item);
    list->scrollTo(item);
}

void WinComboBox::stepItem(int step)
{
    if (count() == 0)
        return;
    const int target = m_itemIndex < 0 ? 0 : std::clamp(m_itemIndex + step, 0, count() - 1);
    if (target == m_itemIndex)
        return;
    QComboBox::setCurrentIndex(target);
    takeChosenItem(target);
}

void WinComboBox::takeEditedText()
{
    m_itemIndex = -1;
    emit changed();
}

void WinComboBox::takeChosenItem(int index)
{
    const QString item = itemText(index);
    if (m_edit->text() != item)
        m_edit->setText(item);
    // All selected, the caret at the start, so that a long item shows its beginning.
    m_edit->setSelection(item.size(), -item.size());
    m_itemIndex = index;
    emit changed();
}

} // namespace quindle::ui

#include "ui/toolkit/comboeditor.h"

#include "ui/toolkit/onelineedit.h"

#include <QAbstractItemView>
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

namespace quindle::ui {

namespace {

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

// One completer without a model, shared by every box and never in use: see the constructor.
QCompleter *placeholderCompleter()
{
    static QPointer<QCompleter> placeholder;
    if (!placeholder)
        placeholder = new QCompleter(QCoreApplication::instance());
    return placeholder;
}

} // namespace

ComboEditor::EditState ComboEditor::EditState::of(const QLineEdit *edit)
{
    return { edit->text(), edit->selectionStart(), edit->selectionLength(),
             edit->cursorPosition() };
}

void ComboEditor::EditState::restoreTo(QLineEdit *edit) const
{
    if (edit->text() == text)
        return;
    edit->setText(text);
    restoreSelectionTo(edit);
}

void ComboEditor::EditState::restoreSelectionTo(QLineEdit *edit) const
{
    if (selectionLength <= 0)
        edit->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        edit->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        edit->setSelection(selectionStart, selectionLength);
}

// The box's edit field: hands typed characters to the box for completion.
class ComboEditor::Edit final : public OneLineEdit
{
public:
    explicit Edit(ComboEditor *box)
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

    // QComboBox gives its edit field the box's palette whenever it sets up its drop-down (its
    // first opening, a change of palette or style): a marked field takes its mark colour back.
    void changeEvent(QEvent *event) override
    {
        OneLineEdit::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            m_box->applyMark();
    }

    void paintEvent(QPaintEvent *event) override
    {
        OneLineEdit::paintEvent(event);
        if (m_box->isStale()) {
            QPainter painter(this);
            paintStaleLine(painter, rect());
        }
    }

private:
    ComboEditor *m_box;
};

ComboEditor::ComboEditor(QWidget *parent)
    : ComboEditor(QStringList(), parent)
{ }

ComboEditor::ComboEditor(const QStringList &items, QWidget *parent)
    : QComboBox(parent)
    , m_edit(new Edit(this))
{
    // The items go in while the box has no edit field yet: QComboBox then takes the first one as
    // its current item without writing its text anywhere, and setItems() would write it into the
    // edit field and take it out again.
    if (!items.isEmpty()) {
        insertItems(0, items);
        QComboBox::setCurrentIndex(-1);
    }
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

    connect(m_edit, &QLineEdit::textEdited, this, &ComboEditor::takeEditedText);
    connect(this, &QComboBox::activated, this, &ComboEditor::takeChosenItem);
}

ComboEditor::~ComboEditor() = default;

QString ComboEditor::text() const
{
    return m_edit->text();
}

void ComboEditor::setText(const QString &text)
{
    m_itemIndex = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_edit->setText(text);
    // A text too long for the box shows its beginning, as the classic boxes do.
    m_edit->setCursorPosition(0);
}

void ComboEditor::setItems(const QStringList &items)
{
    const EditState kept = EditState::of(m_edit);
    QComboBox::clear();
    m_itemIndex = -1;
    appendItems(items);
    kept.restoreTo(m_edit);
}

void ComboEditor::appendItems(const QStringList &items, const QStringList &toolTips)
{
    const int start = count();
    if (m_itemIndex < 0) {
        if (const qsizetype equal = items.indexOf(m_edit->text()); equal >= 0)
            m_itemIndex = start + int(equal);
    }
    if (start > 0) {
        insertAtEnd(items, toolTips);
        return;
    }
    // QComboBox makes the first item of a list that was empty its current item, text and all.
    const EditState kept = EditState::of(m_edit);
    insertAtEnd(items, toolTips);
    QComboBox::setCurrentIndex(-1);
    kept.restoreTo(m_edit);
}

void ComboEditor::insertAtEnd(const QStringList &items, const QStringList &toolTips)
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

void ComboEditor::addItem(const QString &item)
{
    appendItems(QStringList { item });
}

void ComboEditor::clearList()
{
    QComboBox::clear();
    m_itemIndex = -1;
    m_edit->setText(QString());
}

void ComboEditor::choose(const QString &text)
{
    takeChoice(text, findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboEditor::showPopup()
{
    // The list's frame and, where the list scrolls, its scroll bar beside the widest item. The
    // drop-down takes the larger of its box's width and the list's least width.
    QAbstractItemView *list = view();
    const bool scrolls = count() > maxVisibleItems();
    const int widest = list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth()
        + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0);
    list->setMinimumWidth(widest);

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

QColor ComboEditor::markColor()
{
    // A dark red that stands out on white, on the court and on both panels' colours.
    return QColor(192, 0, 0);
}

void ComboEditor::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    // Unmarked, the field takes its palette from the box again, as before it was marked.
    if (marked)
        applyMark();
    else
        m_edit->setPalette(QPalette());
    update();
}

void ComboEditor::applyMark()
{
    // The text colour goes to the edit field alone, not to the box, whose drop-down would take
    // it too.
    if (!m_marked || m_edit->palette().color(QPalette::Text) == markColor())
        return;
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, markColor());
    m_edit->setPalette(palette);
}

void ComboEditor::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (m_marked) {
        QPainter painter(this);
        paintMarkFrame(painter, rect());
    }
}

QColor ComboEditor::staleColor()
{
    // A blue that stands out on white beside the mark's red, also to an eye that tells red and
    // green apart poorly.
    return QColor(0, 64, 208);
}

void ComboEditor::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    m_edit->update();
}

void ComboEditor::paintStaleLine(QPainter &painter, const QRect &field)
{
    // Two pixels high, rising and falling every two pixels, on the field's last rows, below the
    // text's baseline.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(staleColor(), 0));
    QPolygon line;
    for (int x = field.left() + 1, n = 0; x <= field.right() - 1; x += 2, ++n)
        line << QPoint(x, n % 2 == 0 ? field.bottom() : field.bottom() - 2);
    painter.drawPolyline(line);
    painter.restore();
}

void ComboEditor::paintMarkFrame(QPainter &painter, const QRect &box)
{
    // Two pixels over the box's own frame; the edit field, painted after, covers the inner one
    // along its length.
    painter.save();
    painter.setPen(markColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    painter.restore();
}

void ComboEditor::keyPressEvent(QKeyEvent *event)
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

void ComboEditor::mousePressEvent(QMouseEvent *event)
{
    // Only a press beside the edit field, on the button, comes here. The whole text selected,
    // typing into the list that opens replaces it, with completion.
    if (event->button() == Qt::LeftButton)
        m_edit->selectAll();
    QComboBox::mousePressEvent(event);
}

void ComboEditor::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    if (const int delta = event->angleDelta().y(); delta != 0)
        stepItem(delta > 0 ? -1 : 1);
    event->accept();
}

bool ComboEditor::completeTyped(const QString &typed)
{
    // The keystroke makes the text before the caret (or the selection), the character and the
    // text after it. Completion takes over only when the caret would end up at the end of it.
    const bool replacing = m_edit->hasSelectedText();
    const int start = replacing ? m_edit->selectionStart() : m_edit->cursorPosition();
    const int after = replacing ? m_edit->selectionEnd() : start;
    if (after < m_edit->text().size())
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

bool ComboEditor::eventFilter(QObject *watched, QEvent *event)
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

void ComboEditor::markItemInList()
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

void ComboEditor::stepItem(int step)
{
    if (count() == 0)
        return;
    const int target = m_itemIndex < 0 ? 0 : std::clamp(m_itemIndex + step, 0, count() - 1);
    if (target == m_itemIndex)
        return;
    QComboBox::setCurrentIndex(target);
    takeChosenItem(target);
}

void ComboEditor::takeEditedText()
{
    m_itemIndex = -1;
    emit changed();
}

void ComboEditor::takeChosenItem(int index)
{
    takeChoice(itemText(index), index);
}

void ComboEditor::takeChoice(const QString &text, int index)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
    // All selected, the caret at the start, so that a long item shows its beginning.
    m_edit->setSelection(text.size(), -text.size());
    m_itemIndex = index;
    emit changed();
}

} // namespace quindle::ui

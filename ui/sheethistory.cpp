// The lineup window's undo history: every change of the sheet the user makes is a step of a
// QUndoStack holding what changed (core/sheetchange.h), so that Ctrl+Z brings back what a slip
// of the club list or a pick over a filled slot threw away.

#include "ui/dov2017_2.h"

#include "ui/toolkit/editbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>

using namespace quindle;
using namespace quindle::ui;

// One step: the change, and for typing the run it belongs to, which later keys of the same run
// merge into. Pushed after the change is made, so its first redo does nothing.
class SheetStep : public QUndoCommand
{
public:
    SheetStep(TForm1 *form, SheetChange change, int typingRun)
        : m_form(form)
        , m_change(std::move(change))
        , m_typingRun(typingRun)
    { }

    int typingRun() const { return m_typingRun; }

    int id() const override { return m_typingRun >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const SheetStep *>(other);
        if (next->m_typingRun != m_typingRun)
            return false;
        m_change.append(next->m_change);
        // Typing taken back to where it started is no step: the history drops it.
        setObsolete(m_change.isEmpty());
        return true;
    }
    void undo() override { m_form->applyStep(m_change, true); }
    void redo() override
    {
        if (m_done)
            m_form->applyStep(m_change, false);
        m_done = true;
    }

private:
    TForm1 *m_form;
    SheetChange m_change;
    int m_typingRun;
    bool m_done = false;
};

namespace {

enum class HistoryKey { None, Undo, Redo };

HistoryKey historyKey(const QKeyEvent *event)
{
    const QKeyCombination key = event->keyCombination();
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Z))
        return HistoryKey::Undo;
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
        || key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

QAction *historyAction(QWidget *window, const char *text, const char *name,
                       const QList<QKeySequence> &keys)
{
    auto *action = new QAction(QString::fromUtf8(text), window);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcuts(keys);
    action->setEnabled(false);
    window->addAction(action);
    return action;
}

} // namespace

void TForm1::createHistory()
{
    m_history = new QUndoStack(this);
    m_history->setUndoLimit(kHistoryLimit);
    m_recorded = sheetValues();

    // The window's menu entries and keys through the history, enabled while there is a step to
    // take. What the window holds beyond the history is kept as a step first.
    Undo = historyAction(this, "Отменить", "Undo", { QKeySequence(Qt::CTRL | Qt::Key_Z) });
    connect(Undo, &QAction::triggered, this, [this] {
        recordStep();
        m_history->undo();
    });
    connect(m_history, &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
    Redo = historyAction(
        this, "Вернуть", "Redo",
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    connect(Redo, &QAction::triggered, this, [this] {
        recordStep();
        m_history->redo();
    });
    connect(m_history, &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);

    // After the handlers of the same signals, which were connected first: a club choice is
    // recorded with the player texts it emptied.
    for (int n = 1; n <= kListFields; ++n) {
        WinComboBox *box = m_comboBoxes[n];
        connect(box, &WinComboBox::changed, this, [this, box, n] {
            // An item taken whole (chosen, stepped to, picked in the roster) is a step of its
            // own; anything else is typing.
            const bool chosen = !box->isEditorMade()
                || (box->itemIndex() >= 0 && box->lineEdit()->selectedText() == box->text());
            recordStep(chosen ? std::nullopt : std::optional(ControlRef { Kind::List, n }));
        });
    }
    for (int n = 1; n <= kTextFields; ++n)
        connect(m_edits[n], &EditBox::edited, this, [this, n] {
            recordStep(ControlRef { Kind::Text, n });
        });
    for (int n = 1; n <= kCheckBoxes; ++n)
        connect(m_checkBoxes[n], &QCheckBox::clicked, this, [this] { recordStep(); });

    // Typing into a field goes on until the focus leaves it.
    m_historyFocus
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
              if (m_typing && fieldOf(now) != m_typing)
                  m_typing.reset();
          });
    qApp->installEventFilter(this);
}

void TForm1::recordStep(std::optional<ControlRef> typedInto)
{
    const SheetValues now = sheetValues();
    SheetChange change = SheetChange::between(m_recorded, now);
    if (change.isEmpty())
        return;
    if (typedInto && m_typing != typedInto)
        ++m_typingRun;
    m_typing = typedInto;
    m_recorded = now;
    m_sessionAnswered = false;
    m_history->push(new SheetStep(this, std::move(change), typedInto ? m_typingRun : -1));
}

void TForm1::applyStep(const SheetChange &change, bool undo)
{
    SheetValues values = m_recorded;
    if (undo)
        change.undo(values);
    else
        change.redo(values);
    showSheet(values);
    m_recorded = values;
    m_typing.reset();
}

void TForm1::showSheet(const SheetValues &values)
{
    if (const QString club = QString::fromStdString(values.list[156]);
        ComboBox(156)->text() != club) {
        ComboBox(156)->setText(club);
        ComboBox156Change();
    }
    // A field that keeps its value is left alone: nothing to repaint, and a list keeps the item
    // its text was chosen from.
    for (int n = 1; n <= kListFields; ++n)
        if (const QString text = QString::fromStdString(values.list[n]);
            ComboBox(n)->text() != text)
            ComboBox(n)->setText(text);
    for (int n = 1; n <= kTextFields; ++n)
        if (const QString text = QString::fromStdString(values.text[n]); editBox(n)->text() != text)
            editBox(n)->setText(text); // the start of the text in view
    for (int n = 1; n <= kCheckBoxes; ++n)
        CheckBox(n)->setChecked(values.check[n]);
    updatePlayerMarks();
}

std::optional<ControlRef> TForm1::fieldOf(const QWidget *widget) const
{
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (const auto *box = qobject_cast<const WinComboBox *>(widget))
            if (const auto found = std::find(m_comboBoxes.begin(), m_comboBoxes.end(), box);
                found != m_comboBoxes.end())
                return ControlRef { Kind::List, int(found - m_comboBoxes.begin()) };
        if (const auto *box = qobject_cast<const EditBox *>(widget))
            if (const auto found = std::find(m_edits.begin(), m_edits.end(), box);
                found != m_edits.end())
                return ControlRef { Kind::Text, int(found - m_edits.begin()) };
    }
    return std::nullopt;
}

int TForm1::lastTypingRun() const
{
    const int index = m_history->index();
    return index > 0 ? static_cast<const SheetStep *>(m_history->command(index - 1))->typingRun()
                     : -1;
}

bool TForm1::fieldTakesKey(const QWidget *widget, bool undo) const
{
    const std::optional<ControlRef> field = fieldOf(widget);
    if (!field || field != m_typing)
        return false;
    const QLineEdit *edit = nullptr;
    if (field->kind == Kind::List)
        edit = m_comboBoxes[field->number]->isEditorMade() ? m_comboBoxes[field->number]->lineEdit()
                                                           : nullptr;
    else if (m_edits[field->number]->isEditorMade())
        edit = m_edits[field->number]->lineEdit();
    if (edit == nullptr)
        return false;
    return undo ? edit->isUndoAvailable() && lastTypingRun() == m_typingRun
                : edit->isRedoAvailable() && !m_history->canRedo();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (widget->window() != this)
        return false;
    const HistoryKey key = historyKey(static_cast<const QKeyEvent *>(event));
    if (key == HistoryKey::None || fieldTakesKey(widget, key == HistoryKey::Undo))
        return false;
    // Not the field's: the window's Undo or Redo takes the key.
    event->ignore();
    return true;
}

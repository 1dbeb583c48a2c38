#include "ui/toolkit/onelineedit.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace quindle::ui {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Files dragged from a file manager are for the window, not text for the field, even when the
// drag offers their names as text too.
bool carriesFiles(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

QString firstLine(const QString &text)
{
    return text.left(std::find_if(text.cbegin(), text.cend(), isLineBreak) - text.cbegin());
}

OneLineEdit::OneLineEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

OneLineEdit::OneLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{ }

void OneLineEdit::pasteFirstLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText())
        insert(firstLine(pasted));
}

void OneLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFirstLine(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void OneLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the primary selection where the system has one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFirstLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void OneLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard menu's Paste would take the clipboard's text whole. It is known by its text,
    // which QLineEdit builds from the same translation.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (!action->text().startsWith(pasteText))
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { pasteFirstLine(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void OneLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesFiles(event->mimeData()))
        event->ignore();
    else
        QLineEdit::dragEnterEvent(event);
}

void OneLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesFiles(event->mimeData()))
        event->ignore();
    else
        QLineEdit::dragMoveEvent(event);
}

void OneLineEdit::dropEvent(QDropEvent *event)
{
    if (carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    const QString dropped = event->mimeData()->text();
    const QString line = firstLine(dropped);
    if (line.size() == dropped.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData oneLine;
    oneLine.setText(line);
    QDropEvent trimmed(event->position(), event->possibleActions(), &oneLine, event->buttons(),
                       event->modifiers(), event->type());
    trimmed.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&trimmed);
    event->setDropAction(trimmed.dropAction());
    event->setAccepted(trimmed.isAccepted());
}

void OneLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // its own drop-down or context menu: the user is still at work here
    if (hasSelectedText())
        setSelection(selectionEnd(), -selectedText().size());
    else
        setCursorPosition(0);
}

} // namespace quindle::ui

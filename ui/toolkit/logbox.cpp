/*
 * Shows lines of text without an editor for as long as it can: while m_editor is null, the lines
 * live in m_lines and paintEvent() draws them where the editor would. A key, click, wheel turn,
 * drag, focus or a line that needs more than one row calls editor(), which makes the
 * QPlainTextEdit, moves the lines into it and covers the box. From then on m_lines stays empty,
 * and appending, clearing and reading go to the editor. Events that still reach the box pass
 * through the relay.
 */
#include "ui/toolkit/logbox.h"

#include "ui/toolkit/accessibletextbox.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace quindle::ui {

namespace {

QAccessibleInterface *accessibleLogBoxFactory(const QString &className, QObject *object)
{
    // Qt asks with the names of other classes too; null leaves those to their own factories, and
    // makes the casts below hold.
    if (className != QLatin1String(LogBox::staticMetaObject.className()))
        return nullptr;
    return new AccessibleTextBox(
        static_cast<LogBox *>(object),
        [](const QWidget *box) { return static_cast<const LogBox *>(box)->toPlainText(); },
        [](QWidget *box) -> QWidget * { return static_cast<LogBox *>(box)->editor(); });
}

// The editor's layout of its text: the document's margin around the lines, and each line with
// its leading, at the document's default text option.
constexpr qreal kDocumentMargin = 4;

QTextOption editorTextOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

// Lays `text` out as the editor lays out one block in `width`; false when it takes more than
// one row.
bool layOutLine(QTextLayout &layout, qreal width)
{
    layout.setTextOption(editorTextOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(width - 2 * kDocumentMargin);
    line.setPosition(QPointF(kDocumentMargin, 0));
    // A second line is valid only when text is left over from the first. With a width of 200 the
    // row has 200 - 2 * 4 = 192 to fill.
    const bool oneRow = !layout.createLine().isValid();
    layout.endLayout();
    return oneRow;
}

// Line breaks and tabs are refused, as layOutLine() measures just one block of plain text; such a
// line makes the editor.
bool plainLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

LogBox::LogBox(QWidget *parent)
    : QFrame(parent)
{
    static const bool accessible = (QAccessible::installFactory(accessibleLogBoxFactory), true);
    Q_UNUSED(accessible);
    // The editor's frame and focus.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor); // the editor's, over its text
}

LogBox::~LogBox() = default;

QPlainTextEdit *LogBox::editor()
{
    if (m_editor)
        return m_editor;
    m_editor = new QPlainTextEdit(this);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_editor->setWordWrapMode(QTextOption::WordWrap);
    // With no scroll bar to narrow the text, the width that fits() measures holds for the editor
    // too.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setTabChangesFocus(true);
    appendToEditor(m_lines);
    m_lines.clear();
    // Last, because standIn() paints the editor once to settle it, and the text and options must
    // be in place by then.
    EditorRelay::standIn(this, m_editor);
    return m_editor;
}

// The program's lines are no edit of the user's: the editor's undo never takes them away, and
// cannot reach past them either, as the text before them is no longer what the user left.
void LogBox::appendToEditor(const QStringList &lines)
{
    QTextDocument *document = m_editor->document();
    document->setUndoRedoEnabled(false); // which empties the undo history
    for (const QString &line : lines)
        m_editor->appendPlainText(line);
    document->setUndoRedoEnabled(true);
}

void LogBox::appendPlainText(const QString &line)
{
    if (m_editor) {
        appendToEditor({ line });
        return;
    }
    // The lines before it fit already.
    m_lines.append(line);
    // editor() takes over what m_lines holds, so the new line has to be in it already.
    if (!fits(line))
        editor();
    else
        update();
}

void LogBox::clear()
{
    if (m_editor) {
        // Once made, the editor stays, even when emptied.
        m_editor->clear();
    } else if (!m_lines.isEmpty()) {
        m_lines.clear();
        update();
    }
}

QString LogBox::toPlainText() const
{
    // Just one of the two holds the text; lines "a" and "b" read as "a\nb" from either.
    return m_editor ? m_editor->toPlainText() : m_lines.join(u'\n');
}

bool LogBox::fits(const QString &line) const
{
    if (!plainLine(line))
        return false;
    QTextLayout layout(line, font());
    return layOutLine(layout, contentsRect().width());
}

bool LogBox::linesFit() const
{
    // A new width can wrap any line, so all are measured again; with no lines this is true and no
    // editor is made.
    return std::all_of(m_lines.cbegin(), m_lines.cend(),
                       [this](const QString &line) { return fits(line); });
}

// The lines as the editor shows them, scrolled to the top and without a caret.
void LogBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_editor)
        return;
    const QRect view = contentsRect();
    QPainter painter(this);
    painter.fillRect(view, palette().brush(QPalette::Base));
    painter.setClipRect(view & event->rect());
    painter.setPen(palette().color(QPalette::Text));
    qreal top = kDocumentMargin;
    for (const QString &text : std::as_const(m_lines)) {
        if (top > view.height())
            break;
        QTextLayout layout(text, font());
        layOutLine(layout, view.width());
        layout.draw(&painter, QPointF(view.x(), view.y() + top));
        // The height includes the leading set in layOutLine(): rows 14 high start at 4, 18 and 32.
        top += layout.lineAt(0).height();
    }
}

void LogBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_editor)
        m_editor->setGeometry(rect());
    else if (!linesFit())
        editor();
}

void LogBox::focusInEvent(QFocusEvent *event)
{
    EditorRelay::handFocus(this, editor(), event);
}

void LogBox::passOn(QEvent *event, const QPoint &at)
{
    if (m_relay.returning(event))
        return;
    // Making the editor comes after the check above, and before the mapping, which needs its
    // viewport in place.
    QWidget *target = editor()->viewport();
    const QPoint local = target->mapFrom(this, at);
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWheelEvent passed(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        m_relay.handOn(target, &passed);
        break;
    }
    case QEvent::ContextMenu: {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        QContextMenuEvent passed(menu->reason(), local, menu->globalPos(), menu->modifiers());
        m_relay.handOn(target, &passed);
        break;
    }
    case QEvent::DragEnter: {
        // From the next move on, the drag goes to the editor itself.
        auto *drag = static_cast<QDragEnterEvent *>(event);
        QDragEnterEvent passed(local, drag->possibleActions(), drag->mimeData(), drag->buttons(),
                               drag->modifiers());
        m_relay.handOn(target, &passed);
        // The drag's source gets its answer from the original event, so the copy's action and
        // acceptance are carried back.
        drag->setDropAction(passed.dropAction());
        event->setAccepted(passed.isAccepted());
        break;
    }
    default:
        m_relay.handOn(m_editor, event);
        // Accepted whatever the editor did: a key it left has already gone up through the box, and
        // would otherwise reach the window twice.
        event->accept();
        break;
    }
}

void LogBox::passMouse(QMouseEvent *event)
{
    m_relay.passMouse(this, event, [this] {
        // This call also makes the editor, so m_editor is set for the next line.
        editor()->setFocus(Qt::MouseFocusReason);
        return m_editor->viewport();
    });
}

void LogBox::mousePressEvent(QMouseEvent *event)
{
    passMouse(event);
}

// Qt sends the moves and the release to the widget that was pressed, which is still the box after
// the editor covers it.
void LogBox::mouseMoveEvent(QMouseEvent *event)
{
    passMouse(event);
}

void LogBox::mouseReleaseEvent(QMouseEvent *event)
{
    passMouse(event);
}

void LogBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    passMouse(event);
}

void LogBox::wheelEvent(QWheelEvent *event)
{
    passOn(event, event->position().toPoint());
}

void LogBox::keyPressEvent(QKeyEvent *event)
{
    // A key has no place; the point goes unused, and the event is handed to the editor, not its
    // viewport.
    passOn(event, QPoint());
}

void LogBox::contextMenuEvent(QContextMenuEvent *event)
{
    passOn(event, event->pos());
}

void LogBox::dragEnterEvent(QDragEnterEvent *event)
{
    passOn(event, event->position().toPoint());
}

} // namespace quindle::ui

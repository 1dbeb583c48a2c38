/*
 * Draws a one-line edit field from a stored string until something needs the real edit box, then
 * makes that as a child and works through it. While there is no child, the text lives in m_text
 * and paintEvent() draws it where textOrigin() says; afterwards the child holds the text, and
 * getters, setters and events go to it. editor() is the one place that makes the child, and
 * nothing here turns back from it. Events reach the child through m_relay, whose returning() must
 * be asked first, since what the child ignores can climb back to this box.
 */
#include "ui/toolkit/editbox.h"

#include "ui/toolkit/accessibletextbox.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/onelineedit.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace quindle::ui {

namespace {

// Qt asks with the class names along an object's inheritance, so the casts are reached only for an
// EditBox. Reading the text through the first function leaves the edit box unmade; the second
// function makes it.
QAccessibleInterface *accessibleEditBoxFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(EditBox::staticMetaObject.className()))
        return nullptr;
    return new AccessibleTextBox(
        static_cast<EditBox *>(object),
        [](const QWidget *box) { return static_cast<const EditBox *>(box)->text(); },
        [](QWidget *box) -> QWidget * { return static_cast<EditBox *>(box)->lineEdit(); });
}

// Whether the edit box shows `text` as it is: it shows control characters and line separators
// as spaces.
bool shownAsIs(const QString &text)
{
    // A tab passes, so "a\tb" is painted here, while "a\nb" is left to the edit box.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter;
    });
}

} // namespace

EditBox::EditBox(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    // The static runs the installation once for the process, however many boxes are made.
    static const bool accessible = (QAccessible::installFactory(accessibleEditBoxFactory), true);
    Q_UNUSED(accessible);
    // As QLineEdit.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setAcceptDrops(true);
    m_text.truncate(m_maxLength);
}

EditBox::~EditBox() = default;

// Makes the edit box on the first call and returns the same one after that. The length limit goes
// in before the text, and m_text is emptied once the text is handed over, so that only one copy
// counts. standIn() comes last, because it shows and renders the edit box as set up here.
OneLineEdit *EditBox::editor()
{
    if (m_editor)
        return m_editor;
    m_editor = new OneLineEdit(this);
    m_editor->setMaxLength(m_maxLength);
    m_editor->setAlignment(m_alignment);
    m_editor->setText(m_text);
    m_editor->setCursorPosition(0);
    m_text.clear();
    connect(m_editor, &QLineEdit::textEdited, this, &EditBox::edited);
    EditorRelay::standIn(this, m_editor);
    return m_editor;
}

QLineEdit *EditBox::lineEdit()
{
    return editor();
}

QString EditBox::text() const
{
    return m_editor ? m_editor->text() : m_text;
}

void EditBox::setText(const QString &text)
{
    if (m_editor) {
        m_editor->setText(text);
        m_editor->setCursorPosition(0);
        return;
    }
    // Cut before comparing: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // repaints nothing.
    const QString kept = text.left(m_maxLength);
    if (kept == m_text)
        return;
    m_text = kept;
    if (!textOrigin(contentsRect()))
        editor();
    else
        update();
}

void EditBox::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    if (m_editor)
        m_editor->setAlignment(alignment);
    else
        update();
}

void EditBox::setMaxLength(int length)
{
    m_maxLength = length;
    if (m_editor) {
        m_editor->setMaxLength(length);
    } else if (m_text.size() > length) {
        m_text.truncate(length);
        update();
    }
}

// As QLineEdit::initStyleOption().
QStyleOptionFrame EditBox::frameOption() const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

std::optional<QPoint> EditBox::textOrigin(const QRect &contents) const
{
    if (!shownAsIs(m_text))
        return std::nullopt;
    QStyleOptionFrame option = frameOption();
    option.rect = contents;
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = std::max(metrics.boundingRect(m_text).height(), metrics.height());
    // An odd spare pixel goes above the text: height 20 and text height 15 give (20 - 15 + 1) / 2
    // = 3.
    int top = r.y() + (r.height() - textHeight + 1) / 2;
    if (m_alignment & Qt::AlignBottom)
        top = r.y() + r.height() - textHeight - kLineEditVerticalMargin;
    else if (m_alignment & Qt::AlignTop)
        top = r.y() + kLineEditVerticalMargin;
    const int width = r.width() - 2 * kLineEditHorizontalMargin;
    // As the edit box scrolls a text that fits: by the alignment.
    const QTextLine line = lineLayout(font(), m_text, layoutDirection()).lineAt(0);
    const int used = qRound(line.naturalTextWidth()) + 1;
    if (used > width)
        return std::nullopt;
    // In a right-to-left layout, left and right change places here unless the alignment is
    // absolute.
    const Qt::Alignment horizontal
        = QStyle::visualAlignment(layoutDirection(), m_alignment) & Qt::AlignHorizontal_Mask;
    // Scroll is zero or negative for a text with room to spare, which moves it right. With used 40
    // and width 100, right alignment gives -59 and centring gives -30.
    int scroll = 0;
    if (horizontal & Qt::AlignRight)
        scroll = used - width + 1;
    else if (horizontal & Qt::AlignHCenter)
        scroll = (used - width) / 2;
    // Keeps the baseline at top plus the font's own ascent when a substitute font makes the line
    // taller: with top 5, line ascent 14 and font ascent 11, the line starts at 2 and its baseline
    // stays at 16.
    return QPoint(r.x() + kLineEditHorizontalMargin - scroll,
                  top - (qRound(line.ascent()) - metrics.ascent()));
}

// The box as the edit box paints itself without the focus: its panel and frame, and its text.
void EditBox::paintEvent(QPaintEvent *)
{
    if (m_editor)
        return;
    QPainter painter(this);
    const QStyleOptionFrame option = frameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    if (m_text.isEmpty())
        return;
    const std::optional<QPoint> origin = textOrigin(contentsRect());
    if (!origin) { // the font or style changed, and the text no longer fits
        // Queued, so that no child is made and shown in the middle of painting. Several such calls
        // do no harm, as editor() makes only one, and a call still waiting when the box is
        // destroyed is dropped.
        QMetaObject::invokeMethod(
            this, [this] { editor(); }, Qt::QueuedConnection);
        return;
    }
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &option, this));
    painter.setPen(palette().color(QPalette::Text));
    lineLayout(font(), m_text, layoutDirection()).lineAt(0).draw(&painter, *origin);
}

void EditBox::resizeEvent(QResizeEvent *)
{
    if (m_editor)
        m_editor->setGeometry(rect());
    else if (!m_text.isEmpty() && !textOrigin(contentsRect()))
        editor();
}

void EditBox::focusInEvent(QFocusEvent *event)
{
    // editor() runs while the box still has the focus, so standIn() sets no focus proxy;
    // handFocus() sets it after passing on the focus with its reason.
    EditorRelay::handFocus(this, editor(), event);
}

void EditBox::keyPressEvent(QKeyEvent *event)
{
    if (m_relay.returning(event))
        return;
    m_relay.handOn(editor(), event);
    // A key the edit box ignores has already gone up through this box to its parents during
    // handOn(). Accepting it here keeps it from going up a second time.
    event->accept();
}

void EditBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_relay.returning(event))
        return;
    m_relay.handOn(editor(), event);
    event->accept();
}

void EditBox::passMouse(QMouseEvent *event)
{
    // The function runs only for a press or double click; moves and the release go to the target
    // kept from then.
    m_relay.passMouse(this, event, [this] {
        editor()->setFocus(Qt::MouseFocusReason);
        return m_editor;
    });
}

void EditBox::mousePressEvent(QMouseEvent *event)
{
    passMouse(event);
}

void EditBox::mouseMoveEvent(QMouseEvent *event)
{
    passMouse(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent *event)
{
    passMouse(event);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    passMouse(event);
}

void EditBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_relay.returning(event))
        return;
    // The position needs no mapping, because the edit box fills the box from its top left corner.
    QContextMenuEvent passed(event->reason(), event->pos(), event->globalPos(), event->modifiers());
    m_relay.handOn(editor(), &passed);
}

void EditBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_relay.returning(event))
        return;
    // From the next move on, the drag goes to the edit box itself; files it leaves to the window.
    QDragEnterEvent passed(event->position().toPoint(), event->possibleActions(), event->mimeData(),
                           event->buttons(), event->modifiers());
    m_relay.handOn(editor(), &passed);
    // The edit box answered on the copy, so its answer is carried back to the event the drag's
    // source hears from.
    event->setDropAction(passed.dropAction());
    event->setAccepted(passed.isAccepted());
}

} // namespace quindle::ui

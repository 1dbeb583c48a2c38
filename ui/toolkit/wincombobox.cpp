#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/accessiblecombobox.h"
#include "ui/toolkit/comboeditor.h"
#include "ui/toolkit/linetext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionComboBox>
#include <QTextLayout>

#include <algorithm>
#include <vector>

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
    // What QComboBox asks of the style for the widest item.
    const QFontMetrics metrics = fontMetrics();
    int width = 7 * metrics.horizontalAdvance(u'x');
    for (const QString &item : m_items)
        width = std::max(width, metrics.horizontalAdvance(item));
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, metrics.height()),
                                     this);
}

QSize WinComboBox::minimumSizeHint() const
{
    return m_editor ? m_editor->minimumSizeHint() : sizeHint();
}

void WinComboBox::forward(QEvent *event)
{
    static_cast<QObject *>(editor())->event(event);
}

bool WinComboBox::event(QEvent *event)
{
    // Shortcuts the edit field claims (Ctrl+A, Home, ...) are asked of the focused widget.
    if (event->type() == QEvent::ShortcutOverride && (m_editor || m_closedFocus)) {
        forward(event);
        return true;
    }
    // The pointer shows where a click would go, as over the working box: a text cursor over the
    // edit field, the arrow over the button.
    if ((event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) && !m_editor) {
        const QStyleOptionComboBox box = closedOption();
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &box,
                                                    QStyle::SC_ComboBoxEditField, this);
        const QPoint at = static_cast<QHoverEvent *>(event)->position().toPoint();
        setCursor(field.contains(at) ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    return QWidget::event(event);
}

void WinComboBox::paintEvent(QPaintEvent *)
{
    if (!m_editor)
        paintClosed();
}

// The closed box as QComboBox and its frameless QLineEdit paint it, the caret at the start.
void WinComboBox::paintClosed()
{
    QPainter painter(this);
    const QStyleOptionComboBox box = closedOption();
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    paintFrame(painter, box);
    if (!paintFieldPicture(painter, box, field))
        paintField(painter, field);
    if (m_closedFocus && m_caretShown)
        paintCaret(painter, field);
}

QStyleOptionComboBox WinComboBox::closedOption() const
{
    QStyleOptionComboBox box;
    box.initFrom(this);
    box.editable = true;
    box.frame = true;
    box.subControls = QStyle::SC_All;
    box.activeSubControls = QStyle::SC_None;
    box.currentText = m_text;
    return box;
}

// The box without its field.
void WinComboBox::paintFrame(QPainter &painter, const QStyleOptionComboBox &box)
{
    painter.setPen(palette().color(QPalette::Text));
    style()->drawComplexControl(QStyle::CC_ComboBox, &box, &painter, this);
    // Under the field, as in a made box, whose edit field covers the frame's inner line.
    if (m_marked)
        ComboEditor::paintMarkFrame(painter, rect());
}

// The edit field: its panel and the text.
void WinComboBox::paintField(QPainter &painter, const QRect &field)
{
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.rect = field;
    panel.lineWidth = 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    if (!m_text.isEmpty())
        paintText(painter, field);
    if (m_stale)
        ComboEditor::paintStaleLine(painter, field);
}

namespace {

struct ClosedLook
{
    int font;
    QSize size;
    uint state;
    qint64 palette;
    bool marked;
    bool stale;
    qreal ratio;
    QPoint shift; // in 64ths of a device pixel
    QString text;

    bool operator==(const ClosedLook &) const = default;
};

size_t qHash(const ClosedLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.font, look.size.width(), look.size.height(), look.state,
                      look.palette, look.marked, look.stale, look.ratio, look.shift.x(),
                      look.shift.y(), look.text);
}

// What is kept of a look: its field's device pixels, and where they start from the box's origin.
struct FieldPicture
{
    QPixmap pixels;
    QPoint at;
};

// The looks kept for every box. Emptied as the application ends, before the fonts and pictures
// they hold may no longer be released.
struct KeptLooks
{
    // Fonts compare cheaply, their keys do not; each font the boxes use gets a number.
    std::vector<QFont> fonts;
    // A look whose field lets the background through is kept as a null picture.
    QHash<ClosedLook, FieldPicture> pictures;
    qsizetype bytes = 0;
};

KeptLooks &keptLooks()
{
    static KeptLooks *const kept = [] {
        qAddPostRoutine([] { keptLooks() = {}; });
        return new KeptLooks;
    }();
    return *kept;
}

} // namespace

// Looks the program sets and the user types come and go: a few MB of them are kept.
constexpr qsizetype kMaxPictureBytes = 4 << 20;
constexpr qsizetype kMaxLooks = 4096;

// A window's boxes show few different fields ("роль" in a 42-pixel box, "ПБ" in a 37-pixel
// one, ...), and drawing the text is most of what painting a closed box costs. The edit field
// covers what lies under it, so its pixels are the same wherever the box stands: each look is
// painted once, in a whole box on its own, and its field is copied from then on. (Not the whole
// box: its rounded corners and button let the background through in more than one layer, which
// a copy would blend a shade differently.) A look whose field lets anything show through is
// never copied: returns false, and the field is to be painted.
//
// At a scale such as 1.5 a box can start part of the way into a device pixel, and where the style
// and the text round to depends on that part; a look is painted from the same part of a pixel as
// the box it is copied into, so it has the pixels the made box's edit field would have there.
bool WinComboBox::paintFieldPicture(QPainter &painter, const QStyleOptionComboBox &box,
                                    const QRect &field)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale)
        return false;
    const qreal ratio = painter.device()->devicePixelRatio();
    const QPoint origin = (device.map(QPointF(0, 0)) * 64).toPoint();
    const QPoint shift((origin.x() % 64 + 64) % 64, (origin.y() % 64 + 64) % 64);
    const QPointF fraction = QPointF(shift) / 64; // of a device pixel

    KeptLooks &kept = keptLooks();
    auto &fonts = kept.fonts;
    auto font = std::find(fonts.begin(), fonts.end(), this->font());
    if (font == fonts.end())
        font = fonts.insert(fonts.end(), this->font());
    const ClosedLook look { int(font - fonts.begin()),
                            size(),
                            uint(box.state),
                            palette().cacheKey(),
                            m_marked,
                            m_stale,
                            ratio,
                            shift,
                            m_text };
    auto found = kept.pictures.constFind(look);
    if (found == kept.pictures.constEnd()) {
        const QRect pixels
            = QRectF(fraction + QPointF(field.topLeft()) * ratio, QSizeF(field.size()) * ratio)
                  .toAlignedRect();
        FieldPicture picture { paintPicture(box, field, ratio, fraction, pixels),
                               pixels.topLeft() };
        const qsizetype bytes = picture.pixels.width() * qsizetype(picture.pixels.height()) * 4;
        if (kept.pictures.size() >= kMaxLooks || kept.bytes + bytes > kMaxPictureBytes) {
            kept.pictures.clear();
            kept.bytes = 0;
        }
        kept.bytes += bytes;
        found = kept.pictures.insert(look, std::move(picture));
    }
    if (found->pixels.isNull())
        return false;
    // The picture's first pixel is the device pixel `at` from the one the box's origin falls in.
    painter.drawPixmap((QPointF(found->at) - fraction) / ratio, found->pixels);
    return true;
}

// Paints the box whole, its origin `shift` device pixels into the first, and takes the `pixels`
// of its field; a null picture where any of them lets the background through.
QPixmap WinComboBox::paintPicture(const QStyleOptionComboBox &box, const QRect &field, qreal ratio,
                                  QPointF shift, const QRect &pixels)
{
    QImage whole((QSizeF(size()) * ratio).toSize() + QSize(2, 2),
                 QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.translate(shift / ratio);
    painter.setFont(this->font());
    painter.setLayoutDirection(layoutDirection());
    paintFrame(painter, box);
    paintField(painter, field);
    painter.end();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qAlpha(line[x]) != 255)
                return {};
        }
    }
    QPixmap picture = QPixmap::fromImage(whole.copy(pixels));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// Where the edit field places its text's line, scrolled to the start.
QPoint WinComboBox::textPosition(const QRect &field, const QTextLine &line) const
{
    constexpr int kHorizontalMargin = 2; // QLineEdit's, either side of the text
    const QFontMetrics metrics = fontMetrics();
    // The edit field rounds the line's ascent where it places the line.
    const int top = field.y() + (field.height() - metrics.height() + 1) / 2;
    return { field.x() + kHorizontalMargin, top - (qRound(line.ascent()) - metrics.ascent()) };
}

void WinComboBox::paintText(QPainter &painter, const QRect &field)
{
    painter.save();
    painter.setClipRect(field);
    painter.setPen(m_marked ? ComboEditor::markColor() : palette().color(QPalette::Text));
    const QTextLine line = lineLayout(font(), m_text, layoutDirection()).lineAt(0);
    line.draw(&painter, textPosition(field, line));
    painter.restore();
}

// The edit field's caret at the start of the text, drawn as the edit field draws it.
void WinComboBox::paintCaret(QPainter &painter, const QRect &field)
{
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.rect = field;
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    painter.save();
    painter.setClipRect(field);
    painter.setPen(m_marked ? ComboEditor::markColor() : palette().color(QPalette::Text));
    const QTextLayout &layout = lineLayout(font(), m_text, layoutDirection());
    layout.drawCursor(&painter, textPosition(field, layout.lineAt(0)), 0, width);
    painter.restore();
}

void WinComboBox::resizeEvent(QResizeEvent *)
{
    if (m_editor)
        m_editor->setGeometry(rect());
}

void WinComboBox::focusInEvent(QFocusEvent *event)
{
    // Activating the window moves no caret and selects nothing; any other focus may.
    if (!m_editor && event->reason() == Qt::ActiveWindowFocusReason)
        setClosedFocus(true);
    else
        forward(event);
}

void WinComboBox::focusOutEvent(QFocusEvent *event)
{
    if (m_editor)
        forward(event);
    else
        setClosedFocus(false);
}

void WinComboBox::setClosedFocus(bool focused)
{
    if (focused == m_closedFocus)
        return;
    m_closedFocus = focused;
    m_caretShown = focused;
    // The caret blinks as the edit field's does: shown at once, then every half flash time.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (focused && flashTime >= 2)
        m_caretBlink.start(flashTime / 2, this);
    else
        m_caretBlink.stop();
    update();
}

void WinComboBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_caretBlink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update();
}

void WinComboBox::keyPressEvent(QKeyEvent *event)
{
    forward(event);
}

void WinComboBox::keyReleaseEvent(QKeyEvent *event)
{
    if (m_editor)
        forward(event);
    else
        event->ignore();
}

void WinComboBox::inputMethodEvent(QInputMethodEvent *event)
{
    forward(event);
}

QVariant WinComboBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // An input method asking about the focused box is working with its edit field. (So is the
    // window placing a context menu the keyboard asked for.)
    if (!m_editor && m_closedFocus)
        const_cast<WinComboBox *>(this)->editor();
    return m_editor ? m_editor->inputMethodQuery(query) : QWidget::inputMethodQuery(query);
}

void WinComboBox::forwardMouse(QMouseEvent *event)
{
    m_relay.passMouse(this, event, [this, event] {
        editor();
        QWidget *target = childAt(event->position().toPoint());
        return target ? target : m_editor;
    });
}

// Mouse events reach the box itself only before its editor covers it (the press that makes it
// and what follows while the button is held), or when sent to it directly.
void WinComboBox::mousePressEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseMoveEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardMouse(event);
}

void WinComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_editor || m_closedFocus)
        forward(event);
    else
        event->ignore(); // the wheel steps only the box that has the focus
}

void WinComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    forward(event);
}

void WinComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    // From the next move on, the drag goes to the edit field itself.
    QLineEdit *edit = lineEdit();
    QDragEnterEvent passed(edit->mapFrom(this, event->position().toPoint()),
                           event->possibleActions(), event->mimeData(), event->buttons(),
                           event->modifiers());
    // Straight to the edit field: sent, a drag event would go to the drag's target, which may be
    // this box, and what the edit field leaves goes up to the window from here.
    static_cast<QObject *>(edit)->event(&passed);
    event->setDropAction(passed.dropAction());
    event->setAccepted(passed.isAccepted());
}

void WinComboBox::dropEvent(QDropEvent *event)
{
    QLineEdit *edit = lineEdit();
    QDropEvent passed(edit->mapFrom(this, event->position()), event->possibleActions(),
                      event->mimeData(), event->buttons(), event->modifiers());
    static_cast<QObject *>(edit)->event(&passed);
    event->setDropAction(passed.dropAction());
    event->setAccepted(passed.isAccepted());
}

} // namespace quindle::ui

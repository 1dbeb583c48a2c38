// WinComboBox painting itself before its editor is made: the closed box as the made one shows
// it, and the caret it shows itself while it has the focus its window gave it.

#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/comboeditor.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/onelineedit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionComboBox>
#include <QTextLayout>

namespace quindle::ui {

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

// Where the edit field places its text's line, scrolled to the start.
QPoint WinComboBox::textPosition(const QRect &field, const QTextLine &line) const
{
    const QFontMetrics metrics = fontMetrics();
    // The edit field rounds the line's ascent where it places the line.
    const int top = field.y() + (field.height() - metrics.height() + 1) / 2;
    return { field.x() + kLineEditHorizontalMargin,
             top - (qRound(line.ascent()) - metrics.ascent()) };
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

} // namespace quindle::ui

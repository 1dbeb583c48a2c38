#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QFont;
class QPainter;
class QTextLayout;

namespace quindle::ui {

// Texts of one line (captions, labels, the lists' texts) laid out once and drawn from then on.
// A window repeats few texts ("роль", "ПБ", "подбор", ...), and laying a text out is most of
// what drawing it costs.

// `text` laid out on one line in `font`, as QPainter::drawText lays out a text that it does not
// wrap. The layout is kept for the life of the program; the reference holds until the next call.
const QTextLayout &lineLayout(const QFont &font, const QString &text,
                              Qt::LayoutDirection direction = Qt::LeftToRight);

// Draws `text` in `rect` as painter.drawText(rect, flags, text) draws it, to the pixel. A text
// of more than one line, with a tab, an ampersand or another control character, with flags that
// wrap or expand, or a painter that lays out right to left is left to QPainter::drawText.
void drawLineText(QPainter &painter, const QRect &rect, int flags, const QString &text);

// What QFontMetrics(font).boundingRect(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, text)
// gives for a text of one line: its size as a label sizes itself to it.
QSize lineTextSize(const QFont &font, const QString &text);

// What QFontMetrics(font).horizontalAdvance(text) gives for a text of one line.
int lineTextWidth(const QFont &font, const QString &text);

} // namespace quindle::ui

#include "ui/toolkit/linetext.h"

#include "ui/toolkit/keptcache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace quindle::ui {

namespace {

// A text laid out in one font (as fontNumber() tells fonts apart; that ignores the resolution,
// so only fonts sized in pixels are kept, see plainLine()) and one direction.
struct LaidOut
{
    int font;
    Qt::LayoutDirection direction;
    QString text;

    bool operator==(const LaidOut &) const = default;
};

size_t qHash(const LaidOut &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, int(key.direction), key.text);
}

// Texts the program sets and the user types come and go, and a layout costs tens of bytes a
// character. A window shows a few hundred texts: a few thousand are kept, counted in characters,
// each layout as at least 64.
constexpr qsizetype kMaxCharacters = 256 * 1024;
constexpr qsizetype kLeastCharacters = 64;

// Whether `text` is drawn as one line without anything QPainter::drawText would change in it
// first: no line break, tab, mnemonic or length variant, in a font whose layout does not depend
// on the device.
bool plainLine(const QFont &font, const QString &text)
{
    if (font.pixelSize() <= 0)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == u'&' || c == QChar(0x9c) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// Flags with which QPainter::drawText lays out or measures a line otherwise; a text drawn with
// any of them is left to it. (Mnemonics need an ampersand and tabs to expand a tab, which
// plainLine() refuses; a line that is not wrapped keeps its trailing spaces anyway.)
constexpr int kOwnFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced
    | Qt::TextLongestVariant | Qt::TextDontPrint | Qt::AlignJustify;

Qt::LayoutDirection direction(const QPainter &painter, int flags)
{
    if (flags & Qt::TextForceRightToLeft)
        return Qt::RightToLeft;
    if (flags & Qt::TextForceLeftToRight)
        return Qt::LeftToRight;
    return painter.layoutDirection();
}

} // namespace

const QTextLayout &lineLayout(const QFont &font, const QString &text, Qt::LayoutDirection direction)
{
    const LaidOut key { fontNumber(font), direction, text };
    return programCache<LaidOut, QTextLayout, kMaxCharacters>().get(
        key,
        [&] {
            // As QPainter::drawText lays out a line it does not wrap: trailing spaces count, and
            // the line is as wide as it needs.
            auto layout = std::make_unique<QTextLayout>(text, font);
            QTextOption option = layout->textOption();
            option.setTextDirection(direction);
            option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
            layout->setTextOption(option);
            layout->setCacheEnabled(true);
            layout->beginLayout();
            layout->createLine().setLineWidth(0x01000000);
            layout->endLayout();
            return layout;
        },
        [](const QTextLayout &layout) {
            return std::max(qsizetype(layout.text().size()), kLeastCharacters);
        });
}

void drawLineText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return; // QPainter::drawText draws nothing either
    const QFont font = painter.font();
    if ((flags & kOwnFlags) || direction(painter, flags) != Qt::LeftToRight
        || !plainLine(font, text)) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QTextLine line = lineLayout(font, text).lineAt(0);
    // Placed and clipped as QPainter::drawText places and clips one line.
    const QRectF r(rect);
    const qreal width = line.naturalTextWidth();
    const qreal height = line.height();
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    qreal boundsX = 0;
    if (flags & Qt::AlignRight)
        boundsX = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        boundsX = (r.width() - width) / 2;
    const bool clip = !(flags & Qt::TextDontClip)
        && !r.contains(QRectF(r.x() + boundsX, r.y() + y, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const qreal advance = line.horizontalAdvance();
    qreal x = 0;
    if (flags & Qt::AlignRight)
        x = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - advance) / 2;
    line.draw(&painter, QPointF(r.x() + x, r.y() + y));
    if (clip)
        painter.restore();
}

QSize lineTextSize(const QFont &font, const QString &text)
{
    if (text.isEmpty() || !plainLine(font, text))
        return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), 0, text).size();
    const QTextLine line = lineLayout(font, text).lineAt(0);
    return QRectF(0, 0, line.naturalTextWidth(), line.height()).toAlignedRect().size();
}

int lineTextWidth(const QFont &font, const QString &text)
{
    if (!plainLine(font, text))
        return QFontMetrics(font).horizontalAdvance(text);
    return text.isEmpty() ? 0 : qRound(lineLayout(font, text).lineAt(0).horizontalAdvance());
}

} // namespace quindle::ui

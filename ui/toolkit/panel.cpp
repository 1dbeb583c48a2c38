#include "ui/toolkit/panel.h"

#include "ui/toolkit/linetext.h"

#include <QPainter>

namespace quindle::ui {

Panel::Panel(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{
    setAccessibleName(caption);
}

void Panel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    if (m_color)
        painter.fillRect(r, *m_color);
    // Raised bevel: light along the top and left, shadow along the bottom and right, each a
    // one-pixel rectangle (filled, which is far cheaper than drawing a line with a pen).
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    painter.fillRect(QRect(r.topLeft(), r.topRight()), light);
    painter.fillRect(QRect(r.topLeft(), r.bottomLeft()), light);
    painter.fillRect(QRect(r.bottomLeft(), r.bottomRight()), dark);
    painter.fillRect(QRect(r.topRight(), r.bottomRight()), dark);
    painter.setPen(palette().color(QPalette::WindowText));
    drawLineText(painter, r.adjusted(1, 2, -1, -1), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

} // namespace quindle::ui

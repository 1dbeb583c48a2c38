#include "ui/toolkit/panel.h"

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
    // Raised bevel: light along the top and left, shadow along the bottom and right.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r.adjusted(1, 2, -1, -1), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

} // namespace quindle::ui

#include "ui/toolkit/evengrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

namespace quindle::ui {

void EvenGridTable::paintEvent(QPaintEvent *event)
{
    const qreal ratio = viewport()->devicePixelRatio();
    const bool drawnHere = ratio != std::floor(ratio);
    // The scale is the screen's and seldom changes: the switch costs one more paint when it does.
    if (showGrid() == drawnHere)
        setShowGrid(!drawnHere);
    QTableWidget::paintEvent(event);
    if (!drawnHere)
        return;

    // Qt's grid: the last pixel of each row and column, across the rows and columns there are,
    // in the style's colour; here with a cosmetic pen, one pixel of the screen at any scale.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    painter.setPen(QPen(color, 0, gridStyle()));
    const int right = horizontalHeader()->length() - horizontalHeader()->offset();
    const int bottom = verticalHeader()->length() - verticalHeader()->offset();
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column) || columnWidth(column) == 0)
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, 0, x, bottom - 1);
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowHidden(row) || rowHeight(row) == 0)
            continue;
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(0, y, right - 1, y);
    }
}

} // namespace quindle::ui

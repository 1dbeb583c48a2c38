/*
 * Draws a cell either straight through QStyledItemDelegate or by copying a cached picture. paint()
 * completes the style option, tests whether the cell is plain and, if so, looks it up by key; a
 * miss renders it through the same base class into a pixmap.
 */
#include "ui/toolkit/cachedcelldelegate.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace quindle::ui {

namespace {

// 4,194,304 bytes: at the 4 bytes a pixel counted below, a 50 by 20 cell costs 4,000, so about
// 1,048 such pictures fit.
constexpr qsizetype kMaxBytes = 4 << 20;

} // namespace

CachedCellDelegate::CachedCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_cells(kMaxBytes)
{ }

CachedCellDelegate::~CachedCellDelegate() = default;

void CachedCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The completed copy serves the test and the key; the base class gets the untouched option, as
    // its paint() completes one itself.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const auto *view = qobject_cast<const QAbstractScrollArea *>(opt.widget);
    const QWidget *viewport = view ? view->viewport() : nullptr;
    const QBrush background
        = viewport ? viewport->palette().brush(viewport->backgroundRole()) : QBrush();
    // Text on a solid background is all a plain cell shows; a check box, an icon, alternating
    // rows or a selection are drawn directly.
    constexpr auto kPlainFeatures
        = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay;
    // Under a scaled or rotated painter, or a pixel ratio other than 1, picture pixels would not
    // match device pixels one to one.
    const bool plain = viewport && viewport->autoFillBackground()
        && background.style() == Qt::SolidPattern && background.isOpaque()
        && !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus))
        && (opt.features & ~kPlainFeatures) == 0
        && (opt.backgroundBrush.style() == Qt::NoBrush
            || opt.backgroundBrush.style() == Qt::SolidPattern)
        && painter->transform().type() <= QTransform::TxTranslate
        && painter->device()->devicePixelRatio() == 1.0 && !opt.rect.isEmpty();
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The cell's position is left out, so equal cells anywhere in the view share one picture.
    const Key key { opt.text,
                    opt.rect.size(),
                    opt.font,
                    opt.palette.cacheKey(),
                    int(opt.state),
                    background.color().rgba(),
                    opt.backgroundBrush.color().rgba(),
                    int(opt.backgroundBrush.style()),
                    int(opt.displayAlignment),
                    int(opt.features),
                    int(opt.direction),
                    int(opt.textElideMode) };
    const QPixmap &cell = m_cells.get(
        key,
        [&] {
            auto cell = std::make_unique<QPixmap>(opt.rect.size());
            cell->fill(background.color());
            QPainter cellPainter(cell.get());
            cellPainter.setFont(painter->font());
            cellPainter.setPen(painter->pen());
            cellPainter.setBrush(painter->brush());
            cellPainter.setRenderHints(painter->renderHints());
            // The pixmap covers the cell alone: one at (120, 40) is drawn at (0, 0) here and
            // copied to (120, 40) below.
            QStyleOptionViewItem atOrigin = option;
            atOrigin.rect.moveTo(0, 0);
            QStyledItemDelegate::paint(&cellPainter, atOrigin, index);
            return cell;
        },
        [](const QPixmap &cell) { return qsizetype(cell.width()) * cell.height() * 4; });
    painter->drawPixmap(opt.rect.topLeft(), cell);
}

} // namespace quindle::ui

#pragma once

#include "ui/toolkit/keptcache.h"

#include <QFont>
#include <QHashFunctions>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace quindle::ui {

// Paints a view's cells exactly as QStyledItemDelegate does, and faster where cells repeat.
//
// Laying out a cell's text costs far more than copying its picture, and a grid of ratings holds
// the same few numbers again and again, window after window. So a plain cell (not selected, not
// the focused one, on a view whose background is one solid colour) is drawn once by
// QStyledItemDelegate into a picture on that colour, and every later cell equal to it (same text,
// size, font, palette, state, background and alignment) gets a copy of the picture: the same
// pixels it would have drawn. Everything else is drawn directly. The pictures take at most
// about 4 MB; the least recently used go first.
class CachedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CachedCellDelegate(QObject *parent = nullptr);
    ~CachedCellDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // Everything the picture of a plain cell depends on.
    struct Key
    {
        QString text;
        QSize size;
        QFont font;
        qint64 palette; // QPalette::cacheKey()
        int state;
        QRgb background; // the view's, under the cell
        QRgb fill; // the cell's own background brush
        int fillStyle;
        int alignment;
        int features;
        int direction;
        int elideMode;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.palette,
                              key.state, key.fill, key.alignment);
        }
    };

    mutable KeptCache<Key, QPixmap> m_cells;
};

} // namespace quindle::ui

// The pictures of closed WinComboBox edit fields kept for every box, and painting one.

#include "ui/toolkit/wincombobox.h"

#include "ui/toolkit/comboeditor.h"
#include "ui/toolkit/keptcache.h"

#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <memory>

namespace quindle::ui {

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
// A look whose field lets the background through is kept as a null picture.
struct FieldPicture
{
    QPixmap pixels;
    QPoint at;
};

// Looks the program sets and the user types come and go: a few MB of them are kept, each
// counted as at least 1 KB, so at most 4096 of them.
constexpr qsizetype kMaxPictureBytes = 4 << 20;
constexpr qsizetype kLeastPictureBytes = 1 << 10;

} // namespace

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

    const ClosedLook look { fontNumber(font()),
                            size(),
                            uint(box.state),
                            palette().cacheKey(),
                            m_marked,
                            m_stale,
                            ratio,
                            shift,
                            m_text };
    const FieldPicture &found = programCache<ClosedLook, FieldPicture, kMaxPictureBytes>().get(
        look,
        [&] {
            const QRect pixels
                = QRectF(fraction + QPointF(field.topLeft()) * ratio, QSizeF(field.size()) * ratio)
                      .toAlignedRect();
            return std::make_unique<FieldPicture>(FieldPicture {
                paintPicture(box, field, ratio, fraction, pixels), pixels.topLeft() });
        },
        [](const FieldPicture &picture) {
            return std::max(picture.pixels.width() * qsizetype(picture.pixels.height()) * 4,
                            kLeastPictureBytes);
        });
    if (found.pixels.isNull())
        return false;
    // The picture's first pixel is the device pixel `at` from the one the box's origin falls in.
    painter.drawPixmap((QPointF(found.at) - fraction) / ratio, found.pixels);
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

} // namespace quindle::ui

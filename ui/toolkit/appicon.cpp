#include "ui/toolkit/appicon.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace quindle::ui {

namespace {

constexpr std::array kSizes { 16, 32, 48, 64, 128, 256 };
// What a window offers the window manager, which on X11 takes every offered size with the
// window, decoded: the title bar's and the task switcher's sizes. The desktop finds the larger
// pictures in the icon theme the desktop entry installs.
constexpr int kLargestOffered = 64;

QString pictureFile(int size)
{
    return QStringLiteral(":/icons/%1.png").arg(size);
}

// Serves the hand-drawn pictures, each read from its PNG the first time its size is asked for:
// decoding all six at start-up cost more than the rest of the icon's life.
class PictureSizesEngine final : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap picture = nearest(size);
        if (picture.isNull())
            return picture;
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return picture;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated
            = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        return generated.isNull() ? picture : generated;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = nearestSize(size);
        return side >= std::min(size.width(), size.height()) ? size : QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kSizes)
            if (side <= kLargestOffered)
                sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new PictureSizesEngine(*this); }
    QString key() const override { return QStringLiteral("quindle-pictures"); }

private:
    // The smallest picture at least as large as `size`, else the largest.
    static int nearestSize(const QSize &size)
    {
        const int wanted = std::min(size.width(), size.height());
        for (const int side : kSizes)
            if (side >= wanted)
                return side;
        return kSizes.back();
    }

    QPixmap nearest(const QSize &size)
    {
        const int side = nearestSize(size);
        const std::size_t index
            = std::size_t(std::find(kSizes.begin(), kSizes.end(), side) - kSizes.begin());
        if (m_read[index].isNull())
            m_read[index] = QPixmap(pictureFile(side));
        return m_read[index];
    }

    std::array<QPixmap, kSizes.size()> m_read;
};

} // namespace

QIcon appIcon()
{
    // Without the resources linked in, the icon is null and the windows keep the default one.
    for (const int side : kSizes)
        if (!QFile::exists(pictureFile(side)))
            return QIcon();
    return QIcon(new PictureSizesEngine);
}

} // namespace quindle::ui

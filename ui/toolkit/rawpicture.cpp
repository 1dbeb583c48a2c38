#include "ui/toolkit/rawpicture.h"

#include <QImage>
#include <QResource>
#include <QtEndian>

namespace quindle::ui {

namespace {

constexpr qsizetype kHeader = 8;

} // namespace

QPixmap rawPicture(const QString &resource)
{
    const QResource file(resource);
    QByteArray unpacked;
    const uchar *bytes = file.data();
    qsizetype size = file.size();
    if (file.compressionAlgorithm() != QResource::NoCompression) {
        unpacked = file.uncompressedData();
        bytes = reinterpret_cast<const uchar *>(unpacked.constData());
        size = unpacked.size();
    }
    if (!bytes || size < kHeader)
        return QPixmap();
    const quint32 width = qFromLittleEndian<quint32>(bytes);
    const quint32 height = qFromLittleEndian<quint32>(bytes + 4);
    if (width == 0 || height == 0 || width > 32768 || height > 32768
        || qsizetype(width) * qsizetype(height) * 4 != size - kHeader)
        return QPixmap();
    const uchar *pixels = bytes + kHeader;
    const QImage shared(pixels, int(width), int(height), int(width) * 4, QImage::Format_RGB32);
    // Pixels in memory that lives as long as the program, 4-byte aligned, can be shown in place;
    // anything else is copied first.
    const bool inPlace = unpacked.isNull() && reinterpret_cast<quintptr>(pixels) % 4 == 0;
    return QPixmap::fromImage(inPlace ? shared : shared.copy());
}

} // namespace quindle::ui

// Decodes a picture at build time into the form the program shows without decoding it again:
// a header of two little-endian 32-bit numbers, width and height, then the rows of 32-bit
// 0xffRRGGBB pixels, top to bottom, without padding (QImage::Format_RGB32).
//
//   rawpicture <picture> <output>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // the image format plugins are found through it
    if (argc != 3) {
        std::fprintf(stderr, "usage: rawpicture <picture> <output>\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QImage image = QImage(input).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "rawpicture: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint32>(quint32(image.width()), bytes.data());
    qToLittleEndian<quint32>(quint32(image.height()), bytes.data() + 4);
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), row);
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || output.write(bytes) != bytes.size() || !output.flush()) {
        std::fprintf(stderr, "rawpicture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// The program's icon: the window sizes are offered, and each size is the picture drawn for it.

#include "ui/toolkit/appicon.h"

#include <QtTest>

class AppIconTest : public QObject
{
    Q_OBJECT

private slots:
    void offersTheWindowSizes();
    void eachSizeIsItsPicture_data();
    void eachSizeIsItsPicture();
};

void AppIconTest::offersTheWindowSizes()
{
    const QIcon icon = quindle::ui::appIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(),
             QList<QSize>({ { 16, 16 }, { 32, 32 }, { 48, 48 }, { 64, 64 } }));
}

void AppIconTest::eachSizeIsItsPicture_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("drawn"); // the picture it comes from
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%d", size) << size << size;
    QTest::newRow("24 from 32") << 24 << 32;
    QTest::newRow("512 from 256") << 512 << 256;
}

void AppIconTest::eachSizeIsItsPicture()
{
    QFETCH(int, asked);
    QFETCH(int, drawn);
    const QIcon icon = quindle::ui::appIcon();
    const QImage shown = icon.pixmap(QSize(asked, asked)).toImage();
    QPixmap picture(QStringLiteral(":/icons/%1.png").arg(drawn));
    QVERIFY(!picture.isNull());
    if (asked < drawn) // smaller sizes are scaled down from the next larger picture
        picture = picture.scaled(asked, asked, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage expected = picture.toImage();
    QCOMPARE(shown.size(), QSize(std::min(asked, drawn), std::min(asked, drawn)));
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(AppIconTest)
#include "appicon_test.moc"

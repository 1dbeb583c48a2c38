// The lists' frames as WinStyle draws them: where it keeps a look and copies it (Windows's own
// style; elsewhere the style draws every list, and the comparison holds trivially), each copy has
// the pixels the style draws in place, over any background and in every state a list rests in.

#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTest>

using quindle::ui::WinStyle;

namespace {

// Colours that change every pixel across and down, so that any pixel blended differently shows.
QImage backdrop(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(
                x, y, QColor::fromHsv((x * 37 + y * 11) % 360, 160, 80 + (x + y) % 7 * 20));
    return image;
}

} // namespace

class WinStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_style = new WinStyle;
        QApplication::setStyle(m_style);
    }

    void keptFrameHasTheStylesPixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("rightToLeft");
        const int resting = int(QStyle::State_Enabled | QStyle::State_Active);
        QTest::newRow("resting") << QSize(136, 21) << resting << false;
        QTest::newRow("narrow") << QSize(42, 21) << resting << false;
        QTest::newRow("focused") << QSize(136, 21) << (resting | int(QStyle::State_HasFocus))
                                 << false;
        QTest::newRow("disabled") << QSize(100, 21) << int(QStyle::State_Active) << false;
        QTest::newRow("inactive window") << QSize(100, 21) << int(QStyle::State_Enabled) << false;
        QTest::newRow("right to left") << QSize(100, 21) << resting << true;
    }

    // Each list drawn three times over the backdrop at different places (the first makes the
    // look's picture, the others copy it) against the base style drawing it in place.
    void keptFrameHasTheStylesPixels()
    {
        QFETCH(QSize, size);
        QFETCH(int, state);
        QFETCH(bool, rightToLeft);
        QComboBox list;
        list.setEditable(true);
        list.resize(size);
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.editable = true;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        option.state = QStyle::State(state);
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QPoint at : { QPoint(3, 2), QPoint(17, 5), QPoint(1, 9) }) {
            option.rect = QRect(at, size);
            QImage kept = backdrop(size + QSize(20, 20));
            QImage drawn = kept;
            {
                QPainter painter(&kept);
                m_style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &list);
            }
            {
                QStyleOptionComboBox inPlace = option;
                inPlace.styleObject = nullptr;
                QPainter painter(&drawn);
                m_style->baseStyle()->drawComplexControl(QStyle::CC_ComboBox, &inPlace, &painter,
                                                         &list);
            }
            QCOMPARE(kept, drawn);
        }
    }

private:
    WinStyle *m_style = nullptr;
};

QTEST_MAIN(WinStyleTest)
#include "winstyle_test.moc"

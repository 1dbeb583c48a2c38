// Texts drawn and measured from kept layouts: the same pixels and sizes as Qt's own text drawing
// and metrics, whether the fast path takes the text or hands it on.

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/winstyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace quindle::ui;

namespace {

// Texts the fast path draws (captions with Cyrillic, digits, spaces at either end) and texts it
// hands to Qt (a mnemonic, a tab, two lines, a length variant, nothing at all).
const char *const kTexts[] = {
    "защитник (G1)", "ПБ", "тайм-ауты (макс.)", "1 четверть", "  счет ", "x",
    "&Сохранить",    "a\tb", "две\nстроки", "длинный\u009cкороткий", "",
};

QImage drawn(const QFont &font, const QRect &rect, int flags, const QString &text, bool ours)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(20, 40, 160));
    if (ours)
        drawLineText(painter, rect, flags, text);
    else
        painter.drawText(rect, flags, text);
    return image;
}

} // namespace

class LineTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsAsQPainter_data();
    void drawsAsQPainter();
    void measuresAsQFontMetrics();
};

void LineTextTest::initTestCase()
{
    installWinStyle();
}

void LineTextTest::drawsAsQPainter_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QFont pointSized = windowFont();
    pointSized.setPointSize(9); // left to Qt: its layout depends on the device
    const struct
    {
        const char *name;
        QRect rect;
        int flags;
    } placings[] = {
        { "top left", { 3, 2, 110, 30 }, Qt::AlignLeft | Qt::AlignTop },
        { "centred", { 3, 2, 110, 30 }, Qt::AlignCenter },
        { "odd width centred", { 4, 3, 101, 27 }, Qt::AlignCenter | Qt::TextSingleLine },
        { "bottom right", { 0, 0, 117, 35 }, Qt::AlignRight | Qt::AlignBottom },
        { "label", { 2, 1, 90, 20 }, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs
                                          | Qt::TextForceLeftToRight },
        { "check box", { 18, 0, 31, 17 }, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic },
        { "clipped", { 10, 5, 14, 7 }, Qt::AlignHCenter | Qt::AlignTop },
        { "not clipped", { 10, 5, 14, 7 }, Qt::AlignLeft | Qt::TextDontClip },
        { "right to left", { 3, 2, 110, 30 }, Qt::AlignLeft | Qt::TextForceRightToLeft },
        { "wrapped", { 3, 2, 40, 30 }, Qt::AlignLeft | Qt::TextWordWrap },
    };
    for (const auto &placing : placings) {
        for (const char *text : kTexts) {
            QTest::addRow("%s, \"%s\"", placing.name, text)
                << windowFont() << placing.rect << placing.flags << QString::fromUtf8(text);
        }
    }
    QTest::addRow("point-sized font") << pointSized << QRect(3, 2, 110, 30)
                                      << int(Qt::AlignCenter) << QStringLiteral("резерв 1");
}

void LineTextTest::drawsAsQPainter()
{
    QFETCH(QFont, font);
    QFETCH(QRect, rect);
    QFETCH(int, flags);
    QFETCH(QString, text);
    const QImage expected = drawn(font, rect, flags, text, false);
    // Twice: once laying the text out, once from the kept layout.
    QCOMPARE(drawn(font, rect, flags, text, true), expected);
    QCOMPARE(drawn(font, rect, flags, text, true), expected);
}

void LineTextTest::measuresAsQFontMetrics()
{
    const QFont font = windowFont();
    const QFontMetrics metrics(font);
    for (const char *utf8 : kTexts) {
        const QString text = QString::fromUtf8(utf8);
        QCOMPARE(lineTextWidth(font, text), metrics.horizontalAdvance(text));
        QCOMPARE(lineTextSize(font, text),
                 metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, text)
                     .size());
        // A label with a text sizes itself so, except that it expands tabs and hides an
        // ampersand.
        QLabel label(text);
        label.setFont(font);
        if (!text.isEmpty() && !text.contains(u'&') && !text.contains(u'\t'))
            QCOMPARE(lineTextSize(font, text), label.sizeHint());
    }
}

QTEST_MAIN(LineTextTest)
#include "linetext_test.moc"

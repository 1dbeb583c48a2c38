// QLineEdit's room around its line of text, which Qt keeps to itself and the toolkit's boxes
// copy (ui/toolkit/onelineedit.h): a real QLineEdit's text lies where those margins put it, to
// the device pixel, at every scale the tests run at (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2).

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/onelineedit.h"
#include "ui/toolkit/winstyle.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextLayout>

using namespace quindle::ui;

namespace {

// A line edit as the windows have them, not focused, so that it shows no caret.
struct Edit
{
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);

    Edit(const QString &text, Qt::Alignment alignment, QSize size)
    {
        window.setFont(windowFont());
        edit->setGeometry(QRect(QPoint(5, 5), size));
        edit->setAlignment(alignment);
        edit->setText(text);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setCursorPosition(0);
    }
};

// The contents rectangle QLineEdit lays its text out in, as it asks the style for it.
QRect contentsOf(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

} // namespace

class LineMarginsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installWinStyle(); }
    void textLiesWhereTheMarginsPutIt_data();
    void textLiesWhereTheMarginsPutIt();
};

void LineMarginsTest::textLiesWhereTheMarginsPutIt_data()
{
    QTest::addColumn<int>("alignment");
    // The box is taller than the line, so that the top, the middle and the bottom differ.
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("left, bottom") << int(Qt::AlignLeft | Qt::AlignBottom);
    QTest::newRow("left, middle") << int(Qt::AlignLeft | Qt::AlignVCenter);
}

// The text painted at the margins over an empty line edit is the line edit with the text.
void LineMarginsTest::textLiesWhereTheMarginsPutIt()
{
    QFETCH(int, alignment);
    const QString text = QStringLiteral("Шпиль (SF)");
    const QSize size(109, 31);
    Edit full(text, Qt::Alignment(alignment), size);
    Edit empty(QString(), Qt::Alignment(alignment), size);
    for (QWidget *window : { &full.window, &empty.window }) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    QPixmap painted = empty.edit->grab();
    const QRect r = contentsOf(empty.edit);
    const QFontMetrics metrics = empty.edit->fontMetrics();
    const int height = std::max(metrics.boundingRect(text).height(), metrics.height());
    int top = r.y() + (r.height() - height + 1) / 2;
    if (alignment & Qt::AlignTop)
        top = r.y() + kLineEditVerticalMargin;
    else if (alignment & Qt::AlignBottom)
        top = r.y() + r.height() - height - kLineEditVerticalMargin;
    const QTextLine line = lineLayout(empty.edit->font(), text).lineAt(0);
    QPainter painter(&painted);
    painter.setClipRect(r);
    painter.setPen(empty.edit->palette().color(QPalette::Text));
    line.draw(&painter,
              QPointF(r.x() + kLineEditHorizontalMargin,
                      top - (qRound(line.ascent()) - metrics.ascent())));
    painter.end();
    QCOMPARE(painted.toImage(), full.edit->grab().toImage());
}

QTEST_MAIN(LineMarginsTest)
#include "linemargins_test.moc"

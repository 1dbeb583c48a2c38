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

// A line edit as the windows have them, not focused, so that it shows no caret; an empty one
// paints `drawn` over itself where the margins put a line of text, as the toolkit's boxes do.
class Edit : public QLineEdit
{
public:
    Edit(const QString &text, const QString &drawn, Qt::Alignment alignment, QSize size)
        : QLineEdit(text)
        , m_drawn(drawn)
    {
        setFont(windowFont());
        setFixedSize(size);
        setAlignment(alignment);
        setFocusPolicy(Qt::NoFocus);
        setCursorPosition(0);
    }

    // The contents rectangle QLineEdit lays its text out in, as it asks the style for it.
    QRect contents() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        if (m_drawn.isEmpty())
            return;
        const QRect r = contents();
        const QFontMetrics metrics = fontMetrics();
        const int height = std::max(metrics.boundingRect(m_drawn).height(), metrics.height());
        int top = r.y() + (r.height() - height + 1) / 2;
        if (alignment() & Qt::AlignTop)
            top = r.y() + kLineEditVerticalMargin;
        else if (alignment() & Qt::AlignBottom)
            top = r.y() + r.height() - height - kLineEditVerticalMargin;
        const QTextLine line = lineLayout(font(), m_drawn).lineAt(0);
        QPainter painter(this);
        painter.setClipRect(r);
        painter.setPen(palette().color(QPalette::Text));
        line.draw(&painter,
                  QPointF(r.x() + kLineEditHorizontalMargin,
                          top - (qRound(line.ascent()) - metrics.ascent())));
    }

private:
    QString m_drawn;
};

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
    Edit full(text, QString(), Qt::Alignment(alignment), size);
    Edit drawn(QString(), text, Qt::Alignment(alignment), size);
    for (QWidget *edit : { static_cast<QWidget *>(&full), static_cast<QWidget *>(&drawn) }) {
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
    }
    // Inside the frame only: Windows's style draws the frame of a box under the pointer in
    // another colour, and the second window shown lies under it.
    QCOMPARE(drawn.grab(drawn.contents()).toImage(), full.grab(full.contents()).toImage());
}

QTEST_MAIN(LineMarginsTest)
#include "linemargins_test.moc"

// The roster's grid lines are all as wide as each other, at the scale the test runs at
// (QT_SCALE_FACTOR): one pixel of the screen at 125% and 150%, where a line one pixel of the
// window wide would fall on one or two, and as many pixels as the scale at whole scales.

#include "windowfixture.h"

#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace uitest;

namespace {

// A line crossed by a scan: where it starts and how many pixels of the screen it takes.
struct Run
{
    int start;
    int length;
};

// The runs of pixels other than `blank` along the pixels `at(0)` .. `at(count - 1)`.
template<typename At> QList<Run> runsAcross(int count, QRgb blank, At at)
{
    QList<Run> runs;
    for (int n = 0; n < count; ++n) {
        if (at(n) == blank)
            continue;
        if (!runs.isEmpty() && runs.back().start + runs.back().length == n)
            ++runs.back().length;
        else
            runs.append({ n, 1 });
    }
    return runs;
}

} // namespace

class EvenGridTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(open(row("Ann", "ATL", "PG"), Shown::Hidden)); }
    void cleanup() { close(); }

    void linesAreEvenAtThisScale();
};

void EvenGridTest::linesAreEvenAtThisScale()
{
    TForm2 &roster = *windows->form2;
    roster.show(); // no club yet: the player rows are blank
    QVERIFY(QTest::qWaitForWindowExposed(&roster));
    QTableWidget *grid = roster.StringGrid1;
    const qreal ratio = grid->viewport()->devicePixelRatio();
    const QImage picture = grid->viewport()->grab().toImage();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    const int expected = ratio == std::floor(ratio) ? int(ratio) : 1;
    const auto device = [ratio](int logical) { return int(std::floor(logical * ratio)); };
    const QRgb blank = picture.pixel(device(grid->columnViewportPosition(3) + 5),
                                     device(grid->rowViewportPosition(1) + 5));

    // Down column 3 from the middle of the first player row to the end of the fifteenth, and
    // along row 5 from the middle of column 1 to the end of column 14: one line at the end of
    // each row and column, as wide as every other, where the row or column ends.
    const int x = device(grid->columnViewportPosition(3) + grid->columnWidth(3) / 2);
    const int top = device(grid->rowViewportPosition(1) + grid->rowHeight(1) / 2);
    const int bottom = device(grid->rowViewportPosition(15) + grid->rowHeight(15));
    const QList<Run> across
        = runsAcross(bottom - top, blank, [&](int n) { return picture.pixel(x, top + n); });
    const int y = device(grid->rowViewportPosition(5) + grid->rowHeight(5) / 2);
    const int left = device(grid->columnViewportPosition(1) + grid->columnWidth(1) / 2);
    const int right = device(grid->columnViewportPosition(14) + grid->columnWidth(14));
    const QList<Run> along
        = runsAcross(right - left, blank, [&](int n) { return picture.pixel(left + n, y); });
    // What is wrong with the lines `runs` found from `from` on, each where the `n`th row or
    // column after the first ends (`end(n)`, in window pixels), or nothing.
    const auto misplaced = [&](const QList<Run> &runs, int from, auto end, const char *what) {
        for (int n = 0; n < runs.size(); ++n) {
            if (runs[n].length != expected)
                return QStringLiteral("the line after %1 %2 is %3 pixels, not %4")
                    .arg(QLatin1String(what))
                    .arg(n + 1)
                    .arg(runs[n].length)
                    .arg(expected);
            if (std::abs(from + runs[n].start - (end(n + 1) - 1) * ratio) > 1)
                return QStringLiteral("the line after %1 %2 is at %3, not at %4")
                    .arg(QLatin1String(what))
                    .arg(n + 1)
                    .arg(from + runs[n].start)
                    .arg((end(n + 1) - 1) * ratio);
        }
        return QString();
    };
    QCOMPARE(across.size(), 15);
    QCOMPARE(along.size(), 14);
    const QString rows = misplaced(
        across, top,
        [grid](int row) { return grid->rowViewportPosition(row) + grid->rowHeight(row); }, "row");
    QVERIFY2(rows.isEmpty(), qPrintable(rows));
    const QString columns = misplaced(
        along, left,
        [grid](int column) {
            return grid->columnViewportPosition(column) + grid->columnWidth(column);
        },
        "column");
    QVERIFY2(columns.isEmpty(), qPrintable(columns));
}

QTEST_MAIN(EvenGridTest)
#include "evengrid_test.moc"

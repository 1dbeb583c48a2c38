// The roster grid's delegate copies pictures of cells it has drawn before: every paint, with the
// cache cold or warm, must give the pixels QStyledItemDelegate gives.

#include "ui/toolkit/cachedcelldelegate.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/winstyle.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using quindle::ui::CachedCellDelegate;

namespace {

// A grid like the roster's: a heading row on the button colour, a long name that is elided,
// numbers that repeat, empty cells.
void fill(QTableWidget &grid)
{
    grid.setFont(quindle::ui::windowFont());
    grid.resize(420, 170);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first column is too narrow for the second name, which forces the elided case; the number
    // columns are narrower still.
    grid.setColumnWidth(0, 131);
    for (int column = 1; column < grid.columnCount(); ++column)
        grid.setColumnWidth(column, 41);
    // With the test's six rows, rows 1 to 5 take these five names in turn, so row 3 gets the empty
    // text. A taller grid would get empty texts below them, since value() returns an empty string
    // past the end.
    const QStringList names
        = { "Сергей Лебедев", "Xavier Langridge-Whitcombe the Third", "", "Б", "Иван Петров" };
    for (int row = 0; row < grid.rowCount(); ++row) {
        grid.setRowHeight(row, 25);
        for (int column = 0; column < grid.columnCount(); ++column) {
            auto *item = new QTableWidgetItem;
            if (row == 0) {
                item->setText(QStringLiteral("h%1").arg(column));
                item->setBackground(grid.palette().button());
                // Leaving out the selectable flag keeps the heading row out of any selection.
                item->setFlags(Qt::ItemIsEnabled);
            } else if (column == 0) {
                item->setText(names.value(row - 1));
            } else {
                // The numbers stay between 40 and 46, so the same text turns up in many cells: row
                // 2, column 3 gives 40 + 6 % 7 = 46, and so does row 3, column 2.
                item->setText(QString::number(40 + (row * column) % 7));
            }
            // The grid owns the item from here on.
            grid.setItem(row, column, item);
        }
    }
}

} // namespace

// Each row of data is one change made to a filled grid; the single test paints the grid with both
// delegates before and after it.
class CachedCellDelegateTest : public QObject
{
    Q_OBJECT

private slots:
    // The style is installed before a grid exists, so both delegates draw in it.
    void initTestCase() { quindle::ui::installWinStyle(); }
    void samePixelsAsTheStyledDelegate_data();
    void samePixelsAsTheStyledDelegate();
};

void CachedCellDelegateTest::samePixelsAsTheStyledDelegate_data()
{
    using Change = std::function<void(QTableWidget &)>;
    QTest::addColumn<Change>("change");
    QTest::newRow("as filled") << Change([](QTableWidget &) {});
    // The cell read 46 before; 99 is a number fill() never writes, so no picture of it can exist
    // yet.
    QTest::newRow("a cell's text changed")
        << Change([](QTableWidget &grid) { grid.item(2, 3)->setText(QStringLiteral("99")); });
    QTest::newRow("a selected cell") << Change([](QTableWidget &grid) {
        grid.setCurrentCell(3, 2);
        grid.item(3, 2)->setSelected(true);
    });
    // A selected cell has the same text as before but other colours, so the text alone cannot
    // decide which picture fits.
    QTest::newRow("focused, with a current cell") << Change([](QTableWidget &grid) {
        grid.setCurrentCell(1, 0);
        grid.setFocus();
        // A failure here returns from this lambda only; the test is marked as failed but goes on
        // painting.
        QVERIFY(grid.hasFocus());
    });
    QTest::newRow("disabled") << Change([](QTableWidget &grid) { grid.setEnabled(false); });
    QTest::newRow("another font") << Change([](QTableWidget &grid) {
        QFont font = grid.font();
        font.setPixelSize(14);
        grid.setFont(font);
    });
    QTest::newRow("another base colour") << Change([](QTableWidget &grid) {
        QPalette palette = grid.palette();
        palette.setColor(QPalette::Base, QColor(250, 240, 200));
        grid.setPalette(palette);
    });
    QTest::newRow("right-aligned numbers") << Change([](QTableWidget &grid) {
        // Starts at 1 to leave the heading as it is. Text and font stay the same here, and only
        // the alignment tells the new picture from the old.
        for (int row = 1; row < grid.rowCount(); ++row)
            grid.item(row, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    });
}

void CachedCellDelegateTest::samePixelsAsTheStyledDelegate()
{
    // The type is written out because the alias Change is local to the data function.
    QFETCH(std::function<void(QTableWidget &)>, change);
    QTableWidget grid(6, 8);
    fill(grid);
    auto *styled = new QStyledItemDelegate(&grid);
    // One delegate serves all three paints, so pictures from the first are still there after the
    // change. The grid is its parent because setItemDelegate() does not take ownership.
    auto *cached = new CachedCellDelegate(&grid);
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    // grab() renders the whole grid anew with the delegate just set, so the two images differ only
    // by what the delegates draw.
    auto paintedBy = [&grid](QAbstractItemDelegate *delegate) {
        grid.setItemDelegate(delegate);
        return grid.grab().toImage();
    };
    // The cache warms with the grid as filled, then the grid changes: a stale picture would
    // show. The last paint takes every plain cell from the pictures.
    for (int paint = 0; paint < 3; ++paint) {
        if (paint == 1)
            change(grid);
        // Paint 0 compares the grid as filled, paint 1 comes right after the change, and paint 2
        // repeats it with nothing changed in between.
        const QImage expected = paintedBy(styled);
        const QImage actual = paintedBy(cached);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("paint %1").arg(paint)));
    }
}

QTEST_MAIN(CachedCellDelegateTest)
#include "cachedcelldelegate_test.moc"

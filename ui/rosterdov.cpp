#include "ui/rosterdov.h"

#include "core/playertable.h"
#include "ui/dov2017_2.h"
#include "ui/toolkit/cachedcelldelegate.h"
#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/fonts.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

using namespace quindle;

TForm2 *Form2 = nullptr;

namespace {

constexpr int kRows = 16; // the heading row and room for fifteen players
constexpr int kColumns = 15;
// A grid line takes the last pixel of each row and column, on top of the cell's own size.
constexpr int kGridLine = 1;

const char *const kHeadings[kColumns] = { "игрок", "пзц", "пас", "дрб", "1х",  "2х",  "3х", "отб",
                                          "блк",   "пдб", "скр", "внс", "мщн", "фрм", "мрл" };

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFont(ui::windowFont());
    resize(729, 561);
    // Closing the lineup window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Row 0 is the fixed heading row; it is an ordinary row here so that it scrolls and sizes
    // with the others, as the grid's rows do.
    StringGrid1 = new QTableWidget(kRows, kColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The ratings repeat from club to club: their cells are drawn once and then copied.
    StringGrid1->setItemDelegate(new ui::CachedCellDelegate(StringGrid1));
    StringGrid1->setGeometry(8, 8, 713, 425);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    for (int column = 0; column < kColumns; ++column)
        StringGrid1->setColumnWidth(column, 40 + kGridLine);
    for (int row = 0; row < kRows; ++row)
        StringGrid1->setRowHeight(row, 24 + kGridLine);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            StringGrid1->setItem(row, column, new QTableWidgetItem);

    ui::guarded([this] { FormCreate(); });
}

void TForm2::FormCreate()
{
    StringGrid1->setColumnWidth(0, 130 + kGridLine);
    for (int column = 0; column < kColumns; ++column) {
        QTableWidgetItem *heading = StringGrid1->item(0, column);
        heading->setText(QString::fromUtf8(kHeadings[column]));
        // The hidden header carries the headings too, so a screen reader names each cell's column.
        StringGrid1->setHorizontalHeaderItem(column, new QTableWidgetItem(heading->text()));
        heading->setBackground(palette().button());
        heading->setFlags(Qt::ItemIsEnabled);
    }
    // The selection starts in the first player row; the heading row is never selected.
    StringGrid1->setCurrentCell(1, 0);
}

void TForm2::FormShow()
{
    setWindowTitle(QStringLiteral("ростер ") + teamname2);
    const PlayerTable &table = playerTable();
    const std::string club = teamname2.toStdString();
    int j = 1;
    // An empty club text shows nobody rather than the table's free entries.
    for (int i = 1; i <= kMaxPlayers && j < kRows && !club.empty(); ++i) {
        if (table.plteam[i] != club)
            continue;
        StringGrid1->item(j, 0)->setText(QString::fromStdString(table.player[i]));
        StringGrid1->item(j, 1)->setText(QString::fromStdString(table.postn[i]));
        for (std::size_t r = 0; r < kRatingFields.size(); ++r)
            StringGrid1->item(j, 2 + static_cast<int>(r))
                ->setText(QString::number((table.*kRatingFields[r])[i]));
        ++j;
    }
    // Rows an earlier, larger club filled are emptied, so no stale player stays on screen.
    for (; j < kRows; ++j)
        for (int column = 0; column < kColumns; ++column)
            StringGrid1->item(j, column)->setText(QString());
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the change from hidden to visible, not a restore from the taskbar.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

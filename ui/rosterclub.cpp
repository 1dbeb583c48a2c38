// The roster window's club list, below the grid: any club's players shown beside the lineup,
// the opponent's as the opponent's.

#include "ui/rosterdov.h"

#include "core/sheet.h"
#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QTableWidget>
#include <QToolTip>

using namespace quindle;
using namespace quindle::ui;

void TForm2::createClubList()
{
    QStringList clubs;
    for (std::string_view club : vocabulary(Vocab::Clubs))
        clubs.append(QString::fromUtf8(club.data(), qsizetype(club.size())));
    // In the free area below the grid, which ends at 433, as large as the lineup window's list.
    ClubList = new WinComboBox(clubs, this);
    ClubList->setObjectName(QStringLiteral("ClubList"));
    ClubList->setAccessibleName(QStringLiteral("команда ростера"));
    ClubList->setGeometry(8, 441, 204, 21);
    connect(ClubList, &WinComboBox::changed, this,
            [this] { guarded([this] { showClub(ClubList->text(), Sort::Kept); }); });
    // Tab leaves the grid for the list, as it leaves any other control, instead of stepping
    // through the cells (the arrow keys do that).
    StringGrid1->setTabKeyNavigation(false);
    setTabOrder(StringGrid1, ClubList);
}

bool TForm2::showsOpponent() const
{
    return m_lineupClub && m_club != m_lineupClub();
}

void TForm2::setLineupClub(std::function<QString()> club)
{
    m_lineupClub = std::move(club);
}

bool TForm2::refusePick(int row)
{
    if (!showsOpponent() || entryOfRow(row) == 0)
        return false;
    // A tooltip goes as the mouse button is let go: a double click's is shown once it is.
    if (QApplication::mouseButtons() != Qt::NoButton)
        m_refusedRow = row;
    else
        showRefusal(row);
    return true;
}

void TForm2::showRefusal(int row)
{
    // What the row says, where the user looks: the only answer to a pick that cannot be.
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(row, 0));
    QToolTip::showText(StringGrid1->viewport()->mapToGlobal(cell.bottomLeft()),
                       StringGrid1->item(row, 0)->toolTip(), StringGrid1->viewport(), cell);
}

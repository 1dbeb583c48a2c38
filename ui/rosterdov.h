#pragma once

#include "core/playerclash.h"

#include <QCollator>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;

namespace quindle::ui {
class WinComboBox;
} // namespace quindle::ui

// The roster window: one club's players with their position and all thirteen ratings, one per
// row, in the order of the player database. It fills itself from the player table each time it
// goes from hidden to visible, for the club the team-roster button last handed it (teamname2).
// Closing it only hides it.
//
// A click on a column's heading sorts the players shown by that column (see sortByColumn()), and
// so do Space and Enter on a heading reached with the arrow keys, which a screen reader is told
// in the heading's description; each showing starts in file order again.
//
// A double click or Enter on a player's row picks the player for the lineup window's player
// slot that last had the focus (playerPicked(), TForm1::pickPlayer()); a row can be dragged onto
// any player slot too. Rows of players in the lineup say where (showLineupPlayers()).
//
// Below the grid, the club list (ClubList) offers the thirty club codes as the lineup window's
// club list does, and shows the club the grid shows. A club chosen or typed there fills the grid
// at once (showClub()); the lineup window and teamname2 are left as they are. The rows of a club
// other than the lineup's are the opponent's: they say so ("игрок BOS — соперник"), and neither
// a double click, Enter nor a drag picks them.
//
// The roster knows the lineup window only through what the program hands it (ui/program.cpp):
// the lineup's player texts (setLineupPlayers()), its club (setLineupClub()) and playerPicked().
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;
    quindle::ui::WinComboBox *ClubList = nullptr; // the club shown, below the grid

    void FormCreate();
    // Shows teamname2's club in file order (showClub()).
    void FormShow();

    // Fills the grid with the first 15 players of `club` in the player table's order, as the
    // show handler does, sorted by the column they were sorted by when `sort` says Kept (in file
    // order otherwise, the headings unmarked); the caption becomes "ростер " and the club, and
    // the club list shows it. A club with no players, or an empty text, shows empty rows.
    enum class Sort { FileOrder, Kept };
    void showClub(const QString &club, Sort sort);
    // The club the grid shows.
    QString club() const { return m_club; }
    // Whether the grid shows another club than the lineup window's: its rows cannot be picked.
    bool showsOpponent() const;

    // Sorts the players shown by `column`, 0 to 14: the ratings highest first, the name and the
    // position alphabetically; the same column again reverses the order. Players that tie keep
    // the order of the player database, in either direction. The column's heading ends in a
    // marker, "▲" while it runs from A or the lowest rating, "▼" from Я or the highest.
    void sortByColumn(int column);
    // Marks the rows of players who stand in the lineup window's player slots: a tick in the name
    // cell, and on every cell of the row a tooltip and accessible description saying where ("в
    // составе: G1, резерв 4"). The other rows stay as they are. While the grid shows an opponent
    // (showsOpponent()) every player's row says instead "игрок BOS — соперник", unticked. Runs
    // as the window fills and sorts, and when the lineup's players or club change.
    void showLineupPlayers();
    // Picks the player of grid row `row` for the lineup window (playerPicked()); a row without a
    // player picks nobody, and an opponent's row only shows its tooltip.
    void pickRow(int row);
    // Where the roster reads the lineup window's player slots; until it is set, the rows' marks
    // stay as they are.
    void setLineupPlayers(std::function<quindle::PlayerSlotTexts()> players);
    // Where the roster reads the lineup window's club; until it is set, no club is an opponent.
    void setLineupClub(std::function<QString()> club);

    // The column the players are sorted by, or -1 while they are in file order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    // A row's player was picked: `item` is its player list item.
    void playerPicked(const QString &item);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createClubList();
    void fillRow(int row, int entry);
    // The rows in `order`, the rest emptied; the selected cell stays with its player.
    void showOrder(std::vector<int> order);
    // m_shown in the order of the column sorted by.
    std::vector<int> sortedOrder() const;
    // The player of `row` is the opponent's: true, with the row's tooltip shown beside it (as
    // the mouse button is let go, if one is down).
    bool refusePick(int row);
    void showRefusal(int row);
    void setHeadings();
    // The player-table entry of grid row `row`, or 0 when the row shows nobody.
    int entryOfRow(int row) const;
    bool gridEvent(QObject *watched, QEvent *event);
    void startDrag(int row);
    // The tick in the name cell of a player in the lineup, made when first shown.
    QIcon inLineupIcon();

    std::vector<int> m_shown; // the player-table entries shown, in file order
    std::vector<int> m_order; // the same, in the order of the rows
    int m_pressedHeading = -1; // the heading column a left button went down on
    int m_pressedRow = -1; // the player row a left button went down on, to drag
    int m_refusedRow = -1; // the opponent's row picked while a button was down
    QPoint m_pressedAt;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_names;
    QIcon m_inLineup;
    std::function<quindle::PlayerSlotTexts()> m_lineupPlayers;
    std::function<QString()> m_lineupClub;
    QString m_club; // the club shown
};

// The roster window, or null before it is made.
extern TForm2 *Form2;

// The roster window, hidden, made (and Form2 set) the first time it is asked for.
TForm2 &rosterWindow();

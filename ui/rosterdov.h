#pragma once

#include "core/playerclash.h"

#include <QCollator>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;

// The roster window: one club's players with their position and all thirteen ratings, one per
// row, in the order of the player database. It fills itself from the player table each time it
// goes from hidden to visible, for the club the team-roster button last handed it (teamname2).
// Closing it only hides it.
//
// A click on a column's heading sorts the players shown by that column (see sortByColumn());
// each showing starts in file order again.
//
// A double click or Enter on a player's row picks the player for the lineup window's player
// slot that last had the focus (playerPicked(), TForm1::pickPlayer()); a row can be dragged onto
// any player slot too. Rows of players in the lineup say where (showLineupPlayers()).
//
// The roster knows the lineup window only through what the program hands it (ui/program.cpp):
// the lineup's player texts (setLineupPlayers()) and playerPicked().
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;

    void FormCreate();
    void FormShow();

    // Sorts the players shown by `column`, 0 to 14: the ratings highest first, the name and the
    // position alphabetically; the same column again reverses the order. Players that tie keep
    // the order of the player database, in either direction. The column's heading ends in a
    // marker, "▲" while it runs from A or the lowest rating, "▼" from Я or the highest.
    void sortByColumn(int column);
    // Marks the rows of players who stand in the lineup window's player slots: a tick in the name
    // cell, and on every cell of the row a tooltip and accessible description saying where ("в
    // составе: G1, резерв 4"). The other rows stay as they are. Runs as the window fills and
    // sorts, and when the lineup's players change.
    void showLineupPlayers();
    // Picks the player of grid row `row` for the lineup window (playerPicked()); a row without a
    // player picks nobody.
    void pickRow(int row);
    // Where the roster reads the lineup window's player slots; until it is set, the rows' marks
    // stay as they are.
    void setLineupPlayers(std::function<quindle::PlayerSlotTexts()> players);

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
    void fillRow(int row, int entry);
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
    QPoint m_pressedAt;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_names;
    QIcon m_inLineup;
    std::function<quindle::PlayerSlotTexts()> m_lineupPlayers;
};

// The roster window, or null before it is made.
extern TForm2 *Form2;

// The roster window, hidden, made (and Form2 set) the first time it is asked for.
TForm2 &rosterWindow();

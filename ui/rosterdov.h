#pragma once

#include <QCollator>
#include <QWidget>

#include <vector>

class QTableWidget;

// The roster window: one club's players with their position and all thirteen ratings, one per
// row, in the order of the player database. It fills itself from the player table each time it
// goes from hidden to visible, for the club the team-roster button last handed it (teamname2).
// Closing it only hides it.
//
// A click on a column's heading sorts the players shown by that column (see sortByColumn());
// each showing starts in file order again.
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
    // The column the players are sorted by, or -1 while they are in file order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRow(int row, int entry);
    void setHeadings();

    std::vector<int> m_shown; // the player-table entries shown, in file order
    std::vector<int> m_order; // the same, in the order of the rows
    int m_pressedHeading = -1; // the heading column a left button went down on
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_names;
};

extern TForm2 *Form2;

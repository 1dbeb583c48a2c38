#pragma once

#include <QWidget>

class QTableWidget;

// The roster window: one club's players with their position and all thirteen ratings, one per
// row, in the order of the player database. It fills itself from the player table each time it
// goes from hidden to visible, for the club the team-roster button last handed it (teamname2).
// Closing it only hides it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;

    void FormCreate();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm2 *Form2;

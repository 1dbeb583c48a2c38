#pragma once

#include <QTableWidget>

namespace quindle::ui {

// A QTableWidget whose grid lines are all as wide as each other at every scale. Qt draws them
// with a pen one pixel of the window wide, which at 125% and 150% covers one or two pixels of
// the screen by where the line falls, so that a grid of equal rows looks uneven. At such a scale
// the grid is drawn here instead, each line one pixel of the screen, where Qt draws it; at whole
// scales (100%, 200%) Qt draws it as it always does, and the table looks exactly as Qt's.
class EvenGridTable : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quindle::ui

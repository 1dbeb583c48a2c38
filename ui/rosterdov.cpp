#include "ui/rosterdov.h"

#include "core/playerclash.h"
#include "core/playertable.h"
#include "ui/appstate.h"
#include "ui/playerratings.h"
#include "ui/toolkit/cachedcelldelegate.h"
#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/evengrid.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <utility>

using namespace quindle;

TForm2 *Form2 = nullptr;

TForm2 &rosterWindow()
{
    if (Form2 == nullptr)
        Form2 = new TForm2;
    return *Form2;
}

namespace {

constexpr int kRows = 16; // the heading row and room for fifteen players
constexpr int kColumns = 15;
// A grid line takes the last pixel of each row and column, on top of the cell's own size.
constexpr int kGridLine = 1;

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_names(QLocale(QLocale::Russian))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFont(ui::windowFont());
    resize(729, 561);
    // Closing the lineup window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Row 0 is the fixed heading row; it is an ordinary row here so that it scrolls and sizes
    // with the others, as the grid's rows do.
    StringGrid1 = new ui::EvenGridTable(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The ratings repeat from club to club: their cells are drawn once and then copied.
    StringGrid1->setItemDelegate(new ui::CachedCellDelegate(StringGrid1));
    StringGrid1->setGeometry(8, 8, 713, 425);
    // Hidden before the grid has rows and columns, so that no header measures its sections.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setRowCount(kRows);
    StringGrid1->setColumnCount(kColumns);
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
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->installEventFilter(this); // Enter picks
    connect(StringGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { pickRow(index.row()); });

    createClubList();

    ui::guarded([this] { FormCreate(); });
}

void TForm2::FormCreate()
{
    StringGrid1->setColumnWidth(0, 130 + kGridLine);
    for (int column = 0; column < kColumns; ++column) {
        QTableWidgetItem *heading = StringGrid1->item(0, column);
        heading->setText(QString::fromUtf8(kRosterHeadings[column]));
        // The hidden header carries the headings too, so a screen reader names each cell's column.
        StringGrid1->setHorizontalHeaderItem(column, new QTableWidgetItem(heading->text()));
        heading->setBackground(palette().button());
        heading->setFlags(Qt::ItemIsEnabled);
        // The keys are told only to a screen reader: the heading looks as designed.
        heading->setData(Qt::AccessibleDescriptionRole,
                         QStringLiteral("сортировка: щелчок, Пробел или Enter"));
    }
    // The selection starts in the first player row; the heading row is never selected.
    StringGrid1->setCurrentCell(1, 0);
}

void TForm2::FormShow()
{
    showClub(teamname2, Sort::FileOrder);
}

void TForm2::showClub(const QString &club, Sort sort)
{
    setWindowTitle(QStringLiteral("ростер ") + club);
    m_club = club;
    if (ClubList->text() != club)
        ClubList->setText(club);
    const PlayerTable &table = playerTable();
    const std::string code = club.toStdString();
    m_shown.clear();
    // An empty club text shows nobody rather than the table's free entries.
    for (int i = 1; i <= kMaxPlayers && int(m_shown.size()) < kRows - 1 && !code.empty(); ++i) {
        if (table.plteam[i] == code)
            m_shown.push_back(i);
    }
    if (sort == Sort::FileOrder && m_sortColumn >= 0) {
        m_sortColumn = -1;
        setHeadings();
    }
    // A new club has nobody in the rows yet: the selected cell stays where it is.
    m_order.clear();
    showOrder(sortedOrder());
}

int TForm2::entryOfRow(int row) const
{
    return row >= 1 && row <= int(m_order.size()) ? m_order[std::size_t(row - 1)] : 0;
}

void TForm2::showLineupPlayers()
{
    if (!m_lineupPlayers && !m_lineupClub)
        return;
    const bool opponent = showsOpponent();
    const PlayerSlotTexts texts
        = m_lineupPlayers && !opponent ? m_lineupPlayers() : PlayerSlotTexts {};
    const QString opponentNote = QStringLiteral("игрок %1 — соперник").arg(m_club);
    for (int row = 1; row < kRows; ++row) {
        const int entry = entryOfRow(row);
        const QString note = entry == 0 ? QString()
            : opponent
            ? opponentNote
            : QString::fromStdString(lineupNote(texts, playerItem(playerTable(), entry)));
        QTableWidgetItem *name = StringGrid1->item(row, 0);
        if (name->toolTip() == note)
            continue;
        // Cleared roles are left without data, so that an unmarked row paints as one never marked.
        const QVariant told = note.isEmpty() ? QVariant() : QVariant(note);
        {
            // Neither role is painted, and both are read when asked for: the view need not hear
            // of 30 changes a row, which would cost a whole club's refill a third of its time.
            const QSignalBlocker quiet(StringGrid1->model());
            for (int column = 0; column < kColumns; ++column) {
                QTableWidgetItem *cell = StringGrid1->item(row, column);
                cell->setData(Qt::ToolTipRole, told);
                cell->setData(Qt::AccessibleDescriptionRole, told);
            }
        }
        const bool ticked = !note.isEmpty() && !opponent;
        name->setData(Qt::DecorationRole, ticked ? QVariant(inLineupIcon()) : QVariant());
    }
}

QIcon TForm2::inLineupIcon()
{
    if (m_inLineup.isNull()) {
        QPixmap tick(16, 16);
        tick.fill(Qt::transparent);
        QPainter painter(&tick);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 112, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({ QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4) }));
        painter.end();
        m_inLineup = QIcon(tick);
    }
    return m_inLineup;
}

void TForm2::pickRow(int row)
{
    if (refusePick(row))
        return;
    if (const int entry = entryOfRow(row); entry != 0)
        emit playerPicked(QString::fromStdString(playerItem(playerTable(), entry)));
}

void TForm2::setLineupPlayers(std::function<PlayerSlotTexts()> players)
{
    m_lineupPlayers = std::move(players);
}

void TForm2::startDrag(int row)
{
    const int entry = entryOfRow(row);
    if (entry == 0 || showsOpponent())
        return;
    auto *data = new QMimeData;
    data->setData(kPlayerMimeType, QByteArray::fromStdString(playerItem(playerTable(), entry)));
    auto *drag = new QDrag(StringGrid1); // deleted once the drag is over
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TForm2::fillRow(int row, int entry)
{
    const PlayerTable &table = playerTable();
    StringGrid1->item(row, 0)->setText(QString::fromStdString(table.player[entry]));
    StringGrid1->item(row, 1)->setText(QString::fromStdString(table.postn[entry]));
    for (std::size_t r = 0; r < kRatingFields.size(); ++r)
        StringGrid1->item(row, kFirstRatingColumn + static_cast<int>(r))
            ->setText(QString::number((table.*kRatingFields[r])[entry]));
}

void TForm2::setHeadings()
{
    for (int column = 0; column < kColumns; ++column) {
        QString heading = QString::fromUtf8(kRosterHeadings[column]);
        if (column == m_sortColumn)
            heading
                += m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
        StringGrid1->item(0, column)->setText(heading);
    }
}

void TForm2::sortByColumn(int column)
{
    if (column < 0 || column >= kColumns)
        return;
    const bool rating = column >= kFirstRatingColumn;
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = rating ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    setHeadings();
    showOrder(sortedOrder());
}

std::vector<int> TForm2::sortedOrder() const
{
    // Stable from file order, so that ties keep it whichever way the column runs.
    std::vector<int> order = m_shown;
    const int column = m_sortColumn;
    if (column < 0)
        return order;
    const bool rating = column >= kFirstRatingColumn;
    const PlayerTable &table = playerTable();
    // -1, 0 or 1 as entry a comes before, ties with or comes after entry b from A or the lowest.
    auto compare = [&](int a, int b) {
        if (rating) {
            const auto &values = table.*kRatingFields[std::size_t(column - kFirstRatingColumn)];
            return values[a] < values[b] ? -1 : values[a] > values[b] ? 1 : 0;
        }
        const auto &texts = column == 0 ? table.player : table.postn;
        return m_names.compare(QString::fromStdString(texts[a]), QString::fromStdString(texts[b]));
    };
    const int direction = m_sortOrder == Qt::AscendingOrder ? 1 : -1;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return direction * compare(a, b) < 0; });
    return order;
}

void TForm2::showOrder(std::vector<int> order)
{
    int row = 1;
    for (const int entry : order)
        fillRow(row++, entry);
    // Rows an earlier, larger club filled are emptied, so no stale player stays on screen.
    for (; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            StringGrid1->item(row, column)->setText(QString());

    // The selected cell stays with its player.
    const int current = StringGrid1->currentRow();
    if (current >= 1 && current <= static_cast<int>(m_order.size())) {
        const int entry = m_order[std::size_t(current - 1)];
        const auto found = std::find(order.begin(), order.end(), entry);
        if (found != order.end())
            StringGrid1->setCurrentCell(int(found - order.begin()) + 1,
                                        StringGrid1->currentColumn());
    }
    m_order = std::move(order);
    showLineupPlayers();
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    return gridEvent(watched, event) || QWidget::eventFilter(watched, event);
}

// The grid's keys and its viewport's mouse, where they do more than select: true when used up.
bool TForm2::gridEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == StringGrid1 && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // On a heading, Space and Enter sort as a click does; on a player's row Enter picks.
        if (StringGrid1->currentRow() == 0 && (enter || key == Qt::Key_Space)) {
            sortByColumn(StringGrid1->currentColumn());
            return true;
        }
        if (!enter)
            return false;
        pickRow(StringGrid1->currentRow());
        return true;
    }
    if (watched != StringGrid1->viewport()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();
    const QModelIndex at = StringGrid1->indexAt(pos);
    // A player's row dragged as far as a drag starts from.
    if (type == QEvent::MouseButtonPress) {
        // An opponent's row is no player to drag: the press selects, as on an empty row.
        m_pressedRow
            = mouse->button() == Qt::LeftButton && entryOfRow(at.row()) != 0 && !showsOpponent()
            ? at.row()
            : -1;
        m_pressedAt = pos;
    } else if (type == QEvent::MouseMove) {
        if (m_pressedRow < 0 || !(mouse->buttons() & Qt::LeftButton)
            || (pos - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        const int row = m_pressedRow;
        m_pressedRow = -1;
        startDrag(row);
        return true;
    } else if (type == QEvent::MouseButtonRelease) {
        m_pressedRow = -1;
        if (m_refusedRow >= 0)
            showRefusal(std::exchange(m_refusedRow, -1));
    }
    // A click on a heading sorts, as a header does, and moves neither the selection nor the
    // current cell. The second click of a double click counts as a click of its own.
    if (!at.isValid() || at.row() != 0 || mouse->button() != Qt::LeftButton) {
        if (type == QEvent::MouseButtonRelease)
            m_pressedHeading = -1;
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (m_pressedHeading == at.column())
            sortByColumn(at.column());
        m_pressedHeading = -1;
    } else {
        m_pressedHeading = at.column();
    }
    return true;
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the change from hidden to visible, not a restore from the taskbar.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

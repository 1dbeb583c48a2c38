// Players picked in the roster window for the lineup window's player slots: a double click or
// Enter on a row goes into the slot that last had the focus, a row dragged goes where it is
// dropped.

#include "ui/dov2017_2.h"

#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

using namespace quindle;
using namespace quindle::ui;

namespace {

// A frame in the selection colour around the slot a dragged row would go into, over everything
// and transparent to the pointer.
class DropFrame : public QWidget
{
public:
    explicit DropFrame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("DropTarget"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kWidth));
        painter.drawRect(
            QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    static constexpr int kWidth = 2;
};

} // namespace

void TForm1::followPlayerFocus()
{
    m_playerFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const auto lists = playerLists();
        for (QWidget *widget = now; widget != nullptr && widget != this;
             widget = widget->parentWidget()) {
            if (std::find(lists.begin(), lists.end(), widget) != lists.end()) {
                m_lastPlayerList = static_cast<WinComboBox *>(widget);
                return;
            }
        }
    });
}

void TForm1::pickPlayer(const QString &item, WinComboBox *slot)
{
    if (slot == nullptr)
        slot = m_lastPlayerList != nullptr ? m_lastPlayerList : playerLists().front();
    slot->choose(item);
    raise();
    activateWindow();
    slot->setFocus(Qt::OtherFocusReason);
}

WinComboBox *TForm1::playerListAt(QPoint pos) const
{
    const auto lists = playerLists();
    for (QWidget *widget = childAt(pos); widget != nullptr && widget != this;
         widget = widget->parentWidget()) {
        if (const auto found = std::find(lists.begin(), lists.end(), widget); found != lists.end())
            return *found;
    }
    return nullptr;
}

bool TForm1::takePlayerDrag(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasFormat(kPlayerMimeType))
        return false;
    WinComboBox *slot = playerListAt(event->position().toPoint());
    // Entering anywhere is taken, so that the moves over the window come here; only a slot takes
    // the drop.
    if (event->type() == QEvent::DragEnter)
        event->acceptProposedAction();
    else if (slot == nullptr)
        event->ignore();
    else
        event->acceptProposedAction();
    showDropTarget(event->type() == QEvent::Drop ? nullptr : slot);
    if (event->type() == QEvent::Drop && slot != nullptr)
        pickPlayer(QString::fromUtf8(data->data(kPlayerMimeType)), slot);
    return true;
}

void TForm1::showDropTarget(WinComboBox *slot)
{
    if (slot == nullptr) {
        if (m_dropTarget != nullptr)
            m_dropTarget->hide();
        return;
    }
    if (m_dropTarget == nullptr)
        m_dropTarget = new DropFrame(this);
    const QRect box(slot->mapTo(this, QPoint(0, 0)), slot->size());
    m_dropTarget->setGeometry(box.adjusted(-2, -2, 2, 2));
    m_dropTarget->raise();
    m_dropTarget->show();
}

void TForm1::dragLeaveEvent(QDragLeaveEvent *)
{
    showDropTarget(nullptr);
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    takePlayerDrag(event);
}

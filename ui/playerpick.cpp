// Players picked in the roster window for the lineup window's player slots: a double click or
// Enter on a row goes into the slot that last had the focus, a row dragged goes where it is
// dropped.

#include "ui/dov2017_2.h"

#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

using namespace quindle;
using namespace quindle::ui;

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
    if (event->type() == QEvent::Drop && slot != nullptr)
        pickPlayer(QString::fromUtf8(data->data(kPlayerMimeType)), slot);
    return true;
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    takePlayerDrag(event);
}

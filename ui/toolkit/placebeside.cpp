#include "ui/toolkit/placebeside.h"

#include "ui/toolkit/screenfit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace quindle::ui {

namespace {

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

std::optional<QPoint> placeClear(const QRect &workArea, QSize frame, const QRect &beside,
                                 const QList<QRect> &keepClear)
{
    const int w = frame.width();
    const int h = frame.height();
    if (w > workArea.width() || h > workArea.height())
        return std::nullopt;
    // A free place can be pushed until it meets an edge of the work area or of a rectangle kept
    // clear, or lines up with the other window: the corners of such places are all the
    // candidates there are.
    std::vector<int> xs { beside.right() + 1, beside.left() - w, workArea.left(),
                          workArea.right() + 1 - w };
    std::vector<int> ys { beside.top(), beside.bottom() + 1, beside.top() - h, workArea.top(),
                          workArea.bottom() + 1 - h };
    for (const QRect &clear : keepClear) {
        xs.insert(xs.end(), { clear.right() + 1, clear.left() - w });
        ys.insert(ys.end(), { clear.bottom() + 1, clear.top() - h });
    }
    const int levelTop = std::clamp(beside.top(), workArea.top(), workArea.bottom() + 1 - h);
    ys.push_back(levelTop);
    const QPoint right(beside.right() + 1, levelTop);
    const QPoint left(beside.left() - w, levelTop);

    std::optional<QPoint> best;
    std::tuple<qint64, int> bestCost;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(QPoint(x, y), frame);
            if (!workArea.contains(place))
                continue;
            if (std::any_of(keepClear.begin(), keepClear.end(),
                            [&](const QRect &clear) { return clear.intersects(place); }))
                continue;
            const std::tuple<qint64, int> cost { area(place.intersected(beside)),
                                                 std::min(
                                                     (place.topLeft() - right).manhattanLength(),
                                                     (place.topLeft() - left).manhattanLength()) };
            if (!best || cost < bestCost) {
                best = place.topLeft();
                bestCost = cost;
            }
        }
    }
    return best;
}

bool placeBeside(QWidget *window, const QWidget *beside, const QList<QWidget *> &keepClear)
{
    QScreen *screen = beside->screen();
    if (screen == nullptr || window->isVisible())
        return false;
    QList<QRect> clear;
    for (const QWidget *widget : keepClear)
        clear.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    // The window's frame as it will be on that screen: before it is first shown, an estimate.
    const QSize frame = window->size().grownBy(windowFrame(window));
    const std::optional<QPoint> place
        = placeClear(screen->availableGeometry(), frame, beside->frameGeometry(), clear);
    if (!place)
        return false;
    // A window's position is its frame's.
    window->move(*place);
    return true;
}

} // namespace quindle::ui

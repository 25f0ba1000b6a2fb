#include "WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

bool titleBarReachable(const Frame &frame, const QList<QRect> &screenAreas)
{
    const QRect bar = frame.titleBar();
    const int width = std::min(GrabWidth, bar.width());
    const int height = std::max(1, bar.height() / 2);
    return std::any_of(screenAreas.begin(), screenAreas.end(), [&](const QRect &area) {
        const QRect piece = bar.intersected(area);
        return piece.width() >= width && piece.height() >= height;
    });
}

QPoint reachablePosition(const Frame &frame, QPoint design, const QList<QRect> &screenAreas,
                         const QRect &primaryArea)
{
    if (titleBarReachable(frame, screenAreas))
        return frame.position;
    if (titleBarReachable({design, frame.size, frame.titleHeight}, screenAreas))
        return design;
    // A frame larger than the screen keeps its top left corner, and so its title bar, on it.
    const QSize room = (primaryArea.size() - frame.size).expandedTo(QSize(0, 0));
    return primaryArea.topLeft() + QPoint(room.width() / 2, room.height() / 2);
}

} // namespace WindowPlacement

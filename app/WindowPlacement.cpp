/*
 * Decides where a frame opens from the screen areas it is given, with pure geometry and no state.
 * wholeOnScreen builds on the rest: reachablePosition settles a position by testing title bars,
 * mostlyOn picks the screen area, and nearestInside shifts the frame onto it.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

bool titleBarReachable(const Frame &frame, const QList<QRect> &screenAreas)
{
    const QRect bar = frame.titleBar();
    const int width = std::min(GrabWidth, bar.width());
    const int height = std::max(1, bar.height() / 2);
    // One area alone must hold a big enough piece; parts on two screens are not added up. A 30
    // pixel tall bar needs 15 rows showing.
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

QPoint nearestInside(QPoint position, QSize frameSize, const QRect &area)
{
    // The test for a too long frame comes first because std::clamp needs its lower bound not above
    // its upper one. On a 1920 wide area starting at 0, an 800 wide frame at 1500 moves to 1120,
    // and a 2000 wide one goes to -40.
    const auto axis = [](int at, int length, int start, int room) {
        if (length > room)
            return start + (room - length) / 2;
        return std::clamp(at, start, start + room - length);
    };
    const int x = axis(position.x(), frameSize.width(), area.left(), area.width());
    const int y
        = std::max(area.top(), axis(position.y(), frameSize.height(), area.top(), area.height()));
    return {x, y};
}

QRect mostlyOn(const QRect &frame, const QList<QRect> &screenAreas, const QRect &primaryArea)
{
    QRect best = primaryArea;
    qint64 bestShare = 0;
    for (const QRect &area : screenAreas) {
        const QRect piece = frame.intersected(area);
        const qint64 share = piece.isEmpty() ? 0 : qint64(piece.width()) * piece.height();
        // On a tie the area listed first wins.
        if (share > bestShare) {
            best = area;
            bestShare = share;
        }
    }
    return best;
}

QPoint wholeOnScreen(const Frame &frame, QPoint design, const QList<QRect> &screenAreas,
                     const QRect &primaryArea)
{
    const QRect start(reachablePosition(frame, design, screenAreas, primaryArea), frame.size);
    if (std::any_of(screenAreas.begin(), screenAreas.end(),
                    [&](const QRect &area) { return area.contains(start); }))
        return start.topLeft();
    return nearestInside(start.topLeft(), frame.size, mostlyOn(start, screenAreas, primaryArea));
}

} // namespace WindowPlacement

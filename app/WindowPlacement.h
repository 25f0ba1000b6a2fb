#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

// Where a window opens so that the operator can see it and take hold of its title bar: a
// position saved on a monitor that is no longer there must not open the window off every screen.
namespace WindowPlacement {

// The narrowest piece of a title bar the mouse can still take hold of.
constexpr int GrabWidth = 40;

// A frame at framePosition, frameSize large, with a title bar titleHeight tall.
struct Frame
{
    QPoint position;
    QSize size;
    int titleHeight = 0;

    QRect titleBar() const { return {position, QSize(size.width(), std::max(titleHeight, 1))}; }
};

// Whether one of the screen areas holds a piece of the frame's title bar at least GrabWidth wide
// (or the whole bar, if it is narrower) and half the bar's height tall.
bool titleBarReachable(const Frame &frame, const QList<QRect> &screenAreas);

// The frame's own position when its title bar is reachable; otherwise design when the title bar
// is reachable there; otherwise the frame centred on primaryArea, its title bar inside it.
QPoint reachablePosition(const Frame &frame, QPoint design, const QList<QRect> &screenAreas,
                         const QRect &primaryArea);

// The position nearest to position at which a frame of frameSize lies whole inside area; a frame
// wider or taller than the area is centred on it that way, but never with its top above the
// area's, so that its title bar stays in reach.
QPoint nearestInside(QPoint position, QSize frameSize, const QRect &area);

// The screen area that holds the largest part of frame; primaryArea when it lies on none.
QRect mostlyOn(const QRect &frame, const QList<QRect> &screenAreas, const QRect &primaryArea);

// Where the frame is shown whole: the reachable position (above), moved the least distance that
// brings the whole frame onto the screen area it is mostly on, unless one area already holds it.
QPoint wholeOnScreen(const Frame &frame, QPoint design, const QList<QRect> &screenAreas,
                     const QRect &primaryArea);

} // namespace WindowPlacement

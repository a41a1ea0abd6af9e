#pragma once
// FloorplanGestures: the pointer and keyboard of the Tour Map canvas. A
// press, drag and release move a marker, the floor plan's north, the view of
// the active node's radar or the map itself; clicks pick markers and links,
// link them in the link tool and toggle their selection; the wheel zooms and
// the arrow keys nudge the active marker. It keeps the gesture under way and
// the hit tests it starts from; the selection box and the special tools take
// their own gestures first.

#include "mapitems.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>

class FloorplanCanvasSeam;
class FloorplanWidget;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class FloorplanGestures
{
public:
    // The canvas's public face, and what the canvas lets its parts change.
    FloorplanGestures(FloorplanWidget &canvas, FloorplanCanvasSeam &seam)
        : m_canvas(canvas), m_seam(seam)
    {
    }

    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void release(QMouseEvent *event);
    void doubleClick(QMouseEvent *event);
    void wheel(QWheelEvent *event);
    void leave();
    void keyPress(QKeyEvent *event);
    void keyRelease(QKeyEvent *event);

    bool markerHit(const MarkerItemSPtr &marker, int x, int y) const;
    MarkerItemSPtr markerAt(int x, int y) const;
    bool radarHit(int x, int y, double *angle) const;
    // A click on a link makes it (or its reverse, nearer the click) active.
    bool pickLink(const LinkItemSPtr &link, int x, int y);
    bool searchPinHit(int x, int y) const;

    // Something is dragged: a marker, the north, the radar or the map.
    bool dragging() const
    {
        return m_northDragging || m_draggingActiveMarker || m_draggingOtherMarker || m_radarViewDragging
            || m_radarNorthDragging || m_panning;
    }
    bool panning() const { return m_panning; }
    bool draggingActiveMarker() const { return m_draggingActiveMarker; }
    QPoint pressPoint() const { return m_pressPoint; }
    QPoint linkRubberEnd() const { return m_linkRubberEnd; }
    bool pointerInside() const { return m_pointerInside; }
    bool markerButtonsShown() const { return m_markerButtonsShown; }
    MarkerItemSPtr draggedMarker() const { return m_draggedMarker; }
    void forgetDraggedMarker() { m_draggedMarker.reset(); }
    // The link tool's rubber band starts at the pointer (the context menu's Link Mode).
    void startLinkRubber(QPoint pos)
    {
        m_linkRubberEnd = pos;
        m_pointerInside = true;
    }
    void cancelLinkToggle() { m_linkModeTogglePending = false; }
    void setNorthKeyHeld(bool held) { m_northKeyHeld = held; }

private:
    void endGestures();
    void commitMarkerDrag(const MarkerItemSPtr &marker, int dx, int dy);

    FloorplanWidget &m_canvas;
    FloorplanCanvasSeam &m_seam;
    QPoint m_pressPoint;
    QPoint m_lastPointer;
    bool m_panning = false;
    bool m_northDragging = false;
    double m_northAtPress = 0.0;
    bool m_draggingActiveMarker = false;
    bool m_draggingOtherMarker = false;
    MarkerItemSPtr m_draggedMarker;
    QPointF m_markerPosAtPress;
    bool m_markerButtonsShown = false;
    bool m_radarViewDragging = false;
    bool m_radarNorthDragging = false;
    double m_radarAngleAtPress = 0.0;
    double m_radarValueAtPress = 0.0;
    bool m_northKeyHeld = false;
    QPoint m_linkRubberEnd;
    bool m_linkModeTogglePending = false;
    bool m_pointerInside = false;
    bool m_markerHovered = false;
    QElapsedTimer m_wheelTimer;
};

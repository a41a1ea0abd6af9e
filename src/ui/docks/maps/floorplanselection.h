#pragma once
// FloorplanSelection: several markers of the Tour Map canvas at once. A
// Shift-drag rubber band selects the nodes it covers; with Control held a box
// around the selected markers moves, scales or turns them together. It keeps
// the markers' positions at the press and commits the gesture at the release
// as one undo macro.

#include "mapitems.h"

#include <QList>
#include <QPoint>
#include <QRectF>

class FloorplanCanvasSeam;
class FloorplanWidget;

class FloorplanSelection
{
public:
    // The canvas's public face, and what the canvas lets its parts change.
    FloorplanSelection(FloorplanWidget &canvas, FloorplanCanvasSeam &seam)
        : m_canvas(canvas), m_seam(seam)
    {
    }

    void snapshotSelectedMarkers();
    void showSelectionBox(bool show);
    void rotateSelection();
    void scaleSelection();
    void commitSelectionTransform();
    // A press, move or release of the gesture; false when it was not the selection's.
    bool selectionPress(QPoint pos, Qt::KeyboardModifiers mods);
    bool selectionMove(QPoint pos, int dx, int dy, Qt::KeyboardModifiers mods);
    bool selectionRelease(QPoint pos);
    // The gesture ends without a commit (the pointer's end of every gesture).
    void endGesture();

    QRectF selectionBox() const { return m_selectionBox; }
    bool selectionBoxShown() const { return m_selectionBoxShown; }
    bool rubberBandActive() const { return m_rubberBandActive; }
    QRectF rubberBand() const { return m_rubberBand; }

private:
    FloorplanWidget &m_canvas;
    FloorplanCanvasSeam &m_seam;
    bool m_rubberBandActive = false;
    QRectF m_rubberBand;
    bool m_selectionBoxShown = false;
    QRectF m_selectionBox;
    QRectF m_selectionBoxAtPress;
    bool m_selectionMoving = false;
    bool m_selectionResizing = false;
    bool m_selectionRotating = false;
    int m_selectionResizeCorner = -1;
    double m_selectionRotation = 0.0;
    QList<MarkerItem> m_dragOriginals;
};

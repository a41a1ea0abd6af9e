#pragma once
// FloorplanTools: the special tools of the Tour Map canvas and their state.
// Measuring a distance sets a floor plan's scale, a landmark sets a node's
// north, geolocating moves, turns and scales a floor plan over a web map, the
// limits tool draws a web map's limits, and the grid (a view setting, never
// stored) is shown, moved, turned and snapped to. Each edit leaves as one of
// the canvas's signals.

#include <QColor>
#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QRectF>

class FloorplanCanvasSeam;
class FloorplanWidget;
class QMouseEvent;

class FloorplanTools
{
public:
    // The canvas's public face, and what the canvas lets its parts change.
    FloorplanTools(FloorplanWidget &canvas, FloorplanCanvasSeam &seam)
        : m_canvas(canvas), m_seam(seam)
    {
    }

    // The tool tip and cursor of the canvas's tool mode.
    void updateToolHint();
    void restoreToolCursor();
    void toggleGeolocateTool();
    void toggleLimitsTool();
    // Start and end (-1, -1), not awaiting the second click.
    void resetMeasure();
    void finishMeasure();
    void readMapLimits();
    int limitsHandleAt(int x, int y) const;
    // A press, move, release or double-click of a special tool; true when it was handled
    // (a press that returns false pans).
    bool toolPress(QMouseEvent *event, QPoint pos);
    bool toolMove(QPoint pos, int dx, int dy);
    bool toolRelease(QPoint pos, int dx, int dy);
    bool toolDoubleClick(QPoint pos);
    // A geolocated floor plan is being moved, turned or scaled.
    bool geolocateDragging() const { return m_geoMoving || m_geoRotating || m_geoScaling; }

    // ---- grid --------------------------------------------------------------
    void setGrid(bool visible, double spacingMeters, double angleDegrees, const QColor &colour, QPointF origin);
    void toggleGrid();
    void hideGrid() { m_gridVisible = false; }
    void setGridOrigin(double x, double y);
    void gridPress(QPoint pos, Qt::KeyboardModifiers mods);
    void endGridGesture();
    bool gridVisible() const { return m_gridVisible; }
    // Grid spacing in the canvas's pixel space (image pixels or world pixels).
    double gridSpacingPixels() const;
    QPointF gridOriginPixels() const;
    double visibleWidthMeters() const;
    void snapToGrid(double &x, double &y) const;
    void snapToGridFamily(int line, double &x, double &y) const;

    QPoint measureStart() const { return m_measureStart; }
    QPoint measureEnd() const { return m_measureEnd; }
    bool measureAwaitingEnd() const { return m_measureAwaitingEnd; }
    QPointF gridOrigin() const { return m_gridOrigin; }
    double gridAngle() const { return m_gridAngle; }
    double gridSpacing() const { return m_gridSpacing; }
    bool anchorNodes() const { return m_anchorNodes; }
    QPointF limitsNorthWest() const { return m_limitsNorthWest; }
    QPointF limitsSouthEast() const { return m_limitsSouthEast; }
    // The web map's limits in world pixels, recomputed by each paint in the limits tool.
    QRectF limitsRect() const { return m_limitsRect; }

private:
    // The painter draws the tools' overlays from their gesture state.
    friend class FloorplanPainter;

    void limitsMouseMove(QPoint pos, int dx, int dy);
    QPointF widgetToLatLng(QPointF widget) const;
    QPointF overlayCenterWidget() const;

    FloorplanWidget &m_canvas;
    FloorplanCanvasSeam &m_seam;
    QPoint m_measureStart{-1, -1};
    QPoint m_measureEnd{-1, -1};
    bool m_measureAwaitingEnd = false;
    bool m_geoMoving = false;
    bool m_geoRotating = false;
    bool m_geoScaling = false;
    QPoint m_geoPositionAtPress;
    QPoint m_geoPosition;
    double m_geoNorthAtPress = 0.0;
    double m_geoNorth = 0.0;
    double m_geoScaleAtPress = 100.0;
    double m_geoScale = 100.0;
    bool m_anchorNodes = false;
    QPointF m_limitsNorthWest;
    QPointF m_limitsSouthEast;
    QRectF m_limitsRect;
    QRectF m_limitsRectAtPress;
    bool m_limitsDrawing = false;
    bool m_limitsResizing = false;
    int m_limitsHandle = -1;
    QPointF m_savedFloorplanGridOrigin;
    QPointF m_savedWebGridOrigin;
    bool m_gridMoving = false;
    bool m_gridRotating = false;
    QPointF m_gridOriginAtPress;
    QPointF m_gridPivot;
    double m_gridAngleAtPress = 0.0;
    bool m_gridVisible = false;
    double m_gridSpacing = 0.0;
    QPointF m_gridOrigin;
    double m_gridAngle = 0.0;
    QColor m_gridColor = Qt::black;
    QCursor m_measureCursor{Qt::CrossCursor};
    QCursor m_landmarkCursor{Qt::CrossCursor};
    QCursor m_limitsCursor{Qt::CrossCursor};
};

#pragma once
// What the floor-plan canvas's parts may change of the canvas beyond its
// public face. The canvas implements it and hands it to its parts alone;
// everything else a part needs it reads through the canvas's public face.

enum class MapToolMode : int;
class FloorplanDropTarget;
class FloorplanGestures;
class FloorplanPainter;
class FloorplanTooltip;

class FloorplanCanvasSeam
{
public:
    // The painter: markers are drawn in detail while few are on screen.
    virtual void setDetailedMarkers(bool detailed) = 0;
    // The special tools: the mode they switch to (and back from), and the
    // background map they leave when the geolocation ends.
    virtual void switchToolMode(MapToolMode mode) = 0;
    virtual void dropBackgroundMap() = 0;
    // The pointer gestures: the search pin taken, the plan turned, scrolled
    // (unclamped; the canvas's clamp follows) and zoomed to a level.
    virtual void clearSearchResult() = 0;
    virtual void turnFloorplan(double north) = 0;
    virtual void scrollFloorplanTo(int x, int y) = 0;
    virtual void zoomFloorplanTo(int level) = 0;
    // The selection box holds the rebuilds while it moves many nodes; the
    // tools mark what the canvas builds again at its next deferred run.
    virtual void holdRebuilds(bool hold) = 0;
    virtual void markersChanged() = 0;
    virtual void mapPropertiesChanged() = 0;
    // The parts that work together.
    virtual FloorplanPainter &painter() = 0;
    virtual FloorplanGestures &gestures() = 0;
    virtual FloorplanDropTarget &dropTarget() = 0;
    virtual FloorplanTooltip &tooltip() = 0;

protected:
    ~FloorplanCanvasSeam() = default;
};

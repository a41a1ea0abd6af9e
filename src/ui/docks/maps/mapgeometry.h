#pragma once
// The arithmetic of the map canvas, free of widgets: Web Mercator world
// pixels (a world of 256 x 2^zoom pixels), the zoom range and fit of a floor
// plan image, clamping of the floor plan scroll and of the web map centre,
// and the zoom levels that fit a box of positions or a geo-referenced floor plan.

#include <QPoint>
#include <QPointF>
#include <QSize>

namespace MapGeometry {

constexpr double pi = 3.141592653589793;
constexpr int minWebZoom = 2;
constexpr int maxWebZoom = 22;

// 256 x 2^zoom, truncated.
qint64 worldSize(int zoom);
QPointF latLngToWorld(double latitude, double longitude, int zoom);
// x = latitude, y = longitude.
QPointF worldToLatLng(double x, double y, int zoom);

// World pixel at the widget's top-left corner.
QPoint webOrigin(int centerX, int centerY, QSize widget);
// The centre kept so that the world leaves no gap at an edge.
QPoint clampWebCenter(int x, int y, int zoom, QSize widget);

struct FloorplanZoomRange
{
    double baseScale = 1.0; // screen pixels per image pixel at level 0
    int maxLevel = 0;
};
// False for an image without size.
bool floorplanZoomRange(int imageWidth, int imageHeight, FloorplanZoomRange *range);
// The largest level at which the constraining side is still smaller than the widget.
int fitFloorplanLevel(QSize widget, QSize image, const FloorplanZoomRange &range);
// One scroll coordinate kept inside the image.
int clampFloorplanScroll(int scroll, int imageSide, int widgetSide, double zoom);

// The zoom level (19 down to 2) at which the box fits the widget with 24 pixels to spare vertically.
int fitZoomForBox(double minLat, double minLng, double maxLat, double maxLng, QSize widget);
// The zoom at which an image of that many metres across is drawn 256 to 512 pixels wide.
int geolocateZoom(double scaleMeters);
// Ground distance across the widget at its vertical centre, in metres.
double visibleWidthMeters(QPoint origin, QSize widget, int zoom);

} // namespace MapGeometry

/*
 * Converts between degrees and world pixels and derives zoom levels and clamped offsets from the
 * result. The functions keep no state, and a world pixel is meaningful only with the zoom it was
 * computed for, because the world doubles in size at each level. The web functions build on
 * worldSize(), while the floor plan functions work from a base scale that doubles per level.
 */
#include "mapgeometry.h"

#include "fhgeoposition.h"

#include <algorithm>
#include <cmath>

namespace MapGeometry {

qint64 worldSize(int zoom)
{
    return qint64(256.0 * std::pow(2.0, zoom));
}

QPointF latLngToWorld(double latitude, double longitude, int zoom)
{
    const double s = double(worldSize(zoom));
    const double phi = latitude * pi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * s;
    // World y grows southwards: the equator gives log(1) = 0 and so y = s / 2, and about 85.05
    // degrees north gives y = 0. Latitudes nearer a pole are not clamped and fall outside the
    // world.
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / pi) * 0.5 * s;
    return {x, y};
}

QPointF worldToLatLng(double x, double y, int zoom)
{
    const double s = double(worldSize(zoom));
    const double longitude = x / s * 360.0 - 180.0;
    const double latitude = std::atan(std::sinh((1.0 - 2.0 * y / s) * pi)) * 180.0 / pi;
    return {latitude, longitude};
}

QPoint webOrigin(int centerX, int centerY, QSize widget)
{
    // Only the top and left are limited here, so a world narrower than the widget starts at pixel
    // 0: centre 128 in an 800 pixel widget gives 0, not -272.
    return {std::max(0, centerX - widget.width() / 2), std::max(0, centerY - widget.height() / 2)};
}

QPoint clampWebCenter(int x, int y, int zoom, QSize widget)
{
    const qint64 s = worldSize(zoom);
    // Taking the smaller of world and widget keeps the lower bound at or below the upper one, as
    // std::clamp requires. At zoom 2 the world is 1024 pixels: an 800 pixel widget allows centres
    // 400 to 624, a 1600 pixel one only 512.
    const qint64 hx = std::min<qint64>(s, widget.width()) / 2;
    const qint64 hy = std::min<qint64>(s, widget.height()) / 2;
    return {int(std::clamp<qint64>(x, hx, s - hx)), int(std::clamp<qint64>(y, hy, s - hy))};
}

bool floorplanZoomRange(int imageWidth, int imageHeight, FloorplanZoomRange *range)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return false;
    const int m = std::max(imageWidth, imageHeight);
    // Picks the power of two that brings the longer side to at most 256 pixels at level 0. A side
    // of 1000 gives p = 2, baseScale 0.25 (250 pixels) and maxLevel 3; a side of 100 gives p = -1,
    // baseScale 2 and maxLevel 0.
    const int p = int(std::ceil(std::log2(double(m)))) - 8;
    range->baseScale = std::pow(0.5, p);
    range->maxLevel = std::max(p, 0) + (range->baseScale <= 1.0 ? 1 : 0);
    return true;
}

int fitFloorplanLevel(QSize widget, QSize image, const FloorplanZoomRange &range)
{
    if (image.isEmpty() || widget.isEmpty())
        return 0;
    const bool byHeight = double(widget.width()) / widget.height() > double(image.width()) / image.height();
    double d = (byHeight ? image.height() : image.width()) * range.baseScale;
    const int limit = byHeight ? widget.height() : widget.width();
    int level = 0;
    // A size of zero would never reach the limit by doubling. For a 1000 x 500 image at baseScale
    // 0.25 in an 800 x 600 widget the width decides: 250 doubles to 500, 1000 would be too wide,
    // so the level is 1.
    if (d > 0)
        while (d * 2 < limit) {
            d *= 2;
            ++level;
        }
    return std::clamp(level, 0, range.maxLevel);
}

int clampFloorplanScroll(int scroll, int imageSide, int widgetSide, double zoom)
{
    // At zoom 2 a 400 pixel widget shows 200 image pixels, so a 1000 pixel side scrolls to 800 at
    // most. An image smaller than the view gives a negative limit, which the next line turns into
    // 0.
    int s = int(std::min<double>(scroll, imageSide - widgetSide / zoom));
    return s < 1 ? 0 : s;
}

int fitZoomForBox(double minLat, double minLng, double maxLat, double maxLng, QSize widget)
{
    // Both extents shrink with the zoom, so the first fit from the top is the closest view. A box
    // without extent takes 19 in a widget of ordinary size, and one that fits nowhere still gets
    // minWebZoom.
    for (int z = 19; z >= minWebZoom; --z) {
        const double s = double(worldSize(z));
        const double width = (maxLng - minLng) / 360.0 * s;
        const double height = latLngToWorld(minLat, 0, z).y() - latLngToWorld(maxLat, 0, z).y();
        if (width <= widget.width() && height <= widget.height() - 24)
            return z;
    }
    return minWebZoom;
}

int geolocateZoom(double scaleMeters)
{
    double c = 40075000.0;
    int z = 0;
    // For 1000 metres the halving ends at about 611 after 16 steps, so the zoom is 16. The cap
    // also ends the loop for a scale of zero or less.
    while (c > scaleMeters && z < maxWebZoom) {
        c /= 2;
        ++z;
    }
    return z;
}

double visibleWidthMeters(QPoint origin, QSize widget, int zoom)
{
    const double w = double(worldSize(zoom));
    // The latitude of the middle row matters because the same pixel width covers less ground away
    // from the equator.
    const double lat =
        std::atan(std::sinh(pi * (1.0 - 2.0 * (origin.y() + widget.height() / 2.0) / w))) * 180.0 / pi;
    const double lng1 = origin.x() / w * 360.0 - 180.0;
    const double lng2 = (origin.x() + widget.width()) / w * 360.0 - 180.0;
    return 1000.0 * FhGeoPosition(lat, lng1, FhGeoPosition::unknownAltitude)
                        .distanceTo(FhGeoPosition(lat, lng2, FhGeoPosition::unknownAltitude));
}

} // namespace MapGeometry

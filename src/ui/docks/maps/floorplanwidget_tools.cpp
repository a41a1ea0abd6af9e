// The canvas's special tools: measuring a distance to set a floor plan's
// scale, picking a landmark to set a node's north, geolocating a floor plan
// over a web map, drawing a web map's limits, and the grid. Each edit
// leaves as a signal; the grid is a view setting and is never stored.

#include "floorplanwidget.h"

#include "fhasker.h"
#include "fhdistancedialog.h"
#include "fhcolorbutton.h"
#include "fhgeometry.h"
#include "fhpanoprojectcontroller.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "mapgeometry.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <cmath>

namespace {
double roundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}
// A missing map or a stored scale of 0 counts as 100, so toolPress always has a plan width to size
// the overlay with.
double planScale(HlvConfigPanoramaFloorplanItem *map)
{
    return !map || map->floorplanScale() == 0.0 ? 100.0 : map->floorplanScale();
}
} // namespace

// Has to follow each change of m_toolMode: it sets the tooltip and, through restoreToolCursor, the
// cursor.
void FloorplanWidget::updateToolHint()
{
    switch (m_toolMode) {
    case MapToolMode::Link:
        setToolTip(tr("Click a node to create a link to that node.\nAlt-click a node to remove an existing link."));
        break;
    case MapToolMode::Measure:
        setToolTip(tr("Click starting point and end point of distance to measure."));
        break;
    case MapToolMode::Landmark:
        setToolTip(tr("Double-click to pick landmark position."));
        break;
    case MapToolMode::Geolocate:
        // A plan that already has a position is dragged by its handles instead, so the
        // double-click hint is cleared.
        setToolTip(floorplanHasGeoReference() ? QString() : tr("Double-click to set map position."));
        break;
    case MapToolMode::Limits: {
        // Zero stands for a missing coordinate: the limits count as set only when all four values
        // are non-zero. The same test decides the cursor, the fit and what a press does.
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        if (!set)
            setToolTip(tr("Click and drag to define the map limits."));
        break;
    }
    default:
        setToolTip(QString());
        break;
    }
    restoreToolCursor();
}

void FloorplanWidget::restoreToolCursor()
{
    const bool limitsSet = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
        && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
    switch (m_toolMode) {
    case MapToolMode::Measure:
        setCursor(m_measureCursor);
        break;
    case MapToolMode::Landmark:
        setCursor(m_landmarkCursor);
        break;
    case MapToolMode::Limits:
        // The drawing cursor shows only until limits exist. After that the arrow is the resting
        // cursor, and limitsMouseMove swaps in resize cursors over the handles.
        if (limitsSet)
            setCursor(Qt::ArrowCursor);
        else
            setCursor(m_limitsCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

// A start of -1 means that no point has been taken; toolMove and toolRelease test for x >= 0. Real
// points are clamped to the image, so they never collide with this marker.
void FloorplanWidget::resetMeasure()
{
    m_measureStart = m_measureEnd = QPoint(-1, -1);
    m_measureAwaitingEnd = false;
}

void FloorplanWidget::toggleGeolocateTool()
{
    if (m_toolMode != MapToolMode::Geolocate) {
        m_toolMode = MapToolMode::Geolocate;
        updateToolHint();
        // The tool works over a web map, so the zoom range changes from the floor plan's to the
        // web map's. Leaving the tool puts the floor plan's range back.
        emit setZoomMinMax(2, m_googleBackground ? m_googleMaxZoom : 22, m_webZoom);
        // The question comes up only while the plan has no position and nodes are already on it. A
        // yes is kept in m_anchorNodes until the tool is left, and toolDoubleClick reads it to
        // place the nodes along with the map.
        if (!floorplanHasGeoReference() && !m_markers.isEmpty()) {
            const FhAsker::Button answer = FhAsker::question(
                tr("Warning"),
                tr("There are already nodes on this map. Do you want these nodes to have their GPS location "
                   "calculated from the map's GPS location?"));
            if (answer == FhAsker::Yes) {
                emit floorplanAnchorNodesChanged(true);
                m_anchorNodes = true;
            } else {
                emit floorplanAnchorNodesChanged(false);
            }
        }
        fitGeolocate();
    } else {
        m_toolMode = MapToolMode::None;
        updateToolHint();
        emit setZoomMinMax(0, m_floorplanMaxZoomLevel, m_floorplanZoomLevel);
        // The background and the anchor choice belong to one use of the tool; clearing them here
        // keeps them from leaking into the next one.
        m_backgroundMap = nullptr;
        m_googleBackground = false;
        m_anchorNodes = false;
        // The canvas goes back to the current map's own display, so the zoom reported is the web
        // zoom for a web map or no map, and the plan's zoom otherwise.
        if (!m_currentMap || m_currentMap->type() == FloorplanSourceWeb)
            emit zoomChanged(m_webZoom);
        else
            emit zoomChanged(m_floorplanZoomLevel);
        mapPropertiesDirty = true;
    }
    markersDirty = true;
    update();
}

void FloorplanWidget::toggleLimitsTool()
{
    if (m_toolMode != MapToolMode::Limits) {
        m_toolMode = MapToolMode::Limits;
        updateToolHint();
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        if (set) {
            // The corners hold latitude in x and longitude in y, so the box is passed as south,
            // west, north, east.
            const QPointF centre = fitZoomForBox(m_limitsSouthEast.x(), m_limitsNorthWest.y(), m_limitsNorthWest.x(),
                                                 m_limitsSouthEast.y());
            const QPointF world = latLngToWorld(centre.x(), centre.y());
            setWebCenter(int(world.x()), int(world.y()) - 12, true);
            emitZoomSignals();
            updateMarkerWorldPositions();
        }
    } else {
        m_toolMode = MapToolMode::None;
        updateToolHint();
    }
    update();
}

void FloorplanWidget::toggleGrid()
{
    const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan;
    // Switching off keeps the origin for the next time. Each display has its own store because the
    // units differ: image pixels on a floor plan, latitude and longitude on a web map.
    if (m_gridVisible) {
        (floorplan ? m_savedFloorplanGridOrigin : m_savedWebGridOrigin) = m_gridOrigin;
        m_gridVisible = false;
        update();
        return;
    }
    GridSettingsDialog dialog(tr("Enter Grid Settings"), tr("Grid Spacing:"), this);
    dialog.distance->setRange(1, 1000);
    dialog.distance->setValue(m_gridSpacing > 0 ? m_gridSpacing : 10.0);
    dialog.angle->setValue(m_gridAngle);
    dialog.colour->setColor(m_gridColor);
    // No member has been written yet, so cancelling leaves the grid off with its old settings.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_gridSpacing = dialog.distanceInMeters();
    m_gridAngle = dialog.angle->value();
    m_gridColor = dialog.colour->color();
    const QPointF saved = floorplan ? m_savedFloorplanGridOrigin : m_savedWebGridOrigin;
    // A saved origin of (0, 0) means none was kept. The grid then starts at the middle of the plan
    // image or at the web view's centre; without a usable image the origin stays as it was.
    if (saved.x() != 0.0 || saved.y() != 0.0) {
        m_gridOrigin = saved;
    } else if (floorplan && m_floorplanImage && !m_floorplanImage->isEmpty()) {
        setGridOrigin(m_floorplanImage->width() / 2, m_floorplanImage->height() / 2);
    } else if (!floorplan) {
        setGridOrigin(m_webCenterX, m_webCenterY);
    }
    m_gridVisible = true;
    update();
}

// Takes image pixels on a floor plan and world pixels at the current zoom on a web map. The latter
// are stored as latitude and longitude, which keep their place on the ground when the zoom
// changes.
void FloorplanWidget::setGridOrigin(double x, double y)
{
    if (m_displayKind == CanvasDisplayKind::Floorplan) {
        m_gridOrigin = QPointF(x, y);
    } else {
        m_gridOrigin = MapGeometry::worldToLatLng(x, y, std::max(m_webZoom, 0));
    }
}

// Handles are numbered row by row as in a 3 by 3 grid: 0 1 2 along the top, 3 and 5 at the sides,
// 6 7 8 along the bottom. The middle, 4, is never returned, and -1 means no handle or an empty
// rectangle. limitsMouseMove depends on these numbers.
int FloorplanWidget::limitsHandleAt(int x, int y) const
{
    if (m_limitsRect.isEmpty())
        return -1;
    // The rectangle is kept in world pixels and the mouse comes in widget pixels, so the view's
    // origin is taken off first.
    const QRectF r = m_limitsRect.translated(-QPointF(webOrigin()));
    const QPointF p(x, y);
    auto near = [&p](QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()) < 5.0; };
    // Corners are tested before edges, as an edge's band reaches close to them. With the top left
    // corner at (100, 50), a point at (103, 54) is exactly 5 away, misses the corner and falls to
    // the top edge, 1.
    if (near(r.topLeft()))
        return 0;
    if (near(r.topRight()))
        return 2;
    if (near(r.bottomLeft()))
        return 6;
    if (near(r.bottomRight()))
        return 8;
    if (std::abs(y - r.top()) < 5 && x > r.left() && x < r.right())
        return 1;
    if (std::abs(x - r.left()) < 5 && y > r.top() && y < r.bottom())
        return 3;
    if (std::abs(x - r.right()) < 5 && y > r.top() && y < r.bottom())
        return 5;
    if (std::abs(y - r.bottom()) < 5 && x > r.left() && x < r.right())
        return 7;
    return -1;
}

// Runs on each release while a start point exists. The first release only marks that the end is
// awaited; the second one measures.
void FloorplanWidget::finishMeasure()
{
    if (!m_measureAwaitingEnd) {
        m_measureAwaitingEnd = true;
        return;
    }
    const double length = std::hypot(double(m_measureEnd.x() - m_measureStart.x()),
                                     double(m_measureEnd.y() - m_measureStart.y()));
    // Both points are whole pixels, so the exact comparison holds. The tool stays active after the
    // warning and the user can start again.
    if (length == 0.0) {
        FhAsker::warning(tr("Warning"), tr("Click once to set the starting point and once to set the end point of "
                                           "the distance to measure."));
        resetMeasure();
        update();
        return;
    }
    FhDistanceDialog dialog(tr("Enter measure distance"), tr("Distance:"), this);
    if (dialog.exec() == QDialog::Accepted && m_floorplanImage && m_currentMap) {
        const double d = dialog.distanceInMeters();
        // The scale is the width of the whole image in metres, rounded to two decimals. For an
        // image 2000 pixels wide, a line of 300 pixels and a distance of 5 m, 2000 / 300 * 5 gives
        // 33.33.
        const double scale = roundHalfAway(m_floorplanImage->width() / length * d * 100.0) / 100.0;
        if (scale != m_currentMap->floorplanScale())
            emit floorplanScaleSet(scale);
    }
    // Reached on accept and on cancel alike: the points are dropped and the tool is reported as
    // ended.
    resetMeasure();
    update();
    emit mapToolCancelled();
}

// Adding the view's origin turns widget pixels into world pixels at the current zoom. The result
// has latitude in x and longitude in y.
QPointF FloorplanWidget::widgetToLatLng(QPointF widget) const
{
    const QPointF world = widget + QPointF(webOrigin());
    return MapGeometry::worldToLatLng(world.x(), world.y(), std::max(m_webZoom, 0));
}

// Reads m_currentMap directly, so a current map is required; toolPress first asks whether the plan
// has a position.
QPointF FloorplanWidget::overlayCenterWidget() const
{
    const QPointF world = latLngToWorld(m_currentMap->floorplanLatitude().toDouble(),
                                        m_currentMap->floorplanLongitude().toDouble());
    return world - QPointF(webOrigin());
}

// A press of one of the special tools; false lets the press pan.
bool FloorplanWidget::toolPress(QMouseEvent *, QPoint pos)
{
    switch (m_toolMode) {
    case MapToolMode::Measure:
        // Only the first press sets the start. On the second, the start must stay, and the end is
        // the one toolMove last recorded.
        if (!m_measureAwaitingEnd && m_floorplanImage) {
            const QPointF image = widgetToImage(QPointF(pos));
            const int x = std::clamp(int(image.x()), 0, m_floorplanImage->width());
            const int y = std::clamp(int(image.y()), 0, m_floorplanImage->height());
            m_measureStart = m_measureEnd = QPoint(x, y);
        }
        return true;
    case MapToolMode::Geolocate: {
        // Without a position there is no overlay to grab, so the press pans and a double-click
        // sets the position.
        if (!floorplanHasGeoReference())
            return false;
        const QPointF cf = overlayCenterWidget();
        const QPoint c(int(cf.x()), int(cf.y()));
        // The distance from the overlay's centre, cut to whole pixels, picks the action: up to 18
        // moves, 19 to 24 rotates, and beyond that only the corners react, by scaling.
        const int d = int(std::hypot(double(pos.x() - c.x()), double(pos.y() - c.y())));
        if (d <= 18) {
            m_geoMoving = true;
            // Held in world pixels, so that drag distances can be added directly and toolRelease
            // can convert the result to latitude and longitude.
            m_geoPositionAtPress = m_geoPosition = c + webOrigin();
            return true;
        }
        if (d > 24) {
            const double meters = visibleWidthMeters();
            const double s = planScale(m_currentMap);
            if (meters > 0 && m_floorplanImage && !m_floorplanImage->isEmpty()) {
                // Pixels per metre times the plan's width in metres. A widget 1000 pixels wide
                // that shows 500 m draws a 100 m plan 200 pixels wide; the height follows from the
                // image's proportions.
                const double w = width() / meters * s;
                const double h = w / (double(m_floorplanImage->width()) / m_floorplanImage->height());
                // The y axis points down, so the negated angle turns the corners anticlockwise on
                // screen: at a north of 90, an offset to the right becomes one pointing up.
                const double theta = -m_currentMap->floorplanNorth() * MapGeometry::pi / 180.0;
                const int hx = int(w / 2), hy = int(h / 2);
                for (const QPoint &offset : {QPoint(-hx, -hy), QPoint(hx, -hy), QPoint(-hx, hy), QPoint(hx, hy)}) {
                    const int rx = int(offset.x() * std::cos(theta) - offset.y() * std::sin(theta));
                    const int ry = int(offset.x() * std::sin(theta) + offset.y() * std::cos(theta));
                    const QPoint corner = c + QPoint(rx, ry);
                    if (int(std::hypot(double(pos.x() - corner.x()), double(pos.y() - corner.y()))) < 8) {
                        m_geoScaling = true;
                        m_geoScaleAtPress = m_geoScale = s;
                        return true;
                    }
                }
            }
            return false;
        }
        m_geoRotating = true;
        m_geoNorthAtPress = m_geoNorth = m_currentMap->floorplanNorth();
        return true;
    }
    case MapToolMode::Limits: {
        // Once limits exist, only their handles take the press and the rest of the map pans.
        // Without limits, any press starts a new rectangle in world pixels.
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        if (set) {
            const int handle = limitsHandleAt(pos.x(), pos.y());
            if (handle < 0)
                return false;
            m_limitsResizing = true;
            m_limitsHandle = handle;
            m_limitsRectAtPress = m_limitsRect;
            return true;
        }
        m_limitsRect = QRectF(QPointF(pos + webOrigin()), QSizeF(0, 0));
        m_limitsDrawing = true;
        return true;
    }
    default:
        break;
    }
    return false;
}

// A move of one of the special tools; true when it was handled.
bool FloorplanWidget::toolMove(QPoint pos, int dx, int dy)
{
    // While a pan is running the move falls through this branch, so the map can be dragged with
    // the tool active.
    if (m_toolMode == MapToolMode::Measure && !m_panning) {
        if (m_measureStart.x() >= 0 && m_floorplanImage) {
            const QPointF image = widgetToImage(QPointF(pos));
            m_measureEnd = QPoint(int(roundHalfAway(std::clamp(image.x(), 0.0, double(m_floorplanImage->width())))),
                                  int(roundHalfAway(std::clamp(image.y(), 0.0, double(m_floorplanImage->height())))));
            update();
        }
        return true;
    }
    // dx and dy count from the press, not from the last move, so each value is worked out anew
    // from the one saved at the press and no rounding adds up. Nothing is emitted until the
    // release.
    if (m_geoMoving || m_geoRotating || m_geoScaling) {
        if (m_geoMoving)
            m_geoPosition = m_geoPositionAtPress + QPoint(dx, dy);
        // Whole-number division: two pixels of vertical drag make one degree, and -5 pixels give
        // -2. The value may leave 0 to 359 here; toolRelease wraps it.
        if (m_geoRotating)
            m_geoNorth = m_geoNorthAtPress + dy / 2;
        // Each pixel changes the scale by one percent of its value at the press, upwards making it
        // larger: 50 pixels up give 1.5 times. The lower bound of 5 percent keeps a long drag down
        // from reaching zero or less.
        if (m_geoScaling)
            m_geoScale = std::max(m_geoScaleAtPress - dy * 0.01 * m_geoScaleAtPress, 0.05 * m_geoScaleAtPress);
        update();
        return true;
    }
    if (m_toolMode == MapToolMode::Limits && !m_panning) {
        limitsMouseMove(pos, dx, dy);
        return true;
    }
    if (m_gridMoving || m_gridRotating) {
        const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan;
        if (m_gridMoving) {
            QPointF origin = m_gridOriginAtPress;
            // On a plan the drag is divided by the zoom to get whole image pixels. On a web map it
            // is added as it is, so m_gridOriginAtPress has to be in world pixels there, which
            // setGridOrigin expects.
            if (floorplan)
                origin += QPointF(int(dx / m_floorplanZoom), int(dy / m_floorplanZoom));
            else
                origin += QPointF(dx, dy);
            setGridOrigin(origin.x(), origin.y());
        } else {
            // Ten pixels turn the grid by one degree. A square grid repeats every quarter turn, so
            // the angle is kept from 0 up to but not including 90: 85 plus 8 becomes 3.
            const double delta = dy / 10.0;
            double angle = m_gridAngleAtPress + delta;
            while (angle >= 90)
                angle -= 90;
            while (angle < 0)
                angle += 90;
            m_gridAngle = angle;
            // The origin turns about the pivot by the unwrapped delta; using the wrapped angle
            // would make the origin jump whenever the angle passes 90. Pivot and origin must share
            // the same units.
            const double a = -delta * MapGeometry::pi / 180.0;
            const QPointF v = m_gridOriginAtPress - m_gridPivot;
            const QPointF r(std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y());
            setGridOrigin(m_gridPivot.x() + r.x(), m_gridPivot.y() + r.y());
        }
        update();
        return true;
    }
    return false;
}

void FloorplanWidget::limitsMouseMove(QPoint pos, int dx, int dy)
{
    if (m_limitsDrawing) {
        const QPointF press(m_pressPoint + webOrigin());
        // The corner at the press stays fixed; normalizing allows a drag up or to the left.
        m_limitsRect = QRectF(press, QPointF(pos + webOrigin())).normalized();
    } else if (m_limitsResizing) {
        const QRectF r = m_limitsRectAtPress;
        QRectF n = r;
        const int h = m_limitsHandle;
        const bool top = h == 0 || h == 1 || h == 2, bottom = h == 6 || h == 7 || h == 8;
        const bool left = h == 0 || h == 3 || h == 6, right = h == 2 || h == 5 || h == 8;
        // A corner handle moves two edges, a side handle one. Each edge stops at the opposite one,
        // so the rectangle can shrink to nothing but not turn inside out.
        if (top)
            n.setTop(std::min(r.top() + dy, r.bottom()));
        if (bottom)
            n.setBottom(std::max(r.bottom() + dy, r.top()));
        if (left)
            n.setLeft(std::min(r.left() + dx, r.right()));
        if (right)
            n.setRight(std::max(r.right() + dx, r.left()));
        m_limitsRect = n;
    } else {
        // With no button action running, the cursor shows which way the handle under the mouse
        // would resize.
        switch (limitsHandleAt(pos.x(), pos.y())) {
        case 0:
        case 8: setCursor(Qt::SizeFDiagCursor); break;
        case 2:
        case 6: setCursor(Qt::SizeBDiagCursor); break;
        case 1:
        case 7: setCursor(Qt::SizeVerCursor); break;
        case 3:
        case 5: setCursor(Qt::SizeHorCursor); break;
        default: restoreToolCursor(); break;
        }
    }
    update();
}

// A release of one of the special tools; true when it was handled.
bool FloorplanWidget::toolRelease(QPoint, int, int)
{
    if (m_toolMode == MapToolMode::Measure && !m_panning) {
        if (m_measureStart.x() >= 0)
            finishMeasure();
        return true;
    }
    if (m_geoMoving || m_geoRotating || m_geoScaling) {
        if (m_geoMoving) {
            // The dragged position becomes latitude and longitude only now, so a whole drag leaves
            // as one change.
            const QPointF ll = MapGeometry::worldToLatLng(m_geoPosition.x(), m_geoPosition.y(), std::max(m_webZoom, 0));
            emit floorplanPositionChanged(ll.x(), ll.y());
        } else if (m_geoRotating) {
            while (m_geoNorth < 0)
                m_geoNorth += 360;
            while (m_geoNorth >= 360)
                m_geoNorth -= 360;
            emit floorplanNorthChanged(m_geoNorth);
        } else {
            emit floorplanScaleSet(m_geoScale);
        }
        m_geoMoving = m_geoRotating = m_geoScaling = false;
        update();
        return true;
    }
    if (m_limitsDrawing || m_limitsResizing) {
        // Remembered before the flags are cleared, because the size test below applies to new
        // rectangles only.
        const bool drawn = m_limitsDrawing;
        m_limitsDrawing = m_limitsResizing = false;
        m_limitsHandle = -1;
        // A drawing under 10 pixels in either direction counts as a stray click: the limits are
        // read again and no change is sent.
        if (drawn && (m_limitsRect.width() < 10 || m_limitsRect.height() < 10)) {
            readMapLimits();
            update();
            return true;
        }
        const int z = std::max(m_webZoom, 0);
        const QPointF nw = MapGeometry::worldToLatLng(m_limitsRect.left(), m_limitsRect.top(), z);
        const QPointF se = MapGeometry::worldToLatLng(m_limitsRect.right(), m_limitsRect.bottom(), z);
        // The signal's order is north, east, south, west.
        emit mapLimitsChanged(nw.x(), se.y(), se.x(), nw.y());
        update();
        return true;
    }
    if (m_gridMoving || m_gridRotating) {
        m_gridMoving = m_gridRotating = false;
        return true;
    }
    return false;
}

// A double-click of the landmark and geolocate tools; true when it was handled.
bool FloorplanWidget::toolDoubleClick(QPoint pos)
{
    const HlvPanoramaProjectSPtr p = project();
    if (m_toolMode == MapToolMode::Landmark) {
        const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
        // Without a current node that has a location there is no bearing to take; the double-click
        // is used up and the tool stays active.
        if (!current || !current->hasGeoLocation())
            return true;
        const QPointF target = widgetToLatLng(QPointF(pos));
        const FhGeoPosition from = current->geoLocation();
        const double rad = MapGeometry::pi / 180.0;
        const double phi1 = from.latitude() * rad, phi2 = target.x() * rad;
        const double dl = (target.y() - from.longitude()) * rad;
        // Initial great-circle bearing from the node to the landmark in degrees, from -180 to 180,
        // with 0 at north and 90 at east.
        const double beta = std::atan2(std::sin(dl) * std::cos(phi2),
                                       std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dl))
            / rad;
        // The bearing plus the panorama's current pan, cut to whole degrees and reduced by full
        // turns: 170.6 + 200 gives 10. fmod keeps the sign, so -100.4 + 30 gives -70.
        const double north = std::fmod(std::trunc(beta + p->currentPan()), 360.0);
        emit nodeNorthSet(current->nodeId(), north);
        emit mapToolCancelled();
        return true;
    }
    if (m_toolMode == MapToolMode::Geolocate) {
        const QPointF ll = widgetToLatLng(QPointF(pos));
        const QSharedPointer<FhPanoProjectController> c = controller();
        // The macro makes the map's new position and all marker placements one undo step. The
        // position is sent first, since the markers are placed from it.
        if (m_anchorNodes && c) {
            c->slotBeginUndoMacro(tr("Geolocate Map"));
            emit floorplanPositionChanged(ll.x(), ll.y());
            for (const MarkerItemSPtr &marker : std::as_const(m_markers))
                emit floorplanMarkerAutoPlace(marker->nodeId, marker->floorplanId, true);
            c->slotEndUndoMacro();
        } else {
            emit floorplanPositionChanged(ll.x(), ll.y());
        }
        update();
        return true;
    }
    return false;
}

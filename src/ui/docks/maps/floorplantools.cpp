// The canvas's special tools: measuring a distance to set a floor plan's
// scale, picking a landmark to set a node's north, geolocating a floor plan
// over a web map, drawing a web map's limits, and the grid. Each edit
// leaves as a signal; the grid is a view setting and is never stored.

#include "floorplantools.h"

#include "fhasker.h"
#include "fhdistancedialog.h"
#include "fhroundhalfaway.h"
#include "gridsettingsdialog.h"
#include "fhcolorbutton.h"
#include "fhgeometry.h"
#include "fhpanoprojectcontroller.h"
#include "fhtiledimage.h"
#include "floorplanwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "mapgeometry.h"
#include "mapgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <cmath>

namespace {
// Gives the width of a floor plan in metres, the meaning that the rest of the code attaches to a
// scale. A missing map or a stored 0 counts as 100 m, so callers can multiply or divide by the
// result.
double planScale(HlvConfigPanoramaFloorplanItem *map)
{
    return !map || map->floorplanScale() == 0.0 ? 100.0 : map->floorplanScale();
}
} // namespace

void FloorplanTools::readMapLimits()
{
    // With no current map the limits keep their last values; a map without exactly four valid
    // limits clears them.
    if (!m_canvas.currentMap())
        return;
    bool ok = false;
    const QList<double> limits = m_canvas.currentMap()->mapLimits(&ok);
    if (ok && limits.size() == 4) {
        // The stored list runs north, east, south, west. Both points hold latitude in x and
        // longitude in y, so the north-west corner takes entries 0 and 3 and the south-east corner
        // takes 2 and 1. Swapping x and y here would mirror the limits everywhere they are used.
        m_limitsNorthWest = QPointF(limits[0], limits[3]);
        m_limitsSouthEast = QPointF(limits[2], limits[1]);
    } else {
        // Both points at zero is how the tools recognise that no limits are set.
        m_limitsNorthWest = m_limitsSouthEast = QPointF();
    }
}

// Takes the origin in its stored form: image pixels on a floor plan, latitude and longitude on a
// web map. Pixel positions of a web map go through setGridOrigin() instead.
void FloorplanTools::setGrid(bool visible, double spacingMeters, double angleDegrees, const QColor &colour,
                              QPointF origin)
{
    m_gridVisible = visible;
    m_gridSpacing = spacingMeters;
    m_gridAngle = angleDegrees;
    m_gridColor = colour;
    m_gridOrigin = origin;
    m_canvas.update();
}

double FloorplanTools::visibleWidthMeters() const
{
    return MapGeometry::visibleWidthMeters(m_canvas.webOrigin(), m_canvas.size(), std::max(m_canvas.webZoom(), 0));
}

double FloorplanTools::gridSpacingPixels() const
{
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan) {
        if (!m_canvas.floorplanImage() || !m_canvas.currentMap())
            return 0.0;
        const double scale =
            m_canvas.currentMap()->floorplanScale() == 0.0 ? 100.0 : m_canvas.currentMap()->floorplanScale();
        return m_canvas.floorplanImage()->width() / scale * m_gridSpacing;
    }
    const double meters = visibleWidthMeters();
    return meters > 0 ? m_canvas.width() / meters * m_gridSpacing : 0.0;
}

// The inverse of setGridOrigin(): a floor plan's origin is already in image pixels, while a web
// map's is a latitude and longitude that must be projected again, because its world pixels change
// with the zoom.
QPointF FloorplanTools::gridOriginPixels() const
{
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan)
        return m_gridOrigin;
    return m_canvas.latLngToWorld(m_gridOrigin.x(), m_gridOrigin.y());
}

void FloorplanTools::snapToGridFamily(int line, double &x, double &y) const
{
    // The pull reaches 10 pixels on the screen. Floor plan coordinates are image pixels, so the
    // reach is divided by the zoom: at zoom 0.5 it becomes 20 image pixels.
    const double tolerance =
        m_canvas.displayKind() == CanvasDisplayKind::Floorplan ? 10.0 / m_canvas.floorplanZoom() : 10.0;
    MapGrid::snapToFamily(line, gridOriginPixels(), gridSpacingPixels(), m_gridAngle, tolerance, x, y);
}

void FloorplanTools::snapToGrid(double &x, double &y) const
{
    // Holding Control suspends snapping, and a hidden grid does not snap.
    if (!m_gridVisible || (QApplication::keyboardModifiers() & Qt::ControlModifier))
        return;
    // The second family works on the coordinates the first may already have changed, so a point
    // close to a crossing can be drawn to both lines.
    snapToGridFamily(1, x, y);
    snapToGridFamily(2, x, y);
}

// An Alt-drag away from the markers moves the grid; with Control it turns it.
void FloorplanTools::gridPress(QPoint pos, Qt::KeyboardModifiers mods)
{
    const bool onPlan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    // The origin is kept in pixels even on a web map, because toolMove() adds pixel offsets to it
    // and converts back afterwards.
    m_gridOriginAtPress = gridOriginPixels();
    if (mods & Qt::ControlModifier) {
        m_gridRotating = true;
        m_gridAngleAtPress = m_gridAngle;
        // The pivot must be in the same pixel space as the origin at the press, image pixels or
        // world pixels, since toolMove() subtracts one from the other.
        m_gridPivot = onPlan ? m_canvas.widgetToImage(QPointF(pos)) : QPointF(pos + m_canvas.webOrigin());
    } else {
        m_gridMoving = true;
    }
}

// The grid gesture ends (the pointer's end of every gesture).
void FloorplanTools::endGridGesture()
{
    m_gridMoving = m_gridRotating = false;
}

// Reads the mode from the canvas, so it has to run after switchToolMode(); called earlier it would
// show the tip and cursor of the mode being left.
void FloorplanTools::updateToolHint()
{
    switch (m_canvas.toolMode()) {
    case MapToolMode::Link:
        m_canvas.setToolTip(FloorplanWidget::tr(
            "Click a node to create a link to that node.\nAlt-click a node to remove an existing link."));
        break;
    case MapToolMode::Measure:
        m_canvas.setToolTip(FloorplanWidget::tr("Click starting point and end point of distance to measure."));
        break;
    case MapToolMode::Landmark:
        m_canvas.setToolTip(FloorplanWidget::tr("Double-click to pick landmark position."));
        break;
    case MapToolMode::Geolocate:
        m_canvas.setToolTip(
            m_canvas.floorplanHasGeoReference() ? QString() : FloorplanWidget::tr("Double-click to set map position."));
        break;
    case MapToolMode::Limits: {
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        if (!set)
            m_canvas.setToolTip(FloorplanWidget::tr("Click and drag to define the map limits."));
        break;
    }
    default:
        m_canvas.setToolTip(QString());
        break;
    }
    restoreToolCursor();
}

void FloorplanTools::restoreToolCursor()
{
    // Once limits exist a press no longer draws a new rectangle, so the drawing cursor gives way
    // to the arrow. The resize cursors over the handles come from limitsMouseMove(), which falls
    // back to this method away from them.
    const bool limitsSet = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
        && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
    switch (m_canvas.toolMode()) {
    case MapToolMode::Measure:
        m_canvas.setCursor(m_measureCursor);
        break;
    case MapToolMode::Landmark:
        m_canvas.setCursor(m_landmarkCursor);
        break;
    case MapToolMode::Limits:
        if (limitsSet)
            m_canvas.setCursor(Qt::ArrowCursor);
        else
            m_canvas.setCursor(m_limitsCursor);
        break;
    default:
        m_canvas.setCursor(Qt::ArrowCursor);
        break;
    }
}

void FloorplanTools::resetMeasure()
{
    // Picked points are clamped to the image and never negative, so -1 marks that no start exists;
    // toolMove() and toolRelease() test for it.
    m_measureStart = m_measureEnd = QPoint(-1, -1);
    m_measureAwaitingEnd = false;
}

void FloorplanTools::toggleGeolocateTool()
{
    if (m_canvas.toolMode() != MapToolMode::Geolocate) {
        m_seam.switchToolMode(MapToolMode::Geolocate);
        updateToolHint();
        emit m_canvas.setZoomMinMax(2, m_canvas.googleBackground() ? m_canvas.googleMaxZoom() : 22, m_canvas.webZoom());
        // The question is asked only when the plan has no position yet and already carries
        // markers. A yes is remembered in m_anchorNodes, and the double-click that sets the
        // position then places those markers as well.
        if (!m_canvas.floorplanHasGeoReference() && !m_canvas.markers().isEmpty()) {
            const FhAsker::Button answer = FhAsker::question(
                FloorplanWidget::tr("Warning"),
                FloorplanWidget::tr(
                    "There are already nodes on this map. Do you want these nodes to have their GPS location "
                    "calculated from the map's GPS location?"));
            if (answer == FhAsker::Yes) {
                emit m_canvas.floorplanAnchorNodesChanged(true);
                m_anchorNodes = true;
            } else {
                emit m_canvas.floorplanAnchorNodesChanged(false);
            }
        }
        m_canvas.fitGeolocate();
    } else {
        m_seam.switchToolMode(MapToolMode::None);
        updateToolHint();
        // Leaving the tool hands the zoom control back to the floor plan's range and level. The
        // level reported below depends on the kind of map that is current again, as web maps and
        // floor plans keep separate zoom levels.
        emit m_canvas.setZoomMinMax(0, m_canvas.floorplanMaxZoomLevel(), m_canvas.floorplanZoomLevel());
        m_seam.dropBackgroundMap();
        m_anchorNodes = false;
        if (!m_canvas.currentMap() || m_canvas.currentMap()->type() == FloorplanSourceWeb)
            emit m_canvas.zoomChanged(m_canvas.webZoom());
        else
            emit m_canvas.zoomChanged(m_canvas.floorplanZoomLevel());
        m_seam.mapPropertiesChanged();
    }
    m_seam.markersChanged();
    m_canvas.update();
}

void FloorplanTools::toggleLimitsTool()
{
    if (m_canvas.toolMode() != MapToolMode::Limits) {
        m_seam.switchToolMode(MapToolMode::Limits);
        updateToolHint();
        // Entering the tool with limits already set brings them into view; without limits the view
        // stays where it is.
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        if (set) {
            const QPointF centre = m_canvas.fitZoomForBox(m_limitsSouthEast.x(), m_limitsNorthWest.y(),
                                                          m_limitsNorthWest.x(), m_limitsSouthEast.y());
            // The centre comes back as latitude and longitude. It is projected after the fit
            // because world pixels depend on the zoom, and the markers' world positions are
            // refreshed last for the same reason.
            const QPointF world = m_canvas.latLngToWorld(centre.x(), centre.y());
            m_canvas.setWebCenter(int(world.x()), int(world.y()) - 12, true);
            m_canvas.emitZoomSignals();
            m_canvas.updateMarkerWorldPositions();
        }
    } else {
        m_seam.switchToolMode(MapToolMode::None);
        updateToolHint();
    }
    m_canvas.update();
}

void FloorplanTools::toggleGrid()
{
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    // Hiding the grid saves its origin separately for floor plans and web maps, because the two
    // are in different units. Showing it again on the same kind of canvas picks that origin up.
    if (m_gridVisible) {
        (floorplan ? m_savedFloorplanGridOrigin : m_savedWebGridOrigin) = m_gridOrigin;
        m_gridVisible = false;
        m_canvas.update();
        return;
    }
    GridSettingsDialog dialog(FloorplanWidget::tr("Enter Grid Settings"), FloorplanWidget::tr("Grid Spacing:"),
                              &m_canvas);
    // The range goes in before the value, because a spin box clamps a value to the range it has at
    // that moment.
    dialog.distance->setRange(1, 1000);
    dialog.distance->setValue(m_gridSpacing > 0 ? m_gridSpacing : 10.0);
    dialog.angle->setValue(m_gridAngle);
    dialog.colour->setColor(m_gridColor);
    // Cancelling leaves the grid hidden and its earlier spacing, angle and colour untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The spacing is read through distanceInMeters() rather than from the spin box, since the grid
    // works in metres.
    m_gridSpacing = dialog.distanceInMeters();
    m_gridAngle = dialog.angle->value();
    m_gridColor = dialog.colour->color();
    const QPointF saved = floorplan ? m_savedFloorplanGridOrigin : m_savedWebGridOrigin;
    // A saved origin of (0, 0) counts as none. The grid then starts at the middle of the plan's
    // image or at the centre of the web view; a floor plan without a usable image keeps the
    // current origin.
    if (saved.x() != 0.0 || saved.y() != 0.0) {
        m_gridOrigin = saved;
    } else if (floorplan && m_canvas.floorplanImage() && !m_canvas.floorplanImage()->isEmpty()) {
        setGridOrigin(m_canvas.floorplanImage()->width() / 2, m_canvas.floorplanImage()->height() / 2);
    } else if (!floorplan) {
        setGridOrigin(m_canvas.webCenter().x(), m_canvas.webCenter().y());
    }
    m_gridVisible = true;
    m_canvas.update();
}

// Takes pixels of the canvas's own space. On a web map they are stored as latitude and longitude,
// so the grid stays fixed to the ground when the zoom changes.
void FloorplanTools::setGridOrigin(double x, double y)
{
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan) {
        m_gridOrigin = QPointF(x, y);
    } else {
        m_gridOrigin = MapGeometry::worldToLatLng(x, y, std::max(m_canvas.webZoom(), 0));
    }
}

// Handles are numbered row by row over a 3 by 3 field: 0 to 2 along the top, 3 and 5 at the sides,
// 6 to 8 along the bottom. The middle, 4, is never returned, and -1 means no handle.
int FloorplanTools::limitsHandleAt(int x, int y) const
{
    if (m_limitsRect.isEmpty())
        return -1;
    // The rectangle is held in world pixels and the pointer in widget pixels, so it is shifted by
    // the web origin first.
    const QRectF r = m_limitsRect.translated(-QPointF(m_canvas.webOrigin()));
    const QPointF p(x, y);
    auto near = [&p](QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()) < 5.0; };
    // Corners are tested before edges because their areas overlap. With the top left at (100, 50),
    // the point (103, 52) is about 3.6 pixels away and gives 0; the edge test alone would call it
    // the top edge.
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

// Runs at each release of the measure tool. The first release only marks the start as set; the
// second measures, asks for the real distance and ends the tool, even if the dialog is cancelled.
void FloorplanTools::finishMeasure()
{
    if (!m_measureAwaitingEnd) {
        m_measureAwaitingEnd = true;
        return;
    }
    const double length = std::hypot(double(m_measureEnd.x() - m_measureStart.x()),
                                     double(m_measureEnd.y() - m_measureStart.y()));
    // Equal points would divide by zero below. The measurement starts over and the tool stays
    // active.
    if (length == 0.0) {
        FhAsker::warning(FloorplanWidget::tr("Warning"),
                         FloorplanWidget::tr("Click once to set the starting point and once to set the end point of "
                                             "the distance to measure."));
        resetMeasure();
        m_canvas.update();
        return;
    }
    FhDistanceDialog dialog(FloorplanWidget::tr("Enter measure distance"), FloorplanWidget::tr("Distance:"), &m_canvas);
    if (dialog.exec() == QDialog::Accepted && m_canvas.floorplanImage() && m_canvas.currentMap()) {
        const double d = dialog.distanceInMeters();
        // The scale is the width of the whole image in metres, rounded to centimetres. With 2000
        // pixels across and 300 pixels measured as 10 m, 2000 / 300 * 10 gives 66.67.
        const double scale = fhRoundHalfAway(m_canvas.floorplanImage()->width() / length * d * 100.0) / 100.0;
        if (scale != m_canvas.currentMap()->floorplanScale())
            emit m_canvas.floorplanScaleSet(scale);
    }
    resetMeasure();
    m_canvas.update();
    emit m_canvas.mapToolCancelled();
}

// The result carries latitude in x and longitude in y, like the limits and the web grid origin.
QPointF FloorplanTools::widgetToLatLng(QPointF widget) const
{
    const QPointF world = widget + QPointF(m_canvas.webOrigin());
    return MapGeometry::worldToLatLng(world.x(), world.y(), std::max(m_canvas.webZoom(), 0));
}

// Needs a current map, which it reads without a check; toolPress() calls it only after
// floorplanHasGeoReference() has answered true.
QPointF FloorplanTools::overlayCenterWidget() const
{
    const QPointF world = m_canvas.latLngToWorld(m_canvas.currentMap()->floorplanLatitude().toDouble(),
                                        m_canvas.currentMap()->floorplanLongitude().toDouble());
    return world - QPointF(m_canvas.webOrigin());
}

// A press of one of the special tools; false lets the press pan.
bool FloorplanTools::toolPress(QMouseEvent *, QPoint pos)
{
    switch (m_canvas.toolMode()) {
    case MapToolMode::Measure:
        // Only the first click sets the start. On the second click the start stays and toolMove()
        // has already kept the end under the pointer. The press counts as handled either way, so
        // it does not pan.
        if (!m_measureAwaitingEnd && m_canvas.floorplanImage()) {
            const QPointF image = m_canvas.widgetToImage(QPointF(pos));
            const int x = std::clamp(int(image.x()), 0, m_canvas.floorplanImage()->width());
            const int y = std::clamp(int(image.y()), 0, m_canvas.floorplanImage()->height());
            m_measureStart = m_measureEnd = QPoint(x, y);
        }
        return true;
    case MapToolMode::Geolocate: {
        if (!m_canvas.floorplanHasGeoReference())
            return false;
        const QPointF cf = overlayCenterWidget();
        const QPoint c(int(cf.x()), int(cf.y()));
        // The distance from the plan's centre picks the gesture: up to 18 moves, 19 to 24 turns,
        // and beyond that only a corner scales while other places pan. The fraction is cut off, so
        // 18.7 still moves and 24.9 still turns.
        const int d = int(std::hypot(double(pos.x() - c.x()), double(pos.y() - c.y())));
        if (d <= 18) {
            m_geoMoving = true;
            m_geoPositionAtPress = m_geoPosition = c + m_canvas.webOrigin();
            return true;
        }
        if (d > 24) {
            const double meters = visibleWidthMeters();
            const double s = planScale(m_canvas.currentMap());
            if (meters > 0 && m_canvas.floorplanImage() && !m_canvas.floorplanImage()->isEmpty()) {
                // Size of the plan on the screen: a canvas of 800 pixels showing 400 m draws a 100
                // m plan 200 pixels wide, and a 2000 by 1000 image makes that 100 high.
                const double w = m_canvas.width() / meters * s;
                const double h = w / (double(m_canvas.floorplanImage()->width()) / m_canvas.floorplanImage()->height());
                // The corners are turned as the plan is, by minus its north. As y grows downwards,
                // a positive north turns them anticlockwise on the screen.
                const double theta = -m_canvas.currentMap()->floorplanNorth() * MapGeometry::pi / 180.0;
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
        m_geoNorthAtPress = m_geoNorth = m_canvas.currentMap()->floorplanNorth();
        return true;
    }
    case MapToolMode::Limits: {
        const bool set = m_limitsNorthWest.x() != 0.0 && m_limitsNorthWest.y() != 0.0
            && m_limitsSouthEast.x() != 0.0 && m_limitsSouthEast.y() != 0.0;
        // With limits set, a press resizes from a handle or pans elsewhere. Without them it starts
        // a new, empty rectangle at the pointer, in world pixels.
        if (set) {
            const int handle = limitsHandleAt(pos.x(), pos.y());
            if (handle < 0)
                return false;
            m_limitsResizing = true;
            m_limitsHandle = handle;
            m_limitsRectAtPress = m_limitsRect;
            return true;
        }
        m_limitsRect = QRectF(QPointF(pos + m_canvas.webOrigin()), QSizeF(0, 0));
        m_limitsDrawing = true;
        return true;
    }
    default:
        break;
    }
    return false;
}

// A move of one of the special tools; true when it was handled.
bool FloorplanTools::toolMove(QPoint pos, int dx, int dy)
{
    if (m_canvas.toolMode() == MapToolMode::Measure && !m_seam.gestures().panning()) {
        if (m_measureStart.x() >= 0 && m_canvas.floorplanImage()) {
            const QPointF image = m_canvas.widgetToImage(QPointF(pos));
            m_measureEnd =
                QPoint(int(fhRoundHalfAway(std::clamp(image.x(), 0.0, double(m_canvas.floorplanImage()->width())))),
                       int(fhRoundHalfAway(std::clamp(image.y(), 0.0, double(m_canvas.floorplanImage()->height())))));
            m_canvas.update();
        }
        return true;
    }
    if (m_geoMoving || m_geoRotating || m_geoScaling) {
        // dx and dy are totals since the press, so each value is computed from its copy at the
        // press and nothing accumulates between moves.
        if (m_geoMoving)
            m_geoPosition = m_geoPositionAtPress + QPoint(dx, dy);
        // The integer division gives one whole degree for every two pixels: a drag of 5 pixels
        // turns by 2.
        if (m_geoRotating)
            m_geoNorth = m_geoNorthAtPress + dy / 2;
        // Each pixel changes the scale by 1 percent of its value at the press, growing upwards.
        // From 100, a drag 20 down gives 80 and 50 up gives 150; it stops at 5 percent, so the
        // scale never reaches zero or turns negative.
        if (m_geoScaling)
            m_geoScale = std::max(m_geoScaleAtPress - dy * 0.01 * m_geoScaleAtPress, 0.05 * m_geoScaleAtPress);
        m_canvas.update();
        return true;
    }
    if (m_canvas.toolMode() == MapToolMode::Limits && !m_seam.gestures().panning()) {
        limitsMouseMove(pos, dx, dy);
        return true;
    }
    if (m_gridMoving || m_gridRotating) {
        const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
        if (m_gridMoving) {
            QPointF origin = m_gridOriginAtPress;
            // Pointer distances are screen pixels, so on a floor plan they are divided by the zoom
            // to become image pixels; world pixels match the screen one to one.
            if (floorplan)
                origin += QPointF(int(dx / m_canvas.floorplanZoom()), int(dy / m_canvas.floorplanZoom()));
            else
                origin += QPointF(dx, dy);
            setGridOrigin(origin.x(), origin.y());
        } else {
            const double delta = dy / 10.0;
            // Ten pixels turn the grid by one degree, and the angle is folded into 0 up to 90.
            // From 85, a drag of 100 pixels gives 95, which is stored as 5.
            double angle = m_gridAngleAtPress + delta;
            while (angle >= 90)
                angle -= 90;
            while (angle < 0)
                angle += 90;
            m_gridAngle = angle;
            // The origin turns about the pivot by the full, unfolded change, 10 degrees in that
            // example, so the grid swings around the pressed point instead of its own origin.
            const double a = -delta * MapGeometry::pi / 180.0;
            const QPointF v = m_gridOriginAtPress - m_gridPivot;
            const QPointF r(std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y());
            setGridOrigin(m_gridPivot.x() + r.x(), m_gridPivot.y() + r.y());
        }
        m_canvas.update();
        return true;
    }
    return false;
}

void FloorplanTools::limitsMouseMove(QPoint pos, int dx, int dy)
{
    if (m_limitsDrawing) {
        const QPointF press(m_seam.gestures().pressPoint() + m_canvas.webOrigin());
        // Normalizing lets the rectangle be drawn in any direction from the press.
        m_limitsRect = QRectF(press, QPointF(pos + m_canvas.webOrigin())).normalized();
    } else if (m_limitsResizing) {
        const QRectF r = m_limitsRectAtPress;
        QRectF n = r;
        const int h = m_limitsHandle;
        const bool top = h == 0 || h == 1 || h == 2, bottom = h == 6 || h == 7 || h == 8;
        const bool left = h == 0 || h == 3 || h == 6, right = h == 2 || h == 5 || h == 8;
        // A dragged edge stops at the opposite one, so the rectangle can shrink to nothing but not
        // turn inside out. A corner handle sets two of these flags and moves both its edges.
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
        switch (limitsHandleAt(pos.x(), pos.y())) {
        case 0:
        case 8: m_canvas.setCursor(Qt::SizeFDiagCursor); break;
        case 2:
        case 6: m_canvas.setCursor(Qt::SizeBDiagCursor); break;
        case 1:
        case 7: m_canvas.setCursor(Qt::SizeVerCursor); break;
        case 3:
        case 5: m_canvas.setCursor(Qt::SizeHorCursor); break;
        default: restoreToolCursor(); break;
        }
    }
    m_canvas.update();
}

// A release of one of the special tools; true when it was handled.
bool FloorplanTools::toolRelease(QPoint, int, int)
{
    if (m_canvas.toolMode() == MapToolMode::Measure && !m_seam.gestures().panning()) {
        if (m_measureStart.x() >= 0)
            finishMeasure();
        return true;
    }
    if (m_geoMoving || m_geoRotating || m_geoScaling) {
        if (m_geoMoving) {
            const QPointF ll =
                MapGeometry::worldToLatLng(m_geoPosition.x(), m_geoPosition.y(), std::max(m_canvas.webZoom(), 0));
            emit m_canvas.floorplanPositionChanged(ll.x(), ll.y());
        } else if (m_geoRotating) {
            // Dragging can take the angle past a full turn, so it is folded into 0 up to 360
            // before it leaves: -30 becomes 330.
            while (m_geoNorth < 0)
                m_geoNorth += 360;
            while (m_geoNorth >= 360)
                m_geoNorth -= 360;
            emit m_canvas.floorplanNorthChanged(m_geoNorth);
        } else {
            emit m_canvas.floorplanScaleSet(m_geoScale);
        }
        m_geoMoving = m_geoRotating = m_geoScaling = false;
        m_canvas.update();
        return true;
    }
    if (m_limitsDrawing || m_limitsResizing) {
        const bool drawn = m_limitsDrawing;
        m_limitsDrawing = m_limitsResizing = false;
        m_limitsHandle = -1;
        // A new rectangle under 10 pixels in either direction is taken as a stray click: the map's
        // own limits are read again and no signal leaves. Resizing has no such minimum.
        if (drawn && (m_limitsRect.width() < 10 || m_limitsRect.height() < 10)) {
            readMapLimits();
            m_canvas.update();
            return true;
        }
        const int z = std::max(m_canvas.webZoom(), 0);
        const QPointF nw = MapGeometry::worldToLatLng(m_limitsRect.left(), m_limitsRect.top(), z);
        const QPointF se = MapGeometry::worldToLatLng(m_limitsRect.right(), m_limitsRect.bottom(), z);
        // Sent as north, east, south, west, the order in which readMapLimits() takes the list
        // apart.
        emit m_canvas.mapLimitsChanged(nw.x(), se.y(), se.x(), nw.y());
        m_canvas.update();
        return true;
    }
    if (m_gridMoving || m_gridRotating) {
        // The grid was already updated during the move and is only a view setting, so no signal is
        // needed.
        m_gridMoving = m_gridRotating = false;
        return true;
    }
    return false;
}

// A double-click of the landmark and geolocate tools; true when it was handled.
bool FloorplanTools::toolDoubleClick(QPoint pos)
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (m_canvas.toolMode() == MapToolMode::Landmark) {
        const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
        // Without a current node that has a position there is nothing to take a bearing from; the
        // double-click is used up and the tool stays active.
        if (!current || !current->hasGeoLocation())
            return true;
        const QPointF target = widgetToLatLng(QPointF(pos));
        const FhGeoPosition from = current->geoLocation();
        const double rad = MapGeometry::pi / 180.0;
        const double phi1 = from.latitude() * rad, phi2 = target.x() * rad;
        const double dl = (target.y() - from.longitude()) * rad;
        // The initial great-circle bearing from the node to the landmark, in degrees clockwise
        // from north, between -180 and 180.
        const double beta = std::atan2(std::sin(dl) * std::cos(phi2),
                                       std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dl))
            / rad;
        // Adds the current pan to the bearing, drops the fraction and keeps the remainder of 360:
        // 170.6 and a pan of 200.8 give 371, then 11. The sign survives, so -90 with a pan of 30
        // gives -60.
        const double north = std::fmod(std::trunc(beta + p->currentPan()), 360.0);
        emit m_canvas.nodeNorthSet(current->nodeId(), north);
        emit m_canvas.mapToolCancelled();
        return true;
    }
    if (m_canvas.toolMode() == MapToolMode::Geolocate) {
        const QPointF ll = widgetToLatLng(QPointF(pos));
        const QSharedPointer<FhPanoProjectController> c = m_canvas.controller();
        if (m_anchorNodes && c) {
            // The macro makes the new map position and the markers' placement a single undo step.
            // The position is sent first because the markers' locations are calculated from it,
            // and the macro has to be closed after the loop.
            c->slotBeginUndoMacro(FloorplanWidget::tr("Geolocate Map"));
            emit m_canvas.floorplanPositionChanged(ll.x(), ll.y());
            for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers()))
                emit m_canvas.floorplanMarkerAutoPlace(marker->nodeId, marker->floorplanId, true);
            c->slotEndUndoMacro();
        } else {
            emit m_canvas.floorplanPositionChanged(ll.x(), ll.y());
        }
        m_canvas.update();
        return true;
    }
    return false;
}

// The canvas's pointer and keyboard gestures: presses, drags, releases,
// double-clicks, the wheel and the arrow keys become marker, link, north and
// view edits, each leaving as a signal (framed by undo macros where one
// gesture edits several nodes); and the hit tests they start from.

#include "floorplangestures.h"

#include "fhdockcontext.h"
#include "fhgeometry.h"
#include "fhglobalshortcuts.h"
#include "fhpanoprojectcontroller.h"
#include "floorplanwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
double roundTwo(double v)
{
    return std::round(v * 100.0) / 100.0;
}
} // namespace

// A key press takes one branch at most. The arrows change the active marker in place and signal
// its position on each key event, so a held key sends a series of moves.
void FloorplanGestures::keyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // An active link takes precedence: pickLink makes its source marker active as well, and
        // Delete must then cut the link and leave that marker on the map.
        if (m_canvas.activeLink())
            emit m_canvas.markersUnlinked(m_canvas.activeLink()->source, m_canvas.activeLink()->target);
        else if (m_canvas.activeMarker())
            m_canvas.removeNodesFromMap(m_canvas.activeMarker());
    } else if (key != 0 && key == FhDockContext::shortcutRegistry().keyOf(QStringLiteral("Viewer_SetNorth"))) {
        // Only a flag, which press reads when a radar drag starts, to choose between turning the
        // node's north and turning the view.
        m_northKeyHeld = true;
    } else if (m_canvas.activeMarker()
               && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        const double s = event->modifiers() & Qt::ShiftModifier ? 10.0 : 1.0;
        // Turns screen pixels into image pixels, but with at least one unit per press. At zoom 0.5
        // a plain press moves 2 units; at zoom 4 its 0.25 is raised to 1, while Shift gives 2.5.
        const double step = std::max(1.0, s / m_canvas.floorplanZoom());
        MarkerItem &m = *m_canvas.activeMarker();
        if (key == Qt::Key_Left)
            m.x -= step;
        else if (key == Qt::Key_Right)
            m.x += step;
        else if (key == Qt::Key_Up)
            m.y -= step;
        else
            m.y += step;
        if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan) {
            if (m_canvas.floorplanImage()) {
                m.x = std::clamp(m.x, 0.0, double(m_canvas.floorplanImage()->width()));
                m.y = std::clamp(m.y, 0.0, double(m_canvas.floorplanImage()->height()));
            }
            emit m_canvas.floorplanMarkerMoved(m.nodeId, m.floorplanId, m.x, m.y);
        } else {
            // On a web map x and y are world pixels of the current zoom, which mean nothing at
            // another zoom, so the signal carries the geographic position.
            const QPointF ll = MapGeometry::worldToLatLng(m.x, m.y, std::max(m_canvas.webZoom(), 0));
            emit m_canvas.mapMarkerMoved(m.nodeId, ll.x(), ll.y());
        }
        m_canvas.update();
    }
    // Left unaccepted: the dock handles Escape and Control as well.
    event->ignore();
}

// A radar drag already under way keeps its kind when the key goes up, because press has stored it
// in its own flag.
void FloorplanGestures::keyRelease(QKeyEvent *event)
{
    if (event->key() != 0
        && event->key() == FhDockContext::shortcutRegistry().keyOf(QStringLiteral("Viewer_SetNorth")))
        m_northKeyHeld = false;
    event->ignore();
}

// Tests the pin's outline in widget pixels: a disc for the head and a narrow strip for the stem,
// both above the marker position, which is the pin's tip.
bool FloorplanGestures::markerHit(const MarkerItemSPtr &marker, int x, int y) const
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (!marker || !p || !m_canvas.isVisibleNode(p->nodeById(marker->nodeId)))
        return false;
    const QPointF at = m_canvas.markerWidgetPos(marker);
    const int mx = int(at.x()), my = int(at.y());
    if (marker == m_canvas.activeMarker()) {
        // The active pin is drawn larger. With its tip at (100, 100) the head is centred at (100,
        // 74) with radius 12, so (100, 70) hits, as 16 is less than 144.
        if (squaredDistance(QPoint(x, y), QPoint(mx, my - 26)) < 12 * 12)
            return true;
        return x > mx - 10 && x < mx + 10 && y > my - 26 && y < my;
    }
    if (squaredDistance(QPoint(x, y), QPoint(mx, my - 17)) < 7 * 7)
        return true;
    return x > mx - 5 && x < mx + 5 && y > my - 17 && y < my;
}

MarkerItemSPtr FloorplanGestures::markerAt(int x, int y) const
{
    // Asked first because the painter draws the active marker last, over the others. The rest are
    // tried in list order, and a null pointer means no hit.
    if (m_canvas.activeMarker() && markerHit(m_canvas.activeMarker(), x, y))
        return m_canvas.activeMarker();
    for (const MarkerItemSPtr &marker : m_canvas.markers())
        if (markerHit(marker, x, y))
            return marker;
    return {};
}

// Tests the point against the wedge paintRadar draws: first the distance from the marker, then
// whether the pointer's angle lies between the edges of the field of view. The angle is written
// only on a hit.
bool FloorplanGestures::radarHit(int x, int y, double *angle) const
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (!m_canvas.activeMarker() || !p)
        return false;
    const FhPanoramaNodeSPtr node = p->nodeById(m_canvas.activeMarker()->nodeId);
    if (!m_canvas.isVisibleNode(node))
        return false;
    const QPointF at = m_canvas.markerWidgetPos(m_canvas.activeMarker());
    const QPoint point(int(at.x()), int(at.y()));
    // These radii must stay equal to those in paintRadar, or presses would miss parts of the
    // visible wedge or catch points outside it.
    const int reach = m_canvas.compact() ? 170 : 250;
    if (squaredDistance(point, QPoint(x, y)) > reach * reach)
        return false;
    const double g = pointAngle(point, QPoint(x, y));
    const double north = m_canvas.displayKind() == CanvasDisplayKind::Floorplan ? m_canvas.floorplanNorth() : 0.0;
    // Centre of the view as a map angle, brought into -180 to 180. Pan 200 with a node north of 10
    // and plan north 0 gives 190, which becomes -170.
    double m = m_canvas.viewPan() - FhPanoramaNode::panNorthOf(node) - north;
    if (m > 180)
        m -= 360;
    else if (m < -180)
        m += 360;
    double t = m - m_canvas.viewFov() / 2;
    if (t < -180)
        t += 360;
    double o = t + m_canvas.viewFov();
    if (o > 180)
        o -= 360;
    // If t is above o, the wedge crosses the 180 seam and each side is tested by itself. A centre
    // of -170 with a field of view of 90 gives t 145 and o -125: an angle of 170 passes the first
    // half, -150 the second, and 0 neither.
    const bool inside = t <= o ? (t < g && g < o) : ((g > t && g > 0) || (g < o && g < 0));
    if (inside && angle)
        *angle = g;
    return inside;
}

bool FloorplanGestures::searchPinHit(int x, int y) const
{
    if (m_canvas.searchResult().x() == 0.0 && m_canvas.searchResult().y() == 0.0)
        return false;
    // World position minus web origin is the pin's tip in widget pixels. The box, 18 to each side
    // and 36 up, matches the flag the painter puts there.
    const QPointF pin =
        m_canvas.latLngToWorld(m_canvas.searchResult().x(), m_canvas.searchResult().y()) - QPointF(m_canvas.webOrigin());
    return x > pin.x() - 18 && x < pin.x() + 18 && y > pin.y() - 36 && y < pin.y();
}

// Uses the painter's own path, so a link can be picked where it is drawn and not at all when
// paintLink leaves it out. True tells press that the click is used up.
bool FloorplanGestures::pickLink(const LinkItemSPtr &link, int x, int y)
{
    QRectF square(x - 3.5, y - 3.5, 7, 7);
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    if (!floorplan)
        square.translate(m_canvas.webOrigin());
    const QPainterPath path = m_seam.painter().paintLink(link, true, nullptr);
    if (path.isEmpty() || !path.intersects(square))
        return false;
    if (link == m_canvas.activeLink()) {
        emit m_canvas.swapNodes();
        return true;
    }
    LinkItemSPtr chosen = link;
    if (const LinkItemSPtr reverse = m_canvas.reverseLink(link)) {
        // Of two opposite links, the one starting nearer the click is chosen. With the source at
        // (0, 0), the target at (100, 0) and a click at (80, 0), 400 is less than 6400, so the
        // reverse wins; a tie keeps the link passed in.
        const QPointF s = m_canvas.markerWidgetPos(link->source), t = m_canvas.markerWidgetPos(link->target);
        const QPoint at(x, y);
        if (squaredDistance(at, t.toPoint()) < squaredDistance(at, s.toPoint()))
            chosen = reverse;
    }
    // Unless all links are shown, paintLink draws only those leaving the active marker, so the
    // source must become active for the chosen link to stay visible.
    m_canvas.setActiveMarker(chosen->source);
    m_canvas.setActiveLink(chosen);
    m_canvas.update();
    return true;
}

// Decides what a press starts, in order of priority. Tools and buttons that take it whole return
// at once; other cases set gesture, and a press still unclaimed at the end becomes a pan. move and
// release act on the flags set here.
void FloorplanGestures::press(QMouseEvent *event)
{
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    if (floorplan && !m_canvas.currentMap())
        return;
    if (event->button() == Qt::RightButton) {
        emit m_canvas.mapToolCancelled();
        m_canvas.setToolMode(MapToolMode::None);
        m_canvas.update();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Must be set before a tool or gesture takes the press: move and release compute their offsets
    // from m_pressPoint, including those they hand to the tools.
    m_pressPoint = m_lastPointer = pos;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    bool gesture = false;

    if (m_canvas.toolMode() == MapToolMode::Measure) {
        m_canvas.tools().toolPress(event, pos);
        m_canvas.update();
        return;
    }
    if (m_canvas.toolMode() == MapToolMode::Limits && m_canvas.tools().toolPress(event, pos)) {
        m_canvas.update();
        return;
    }
    if (m_canvas.toolMode() == MapToolMode::Limits || m_canvas.toolMode() == MapToolMode::Landmark
        || m_canvas.toolMode() == MapToolMode::Geolocate) {
        // The press pans, or moves, turns or scales the geolocated plan (below).
    } else {
        if ((mods & Qt::ControlModifier) && m_canvas.selection().selectionBox().isValid()) {
            m_canvas.selection().selectionPress(pos, mods);
            m_canvas.update();
            return;
        }
        // The compass is an 80-pixel image centred 60 from the right and top edges, so on a canvas
        // 800 wide it is hit for x between 700 and 780 and y between 20 and 100.
        if (floorplan && !shift && m_canvas.toolMode() != MapToolMode::Link && pos.x() > m_canvas.width() - 100
            && pos.x() < m_canvas.width() - 20 && pos.y() > 20 && pos.y() < 100) {
            m_northDragging = true;
            m_northAtPress = m_canvas.floorplanNorth();
            m_canvas.update();
            return;
        }
        const MarkerItemSPtr hit = markerAt(pos.x(), pos.y());
        if (m_canvas.activeMarker()) {
            if (hit == m_canvas.activeMarker()) {
                // The drag is armed by the press alone. Without movement commitMarkerDrag sees a
                // zero offset, so a plain click leaves the marker where it was.
                m_markerPosAtPress = QPointF(m_canvas.activeMarker()->x, m_canvas.activeMarker()->y);
                m_draggingActiveMarker = true;
                return;
            }
            if (m_markerButtonsShown) {
                const QPointF at = m_canvas.markerWidgetPos(m_canvas.activeMarker());
                const QPoint point(int(at.x()), int(at.y()));
                // The link button is painted 20 pixels wide with its centre 15 below the tip; 100
                // is its radius of 10 squared.
                if (squaredDistance(pos, point + QPoint(0, 15)) < 100) {
                    // In link mode the press only marks a pending toggle: release switches the
                    // mode off, unless move has seen the pointer go more than 10 pixels, which
                    // means a link is being pulled. Outside link mode nothing is pending, so
                    // release leaves the mode on.
                    if (m_canvas.toolMode() == MapToolMode::Link)
                        m_linkModeTogglePending = true;
                    else
                        m_canvas.setToolMode(MapToolMode::Link);
                    m_linkRubberEnd = pos;
                    m_canvas.update();
                    return;
                }
                if (m_canvas.floorplanHasGeoReference() && squaredDistance(pos, point + QPoint(0, 35)) < 100) {
                    m_canvas.toggleGpsFromMap(m_canvas.activeMarker());
                    m_canvas.update();
                    return;
                }
            }
        }
        if (m_canvas.toolMode() != MapToolMode::Link) {
            // Alt drags another marker without making it active, hence m_draggedMarker.
            // m_draggingOtherMarker also stops the grid drag further down, which Alt would start
            // too.
            if (hit && hit != m_canvas.activeMarker() && alt) {
                m_draggedMarker = hit;
                m_markerPosAtPress = QPointF(hit->x, hit->y);
                m_draggingOtherMarker = true;
                gesture = true;
            }
            if (!gesture && shift) {
                m_canvas.selection().selectionPress(pos, mods);
                m_canvas.update();
                return;
            }
            // Links are tried only where no pin was hit, since pins are painted over them, and
            // only with detailed markers, because otherwise no links are painted.
            if (!gesture && m_canvas.detailedMarkers() && !hit) {
                for (const LinkItemSPtr &link : std::as_const(m_canvas.links())) {
                    if ((link->source->onScreen || link->target->onScreen) && pickLink(link, pos.x(), pos.y())) {
                        gesture = true;
                        break;
                    }
                }
            }
            double angle = 0.0;
            // Both radar drags store the pointer's angle and the value being changed. Without them
            // the view or the north would jump at the first move.
            if (!gesture && radarHit(pos.x(), pos.y(), &angle)) {
                m_radarAngleAtPress = angle;
                if (m_northKeyHeld) {
                    m_radarNorthDragging = true;
                    const HlvPanoramaProjectSPtr p = m_canvas.project();
                    m_radarValueAtPress = FhPanoramaNode::panNorthOf(p ? p->nodeById(m_canvas.activeMarker()->nodeId)
                                                                       : FhPanoramaNodeSPtr());
                } else {
                    m_radarViewDragging = true;
                    m_radarValueAtPress = m_canvas.viewPan();
                }
                gesture = true;
            }
            if (!m_radarViewDragging) {
                const HlvPanoramaProjectSPtr p = m_canvas.project();
                if (p && m_canvas.currentMap())
                    p->setActiveMap(m_canvas.currentMap()->id(), false);
                // A press on the address search pin puts the current node there.
                if (p && p->currentNode() && m_canvas.displayKind() == CanvasDisplayKind::WebMap
                    && searchPinHit(pos.x(), pos.y())) {
                    // The marker goes to the pin's tip, not to the pressed pixel, which may lie
                    // well above it. placeMarker takes widget coordinates here as in doubleClick.
                    const QPointF pin = m_canvas.latLngToWorld(m_canvas.searchResult().x(), m_canvas.searchResult().y())
                        - QPointF(m_canvas.webOrigin());
                    m_canvas.placeMarker(pin.x(), pin.y(), p->currentNode()->nodeId(), false);
                    m_canvas.syncActiveMarker();
                    m_seam.clearSearchResult();
                }
            }
        }
        // Alt-drag away from the markers moves the grid; with Control it turns it.
        if (m_canvas.tools().gridVisible() && alt && !shift && !m_draggingOtherMarker) {
            m_canvas.tools().gridPress(pos, mods);
            gesture = true;
        }
    }
    if (!gesture && m_canvas.toolMode() == MapToolMode::Geolocate)
        gesture = m_canvas.tools().toolPress(event, pos);
    if (!gesture) {
        // A press on a marker that isn't active pans too, since only release can tell a click from
        // a drag; the cursor keeps its shape there.
        m_panning = true;
        if (!markerAt(pos.x(), pos.y()))
            m_canvas.setCursor(Qt::ClosedHandCursor);
    }
    m_canvas.update();
}

// The selection and the tools are offered the move first, then the drag flagged by press runs, and
// without one the pointer merely hovers. Marker, north and radar drags are recomputed from the
// values saved at the press, so rounding doesn't add up.
void FloorplanGestures::move(QMouseEvent *event)
{
    m_pointerInside = true;
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPoint.x(), dy = pos.y() - m_pressPoint.y();
    const bool floorplan =
        m_canvas.displayKind() == CanvasDisplayKind::Floorplan && m_canvas.toolMode() != MapToolMode::Geolocate;
    m_seam.tooltip().pointerMoved();
    if (m_canvas.selection().selectionMove(pos, dx, dy, event->modifiers()) || m_canvas.tools().toolMove(pos, dx, dy))
        return;
    if (m_northDragging) {
        // Three pixels turn the plan by one degree. The live value isn't wrapped: from 350 a drag
        // of 45 pixels gives 365, which release turns into 5.
        m_seam.turnFloorplan(m_northAtPress + dx / 3.0);
        m_canvas.update();
    } else if (m_draggingActiveMarker || m_draggingOtherMarker) {
        const MarkerItemSPtr marker = m_draggingActiveMarker ? m_canvas.activeMarker() : m_draggedMarker;
        if (marker) {
            // On a floor plan 30 screen pixels at zoom 2 move the marker by 15 image pixels; world
            // pixels on a web map match the screen one to one.
            double x = m_markerPosAtPress.x() + (floorplan ? dx / m_canvas.floorplanZoom() : dx);
            double y = m_markerPosAtPress.y() + (floorplan ? dy / m_canvas.floorplanZoom() : dy);
            m_canvas.tools().snapToGrid(x, y);
            marker->x = x;
            marker->y = y;
            m_canvas.update();
        }
    } else if (m_radarNorthDragging || m_radarViewDragging) {
        const QPointF at = m_canvas.markerWidgetPos(m_canvas.activeMarker());
        const double angle = pointAngle(QPoint(int(at.x()), int(at.y())), pos);
        if (m_radarNorthDragging) {
            // The wedge is drawn at the pan minus the node's north, so the north must fall for the
            // wedge to follow the pointer. Pressed at angle 10 with north 40 and dragged to 25,
            // the north becomes 25 and the wedge turns by 15.
            emit m_canvas.nodeNorthSet(m_canvas.activeMarker()->nodeId,
                                       m_radarValueAtPress - (angle - m_radarAngleAtPress));
        } else if (const HlvPanoramaProjectSPtr p = m_canvas.project()) {
            p->setCurrentView(m_radarValueAtPress + (angle - m_radarAngleAtPress), p->currentTilt(), p->currentFov());
        }
    } else if (m_panning) {
        const QPoint d = pos - m_lastPointer;
        if (floorplan) {
            const QPoint scroll = m_canvas.floorplanScroll();
            m_seam.scrollFloorplanTo(scroll.x() - int(std::lround(d.x() / m_canvas.floorplanZoom())),
                                     scroll.y() - int(std::lround(d.y() / m_canvas.floorplanZoom())));
            m_canvas.clampFloorplanScroll();
            m_canvas.update();
        } else {
            m_canvas.setWebCenter(m_canvas.webCenter().x() - d.x(), m_canvas.webCenter().y() - d.y(), false);
        }
        // Among the drags only panning moves this point on. Otherwise it stays at the press, which
        // the link-tool distance test at the end depends on.
        m_lastPointer = pos;
    } else if (m_canvas.toolMode() == MapToolMode::None || m_canvas.toolMode() == MapToolMode::Link) {
        if (m_canvas.displayKind() == CanvasDisplayKind::WebMap && searchPinHit(pos.x(), pos.y()))
            m_canvas.setCursor(Qt::PointingHandCursor);
        else
            m_canvas.unsetCursor();
        if (m_canvas.activeMarker()) {
            if (markerHit(m_canvas.activeMarker(), pos.x(), pos.y())) {
                m_markerButtonsShown = true;
            } else if (m_markerButtonsShown) {
                const QPointF at = m_canvas.markerWidgetPos(m_canvas.activeMarker());
                // The column below the tip, 20 wide and 45 high, encloses both buttons, so they
                // stay up while the pointer travels to them.
                const bool inColumn = pos.x() > at.x() - 10 && pos.x() < at.x() + 10 && pos.y() >= at.y()
                    && pos.y() < at.y() + 45;
                if (!inColumn)
                    m_markerButtonsShown = false;
            }
        }
        bool anyHovered = false;
        MarkerItemSPtr lastHovered;
        for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
            marker->hovered = markerHit(marker, pos.x(), pos.y());
            if (marker->hovered) {
                anyHovered = true;
                lastHovered = marker;
            }
        }
        if (const HlvPanoramaProjectSPtr p = m_canvas.project())
            p->setHighlightNode(lastHovered ? p->nodeById(lastHovered->nodeId) : FhPanoramaNodeSPtr());
        if (anyHovered != m_markerHovered) {
            m_markerHovered = anyHovered;
            m_canvas.update();
        }
    }
    if (m_canvas.toolMode() == MapToolMode::Link && squaredDistance(m_lastPointer, pos) > 100) {
        // Beyond 10 pixels the click on the link button has turned into pulling a link. An offset
        // of (6, 8) gives exactly 100 and still counts as a click; (7, 8) gives 113.
        m_linkModeTogglePending = false;
        m_linkRubberEnd = pos;
        m_canvas.update();
    } else if (m_canvas.toolMode() == MapToolMode::Link && !m_linkModeTogglePending) {
        m_linkRubberEnd = pos;
        m_canvas.update();
    }
}

// Finishes what press began. No branch returns early, so endGestures runs after each of them.
void FloorplanGestures::release(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPoint.x(), dy = pos.y() - m_pressPoint.y();
    if (m_northDragging) {
        double north = m_northAtPress + dx / 3.0;
        // Brings the angle into 0 to 360, so -20 is stored as 340. The change is signalled only
        // here, once per drag.
        while (north > 360)
            north -= 360;
        while (north < 0)
            north += 360;
        north = roundTwo(north);
        m_seam.turnFloorplan(north);
        emit m_canvas.floorplanNorthChanged(north);
    } else if (m_draggingActiveMarker || m_draggingOtherMarker) {
        commitMarkerDrag(m_draggingActiveMarker ? m_canvas.activeMarker() : m_draggedMarker, dx, dy);
    } else if (m_canvas.selection().selectionRelease(pos) || m_canvas.tools().toolRelease(pos, dx, dy)) {
        // The transform box or the special tool took the release.
    } else if (event->button() == Qt::LeftButton) {
        if (m_panning && m_canvas.googleBackground())
            m_canvas.setWebCenter(m_canvas.webCenter().x(), m_canvas.webCenter().y(), true);
        if (std::abs(dx) < 3 && std::abs(dy) < 3) {
            const MarkerItemSPtr hit = markerAt(pos.x(), pos.y());
            if (hit) {
                if (m_canvas.toolMode() == MapToolMode::Link) {
                    // Links need a source: without an active marker, or on the
                    // active marker itself, a click links nothing.
                    if (m_canvas.activeMarker() && hit != m_canvas.activeMarker()) {
                        const FloorplanItemType type = m_canvas.displayKind() == CanvasDisplayKind::Floorplan
                            ? FloorplanItemType::Floorplan
                            : FloorplanItemType::WebMap;
                        if (event->modifiers() & Qt::AltModifier)
                            emit m_canvas.markersUnlinked(m_canvas.activeMarker(), hit);
                        else
                            emit m_canvas.markersLinked(m_canvas.activeMarker(), hit, type);
                    }
                    m_canvas.update();
                } else if (event->modifiers() & Qt::ControlModifier) {
                    const HlvPanoramaProjectSPtr p = m_canvas.project();
                    const FhPanoramaNodeSPtr node = p ? p->nodeById(hit->nodeId) : FhPanoramaNodeSPtr();
                    if (node && node != p->currentNode()) {
                        node->setSelected(!node->isSelected());
                        p->emitNodeSelectionChanged();
                    }
                } else {
                    m_canvas.setActiveMarker(hit);
                    m_markerPosAtPress = QPointF(int(hit->x), int(hit->y));
                    m_markerButtonsShown = true;
                    m_canvas.update();
                }
            }
        }
    }
    if (m_linkModeTogglePending) {
        m_canvas.setToolMode(MapToolMode::None);
        m_canvas.update();
    }
    endGestures();
}

// Clears the flags together, so no drag outlives its release. It has to come after
// commitMarkerDrag, which still needs m_draggedMarker.
void FloorplanGestures::endGestures()
{
    m_canvas.selection().endGesture();
    m_canvas.tools().endGridGesture();
    m_panning = m_northDragging = m_draggingActiveMarker = m_draggingOtherMarker = false;
    m_radarViewDragging = m_radarNorthDragging = false;
    m_linkModeTogglePending = false;
    m_draggedMarker.reset();
    m_canvas.tools().restoreToolCursor();
}

// Recomputes the position from the press and sends one signal for the whole drag. From x 100, an
// offset of 50 at zoom 2 ends at 125 on a floor plan, while a web map adds the full 50.
void FloorplanGestures::commitMarkerDrag(const MarkerItemSPtr &marker, int dx, int dy)
{
    if (!marker || (dx == 0 && dy == 0)) {
        m_canvas.update();
        return;
    }
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan) {
        double x = m_markerPosAtPress.x() + dx / m_canvas.floorplanZoom();
        double y = m_markerPosAtPress.y() + dy / m_canvas.floorplanZoom();
        if (m_canvas.floorplanImage()) {
            x = std::clamp(x, 0.0, double(m_canvas.floorplanImage()->width()));
            y = std::clamp(y, 0.0, double(m_canvas.floorplanImage()->height()));
        }
        m_canvas.tools().snapToGrid(x, y);
        marker->x = x;
        marker->y = y;
        emit m_canvas.floorplanMarkerMoved(marker->nodeId, marker->floorplanId, x, y);
    } else {
        double x = m_markerPosAtPress.x() + dx;
        double y = m_markerPosAtPress.y() + dy;
        m_canvas.tools().snapToGrid(x, y);
        marker->x = x;
        marker->y = y;
        const QPointF ll = MapGeometry::worldToLatLng(x, y, std::max(m_canvas.webZoom(), 0));
        emit m_canvas.mapMarkerMoved(marker->nodeId, ll.x(), ll.y());
    }
    m_canvas.update();
}

void FloorplanGestures::wheel(QWheelEvent *event)
{
    // Zooming during a marker drag would change the scale by which the drag offset is divided. A
    // purely sideways wheel has a y delta of 0.
    if (m_draggingActiveMarker || m_draggingOtherMarker || event->angleDelta().y() == 0)
        return;
    // One step per 200 ms; notches arriving together (0 ms apart) count once too.
    if (m_wheelTimer.isValid() && m_wheelTimer.elapsed() < 200)
        return;
    m_wheelTimer.restart();
    const QPoint pos = event->position().toPoint();
    m_canvas.setZoomAnchor(pos);
    const int step = event->angleDelta().y() > 0 ? 1 : -1;
    if (m_canvas.displayKind() != CanvasDisplayKind::Floorplan || m_canvas.toolMode() == MapToolMode::Geolocate) {
        const int maxZoom = m_canvas.googleBackground() ? m_canvas.googleMaxZoom() : MapGeometry::maxWebZoom;
        m_canvas.setWebZoom(std::clamp(m_canvas.webZoom() + step, MapGeometry::minWebZoom, maxZoom), false);
        m_canvas.setZoomAnchor(QPoint(-1, -1));
    } else {
        // Keeps the image pixel under the pointer in place. With the pointer at x 200 over pixel
        // 300 and a new zoom of 2, the scroll becomes 300 - 100 = 200, and pixel 300 is drawn at
        // 200 again. floorplanZoom() must be read after zoomFloorplanTo.
        const QPointF image = m_canvas.widgetToImage(QPointF(pos));
        const int ix = int(image.x()), iy = int(image.y());
        m_seam.zoomFloorplanTo(std::clamp(m_canvas.floorplanZoomLevel() + step, 0, m_canvas.floorplanMaxZoomLevel()));
        m_seam.scrollFloorplanTo(int(ix - pos.x() / m_canvas.floorplanZoom()),
                                 int(iy - pos.y() / m_canvas.floorplanZoom()));
        m_canvas.clampFloorplanScroll();
        m_canvas.setZoomAnchor(QPoint(-1, -1));
    }
    m_canvas.emitZoomSignals();
    m_canvas.update();
}

// With the pointer gone, the painter stops drawing the link tool's rubber line, and clearing
// m_markerHovered lets the next hover trigger a repaint.
void FloorplanGestures::leave()
{
    m_pointerInside = false;
    m_markerHovered = false;
    m_canvas.update();
}

void FloorplanGestures::doubleClick(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || m_canvas.toolMode() == MapToolMode::Measure
        || m_canvas.toolMode() == MapToolMode::Limits)
        return;
    // Asked before the Geolocate and Landmark check, so that a tool can use the double-click
    // itself; in those modes an unused one must not place a marker.
    if (m_canvas.tools().toolDoubleClick(event->position().toPoint()))
        return;
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (!p || m_canvas.toolMode() == MapToolMode::Geolocate || m_canvas.toolMode() == MapToolMode::Landmark)
        return;
    if (const FhPanoramaNodeSPtr current = p->currentNode()) {
        const QPoint pos = event->position().toPoint();
        m_canvas.placeMarker(pos.x(), pos.y(), current->nodeId(), false);
        m_canvas.syncActiveMarker();
    }
}

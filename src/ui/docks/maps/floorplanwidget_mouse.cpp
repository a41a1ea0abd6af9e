// The canvas's pointer tools: presses, drags, releases, double-clicks and
// the wheel become marker, link, north and view edits, each leaving as a
// signal (framed by undo macros where one gesture edits several nodes).

#include "floorplanwidget.h"

#include "fhgeometry.h"
#include "fhpanoprojectcontroller.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
// Rounds to two decimals, so 12.346 becomes 1234.6, then 1235, then 12.35. The release handler
// uses it on the plan's north before storing and emitting it.
double roundTwo(double v)
{
    return std::round(v * 100.0) / 100.0;
}
} // namespace

// Leaving Link mode also drops a pending toggle. Otherwise the next release would act on it and
// force the mode back to None, whatever tool had been chosen in between.
void FloorplanWidget::setToolMode(MapToolMode mode)
{
    m_toolMode = mode;
    if (mode != MapToolMode::Link)
        m_linkModeTogglePending = false;
    unsetCursor();
    update();
}

// Returns early when both values are unchanged, so repeated notifications of the same view cost no
// repaint.
void FloorplanWidget::setViewDirection(double pan, double fov)
{
    if (pan == m_viewPan && fov == m_viewFov)
        return;
    m_viewPan = pan;
    m_viewFov = fov;
    update();
}

// A marker's position is its tip; the clickable shape is a round head above it plus a stem down to
// it. Only markers whose node passes isVisibleNode can be hit. With the tip at (100, 100), the
// active marker has a head of radius 12 around (100, 74) and a stem from x 91 to 109, while
// another marker has radius 7 around (100, 83) and a stem from x 96 to 104.
bool FloorplanWidget::markerHit(const MarkerItemSPtr &marker, int x, int y) const
{
    const HlvPanoramaProjectSPtr p = project();
    if (!marker || !p || !isVisibleNode(p->nodeById(marker->nodeId)))
        return false;
    const QPointF at = markerWidgetPos(marker);
    const int mx = int(at.x()), my = int(at.y());
    if (marker == m_activeMarker) {
        if (squaredDistance(QPoint(x, y), QPoint(mx, my - 26)) < 12 * 12)
            return true;
        return x > mx - 10 && x < mx + 10 && y > my - 26 && y < my;
    }
    if (squaredDistance(QPoint(x, y), QPoint(mx, my - 17)) < 7 * 7)
        return true;
    return x > mx - 5 && x < mx + 5 && y > my - 17 && y < my;
}

// Tests the active marker first so that it wins where markers overlap; after that the first hit in
// m_markers order counts. Returns null when nothing is hit, which callers treat as empty canvas.
MarkerItemSPtr FloorplanWidget::markerAt(int x, int y) const
{
    if (m_activeMarker && markerHit(m_activeMarker, x, y))
        return m_activeMarker;
    for (const MarkerItemSPtr &marker : m_markers)
        if (markerHit(marker, x, y))
            return marker;
    return {};
}

// Tells whether a point lies in the view wedge around the active marker. The angle is written only
// on a hit, and the pointer may be null.
bool FloorplanWidget::radarHit(int x, int y, double *angle) const
{
    const HlvPanoramaProjectSPtr p = project();
    if (!m_activeMarker || !p)
        return false;
    const FhPanoramaNodeSPtr node = p->nodeById(m_activeMarker->nodeId);
    if (!isVisibleNode(node))
        return false;
    const QPointF at = markerWidgetPos(m_activeMarker);
    const QPoint point(int(at.x()), int(at.y()));
    // Compared squared below, so no square root is needed.
    const int reach = m_compact ? 170 : 250;
    if (squaredDistance(point, QPoint(x, y)) > reach * reach)
        return false;
    const double g = pointAngle(point, QPoint(x, y));
    const double north = m_displayKind == CanvasDisplayKind::Floorplan ? m_floorplanNorth : 0.0;
    // Turns the view pan into a canvas angle by removing the node's own north and, on a floorplan,
    // the plan's north. The result is wrapped by one turn at most: pan 170 with a node north of
    // -30 gives 200, which becomes -160.
    double m = m_viewPan - FhPanoramaNode::panNorthOf(node) - north;
    if (m > 180)
        m -= 360;
    else if (m < -180)
        m += 360;
    double t = m - m_viewFov / 2;
    if (t < -180)
        t += 360;
    double o = t + m_viewFov;
    if (o > 180)
        o -= 360;
    // When the wedge crosses the 180 degree seam, its start t ends up greater than its end o. With
    // m = 170 and a field of view of 90, t is 125 and o is 215, wrapped to -145. Then 150 hits
    // through g > t and -170 through g < o, while 0 misses. Without the second case such a wedge
    // could never be hit.
    const bool inside = t <= o ? (t < g && g < o) : ((g > t && g > 0) || (g < o && g < 0));
    if (inside && angle)
        *angle = g;
    return inside;
}

// Both coordinates being zero means that no pin is set. The pin's world position minus the web
// origin gives widget pixels, and the hit area is the 36 pixel square standing on the pin's tip.
bool FloorplanWidget::searchPinHit(int x, int y) const
{
    if (m_searchLat == 0.0 && m_searchLng == 0.0)
        return false;
    const QPointF pin = latLngToWorld(m_searchLat, m_searchLng) - QPointF(webOrigin());
    return x > pin.x() - 18 && x < pin.x() + 18 && y > pin.y() - 36 && y < pin.y();
}

// Hit-tests one link and, on a hit, acts on it at once; true means the press has been used up. The
// test intersects the path returned by paintLink with a 7 pixel square around the pointer, so thin
// lines need no exact aim.
bool FloorplanWidget::pickLink(const LinkItemSPtr &link, int x, int y)
{
    QRectF square(x - 3.5, y - 3.5, 7, 7);
    const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan;
    // Outside the floorplan display the path is in world pixels, so the square has to be shifted
    // by the web origin before the two can be compared.
    if (!floorplan)
        square.translate(webOrigin());
    const QPainterPath path = paintLink(link, true, nullptr);
    if (path.isEmpty() || !path.intersects(square))
        return false;
    // Pressing the link that is already active asks for a swap of its nodes instead of selecting
    // it again.
    if (link == m_activeLink) {
        emit swapNodes();
        return true;
    }
    // Two nodes may be linked in both directions along the same line. The end nearer to the press
    // decides which link is meant: 10 pixels from the target and 50 from the source selects the
    // reverse link, if there is one, so the pressed end becomes the source.
    LinkItemSPtr chosen = link;
    if (const LinkItemSPtr reverse = reverseLink(link)) {
        const QPointF s = markerWidgetPos(link->source), t = markerWidgetPos(link->target);
        const QPoint at(x, y);
        if (squaredDistance(at, t.toPoint()) < squaredDistance(at, s.toPoint()))
            chosen = reverse;
    }
    setActiveMarker(chosen->source);
    setActiveLink(chosen);
    update();
    return true;
}

// Offers the press to each possible target in a fixed order, and the first taker wins. Some
// branches return at once, others set gesture; a press that nobody claims starts panning. The drag
// flags set here choose the branch in the move and release handlers and are cleared by
// endGestures.
void FloorplanWidget::mousePressEvent(QMouseEvent *event)
{
    const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan;
    if (floorplan && !m_currentMap)
        return;
    if (event->button() == Qt::RightButton) {
        emit mapToolCancelled();
        setToolMode(MapToolMode::None);
        update();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // m_pressPoint stays put for the whole gesture, and drag distances are measured from it.
    // m_lastPointer follows the pointer while panning and otherwise keeps the press position,
    // which the Link threshold in the move handler relies on.
    m_pressPoint = m_lastPointer = pos;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    bool gesture = false;

    // Measure consumes the press whatever toolPress returns, so this tool never falls through to
    // panning. Limits, below, does so when toolPress declines.
    if (m_toolMode == MapToolMode::Measure) {
        toolPress(event, pos);
        update();
        return;
    }
    if (m_toolMode == MapToolMode::Limits && toolPress(event, pos)) {
        update();
        return;
    }
    if (m_toolMode == MapToolMode::Limits || m_toolMode == MapToolMode::Landmark
        || m_toolMode == MapToolMode::Geolocate) {
        // The press pans, or moves, turns or scales the geolocated plan (below).
    } else {
        // Comes before the marker test, so Control with a valid selection box reaches the box even
        // where a marker lies under the pointer.
        if ((mods & Qt::ControlModifier) && m_selectionBox.isValid()) {
            selectionPress(pos, mods);
            update();
            return;
        }
        // The north control occupies the top right corner. On a canvas 800 pixels wide it takes x
        // from 701 to 779 and y from 21 to 99.
        if (floorplan && !shift && m_toolMode != MapToolMode::Link && pos.x() > width() - 100
            && pos.x() < width() - 20 && pos.y() > 20 && pos.y() < 100) {
            m_northDragging = true;
            m_northAtPress = m_floorplanNorth;
            update();
            return;
        }
        const MarkerItemSPtr hit = markerAt(pos.x(), pos.y());
        if (m_activeMarker) {
            // Only arms the drag; the position at press is kept because the later steps compute
            // from it. Releasing without movement emits no move.
            if (hit == m_activeMarker) {
                m_markerPosAtPress = QPointF(m_activeMarker->x, m_activeMarker->y);
                m_draggingActiveMarker = true;
                return;
            }
            if (m_markerButtonsShown) {
                const QPointF at = markerWidgetPos(m_activeMarker);
                const QPoint point(int(at.x()), int(at.y()));
                // The link button is a circle of radius 10 centred 15 pixels below the tip.
                // Pressed outside Link mode, it enters the mode at once. Pressed inside it,
                // leaving is only noted as pending, because the press may still turn into a drag
                // of the rubber band; the release decides.
                if (squaredDistance(pos, point + QPoint(0, 15)) < 100) {
                    if (m_toolMode == MapToolMode::Link)
                        m_linkModeTogglePending = true;
                    else
                        setToolMode(MapToolMode::Link);
                    m_linkRubberEnd = pos;
                    update();
                    return;
                }
                // The second button sits 35 pixels below the tip and responds only when the
                // floorplan has a geo reference.
                if (floorplanHasGeoReference() && squaredDistance(pos, point + QPoint(0, 35)) < 100) {
                    toggleGpsFromMap(m_activeMarker);
                    update();
                    return;
                }
            }
        }
        if (m_toolMode != MapToolMode::Link) {
            // A marker that is not active moves only with Alt held. A plain press on it falls
            // through, and the release then selects it as a click.
            if (hit && hit != m_activeMarker && alt) {
                m_draggedMarker = hit;
                m_markerPosAtPress = QPointF(hit->x, hit->y);
                m_draggingOtherMarker = true;
                gesture = true;
            }
            if (!gesture && shift) {
                selectionPress(pos, mods);
                update();
                return;
            }
            // Links are tried only where no marker was hit, so a marker at a link's end keeps
            // priority. The loop stops at the first link taken, since pickLink changes the active
            // marker and link.
            if (!gesture && m_detailedMarkers && !hit) {
                for (const LinkItemSPtr &link : std::as_const(m_links)) {
                    if ((link->source->onScreen || link->target->onScreen) && pickLink(link, pos.x(), pos.y())) {
                        gesture = true;
                        break;
                    }
                }
            }
            double angle = 0.0;
            if (!gesture && radarHit(pos.x(), pos.y(), &angle)) {
                // Both the pointer angle and the value being turned are stored, so that moves
                // apply the difference. The view or north therefore doesn't jump to the pointer
                // when the drag starts.
                m_radarAngleAtPress = angle;
                if (m_northKeyHeld) {
                    m_radarNorthDragging = true;
                    const HlvPanoramaProjectSPtr p = project();
                    m_radarValueAtPress = FhPanoramaNode::panNorthOf(p ? p->nodeById(m_activeMarker->nodeId) : FhPanoramaNodeSPtr());
                } else {
                    m_radarViewDragging = true;
                    m_radarValueAtPress = m_viewPan;
                }
                gesture = true;
            }
            if (!m_radarViewDragging) {
                const HlvPanoramaProjectSPtr p = project();
                if (p && m_currentMap)
                    p->setActiveMap(m_currentMap->id(), false);
                // A press on the address search pin puts the current node there.
                if (p && p->currentNode() && m_displayKind == CanvasDisplayKind::WebMap
                    && searchPinHit(pos.x(), pos.y())) {
                    // placeMarker takes widget pixels here and adds the web origin back itself,
                    // hence the subtraction. Zeroing the coordinates afterwards removes the pin,
                    // so a second press there doesn't place the node again.
                    const QPointF pin = latLngToWorld(m_searchLat, m_searchLng) - QPointF(webOrigin());
                    placeMarker(pin.x(), pin.y(), p->currentNode()->nodeId(), false);
                    syncActiveMarker();
                    m_searchLat = m_searchLng = 0.0;
                }
            }
        }
        // Alt-drag away from the markers moves the grid; with Control it turns it.
        if (m_gridVisible && alt && !shift && !m_draggingOtherMarker) {
            const bool onPlan = m_displayKind == CanvasDisplayKind::Floorplan;
            m_gridOriginAtPress = gridOriginPixels();
            if (mods & Qt::ControlModifier) {
                m_gridRotating = true;
                m_gridAngleAtPress = m_gridAngle;
                // The pivot is kept in image pixels on a floorplan and in world pixels on the web
                // map, not in widget pixels, which would change meaning on scrolling.
                m_gridPivot = onPlan ? widgetToImage(QPointF(pos)) : QPointF(pos + webOrigin());
            } else {
                m_gridMoving = true;
            }
            gesture = true;
        }
    }
    // Geolocate gets the press only now; if toolPress declines it, the map pans.
    if (!gesture && m_toolMode == MapToolMode::Geolocate)
        gesture = toolPress(event, pos);
    // Panning also starts on top of a marker. If the pointer hardly moves, the release treats it
    // as a click; the closed hand is shown only away from markers so that such clicks don't flash
    // it.
    if (!gesture) {
        m_panning = true;
        if (!markerAt(pos.x(), pos.y()))
            setCursor(Qt::ClosedHandCursor);
    }
    update();
}

// Continues whichever gesture the press started, and handles hovering when there is none. Marker
// drags change only the local marker here; their signal waits for the release.
void FloorplanWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_pointerInside = true;
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPoint.x(), dy = pos.y() - m_pressPoint.y();
    // Geolocate counts as web map even while the floorplan is the display kind, so panning in that
    // mode moves the map rather than the plan.
    const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan && m_toolMode != MapToolMode::Geolocate;
    if (m_tooltipShown) {
        // Cleared before the timer starts, so further moves don't queue another hide for the same
        // tooltip.
        m_tooltipShown = false;
        QTimer::singleShot(500, this, &FloorplanWidget::hideTooltip);
    }
    if (selectionMove(pos, dx, dy, event->modifiers()) || toolMove(pos, dx, dy))
        return;
    if (m_northDragging) {
        // Three pixels make one degree, so 90 pixels to the right add 30. The value may leave 0 to
        // 360 during the drag; the release wraps it.
        m_floorplanNorth = m_northAtPress + dx / 3.0;
        update();
    } else if (m_draggingActiveMarker || m_draggingOtherMarker) {
        const MarkerItemSPtr marker = m_draggingActiveMarker ? m_activeMarker : m_draggedMarker;
        if (marker) {
            // Computed from the position at press, not from the last one, so grid snapping doesn't
            // build up over many small moves. Plan positions are image pixels: 50 widget pixels at
            // zoom 0.5 are 100 image pixels.
            double x = m_markerPosAtPress.x() + (floorplan ? dx / m_floorplanZoom : dx);
            double y = m_markerPosAtPress.y() + (floorplan ? dy / m_floorplanZoom : dy);
            snapToGrid(x, y);
            marker->x = x;
            marker->y = y;
            update();
        }
    } else if (m_radarNorthDragging || m_radarViewDragging) {
        const QPointF at = markerWidgetPos(m_activeMarker);
        const double angle = pointAngle(QPoint(int(at.x()), int(at.y())), pos);
        // The two drags have opposite signs. Turning the pointer from 10 to 40 degrees takes a
        // north of 5 to -25, but a pan of 5 to 35. Both are sent on every move, and the view keeps
        // its tilt and field of view.
        if (m_radarNorthDragging) {
            emit nodeNorthSet(m_activeMarker->nodeId, m_radarValueAtPress - (angle - m_radarAngleAtPress));
        } else if (const HlvPanoramaProjectSPtr p = project()) {
            p->setCurrentView(m_radarValueAtPress + (angle - m_radarAngleAtPress), p->currentTilt(), p->currentFov());
        }
    } else if (m_panning) {
        const QPoint d = pos - m_lastPointer;
        if (floorplan) {
            // The scroll offset is in image pixels and runs against the pointer, so the plan
            // follows the hand.
            m_scrollX -= int(std::lround(d.x() / m_floorplanZoom));
            m_scrollY -= int(std::lround(d.y() / m_floorplanZoom));
            clampFloorplanScroll();
            update();
        } else {
            setWebCenter(m_webCenterX - d.x(), m_webCenterY - d.y(), false);
        }
        m_lastPointer = pos;
    } else if (m_toolMode == MapToolMode::None || m_toolMode == MapToolMode::Link) {
        if (m_displayKind == CanvasDisplayKind::WebMap && searchPinHit(pos.x(), pos.y()))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        if (m_activeMarker) {
            if (markerHit(m_activeMarker, pos.x(), pos.y())) {
                m_markerButtonsShown = true;
            } else if (m_markerButtonsShown) {
                const QPointF at = markerWidgetPos(m_activeMarker);
                // Once shown, the buttons stay while the pointer is in a narrow column reaching 45
                // pixels below the tip. That covers both buttons, at 15 and 35 with radius 10;
                // without it they would vanish on the way from the marker to a button.
                const bool inColumn = pos.x() > at.x() - 10 && pos.x() < at.x() + 10 && pos.y() >= at.y()
                    && pos.y() < at.y() + 45;
                if (!inColumn)
                    m_markerButtonsShown = false;
            }
        }
        bool anyHovered = false;
        MarkerItemSPtr lastHovered;
        // Refreshes the hover flag of every marker, without stopping at a hit, so stale flags are
        // cleared. If several are hovered, the last in the list becomes the highlighted node; with
        // none, null is passed.
        for (const MarkerItemSPtr &marker : std::as_const(m_markers)) {
            marker->hovered = markerHit(marker, pos.x(), pos.y());
            if (marker->hovered) {
                anyHovered = true;
                lastHovered = marker;
            }
        }
        if (const HlvPanoramaProjectSPtr p = project())
            p->setHighlightNode(lastHovered ? p->nodeById(lastHovered->nodeId) : FhPanoramaNodeSPtr());
        if (anyHovered != m_markerHovered) {
            m_markerHovered = anyHovered;
            update();
        }
    }
    // More than 10 pixels from the press means the user is pulling a link, so the pending exit
    // from Link mode is dropped. Until then the rubber band's end stays where it was pressed.
    if (m_toolMode == MapToolMode::Link && squaredDistance(m_lastPointer, pos) > 100) {
        m_linkModeTogglePending = false;
        m_linkRubberEnd = pos;
        update();
    } else if (m_toolMode == MapToolMode::Link && !m_linkModeTogglePending) {
        m_linkRubberEnd = pos;
        update();
    }
}

// Finishes the gesture: north and marker drags commit first, then the selection box and the tool
// get their turn, and what remains may be a click. endGestures runs in every case.
void FloorplanWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_pressPoint.x(), dy = pos.y() - m_pressPoint.y();
    if (m_northDragging) {
        double north = m_northAtPress + dx / 3.0;
        // Brings the dragged value back into 0 to 360. Starting at 350, a drag of 60 pixels gives
        // 370, stored as 10.
        while (north > 360)
            north -= 360;
        while (north < 0)
            north += 360;
        north = roundTwo(north);
        m_floorplanNorth = north;
        emit floorplanNorthChanged(north);
    } else if (m_draggingActiveMarker || m_draggingOtherMarker) {
        commitMarkerDrag(m_draggingActiveMarker ? m_activeMarker : m_draggedMarker, dx, dy);
    } else if (selectionRelease(pos) || toolRelease(pos, dx, dy)) {
        // The transform box or the special tool took the release.
    } else if (event->button() == Qt::LeftButton) {
        // Moves during the pan passed false as the last argument; this call repeats the final
        // centre with true once the drag is over.
        if (m_panning && m_googleBackground)
            setWebCenter(m_webCenterX, m_webCenterY, true);
        // Less than 3 pixels on both axes still counts as a click, which allows for a slightly
        // shaky hand.
        if (std::abs(dx) < 3 && std::abs(dy) < 3) {
            const MarkerItemSPtr hit = markerAt(pos.x(), pos.y());
            if (hit) {
                if (m_toolMode == MapToolMode::Link) {
                    // Links need a source: without an active marker, or on the
                    // active marker itself, a click links nothing.
                    if (m_activeMarker && hit != m_activeMarker) {
                        const FloorplanItemType type = m_displayKind == CanvasDisplayKind::Floorplan
                            ? FloorplanItemType::Floorplan
                            : FloorplanItemType::WebMap;
                        if (event->modifiers() & Qt::AltModifier)
                            emit markersUnlinked(m_activeMarker, hit);
                        else
                            emit markersLinked(m_activeMarker, hit, type);
                    }
                    update();
                } else if (event->modifiers() & Qt::ControlModifier) {
                    const HlvPanoramaProjectSPtr p = project();
                    const FhPanoramaNodeSPtr node = p ? p->nodeById(hit->nodeId) : FhPanoramaNodeSPtr();
                    // Control-click toggles selection, but not for the current node. The project's
                    // change signal is emitted explicitly after the toggle.
                    if (node && node != p->currentNode()) {
                        node->setSelected(!node->isSelected());
                        p->emitNodeSelectionChanged();
                    }
                } else {
                    setActiveMarker(hit);
                    m_markerPosAtPress = QPointF(int(hit->x), int(hit->y));
                    m_markerButtonsShown = true;
                    update();
                }
            }
        }
    }
    // Must run before endGestures, which clears the flag. It is still set only if the link button
    // was pressed in Link mode and the pointer stayed within 10 pixels.
    if (m_linkModeTogglePending) {
        setToolMode(MapToolMode::None);
        update();
    }
    endGestures();
}

// Resets all gesture state in one place, whichever gesture ran. A flag left set would make the
// next plain move continue a finished drag. Dropping m_draggedMarker also releases the shared
// reference to it.
void FloorplanWidget::endGestures()
{
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        update();
    }
    m_gridMoving = m_gridRotating = false;
    m_selectionMoving = m_selectionResizing = m_selectionRotating = false;
    m_selectionResizeCorner = -1;
    m_panning = m_northDragging = m_draggingActiveMarker = m_draggingOtherMarker = false;
    m_radarViewDragging = m_radarNorthDragging = false;
    m_linkModeTogglePending = false;
    m_draggedMarker.reset();
    restoreToolCursor();
}

// Turns a finished marker drag into one move signal. It recomputes the position from the press and
// the total distance rather than trusting the marker's current position. Zero distance emits
// nothing, so a mere click on the active marker makes no edit.
void FloorplanWidget::commitMarkerDrag(const MarkerItemSPtr &marker, int dx, int dy)
{
    if (!marker || (dx == 0 && dy == 0)) {
        update();
        return;
    }
    if (m_displayKind == CanvasDisplayKind::Floorplan) {
        // From 500, a drag of 40 pixels at zoom 2 ends at 520. The result is limited to the image,
        // if one is loaded, and then snapped.
        double x = m_markerPosAtPress.x() + dx / m_floorplanZoom;
        double y = m_markerPosAtPress.y() + dy / m_floorplanZoom;
        if (m_floorplanImage) {
            x = std::clamp(x, 0.0, double(m_floorplanImage->width()));
            y = std::clamp(y, 0.0, double(m_floorplanImage->height()));
        }
        snapToGrid(x, y);
        marker->x = x;
        marker->y = y;
        emit floorplanMarkerMoved(marker->nodeId, marker->floorplanId, x, y);
    } else {
        double x = m_markerPosAtPress.x() + dx;
        double y = m_markerPosAtPress.y() + dy;
        snapToGrid(x, y);
        marker->x = x;
        marker->y = y;
        // On the web map marker positions are world pixels for the current zoom, so they are
        // converted before being sent. A negative zoom is treated as 0.
        const QPointF ll = MapGeometry::worldToLatLng(x, y, std::max(m_webZoom, 0));
        emit mapMarkerMoved(marker->nodeId, ll.x(), ll.y());
    }
    update();
}

// Puts a node at a point: a node that already has a marker is reported as moved, any other as
// placed. The point is in widget pixels unless imageCoordinates is set, and that flag matters only
// on a floorplan.
void FloorplanWidget::placeMarker(double x, double y, const QString &nodeId, bool imageCoordinates)
{
    const MarkerItemSPtr existing = markerByNodeId(nodeId);
    if (m_displayKind == CanvasDisplayKind::Floorplan) {
        if (!m_floorplanImage || m_floorplanImage->isEmpty() || !m_currentMap)
            return;
        QPointF at(x, y);
        if (!imageCoordinates)
            at = widgetToImage(at);
        // Points outside the plan land on its edge, and the result is a whole pixel: 1030.4 on an
        // image 1000 wide becomes 1000.
        const double ix = std::round(std::clamp(at.x(), 0.0, double(m_floorplanImage->width())));
        const double iy = std::round(std::clamp(at.y(), 0.0, double(m_floorplanImage->height())));
        if (existing) {
            // The marker is moved locally before the signal, so it is repainted in its new place.
            // The web map branch below leaves the marker alone and only emits.
            existing->x = ix;
            existing->y = iy;
            update();
            emit floorplanMarkerMoved(nodeId, m_currentMap->id(), ix, iy);
        } else {
            emit floorplanMarkerPlaced(nodeId, m_currentMap->id(), int(ix), int(iy));
        }
        return;
    }
    const QPointF world = QPointF(x, y) + QPointF(webOrigin());
    const QPointF ll = MapGeometry::worldToLatLng(world.x(), world.y(), std::max(m_webZoom, 0));
    if (existing)
        emit mapMarkerMoved(nodeId, ll.x(), ll.y());
    else
        emit mapMarkerPlaced(nodeId, ll.x(), ll.y());
}

// Removes the marker's node, or the whole selection if that node belongs to it. A marker outside
// the selection is removed alone and the selected nodes stay.
void FloorplanWidget::removeNodesFromMap(const MarkerItemSPtr &marker)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!marker || !p || !c)
        return;
    // Ids are collected before anything is emitted, and each marker is looked up again in the
    // loop, because a deletion handler may change the markers meanwhile. Selected nodes without a
    // marker are skipped.
    QStringList ids;
    const FhPanoramaNodeList selected = p->selectedNodes();
    bool inSelection = false;
    for (const FhPanoramaNodeSPtr &node : selected)
        inSelection = inSelection || node->nodeId() == marker->nodeId;
    if (inSelection)
        for (const FhPanoramaNodeSPtr &node : selected)
            ids << node->nodeId();
    else
        ids << marker->nodeId;
    c->slotBeginUndoMacro(ids.size() > 1 ? tr("Remove nodes from map") : tr("Remove node from map"));
    // Connection updates are held back during the batch and resumed before the macro closes. Both
    // pairs must stay balanced, so the loop has to run through without returning early.
    c->slotIgnoreConnectionUpdates(true);
    for (const QString &id : std::as_const(ids)) {
        const MarkerItemSPtr m = markerByNodeId(id);
        if (!m)
            continue;
        if (m_displayKind == CanvasDisplayKind::Floorplan)
            emit floorplanMarkerDeleted(id, m->floorplanId);
        else
            emit mapMarkerDeleted(id);
    }
    c->slotIgnoreConnectionUpdates(false);
    c->slotEndUndoMacro();
}

// With fewer than two selected nodes, or no controller, one signal is sent without a macro.
// Otherwise the selected nodes that have markers are changed as one undo step.
void FloorplanWidget::toggleGpsFromMap(const MarkerItemSPtr &marker)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!marker || !p)
        return;
    if (p->selectedNodeCount() < 2 || !c) {
        emit floorplanMarkerAutoPlace(marker->nodeId, marker->floorplanId, !marker->autoPlace);
        return;
    }
    // Fixed before the loop, so a handler that updates the marker can't flip the value halfway.
    // Nodes with mixed settings all end up with the same one.
    const bool autoPlace = !marker->autoPlace;
    c->slotBeginUndoMacro(tr("Toggle Node GPS from Map"));
    for (const FhPanoramaNodeSPtr &node : p->selectedNodes())
        if (const MarkerItemSPtr m = markerByNodeId(node->nodeId()))
            emit floorplanMarkerAutoPlace(m->nodeId, m->floorplanId, autoPlace);
    c->slotEndUndoMacro();
}

// Zooms by one level per accepted step, towards the pointer on a floorplan. Wheel input is ignored
// during a marker drag, whose distances depend on the zoom, and when there is no vertical
// movement.
void FloorplanWidget::wheelEvent(QWheelEvent *event)
{
    if (m_draggingActiveMarker || m_draggingOtherMarker || event->angleDelta().y() == 0)
        return;
    // One step per 200 ms; notches arriving together (0 ms apart) count once too.
    if (m_wheelTimer.isValid() && m_wheelTimer.elapsed() < 200)
        return;
    m_wheelTimer.restart();
    const QPoint pos = event->position().toPoint();
    m_zoomAnchor = pos;
    const int step = event->angleDelta().y() > 0 ? 1 : -1;
    if (m_displayKind != CanvasDisplayKind::Floorplan || m_toolMode == MapToolMode::Geolocate) {
        const int maxZoom = m_googleBackground ? m_googleMaxZoom : MapGeometry::maxWebZoom;
        setWebZoom(std::clamp(m_webZoom + step, MapGeometry::minWebZoom, maxZoom), false);
        // The anchor applies to this one zoom step only; (-1, -1) clears it again.
        m_zoomAnchor = QPoint(-1, -1);
    } else {
        const QPointF image = widgetToImage(QPointF(pos));
        const int ix = int(image.x()), iy = int(image.y());
        m_floorplanZoomLevel = std::clamp(m_floorplanZoomLevel + step, 0, m_floorplanMaxZoomLevel);
        // Each level doubles the scale: a base of 0.25 at level 3 gives 2.
        m_floorplanZoom = std::pow(2.0, m_floorplanZoomLevel) * m_floorplanBaseScale;
        // Keeps the image point under the pointer in place. If image x 500 is under widget x 200
        // and the new zoom is 2, the scroll becomes 500 - 100 = 400. Clamping afterwards may shift
        // it near the edges.
        m_scrollX = int(ix - pos.x() / m_floorplanZoom);
        m_scrollY = int(iy - pos.y() / m_floorplanZoom);
        clampFloorplanScroll();
        m_zoomAnchor = QPoint(-1, -1);
    }
    emitZoomSignals();
    update();
}

void FloorplanWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    m_markerHovered = false;
    update();
}

// Places the current node at the pointer, or moves it there if it already has a marker. Geolocate
// and Landmark are ruled out only after toolDoubleClick, so that those tools still get the event.
void FloorplanWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || m_toolMode == MapToolMode::Measure || m_toolMode == MapToolMode::Limits)
        return;
    if (toolDoubleClick(event->position().toPoint()))
        return;
    const HlvPanoramaProjectSPtr p = project();
    if (!p || m_toolMode == MapToolMode::Geolocate || m_toolMode == MapToolMode::Landmark)
        return;
    if (const FhPanoramaNodeSPtr current = p->currentNode()) {
        const QPoint pos = event->position().toPoint();
        placeMarker(pos.x(), pos.y(), current->nodeId(), false);
        syncActiveMarker();
    }
}

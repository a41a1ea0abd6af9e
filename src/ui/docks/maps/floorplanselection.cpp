// Several nodes at once: a Shift-drag rubber band selects the nodes whose
// markers it covers; while Control is held a box around the selected
// markers moves, scales or turns them together. Nothing reaches the project
// before the release, which commits every position in one undo macro.

#include "floorplanselection.h"

#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "floorplanwidget.h"
#include "mapgeometry.h"

#include <QGuiApplication>
#include <cmath>

namespace {
// Turns a vector about the origin. Screen, image and map y grow downwards, so positive degrees
// turn clockwise to the eye: (10, 0) by 90 gives (0, 10), which lies below.
QPointF rotated(QPointF v, double degrees)
{
    const double a = degrees * MapGeometry::pi / 180.0;
    return {std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y()};
}
} // namespace

// Copies the selected nodes' markers by value, not by pointer. Every later move is worked out from
// these copies, so the changes of one drag never add up, however many move events arrive.
void FloorplanSelection::snapshotSelectedMarkers()
{
    m_dragOriginals.clear();
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (!p)
        return;
    for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
        const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId);
        if (node && node->isSelected())
            m_dragOriginals.append(*marker);
    }
}

// The box spans the marker points of the selected nodes, in widget pixels on a floor plan and in
// world pixels on the web map. The transform methods below rely on that difference.
void FloorplanSelection::showSelectionBox(bool show)
{
    // Cleared before any test, so a hidden box is also an invalid one; selectionPress relies on
    // this when it decides what Shift means.
    m_selectionBox = QRectF();
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    const bool busy = m_seam.gestures().dragging() || m_canvas.tools().geolocateDragging();
    const bool toolAllows = m_canvas.toolMode() == MapToolMode::None || m_canvas.toolMode() == MapToolMode::Link
        || m_canvas.toolMode() == MapToolMode::Limits;
    if (show && p && p->selectedNodeCount() >= 2 && !busy && toolAllows) {
        m_selectionBoxShown = true;
        m_selectionRotation = 0.0;
        // Start beyond any real coordinate, so that the first marker sets all four limits.
        double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
        bool any = false;
        for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
            const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId);
            if (!node || !node->isSelected())
                continue;
            const QPointF at = m_canvas.markerPoint(marker);
            minX = std::min(minX, at.x());
            minY = std::min(minY, at.y());
            maxX = std::max(maxX, at.x());
            maxY = std::max(maxY, at.y());
            any = true;
        }
        if (any)
            m_selectionBox = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    } else {
        m_selectionBoxShown = false;
    }
    m_canvas.update();
}

bool FloorplanSelection::selectionPress(QPoint pos, Qt::KeyboardModifiers mods)
{
    // Shift normally starts a rubber band. With Control also held and a valid box, it falls
    // through instead, because Shift then keeps the proportions while resizing.
    if (mods & Qt::ShiftModifier && !(mods & Qt::ControlModifier && m_selectionBox.isValid())) {
        if (const HlvPanoramaProjectSPtr p = m_canvas.project())
            p->deselectAllNodes();
        m_rubberBandActive = true;
        m_rubberBand = QRectF(QPointF(pos), QSizeF(0, 0));
        return true;
    }
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    // The web map's box is in world pixels, so the pointer has to be moved into the same space
    // before any distance is taken.
    const QPointF at = floorplan ? QPointF(pos) : QPointF(pos + m_canvas.webOrigin());
    const QPointF c = m_selectionBox.center();
    const int d = int(std::hypot(at.x() - c.x(), at.y() - c.y()));
    // The ring is tested before the box, which usually encloses it and would otherwise take the
    // press as a move. The distance is cut to a whole number, so 24.9 still counts as 24.
    if (d >= 19 && d <= 24) {
        m_selectionRotating = true;
    } else if (m_selectionBox.contains(at) || d < 19) {
        m_selectionMoving = true;
    } else {
        // The order fixes the corner numbers 0 to 3 that selectionMove and scaleSelection use;
        // change it in all three places together.
        const QPointF corners[4] = {m_selectionBox.topLeft(), m_selectionBox.topRight(), m_selectionBox.bottomLeft(),
                                    m_selectionBox.bottomRight()};
        for (int i = 0; i < 4; ++i) {
            if (std::hypot(at.x() - corners[i].x(), at.y() - corners[i].y()) < 8) {
                m_selectionResizing = true;
                m_selectionResizeCorner = i;
                break;
            }
        }
        if (!m_selectionResizing)
            return false;
    }
    // The box and the markers are kept as they stood at the press; the whole gesture is measured
    // against this pair.
    m_selectionBoxAtPress = m_selectionBox;
    snapshotSelectedMarkers();
    return true;
}

// dx and dy are the total offset since the press, not since the last event, as they are applied to
// the state saved at the press.
bool FloorplanSelection::selectionMove(QPoint pos, int dx, int dy, Qt::KeyboardModifiers mods)
{
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    if (m_rubberBandActive) {
        m_rubberBand = QRectF(QPointF(m_seam.gestures().pressPoint()), QPointF(pos)).normalized();
        const HlvPanoramaProjectSPtr p = m_canvas.project();
        if (!p)
            return true;
        // The selection is built anew on each move, so a node the band no longer covers drops out
        // again. The change is announced once, after the loop.
        p->deselectAllNodes();
        FhPanoramaNodeSPtr first;
        bool currentAmong = false;
        for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
            const QPointF w = m_canvas.markerWidgetPos(marker);
            const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId);
            if (!node || !m_canvas.visibleNodes().contains(node))
                continue;
            if (m_rubberBand.contains(QPointF(int(w.x()), int(w.y())))) {
                node->setSelected(true);
                if (!first)
                    first = node;
                currentAmong = currentAmong || node == p->currentNode();
            }
        }
        p->emitNodeSelectionChanged();
        // The current node stays if the band covers it; otherwise the first covered node in marker
        // order takes over. An empty band leaves it alone.
        if (first && !currentAmong)
            p->setCurrentNode(first);
        m_canvas.update();
        return true;
    }
    if (m_selectionMoving) {
        m_selectionBox = m_selectionBoxAtPress.translated(dx, dy);
        // Floor plan markers are stored in image pixels while the box is in widget pixels: at zoom
        // 2, a drag of 40 moves the box by 40 and the markers by 20.
        const double zx = floorplan ? dx / m_canvas.floorplanZoom() : dx,
                     zy = floorplan ? dy / m_canvas.floorplanZoom() : dy;
        for (const MarkerItem &copy : std::as_const(m_dragOriginals))
            if (const MarkerItemSPtr live = m_canvas.markerByNodeId(copy.nodeId)) {
                live->x = copy.x + zx;
                live->y = copy.y + zy;
            }
        m_canvas.update();
        return true;
    }
    if (m_selectionResizing) {
        const QRectF b = m_selectionBoxAtPress;
        const int c = m_selectionResizeCorner;
        const bool leftCorner = c == 0 || c == 2, topCorner = c == 0 || c == 1;
        // Keeps the box at least 30 wide: with a width of 100, a left corner can go right by 70 at
        // most. A box of 20 gets a limit of -10, so the first move widens it to 30.
        double ddx = leftCorner ? std::min(double(dx), b.width() - 30) : std::max(double(dx), -(b.width() - 30));
        double ddy = topCorner ? std::min(double(dy), b.height() - 30) : std::max(double(dy), -(b.height() - 30));
        if (mods & Qt::ShiftModifier && b.height() > 0) {
            const double aspect = b.width() / b.height();
            // Height follows width and replaces the limited ddy. At corners 0 and 3 both offsets
            // share a sign, at 1 and 2 they differ: a 200 by 100 box pulled 40 right at corner 1
            // gets -20 and becomes 240 by 120.
            ddy = (c == 0 || c == 3) ? ddx / aspect : -ddx / aspect;
        }
        QRectF n = b;
        if (leftCorner)
            n.setLeft(b.left() + ddx);
        else
            n.setRight(b.right() + ddx);
        if (topCorner)
            n.setTop(b.top() + ddy);
        else
            n.setBottom(b.bottom() + ddy);
        m_selectionBox = n;
        scaleSelection();
        m_canvas.update();
        return true;
    }
    if (m_selectionRotating) {
        // Half a degree per pixel in whole-number division, upwards being clockwise: 30 pixels up
        // gives 15, 5 pixels down gives -2.
        m_selectionRotation = -dy / 2;
        rotateSelection();
        m_canvas.update();
        return true;
    }
    return false;
}

void FloorplanSelection::scaleSelection()
{
    const QRectF b = m_selectionBoxAtPress;
    if (b.width() <= 0 || b.height() <= 0)
        return;
    // Ratios have no unit, so they hold for image pixels too: a box going from 100 to 150 wide
    // gives 1.5, and a marker 40 from the fixed corner ends up 60 from it.
    const double sx = m_selectionBox.width() / b.width(), sy = m_selectionBox.height() / b.height();
    // Indexed by the dragged corner, each entry is the corner that stays put. The clamp below
    // keeps the index in range even for the -1 that endGesture sets.
    const QPointF opposite[4] = {b.bottomRight(), b.bottomLeft(), b.topRight(), b.topLeft()};
    QPointF f = opposite[std::clamp(m_selectionResizeCorner, 0, 3)];
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan)
        f = m_canvas.widgetToImage(f);
    for (const MarkerItem &copy : std::as_const(m_dragOriginals))
        if (const MarkerItemSPtr live = m_canvas.markerByNodeId(copy.nodeId)) {
            live->x = f.x() + (copy.x - f.x()) * sx;
            live->y = f.y() + (copy.y - f.y()) * sy;
        }
}

void FloorplanSelection::rotateSelection()
{
    // The box itself is not changed while rotating, so its centre is a steady pivot for the whole
    // drag.
    QPointF m = m_selectionBox.center();
    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan)
        m = m_canvas.widgetToImage(m);
    for (const MarkerItem &copy : std::as_const(m_dragOriginals))
        if (const MarkerItemSPtr live = m_canvas.markerByNodeId(copy.nodeId)) {
            const QPointF r = m + rotated(QPointF(copy.x, copy.y) - m, m_selectionRotation);
            live->x = r.x();
            live->y = r.y();
        }
}

bool FloorplanSelection::selectionRelease(QPoint pos)
{
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        m_canvas.update();
        return true;
    }
    if (!m_selectionMoving && !m_selectionResizing && !m_selectionRotating)
        return false;
    // A click without movement commits nothing and leaves no empty undo step. The commit has to
    // precede the resets below, since it reads the copies and the rotating flag.
    if (pos != m_seam.gestures().pressPoint())
        commitSelectionTransform();
    m_dragOriginals.clear();
    m_selectionMoving = m_selectionResizing = m_selectionRotating = false;
    // With Control still held, the box is measured again around the new positions and the rotation
    // starts from zero.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        showSelectionBox(true);
    return true;
}

void FloorplanSelection::commitSelectionTransform()
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    const QSharedPointer<FhPanoProjectController> c = m_canvas.controller();
    if (!p || !c)
        return;
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    // The hold, the macro and the ignored updates are closed in reverse order after the loop.
    // Leave the loop with continue, never with return, or they stay open.
    m_seam.holdRebuilds(true);
    c->slotBeginUndoMacro(floorplan ? FloorplanWidget::tr("Move Nodes on Floorplan")
                                    : FloorplanWidget::tr("Move Nodes on Map"));
    c->slotIgnoreConnectionUpdates(true);
    // Iterates over its own list, so a slot reached by the signals below cannot disturb the loop
    // by changing m_dragOriginals.
    const QList<MarkerItem> originals = m_dragOriginals;
    for (const MarkerItem &copy : originals) {
        const MarkerItemSPtr live = m_canvas.markerByNodeId(copy.nodeId);
        if (!live)
            continue;
        if (floorplan) {
            double x = live->x, y = live->y;
            if (m_canvas.floorplanImage()) {
                // Keeps the node on the plan: on an image 2000 wide, an x of 2040 is committed as
                // 2000. Without an image there is no limit to apply.
                x = std::clamp(x, 0.0, double(m_canvas.floorplanImage()->width()));
                y = std::clamp(y, 0.0, double(m_canvas.floorplanImage()->height()));
            }
            emit m_canvas.floorplanMarkerMoved(live->nodeId, live->floorplanId, x, y);
        } else {
            const QPointF ll = MapGeometry::worldToLatLng(live->x, live->y, std::max(m_canvas.webZoom(), 0));
            emit m_canvas.mapMarkerMoved(live->nodeId, ll.x(), ll.y());
        }
        // Moving and scaling change positions only; the north and the link hotspots are touched
        // just for a rotation.
        if (!m_selectionRotating)
            continue;
        const FhPanoramaNodeSPtr node = p->nodeById(copy.nodeId);
        if (!node)
            continue;
        emit m_canvas.nodeNorthSet(copy.nodeId, FhPanoramaNode::panNorthOf(node) + m_selectionRotation);
        for (FhPanoramaElement *element : node->elements()) {
            auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
            if (!hotspot || hotspot->linkType() != HotspotLinkNode || hotspot->autoPlace())
                continue;
            // Drops the first and last character of the url, leaving the node id between them.
            const QString targetId = hotspot->url().mid(1, hotspot->url().size() - 2);
            const FhPanoramaNodeSPtr target = p->nodeById(targetId);
            // The command keeps its own copies; the old value is ours to delete.
            auto *old = new FhPanoramaElementPointHotspot(*hotspot);
            // The link turns twice as far when its target is selected too: for a rotation of 15, a
            // pan of 100 becomes 70, or 85 if the target is unselected or not found.
            const double turn = target && target->isSelected() ? 2 * m_selectionRotation : m_selectionRotation;
            // Must come after the copy above, so that the signal carries both the old and the new
            // pan.
            hotspot->setPan(hotspot->pan() - turn);
            emit m_canvas.panoramaElementModified(node, QString(), old, hotspot, HotspotTarget);
            delete old;
        }
    }
    c->slotIgnoreConnectionUpdates(false);
    c->slotEndUndoMacro();
    m_seam.holdRebuilds(false);
}

// Drops a running gesture without committing it. The copies stay until the next press on the box
// replaces them.
void FloorplanSelection::endGesture()
{
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        m_canvas.update();
    }
    m_selectionMoving = m_selectionResizing = m_selectionRotating = false;
    m_selectionResizeCorner = -1;
}

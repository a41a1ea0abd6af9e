// Nodes dragged from the tour browser are placed on the shown map, image
// files dropped on a floor plan become new floor plans; the keyboard moves
// and removes the active marker, a context menu acts on one marker, and the
// canvas shows its own tool-tip window over markers and its buttons.

#include "floorplanwidget.h"

#include "fhdockcontext.h"
#include "fhgeometry.h"
#include "fhglobalshortcuts.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "mapgeometry.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <cmath>

namespace {
// The payload is one id with one enclosing character at each end.
const char nodeFormat[] = "halvora/node";
// The payload is a list of ids separated by "|", each with or without braces.
const char nodesFormat[] = "halvora/nodes";

// Takes off at most one brace at each end, and each end on its own: "{7}" and "7}" both give "7".
QString unbraced(QString id)
{
    if (id.startsWith(QLatin1Char('{')))
        id.remove(0, 1);
    if (id.endsWith(QLatin1Char('}')))
        id.chop(1);
    return id;
}
} // namespace

// Reads the ids out of the drag data without asking the project whether they exist; callers look
// the nodes up themselves. When both formats are present the list wins, and with neither the
// result is empty.
QStringList FloorplanWidget::draggedNodeIds(const QMimeData *mime) const
{
    QStringList ids;
    if (mime->hasFormat(QLatin1String(nodesFormat))) {
        const QString text = QString::fromLatin1(mime->data(QLatin1String(nodesFormat)));
        // Doubled or trailing separators do no harm: "{12}||{15}|" gives 12 and 15.
        for (const QString &part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            ids << unbraced(part);
    } else if (mime->hasFormat(QLatin1String(nodeFormat))) {
        const QString text = QString::fromLatin1(mime->data(QLatin1String(nodeFormat)));
        // Cuts the first and last character whatever they are: "{12}" has four characters, so two
        // are taken from position 1, giving "12". A payload of two characters or fewer leaves
        // nothing and adds no id.
        const QString id = text.mid(1, text.size() - 2);
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

// Decides whether the drag is welcome at all. Qt hands over drag events as not accepted, so each
// plain return below refuses the drag, and no move or drop follows a refusal.
void FloorplanWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_toolMode == MapToolMode::Measure || m_toolMode == MapToolMode::Landmark
        || m_toolMode == MapToolMode::Geolocate) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    const bool floorplan = m_displayKind == CanvasDisplayKind::Floorplan;
    if (mime->hasUrls()) {
        if (floorplan && !mime->urls().isEmpty()) {
            // Only the first file is judged here, with its suffix in lower case so that "PLAN.PNG"
            // passes. dropEvent tests each file again by itself.
            const QString suffix = QFileInfo(mime->urls().first().toLocalFile()).suffix().toLower();
            if (supportedImageSuffixes().contains(suffix))
                event->acceptProposedAction();
        }
        return;
    }
    // A node can only land where a position has a meaning: on an image that is loaded and not
    // empty, or on a web map.
    const bool shown = (floorplan && m_floorplanImage && !m_floorplanImage->isEmpty())
        || m_displayKind == CanvasDisplayKind::WebMap;
    if (!shown || !(mime->hasFormat(QLatin1String(nodesFormat)) || mime->hasFormat(QLatin1String(nodeFormat))))
        return;
    const QStringList ids = draggedNodeIds(mime);
    if (ids.isEmpty())
        return;
    if (floorplan && floorplanHasGeoReference()) {
        const HlvPanoramaProjectSPtr p = project();
        // The corner zone for placing by GPS is offered only if every dragged node is found and
        // has a location. With three nodes of which one has none, the zone stays hidden and the
        // nodes can still be dropped at the pointer.
        bool all = p != nullptr;
        for (const QString &id : ids) {
            const FhPanoramaNodeSPtr node = p ? p->nodeById(id) : FhPanoramaNodeSPtr();
            all = all && node && node->hasGeoLocation();
        }
        if (all) {
            m_autoPlaceZoneShown = true;
            update();
        }
    }
    // Followed by accept() and not acceptProposedAction(), which would put the source's proposed
    // action back in place of the link action.
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void FloorplanWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // No second look at the suffix: a file drag gets this far only after dragEnterEvent accepted
    // it.
    if (mime->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    if (!mime->hasFormat(QLatin1String(nodeFormat)) && !mime->hasFormat(QLatin1String(nodesFormat)))
        return;
    const QPoint pos = event->position().toPoint();
    const int zw = m_autoPlaceIcons[0].width(), zh = m_autoPlaceIcons[0].height();
    // The zone is as large as the first icon and sits in the top right corner. In a widget 800
    // wide with an icon of 64 by 64, it covers x from 737 to 799 and y from 1 to 63. dropEvent
    // relies on this flag and does not test the position again.
    const bool hovered = m_autoPlaceZoneShown && pos.x() > width() - zw && pos.x() < width() && pos.y() > 0
        && pos.y() < zh;
    // Moves arrive in quick succession, so a repaint is asked for only when the pointer crosses
    // the zone's edge.
    if (hovered != m_autoPlaceZoneHovered) {
        m_autoPlaceZoneHovered = hovered;
        update();
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void FloorplanWidget::dragLeaveEvent(QDragLeaveEvent *)
{
    m_autoPlaceZoneShown = m_autoPlaceZoneHovered = false;
    update();
}

void FloorplanWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QPoint pos = event->position().toPoint();
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    // Turns a node's GPS position into image pixels. It reads m_currentMap and the node's location
    // without testing them, so callers check both first. The image's real size is preferred; the
    // size recorded in the map stands in while no image is loaded.
    auto geoPoint = [this](const FhPanoramaNodeSPtr &node) {
        FhFloorplanGeoReference geo;
        geo.width = m_floorplanImage && !m_floorplanImage->isEmpty() ? m_floorplanImage->width()
                                                                      : m_currentMap->imageWidth();
        geo.height = m_floorplanImage && !m_floorplanImage->isEmpty() ? m_floorplanImage->height()
                                                                       : m_currentMap->imageHeight();
        geo.latitude = m_currentMap->floorplanLatitude();
        geo.longitude = m_currentMap->floorplanLongitude();
        geo.scale = m_currentMap->floorplanScale();
        geo.north = m_currentMap->floorplanNorth();
        const FhGeoPosition position = node->geoLocation();
        return geoToFloorplan(position.latitude(), position.longitude(), geo);
    };
    if (mime->hasUrls()) {
        QStringList suffixes = supportedImageSuffixes();
        suffixes << QStringLiteral("gif");
        for (const QUrl &url : mime->urls()) {
            const QFileInfo file(url.toLocalFile());
            if (file.exists() && suffixes.contains(file.suffix().toLower()))
                emit floorplanAdded(file.absoluteFilePath());
        }
    } else if (mime->hasFormat(QLatin1String(nodesFormat)) && p && c) {
        const QStringList ids = draggedNodeIds(mime);
        // Groups the placements into one undo step. The macro must be closed on every path, which
        // is why the loop skips an unsuitable node with continue and never returns.
        c->slotBeginUndoMacro(tr("Place Nodes on Map"));
        if (m_autoPlaceZoneHovered && m_currentMap) {
            for (const QString &id : ids) {
                const FhPanoramaNodeSPtr node = p->nodeById(id);
                if (!node || !node->hasGeoLocation())
                    continue;
                const QPointF at = geoPoint(node);
                placeMarker(at.x(), at.y(), id, true);
            }
        } else {
            for (int i = 0; i < ids.size(); ++i)
                placeMarker(pos.x() + 30 * i, pos.y(), ids.at(i), false);
        }
        c->slotEndUndoMacro();
    } else if (mime->hasFormat(QLatin1String(nodeFormat)) && p) {
        const QStringList ids = draggedNodeIds(mime);
        const FhPanoramaNodeSPtr node = ids.isEmpty() ? FhPanoramaNodeSPtr() : p->nodeById(ids.first());
        // The zone needs a known node with a location, a map and a controller. If one is lacking,
        // the node goes to the pointer position instead, and no macro is opened here for that
        // single placement.
        if (node && m_autoPlaceZoneHovered && node->hasGeoLocation() && m_currentMap && c) {
            c->slotBeginUndoMacro(tr("Place Node on Map"));
            const QPointF at = geoPoint(node);
            placeMarker(at.x(), at.y(), ids.first(), true);
            c->slotEndUndoMacro();
        } else if (!ids.isEmpty()) {
            placeMarker(pos.x(), pos.y(), ids.first(), false);
        }
    }
    event->acceptProposedAction();
    // Qt sends no leave event after a drop, so the zone has to be cleared here as well as in
    // dragLeaveEvent.
    m_autoPlaceZoneShown = m_autoPlaceZoneHovered = false;
    update();
}

void FloorplanWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // An active link goes before an active marker: with both set, the first press removes the
        // link and leaves the node on the map.
        if (m_activeLink)
            emit markersUnlinked(m_activeLink->source, m_activeLink->target);
        else if (m_activeMarker)
            removeNodesFromMap(m_activeMarker);
    } else if (key != 0 && key == FhDockContext::shortcutRegistry().keyOf(QStringLiteral("Viewer_SetNorth"))) {
        // Only the key is compared, not its modifiers. The test for 0 above keeps a key event
        // without a code from matching a registry answer of 0.
        m_northKeyHeld = true;
    } else if (m_activeMarker
               && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        const double s = event->modifiers() & Qt::ShiftModifier ? 10.0 : 1.0;
        // Aims at 1 widget pixel, or 10 with Shift, but never less than one image pixel. At zoom
        // 0.25 the step is 4, or 40 with Shift; at zoom 2 the plain step of 0.5 is raised to 1,
        // while Shift gives 5.
        const double step = std::max(1.0, s / m_floorplanZoom);
        // A reference to the shared record, so the marker moves on the canvas at once and the
        // signal below reports the position it has already taken.
        MarkerItem &m = *m_activeMarker;
        if (key == Qt::Key_Left)
            m.x -= step;
        else if (key == Qt::Key_Right)
            m.x += step;
        else if (key == Qt::Key_Up)
            m.y -= step;
        else
            m.y += step;
        if (m_displayKind == CanvasDisplayKind::Floorplan) {
            // Keeps the marker on the image, with both edges allowed. Without an image there is no
            // size to limit it to, and the position goes out as it is.
            if (m_floorplanImage) {
                m.x = std::clamp(m.x, 0.0, double(m_floorplanImage->width()));
                m.y = std::clamp(m.y, 0.0, double(m_floorplanImage->height()));
            }
            emit floorplanMarkerMoved(m.nodeId, m.floorplanId, m.x, m.y);
        } else {
            // World pixels depend on the zoom level, so the current one must be used. It is -1
            // before a zoom is set, hence the lower bound of 0. The result has latitude in x and
            // longitude in y.
            const QPointF ll = MapGeometry::worldToLatLng(m.x, m.y, std::max(m_webZoom, 0));
            emit mapMarkerMoved(m.nodeId, ll.x(), ll.y());
        }
        update();
    }
    // Left unaccepted: the dock handles Escape and Control as well.
    event->ignore();
}

void FloorplanWidget::keyReleaseEvent(QKeyEvent *event)
{
    // Mirrors the test in keyPressEvent, so the flag ends with the same key that set it.
    if (event->key() != 0
        && event->key() == FhDockContext::shortcutRegistry().keyOf(QStringLiteral("Viewer_SetNorth")))
        m_northKeyHeld = false;
    event->ignore();
}

void FloorplanWidget::showContextMenu(QPoint pos)
{
    if (m_toolMode == MapToolMode::Measure || m_toolMode == MapToolMode::Landmark
        || m_toolMode == MapToolMode::Geolocate)
        return;
    // The shared pointer keeps this record alive while the menu is open, even if events handled
    // meanwhile replace the markers.
    const MarkerItemSPtr marker = markerAt(pos.x(), pos.y());
    if (!marker)
        return;
    hideTooltip();
    QMenu menu(this);
    // Stays null when the plan has no geographic reference, as the link action does for a marker
    // that is not the active one.
    QAction *gps = floorplanHasGeoReference() ? menu.addAction(tr("GPS from Map")) : nullptr;
    QAction *link = marker == m_activeMarker ? menu.addAction(tr("Activate Link Mode")) : nullptr;
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Remove Node from Map"));
    QAction *chosen = menu.exec(mapToGlobal(pos));
    // Must come before the comparisons: a dismissed menu returns null, which would otherwise equal
    // an action that was not offered and run it.
    if (!chosen)
        return;
    if (chosen == gps) {
        toggleGpsFromMap(marker);
    } else if (chosen == link) {
        setToolMode(MapToolMode::Link);
        // No mouse move has arrived since the menu closed, so the loose end of the new link starts
        // where the menu was opened.
        m_linkRubberEnd = pos;
        m_pointerInside = true;
        update();
    } else if (chosen == remove) {
        removeNodesFromMap(marker);
    }
}

void FloorplanWidget::hideTooltip()
{
    m_tooltipFrame->hide();
}

void FloorplanWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // hideTooltip() only hides the window and leaves this flag as it is, so it is cleared
    // separately.
    m_tooltipShown = false;
    hideTooltip();
    showSelectionBox(false);
}

// Handles tool-tip requests and passes each event on to QWidget, which hands paint, mouse and key
// events to their handlers. Returning early for other types would cut those off.
bool FloorplanWidget::event(QEvent *e)
{
    const HlvPanoramaProjectSPtr p = project();
    if (e->type() == QEvent::ToolTip && p
        && (m_toolMode == MapToolMode::None || m_toolMode == MapToolMode::Link
            || m_toolMode == MapToolMode::Geolocate || m_toolMode == MapToolMode::Limits)) {
        const QPoint pos = static_cast<QHelpEvent *>(e)->pos();
        QString text;
        bool picture = false;
        const bool geolocate = m_toolMode == MapToolMode::Geolocate;
        const bool web = m_displayKind == CanvasDisplayKind::WebMap;
        // The first hit wins: marker, then the zoom warning in the corner, then the active
        // marker's buttons. The search pin is tried last, only if no text was found.
        if (const MarkerItemSPtr marker = markerAt(pos.x(), pos.y())) {
            if (const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId)) {
                text = node->nodeTitle(50);
                picture = true;
            }
        } else if ((web || geolocate) && pos.x() > width() - 42 && pos.y() < 42
                   && (m_webZoom >= m_unavailableZoomLevel || m_webZoom > 19)) {
            // The corner is 42 pixels square: in a widget 800 wide, x from 759 and y up to 41.
            // Level 20 brings the warning by itself; level 17 does so once the unavailable level
            // is 17 or lower.
            text = tr("At this zoom level, the map provider cannot provide map tiles.\nTherefore map tiles of a "
                      "lower zoom level are enlarged and appear pixelated.");
        } else if (!geolocate && m_activeMarker && m_markerButtonsShown) {
            const QPointF at = markerWidgetPos(m_activeMarker);
            const QPoint point(int(at.x()), int(at.y()));
            // The buttons are circles below the marker, 15 and 35 pixels down, each hit within
            // less than 10 pixels. An offset of (6, 7) gives 36 + 49 = 85 and hits; (6, 8) gives
            // 100 and misses.
            if (squaredDistance(pos, point + QPoint(0, 15)) < 100)
                text = tr("Activate Link Mode");
            else if (!web && floorplanHasGeoReference() && squaredDistance(pos, point + QPoint(0, 35)) < 100)
                text = tr("GPS from Map");
        }
        if (text.isEmpty() && web && !geolocate && searchPinHit(pos.x(), pos.y()))
            text = searchLabel;
        if (!text.isEmpty()) {
            m_tooltipTitleLabel->setText(text);
            m_tooltipImageLabel->setVisible(picture && !m_tooltipImageLabel->pixmap().isNull());
            m_tooltipFrame->adjustSize();
            const QSize hint = m_tooltipFrame->sizeHint();
            QPoint at = pos + QPoint(20, 20);
            // Kept inside the canvas in widget coordinates, before the change to screen
            // coordinates. With a width of 800 and a tip 200 wide, a pointer at 700 gives 720,
            // pulled back to 600. If the tip is wider than the canvas, the outer bound of 0 wins
            // and its left edge stays visible.
            at.setX(std::max(0, std::min(at.x(), width() - hint.width())));
            at.setY(std::max(0, std::min(at.y(), height() - hint.height())));
            m_tooltipFrame->move(mapToGlobal(at));
            m_tooltipFrame->show();
            m_tooltipShown = true;
        }
    }
    return QWidget::event(e);
}

// The Tour Map dock's edit slots: every canvas signal becomes controller
// calls, framed by one undo macro where a user action takes several; and
// the canvas's active marker and link follow the project's current node
// and hotspot (a guard keeps the two directions from feeding each other).

#include "dockwidgetfloorplan.h"

#include "fhautoplaceposition.h"
#include "fhmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "floorplanwidget.h"
#include "googlemapsbgwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cmath>

namespace {
// Geographic coordinates are stored as text with exactly eight decimals, so 48.2 becomes
// "48.20000000".
QString fixed8(double v)
{
    return QString::number(v, 'f', 8);
}
} // namespace

// Handles a node dropped on a floor plan at pixel x, y. On a georeferenced plan the drop also
// decides how the node's plan position and its geographic position relate. On a plan without
// georeference only the pixel position is recorded, and that single call needs no macro.
void DockWidgetFloorplan::slotFloorplanMarkerPlaced(QString nodeId, QString floorplanId, int x, int y)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    if (m_canvas->floorplanHasGeoReference()) {
        c->slotBeginUndoMacro(tr("Place Node on Map"));
        c->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
        const FhPanoramaNodeSPtr node = p->nodeById(nodeId);
        // A node that already has a geographic location keeps it: auto placement is switched off,
        // so the drop changes only its spot on the plan. A node without one gets auto placement
        // and a latitude and longitude worked out from the drop point.
        if (node && node->hasGeoLocation()) {
            c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, false);
        } else {
            c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, true);
            c->slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, x, y);
        }
        c->slotEndUndoMacro();
    } else {
        c->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
    }
    // Only flags the markers as out of date. centerCurrentNode() shows the other half of this
    // arrangement: it clears the flag and rebuilds at once because it needs the markers
    // immediately.
    m_canvas->markersDirty = true;
}

// Stores a dragged marker's new position. An auto-placed marker on a georeferenced plan takes its
// latitude and longitude along; any other marker changes only its plan position. Does nothing if
// the canvas has no marker for the node.
void DockWidgetFloorplan::slotFloorplanMarkerMoved(QString nodeId, QString floorplanId, double x, double y)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    const MarkerItemSPtr marker = m_canvas->markerByNodeId(nodeId);
    if (!c || !marker)
        return;
    // The plan position is stored in whole pixels, cut toward zero: 120.9 becomes 120 and -0.9
    // becomes 0. The geographic position below is computed from the uncut x and y, so it keeps the
    // fraction.
    const int ix = int(std::trunc(x)), iy = int(std::trunc(y));
    if (marker->autoPlace && m_canvas->floorplanHasGeoReference()) {
        c->slotBeginUndoMacro(tr("Move Node on Map"));
        c->slotMoveNodeOnFloorplan(nodeId, floorplanId, ix, iy);
        c->slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, x, y);
        c->slotEndUndoMacro();
    } else {
        c->slotMoveNodeOnFloorplan(nodeId, floorplanId, ix, iy);
    }
}

// Switching auto placement on first derives the node's latitude and longitude from where its
// marker stands now, so flag and position change in one undo step. Switching it off leaves the
// geographic position alone and is a single call, which is why the macro is opened and closed
// under the same condition.
void DockWidgetFloorplan::slotFloorplanMarkerSetAutoPlace(QString nodeId, QString floorplanId, bool autoPlace)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!c)
        return;
    if (autoPlace) {
        c->slotBeginUndoMacro(tr("Toggle Node GPS from Map"));
        if (const MarkerItemSPtr marker = m_canvas->markerByNodeId(nodeId))
            c->slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, marker->x, marker->y);
    }
    c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, autoPlace);
    if (autoPlace)
        c->slotEndUndoMacro();
}

void DockWidgetFloorplan::slotFloorplanMarkerDeleted(QString nodeId, QString floorplanId)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotRemoveNodeFromFloorplan(nodeId, floorplanId);
    m_canvas->markersDirty = true;
}

namespace {
// Shared by the three web map slots, where a marker's position is the node's own latitude and
// longitude rather than a per-map pixel position. The new record starts from the node's present
// user data, and only the two coordinates are overwritten. Does nothing for an unknown node.
void modifyGeo(const HlvPanoramaProjectSPtr &p, const QSharedPointer<FhPanoProjectController> &c,
               const QString &nodeId, const QString &lat, const QString &lng, const QString &text)
{
    const FhPanoramaNodeSPtr node = p && c ? p->nodeById(nodeId) : FhPanoramaNodeSPtr();
    if (!node)
        return;
    HlvConfigPanorama *view = node->config();
    auto *userdata = new FhUserdata(view ? view->userdata() : nullptr);
    userdata->latitude = lat;
    userdata->longitude = lng;
    c->slotModifyUserdata(node, userdata, text);
}
} // namespace

void DockWidgetFloorplan::slotMapMarkerPlaced(QString nodeId, double lat, double lng)
{
    modifyGeo(project(), controller(), nodeId, fixed8(lat), fixed8(lng), tr("Place node on map"));
}

void DockWidgetFloorplan::slotMapMarkerMoved(QString nodeId, double lat, double lng)
{
    modifyGeo(project(), controller(), nodeId, fixed8(lat), fixed8(lng), tr("Move node on map"));
}

void DockWidgetFloorplan::slotMapMarkerDeleted(QString nodeId)
{
    // Null strings clear both coordinates. The node itself stays in the project.
    modifyGeo(project(), controller(), nodeId, QString(), QString(), tr("Remove node from map"));
}

// Creates a link from source to target, plus the opposite one if linking both ways is checked and
// it does not exist yet. Afterwards it either jumps to the target node or turns the view to the
// new hotspot. A pair already linked in this direction is left untouched, and then no reverse link
// is added either.
void DockWidgetFloorplan::slotMarkersLinked(MarkerItemSPtr sourceMarker, MarkerItemSPtr targetMarker,
                                            FloorplanItemType mapType)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || !sourceMarker || !targetMarker
        || m_canvas->findLinkByNodeIds(sourceMarker->nodeId, targetMarker->nodeId))
        return;
    const bool floorplan = mapType == FloorplanItemType::Floorplan;
    c->slotBeginUndoMacro(tr("Link Nodes"));
    if (floorplan)
        c->slotLinkNodesOnFloorplan(sourceMarker.data(), targetMarker.data());
    else
        c->slotLinkNodesOnMap(sourceMarker.data(), targetMarker.data());
    if (m_linkBothWays->isChecked() && !m_canvas->findLinkByNodeIds(targetMarker->nodeId, sourceMarker->nodeId)) {
        if (floorplan)
            c->slotLinkNodesOnFloorplan(targetMarker.data(), sourceMarker.data());
        else
            c->slotLinkNodesOnMap(targetMarker.data(), sourceMarker.data());
    }
    c->slotEndUndoMacro();
    // The canvas has to rebuild its links before the lookup below, since the link item and its
    // hotspot are needed to steer the view.
    m_canvas->rebuildLinks();
    const LinkItemSPtr link = m_canvas->findLinkByNodeIds(sourceMarker->nodeId, targetMarker->nodeId);
    if (!link)
        return;
    FhPanoramaElementPointHotspot *hotspot = link->hotspot;
    if (m_switchNode->isChecked()) {
        // Must be read before setCurrentNode(), because afterwards currentNode() is the target and
        // the source's north offset could no longer be fetched this way.
        const double remembered = FhPanoramaNode::panNorthOf(p->currentNode());
        const FhPanoramaNodeSPtr target = p->nodeById(link->target->nodeId);
        p->setCurrentNode(target);
        // Keeps the compass direction across the switch. The hotspot's pan minus the source's
        // north is the heading, and adding the target's north turns it into the target's pan. With
        // a source north of 30, a hotspot pan of 100 and a target north of 200, the heading is 70
        // and the new pan is 270.
        if (hotspot)
            p->setCurrentView(FhPanoramaNode::panNorthOf(p->currentNode()) + (FhAutoPlacePosition::pan(*hotspot, p) - remembered),
                              hotspot->tilt(), p->currentFov());
    } else if (hotspot) {
        p->setActivePanoramaElement(hotspot, true);
        p->moveCurrentView(FhAutoPlacePosition::pan(*hotspot, p), hotspot->tilt(), p->currentFov());
        m_canvas->setActiveLink(link);
    }
}

// Removes the link from source to target, and with linking both ways checked the opposite one too,
// as one undo step.
void DockWidgetFloorplan::slotMarkersUnlinked(MarkerItemSPtr sourceNode, MarkerItemSPtr targetNode)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || !sourceNode || !targetNode)
        return;
    const LinkItemSPtr forward = m_canvas->findLinkByNodeIds(sourceNode->nodeId, targetNode->nodeId);
    LinkItemSPtr backward = m_canvas->findLinkByNodeIds(targetNode->nodeId, sourceNode->nodeId);
    // Leaves before the macro is opened when there is nothing to remove. A lone backward link
    // counts only while linking both ways is checked.
    if (!forward && (!m_linkBothWays->isChecked() || !backward))
        return;
    c->slotBeginUndoMacro(tr("Unlink Nodes"));
    if (forward)
        c->slotRemoveLinkFromFloorplan(forward->source->nodeId, forward->hotspot.data());
    // Looked up again because removing the forward link may have changed the canvas's links, so
    // the item found earlier could be out of date.
    backward = m_canvas->findLinkByNodeIds(targetNode->nodeId, sourceNode->nodeId);
    if (m_linkBothWays->isChecked() && backward && backward->hotspot)
        c->slotRemoveLinkFromFloorplan(backward->source->nodeId, backward->hotspot.data());
    c->slotEndUndoMacro();
    if (m_switchNode->isChecked())
        p->setCurrentNode(p->nodeById(targetNode->nodeId));
}

// Removes just this one direction, whatever the option for linking both ways says. The hotspot
// belongs to the link's source node, so that node's id goes with it.
void DockWidgetFloorplan::slotLinkDeleted(LinkItemSPtr activeLink)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (c && activeLink && activeLink->source)
        c->slotRemoveLinkFromFloorplan(activeLink->source->nodeId, activeLink->hotspot.data());
}

// Over a web map, or with no active map, the controller removes the links itself. Over a floor
// plan only the links shown on the canvas go, and a selection of two or more nodes narrows that
// further.
void DockWidgetFloorplan::slotRemoveAllLinks()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    if (!m_activeMap || isWebMap(m_activeMap)) {
        c->slotRemoveLinks();
        return;
    }
    if (m_canvas->links().isEmpty())
        return;
    c->slotBeginUndoMacro(tr("Remove all links from current floor plan"));
    const int selected = p->selectedNodeCount();
    // Connection updates stay off while links are removed one by one. The loop skips with continue
    // and never returns early, so the matching call that turns them on again, and the end of the
    // macro, are always reached.
    c->slotIgnoreConnectionUpdates(true);
    // Iterates over a copy, so the loop stays valid if a removal changes the canvas's own list.
    const QList<LinkItemSPtr> links = m_canvas->links();
    for (const LinkItemSPtr &link : links) {
        if (!link->source || !link->target)
            continue;
        // With two or more nodes selected, a link goes only if both its ends are selected: with A
        // and B selected, A to B is removed but B to C stays. With none or one selected, every
        // complete link on the plan is removed.
        if (selected >= 2) {
            const FhPanoramaNodeSPtr s = p->nodeById(link->source->nodeId), t = p->nodeById(link->target->nodeId);
            if (!s || !t || !s->isSelected() || !t->isSelected())
                continue;
        }
        c->slotRemoveLinkFromFloorplan(link->source->nodeId, link->hotspot.data());
    }
    c->slotIgnoreConnectionUpdates(false);
    c->slotEndUndoMacro();
}

// Like the three slots after it, this picks the controller call by map kind: a floor plan passes
// its id so the linking applies to that plan, while a web map or no active map uses the variant
// without an id. The progress argument is a null pointer.
void DockWidgetFloorplan::slotAutoLinkSequential()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (m_activeMap && !isWebMap(m_activeMap))
            c->slotLinkNodesSequentialFloorplan(m_activeMapId, FhProgressSPtr());
        else
            c->slotLinkNodesSequential(FhProgressSPtr());
    }
}

void DockWidgetFloorplan::slotAutoLinkClosest()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (m_activeMap && !isWebMap(m_activeMap))
            c->slotLinkNodesSpanningTreeFloorplan(m_activeMapId, FhProgressSPtr());
        else
            c->slotLinkNodesSpanningTree(FhProgressSPtr());
    }
}

void DockWidgetFloorplan::slotAutoLinkFromCurrent()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (m_activeMap && !isWebMap(m_activeMap))
            c->slotLinkNodesFromCurrentFloorplan(m_activeMapId, FhProgressSPtr());
        else
            c->slotLinkNodesFromCurrent(FhProgressSPtr());
    }
}

void DockWidgetFloorplan::slotAutoLinkComplete()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (m_activeMap && !isWebMap(m_activeMap))
            c->slotLinkNodesCompleteFloorplan(m_activeMapId, FhProgressSPtr());
        else
            c->slotLinkNodesComplete(FhProgressSPtr());
    }
}

// Common path for changes to one map property. The fill callback sets just the field being changed
// in a fresh record, and the property code tells the controller which field that is, so the two
// must match. The last argument chooses between the canvas's current map and the dock's active
// map; with no such map nothing happens.
void DockWidgetFloorplan::modifyActiveFloorplan(int property, const std::function<void(FhMap &)> &fill,
                                                const QString &text, bool currentMapOfCanvas)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    HlvConfigPanoramaFloorplanItem *map = currentMapOfCanvas ? m_canvas->currentMap() : m_activeMap.data();
    if (!c || !map)
        return;
    auto *record = new FhMap;
    fill(*record);
    c->slotModifyFloorplan(map, record, property, text);
}

void DockWidgetFloorplan::slotEditFloorplanNorth(double value)
{
    modifyActiveFloorplan(MapPropertyNorth, [value](FhMap &m) { m.north = value; }, tr("Modify Map North"), true);
}

void DockWidgetFloorplan::slotSetFloorplanScale(double value)
{
    modifyActiveFloorplan(MapPropertyScale, [value](FhMap &m) { m.scale = value; }, tr("Modify Map Scale"), true);
}

void DockWidgetFloorplan::slotSetFloorplanPosition(double lat, double lng)
{
    modifyActiveFloorplan(
        MapPropertyPosition,
        [lat, lng](FhMap &m) {
            m.latitude = fixed8(lat);
            m.longitude = fixed8(lng);
        },
        tr("Modify Map Position"), true);
}

void DockWidgetFloorplan::slotSetFloorplanAnchorNodes(bool anchorNodes)
{
    modifyActiveFloorplan(MapPropertyAnchorNodes, [anchorNodes](FhMap &m) { m.anchorNodes = anchorNodes ? 1 : 0; },
                          tr("Set Map Anchor Nodes"), true);
}

void DockWidgetFloorplan::slotMapLimitsChanged(double north, double east, double south, double west)
{
    // The order north, east, south, west is part of the stored format. Format 'g' with 8 counts
    // significant digits, not decimals as fixed8() does: -122.4194155 is written as -122.41942.
    const QString text = QStringLiteral("%1|%2|%3|%4")
                             .arg(QString::number(north, 'g', 8), QString::number(east, 'g', 8),
                                  QString::number(south, 'g', 8), QString::number(west, 'g', 8));
    modifyActiveFloorplan(MapPropertyLimits, [text](FhMap &m) { m.limits = text; }, tr("Modify Map Limits"), false);
}

// Changes a node's north offset. An unchanged value returns early, so it leaves no empty undo
// step.
void DockWidgetFloorplan::slotSetNodeNorth(QString nodeId, double value)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    const FhPanoramaNodeSPtr node = p && c ? p->nodeById(nodeId) : FhPanoramaNodeSPtr();
    if (!node || value == FhPanoramaNode::panNorthOf(node))
        return;
    HlvConfigPanorama *view = node->config();
    auto *record = new FhViewingParameters;
    // Starts from the node's existing viewing parameters, so the record carries its other values
    // along with the new north.
    if (view && view->viewingparameter())
        record->readFromConfig(view->viewingparameter());
    record->panNorth = value;
    c->slotModifyViewingParameters(node, record, ViewingPanNorth, tr("Modify Pan North"));
}

void DockWidgetFloorplan::slotPanoramaElementModified(FhPanoramaNodeSPtr node, QString text,
                                                      FhPanoramaElement *panoElOld, FhPanoramaElement *panoElNew,
                                                      PanoramaElementProperty panoElProp)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotModifyPanoramaElement(node, text, panoElOld, panoElNew, panoElProp);
}

// Makes the node of a marker picked on the canvas the project's current node. It ignores changes
// made while the dock is itself applying a project change, and an already current node is not set
// again.
void DockWidgetFloorplan::slotActiveMarkerChanged(MarkerItemSPtr activeMarker)
{
    const HlvPanoramaProjectSPtr p = project();
    if (m_syncingFromProject || !activeMarker || !p)
        return;
    const FhPanoramaNodeSPtr current = p->currentNode();
    if (!current || current->nodeId() != activeMarker->nodeId)
        p->setCurrentNodeById(activeMarker->nodeId);
    updatePickLandmarkEnabled();
}

// Activates the link's hotspot in the project and moves the view to it, keeping the field of view.
// The same guard as for markers applies, so a link activated by currentHotspotChanged() does not
// move the view.
void DockWidgetFloorplan::slotActiveLinkChanged(LinkItemSPtr activeLink)
{
    const HlvPanoramaProjectSPtr p = project();
    if (m_syncingFromProject || !activeLink || !activeLink->hotspot || !p)
        return;
    FhPanoramaElementPointHotspot *hotspot = activeLink->hotspot;
    p->setActivePanoramaElement(hotspot, true);
    p->moveCurrentView(FhAutoPlacePosition::pan(*hotspot, p), FhAutoPlacePosition::tilt(*hotspot, p),
                       p->currentFov());
}

// Jumps to the opposite link of the active one, if there is one. That link starts at the other
// node, so its source marker is made active before the link itself.
void DockWidgetFloorplan::slotSwapNodes()
{
    const LinkItemSPtr active = m_canvas->activeLink();
    if (!active)
        return;
    if (const LinkItemSPtr reverse = m_canvas->reverseLink(active)) {
        m_canvas->setActiveMarker(reverse->source);
        m_canvas->setActiveLink(reverse);
    }
}

// Alt-click locks centering on, so that currentNodeChanged() centers each new current node; the
// next click releases the lock. A plain click centers once. The lock is held in the button's
// checkable and checked states, with no separate flag.
void DockWidgetFloorplan::slotCenterNode()
{
    if (!project())
        return;
    // A click on a checked button has already unchecked it by the time this runs. Checkable but
    // unchecked therefore means the lock was just released, and the button goes back to a plain
    // one without centering.
    if (m_centerButton->isCheckable() && !m_centerButton->isChecked()) {
        m_centerButton->setCheckable(false);
        return;
    }
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        m_centerButton->setCheckable(true);
        m_centerButton->setChecked(true);
    }
    centerCurrentNode();
}

// Centers the canvas on the current node. If the active map is a floor plan file that lacks this
// node, it first switches to the first floor plan file that has it; if none does, the map stays.
// An active map of another type is never switched.
void DockWidgetFloorplan::centerCurrentNode()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!current)
        return;
    HlvConfigPanorama *view = current->config();
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    if (m_activeMap && m_activeMap->type() == FloorplanSourceFile
        && !(userdata && userdata->floorplanCoordinates(m_activeMap->id()))) {
        // The project's list of floor plans is read from the master node's configuration, while
        // each node's position on a plan is in its own user data.
        const FhPanoramaNodeSPtr master = p->masterNode();
        HlvConfigPanorama *masterView = master ? master->config() : nullptr;
        const QList<HlvConfigPanoramaFloorplanItem *> maps =
            masterView && masterView->floorplans() ? masterView->floorplans()->floorplans()
                                                   : QList<HlvConfigPanoramaFloorplanItem *>();
        for (HlvConfigPanoramaFloorplanItem *map : maps) {
            if (map->type() != FloorplanSourceFile || !userdata || !userdata->floorplanCoordinates(map->id()))
                continue;
            const int index = m_mapSelector->findData(map->id());
            if (index >= 0)
                m_mapSelector->setCurrentIndex(index);
            // The markers are rebuilt now instead of later, because centering needs the active
            // marker of the newly chosen map. Clearing the flag first marks the pending rebuild as
            // done.
            m_canvas->markersDirty = false;
            m_canvas->rebuildMarkers();
            m_canvas->syncActiveMarker();
            break;
        }
    }
    m_canvas->centerActiveMarker();
}

void DockWidgetFloorplan::currentNodeChanged()
{
    // While this is set, slotActiveMarkerChanged() and slotActiveLinkChanged() return at once, so
    // syncing the canvas does not write back to the project. It has to stay set until the last
    // canvas call here.
    m_syncingFromProject = true;
    m_canvas->syncActiveMarker();
    if (m_centerButton->isCheckable() && m_centerButton->isChecked())
        centerCurrentNode();
    cancelMapTool();
    m_syncingFromProject = false;
}

// Highlights the canvas link that matches the project's active hotspot. If the active element is
// no point hotspot, or no link matches, the null link clears the canvas's active link.
void DockWidgetFloorplan::currentHotspotChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    m_syncingFromProject = true;
    LinkItemSPtr link;
    auto *hotspot = p ? qobject_cast<FhPanoramaElementPointHotspot *>(p->activePanoramaElement()) : nullptr;
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    // A hotspot that leads to another node has that node's id in braces as its URL. For
    // "{node12}", eight characters long, mid(1, 6) gives "node12". Other URLs match no link.
    if (hotspot && current && hotspot->url().startsWith(QLatin1Char('{')))
        link = m_canvas->findLinkByNodeIds(current->nodeId(), hotspot->url().mid(1, hotspot->url().size() - 2));
    m_canvas->setActiveLink(link);
    m_syncingFromProject = false;
}

// Gives the picked place id to the current node, then brings the dock back from picking to normal
// map use.
void DockWidgetFloorplan::placeIdPicked(QString id)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || !p->currentNode())
        return;
    c->slotStreetviewAddReplacePlaceId(p->currentNode(), id, QString());
    emit signalFlashStreetviewPanel();
    // The canvas lies over the Google page, so it has to be visible again before the markers can
    // be used.
    m_canvas->show();
    m_webMap->notificationsSuppressed = false;
    cancelMapTool();
    m_canvas->refreshGoogleMaps(true);
}

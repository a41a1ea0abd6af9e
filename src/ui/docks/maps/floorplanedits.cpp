// The Tour Map canvas's edits: every edit signal of the canvas becomes
// controller calls, framed by one undo macro where a user action takes
// several.

#include "floorplanedits.h"

#include "fhautoplaceposition.h"
#include "fhmap.h"
#include "fhmapedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpropertyedits.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "floorplanwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <cmath>

namespace {
// Receives the canvas's edit signals and the dock's link commands and passes them to the project
// controller, which carries out the change. The slots take a strong reference to the controller
// for the length of the call and skip the controller work when it is gone. Markers on a floor plan
// are edited by pixel position, markers on a web map through the node's user data (modifyGeo), and
// map properties through a record with one filled field (modifyActiveFloorplan). connectCanvas has
// to run first, since many slots use the canvas without testing it.
QString fixed8(double v)
{
    // Fixed notation keeps small values free of exponents: 0.00001 becomes "0.00001000" and 12.5
    // becomes "12.50000000".
    return QString::number(v, 'f', 8);
}
} // namespace

FloorplanEdits::FloorplanEdits(QSharedPointer<FhPanoProjectController> controller,
                               std::function<ActiveMap()> activeMap, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_activeMap(std::move(activeMap))
{
}

// Call this once per canvas: the connections are not unique ones, so a second call with the same
// canvas would make each edit run twice.
void FloorplanEdits::connectCanvas(FloorplanWidget *canvas)
{
    m_canvas = canvas;
    FloorplanWidget *c = canvas;
    connect(c, &FloorplanWidget::floorplanNorthChanged, this, &FloorplanEdits::slotEditFloorplanNorth);
    connect(c, &FloorplanWidget::floorplanScaleSet, this, &FloorplanEdits::slotSetFloorplanScale);
    connect(c, &FloorplanWidget::floorplanPositionChanged, this, &FloorplanEdits::slotSetFloorplanPosition);
    connect(c, &FloorplanWidget::floorplanAnchorNodesChanged, this, &FloorplanEdits::slotSetFloorplanAnchorNodes);
    connect(c, &FloorplanWidget::nodeNorthSet, this, &FloorplanEdits::slotSetNodeNorth);
    connect(c, &FloorplanWidget::mapLimitsChanged, this, &FloorplanEdits::slotMapLimitsChanged);
    connect(c, &FloorplanWidget::floorplanMarkerPlaced, this, &FloorplanEdits::slotFloorplanMarkerPlaced);
    connect(c, &FloorplanWidget::floorplanMarkerAutoPlace, this, &FloorplanEdits::slotFloorplanMarkerSetAutoPlace);
    connect(c, &FloorplanWidget::floorplanMarkerMoved, this, &FloorplanEdits::slotFloorplanMarkerMoved);
    connect(c, &FloorplanWidget::floorplanMarkerDeleted, this, &FloorplanEdits::slotFloorplanMarkerDeleted);
    connect(c, &FloorplanWidget::mapMarkerPlaced, this, &FloorplanEdits::slotMapMarkerPlaced);
    connect(c, &FloorplanWidget::mapMarkerMoved, this, &FloorplanEdits::slotMapMarkerMoved);
    connect(c, &FloorplanWidget::mapMarkerDeleted, this, &FloorplanEdits::slotMapMarkerDeleted);
    connect(c, &FloorplanWidget::markersLinked, this, &FloorplanEdits::slotMarkersLinked);
    connect(c, &FloorplanWidget::markersUnlinked, this, &FloorplanEdits::slotMarkersUnlinked);
    connect(c, &FloorplanWidget::linkDeleted, this, &FloorplanEdits::slotLinkDeleted);
    connect(c, &FloorplanWidget::panoramaElementModified, this, &FloorplanEdits::slotPanoramaElementModified);
}

HlvPanoramaProjectSPtr FloorplanEdits::project() const
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    return c ? c->project() : HlvPanoramaProjectSPtr();
}

// Without an active map this is false, so the auto-link commands and slotRemoveAllLinks then take
// their web map branch.
bool FloorplanEdits::floorplanActive() const
{
    const HlvConfigPanoramaFloorplanItem *map = m_activeMap().map;
    return map && map->type() != FloorplanSourceWeb;
}

// Puts the node at the given pixel and, on a georeferenced plan, also settles how its pixel and
// GPS positions relate. A plan without a georeference needs the one call only and therefore no
// macro.
void FloorplanEdits::slotFloorplanMarkerPlaced(QString nodeId, QString floorplanId, int x, int y)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    if (m_canvas->floorplanHasGeoReference()) {
        c->slotBeginUndoMacro(tr("Place Node on Map"));
        c->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
        const FhPanoramaNodeSPtr node = p->nodeById(nodeId);
        // A node that already has a GPS position keeps it and stays where it was dropped, so auto
        // place is turned off. A node without one gets its position from the dropped pixel, and
        // auto place is turned on.
        if (node && node->hasGeoLocation()) {
            c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, false);
        } else {
            c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, true);
            c->mapEdits().slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, x, y);
        }
        c->slotEndUndoMacro();
    } else {
        c->slotPutNodeOnFloorplan(nodeId, floorplanId, x, y);
    }
    m_canvas->markersDirty = true;
}

void FloorplanEdits::slotFloorplanMarkerMoved(QString nodeId, QString floorplanId, double x, double y)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    const MarkerItemSPtr marker = m_canvas->markerByNodeId(nodeId);
    if (!c || !marker)
        return;
    // The plan stores whole pixels, cut toward zero: 12.9 becomes 12 and -0.4 becomes 0. The GPS
    // calculation below is handed the uncut x and y.
    const int ix = int(std::trunc(x)), iy = int(std::trunc(y));
    // An auto-placed marker stands for the node's GPS position, so moving it has to change both in
    // one undo step. Other markers move on the plan alone and leave the GPS position as it is.
    if (marker->autoPlace && m_canvas->floorplanHasGeoReference()) {
        c->slotBeginUndoMacro(tr("Move Node on Map"));
        c->mapEdits().slotMoveNodeOnFloorplan(nodeId, floorplanId, ix, iy);
        c->mapEdits().slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, x, y);
        c->slotEndUndoMacro();
    } else {
        c->mapEdits().slotMoveNodeOnFloorplan(nodeId, floorplanId, ix, iy);
    }
}

void FloorplanEdits::slotFloorplanMarkerSetAutoPlace(QString nodeId, QString floorplanId, bool autoPlace)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!c)
        return;
    // Turning auto place on first derives the node's GPS position from where its marker stands
    // now, so that position and marker agree when the flag is set. Turning it off changes the flag
    // only and needs no macro. If the canvas has no marker for the node, the flag is still set.
    if (autoPlace) {
        c->slotBeginUndoMacro(tr("Toggle Node GPS from Map"));
        if (const MarkerItemSPtr marker = m_canvas->markerByNodeId(nodeId))
            c->mapEdits().slotSetNodeLatLngFromFloorplanPos(m_canvas->currentMap(), nodeId, marker->x, marker->y);
    }
    c->slotSetNodeAutoPlaceOnFloorplan(nodeId, floorplanId, autoPlace);
    // Tests the same flag as the opening call, so that the macro is closed exactly when one was
    // begun.
    if (autoPlace)
        c->slotEndUndoMacro();
}

void FloorplanEdits::slotFloorplanMarkerDeleted(QString nodeId, QString floorplanId)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotRemoveNodeFromFloorplan(nodeId, floorplanId);
    m_canvas->markersDirty = true;
}

namespace {
// Sets or clears a node's coordinates for the three web map marker slots; does nothing if the
// project, controller or node is missing.
void modifyGeo(const HlvPanoramaProjectSPtr &p, const QSharedPointer<FhPanoProjectController> &c,
               const QString &nodeId, const QString &lat, const QString &lng, const QString &text)
{
    const FhPanoramaNodeSPtr node = p && c ? p->nodeById(nodeId) : FhPanoramaNodeSPtr();
    if (!node)
        return;
    HlvConfigPanorama *view = node->config();
    // The record is built from the node's stored user data, because the whole record is handed
    // over and not just the two coordinates. It is not deleted here and must not be touched after
    // the call.
    auto *userdata = new FhUserdata(view ? view->userdata() : nullptr);
    userdata->latitude = lat;
    userdata->longitude = lng;
    c->propertyEdits().slotModifyUserdata(node, userdata, text);
}
} // namespace

void FloorplanEdits::slotMapMarkerPlaced(QString nodeId, double lat, double lng)
{
    modifyGeo(project(), controller(), nodeId, fixed8(lat), fixed8(lng), tr("Place node on map"));
}

void FloorplanEdits::slotMapMarkerMoved(QString nodeId, double lat, double lng)
{
    modifyGeo(project(), controller(), nodeId, fixed8(lat), fixed8(lng), tr("Move node on map"));
}

void FloorplanEdits::slotMapMarkerDeleted(QString nodeId)
{
    // Null strings clear the coordinates; zeros would not do, since latitude 0, longitude 0 is a
    // real place.
    modifyGeo(project(), controller(), nodeId, QString(), QString(), tr("Remove node from map"));
}

// Links two markers, then either follows the link to the target node or turns the view to the new
// hotspot. A link that already runs from source to target ends the call at once, so a missing
// return link is not added then, even with both ways on.
void FloorplanEdits::slotMarkersLinked(MarkerItemSPtr sourceMarker, MarkerItemSPtr targetMarker,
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
    // The return link is made only if it isn't there yet, which avoids a duplicate when the target
    // already links back.
    if (m_linkBothWays && !m_canvas->findLinkByNodeIds(targetMarker->nodeId, sourceMarker->nodeId)) {
        if (floorplan)
            c->slotLinkNodesOnFloorplan(targetMarker.data(), sourceMarker.data());
        else
            c->slotLinkNodesOnMap(targetMarker.data(), sourceMarker.data());
    }
    c->slotEndUndoMacro();
    // The new link has to be among the canvas's link items before the lookup below can find it. If
    // it isn't found, the view and the current node stay as they are.
    m_canvas->rebuildLinks();
    const LinkItemSPtr link = m_canvas->findLinkByNodeIds(sourceMarker->nodeId, targetMarker->nodeId);
    if (!link)
        return;
    FhPanoramaElementPointHotspot *hotspot = link->hotspot;
    if (m_switchNode) {
        // The old node's north must be read before the current node changes. The view then keeps
        // its angle from north across the switch: with old north 30, hotspot pan 90 and new north
        // 100, the new pan is 100 + (90 - 30) = 160.
        const double remembered = FhPanoramaNode::panNorthOf(p->currentNode());
        const FhPanoramaNodeSPtr target = p->nodeById(link->target->nodeId);
        p->setCurrentNode(target);
        // Without a hotspot the node is still switched, but no view is set.
        if (hotspot)
            p->setCurrentView(FhPanoramaNode::panNorthOf(p->currentNode())
                                  + (FhAutoPlacePosition::pan(*hotspot, p) - remembered),
                              hotspot->tilt(), p->currentFov());
    } else if (hotspot) {
        // The current node stays, and the new hotspot becomes the active element so the user can
        // go on adjusting it.
        p->setActivePanoramaElement(hotspot, true);
        p->moveCurrentView(FhAutoPlacePosition::pan(*hotspot, p), hotspot->tilt(), p->currentFov());
        m_canvas->setActiveLink(link);
    }
}

// Removes the link from source to target and, with both ways on, the one back as well.
void FloorplanEdits::slotMarkersUnlinked(MarkerItemSPtr sourceNode, MarkerItemSPtr targetNode)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || !sourceNode || !targetNode)
        return;
    const LinkItemSPtr forward = m_canvas->findLinkByNodeIds(sourceNode->nodeId, targetNode->nodeId);
    LinkItemSPtr backward = m_canvas->findLinkByNodeIds(targetNode->nodeId, sourceNode->nodeId);
    // Returning before the macro begins keeps an empty step off the undo stack. A lone return link
    // counts only with both ways on.
    if (!forward && (!m_linkBothWays || !backward))
        return;
    c->slotBeginUndoMacro(tr("Unlink Nodes"));
    if (forward)
        c->slotRemoveLinkFromFloorplan(forward->source->nodeId, forward->hotspot.data());
    // Looked up again because removing the forward link may have changed the canvas's links, and
    // the earlier item could be out of date.
    backward = m_canvas->findLinkByNodeIds(targetNode->nodeId, sourceNode->nodeId);
    if (m_linkBothWays && backward && backward->hotspot)
        c->slotRemoveLinkFromFloorplan(backward->source->nodeId, backward->hotspot.data());
    c->slotEndUndoMacro();
    if (m_switchNode)
        p->setCurrentNode(p->nodeById(targetNode->nodeId));
}

// Removes this one direction, whatever the both ways option says; a return link stays.
void FloorplanEdits::slotLinkDeleted(LinkItemSPtr activeLink)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (c && activeLink && activeLink->source)
        c->slotRemoveLinkFromFloorplan(activeLink->source->nodeId, activeLink->hotspot.data());
}

void FloorplanEdits::slotRemoveAllLinks()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    // On a web map the controller gets the whole job, and the selection rule below is not applied
    // here.
    if (!floorplanActive()) {
        c->slotRemoveLinks();
        return;
    }
    if (m_canvas->links().isEmpty())
        return;
    c->slotBeginUndoMacro(tr("Remove all links from current floor plan"));
    // Two or more selected nodes limit the removal to links with both ends selected: with A and B
    // selected, A to B goes and A to C stays. With none or one selected, all links with both ends
    // present go.
    const int selected = p->selectedNodeCount();
    // Has to be switched off again after the loop. The loop body leaves early only with continue,
    // so that line is reached.
    c->slotIgnoreConnectionUpdates(true);
    // A list of its own keeps the loop valid and the link items alive if the canvas changes its
    // links during the removals.
    const QList<LinkItemSPtr> links = m_canvas->links();
    for (const LinkItemSPtr &link : links) {
        if (!link->source || !link->target)
            continue;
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

// The four auto-link slots share one pattern: the active map picks the floor plan variant, which
// takes the map's id, or the GPS variant. The null progress pointer means that no progress object
// is supplied.
void FloorplanEdits::slotAutoLinkSequential()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (floorplanActive())
            c->slotLinkNodesSequentialFloorplan(m_activeMap().id, FhProgressSPtr());
        else
            c->slotLinkNodesSequential(FhProgressSPtr());
    }
}

// "Closest" stands for the controller's spanning tree calls.
void FloorplanEdits::slotAutoLinkClosest()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (floorplanActive())
            c->slotLinkNodesSpanningTreeFloorplan(m_activeMap().id, FhProgressSPtr());
        else
            c->slotLinkNodesSpanningTree(FhProgressSPtr());
    }
}

void FloorplanEdits::slotAutoLinkFromCurrent()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (floorplanActive())
            c->slotLinkNodesFromCurrentFloorplan(m_activeMap().id, FhProgressSPtr());
        else
            c->slotLinkNodesFromCurrent(FhProgressSPtr());
    }
}

void FloorplanEdits::slotAutoLinkComplete()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller()) {
        if (floorplanActive())
            c->slotLinkNodesCompleteFloorplan(m_activeMap().id, FhProgressSPtr());
        else
            c->slotLinkNodesComplete(FhProgressSPtr());
    }
}

// Changes one property of a map. fill sets the matching field in a fresh record, and the property
// code tells the controller which field to take, so the two must agree. currentMapOfCanvas picks
// the map the canvas shows; otherwise it is the dock's active map.
void FloorplanEdits::modifyActiveFloorplan(int property, const std::function<void(FhMap &)> &fill,
                                                const QString &text, bool currentMapOfCanvas)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    HlvConfigPanoramaFloorplanItem *map = currentMapOfCanvas ? m_canvas->currentMap() : m_activeMap().map;
    if (!c || !map)
        return;
    // Created only after the checks, so an early return leaves nothing behind. The controller call
    // receives the pointer, and it is not deleted here.
    auto *record = new FhMap;
    fill(*record);
    c->mapEdits().slotModifyFloorplan(map, record, property, text);
}

void FloorplanEdits::slotEditFloorplanNorth(double value)
{
    modifyActiveFloorplan(MapPropertyNorth, [value](FhMap &m) { m.north = value; }, tr("Modify Map North"), true);
}

void FloorplanEdits::slotSetFloorplanScale(double value)
{
    modifyActiveFloorplan(MapPropertyScale, [value](FhMap &m) { m.scale = value; }, tr("Modify Map Scale"), true);
}

void FloorplanEdits::slotSetFloorplanPosition(double lat, double lng)
{
    modifyActiveFloorplan(
        MapPropertyPosition,
        [lat, lng](FhMap &m) {
            m.latitude = fixed8(lat);
            m.longitude = fixed8(lng);
        },
        tr("Modify Map Position"), true);
}

void FloorplanEdits::slotSetFloorplanAnchorNodes(bool anchorNodes)
{
    modifyActiveFloorplan(MapPropertyAnchorNodes, [anchorNodes](FhMap &m) { m.anchorNodes = anchorNodes ? 1 : 0; },
                          tr("Set Map Anchor Nodes"), true);
}

// The limits travel as one text in the order north, east, south, west, with 8 significant digits
// each: 123.456789 becomes "123.45679" and 10.5 stays "10.5". Unlike the other map edits here,
// this one goes to the dock's active map.
void FloorplanEdits::slotMapLimitsChanged(double north, double east, double south, double west)
{
    const QString text = QStringLiteral("%1|%2|%3|%4")
                             .arg(QString::number(north, 'g', 8), QString::number(east, 'g', 8),
                                  QString::number(south, 'g', 8), QString::number(west, 'g', 8));
    modifyActiveFloorplan(MapPropertyLimits, [text](FhMap &m) { m.limits = text; }, tr("Modify Map Limits"), false);
}

void FloorplanEdits::slotSetNodeNorth(QString nodeId, double value)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    const FhPanoramaNodeSPtr node = p && c ? p->nodeById(nodeId) : FhPanoramaNodeSPtr();
    // An unchanged north returns here, so it leaves no undo step.
    if (!node || value == FhPanoramaNode::panNorthOf(node))
        return;
    HlvConfigPanorama *view = node->config();
    auto *record = new FhViewingParameters;
    // The stored parameters are read first so the record carries the node's other values too. The
    // new north has to be set afterwards, or reading would overwrite it.
    if (view && view->viewingparameter())
        record->readFromConfig(view->viewingparameter());
    record->panNorth = value;
    c->slotModifyViewingParameters(node, record, ViewingPanNorth, tr("Modify Pan North"));
}

void FloorplanEdits::slotPanoramaElementModified(FhPanoramaNodeSPtr node, QString text,
                                                      FhPanoramaElement *panoElOld, FhPanoramaElement *panoElNew,
                                                      PanoramaElementProperty panoElProp)
{
    // Both element pointers are passed on untouched; nothing is copied or deleted here.
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotModifyPanoramaElement(node, text, panoElOld, panoElNew, panoElProp);
}

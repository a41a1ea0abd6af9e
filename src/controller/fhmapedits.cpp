// The floor plan and map edits of a project: plans, nodes placed on them,
// their georeference and the positions it gives nodes.

#include "fhmapedits.h"

#include "fhpanoprojectcontroller.h"
#include "fhpropertyedits.h"

// Only a reference is kept, so the controller must outlive this object.
FhMapEdits::FhMapEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhMapEdits::project() const
{
    return m_controller.project();
}

#include "addfloorplanundocommand.h"
#include "addmapundocommand.h"
#include "fhasker.h"
#include "fhcontrollermedia.h"
#include "fhgeometry.h"
#include "fhmap.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyfloorplanundocommand.h"
#include "movenodeonfloorplanundocommand.h"
#include "putnodeonfloorplanundocommand.h"
#include "removefloorplanundocommand.h"
#include "removenodefromfloorplanundocommand.h"
#include "setnodeautoplaceonfloorplanundocommand.h"

namespace {
// True for the properties that change which geographic position a point of the plan has. A change
// of one of them makes the stored positions of anchored nodes stale, so slotModifyFloorplan()
// computes them again. MapPropertyGeoreference is not among them; the copy below relies on that.
bool reanchoringCode(int code)
{
    return code == MapPropertyNorth || code == MapPropertyLatitude || code == MapPropertyLongitude
        || code == MapPropertyPosition || code == MapPropertyScale;
}

// The placements of a node on the map with this id.
QList<HlvConfigPanoramaFloorplanCoordinates *> placements(const FhPanoramaNodeSPtr &node, const QString &mapId)
{
    QList<HlvConfigPanoramaFloorplanCoordinates *> list;
    // A null node, or one without a view or user data, simply gives an empty list.
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    if (HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr) {
        for (HlvConfigPanoramaFloorplanCoordinates *entry : userdata->floorplanCoordinatesList()) {
            if (entry->floorplanId() == mapId)
                list << entry;
        }
    }
    return list;
}

// One placement with its values copied out of the view, and a shared pointer that keeps the node
// alive while commands run.
struct Placement {
    FhPanoramaNodeSPtr node;
    int x = 0;
    int y = 0;
    bool autoPlace = false;
};

// Read before any command runs: the commands may rebuild the views.
QList<Placement> placementsOnMap(const FhPanoramaNodeList &nodes, const QString &mapId)
{
    QList<Placement> list;
    for (const FhPanoramaNodeSPtr &node : nodes) {
        for (const HlvConfigPanoramaFloorplanCoordinates *entry : placements(node, mapId))
            list.append({node, entry->x(), entry->y(), entry->autoPlace()});
    }
    return list;
}
} // namespace

// Like the slots after it, this one does no editing itself: the command holds the change, and the
// text names the undo step.
void FhMapEdits::slotAddFloorplan(QString url, QString id)
{
    m_controller.push(new AddFloorplanUndoCommand(project(), url, id), tr("Add Floor Plan"));
}

void FhMapEdits::slotAddMap(QString id, MapProvider mapProvider, MapStyle mapStyle)
{
    m_controller.push(new AddMapUndoCommand(project(), id, int(mapProvider), int(mapStyle)), tr("Add Map"));
}

void FhMapEdits::slotRemoveFloorplan(QString id)
{
    m_controller.push(new RemoveFloorplanUndoCommand(project(), id), tr("Remove Map"));
}

void FhMapEdits::slotPutNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y)
{
    m_controller.push(new PutNodeOnFloorplanUndoCommand(project(), nodeId, floorplanId, x, y), tr("Place Node on Map"));
}

void FhMapEdits::slotMoveNodeOnFloorplan(QString nodeId, QString floorplanId, int x, int y)
{
    m_controller.push(new MoveNodeOnFloorplanUndoCommand(project(), nodeId, floorplanId, x, y), tr("Move Node on Map"));
}

void FhMapEdits::slotRemoveNodeFromFloorplan(QString nodeId, QString floorplanId)
{
    m_controller.push(new RemoveNodeFromFloorplanUndoCommand(project(), nodeId, floorplanId),
                      tr("Remove Node from Map"));
}

void FhMapEdits::slotSetNodeAutoPlaceOnFloorplan(QString nodeId, QString floorplanId, bool autoPlace)
{
    m_controller.push(new SetNodeAutoPlaceOnFloorplanUndoCommand(project(), nodeId, floorplanId, autoPlace),
         tr("Toggle Node GPS from Map"));
}

// Collects what floorplanToGeo() needs to turn a pixel of the plan into a position. A null plan
// gives a default record.
FhFloorplanGeoReference FhMapEdits::floorplanGeoReference(HlvConfigPanoramaFloorplanItem *plan) const
{
    FhFloorplanGeoReference geo;
    if (!plan)
        return geo;
    // The image is opened only while the plan has no usable size. If measuring fails, the plan
    // keeps its old size and the next call tries again.
    if (plan->imageWidth() <= 0 || plan->imageHeight() <= 0) {
        const QSize size = FhControllerMedia::imageSize(project()->expandFilename(plan->floorplanFileName(), true));
        if (size.width() > 0 && size.height() > 0)
            plan->setImageSize(size.width(), size.height());
    }
    geo.width = plan->imageWidth();
    geo.height = plan->imageHeight();
    geo.latitude = plan->floorplanLatitude();
    geo.longitude = plan->floorplanLongitude();
    geo.scale = plan->floorplanScale();
    geo.north = plan->floorplanNorth();
    return geo;
}

// Changes one property of a plan and, where this moves anchored nodes, their positions too, all as
// one undo step. The caller gives up modifiedMap in every case. Positions are computed again when
// the plan already has an anchor nodes value of 1 and its georeference changes, or when that value
// is being set to 1 and the record carries both coordinates. Changing just the title, for example,
// pushes a single command.
void FhMapEdits::slotModifyFloorplan(HlvConfigPanoramaFloorplanItem *floorplanItem, FhMap *modifiedMap,
                                     int modifiedProp, QString text)
{
    if (!floorplanItem || !modifiedMap) {
        // No command takes the record on this path, so it is deleted here.
        delete modifiedMap;
        return;
    }
    // The old north has to be read before the push, because the command changes the plan. The
    // values of the record are likewise taken before it is handed over.
    const double oldNorth = floorplanItem->floorplanNorth();
    const int anchorNodes = floorplanItem->floorplanAnchorNodes();
    const double newNorth = modifiedMap->north;
    const bool reanchor = (anchorNodes == 1 && reanchoringCode(modifiedProp))
                       || (modifiedProp == MapPropertyAnchorNodes && modifiedMap->anchorNodes == 1
                           && !modifiedMap->latitude.isEmpty() && !modifiedMap->longitude.isEmpty());
    auto *command = new ModifyFloorplanUndoCommand(project(), floorplanItem, modifiedMap, modifiedProp);
    if (!reanchor) {
        m_controller.push(command, text);
        return;
    }
    // The macro carries the text, so undo takes back the plan and its nodes together.
    m_controller.slotBeginUndoMacro(text);
    m_controller.push(command);
    for (const Placement &place : placementsOnMap(project()->nodeList(), floorplanItem->id())) {
        const FhPanoramaNodeSPtr &node = place.node;
        // The georeference is read after the plan's command was pushed, so the position follows
        // from the changed plan and not from the old one.
        const FhGeoPosition position = floorplanToGeo(place.x, place.y, floorplanGeoReference(floorplanItem));
        HlvConfigPanorama *view = node->config();
        // Starting from the node's present user data leaves its other fields as they are.
        auto *userdata = new FhUserdata(view ? view->userdata() : nullptr);
        userdata->latitude = position.latitudeText();
        userdata->longitude = position.longitudeText();
        m_controller.propertyEdits().slotModifyUserdata(node, userdata, QStringLiteral("sub fb"));
        // Turning the plan also turns the direction of its nodes; a move or a new scale does not,
        // so the viewing parameters are left alone then.
        if (modifiedProp == MapPropertyNorth && view && view->viewingparameter()) {
            auto *viewing = new FhViewingParameters;
            viewing->readFromConfig(view->viewingparameter());
            // The pan is turned back by the change of north: from 10 to 30 degrees the difference
            // is 20, and a panNorth of 50 becomes 30.
            viewing->panNorth -= newNorth - oldNorth;
            m_controller.slotModifyViewingParameters(node, viewing, ViewingPanNorth, QString());
        }
    }
    m_controller.slotEndUndoMacro();
}

// Gives one node the position of a point on the plan. The coordinates are pixels of the plan's
// image, and the node's own placement entry is neither read nor moved.
void FhMapEdits::slotSetNodeLatLngFromFloorplanPos(HlvConfigPanoramaFloorplanItem *floorplanItem, QString nodeId,
                                                   double x, double y)
{
    const FhGeoPosition position = floorplanToGeo(x, y, floorplanGeoReference(floorplanItem));
    const FhPanoramaNodeSPtr node = project()->nodeById(nodeId);
    // An unknown node id ends the call with nothing pushed.
    if (!node)
        return;
    HlvConfigPanorama *view = node->config();
    auto *userdata = new FhUserdata(view ? view->userdata() : nullptr);
    userdata->latitude = position.latitudeText();
    userdata->longitude = position.longitudeText();
    m_controller.propertyEdits().slotModifyUserdata(node, userdata, QString());
}

void FhMapEdits::slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem)
{
    slotCopyFloorplanGeoref(floorplanItem, false);
}

// Copies position, scale and north of one plan to the other plans that come from image files, in
// one undo step. Nodes placed on those plans can get positions computed from the new georeference.
// With noGui no question or report is shown, and the answer counts as yes.
void FhMapEdits::slotCopyFloorplanGeoref(HlvConfigPanoramaFloorplanItem *floorplanItem, bool noGui)
{
    if (!floorplanItem)
        return;
    m_controller.slotBeginUndoMacro(tr("Copy georeference data to all floor plans"));
    // Both flags live outside the loops, so the user is asked at most once and the answer holds
    // for the remaining plans and nodes.
    bool asked = noGui;
    bool answer = noGui;
    const QString latitude = floorplanItem->floorplanLatitude();
    const QString longitude = floorplanItem->floorplanLongitude();
    const QSize sourceSize =
        FhControllerMedia::imageSize(project()->expandFilename(floorplanItem->floorplanFileName(), true));

    const FhPanoramaNodeSPtr master = project()->masterNode();
    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    const QList<HlvConfigPanoramaFloorplanItem *> plans =
        masterView && masterView->floorplans() ? masterView->floorplans()->floorplans()
                                               : QList<HlvConfigPanoramaFloorplanItem *>();
    for (HlvConfigPanoramaFloorplanItem *plan : plans) {
        // The source plan needs no copy of itself, and plans of another type have no image file to
        // scale against.
        if (plan == floorplanItem || plan->type() != FloorplanSourceFile)
            continue;
        auto *georeference = new FhMap;
        georeference->latitude = latitude;
        georeference->longitude = longitude;
        const QSize size = FhControllerMedia::imageSize(project()->expandFilename(plan->floorplanFileName(), true));
        // The scale follows the image width, so that both images cover the same ground: with a
        // source 2000 pixels wide at scale 0.5, a plan 1000 pixels wide gets 0.5 * (1000 / 2000) =
        // 0.25. If either size is unknown the scale becomes 1.0.
        if (sourceSize.width() > 0 && sourceSize.height() > 0 && size.width() > 0 && size.height() > 0)
            georeference->scale = floorplanItem->floorplanScale() * (double(size.width()) / sourceSize.width());
        else
            georeference->scale = 1.0;
        // This pushes a single command and moves no nodes, because this property does not trigger
        // the computation of positions. The nodes are dealt with below, once the user has agreed.
        slotModifyFloorplan(plan, georeference, MapPropertyGeoreference, QString());

        // Without both coordinates no position can be computed, so the nodes are not touched and
        // no question is asked.
        if (!latitude.isEmpty() && !longitude.isEmpty()) {
            const QString planId = plan->id();
            for (const Placement &place : placementsOnMap(project()->nodeList(), planId)) {
                // A node that already takes its position from the map needs no switching over and
                // does not cause the question.
                if (place.autoPlace)
                    continue;
                if (!asked) {
                    answer = FhAsker::question(
                                 tr("Warning"),
                                 tr("There are already nodes on the maps you copy the georeference data to. Do "
                                    "you want these nodes to have their GPS location calculated from the map's "
                                    "GPS location?"),
                                 FhAsker::Buttons(FhAsker::Yes) | FhAsker::No)
                          == FhAsker::Yes;
                    asked = true;
                }
                if (!answer)
                    continue;
                const QString nodeId = place.node->nodeId();
                // This record has no coordinates, so setting the value to 1 does not start the
                // computation for all nodes of the plan; the next call places just this one.
                auto *anchor = new FhMap;
                anchor->anchorNodes = 1;
                slotModifyFloorplan(plan, anchor, MapPropertyAnchorNodes, tr("Set Map Anchor Nodes"));
                // This must follow the new coordinates and scale, since the position is computed
                // from what the plan holds now.
                slotSetNodeLatLngFromFloorplanPos(plan, nodeId, place.x, place.y);
                m_controller.push(new SetNodeAutoPlaceOnFloorplanUndoCommand(project(), nodeId, planId, true),
                     tr("Toggle Node GPS from Map"));
            }
        }

        // North goes last. If the plan's anchor nodes value is 1 by now, this step computes its
        // node positions again with the new north and corrects their panNorth by the difference.
        auto *north = new FhMap;
        north->latitude = latitude;
        north->longitude = longitude;
        north->north = floorplanItem->floorplanNorth();
        slotModifyFloorplan(plan, north, MapPropertyNorth, tr("Modify Map North"));
    }
    m_controller.slotEndUndoMacro();
    // The report waits until the macro is closed, so the undo step is complete while it shows.
    if (!noGui)
        m_controller.propertyEdits().showCopyReport(tr("Georeference data has been copied to all maps."));
}

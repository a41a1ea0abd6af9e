/*
 * Writes one property of a map into its config item, then reloads the master node's runtime map
 * element from that item. undo() and redo() both go through apply() with the same two records in
 * swapped roles. Each record is a whole map, but only the fields picked by m_code are written, so
 * an edit leaves the other properties alone. The constructor must run before the first redo
 * changes the item, because it reads the old values from it.
 */
#include "modifyfloorplanundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"

using namespace FhCommandLookup;

namespace {
// Joins a map's tags into the one string kept in "floorplantags": "hall" and "roof" become
// "hall|roof".
const QChar TagSeparator = QLatin1Char('|');
} // namespace

// newMap may be null; a default record then takes its place, so m_new and m_old are never null and
// undo() and redo() can dereference them.
ModifyFloorplanUndoCommand::ModifyFloorplanUndoCommand(HlvPanoramaProjectSPtr project,
                                                       HlvConfigPanoramaFloorplanItem *item, FhMap *newMap, int code)
    : m_project(project),
      m_item(item),
      m_code(code),
      m_new(newMap ? newMap : new FhMap),
      m_old(new FhMap),
      m_oldLastModified(QDateTime::fromMSecsSinceEpoch(0))
{
    if (item) {
        m_old->readFromConfig(item, masterFloorplans(project));
        // Kept apart from m_old because undo writes it back for an image map whichever property
        // was edited.
        m_oldLastModified = item->getDateTime("lastmodified", QDateTime::fromMSecsSinceEpoch(0));
    }
}

ModifyFloorplanUndoCommand::~ModifyFloorplanUndoCommand() = default;

// previous describes the map as it stands before this call, so its id finds the item, the
// placements and the runtime element; applied holds the values to write. For an id edit from "a"
// to "b", redo looks for "a" and writes "b", while undo looks for "b" and writes "a".
void ModifyFloorplanUndoCommand::apply(const FhMap &applied, const FhMap &previous, bool redoing)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // A map list built anew (a whole project restored) holds other views:
    // the map is then found again by the id it has before this step.
    HlvConfigPanoramaFloorplans *plans = masterFloorplans(project);
    if (!m_item || !plans || !plans->floorplans().contains(m_item.data()))
        m_item = project->floorplanById(previous.id);
    // No map has that id any more: nothing is written and no signal goes out.
    if (!m_item)
        return;
    HlvConfigPanoramaFloorplanItem *item = m_item.data();
    const FhPanoramaNodeSPtr master = project->masterNode();

    switch (m_code) {
    // Placements and runtime elements refer to the map by its id, so they are renamed along with
    // the item. A placement left on the old id would no longer belong to this map.
    case MapPropertyId:
        item->setString("id", applied.id);
        for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
            HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
            if (!userdata)
                continue;
            for (HlvConfigPanoramaFloorplanCoordinates *entry : userdata->floorplanCoordinatesList()) {
                if (entry->floorplanId() == previous.id)
                    entry->setFloorplanId(applied.id);
            }
        }
        if (master) {
            for (FhPanoramaElement *element : master->elements()) {
                auto *map = qobject_cast<FhPanoramaElementMap *>(element);
                if (map && map->id() == previous.id)
                    map->setId(applied.id);
            }
        }
        break;
    case MapPropertyTitle: item->setString("floorplantitle", applied.title); break;
    case MapPropertyNorth: item->setDouble("floorplannorth", applied.north); break;
    case MapPropertyImageFile: item->setString("floorplanfilename", applied.fileName); break;
    case MapPropertyTags:
        item->setString("floorplantags", applied.tags.join(TagSeparator));
        emit project->userdataUpdated(master);
        project->emitTagColorsChanged();
        break;
    case MapPropertyLatitude: item->setString("floorplanlatitude", applied.latitude); break;
    case MapPropertyLongitude: item->setString("floorplanlongitude", applied.longitude); break;
    case MapPropertyPosition:
        item->setString("floorplanlongitude", applied.longitude);
        item->setString("floorplanlatitude", applied.latitude);
        break;
    case MapPropertyAnchorNodes: item->setInt("floorplananchornodes", applied.anchorNodes); break;
    // North, position and scale form one step, so a single undo restores all four values.
    case MapPropertyGeoreference:
        item->setDouble("floorplannorth", applied.north);
        item->setString("floorplanlongitude", applied.longitude);
        item->setString("floorplanlatitude", applied.latitude);
        item->setDouble("floorplanscale", applied.scale);
        break;
    case MapPropertyScale: item->setDouble("floorplanscale", applied.scale); break;
    case MapPropertyOutputFormat: item->setInt("floorplanoutputformat", applied.outputFormat); break;
    case MapPropertyOutputQuality: item->setInt("floorplanoutputquality", applied.outputQuality); break;
    case MapPropertyOutputCrispEdges: item->setBool("floorplanoutputcrispedges", applied.outputCrispEdges); break;
    case MapPropertyOutputBackground:
        item->setColor("floorplanoutputbackgroundcolor", applied.outputBackgroundColor);
        break;
    case MapPropertyProvider: writeMapProviderKey(item, applied.mapProvider); break;
    case MapPropertyStyle: writeMapStyleKey(item, applied.mapStyle); break;
    case MapPropertyUrlTemplate: item->setString("mapurltemplate", applied.urlTemplate); break;
    case MapPropertyMaxZoom: item->setInt("mapmaxzoom", applied.maxZoom); break;
    case MapPropertyMultiLayer: item->setBool("useMultiLayer", applied.useMultiLayer); break;
    case MapPropertyLayers:
        // The layers are replaced as a whole. Without this removal the views added below would
        // join the old ones.
        item->removeAllMapLayers();
        for (const FhMapLayer &layer : applied.layers) {
            HlvConfigPanoramaMapLayer *view = item->addMapLayer();
            view->setString("name", layer.name);
            view->setString("templateorstyle", layer.templateOrStyle);
            view->setInt("maxzoom", layer.maxZoom);
        }
        break;
    case MapPropertyKey: item->setString("mapkey", applied.mapKey); break;
    case MapPropertyStyleUrl: item->setString("styleurl", applied.styleUrl); break;
    case MapPropertyGoogleApiKey:
        // One key that every map of the tour shares.
        if (HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project))
            floorplans->setString("googleapikey", applied.googleApiKey);
        break;
    case MapPropertyGoogleCustomStyle: item->setString("googlecustomstylecode", applied.googleCustomStyleCode); break;
    case MapPropertyLimits: item->setString("maplimits", applied.limits); break;
    // An unknown code writes no property, but the steps after the switch still run.
    default: break;
    }

    // Only floor plan images record when they were edited last.
    if (item->type() == FloorplanSourceFile)
        item->setDateTime("lastmodified", redoing ? QDateTime::currentDateTime() : m_oldLastModified);

    // The runtime map is reloaded only now, when the property and the edit time are already in the
    // item. The list position goes along with the id because a copied map may share its id with
    // another.
    if (master) {
        HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
        const int index = floorplans ? int(floorplans->floorplans().indexOf(item)) : -1;
        if (FhPanoramaElementMap *map = mapElementAt(master, index, previous.id))
            map->loadFromConfig(item);
    }
    project->emitFloorplanUndoRedo();
    project->emitActiveMapEdited();
}

void ModifyFloorplanUndoCommand::undo()
{
    apply(*m_old, *m_new, false);
}

void ModifyFloorplanUndoCommand::redo()
{
    apply(*m_new, *m_old, true);
}

// QUndoStack calls mergeWith() only for commands with equal ids, so edits of different properties
// stay separate steps.
int ModifyFloorplanUndoCommand::id() const
{
    return m_code;
}

// Takes over only the new value of the later edit; m_old and the old edit time stay. North changed
// from 10 to 20 and then to 35 becomes one step, and its undo returns to 10. The stack has already
// run the later command's redo() by then, so nothing is applied here.
bool ModifyFloorplanUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifyFloorplanUndoCommand *>(other);
    // The id in the new record identifies the map, so the caller must fill it in even when another
    // property is edited.
    if (!later || later->m_new->id != m_new->id)
        return false;
    switch (m_code) {
    case MapPropertyNorth: m_new->north = later->m_new->north; return true;
    case MapPropertyScale: m_new->scale = later->m_new->scale; return true;
    case MapPropertyOutputQuality: m_new->outputQuality = later->m_new->outputQuality; return true;
    case MapPropertyMaxZoom: m_new->maxZoom = later->m_new->maxZoom; return true;
    default: return false;
    }
}

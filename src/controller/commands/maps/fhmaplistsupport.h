#pragma once
// Small helpers shared by the files of the map list commands. Nothing here
// owns anything.

#include "fhmap.h"
#include "hlvpanoramaproject.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>
#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"

namespace FhMapListSupport {

using namespace FhCommandLookup;

// Puts an item that a command took out back at the end of the map list.
inline void putBack(HlvConfigPanoramaFloorplans *floorplans, HlvConfigPanoramaFloorplanItem *item)
{
    if (!floorplans || !item || floorplans->floorplans().contains(item))
        return;
    floorplans->floorplans().append(item);
    floorplans->node().appendChild(item->node());
}

inline FhPanoramaElementMap *addRuntimeMap(const FhPanoramaNodeSPtr &master, HlvConfigPanoramaFloorplanItem *item)
{
    auto *map = new FhPanoramaElementMap;
    map->loadFromConfig(item);
    appendElement(master, map);
    return map;
}

// Undo of an addition: the map leaves the list, and with it the runtime
// element this command made (not merely the first with that id: a copied
// map may share its id with one that was there before).
inline void removeAdded(const HlvPanoramaProjectSPtr &project, HlvConfigPanoramaFloorplanItem *item,
                 FhPanoramaElementMap *added)
{
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans || !item)
        return;
    const int index = int(floorplans->floorplans().indexOf(item));
    floorplans->removeFloorplan(item);
    const FhPanoramaNodeSPtr master = project->masterNode();
    FhPanoramaElementMap *map = added && master->elements().contains(added) ? added
                                                                            : mapElementAt(master, index, item->id());
    dropElement(master, map);
}

// Redo of an addition. The first time makes the item with its id and lets
// fill write the rest; a later redo puts the same item back with the values
// of the first one. Either way the master node gets a new runtime map.
template <typename Fill>
inline void redoAdd(const HlvPanoramaProjectSPtr &project, QPointer<HlvConfigPanoramaFloorplanItem> &item,
                    QPointer<FhPanoramaElementMap> &mapElement, const QString &id, Fill fill)
{
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans)
        return;
    if (!item) {
        item = floorplans->addFloorplan();
        item->setString("id", id);
        fill(item.data());
    } else {
        putBack(floorplans, item);
    }
    mapElement = addRuntimeMap(project->masterNode(), item);
    project->emitFloorplanUndoRedo();
}

inline void undoAdd(const HlvPanoramaProjectSPtr &project, HlvConfigPanoramaFloorplanItem *item,
                    FhPanoramaElementMap *added)
{
    if (!masterFloorplans(project))
        return;
    removeAdded(project, item, added);
    project->emitFloorplanUndoRedo();
}

} // namespace FhMapListSupport

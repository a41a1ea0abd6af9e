#pragma once
// RemoveFloorplanUndoCommand, one of the map list commands.
// Tour map list edits: adding a floor plan image or a web map, adding a copy
// of another project's map, and removing a map with every node placement on
// it (one property of a map is changed by ModifyFloorplanUndoCommand). The
// maps are the item views of the master node's "floorplans" view; the master
// node carries one runtime map element per item, made anew from the item
// whenever an item comes back.

#include "fhmap.h"
#include "hlvpanoramaproject.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class FhPanoramaElementMap;
class HlvConfigPanoramaFloorplanCoordinates;
class HlvConfigPanoramaFloorplanItem;

class RemoveFloorplanUndoCommand : public QUndoCommand
{
public:
    RemoveFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &id);
    // Deletes the map and the placements it still holds.
    ~RemoveFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_id;
    QPointer<HlvConfigPanoramaFloorplanItem> m_removedItem;
    // Node id -> the node's placements on the map, in list order.
    QMap<QString, QList<QPointer<HlvConfigPanoramaFloorplanCoordinates>>> m_removedPlacements;
};

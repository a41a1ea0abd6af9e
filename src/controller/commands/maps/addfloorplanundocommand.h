#pragma once
// AddFloorplanUndoCommand, one of the map list commands.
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

class AddFloorplanUndoCommand : public QUndoCommand
{
public:
    // url: the floor plan image, stored relative to the project.
    AddFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &url, const QString &id);
    ~AddFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_url;
    QString m_id;
    // Made by the first redo and moved in and out of the map list afterwards;
    // a child view of "floorplans", never deleted here.
    QPointer<HlvConfigPanoramaFloorplanItem> m_item;
    QPointer<FhPanoramaElementMap> m_mapElement;
};

// The rest of the family, for callers that include this header for all of it.
#include "addmapundocommand.h"
#include "addclonemapundocommand.h"
#include "removefloorplanundocommand.h"

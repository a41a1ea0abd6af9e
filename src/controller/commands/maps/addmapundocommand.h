#pragma once
// AddMapUndoCommand, one of the map list commands.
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

class AddMapUndoCommand : public QUndoCommand
{
public:
    // provider and style: MapProvider and MapStyle codes.
    AddMapUndoCommand(HlvPanoramaProjectSPtr project, const QString &id, int mapProvider, int mapStyle);
    ~AddMapUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_id;
    int m_provider;
    int m_style;
    QPointer<HlvConfigPanoramaFloorplanItem> m_item;
    QPointer<FhPanoramaElementMap> m_mapElement;
};

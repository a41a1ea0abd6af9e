#pragma once
// RemoveNodeFromFloorplanUndoCommand, one of the map placement commands.
// Placement of tour nodes on maps: a "floorplancoordinates" entry in the
// node's user data names the map and the node's pixel position on it, and
// whether the node's geographic position follows that position. The
// commands find the node by id and its entry by the map id (the first one,
// exact comparison) at every redo and undo, and end each change with the
// project's userdataUpdated for the node. None of them merges.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaFloorplanCoordinates;

class RemoveNodeFromFloorplanUndoCommand : public QUndoCommand
{
public:
    RemoveNodeFromFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                       const QString &floorplanId);
    // Deletes the entry it still holds.
    ~RemoveNodeFromFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QPointer<HlvConfigPanoramaFloorplanCoordinates> m_removedEntry;
    QString m_nodeId;
    QString m_floorplanId;
};

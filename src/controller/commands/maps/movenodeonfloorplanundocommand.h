#pragma once
// MoveNodeOnFloorplanUndoCommand, one of the map placement commands.
// Placement of tour nodes on maps: a "floorplancoordinates" entry in the
// node's user data names the map and the node's pixel position on it, and
// whether the node's geographic position follows that position. The
// commands find the node by id and its entry by the map id (the first one,
// exact comparison) at every redo and undo, and end each change with the
// project's userdataUpdated for the node. None of them merges.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaFloorplanCoordinates;

class MoveNodeOnFloorplanUndoCommand : public QUndoCommand
{
public:
    // Reads the old position now (0, 0 without an entry).
    MoveNodeOnFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &floorplanId,
                                   int x, int y);
    ~MoveNodeOnFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(int x, int y);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_floorplanId;
    int m_newX;
    int m_newY;
    int m_oldX = 0;
    int m_oldY = 0;
};

#pragma once
// SetNodeAutoPlaceOnFloorplanUndoCommand, one of the map placement commands.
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

class SetNodeAutoPlaceOnFloorplanUndoCommand : public QUndoCommand
{
public:
    // Reads the old flag now (false without an entry or "autoplace").
    SetNodeAutoPlaceOnFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                           const QString &floorplanId, bool autoPlace);
    ~SetNodeAutoPlaceOnFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(bool autoPlace);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_floorplanId;
    bool m_new;
    bool m_old = false;
};

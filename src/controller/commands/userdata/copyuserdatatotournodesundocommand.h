#pragma once
// CopyUserdataToTourNodesUndoCommand, one of the user data commands.
// User data edits of tour nodes. ModifyUserdataUndoCommand replaces the
// whole user data of one node (successive altitude edits of a node merge
// into one step); CopyUserdataToTourNodesUndoCommand writes one field of a
// source record into one target node. Both own their two records, hold the
// project weakly and find the node again by id at every redo and undo.

#include "fhpropertycodes.h"
#include "fhuserdata.h"
#include "hlvpanoramaproject.h"
#include "fhcommandsupport.h"

#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class CopyUserdataToTourNodesUndoCommand : public QUndoCommand
{
public:
    // Copies the source record; the caller keeps it (one record serves every target).
    CopyUserdataToTourNodesUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, FhUserdata *source,
                                       UserdataProperty property, QUndoCommand *parent = nullptr);
    ~CopyUserdataToTourNodesUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // signature: the redo or undo that calls, for the log line.
    void apply(const FhUserdata &record, const char *signature);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    FhUserdata m_new;
    FhUserdata m_old;
    FhCommandSupport::PropertyTags m_oldTags;
    int m_property;
};

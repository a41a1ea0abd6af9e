#pragma once
// ModifyUserdataUndoCommand, one of the user data commands.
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

class ModifyUserdataUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newUserdata (a null record stands for an empty one).
    ModifyUserdataUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, FhUserdata *newUserdata,
                              QUndoCommand *parent = nullptr);
    ~ModifyUserdataUndoCommand() override;

    void undo() override;
    void redo() override;
    // 0 while the edit changes the altitude (so altitude edits merge), else -1.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // signature: the redo or undo that calls, for the log line.
    void apply(const FhUserdata &record, const char *signature);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    std::unique_ptr<FhUserdata> m_new;
    std::unique_ptr<FhUserdata> m_old;
    FhCommandSupport::PropertyTags m_oldTags;
};

// The rest of the family, for callers that include this header for all of it.
#include "copyuserdatatotournodesundocommand.h"

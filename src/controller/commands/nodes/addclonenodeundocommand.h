#pragma once
// AddCloneNodeUndoCommand: appends a copy of another project's node to this
// project. Construction prepares the other node (file names relative to this
// project, a fresh id of this project, no outputs and no animations) and keeps
// a copy of its element; every redo inserts a fresh copy of it at the end,
// undo removes that node again. Holds this project weakly.

#include "hlvpanoramaproject.h"

#include "fhcommandsupport.h"

#include <QUndoCommand>
#include <QWeakPointer>

class AddCloneNodeUndoCommand : public QUndoCommand
{
public:
    AddCloneNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, QUndoCommand *parent = nullptr);
    ~AddCloneNodeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    FhPanoramaNodeSPtr m_clone;
    // The prepared element in a document of its own, so that neither project
    // replacing its document affects it.
    FhCommandSupport::DetachedNode m_element;
    QString m_cloneId;
    QString m_filename;
};

#pragma once
// SetStartPanoUndoCommand: makes a node the tour's start node; undo restores
// the previous start node. Holds the project weakly and both nodes by id; a
// node that is gone leaves the tour without a start node.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class SetStartPanoUndoCommand : public QUndoCommand
{
public:
    SetStartPanoUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, QUndoCommand *parent = nullptr);
    ~SetStartPanoUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // False when the project is gone.
    bool apply(const QString &nodeId);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_oldStartId;
    QString m_newStartId;
};

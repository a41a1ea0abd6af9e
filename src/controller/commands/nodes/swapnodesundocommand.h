#pragma once
// SwapNodesUndoCommand: exchanges two tour nodes in the node list and the
// document; a swap is its own inverse. Holds the project weakly and both
// nodes by id, so that it still finds them after the project rebuilt its
// node objects.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class SwapNodesUndoCommand : public QUndoCommand
{
public:
    SwapNodesUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr nodeA, FhPanoramaNodeSPtr nodeB,
                         QUndoCommand *parent = nullptr);
    ~SwapNodesUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeIdA;
    QString m_nodeIdB;
};

#pragma once
// RearrangeNodeUndoCommand: moves a tour node before or after the node at a
// target index; undo moves it back. Holds the project weakly and the node by id.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class RearrangeNodeUndoCommand : public QUndoCommand
{
public:
    RearrangeNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr targetNode,
                             bool after, QUndoCommand *parent = nullptr);
    ~RearrangeNodeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    int m_targetIndex = -1;
    int m_oldIndex = -1;
    bool m_after;
};

#pragma once
// RemoveNodeUndoCommand: removes a tour node together with the hotspots of
// other nodes that link to it. It keeps a copy of the node's element, its
// index and the unlinked hotspots with their indices; undo inserts the node
// again and puts each hotspot back where it was. The hotspots it holds while
// they are out of their nodes belong to it. Holds the project weakly and the
// nodes by id.

#include "hlvpanoramaproject.h"

#include "fhcommandsupport.h"

#include <QList>
#include <QMap>
#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElement;

class RemoveNodeUndoCommand : public QUndoCommand
{
public:
    RemoveNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, QUndoCommand *parent = nullptr);
    ~RemoveNodeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void dropLinks(const QString &nodeId);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QMap<QString, QList<FhPanoramaElement *>> m_removedLinks;
    QMap<QString, QList<int>> m_removedLinkIndices;
    // The removed node's element in a document of its own, so that it
    // outlives a project document that a later undo may replace.
    FhCommandSupport::DetachedNode m_nodeElement;
    int m_index = -1;
    bool m_wasStart = false;
    bool m_wasOnly = false;
    // Set by a redo that removed the node; only then has undo a node to insert.
    bool m_removed = false;
    QString m_replacementId;
};

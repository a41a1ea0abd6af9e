#pragma once
// AddNodeUndoCommand: adds a tour node for an input file (or fills a given
// node), or replaces a given node's input. Undo removes the created node, puts
// a copy of the node as it was back in place of the replaced one, or, when the
// edit turned a single panorama into a tour, restores the whole project from
// the document text taken before. Holds the project weakly and the node by id.

#include "hlvpanoramaproject.h"

#include "fhcommandsupport.h"

#include <QUndoCommand>
#include <QWeakPointer>

class AddNodeUndoCommand : public QUndoCommand
{
public:
    // A null node makes redo create one. File names are kept relative to a
    // saved project.
    AddNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, const QString &filename,
                       const QString &videoFilename, bool isVideo3x2, bool replaceInput,
                       QUndoCommand *parent = nullptr);
    ~AddNodeUndoCommand() override;

    void undo() override;
    void redo() override;

    // The node the command works on; "+" until redo has created one.
    QString nodeId() const { return m_nodeId; }

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_filename;
    QString m_videoFilename;
    QString m_urlSafeVideoFilename;
    HlvProjectSnapshot m_snapshot;
    bool m_isVideo3x2;
    bool m_replaceInput;
    bool m_removed = false;
    bool m_snapshotTaken = false;
    // The replaced node as it was, in a document of its own: it must outlive
    // a project document that a later undo may replace.
    FhCommandSupport::DetachedNode m_backup;
};

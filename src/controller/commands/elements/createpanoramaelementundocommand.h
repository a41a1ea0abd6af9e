#pragma once
// CreatePanoramaElementUndoCommand: adds a runtime element to a node, right
// after the last element of its kind. The command owns the element while it
// is outside the node (before the first redo and after undo) and deletes it
// then with itself; while it is in the node, the node has it. Holds the
// project weakly and the node by id.

#include "fhcommandsupport.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElement;

class CreatePanoramaElementUndoCommand : public QUndoCommand
{
public:
    CreatePanoramaElementUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                     FhPanoramaElement *element, QUndoCommand *parent = nullptr);
    ~CreatePanoramaElementUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    FhCommandSupport::ElementRef m_element;
    bool m_owned = true;
};

#pragma once
// DeletePanoramaElementUndoCommand: takes a runtime element out of its node;
// undo puts it back at the index it had. While the element is out it belongs
// to the command, which deletes it with itself then. Holds the project weakly
// and the node by id.

#include "fhcommandsupport.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElement;

class DeletePanoramaElementUndoCommand : public QUndoCommand
{
public:
    DeletePanoramaElementUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                     FhPanoramaElement *element, QUndoCommand *parent = nullptr);
    ~DeletePanoramaElementUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    FhCommandSupport::ElementRef m_element;
    int m_index = -1;
    bool m_owned = false;
};

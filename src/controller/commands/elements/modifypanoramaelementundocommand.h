#pragma once
// ModifyPanoramaElementUndoCommand: one edit of a node's runtime element. The
// caller has already changed the live element; the command keeps a copy of
// the old and of the new values, so that its first redo changes nothing and
// every later redo and undo copies the values back into the element. Edits of
// continuous values of the same element merge. Holds the project weakly, the
// node by id and the element by place, kind and id.

#include "fhcommandsupport.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class FhPanoramaElement;

class ModifyPanoramaElementUndoCommand : public QUndoCommand
{
public:
    // The caller keeps oldValues; liveElement is the node's element, already edited.
    ModifyPanoramaElementUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                     FhPanoramaElement *oldValues, FhPanoramaElement *liveElement,
                                     PanoramaElementProperty property, QUndoCommand *parent = nullptr);
    ~ModifyPanoramaElementUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    FhPanoramaElement *liveElement(const FhPanoramaNode &node) const;
    void rebuildConnections(HlvPanoramaProject &project) const;

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    std::unique_ptr<FhPanoramaElement> m_oldCopy;
    FhCommandSupport::ElementRef m_element;
    std::unique_ptr<FhPanoramaElement> m_newCopy;
    int m_property;
    bool m_apply = false;
};

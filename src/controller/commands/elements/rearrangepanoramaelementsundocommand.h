#pragma once
// RearrangePanoramaElementsUndoCommand: moves one runtime element to another
// place in its node's element list; undo moves it back. Emits no project
// signal. Holds the project weakly, the node by id and the element by its
// two places only, so it never touches an element object itself.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElement;

class RearrangePanoramaElementsUndoCommand : public QUndoCommand
{
public:
    RearrangePanoramaElementsUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                         FhPanoramaElement *element, int newIndex, QUndoCommand *parent = nullptr);
    ~RearrangePanoramaElementsUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // False when the project is gone.
    bool move(int from, int to);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    int m_kind = 0;
    int m_newIndex;
    int m_oldIndex = -1;
};

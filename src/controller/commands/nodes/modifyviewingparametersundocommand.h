#pragma once
// ModifyViewingParametersUndoCommand: one edit of a node's viewing
// parameters, named by its code. Keeps the new record it is given and the old
// one read at construction and writes either record whole. Continuous edits
// of one field merge. Holds the project weakly and the node by id.

#include "fhpropertycodes.h"
#include "fhviewingparameters.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class ModifyViewingParametersUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newValues. A new default pan outside the old pan
    // limits shifts the new limits by a full turn towards it.
    ModifyViewingParametersUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                       FhViewingParameters *newValues, ViewingParametersProperty property,
                                       QUndoCommand *parent = nullptr);
    ~ModifyViewingParametersUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // False when the project is gone.
    bool apply(const FhViewingParameters &values, bool stampDefaultView);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    std::unique_ptr<FhViewingParameters> m_newValues;
    FhViewingParameters m_oldValues;
    int m_property;
};

#pragma once
// DeleteUserdataCustomPropertyValueUndoCommand, one of the custom property commands.
// Custom property edits: the definitions kept on the master node (add,
// change, delete) and the values that single nodes give user data
// properties (set, delete). Definitions and values are found by name at
// every redo and undo. Type codes are SkinVariableType values (0 text,
// 1 number, 2 boolean, 3 hotspot) and SkinVariablePropertyType values
// (0 user data, 1 hotspot, 2 animation, 3 none). None of them merges.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaCustomPropValue;

class DeleteUserdataCustomPropertyValueUndoCommand : public QUndoCommand
{
public:
    DeleteUserdataCustomPropertyValueUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                 const QString &name);
    ~DeleteUserdataCustomPropertyValueUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_name;
    QString m_removedValue;
    bool m_removed = false;
};

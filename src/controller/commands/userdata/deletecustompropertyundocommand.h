#pragma once
// DeleteCustomPropertyUndoCommand, one of the custom property commands.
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

class DeleteCustomPropertyUndoCommand : public QUndoCommand
{
public:
    // Reads the definition now; without one, redo and undo change nothing.
    DeleteCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name);
    ~DeleteCustomPropertyUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_name;
    int m_valueType = 1;
    QString m_description;
    int m_propertyType = 0;
    QString m_defaultValue;
    bool m_existed = false;
    bool m_removed = false;
};

#pragma once
// ModifyUserdataCustomPropertyValueUndoCommand, one of the custom property commands.
// Custom property edits: the definitions kept on the master node (add,
// change, delete) and the values that single nodes give user data
// properties (set, delete). Definitions and values are found by name at
// every redo and undo. Type codes are SkinVariableType values (0 text,
// 1 number, 2 boolean, 3 hotspot) and SkinVariablePropertyType values
// (0 user data, 1 hotspot, 2 animation, 3 none). None of them merges.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaCustomPropValue;

class ModifyUserdataCustomPropertyValueUndoCommand : public QUndoCommand
{
public:
    ModifyUserdataCustomPropertyValueUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                 const QString &name, const QString &value);
    // Deletes a value it created and took out again.
    ~ModifyUserdataCustomPropertyValueUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_nodeId;
    QString m_name;
    QString m_newValue;
    QString m_oldValue;
    QPointer<HlvConfigPanoramaCustomPropValue> m_value;
    bool m_created = false;
    bool m_owned = false;
};

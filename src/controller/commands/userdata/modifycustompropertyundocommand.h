#pragma once
// ModifyCustomPropertyUndoCommand, one of the custom property commands.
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

class ModifyCustomPropertyUndoCommand : public QUndoCommand
{
public:
    // Writes both texts whichever of them the user changed.
    ModifyCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name,
                                    const QString &newDescription, const QString &newDefaultValue);
    ~ModifyCustomPropertyUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &description, const QString &defaultValue);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_name;
    QString m_newDescription;
    QString m_oldDescription;
    QString m_newDefaultValue;
    QString m_oldDefaultValue;
};

#pragma once
// AddCustomPropertyUndoCommand, one of the custom property commands.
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

class AddCustomPropertyUndoCommand : public QUndoCommand
{
public:
    AddCustomPropertyUndoCommand(HlvPanoramaProjectSPtr project, const QString &name, int valueType,
                                 const QString &description, int propertyType, const QString &defaultValue);
    ~AddCustomPropertyUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_name;
    int m_valueType;
    QString m_description;
    int m_propertyType;
    QString m_defaultValue;
};

// The rest of the family, for callers that include this header for all of it.
#include "modifycustompropertyundocommand.h"
#include "deletecustompropertyundocommand.h"
#include "modifyuserdatacustompropertyvalueundocommand.h"
#include "deleteuserdatacustompropertyvalueundocommand.h"

#pragma once
// "Set Variable Value": the skin variable, an operation of its type and the
// value the operation takes.

#include "actiongroupeditor.h"

class ActionVariableEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void storedTargetLoaded(const QString &target) override;
    void fieldsLoaded(int type) override;
    void completeAction(SkinElementAction &action) const override;
    void value1Selected(int index) override;
    void variableNameChanged(int index) override;

private:
    int m_variableNameIndex = -1;
};

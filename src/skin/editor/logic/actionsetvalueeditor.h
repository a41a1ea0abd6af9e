#pragma once
// "Set Value": a text for one parameter of the target element, the
// parameters listed after the target's kind.

#include "actiongroupeditor.h"

class ActionSetValueEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void storedTargetLoaded(const QString &target) override;
    bool targetIdToCheck(const QString &text, const SkinElementSPtr &resolved, QString *id) override;
};

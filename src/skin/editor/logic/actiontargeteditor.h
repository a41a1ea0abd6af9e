#pragma once
// "Visibility" and "Trigger Click": actions that name only their target
// element.

#include "actiongroupeditor.h"

class ActionTargetEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
};

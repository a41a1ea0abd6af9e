#pragma once
// "Auto Rotate": the rotation's speed, delay and return to the horizon, and
// the tour's filter tag and animation sequences.

#include "actiongroupeditor.h"

class ActionAutoRotateEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
};

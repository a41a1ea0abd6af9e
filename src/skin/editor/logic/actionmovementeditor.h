#pragma once
// "Panorama Movement": the speed of a pan, tilt or zoom step.

#include "actiongroupeditor.h"

class ActionMovementEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
};

#pragma once
// "Angle": an element's rotation, set or changed by an angle.

#include "actiongroupeditor.h"

class ActionAngleEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool hasTransition(int type) const override;
    double defaultTransitionSeconds(int type) const override;
};

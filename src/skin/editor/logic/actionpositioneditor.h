#pragma once
// "Position / Size": moves by an offset (with limits), the z-index and
// sizes, whose units follow the target element's.

#include "actiongroupeditor.h"

class ActionPositionEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool hasTransition(int type) const override;
    double defaultTransitionSeconds(int type) const override;
    void targetChanged() override;
    void value4Toggled(bool checked) override;

private:
    void updateSizeSuffixes();
};

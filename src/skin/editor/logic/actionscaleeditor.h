#pragma once
// "Scale": an element's scale in x and y, which the link box keeps equal.

#include "actiongroupeditor.h"

class ActionScaleEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool hasTransition(int type) const override;
    double defaultTransitionSeconds(int type) const override;
    void value4Toggled(bool checked) override;
    void value1Changed(double value) override;
    void value1bChanged(double value) override;

private:
    bool m_linkScale = false;
};

/*
 * Overrides the hooks through which ActionEditor lays out the Alpha fields, sets their defaults
 * and asks about transitions.
 */
#pragma once
// "Alpha": an element's opacity, set or changed.

#include "actiongroupeditor.h"

class ActionAlphaEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool hasTransition(int type) const override;
    double defaultTransitionSeconds(int type) const override;
};

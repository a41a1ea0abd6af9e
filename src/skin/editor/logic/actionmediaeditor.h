#pragma once
// "Media": playing, pausing, seeking and showing media elements, whose
// targets are the skin's and the tour's media.

#include "actiongroupeditor.h"

class ActionMediaEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool hasTransition(int type) const override;
    double defaultTransitionSeconds(int type) const override;
    bool targetIdToCheck(const QString &text, const SkinElementSPtr &resolved, QString *id) override;
};

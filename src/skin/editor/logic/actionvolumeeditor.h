#pragma once
// "Volume": the level of one sound or of all.

#include "actiongroupeditor.h"

class ActionVolumeEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void applyDefaults() override;
    bool targetIdToCheck(const QString &text, const SkinElementSPtr &resolved, QString *id) override;
};

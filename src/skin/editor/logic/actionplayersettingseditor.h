#pragma once
// "Player Settings": the player's modes (movement, polygons, lens flares,
// gyroscope), the hotspot colours, the node transition and the language.

#include "actiongroupeditor.h"

class ActionPlayerSettingsEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void fieldsLoaded(int type) override;
    void value1Selected(int index) override;
};

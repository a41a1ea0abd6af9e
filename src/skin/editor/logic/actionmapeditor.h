#pragma once
// "Maps": a map element's map type, zoom level and shown node.

#include "actiongroupeditor.h"

class ActionMapEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
};

#pragma once
// "View": the default view, a move to it at a speed, a view of pan, tilt
// and field of view (set, or moved to), and a change of projection.

#include "actiongroupeditor.h"

class ActionViewEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
};

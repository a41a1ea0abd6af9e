#pragma once
// "Open Next Panorama": the node and the view it opens with; a specific
// view adds its pan, tilt and field of view.

#include "actiongroupeditor.h"

class ActionNextPanoramaEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    void fieldsLoaded(int type) override;
    void value2Selected(int index) override;
};

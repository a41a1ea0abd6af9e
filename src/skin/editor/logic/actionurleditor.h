#pragma once
// "Go to URL": the address, with its text editor, and the browser window.

#include "actiongroupeditor.h"

class ActionUrlEditor : public ActionGroupEditor
{
public:
    using ActionGroupEditor::ActionGroupEditor;

    void layout(int type, bool newGroup, bool typeRun) override;
    bool valueTakesMarkup() const override;
};

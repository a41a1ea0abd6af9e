#pragma once
// An action of an element replaced in place, the replaced one named by its
// index in the list.

#include "modifylistentryundocommand.h"

class ModifyActionUndoCommand : public ModifyListEntryUndoCommand<SkinActionListKind>
{
public:
    // `originalActionIndex` names the action replaced, in the list as it is now.
    ModifyActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                            SkinElementActionSPtr modifiedAction, int originalActionIndex,
                            QUndoCommand *parent = nullptr)
        : ModifyListEntryUndoCommand(model, element, modifiedAction,
                                     element ? element->actions.value(originalActionIndex) : SkinElementActionSPtr(),
                                     parent)
    {
    }
};

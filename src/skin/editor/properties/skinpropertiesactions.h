#pragma once
// The "Actions" and "Modifiers" sections: the event actions and modifiers
// of the single selected element (or the opened container) in the logic
// tables, whose every commit goes to the controller.

#include "skinpropertiessection.h"

class ActionsTable;
class ModifiersTable;

class SkinPropertiesActions : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesActions(SkinProperties *panel, QWidget *content);
    // Shows the single selected element, or the opened container, in the tables.
    void refresh(const SkinModel2SPtr &model) override;
    // The rows selected in the tables, for cut, copy and paste.
    QList<SkinElementActionSPtr> selectedActions() const;
    QList<SkinElementModifierSPtr> selectedModifiers() const;

    ActionsTable *actionsTable = nullptr;
    ModifiersTable *modifiersTable = nullptr;

private:
    void slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction, int originalActionIndex);
    void slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex);
    void slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                            SkinElementModifierSPtr originalModifier);
    void slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex);
    void slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void slotDeleteActionsModifiers(bool modifiers);
};

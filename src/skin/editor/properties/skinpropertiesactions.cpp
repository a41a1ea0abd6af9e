/*
 * Puts the tables of actions and modifiers into their two sections and joins them to the model and
 * the controller. The model's changed signal goes straight to the tables, and refresh tells them
 * which element to show. In the other direction the tables' signals arrive at the slots here,
 * which pass them to the controller method of the same name. One object serves both sections, and
 * it changes no action or modifier itself.
 */
#include "skinpropertiesactions.h"

#include "skinproperties.h"

#include "actionstable.h"
#include "fhcollapseheader.h"
#include "fhskincontroller.h"
#include "modifierstable.h"

#include <QVBoxLayout>

SkinPropertiesActions::SkinPropertiesActions(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    actionsTable = new ActionsTable(m_model, m_window, m_content);
    m_content->layout()->addWidget(actionsTable);
    // This section object is given only the content of one section, so it asks the panel for the
    // other. The panel must therefore have that content widget, with a layout, before it makes
    // this object.
    modifiersTable = new ModifiersTable(m_model, m_window, m_panel->content(SkinProperties::SectionModifiers));
    m_panel->content(SkinProperties::SectionModifiers)->layout()->addWidget(modifiersTable);
    // Without a model the tables still exist, but no change signal will reach them.
    if (model) {
        connect(model.data(), &SkinModel2::changed, actionsTable, &ActionsTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::changed, modifiersTable, &ModifiersTable::slotUpdateEditTable);
    }
    connect(actionsTable, &ActionsTable::signalCreateAction, this, &SkinPropertiesActions::slotCreateAction);
    connect(actionsTable, &ActionsTable::signalModifyAction, this, &SkinPropertiesActions::slotModifyAction);
    connect(actionsTable, &ActionsTable::signalRearrangeAction, this, &SkinPropertiesActions::slotRearrangeAction);
    connect(actionsTable, &ActionsTable::signalDeleteAction, this, &SkinPropertiesActions::slotDeleteAction);
    connect(modifiersTable, &ModifiersTable::signalCreateModifier, this, &SkinPropertiesActions::slotCreateModifier);
    connect(modifiersTable, &ModifiersTable::signalModifyModifier, this, &SkinPropertiesActions::slotModifyModifier);
    connect(modifiersTable, &ModifiersTable::signalRearrangeModifier, this,
            &SkinPropertiesActions::slotRearrangeModifier);
    connect(modifiersTable, &ModifiersTable::signalDeleteModifier, this, &SkinPropertiesActions::slotDeleteModifier);
    // The two pointers are cast to their common base because the braces need a single type. The
    // slots for cut, copy and paste are inherited, not declared in this class.
    for (EditTable *table : {static_cast<EditTable *>(actionsTable), static_cast<EditTable *>(modifiersTable)}) {
        connect(table, &EditTable::signalDeleteActionsModifiers, this,
                &SkinPropertiesActions::slotDeleteActionsModifiers);
        connect(table, &EditTable::signalCutCopy, this, &SkinPropertiesActions::slotCutCopy);
        connect(table, &EditTable::signalPaste, this, &SkinPropertiesActions::slotPaste);
    }
}

void SkinPropertiesActions::refresh(const SkinModel2SPtr &model)
{
    // Stays null unless one of the two cases below applies. With two elements selected, for
    // example, both tables get null, since a row must belong to one element.
    SkinElementSPtr shown;
    if (model->selectedElements.size() == 1)
        shown = model->selectedElements.first();
    else if (model->selectedElements.isEmpty() && model->containerOpened && model->openedContainer()
             && model->openedContainer() != model->root)
        shown = model->openedContainer();
    // Both tables get the same element, and null is passed on too, so that they do not keep the
    // element of an earlier selection.
    actionsTable->setElement(shown);
    modifiersTable->setElement(shown);
}

QList<SkinElementActionSPtr> SkinPropertiesActions::selectedActions() const
{
    // The pointer is null until the constructor has made the table; a call before that gets an
    // empty list.
    return actionsTable ? actionsTable->getSelectedActions() : QList<SkinElementActionSPtr>();
}

QList<SkinElementModifierSPtr> SkinPropertiesActions::selectedModifiers() const
{
    return modifiersTable ? modifiersTable->getSelectedModifiers() : QList<SkinElementModifierSPtr>();
}

// The strong reference keeps the controller alive for the length of the call; if it is already
// gone, the edit is dropped silently. The macro brings its own semicolon, which is why its uses
// have none.
#define FORWARD(call)                                                                                                  \
    if (auto controller = m_controller.toStrongRef())                                                                  \
        controller->call;

void SkinPropertiesActions::slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    FORWARD(slotCreateAction(element, action))
}

// An action is identified by its index in the element, whereas slotModifyModifier passes the
// original modifier itself.
void SkinPropertiesActions::slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                                      int originalActionIndex)
{
    FORWARD(slotModifyAction(element, modifiedAction, originalActionIndex))
}

void SkinPropertiesActions::slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex)
{
    FORWARD(slotRearrangeAction(element, action, newIndex))
}

void SkinPropertiesActions::slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    FORWARD(slotDeleteAction(element, action))
}

void SkinPropertiesActions::slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    FORWARD(slotCreateModifier(element, modifier))
}

void SkinPropertiesActions::slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                        SkinElementModifierSPtr originalModifier)
{
    FORWARD(slotModifyModifier(element, modifiedModifier, originalModifier))
}

void SkinPropertiesActions::slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex)
{
    FORWARD(slotRearrangeModifier(element, modifier, newIndex))
}

void SkinPropertiesActions::slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    FORWARD(slotDeleteModifier(element, modifier))
}

// Both tables are connected to this one slot and the sender is not looked at, so the flag alone
// tells the controller which kind is meant.
void SkinPropertiesActions::slotDeleteActionsModifiers(bool modifiers)
{
    FORWARD(slotDeleteActionsModifiers(modifiers))
}

#undef FORWARD

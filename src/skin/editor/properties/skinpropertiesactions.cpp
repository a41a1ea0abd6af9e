// The "Actions" and "Modifiers" sections: the element's event actions and
// modifiers in the logic tables, whose every commit goes to the controller.
#include "skinproperties.h"

#include "actionstable.h"
#include "fhcollapseheader.h"
#include "fhskincontroller.h"
#include "modifierstable.h"

#include <QVBoxLayout>

void SkinProperties::createLogicTables()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    actionsTable = new ActionsTable(m_model, m_window, m_contents[SectionActions]);
    m_contents[SectionActions]->layout()->addWidget(actionsTable);
    modifiersTable = new ModifiersTable(m_model, m_window, m_contents[SectionModifiers]);
    m_contents[SectionModifiers]->layout()->addWidget(modifiersTable);
    if (model) {
        connect(model.data(), &SkinModel2::changed, actionsTable, &ActionsTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::changed, modifiersTable, &ModifiersTable::slotUpdateEditTable);
    }
    connect(actionsTable, &ActionsTable::signalCreateAction, this, &SkinProperties::slotCreateAction);
    connect(actionsTable, &ActionsTable::signalModifyAction, this, &SkinProperties::slotModifyAction);
    connect(actionsTable, &ActionsTable::signalRearrangeAction, this, &SkinProperties::slotRearrangeAction);
    connect(actionsTable, &ActionsTable::signalDeleteAction, this, &SkinProperties::slotDeleteAction);
    connect(modifiersTable, &ModifiersTable::signalCreateModifier, this, &SkinProperties::slotCreateModifier);
    connect(modifiersTable, &ModifiersTable::signalModifyModifier, this, &SkinProperties::slotModifyModifier);
    connect(modifiersTable, &ModifiersTable::signalRearrangeModifier, this, &SkinProperties::slotRearrangeModifier);
    connect(modifiersTable, &ModifiersTable::signalDeleteModifier, this, &SkinProperties::slotDeleteModifier);
    for (EditTable *table : {static_cast<EditTable *>(actionsTable), static_cast<EditTable *>(modifiersTable)}) {
        connect(table, &EditTable::signalDeleteActionsModifiers, this, &SkinProperties::slotDeleteActionsModifiers);
        connect(table, &EditTable::signalCutCopy, this, &SkinProperties::slotCutCopy);
        connect(table, &EditTable::signalPaste, this, &SkinProperties::slotPaste);
    }
}

void SkinProperties::updateLogicTables(const SkinModel2SPtr &model)
{
    SkinElementSPtr shown;
    if (model->selectedElements.size() == 1)
        shown = model->selectedElements.first();
    else if (model->selectedElements.isEmpty() && model->containerOpened && model->openedContainer()
             && model->openedContainer() != model->root)
        shown = model->openedContainer();
    actionsTable->setElement(shown);
    modifiersTable->setElement(shown);
}

QList<SkinElementActionSPtr> SkinProperties::selectedActions() const
{
    return actionsTable ? actionsTable->getSelectedActions() : QList<SkinElementActionSPtr>();
}

QList<SkinElementModifierSPtr> SkinProperties::selectedModifiers() const
{
    return modifiersTable ? modifiersTable->getSelectedModifiers() : QList<SkinElementModifierSPtr>();
}

void SkinProperties::showOnlySection(bool actions)
{
    FhCollapseHeader *target = m_headers[actions ? SectionActions : SectionModifiers];
    auto force = [](FhCollapseHeader *h, bool open) { h->setExpanded(open, !h->isHidden() || !open); };
    QList<FhCollapseHeader *> visible;
    int open = 0;
    for (FhCollapseHeader *h : std::as_const(m_headerList)) {
        if (!h->isHidden()) {
            visible << h;
            if (h->isExpanded())
                ++open;
        }
    }
    if (open == 1 && target->isExpanded()) {
        for (int i = 0; i < visible.size(); ++i)
            force(visible[i], m_rememberedOpen.contains(i + 1));
        return;
    }
    m_rememberedOpen.clear();
    for (int i = 0; i < visible.size(); ++i) {
        if (visible[i]->isExpanded())
            m_rememberedOpen << i + 1;
        force(visible[i], false);
    }
    force(target, true);
}

#define FORWARD(call)                                                                                                  \
    if (auto controller = m_controller.toStrongRef())                                                                  \
        controller->call;

void SkinProperties::slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    FORWARD(slotCreateAction(element, action))
}

void SkinProperties::slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                                      int originalActionIndex)
{
    FORWARD(slotModifyAction(element, modifiedAction, originalActionIndex))
}

void SkinProperties::slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex)
{
    FORWARD(slotRearrangeAction(element, action, newIndex))
}

void SkinProperties::slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    FORWARD(slotDeleteAction(element, action))
}

void SkinProperties::slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    FORWARD(slotCreateModifier(element, modifier))
}

void SkinProperties::slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                        SkinElementModifierSPtr originalModifier)
{
    FORWARD(slotModifyModifier(element, modifiedModifier, originalModifier))
}

void SkinProperties::slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex)
{
    FORWARD(slotRearrangeModifier(element, modifier, newIndex))
}

void SkinProperties::slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    FORWARD(slotDeleteModifier(element, modifier))
}

void SkinProperties::slotDeleteActionsModifiers(bool modifiers)
{
    FORWARD(slotDeleteActionsModifiers(modifiers))
}

void SkinProperties::slotCutCopy(bool cut)
{
    FORWARD(slotCutCopy(cut))
}

void SkinProperties::slotPaste()
{
    FORWARD(slotPaste(false))
}

#undef FORWARD

// FhSkinController: the action and modifier lists of elements.

#include "fhskincontroller.h"

#include "actionundocommands.h"
#include "skinundomacro.h"

void FhSkinController::slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<CreateActionUndoCommand>(m_undoStack, tr("Create Action"), document, element, action);
}

void FhSkinController::slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                                        int originalActionIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifiedAction || originalActionIndex < 0
        || originalActionIndex >= element->actions.size())
        return;
    pushNamed<ModifyActionUndoCommand>(m_undoStack, tr("Modify Action"), document, element, modifiedAction,
                                       originalActionIndex);
}

void FhSkinController::slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<RearrangeActionUndoCommand>(m_undoStack, tr("Rearrange Action"), document, element, action, newIndex);
}

void FhSkinController::slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<DeleteActionUndoCommand>(m_undoStack, tr("Delete Action"), document, element, action);
}

void FhSkinController::slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<CreateModifierUndoCommand>(m_undoStack, tr("Create Modifier"), document, element, modifier);
}

void FhSkinController::slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                          SkinElementModifierSPtr originalModifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifiedModifier)
        return;
    pushNamed<ModifyModifierUndoCommand>(m_undoStack, tr("Modify Modifier"), document, element, modifiedModifier,
                                         originalModifier);
}

void FhSkinController::slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<RearrangeModifierUndoCommand>(m_undoStack, tr("Rearrange Modifier"), document, element, modifier,
                                            newIndex);
}

void FhSkinController::slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<DeleteModifierUndoCommand>(m_undoStack, tr("Delete Modifier"), document, element, modifier);
}

void FhSkinController::slotDeleteActionsModifiers(bool modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const SkinUndoMacro macro(m_undoStack, modifiers ? tr("Delete All Modifiers") : tr("Delete All Actions"));
    const QList<SkinElementSPtr> selection = document->selectedElements;
    for (const SkinElementSPtr &e : selection) {
        if (modifiers) {
            const QList<SkinElementModifierSPtr> entries = e->modifiers;
            for (const SkinElementModifierSPtr &m : entries)
                m_undoStack->push(new DeleteModifierUndoCommand(document, e, m));
        } else {
            const QList<SkinElementActionSPtr> entries = e->actions;
            for (const SkinElementActionSPtr &a : entries)
                m_undoStack->push(new DeleteActionUndoCommand(document, e, a));
        }
    }
}

#include "modifyvariableundocommand.h"

#include "skinelementlogicblock.h"
#include "skinundosupport.h"
#include "skinvariable.h"

using namespace SkinUndoSupport;

ModifyVariableUndoCommand::ModifyVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                                     SkinVariable *modVar, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
    , modVar(modVar)
{
    log("ModifyVariableUndoCommand::ModifyVariableUndoCommand") << " | Variable Name: " << nameOf(var);
}

ModifyVariableUndoCommand::~ModifyVariableUndoCommand()
{
    // Whichever of the two is out of the list belongs to the command.
    delete (applied ? var : modVar);
}

void ModifyVariableUndoCommand::swapIn(SkinModel2 &document, SkinVariable *from, SkinVariable *to)
{
    const qsizetype at = document.variables.indexOf(from);
    if (at < 0)
        return;
    document.variables[at] = to;
    if (var->logicBlock)
        var->logicBlock->variable = to;
}

void ModifyVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var || !modVar)
        return;
    swapIn(*document, var, modVar);
    applied = true;
    updateAfterVariables(*document);
    log("ModifyVariableUndoCommand::redo") << " | Variable Name: " << var->name;
}

void ModifyVariableUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var || !modVar)
        return;
    swapIn(*document, modVar, var);
    applied = false;
    updateAfterVariables(*document);
    log("ModifyVariableUndoCommand::undo") << " | Variable Name: " << var->name;
}

int ModifyVariableUndoCommand::id() const
{
    return modVar ? modVar->variableType : -1;
}

bool ModifyVariableUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *newer = dynamic_cast<const ModifyVariableUndoCommand *>(other);
    if (!newer || newer->var != modVar || !modVar || !newer->modVar)
        return false;
    // Only the steps of a number's value become one entry; a rename or a
    // new description after them stays apart.
    if (modVar->variableType != 1 || newer->modVar->initValue == modVar->initValue)
        return false;
    // The newer command, discarded by the stack, frees its `var`: our former
    // replacement, which no longer stands in the list.
    modVar = newer->modVar;
    return true;
}

/*
 * Undo commands that create, delete, modify and reorder the skin's variables. A variable belongs
 * either to the document's list or to the command that holds it outside the list, and flags set by
 * redo and undo tell the destructors which applies. Modify exchanges the object in the list for
 * another one, so the pointer at that position changes with each redo and undo. Successive edits
 * therefore form a chain, in which one command's replacement is the next command's starting
 * object.
 */
#include "variableundocommands.h"

#include "skinrecords.h"

namespace {

// Warnings are recomputed before the refresh, so the views redraw with the current ones.
void updateAfterVariables(SkinModel2 &document)
{
    document.updateElementWarnings();
    document.updateVariableWarnings();
    document.refresh();
}

QString nameOf(const SkinVariable *v)
{
    return v ? v->name : QString();
}

} // namespace

// ---- create -----------------------------------------------------------------------

CreateVariableUndoCommand::CreateVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
{
    log("CreateVariableUndoCommand::CreateVariableUndoCommand") << " | Variable Name: " << nameOf(var);
}

// After an undo the variable is out of the list and is freed here; after a redo the list has it
// and it must be left alone.
CreateVariableUndoCommand::~CreateVariableUndoCommand()
{
    if (owned)
        delete var;
}

void CreateVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // The variable goes to the end of the list, and from here on the list is responsible for it.
    document->variables.append(var);
    owned = false;
    updateAfterVariables(*document);
    log("CreateVariableUndoCommand::redo") << " | Variable Name: " << var->name;
}

void CreateVariableUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // True only if the variable was really in the list, so the command doesn't claim an object it
    // did not take out.
    owned = document->variables.removeOne(var);
    updateAfterVariables(*document);
    log("CreateVariableUndoCommand::undo") << " | Variable Name: " << var->name;
}

// ---- delete -----------------------------------------------------------------------

DeleteVariableUndoCommand::DeleteVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
{
    log("DeleteVariableUndoCommand::DeleteVariableUndoCommand") << " | Variable Name: " << nameOf(var);
}

DeleteVariableUndoCommand::~DeleteVariableUndoCommand()
{
    if (owned)
        delete var;
}

void DeleteVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // Looked up anew on each redo, so the position is right even if the order changed since the
    // command was made. It is -1 if the variable is not listed, and then nothing is removed.
    removedIndex = int(document->variables.indexOf(var));
    if (removedIndex >= 0) {
        document->variables.removeAt(removedIndex);
        owned = true;
    }
    updateAfterVariables(*document);
    log("DeleteVariableUndoCommand::redo") << " | Variable Name: " << var->name;
}

void DeleteVariableUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // A redo that found nothing took nothing to put back.
    if (owned && removedIndex >= 0) {
        // The list may have become shorter: position 3 in a list of 2 inserts at 2, the end. A
        // lower bound isn't needed, as the condition above excludes negative positions.
        document->variables.insert(qMin(removedIndex, int(document->variables.size())), var);
        owned = false;
    }
    updateAfterVariables(*document);
    log("DeleteVariableUndoCommand::undo") << " | Variable Name: " << var->name;
}

// ---- modify -----------------------------------------------------------------------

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

// Puts `to` at the position where `from` stands, so the order of the list is kept. Redo and undo
// call it with the two variables exchanged. If `from` is not listed, neither the list nor the
// logic block is touched.
void ModifyVariableUndoCommand::swapIn(SkinModel2 &document, SkinVariable *from, SkinVariable *to)
{
    const qsizetype at = document.variables.indexOf(from);
    if (at < 0)
        return;
    document.variables[at] = to;
    // The block refers back to its variable and has to follow the swap: redo points it at modVar,
    // undo at var again.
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
    // Logs the name from before the change, so a rename shows the old name here.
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

// Limits merging to variables of the same type; -1 tells the stack not to try at all.
int ModifyVariableUndoCommand::id() const
{
    return modVar ? modVar->variableType : -1;
}

// Joins two steps only if the newer one starts from our replacement. With objects A to B here and
// B to C in the newer command, this command becomes A to C, and one undo restores A. It depends on
// the newer redo having run, which the stack does before it asks: C is then in the list and B is
// the one left over.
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
    // On true the stack deletes the newer command, whose `applied` flag makes it free its `var`
    // and not the replacement taken over here.
    return true;
}

// ---- rearrange --------------------------------------------------------------------

RearrangeVariableUndoCommand::RearrangeVariableUndoCommand(const QSharedPointer<SkinModel2> &model, int oldIndex,
                                                           int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , oldIndex(oldIndex)
    , newIndex(newIndex)
{
    writeLog("RearrangeVariableUndoCommand::RearrangeVariableUndoCommand");
}

// The command keeps only positions and no pointers, so it owns nothing and needs no destructor.
void RearrangeVariableUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Old Index: " << oldIndex << " | New Index: " << newIndex;
}

void RearrangeVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const qsizetype n = document->variables.size();
    // Both positions must exist in the list as it is now, otherwise it stays unchanged. Moving 0
    // to 2 in A, B, C, D gives B, C, A, D.
    if (oldIndex >= 0 && oldIndex < n && newIndex >= 0 && newIndex < n)
        document->variables.move(oldIndex, newIndex);
    document->refresh();
    writeLog("RearrangeVariableUndoCommand::redo");
}

void RearrangeVariableUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const qsizetype n = document->variables.size();
    // The same move backwards: 2 to 0 turns B, C, A, D into A, B, C, D again. This holds only if
    // the list is as redo left it, which the stack's reverse order of undoing provides for changes
    // made through commands.
    if (oldIndex >= 0 && oldIndex < n && newIndex >= 0 && newIndex < n)
        document->variables.move(newIndex, oldIndex);
    // A plain refresh, without the warnings being recomputed as the other variable commands do.
    document->refresh();
    writeLog("RearrangeVariableUndoCommand::undo");
}

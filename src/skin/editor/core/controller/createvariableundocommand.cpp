/*
 * Moves a variable made by the caller into the document's list on redo and out again on undo. The
 * owned flag records which side must delete it, and both directions finish with
 * updateAfterVariables.
 */
#include "createvariableundocommand.h"

#include "skinundosupport.h"
#include "skinvariable.h"

using namespace SkinUndoSupport;

CreateVariableUndoCommand::CreateVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
{
    log("CreateVariableUndoCommand::CreateVariableUndoCommand") << " | Variable Name: " << nameOf(var);
}

CreateVariableUndoCommand::~CreateVariableUndoCommand()
{
    // False until an undo has taken the variable out, and false again after a redo, so a listed
    // variable isn't deleted here.
    if (owned)
        delete var;
}

void CreateVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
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
    // removeOne returns false if the variable is no longer in the list; the command then claims no
    // ownership.
    owned = document->variables.removeOne(var);
    updateAfterVariables(*document);
    log("CreateVariableUndoCommand::undo") << " | Variable Name: " << var->name;
}

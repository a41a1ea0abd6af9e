/*
 * Removes a variable from the skin's list as an undoable step, with ownership moving along: the
 * command holds the variable while it is out of the list, and gives it up once undo has put it
 * back.
 */
#include "deletevariableundocommand.h"

#include "skinundosupport.h"
#include "skinvariable.h"

using namespace SkinUndoSupport;

DeleteVariableUndoCommand::DeleteVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
{
    log("DeleteVariableUndoCommand::DeleteVariableUndoCommand") << " | Variable Name: " << nameOf(var);
}

DeleteVariableUndoCommand::~DeleteVariableUndoCommand()
{
    // After an undo the list points to the variable again, so only a removal that still stands may
    // delete it.
    if (owned)
        delete var;
}

void DeleteVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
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
        // The list may have shrunk since, and QList::insert needs an index up to its size: index 4
        // with 2 entries left inserts at 2.
        document->variables.insert(qMin(removedIndex, int(document->variables.size())), var);
        owned = false;
    }
    updateAfterVariables(*document);
    log("DeleteVariableUndoCommand::undo") << " | Variable Name: " << var->name;
}

/*
 * Shows just a target row, offering the table's element ids.
 */
#include "actiontargeteditor.h"

#include "actioneditor.h"
#include "actionstable.h"

void ActionTargetEditor::layout(int, bool newGroup, bool)
{
    showTarget(ui->table()->elementIds(), newGroup);
}

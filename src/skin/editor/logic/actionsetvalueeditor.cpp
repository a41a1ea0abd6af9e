/*
 * Edits the text for one parameter of a target, and refills the parameter list from the target's
 * kind whenever the target is laid out or checked.
 */
#include "actionsetvalueeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void ActionSetValueEditor::layout(int, bool newGroup, bool)
{
    if (newGroup)
        ui->leValue1->clear();
    ui->showLabel(ui->lblValue1, tr("Value:"));
    ui->showField(ui->leValue1);
    ui->showField(ui->btnValue1Editor);
    showTarget(ui->table()->valueElementIds(), newGroup);
    ui->lblParameter->show();
    ui->cbParameter->show();
    // Reads the target box, so showTarget has to come first; an unresolved target passes -1 as its
    // kind.
    const SkinElementSPtr target = ui->resolve(ui->cbTarget->currentText());
    ui->fillParameterList(target ? target->kind() : -1);
    ui->showExpert(1, tr("Value:"));
    ui->showExpert(2, tr("Parameter:"));
}

void ActionSetValueEditor::storedTargetLoaded(const QString &)
{
    ui->slotTargetChanged();
}

bool ActionSetValueEditor::targetIdToCheck(const QString &text, const SkinElementSPtr &resolved, QString *id)
{
    // An unresolved target keeps its raw text as the id to check.
    ui->fillParameterList(resolved ? resolved->kind() : -1);
    *id = resolved ? resolved->id : text;
    return true;
}

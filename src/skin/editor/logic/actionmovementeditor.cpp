/*
 * Shows one speed field, 0 to 100 with two decimals, whatever the type, and starts it at 1.
 */
#include "actionmovementeditor.h"

#include "actioneditor.h"

#include <QDoubleSpinBox>
#include <QLabel>

void ActionMovementEditor::layout(int, bool, bool)
{
    setDecimals(ui->dsbValue1, 2, 0, 100);
    ui->showLabel(ui->lblValue1, tr("Speed:"));
    ui->showField(ui->dsbValue1);
    ui->showExpert(1, tr("Speed:"));
}

void ActionMovementEditor::applyDefaults()
{
    ui->dsbValue1->setValue(1);
}

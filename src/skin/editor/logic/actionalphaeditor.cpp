/*
 * Sets up the opacity fields for the Alpha group: a value from 0 to 1 in steps of 0.1 and, for
 * types 32 and 33, a transition of half a second by default.
 */
#include "actionalphaeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QDoubleSpinBox>
#include <QLabel>

void ActionAlphaEditor::layout(int type, bool newGroup, bool)
{
    setDecimals(ui->dsbValue1, 3, 0, 1);
    ui->dsbValue1->setSingleStep(0.1);
    ui->showLabel(ui->lblValue1, tr("Alpha:"));
    ui->showField(ui->dsbValue1);
    showTarget(ui->table()->elementIds(), newGroup);
    ui->setTransitionVisible(hasTransition(type));
    ui->showExpert(1, tr("Alpha:"));
}

void ActionAlphaEditor::applyDefaults()
{
    ui->dsbValue1->setValue(1);
    ui->dsbDuration->setValue(0.5);
}

bool ActionAlphaEditor::hasTransition(int type) const
{
    return type == 32 || type == 33;
}

double ActionAlphaEditor::defaultTransitionSeconds(int type) const
{
    // -1 means no default; fillFromAction() then leaves the duration field alone.
    return hasTransition(type) ? 0.5 : -1;
}

/*
 * Sets up the rotation fields for the Angle group: one decimal, a degree sign as suffix, and a
 * one-second default transition for types 23 and 24.
 */
#include "actionangleeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QDoubleSpinBox>
#include <QLabel>

void ActionAngleEditor::layout(int type, bool newGroup, bool)
{
    setDecimals(ui->dsbValue1, 1, -10000, 10000);
    // The suffix stays on the shared spin box until hideParameterArea() clears it.
    ui->dsbValue1->setSuffix(QString(QChar(0x00B0)));
    ui->showLabel(ui->lblValue1, tr("Angle:"));
    ui->showField(ui->dsbValue1);
    showTarget(ui->table()->elementIds(), newGroup);
    ui->setTransitionVisible(hasTransition(type));
    ui->showExpert(1, tr("Angle:"));
}

void ActionAngleEditor::applyDefaults()
{
    ui->dsbDuration->setValue(1);
}

bool ActionAngleEditor::hasTransition(int type) const
{
    return type == 23 || type == 24;
}

double ActionAngleEditor::defaultTransitionSeconds(int type) const
{
    return hasTransition(type) ? 1 : -1;
}

/*
 * Edits a scale as two percent fields, where m_linkScale decides whether a change in one is copied
 * to the other. The flag outlives a layout, which puts it back into the link box. Both change
 * handlers return at once while the flag is off, so X and Y then move freely.
 */
#include "actionscaleeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

void ActionScaleEditor::layout(int type, bool newGroup, bool)
{
    for (QDoubleSpinBox *d : {ui->dsbValue1, ui->dsbValue1b}) {
        setDecimals(d, 0, 0, 10000);
        d->setSuffix(QStringLiteral("%"));
    }
    ui->lblValue1a->setText(tr("X:"));
    ui->lblValue1b->setText(tr("Y:"));
    ui->showLabel(ui->lblValue1, tr("Scale:"));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lblValue1a, ui->dsbValue1, ui->lblValue1b, ui->dsbValue1b})
        ui->showField(w);
    ui->chbValue4->setText(tr("Link X and Y Scale"));
    {
        // Blocked signals keep the restored state from being handled as a click, which would copy
        // X over Y.
        const QSignalBlocker blocker(ui->chbValue4);
        ui->chbValue4->setChecked(m_linkScale);
    }
    ui->showField(ui->chbValue4);
    showTarget(ui->table()->elementIds(), newGroup);
    ui->setTransitionVisible(hasTransition(type));
    ui->showExpert(1, tr("Scale X/Y:"));
}

void ActionScaleEditor::applyDefaults()
{
    ui->dsbValue1->setValue(100);
    ui->dsbValue1b->setValue(100);
    ui->chbValue4->setChecked(true);
    m_linkScale = true;
    ui->dsbDuration->setValue(0.5);
}

bool ActionScaleEditor::hasTransition(int type) const
{
    return type == 29 || type == 30;
}

double ActionScaleEditor::defaultTransitionSeconds(int type) const
{
    return type == 28 || type == 29 || type == 30 ? 0.5 : -1;
}

void ActionScaleEditor::value4Toggled(bool checked)
{
    m_linkScale = checked;
    // X wins when the link is switched on: with X 150 and Y 80, both become 150.
    if (checked)
        ui->dsbValue1b->setValue(ui->dsbValue1->value());
}

void ActionScaleEditor::value1Changed(double value)
{
    if (!m_linkScale)
        return;
    // Without the blocker the two fields would answer each other's changes.
    const QSignalBlocker blocker(ui->dsbValue1b);
    ui->dsbValue1b->setValue(value);
}

void ActionScaleEditor::value1bChanged(double value)
{
    if (!m_linkScale)
        return;
    const QSignalBlocker blocker(ui->dsbValue1);
    ui->dsbValue1->setValue(value);
}

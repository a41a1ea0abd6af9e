/*
 * Picks the value field and the list of possible targets for each media action type. Several types
 * share cbValue1 and dsbValue1 with different entries, ranges or defaults, so these are set again
 * on each type run. The targets differ by type as well, which is why layout() fills the target row
 * itself instead of calling showTarget().
 */
#include "actionmediaeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

void ActionMediaEditor::layout(int type, bool newGroup, bool typeRun)
{
    if (newGroup)
        ui->fillCombo(ui->cbValue1, pairs({{"Activate", 1}, {"Deactivate", 0}, {"Toggle", 2}}));
    QStringList playable = ui->table()->mediaIds() + ui->table()->streamingVideoIds();
    // The copy must be taken before "_main" is removed. With "_main" and "video1" available, types
    // 47 and 48 offer both, while the playing types offer just "video1".
    QStringList withMain = playable;
    playable.removeAll(QStringLiteral("_main"));
    QStringList targets;
    bool hasTarget = true;
    switch (type) {
    case 46: case 49: case 63:
        ui->sbValue1->setRange(-1, 9999999);
        ui->showLabel(ui->lblValue1, tr("Loop:"));
        ui->showField(ui->sbValue1);
        ui->showExpert(1, tr("Loop:"));
        targets = playable;
        break;
    case 48: case 47:
        targets = withMain;
        break;
    case 51:
        setDecimals(ui->dsbValue1, 1, -999.9, 999.9);
        ui->dsbValue1->setSuffix(QLatin1Char(' ') + tr("sec"));
        // The value follows the range because setValue() clamps: under the 0.1 to 9.9 range of
        // type 53, 15 would end up as 9.9.
        if (typeRun)
            ui->dsbValue1->setValue(15);
        ui->showLabel(ui->lblValue1, tr("Time Difference:"));
        ui->showField(ui->dsbValue1);
        ui->showExpert(1, tr("Time Difference:"));
        targets = playable;
        break;
    case 50: {
        // Type 52 fills the same box with Show and Hide, so the entries are restored when the type
        // changes.
        if (typeRun)
            ui->fillCombo(ui->cbValue1, pairs({{"Activate", 1}, {"Deactivate", 0}, {"Toggle", 2}}));
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        ui->showExpert(1, tr("Mode:"));
        // Streaming videos are left out here, unlike for the playing types.
        targets = ui->table()->mediaIds();
        targets.removeAll(QStringLiteral("_main"));
        break;
    }
    case 52:
        if (typeRun)
            ui->fillCombo(ui->cbValue1, pairs({{"Show", 1}, {"Hide", 0}, {"Toggle", 2}}));
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        ui->showExpert(1, tr("Mode:"));
        targets = ui->table()->nodeMediaIds();
        break;
    case 53:
        setDecimals(ui->dsbValue1, 1, 0.1, 9.9);
        ui->dsbValue1->setSingleStep(0.1);
        if (typeRun)
            ui->dsbValue1->setValue(1);
        ui->showLabel(ui->lblValue1, tr("Speed:"));
        ui->showField(ui->dsbValue1);
        ui->showExpert(1, tr("Speed:"));
        targets = playable;
        break;
    default:
        hasTarget = false;
        break;
    }
    if (hasTarget) {
        ui->lblTarget->setText(tr("Target:"));
        ui->lblTarget->show();
        ui->cbTarget->show();
        // Depends on typeRun rather than newGroup, since a change of type within the group changes
        // the valid targets.
        if (typeRun)
            ui->refillTargets(targets, true);
    }
    // Runs for unknown types too, so that a transition row left from type 52 goes away.
    ui->setTransitionVisible(hasTransition(type));
}

void ActionMediaEditor::applyDefaults()
{
    ui->sbValue1->setValue(1);
    ui->dsbValue1->setValue(15);
    ui->dsbDuration->setValue(0);
}

bool ActionMediaEditor::hasTransition(int type) const
{
    return type == 52;
}

double ActionMediaEditor::defaultTransitionSeconds(int type) const
{
    // Type 50 gets 0 as well, although hasTransition() reports no transition for it; the other
    // types keep the field's value.
    return type == 50 || type == 52 ? 0 : -1;
}

// Media are named by the tour, not by skin element ids.
bool ActionMediaEditor::targetIdToCheck(const QString &, const SkinElementSPtr &, QString *)
{
    // id stays unwritten, so a caller must test the result before reading it.
    return false;
}

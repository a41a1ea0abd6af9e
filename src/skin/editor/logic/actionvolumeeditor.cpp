/*
 * Sets up the level field and the list of sounds for the volume actions. Only types 54 and 55 show
 * a level, and 55 also accepts negative ones.
 */
#include "actionvolumeeditor.h"

#include "actioneditor.h"
#include "actionstable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

void ActionVolumeEditor::layout(int type, bool, bool typeRun)
{
    setDecimals(ui->dsbValue1, 2, type == 55 ? -100 : 0, 100);
    ui->dsbValue1->setSuffix(QStringLiteral("%"));
    if (type == 54 || type == 55) {
        ui->showLabel(ui->lblValue1, tr("Level:"));
        ui->showField(ui->dsbValue1);
        ui->showExpert(1, tr("Level:"));
    }
    ui->lblTarget->setText(tr("Target:"));
    ui->lblTarget->show();
    ui->cbTarget->show();
    if (typeRun) {
        QStringList targets = ui->table()->soundIds();
        // The extra entry goes fourth, or last in a shorter list: with five sounds it lands at
        // index 3, with one at index 1.
        if (type >= 56 && type <= 58)
            targets.insert(qMin(3, int(targets.size())), QStringLiteral("_all"));
        ui->refillTargets(targets, false);
    }
}

void ActionVolumeEditor::applyDefaults()
{
    ui->dsbValue1->setValue(100);
}

// Sounds are named by the tour, not by skin element ids.
bool ActionVolumeEditor::targetIdToCheck(const QString &, const SkinElementSPtr &, QString *)
{
    return false;
}

/*
 * Arranges the shared value fields for the view actions, choosing labels, ranges and lists by
 * action type. A type run first resets the values and refills the lists, and the switch then sets
 * ranges and shows what the type needs. Without a type run the entered values are left alone and
 * only the arrangement is renewed. The same box changes its meaning with the type: dsbValue2 is
 * the tilt for 11 and 12 but the speed for 64.
 */
#include "actionvieweditor.h"

#include "actioneditor.h"
#include "actionvalues.h"
#include "expertmodelineedit.h"
#include "skinvocabulary.h"

using namespace ActionValues;

void ActionViewEditor::layout(int type, bool, bool typeRun)
{
    if (typeRun) {
        ui->dsbValue1->setValue(0);
        ui->dsbValue2->setValue(0);
        // A spin box clamps to the range it has at this moment: 70 would become 9.9 in a box still
        // limited to 9.9, and widening the range later does not bring it back.
        ui->dsbValue3->setValue(70);
        ui->fillCombo(ui->cbValue5, projections(viewProjections()));
        Items easingItems;
        for (int id : easings())
            easingItems.append({SkinVocabulary::displayName(SkinEnum::EasingFunction, id), id});
        ui->fillCombo(ui->cbValue6, easingItems);
    }
    ui->lblValue5->setText(tr("Projection:"));
    ui->lblValue6->setText(tr("Easing Function:"));
    switch (type) {
    // The default view takes no values, so no field is shown and the expert texts are emptied.
    case 9:
        ui->leExpertValue1->clear();
        ui->leExpertValue2->clear();
        break;
    case 10:
        setDecimals(ui->dsbValue1, 2, 0, 100);
        if (typeRun)
            ui->dsbValue1->setValue(1);
        ui->showLabel(ui->lblValue1, tr("Speed:"));
        ui->showField(ui->dsbValue1);
        ui->showLabel(ui->lblValue6, tr("Easing Function:"));
        ui->showField(ui->cbValue6);
        ui->showExpert(1, tr("Speed:"));
        ui->showExpert(2, tr("Easing Function:"));
        break;
    case 11:
    // Both types share pan, tilt, field of view and projection; 12 moves to the view and so adds a
    // speed and an easing function.
    case 12:
        setDecimals(ui->dsbValue1, 2, -360, 360);
        setDecimals(ui->dsbValue2, 2, -90, 90);
        setDecimals(ui->dsbValue3, 2, 0, 360);
        if (typeRun) // the ranges may have clamped the values set above
            ui->dsbValue3->setValue(70);
        ui->showLabel(ui->lblValue1, tr("Pan:"));
        ui->showField(ui->dsbValue1);
        ui->showLabel(ui->lblValue2, tr("Tilt:"));
        ui->showField(ui->dsbValue2);
        ui->showLabel(ui->lblValue3, tr("FoV:"));
        ui->showField(ui->dsbValue3);
        ui->showLabel(ui->lblValue5, tr("Projection:"));
        ui->showField(ui->cbValue5);
        if (type == 11) {
            ui->showExpert(1, tr("Pan/Tilt/FoV:"));
            ui->showExpert(2, tr("Projection:"));
        } else {
            setDecimals(ui->dsbValue4, 2, 0, 100);
            if (typeRun)
                ui->dsbValue4->setValue(1);
            ui->showLabel(ui->lblValue4, tr("Speed:"));
            ui->showField(ui->dsbValue4);
            ui->showLabel(ui->lblValue6, tr("Easing Function:"));
            ui->showField(ui->cbValue6);
            ui->showExpert(1, tr("Values:"));
            ui->showExpert(2, tr("Speed:"));
        }
        break;
    case 64:
        // This list comes from changeProjections, which lacks the -1 entry that viewProjections
        // offers for the other types.
        if (typeRun)
            ui->fillCombo(ui->cbValue1, projections(changeProjections()));
        setDecimals(ui->dsbValue2, 1, 0, 9.9);
        // The starting speed is set after the range, so that limits left by another type cannot
        // clamp it.
        if (typeRun)
            ui->dsbValue2->setValue(1);
        ui->showLabel(ui->lblValue1, tr("Projection:"));
        ui->showField(ui->cbValue1);
        ui->showLabel(ui->lblValue2, tr("Speed:"));
        ui->showField(ui->dsbValue2);
        ui->showExpert(1, tr("Projection:"));
        ui->showExpert(2, tr("Speed:"));
        break;
    default:
        break;
    }
}

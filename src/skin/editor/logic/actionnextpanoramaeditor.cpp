/*
 * Shows the node picker and the list of views, and adds pan, tilt and field of view while the
 * specific view is chosen. Both layout() and fieldsLoaded() end in value2Selected(), the one place
 * that decides on these extra fields, so a choice by the user and a loaded action give the same
 * rows.
 */
#include "actionnextpanoramaeditor.h"

#include "actioneditor.h"
#include "actionnodescombobox.h"
#include "actionvalues.h"

using namespace ActionValues;

void ActionNextPanoramaEditor::layout(int, bool newGroup, bool)
{
    if (newGroup)
        ui->fillCombo(ui->cbValue2, pairs({{"Default View", DefaultView}, {"Current View", CurrentView},
                                           {"Specific View", SpecificView}, {"Target View", TargetView},
                                           {"Forward", Forward}, {"Backward", Backward}}));
    ui->showLabel(ui->lblValue1, tr("URL:"));
    ui->showField(ui->nodes1);
    ui->showLabel(ui->lblValue2, tr("View:"));
    ui->showField(ui->cbValue2);
    ui->showExpert(1, tr("URL:", "goto next"));
    ui->showExpert(2, tr("Pan/Tilt/FoV:", "goto next"));
    // Called directly because a combo box sends no change signal when its index stays the same.
    value2Selected(ui->cbValue2->currentIndex());
}

void ActionNextPanoramaEditor::fieldsLoaded(int)
{
    value2Selected(ui->cbValue2->currentIndex());
}

void ActionNextPanoramaEditor::value2Selected(int index)
{
    // Without a selection itemData() converts to 0, which must not pass for a view, hence the
    // index test.
    const bool specific = ui->cbValue2->itemData(index).toInt() == SpecificView && index >= 0;
    // Hiding first gives every view the same starting point; the specific view then brings its
    // fields back.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lblValue3, ui->dsbValue3, ui->lblValue4, ui->dsbValue4,
                                                       ui->lblValue5, ui->dsbValue5})
        w->hide();
    if (specific) {
        ui->dsbValue3->setDecimals(2);
        ui->dsbValue3->setRange(-360, 360);
        ui->dsbValue4->setDecimals(2);
        ui->dsbValue4->setRange(-90, 90);
        ui->dsbValue5->setDecimals(2);
        ui->dsbValue5->setRange(0, 180);
        ui->showLabel(ui->lblValue3, tr("Pan:"));
        ui->showField(ui->dsbValue3);
        ui->showLabel(ui->lblValue4, tr("Tilt:"));
        ui->showField(ui->dsbValue4);
        ui->showLabel(ui->lblValue5, tr("FoV:"));
        ui->showField(ui->dsbValue5);
    }
    // A field shown inside a hidden box stays invisible, so the surrounding row boxes must follow
    // the choice too. In expert mode they stay hidden.
    for (QWidget *box : ui->rowBoxes())
        if (box->isAncestorOf(ui->dsbValue3) || box->isAncestorOf(ui->dsbValue4) || box->isAncestorOf(ui->dsbValue5))
            box->setVisible(specific && !ui->expertOn());
}

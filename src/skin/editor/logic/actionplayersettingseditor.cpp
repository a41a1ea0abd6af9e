/*
 * Arranges the value rows for each player setting and refills the choice lists on a type run
 * alone, so that another layout of the same type keeps the user's choice. Type 61 is the special
 * case: its id row depends on the chosen mode, which layout() evaluates for the first display, and
 * value1Selected() evaluates again after a selection or once stored values are loaded.
 */
#include "actionplayersettingseditor.h"

#include "actioneditor.h"
#include "actionvaluedialog.h"
#include "actionvalues.h"
#include "expertmodelineedit.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhlanguageselector.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"

using namespace ActionValues;

void ActionPlayerSettingsEditor::layout(int type, bool, bool typeRun)
{
    switch (type) {
    case 60:
        if (typeRun)
            ui->fillCombo(ui->cbValue1, pairs({{"Continuous Mode", 0}, {"Drag Mode", 1}, {"Toggle Modes", 2}}));
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        ui->showExpert(1, tr("Mode:"));
        break;
    case 61: {
        if (typeRun) {
            Items items;
            for (int id : modeIds(61))
                items.append({enumName(FhEnumTable::PolygonViewMode, id), id});
            ui->fillCombo(ui->cbValue1, items);
        }
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        // Read after the list is filled, so it reflects the entry now selected; an empty selection
        // converts to 0 and shows no id row.
        const int mode = ui->cbValue1->currentData().toInt();
        if (mode >= 4 && mode <= 6) {
            ui->showLabel(ui->lblValue2, tr("ID:"));
            ui->showField(ui->leValue2);
        }
        ui->showExpert(1, tr("Mode:"));
        // The expert field holds free text, so the mode is compared as a string: "4" brings up the
        // id row, "04" does not.
        const QString e1 = ui->leExpertValue1->text();
        if (e1 == QLatin1String("4") || e1 == QLatin1String("5") || e1 == QLatin1String("6"))
            ui->showExpert(2, tr("ID:"));
        break;
    }
    case 67:
        ui->showLabel(ui->lblValue1, tr("ID:"));
        ui->showField(ui->leValue1);
        ui->showLabel(ui->lblValue2, tr("Colors:"));
        ui->lblValue2a->setText(tr("Background:"));
        ui->lblValue2b->setText(tr("Border:"));
        // Both colours share one row: lblValue2 names it, while the a and b labels name the two
        // buttons.
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui->lblValue2a, ui->colValue2, ui->lblValue2b, ui->colValue2b})
            ui->showField(w);
        ui->showExpert(1, tr("ID:"));
        ui->showExpert(2, tr("Colors:"));
        break;
    case 66:
        if (typeRun)
            ui->fillCombo(ui->cbValue1,
                          pairs({{"Show Lensflares", 0}, {"Hide Lensflares", 1}, {"Toggle Lensflares", 2}}));
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        ui->showExpert(1, tr("Mode:"));
        break;
    case 73: {
        if (typeRun) {
            Items items;
            // These entries store the keyword itself as their value, whereas the two effect lists
            // below store numeric ids. The keyword is turned into its number just to look up the
            // display name.
            for (const QString &k : transitionKeywords())
                items.append({enumName(FhEnumTable::TransitionType, enumValue(FhEnumTable::TransitionType, k, 0)), k});
            ui->fillCombo(ui->cbValue1, items);
            Items before;
            for (int id : effectsBefore())
                before.append({enumName(FhEnumTable::TransitionEffect, id), id});
            ui->fillCombo(ui->cbValue2, before);
            Items after;
            for (int id : effectsAfter())
                after.append({enumName(FhEnumTable::TransitionEffect, id), id});
            ui->fillCombo(ui->cbValue3, after);
        }
        ui->showLabel(ui->lblValue1, tr("Transition Type:"));
        ui->showField(ui->cbValue1);
        ui->showLabel(ui->lblValue2, tr("Effect Before:"));
        ui->showField(ui->cbValue2);
        ui->showLabel(ui->lblValue3, tr("Effect After:"));
        ui->showField(ui->cbValue3);
        // One expert row stands for all three choices.
        ui->showExpert(1, tr("Values:"));
        break;
    }
    case 74:
        if (typeRun)
            ui->fillCombo(ui->cbValue1, pairs({{"Enable Gyro", 0}, {"Disable Gyro", 1}, {"Toggle Gyro", 2},
                                               {"Enable Gyro without Roll", 3}}));
        ui->showLabel(ui->lblValue1, tr("Mode:"));
        ui->showField(ui->cbValue1);
        ui->showExpert(1, tr("Mode:"));
        break;
    case 83:
        if (typeRun) {
            QStringList codes;
            // Without a project or its settings, codes stays empty and the selector keeps its
            // present languages, which also keeps first() from being called on an empty list.
            if (project() && project()->projectSettings())
                for (const QVariant &v : project()->projectSettings()->translationsAvailable())
                    codes.append(v.toString());
            if (!codes.isEmpty()) {
                ui->languageSelector->fillSkinVariableLanguages(codes);
                ui->languageSelector->setLanguageCode(codes.first());
            }
            // The cloner's tag is offered just inside a cloner of source 2; outside any cloner the
            // source is -1.
            if (activeClonerSource() == 2)
                ui->languageSelector->fillClonerTagItems();
        }
        ui->showLabel(ui->lblValue1, tr("Language:"));
        ui->showField(ui->languageSelector);
        ui->showExpert(1, tr("Language:"));
        break;
    default:
        break;
    }
}

void ActionPlayerSettingsEditor::fieldsLoaded(int type)
{
    // Loading a stored action may have selected another mode than the one layout() saw.
    if (type == 61)
        value1Selected(ui->cbValue1->currentIndex());
}

// The polygon modes of one hotspot name it by id.
void ActionPlayerSettingsEditor::value1Selected(int index)
{
    // Other types use cbValue1 too. For type 73 a keyword such as a transition name converts to
    // mode 0, and the branch below would hide the "Effect Before:" label.
    if (ui->currentType() != 61)
        return;
    const int mode = ui->cbValue1->itemData(index).toInt();
    // Modes 4, 5 and 6 need an id: choosing 5 shows the field, going back to 3 hides it.
    const bool id = index >= 0 && mode >= 4 && mode <= 6;
    if (id) {
        ui->showLabel(ui->lblValue2, tr("ID:"));
        ui->showField(ui->leValue2);
        // Showing the field is not enough while its row box is hidden; in expert mode the box must
        // stay hidden.
        for (QWidget *box : ui->rowBoxes())
            if (box->isAncestorOf(ui->leValue2) && !ui->expertOn())
                box->show();
    } else {
        // The field is hidden, not cleared, so an id already typed is back when such a mode is
        // chosen again.
        ui->lblValue2->hide();
        ui->leValue2->hide();
    }
}

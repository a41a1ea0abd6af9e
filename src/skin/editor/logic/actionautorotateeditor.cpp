/*
 * Shows the fields of the Auto Rotate types: numbers for type 25, an editable list of tags for 84
 * and of sequence titles for 65 and 87. Other types take the default branch and show no field.
 */
#include "actionautorotateeditor.h"

#include "actioneditor.h"
#include "actionstable.h"
#include "actionvalues.h"
#include "fhpanoramaprojectfilter.h"
#include "hlvpanoramaproject.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

using namespace ActionValues;

void ActionAutoRotateEditor::layout(int type, bool, bool typeRun)
{
    // hideParameterArea() makes the box non-editable before each layout, so this has to be set
    // again to let names be typed that the list lacks.
    ui->cbValue1->setEditable(true);
    switch (type) {
    case 25:
        setDecimals(ui->dsbValue1, 2, -100, 100);
        ui->dsbValue1->setSuffix(tr("%1/Frame").arg(QChar(0x00B0)));
        for (QDoubleSpinBox *d : {ui->dsbValue2, ui->dsbValue3}) {
            // A Qt spin box shows its special text at the minimum, so -0.01 appears as "default"
            // while 0 stays a real value of zero seconds.
            setDecimals(d, 2, -0.01, 100);
            d->setSuffix(QStringLiteral("s"));
            d->setSpecialValueText(tr("default"));
        }
        ui->showLabel(ui->lblValue1, tr("Speed:"));
        ui->showField(ui->dsbValue1);
        ui->showLabel(ui->lblValue2, tr("Delay:"));
        ui->showField(ui->dsbValue2);
        ui->showLabel(ui->lblValue3, tr("Return to Horizon:"));
        ui->showField(ui->dsbValue3);
        ui->showExpert(1, tr("Speed:"));
        break;
    case 84: {
        if (typeRun) {
            Items items;
            for (const QString &tag : project() ? skinTagSuggestions(project().data()) : QStringList())
                items.append({tag, QVariant()});
            ui->fillCombo(ui->cbValue1, items);
        }
        ui->showLabel(ui->lblValue1, tr("Filter Tag:"));
        ui->showField(ui->cbValue1);
        break;
    }
    case 65:
    case 87: {
        if (typeRun) {
            Items items;
            // The item data keeps the stored title, so the default sequence can be shown
            // translated.
            for (const QString &title : std::as_const(ui->table()->sequenceTitles()))
                items.append({title == QLatin1String(kDefaultSequence) ? tr("Default Sequence") : title, title});
            ui->fillCombo(ui->cbValue1, items);
        }
        ui->showLabel(ui->lblValue1, tr("Sequence:"));
        ui->showField(ui->cbValue1);
        break;
    }
    default:
        break;
    }
}

void ActionAutoRotateEditor::applyDefaults()
{
    ui->dsbValue2->setValue(-0.01);
    ui->dsbValue3->setValue(-0.01);
    ui->dsbValue1->setValue(0);
}

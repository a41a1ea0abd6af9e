/*
 * Lays out offset, limit, size and z-index fields for the chosen type, with the target row shown
 * for all of them. Two hooks keep the fields right afterwards: a new target updates the units
 * shown behind the sizes, and the limits checkbox enables or disables the limit boxes. Which types
 * have a transition is decided in hasTransition(), which layout() asks as well.
 */
#include "actionpositioneditor.h"

#include "actioneditor.h"
#include "actionstable.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

void ActionPositionEditor::layout(int type, bool newGroup, bool typeRun)
{
    showTarget(ui->table()->elementIds(), newGroup);
    ui->setTransitionVisible(hasTransition(type));
    // Sets up one row with a pair of labelled spin boxes. The range applies to both boxes and
    // clamps what they hold: an offset of -50 turns into 0 when the row becomes a size with the
    // range 0 to 9999.
    const auto offsets = [&](QLabel *row, const QString &text, QLabel *a, QSpinBox *x, QLabel *b, QSpinBox *y,
                             int min, int max, const QString &aText, const QString &bText) {
        x->setRange(min, max);
        y->setRange(min, max);
        a->setText(aText);
        b->setText(bText);
        ui->showLabel(row, text);
        for (QWidget *w : std::initializer_list<QWidget *>{a, x, b, y})
            ui->showField(w);
    };
    switch (type) {
    case 16: case 17: case 18: case 75:
    case 19: case 20:
        offsets(ui->lblValue1, tr("Offset:"), ui->lblValue1a, ui->sbValue1, ui->lblValue1b, ui->sbValue1b, -999999,
                999999, tr("X:"), tr("Y:"));
        ui->sbValue1->setSuffix(QStringLiteral("px"));
        ui->sbValue1b->setSuffix(QStringLiteral("px"));
        // Types 19 and 20 add a second pair for the limits, off until the checkbox is ticked.
        if (type == 19 || type == 20) {
            offsets(ui->lblValue2, tr("Limit:"), ui->lblValue2a, ui->sbValue2, ui->lblValue2b, ui->sbValue2b, -999999,
                    999999, tr("X:"), tr("Y:"));
            ui->sbValue2->setSuffix(QStringLiteral("px"));
            ui->sbValue2b->setSuffix(QStringLiteral("px"));
            ui->chbValue4->setText(tr("Use Limits"));
            // Reset for a newly chosen type; a further layout of the same type keeps the tick.
            if (typeRun)
                ui->chbValue4->setChecked(false);
            ui->showField(ui->chbValue4);
            // Set directly, because setChecked() sends no toggled signal when the state does not
            // change, and value4Toggled() would then not run.
            ui->sbValue2->setEnabled(ui->chbValue4->isChecked());
            ui->sbValue2b->setEnabled(ui->chbValue4->isChecked());
            ui->showExpert(1, tr("Offset X/Y (/Limit X/Y):"));
        } else {
            ui->showExpert(1, tr("Offset X/Y:"));
        }
        break;
    case 85:
        ui->sbValue1->setRange(-9999, 9999);
        ui->showLabel(ui->lblValue1, tr("Z-Index:"));
        ui->showField(ui->sbValue1);
        ui->showExpert(1, tr("Z-Index:"));
        break;
    case 81:
    case 82:
        offsets(ui->lblValue1, tr("Size:"), ui->lblValue1a, ui->sbValue1, ui->lblValue1b, ui->sbValue1b, 0, 9999,
                tr("Width:"), tr("Height:"));
        // Sizes take their unit from the target element, so the suffix cannot be fixed here as it
        // is for offsets.
        updateSizeSuffixes();
        ui->showExpert(1, tr("Size X/Y:"));
        break;
    default:
        break;
    }
}

void ActionPositionEditor::applyDefaults()
{
    ui->dsbDuration->setValue(1);
}

bool ActionPositionEditor::hasTransition(int type) const
{
    // Just these four types run over time. Types 16, 19, 75 and 81 share their fields but show no
    // transition row.
    return type == 17 || type == 18 || type == 20 || type == 82;
}

double ActionPositionEditor::defaultTransitionSeconds(int type) const
{
    switch (type) {
    // Wider than hasTransition(): the types without a transition row also get 1 second, while type
    // 85 leaves the field as it is.
    case 16: case 17: case 18: case 19: case 20: case 75: case 81: case 82:
        return 1;
    default:
        return -1;
    }
}

void ActionPositionEditor::targetChanged()
{
    // The new target may measure its size in another unit.
    updateSizeSuffixes();
}

void ActionPositionEditor::value4Toggled(bool checked)
{
    ui->sbValue2->setEnabled(checked);
    ui->sbValue2b->setEnabled(checked);
}

void ActionPositionEditor::updateSizeSuffixes()
{
    const int type = ui->currentType();
    // Types 19, 20 and 85 match neither branch, so a change of target leaves their suffixes alone.
    if (type == 16 || type == 17 || type == 18 || type == 75) {
        ui->sbValue1->setSuffix(QStringLiteral("px"));
        ui->sbValue1b->setSuffix(QStringLiteral("px"));
    } else if (type == 81 || type == 82) {
        const QSharedPointer<SkinModel2> model = ui->model();
        const SkinElementSPtr e = model && model->root ? model->root->findById(ui->cbTarget->currentText(), false)
                                                        : SkinElementSPtr();
        // The cast gives null both when no element has the typed id and when the element found is
        // not resizable; the suffix is then "px".
        const auto *sized = dynamic_cast<const SkinElementResizable *>(e.data());
        // Width and height are judged separately: an element 50% wide and 20px high shows "%" and
        // "px". A suffix changes the display alone, so the numbers entered are not converted.
        ui->sbValue1->setSuffix(sized && sized->widthUnit == SkinUnit::Percent ? QStringLiteral("%")
                                                                               : QStringLiteral("px"));
        ui->sbValue1b->setSuffix(sized && sized->heightUnit == SkinUnit::Percent ? QStringLiteral("%")
                                                                                  : QStringLiteral("px"));
    }
}

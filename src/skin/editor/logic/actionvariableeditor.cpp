/*
 * Rebuilds the operation list and the value field to suit the type of the chosen skin variable. A
 * layout pass and a loaded target both end in variableNameChanged, which sets up the fields, and
 * value1Selected then adjusts the value field to the operation. Both look the variable up in the
 * model by its name. The remembered list index only restores the choice when the group is laid out
 * again.
 */
#include "actionvariableeditor.h"

#include "actioneditor.h"
#include "actionstable.h"
#include "actionvalues.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

using namespace ActionValues;

void ActionVariableEditor::layout(int, bool newGroup, bool)
{
    ui->findChild<QLabel *>(QStringLiteral("lblVariableName"))->show();
    ui->cbVariableName->show();
    {
        // Clearing and refilling would emit index changes while the list is half built, so signals
        // are held back and variableNameChanged is called by hand at the end.
        const QSignalBlocker blocker(ui->cbVariableName);
        if (newGroup) {
            ui->cbVariableName->clear();
            ui->cbVariableName->addItems(ui->table()->variableNames());
            ui->cbVariableName->setCurrentIndex(ui->table()->variableNames().isEmpty() ? -1 : 0);
        } else if (m_variableNameIndex >= 0) {
            ui->cbVariableName->setCurrentIndex(m_variableNameIndex);
        }
    }
    ui->showLabel(ui->lblValue1, tr("Operation:"));
    ui->showExpert(1, tr("Operation:"));
    ui->showExpert(2, tr("Value:"));
    variableNameChanged(ui->cbVariableName->currentIndex());
}

void ActionVariableEditor::storedTargetLoaded(const QString &target)
{
    // A name that is not in the list gives -1, which clears the selection but leaves the
    // remembered index as it was.
    const int v = ui->cbVariableName->findText(target);
    ui->cbVariableName->setCurrentIndex(v);
    variableNameChanged(v);
}

void ActionVariableEditor::fieldsLoaded(int)
{
    // variableNameChanged shows the true/false list whatever the operation is, so the loaded
    // operation has to be applied afterwards to hide it again where it takes no value.
    value1Selected(ui->cbValue1->currentIndex());
}

void ActionVariableEditor::completeAction(SkinElementAction &action) const
{
    action.actionTarget = ui->cbVariableName->currentText();
}

void ActionVariableEditor::value1Selected(int index)
{
    const QSharedPointer<SkinModel2> model = ui->model();
    const SkinVariable *v = model ? model->findVariable(ui->cbVariableName->currentText()) : nullptr;
    if (!v)
        return;
    // Operation 10 on a true/false variable takes no value, so label and list both go. With no
    // operation selected the item data converts to 0, and the value stays visible.
    if (v->variableType == 2 && ui->cbValue1->itemData(index).toInt() == 10) {
        ui->lblValue2->hide();
        ui->cbValue2->hide();
    } else {
        if (!ui->expertOn())
            ui->lblValue2->show();
        if (v->variableType == 2)
            ui->showField(ui->cbValue2);
        else
            ui->cbValue2->hide();
    }
}

void ActionVariableEditor::variableNameChanged(int index)
{
    const QSharedPointer<SkinModel2> model = ui->model();
    const SkinVariable *v = model ? model->findVariable(ui->cbVariableName->itemText(index)) : nullptr;
    if (index >= 0)
        m_variableNameIndex = index;
    if (!v) {
        ui->fillCombo(ui->cbValue1, {});
        ui->lblValue2->hide();
        ui->leValue2->hide();
        ui->dsbValue2->hide();
        ui->cbValue2->hide();
        return;
    }
    // The chosen index is already remembered here, but the fields keep the state they had before.
    if (v->variableType == 3)
        return;
    Items ops;
    for (int id : variableOperations(v->variableType))
        ops.append({SkinVocabulary::displayName(SkinEnum::VariableOperation, id), id});
    ui->fillCombo(ui->cbValue1, ops);
    ui->showField(ui->cbValue1);
    ui->lblValue2->hide();
    ui->leValue2->hide();
    ui->dsbValue2->hide();
    ui->cbValue2->hide();
    ui->showLabel(ui->lblValue2, tr("Value:"));
    switch (v->variableType) {
    case 0:
        ui->leValue2->clear();
        ui->showField(ui->leValue2);
        break;
    case 1:
        ui->dsbValue2->setDecimals(2);
        ui->dsbValue2->setRange(-99999999.99, 99999999.99);
        ui->dsbValue2->setValue(0);
        ui->showField(ui->dsbValue2);
        break;
    case 2:
        ui->fillCombo(ui->cbValue2, {{tr("true"), QStringLiteral("true")}, {tr("false"), QStringLiteral("false")}});
        ui->showField(ui->cbValue2);
        break;
    default:
        break;
    }
    // A child widget cannot appear while its containing box is hidden, so the boxes around the
    // operation and the value are shown last.
    for (QWidget *box : ui->rowBoxes())
        if (box->isAncestorOf(ui->leValue2) || box->isAncestorOf(ui->cbValue1))
            box->setVisible(true);
}

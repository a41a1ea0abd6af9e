#include "skinpropertiesvariables.h"

#include "skinproperties.h"

#include "externalfilestable.h"
#include "fhcollapseheader.h"
#include "fhskincontroller.h"
#include "skineditorhost.h"
#include "variablestable.h"

#include <QVBoxLayout>

SkinPropertiesVariables::SkinPropertiesVariables(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    QWidget *v = m_content;
    variablesTable = new VariablesTable(m_model, m_window, v);
    static_cast<QVBoxLayout *>(v->layout())->insertWidget(0, variablesTable);
    connect(variablesTable, &VariablesTable::signalCreateVariable, this, &SkinPropertiesVariables::slotCreateVariable);
    connect(variablesTable, &VariablesTable::signalModifyVariable, this, &SkinPropertiesVariables::slotModifyVariable);
    connect(variablesTable, &VariablesTable::signalDeleteVariable, this, &SkinPropertiesVariables::slotDeleteVariable);
    connect(variablesTable, &VariablesTable::signalDeleteAllVariables, this, &SkinPropertiesVariables::slotDeleteAllVariables);
    connect(variablesTable, &VariablesTable::signalRearrangeVariable, this, &SkinPropertiesVariables::slotRearrangeVariable);
    connect(variablesTable, &VariablesTable::signalFindVariable, this, &SkinPropertiesVariables::slotFindVariable);
    connect(variablesTable, &VariablesTable::signalCutCopy, this, &SkinPropertiesVariables::slotCutCopy);
    connect(variablesTable, &VariablesTable::signalPaste, this, &SkinPropertiesVariables::slotPaste);
    auto controller = m_controller.toStrongRef();
    if (controller) {
        connect(variablesTable, &VariablesTable::signalCreateVariableLogicBlock, controller.data(),
                &FhSkinController::slotCreateVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalModifyVariableLogicBlock, controller.data(),
                &FhSkinController::slotModifyVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalRemoveVariableLogicBlock, controller.data(),
                &FhSkinController::slotRemoveVariableLogicBlock);
    }

    QWidget *f = m_panel->content(SkinProperties::SectionExternalFiles);
    auto *fl = static_cast<QVBoxLayout *>(f->layout());
    fl->setContentsMargins(0, 0, 0, 0);
    externalFilesTable = new ExternalFilesTable(model ? &model->externalFiles : nullptr, f);
    fl->addWidget(externalFilesTable);
    fl->addSpacing(10);
    connect(externalFilesTable, &ExternalFilesTable::signalAddExternalFile, m_panel, &SkinProperties::slotAddExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalModifyExternalFile, m_panel,
            &SkinProperties::slotModifyExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRemoveExternalFile, m_panel,
            &SkinProperties::slotRemoveExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRearrangeExternalFile, m_panel,
            &SkinProperties::slotRearrangeExternalFile);
    if (model) {
        connect(model.data(), &SkinModel2::changed, variablesTable, &VariablesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::changed, externalFilesTable, &ExternalFilesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::variableSelected, this, &SkinPropertiesVariables::slotSelectVariable);
    }
}

void SkinPropertiesVariables::refresh(const SkinModel2SPtr &)
{
    variablesTable->slotUpdateEditTable();
    externalFilesTable->slotUpdateEditTable();
}

QList<SkinVariable *> SkinPropertiesVariables::selectedVariables() const
{
    return variablesTable ? variablesTable->getSelectedVariables() : QList<SkinVariable *>();
}

#define FORWARD(call)                                                                                                  \
    if (auto controller = m_controller.toStrongRef())                                                                  \
        controller->call;

void SkinPropertiesVariables::slotCreateVariable(SkinVariable *var)
{
    FORWARD(slotCreateVariable(var))
}

void SkinPropertiesVariables::slotModifyVariable(SkinVariable *var, SkinVariable *modVar)
{
    FORWARD(slotModifyVariable(var, modVar))
}

void SkinPropertiesVariables::slotDeleteVariable(SkinVariable *var)
{
    FORWARD(slotDeleteVariable(var))
}

void SkinPropertiesVariables::slotRearrangeVariable(int oldIndex, int newIndex)
{
    FORWARD(slotRearrangeVariable(oldIndex, newIndex))
}

void SkinPropertiesVariables::slotDeleteAllVariables()
{
    FORWARD(slotDeleteAllVariables())
}

#undef FORWARD

void SkinPropertiesVariables::slotFindVariable(SkinVariable *var, bool rename)
{
    if (!var || !m_window)
        return;
    // The window owns the search dialog; it lives a layer above the panel.
    if (auto *host = dynamic_cast<SkinEditorHost *>(m_window))
        host->findVariableUsage(var->name, rename);
}

void SkinPropertiesVariables::slotSelectVariable(SkinVariable *var)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    model->deselectAll();
    emit model->changed();
    m_panel->header(SkinProperties::SectionVariables)->setExpanded(true, true);
    variablesTable->selectVariable(var);
}

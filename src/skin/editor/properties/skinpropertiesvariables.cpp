// The "Variables" and "External Files" sections: the skin's own lists,
// whose every edit goes to the controller with the list it changes.
#include "skinproperties.h"

#include "externalfilestable.h"
#include "fhcollapseheader.h"
#include "fhskincontroller.h"
#include "skineditorhost.h"
#include "variablestable.h"

#include <QVBoxLayout>

void SkinProperties::createVariablesAndFiles()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    QWidget *v = m_contents[SectionVariables];
    variablesTable = new VariablesTable(m_model, m_window, v);
    static_cast<QVBoxLayout *>(v->layout())->insertWidget(0, variablesTable);
    connect(variablesTable, &VariablesTable::signalCreateVariable, this, &SkinProperties::slotCreateVariable);
    connect(variablesTable, &VariablesTable::signalModifyVariable, this, &SkinProperties::slotModifyVariable);
    connect(variablesTable, &VariablesTable::signalDeleteVariable, this, &SkinProperties::slotDeleteVariable);
    connect(variablesTable, &VariablesTable::signalDeleteAllVariables, this, &SkinProperties::slotDeleteAllVariables);
    connect(variablesTable, &VariablesTable::signalRearrangeVariable, this, &SkinProperties::slotRearrangeVariable);
    connect(variablesTable, &VariablesTable::signalFindVariable, this, &SkinProperties::slotFindVariable);
    connect(variablesTable, &VariablesTable::signalCutCopy, this, &SkinProperties::slotCutCopy);
    connect(variablesTable, &VariablesTable::signalPaste, this, &SkinProperties::slotPaste);
    auto controller = m_controller.toStrongRef();
    if (controller) {
        connect(variablesTable, &VariablesTable::signalCreateVariableLogicBlock, controller.data(),
                &FhSkinController::slotCreateVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalModifyVariableLogicBlock, controller.data(),
                &FhSkinController::slotModifyVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalRemoveVariableLogicBlock, controller.data(),
                &FhSkinController::slotRemoveVariableLogicBlock);
    }

    QWidget *f = m_contents[SectionExternalFiles];
    auto *fl = static_cast<QVBoxLayout *>(f->layout());
    fl->setContentsMargins(0, 0, 0, 0);
    externalFilesTable = new ExternalFilesTable(model ? &model->externalFiles : nullptr, f);
    fl->addWidget(externalFilesTable);
    fl->addSpacing(10);
    connect(externalFilesTable, &ExternalFilesTable::signalAddExternalFile, this, &SkinProperties::slotAddExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalModifyExternalFile, this,
            &SkinProperties::slotModifyExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRemoveExternalFile, this,
            &SkinProperties::slotRemoveExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRearrangeExternalFile, this,
            &SkinProperties::slotRearrangeExternalFile);
    if (model) {
        connect(model.data(), &SkinModel2::changed, variablesTable, &VariablesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::changed, externalFilesTable, &ExternalFilesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::variableSelected, this, &SkinProperties::slotSelectVariable);
    }
}

void SkinProperties::refreshVariablesAndFiles()
{
    variablesTable->slotUpdateEditTable();
    externalFilesTable->slotUpdateEditTable();
}

QList<SkinVariable *> SkinProperties::selectedVariables() const
{
    return variablesTable ? variablesTable->getSelectedVariables() : QList<SkinVariable *>();
}

#define FORWARD(call)                                                                                                  \
    if (auto controller = m_controller.toStrongRef())                                                                  \
        controller->call;

void SkinProperties::slotCreateVariable(SkinVariable *var)
{
    FORWARD(slotCreateVariable(var))
}

void SkinProperties::slotModifyVariable(SkinVariable *var, SkinVariable *modVar)
{
    FORWARD(slotModifyVariable(var, modVar))
}

void SkinProperties::slotDeleteVariable(SkinVariable *var)
{
    FORWARD(slotDeleteVariable(var))
}

void SkinProperties::slotRearrangeVariable(int oldIndex, int newIndex)
{
    FORWARD(slotRearrangeVariable(oldIndex, newIndex))
}

void SkinProperties::slotDeleteAllVariables()
{
    FORWARD(slotDeleteAllVariables())
}

void SkinProperties::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotAddExternalFile(extFile, externalFiles))
}

void SkinProperties::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                            QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotModifyExternalFile(index, modifiedExtFile, externalFiles))
}

void SkinProperties::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotRearrangeExternalFile(oldIndex, newIndex, externalFiles))
}

void SkinProperties::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotRemoveExternalFile(extFile, externalFiles))
}

void SkinProperties::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    // The file dialog of the table may have left another window in front.
    if (m_window)
        m_window->raise();
    FORWARD(slotAddLocalFile(localFile, localFiles))
}

void SkinProperties::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles)
{
    FORWARD(slotModifyLocalFile(index, modifiedLocalFile, localFiles))
}

void SkinProperties::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    FORWARD(slotRemoveLocalFile(localFile, localFiles))
}

#undef FORWARD

void SkinProperties::slotFindVariable(SkinVariable *var, bool rename)
{
    if (!var || !m_window)
        return;
    // The window owns the search dialog; it lives a layer above the panel.
    if (auto *host = dynamic_cast<SkinEditorHost *>(m_window))
        host->findVariableUsage(var->name, rename);
}

void SkinProperties::slotSelectVariable(SkinVariable *var)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    model->deselectAll();
    emit model->changed();
    m_headers[SectionVariables]->setExpanded(true, true);
    variablesTable->selectVariable(var);
}

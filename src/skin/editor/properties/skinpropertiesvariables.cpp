/*
 * Fills two sections of the panel, the skin's variables and its external files, and lists the
 * project's custom properties that can become variables. The tables only announce what the user
 * wants; the slots here pass the variable edits to the controller, which is looked up anew for
 * each call. Changes of the model come back through its changed signal and rebuild the tables. The
 * block of project properties exists only when there is a window and is shown only while its table
 * has rows.
 */
#include "skinpropertiesvariables.h"

#include "skinproperties.h"

#include "custompropertiestable.h"
#include "externalfilestable.h"
#include "fhasker.h"
#include "fhiconlabels.h"
#include "hlvpanoramaproject.h"
#include "skinpropertiescontrols.h"
#include "fhcollapseheader.h"
#include "fhskincontroller.h"
#include "skineditorhost.h"
#include "variablestable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace SkinPropertiesControls;

SkinPropertiesVariables::SkinPropertiesVariables(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    QWidget *v = m_content;
    variablesTable = new VariablesTable(m_model, m_window, v);
    // Inserted at the front, so the table stands above whatever the layout already holds.
    static_cast<QVBoxLayout *>(v->layout())->insertWidget(0, variablesTable);
    connect(variablesTable, &VariablesTable::signalCreateVariable, this, &SkinPropertiesVariables::slotCreateVariable);
    connect(variablesTable, &VariablesTable::signalModifyVariable, this, &SkinPropertiesVariables::slotModifyVariable);
    connect(variablesTable, &VariablesTable::signalDeleteVariable, this, &SkinPropertiesVariables::slotDeleteVariable);
    connect(variablesTable, &VariablesTable::signalDeleteAllVariables, this,
            &SkinPropertiesVariables::slotDeleteAllVariables);
    connect(variablesTable, &VariablesTable::signalRearrangeVariable, this,
            &SkinPropertiesVariables::slotRearrangeVariable);
    connect(variablesTable, &VariablesTable::signalFindVariable, this, &SkinPropertiesVariables::slotFindVariable);
    connect(variablesTable, &VariablesTable::signalCutCopy, this, &SkinPropertiesVariables::slotCutCopy);
    connect(variablesTable, &VariablesTable::signalPaste, this, &SkinPropertiesVariables::slotPaste);
    auto controller = m_controller.toStrongRef();
    // Logic block edits need no work here and go straight to the controller. These connections are
    // made once, so they exist only if the controller is there when the panel is built.
    if (controller) {
        connect(variablesTable, &VariablesTable::signalCreateVariableLogicBlock, controller.data(),
                &FhSkinController::slotCreateVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalModifyVariableLogicBlock, controller.data(),
                &FhSkinController::slotModifyVariableLogicBlock);
        connect(variablesTable, &VariablesTable::signalRemoveVariableLogicBlock, controller.data(),
                &FhSkinController::slotRemoveVariableLogicBlock);
    }

    // This content belongs to another section of the panel, though this object fills it too.
    QWidget *f = m_panel->content(SkinProperties::SectionExternalFiles);
    auto *fl = static_cast<QVBoxLayout *>(f->layout());
    fl->setContentsMargins(0, 0, 0, 0);
    // The table gets the address of the model's own list, not a copy, so it may use it only while
    // the model lives. Without a model it gets null.
    externalFilesTable = new ExternalFilesTable(model ? &model->externalFiles : nullptr, f);
    fl->addWidget(externalFilesTable);
    fl->addSpacing(10);
    connect(externalFilesTable, &ExternalFilesTable::signalAddExternalFile, this,
            &SkinPropertiesVariables::slotAddExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalModifyExternalFile, this,
            &SkinPropertiesVariables::slotModifyExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRemoveExternalFile, this,
            &SkinPropertiesVariables::slotRemoveExternalFile);
    connect(externalFilesTable, &ExternalFilesTable::signalRearrangeExternalFile, this,
            &SkinPropertiesVariables::slotRearrangeExternalFile);
    // Both tables follow every change of the model, also those that come from undo or from other
    // parts of the editor.
    if (model) {
        connect(model.data(), &SkinModel2::changed, variablesTable, &VariablesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::changed, externalFilesTable, &ExternalFilesTable::slotUpdateEditTable);
        connect(model.data(), &SkinModel2::variableSelected, this, &SkinPropertiesVariables::slotSelectVariable);
    }

    // The project's custom properties that the skin has no variable for yet.
    auto *vl = static_cast<QVBoxLayout *>(v->layout());
    vl->setContentsMargins(0, 0, 0, 0);
    // Without a window the block is not built and customProperties stays null, which is why the
    // methods that use it test it first.
    if (m_window) {
        vl->addSpacing(10);
        auto *row = new QHBoxLayout;
        projectPropertiesLabel = new QLabel(tr("Project Properties:"), v);
        projectPropertiesInfo = new FhInfoIcon(
            tr("This table contains variables which were defined as properties in your project, but are not part "
               "of this skin yet."),
            QString(), QString(), v);
        row->addWidget(projectPropertiesLabel);
        row->addWidget(projectPropertiesInfo);
        row->addStretch();
        vl->addLayout(row);
        customProperties = new CustomPropertiesTable(
            m_model, model ? panoramaProjectFromWeak(model->owner) : QSharedPointer<HlvPanoramaProject>(), v);
        vl->addWidget(customProperties);
        connect(customProperties, &CustomPropertiesTable::signalChangeVisibility, this,
                &SkinPropertiesVariables::slotShowHideCustomProperties);
        auto *brow = new QHBoxLayout;
        addCustomProperties = plainButton(tr("Add Variables to Skin"), v);
        connect(addCustomProperties, &QPushButton::clicked, this, &SkinPropertiesVariables::slotAddCustPropVariables);
        brow->addWidget(addCustomProperties);
        brow->addStretch();
        vl->addLayout(brow);
        // Hidden at first, so an empty table with its label and button does not show before the
        // rows are known.
        for (QWidget *w : std::initializer_list<QWidget *>{projectPropertiesLabel, projectPropertiesInfo,
                                                          customProperties, addCustomProperties})
            w->hide();
        // The table may already list properties when it is built, so it
        // would not announce them; the block follows the rebuilt list.
        QTimer::singleShot(50, customProperties, [this] {
            customProperties->slotUpdateEditTable();
            slotShowHideCustomProperties();
        });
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

// Holds the controller with a strong pointer for the length of one call and does nothing if it is
// already gone. The macro is for the plain pass-through slots below and is undefined after them.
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
    // The variable's name is read below, so null ends here.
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
    // The order matters. The variables section belongs to the display without selected elements,
    // so the selection is cleared first and announced. The changed signal also rebuilds the
    // variables table, so the row is selected last, when the new rows are in place.
    model->deselectAll();
    emit model->changed();
    m_panel->header(SkinProperties::SectionVariables)->setExpanded(true, true);
    variablesTable->selectVariable(var);
}

// ---- project properties as skin variables ----

void SkinPropertiesVariables::updateProjectProperties(const SkinModel2SPtr &model)
{
    // Runs on every update of the panel, so the table is rebuilt only when the number of variables
    // has changed, for example from 4 to 5 after one was added from the list.
    if (customProperties && m_lastVariableCount != model->variables.size()) {
        m_lastVariableCount = int(model->variables.size());
        customProperties->slotUpdateEditTable();
        slotShowHideCustomProperties();
    }
}

void SkinPropertiesVariables::slotShowHideCustomProperties()
{
    if (!customProperties)
        return;
    // Label, info icon, table and button go together: with no row left there is nothing to add,
    // and the whole block disappears.
    const bool any = customProperties->visibleRowCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{projectPropertiesLabel, projectPropertiesInfo, customProperties,
                                                      addCustomProperties})
        w->setVisible(any);
}

void SkinPropertiesVariables::slotAddCustPropVariables()
{
    if (!customProperties)
        return;
    const QList<CustomProperty *> chosen = customProperties->getSelectedCustomProperties();
    // An empty choice gets a message instead of an empty undo step.
    if (chosen.isEmpty()) {
        FhAsker::warning(tr("Warning"),
                         tr("You first have to select the variables you want to add to the skin in the table above!"));
        return;
    }
    // Both pointers are taken before the macro opens and held to the end, so the macro that is
    // begun is also closed.
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!controller || !model)
        return;
    // One undo takes back all variables added by this click; the title only differs for one or
    // several.
    controller->slotBeginUndoMacro(chosen.size() == 1 ? tr("Add Custom Property Variable")
                                                      : tr("Add Custom Property Variables"));
    for (const CustomProperty *p : chosen) {
        // Each variable is a new object with the property's name, type, default value and
        // description, so later edits of the variable do not touch the project's property. It is
        // handed to the controller, and nothing here keeps or deletes it.
        auto *var = new SkinVariable;
        var->name = p->name;
        var->variableType = p->valueType;
        var->initValue = p->defaultValue;
        var->description = p->description;
        var->propertyType = p->propertyType;
        controller->slotCreateVariable(var);
    }
    controller->slotEndUndoMacro();
}

#pragma once
// The "Variables" and "External Files" sections: the skin's own lists,
// whose every edit goes to the controller with the list it changes.

#include "skinpropertiessection.h"

class CustomPropertiesTable;
class ExternalFilesTable;
class FhInfoIcon;
class QLabel;
class QPushButton;
class SkinVariable;
class VariablesTable;

class SkinPropertiesVariables : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesVariables(SkinProperties *panel, QWidget *content);
    void refresh(const SkinModel2SPtr &model) override;
    QList<SkinVariable *> selectedVariables() const;
    // Lists the project's custom properties the skin has no variable for yet.
    void updateProjectProperties(const SkinModel2SPtr &model);

    VariablesTable *variablesTable = nullptr;
    ExternalFilesTable *externalFilesTable = nullptr;
    QLabel *projectPropertiesLabel = nullptr;
    FhInfoIcon *projectPropertiesInfo = nullptr;
    CustomPropertiesTable *customProperties = nullptr;
    QPushButton *addCustomProperties = nullptr;

private:
    void slotCreateVariable(SkinVariable *var);
    void slotModifyVariable(SkinVariable *var, SkinVariable *modVar);
    void slotDeleteVariable(SkinVariable *var);
    void slotRearrangeVariable(int oldIndex, int newIndex);
    void slotDeleteAllVariables();
    void slotFindVariable(SkinVariable *var, bool rename);
    void slotSelectVariable(SkinVariable *var);
    void slotShowHideCustomProperties();
    void slotAddCustPropVariables();

    int m_lastVariableCount = -1;
};

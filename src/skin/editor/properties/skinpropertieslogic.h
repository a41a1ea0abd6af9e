#pragma once
// The logic-block buttons of the property panel: one beside each label of
// a property that a logic block may drive, with its icon showing whether
// the selection has a block and a warning for invalid variables; a click
// opens the logic editor for the active element.

#include "skinmodel2.h"

#include <QMap>
#include <QObject>
#include <QWeakPointer>

class FhSkinController;
class FhWarningIcon;
class QPushButton;
class SkinProperties;
class QWidget;

class SkinPropertiesLogic : public QObject
{
    Q_OBJECT
public:
    explicit SkinPropertiesLogic(SkinProperties *panel);

    // A button for the logic block of a property; `labelCell` puts one and
    // its warning icon beside the label and files them under the code.
    QPushButton *createButton();
    QWidget *labelCell(QWidget *label, int code);
    // Shows the selection's blocks and the active element's invalid ones.
    void update(const SkinModel2SPtr &model);

    // The buttons and their warning icons, by logic property code.
    QMap<int, QPushButton *> logicButtons;
    QMap<int, FhWarningIcon *> logicWarnings;

private:
    // The resource name of the icon (also kept on the button as "logicIcon").
    QString iconFile(int code) const;
    QIcon buttonIcon(int code) const;
    void slotLogic();
    void slotCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb);

    SkinProperties *m_panel = nullptr;
    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window = nullptr;
};

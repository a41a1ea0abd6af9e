#pragma once
// FhCustomPropertyEdits: custom property definitions and their values in nodes and hotspots.
// Callers hold it through the controller's customPropertyEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>

class FhPanoProjectController;

class FhCustomPropertyEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhCustomPropertyEdits(FhPanoProjectController &controller);

    void checkRemoveCustomProperty(QString nodeId, QString clipTitle, QString variableName);
    void slotCustomPropertiesAddProp(QString varName, int varType, QString description, int propType,
                                     QString defaultValue);
    void slotCustomPropertiesModifyProp(QString varName, QString newDescription, QString newDefaultValue,
                                        bool description);
    void slotCustomPropertiesModifyUserdataCustomProp(QString nodeId, QString varName, QString value);
    void slotCustomPropertiesDeleteProp(QString varName);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    FhPanoProjectController &m_controller;
};

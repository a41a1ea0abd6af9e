#pragma once
// FhPropertyEdits: the node and project property edits, and the copies of a property from
// one node to the other tour nodes.
// Callers hold it through the controller's propertyEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>
#include <functional>

class FhPanoInput;
class FhPanoProjectController;
class FhPanoramaElementHotspot;
class FhPanoramaElementPinnedMedia;
class FhProjectSettings;
class FhUserdata;
class FhViewingParameters;
class QUndoCommand;

class FhPropertyEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhPropertyEdits(FhPanoProjectController &controller);

    bool confirmCopyToTour(const FhPanoramaNodeList &selection, bool *selectedOnly);
    bool askCopyTarget(bool *cancelled);
    void showCopiedMessage(bool selectedOnly, const QString &what, bool plural);
    void showCopyReport(const QString &text);
    void slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput, PanoInputProperty editedProperty,
                         QString text);
    void slotModifyInputSet(FhPanoramaNodeSPtr node, FhPanoInput *editedInput, PanoInputPropertySet editedProperties,
                            QString text);
    void slotModifyViewingParameters(FhPanoramaNodeSPtr node, FhViewingParameters *editedViewingParameters,
                                     ViewingParametersProperty vpProp, QString text);
    void slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata);
    void slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text);
    void slotModifyProjectSettings(FhProjectSettings *modifiedSettings);
    void slotModifyProjectBgSound(FhPanoramaElementPinnedMedia *modifiedBgSound, QString text,
                                  PanoramaElementProperty editedProp);
    void slotCopyViewingParameterToTourNodes(FhPanoramaNodeSPtr node, FhViewingParameters *copyViewingParameters,
                                             ViewingParametersProperty vpProp, QString text);
    void slotCopyInputParameterToTourNodes(FhPanoramaNodeSPtr node, FhPanoInput *copyInputParameters,
                                           PanoInputProperty inputProp, QString text);
    void slotCopyUserdataToTourNodes(FhPanoramaNodeSPtr node, FhUserdata *copyUserdata, UserdataProperty userdataProp,
                                     QString text);
    void slotCopyBGSoundToTourNodes(FhPanoramaNodeSPtr node);
    void slotCopyBGSoundLevelToTourNodes(FhPanoramaNodeSPtr node);
    void slotCopyHotspotTarget(FhPanoramaElementHotspot *pointHs);
    void slotCustomPropertiesCopyUserdataCustomPropToTour(QString varName, QString value);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    // The nodes a copy to the tour reaches, in list order, without the source.
    FhPanoramaNodeList copyTargets(bool selectedOnly, const FhPanoramaNodeList &selection,
                                   const FhPanoramaNodeSPtr &source) const;
    // Asks whether the selected or all nodes take the copy, then edits every
    // target (the source left out) in one undo macro of the title for that
    // answer; false when the user declined. selectedOnly tells the answer.
    bool copyToTourNodes(const FhPanoramaNodeSPtr &source, const QString &selectedTitle, const QString &allTitle,
                         const std::function<void(const FhPanoramaNodeSPtr &)> &edit, bool *selectedOnly);
    // Asks all/selected, pushes one command per target in one macro, then reports.
    void copyParameterToTourNodes(const FhPanoramaNodeSPtr &node, const QString &text, bool plural,
                                  const std::function<QUndoCommand *(const FhPanoramaNodeSPtr &)> &makeCommand);
    QString userdataUndoText(const FhPanoramaNodeSPtr &node, const FhUserdata &edited) const;

    FhPanoProjectController &m_controller;
};

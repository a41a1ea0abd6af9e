#pragma once
// FhStreetViewEdits: Street View data of nodes and of the project, and link hotspots between
// downloaded Street View photos.
// Callers hold it through the controller's streetViewEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>

class FhPanoProjectController;
class FhPanoramaElementHotspot;
class FhPanoramaElementPointHotspot;
class HlvConfigPanoramaStreetviewLevel;
class QUndoCommand;

class FhStreetViewEdits
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhStreetViewEdits(FhPanoProjectController &controller);

    FhPanoramaElementPointHotspot *findLinkHotspot(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to);
    FhPanoramaElementHotspot *linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to);
    static double wrappedLinkPan(double degrees);
    void slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle);
    void slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle);
    void slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId);
    void slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId, QString newPlaceId);
    void slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex);
    void slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId);
    void slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                          QString newExternalPhotoId);
    void slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId);
    void slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId);
    void slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset);
    void slotStreetviewSetGoogleAccount(QString newAccountId);
    void slotStreetviewAddLevel(QString tag, QString title, double levelIndex);
    void slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex);
    void slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    void pushPlaceIdCommand(const FhPanoramaNodeSPtr &node, QUndoCommand *command, const QString &text,
                            const QString &placeTitle);

    FhPanoProjectController &m_controller;
};

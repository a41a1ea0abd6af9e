#pragma once
// FhElementEdits: the panorama element and output edits of a project; renaming a point
// hotspot renames the animation tracks that move it in the same undo step.
// Callers hold it through the controller's elementEdits(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QDomNode>
#include <QString>

class FhPanoProjectController;
class FhPanoramaElement;
class HlvConfigPanoramaOutputItem;

class FhElementEdits
{
public:
    explicit FhElementEdits(FhPanoProjectController &controller);

    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl,
                                   bool openProperties);
    void slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                   FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp);
    void slotRearrangePanoramaElements(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *rearrangeEl,
                                       int newIndex);
    void slotCreateOutput(HlvConfigPanoramaOutputItem *outputConfig, QDomNode node, QString text);
    void slotDeleteOutput(HlvConfigPanoramaOutputItem *outputConfig, QString text);
    void slotModifyOutput(HlvConfigPanoramaOutputItem *outputConfig, HlvConfigPanoramaOutputItem *modifiedOutputConfig,
                          int editedProperty, QString text);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    void renameHotspotTracks(const FhPanoramaNodeSPtr &node, const QString &oldId, const QString &newId);

    FhPanoProjectController &m_controller;
};

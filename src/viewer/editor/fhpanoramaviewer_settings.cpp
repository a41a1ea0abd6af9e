// The editor view's project hook.

#include "fhpanoramaviewer.h"
#include "fhdatafromvideo.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhvideopanocontrols.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDir>

void FhPanoramaViewer::projectChanged()
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    if (const FhPanoramaNodeSPtr node = p->currentNode(); node && node->config()) {
        if (HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter()) {
            setPan(vp->pan()->start());
            setTilt(vp->tilt()->start());
            setFov(vp->fov()->start(), false);
        }
    }
    // Poster frames are cached in this process's own temporary folder, so
    // another running instance keeps the frames it still shows.
    QDir folder(privateTempFolder());
    for (const QString &name : folder.entryList({QStringLiteral("halvoratemp_*.jpg")}, QDir::Files))
        folder.remove(name);
}

namespace {

// The active element when it is a point hotspot of that link type whose URL
// is the given one and whose title is still empty.
FhPanoramaElementHotspot *untitledActiveHotspot(const HlvPanoramaProjectSPtr &project, int linkType,
                                                const QString &url)
{
    if (!project)
        return nullptr;
    FhPanoramaElement *element = project->activePanoramaElement();
    if (!element || element->elementKind() != PanoramaElementPointHotspot)
        return nullptr;
    auto *hotspot = static_cast<FhPanoramaElementHotspot *>(element);
    if (hotspot->linkType() != linkType || hotspot->url() != url || !hotspot->title().isEmpty())
        return nullptr;
    return hotspot;
}

} // namespace

void FhPanoramaViewer::receiveTitleFromWebpage(QString title, QUrl url)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // A title the user typed is never replaced.
    if (FhPanoramaElementHotspot *hotspot = untitledActiveHotspot(p, 1, url.toString())) {
        hotspot->setTitle(title);
        emit p->activePanoramaElementEdited();
    }
}

void FhPanoramaViewer::receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value)
{
    if (dataItem != VideoDataTitle)
        return;
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (FhPanoramaElementHotspot *hotspot = untitledActiveHotspot(p, 5, id)) {
        hotspot->setTitle(value);
        emit p->activePanoramaElementEdited();
    }
}

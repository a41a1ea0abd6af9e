#pragma once
// FhHtmlMaps: the map elements of the skin and the images their scripts
// load: map ids and APIs resolved against the tour's list of maps, the
// levels of simple floor plans, floor plans laid over web maps, and map
// tiles of zoomable plans.

#include "fhprogress.h"

#include <QDir>
#include <QSharedPointer>
#include <QStringList>

class FhHtmlPanorama;
class HlvPanoramaProject;
class Skin;

class FhHtmlMaps
{
public:
    explicit FhHtmlMaps(FhHtmlPanorama &writer);

    // Turns the special map ids into list entries and automatic web map APIs
    // into Google or Leaflet.
    void resolveMapElements(const QSharedPointer<Skin> &document);
    void writeSimpleFloorplanImages(const QSharedPointer<HlvPanoramaProject> &project, const QDir &imageFolder,
                                    FhProgressSPtr progress);
    void writeFloorplanOverlays(const QSharedPointer<HlvPanoramaProject> &project, const QStringList &overlayIds,
                                const QDir &imageFolder);
    void writeTiledFloorplans(const QSharedPointer<HlvPanoramaProject> &project, const QDir &imageFolder,
                              FhProgressSPtr progress);

private:
    FhHtmlPanorama &m_writer;
};

/*
 * Stores a map or floor plan box in skin XML and reads it back, on top of what the rectangle layer
 * handles. After reading the settings that save writes, load checks whether the node still names a
 * map provider and, if so, converts that older form into a mapId. Without a live skin, load
 * changes nothing.
 */
#include "skinelementmap.h"

#include "fhasker.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementMap::SkinElementMap(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
    // Runs after the base constructor and so overrides its starting value; a copied map takes the
    // flag of its source instead.
    backgroundEnabled = false;
}

SkinElementMap::~SkinElementMap() = default;

int SkinElementMap::kind() const
{
    return SkinKind::Map;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementMap::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    // Replaces the rectangle kind that the base save has just written.
    writeElementKind(node, SkinKind::Map);
    node->setMapId(mapId);
    node->setIsFloorplan(isFloorplan);
    writeKeyword(node, "mapapi", SkinEnum::MapApi, mapApi);
    node->setMapInitZoom(mapInitZoom);
    node->setDisable3D(disable3D);
    node->setFractionalZoom(fractionalZoom);
    node->setMapControls(mapControls);
    node->setSimpleFloorplan(simpleFloorplan);
    node->setMapCenterNode(mapCenterNode);
    node->setMapSwitchFloorplans(mapSwitchFloorplans);
    node->setRadarEnabled(radarEnabled);
    node->setRadarColor(radarColor);
    node->setRadarSize(radarSize);
    node->setMarkerClustering(markerClustering);
    node->setMapMarkerCloneId(mapMarkerCloneId);
    writeKeyword(node, "mappinorder", SkinEnum::MapPinOrder, mapPinOrder);
    node->setApiKey(apiKey);
    node->setFloorplanAlignment(floorplanAlignment);
    node->setUnloadOnHide(unloadOnHide);
    node->setFloorplanOverlay(floorplanOverlay);
    node->setFloorplanOverlayAlpha(floorplanOverlayAlpha);
}

void SkinElementMap::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The strong pointer keeps the skin alive until load returns, also while the warning is shown.
    // If the skin is already gone, the element keeps the values it had.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    SkinElementRectangle::load(node, archive);
    mapId = node->mapId();
    isFloorplan = node->isFloorplan();
    mapApi = readKeyword(node, "mapapi", SkinEnum::MapApi, "autoapi", 99);
    mapInitZoom = node->mapInitZoom();
    disable3D = node->disable3D();
    fractionalZoom = node->fractionalZoom();
    mapControls = node->mapControls();
    simpleFloorplan = node->simpleFloorplan();
    mapCenterNode = node->mapCenterNode();
    mapSwitchFloorplans = node->mapSwitchFloorplans();
    radarEnabled = node->radarEnabled();
    radarColor = node->radarColor();
    radarSize = node->radarSize();
    markerClustering = node->markerClustering();
    mapMarkerCloneId = node->mapMarkerCloneId();
    mapPinOrder = readKeyword(node, "mappinorder", SkinEnum::MapPinOrder, "tourbrowser", 0);
    apiKey = node->apiKey();
    floorplanAlignment = node->floorplanAlignment();
    unloadOnHide = node->unloadOnHide();
    floorplanOverlay = node->floorplanOverlay();
    floorplanOverlayAlpha = node->floorplanOverlayAlpha();

    // Only nodes with a provider get past this check, and the steps after it may overwrite the
    // mapId read above.
    const QString provider = node->mapProvider();
    if (provider.isEmpty())
        return;
    if (s->showMessages)
        FhAsker::warning(SkinFileTexts::loadingSkinTitle(), SkinFileTexts::olderMapSettings());
    // Every provider but googlemap ends up as googleroadmap, whatever mapId or map type the node
    // holds.
    if (provider != QLatin1StringView("googlemap")) {
        mapId = QStringLiteral("googleroadmap");
        return;
    }
    const QString type = node->mapType();
    // A known type gets the google prefix, so hybrid becomes googlehybrid. Any other type, an
    // empty one included, matches nothing and leaves mapId as read from the node.
    for (const char *known : {"roadmap", "hybrid", "satellite", "terrain"}) {
        if (type == QLatin1StringView(known))
            mapId = QStringLiteral("google") + type;
    }
}

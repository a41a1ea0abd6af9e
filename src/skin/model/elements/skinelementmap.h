#pragma once
// The map element kind: a box showing the tour's map or floor plan with pins.

#include "skinelementrectangle.h"
#include "skinelementresizable.h"

// A web map or a floor plan.
class HlvConfigSkinElement;
class SkinZipArchive;

class SkinElementMap : public SkinElementRectangle
{
public:
    explicit SkinElementMap(SkinSPtr skin);
    SkinElementMap(const SkinElementMap &other) = default;
    ~SkinElementMap() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    QString mapId = QStringLiteral("googleroadmap"); // entry 0 of SkinMapType
    bool isFloorplan = false;
    int mapApi = 0; // SkinMapApi "googleapi"
    int mapInitZoom = -1;
    bool disable3D = false;
    bool fractionalZoom = false;
    bool mapControls = true;
    bool simpleFloorplan = true;
    bool mapCenterNode = false;
    bool mapSwitchFloorplans = true;
    bool radarEnabled = true;
    QColor radarColor{255, 0, 0};
    int radarSize = 250;
    bool markerClustering = false;
    QString mapMarkerCloneId;
    int mapPinOrder = 0; // SkinMapPinOrder "tourbrowser"
    QString apiKey;
    int floorplanAlignment = 0;
    bool unloadOnHide = true;
    QString floorplanOverlay;
    double floorplanOverlayAlpha = 1.0;
};

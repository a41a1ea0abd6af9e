#pragma once
// FhMap: one tour map or floor plan as a plain value, with its custom layers
// (FhMapLayer). The map panels fill one from their widgets, the map commands
// from the map's view; the record owns its layer records.

#include "fhmaplayer.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class FhConfigNode;
class HlvConfigPanoramaFloorplanItem;
class HlvConfigPanoramaFloorplans;

class FhMap
{
public:
    // Reads every field of the map; the Google key comes from the master's
    // floor plans view when one is given.
    void readFromConfig(HlvConfigPanoramaFloorplanItem *view, HlvConfigPanoramaFloorplans *floorplans = nullptr);
    // Appends one layer record per layer view of the map.
    void readLayers(HlvConfigPanoramaFloorplanItem *view);

    QString id;
    QString title;
    double north = 0.0;
    QString fileName;
    QString latitude;
    QString longitude;
    int anchorNodes = 0;
    double scale = 1.0;
    int outputFormat = 0;
    int outputQuality = 90;
    bool outputCrispEdges = false;
    QColor outputBackgroundColor;
    int mapProvider = 0;
    int mapStyle = 0;
    QString urlTemplate;
    int maxZoom = 0;
    bool useMultiLayer = false;
    QList<FhMapLayer> layers;
    QString mapKey;
    QString styleUrl;
    QString googleApiKey;
    QString googleCustomStyleCode;
    QStringList tags;
    QString limits;
};

// "mapprovider": 0 "default", 1 "googlemap", 2 "openstreetmap", 3 "mapquest",
// 4 "arcgis", 5 "mapbox", 6 "googlecustomstyle", 99 "custom"; other codes write nothing.
void writeMapProviderKey(FhConfigNode *view, int provider);
// "mapstyle": 0 "streets", 1 "outdoors", 2 "satellite", 3 "streetssatellite";
// other codes write nothing.
void writeMapStyleKey(FhConfigNode *view, int style);

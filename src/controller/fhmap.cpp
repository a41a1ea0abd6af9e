/*
 * Moves map settings between stored views and plain values. Reading fills an FhMap key by key,
 * with a default for many absent keys, then adds its layers and the Google key, which is kept
 * outside the map. Writing goes the other way for two settings, turning a numeric code into its
 * keyword through a table.
 */
#include "fhmap.h"

#include "hlvconfigpanoramafloorplans.h"

namespace {
struct Keyword
{
    int code;
    const char *text;
};

// The codes are matched by value and not by position, since they jump from 6 to 99.
const Keyword ProviderKeywords[] = {
    {0, "default"}, {1, "googlemap"}, {2, "openstreetmap"}, {3, "mapquest"},
    {4, "arcgis"}, {5, "mapbox"}, {6, "googlecustomstyle"}, {99, "custom"},
};
const Keyword StyleKeywords[] = {
    {0, "streets"}, {1, "outdoors"}, {2, "satellite"}, {3, "streetssatellite"},
};

// The table is taken by array reference so that its length is deduced. A code that is not in it
// leaves the key with its former value.
template <size_t N>
void writeKeyword(FhConfigNode *view, const char *key, const Keyword (&table)[N], int code)
{
    if (!view)
        return;
    for (const Keyword &k : table) {
        if (k.code == code) {
            view->setString(QByteArray(key), QString::fromLatin1(k.text));
            return;
        }
    }
}
} // namespace

void writeMapProviderKey(FhConfigNode *view, int provider)
{
    writeKeyword(view, "mapprovider", ProviderKeywords, provider);
}

void writeMapStyleKey(FhConfigNode *view, int style)
{
    writeKeyword(view, "mapstyle", StyleKeywords, style);
}

void FhMap::readFromConfig(HlvConfigPanoramaFloorplanItem *view, HlvConfigPanoramaFloorplans *floorplans)
{
    if (!view)
        return;
    id = view->getString("id");
    title = view->getString("floorplantitle");
    north = view->getDouble("floorplannorth", 0.0);
    fileName = view->getString("floorplanfilename");
    latitude = view->getString("floorplanlatitude");
    longitude = view->getString("floorplanlongitude");
    // An absent key reads as -1, which differs from the 0 of a fresh record; likewise an absent
    // scale reads as 0.0 and not 1.0.
    anchorNodes = view->getInt("floorplananchornodes", -1);
    scale = view->getDouble("floorplanscale", 0.0);
    outputFormat = view->getInt("floorplanoutputformat", 0);
    outputQuality = view->getInt("floorplanoutputquality", 90);
    outputCrispEdges = view->getBool("floorplanoutputcrispedges", false);
    outputBackgroundColor = view->getColor("floorplanoutputbackgroundcolor", QColor(Qt::white));
    mapProvider = view->mapProvider();
    mapStyle = view->mapStyle();
    // The stored template, not the one a multi-layer map shows.
    urlTemplate = view->getString("mapurltemplate", HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate);
    maxZoom = view->getInt("mapmaxzoom", 18);
    useMultiLayer = view->getBool("useMultiLayer", false);
    // readLayers() appends, so without this a record read twice would hold its layers twice.
    layers.clear();
    readLayers(view);
    mapKey = view->getString("mapkey");
    styleUrl = view->getString("styleurl");
    googleApiKey = floorplans ? floorplans->googleApiKey() : QString();
    googleCustomStyleCode = view->getString("googlecustomstylecode");
    // Empty parts are kept: "a||b" gives three tags, and an empty text gives a list with one empty
    // tag, not an empty list.
    tags = view->getString("floorplantags").split(QLatin1Char('|'), Qt::KeepEmptyParts);
    // The default stands for four empty parts between three separators.
    limits = view->getString("maplimits", QStringLiteral("|||"));
}

void FhMap::readLayers(HlvConfigPanoramaFloorplanItem *view)
{
    if (!view)
        return;
    for (HlvConfigPanoramaMapLayer *layer : view->mapLayers()) {
        FhMapLayer record;
        record.name = layer->name();
        record.templateOrStyle = layer->templateOrStyle();
        record.maxZoom = layer->maxZoom();
        layers.append(record);
    }
}

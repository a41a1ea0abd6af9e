#pragma once
// HlvConfigPanoramaFloorplanItem: one tour map, a floor plan image or a web
// map (see hlvconfigpanoramafloorplans.h).

#include "hlvconfigviewproperty.h"
#include <QList>
#include "hlvconfigpanoramamaplayer.h"

// One floor plan image or one web map.
class HlvConfigPanoramaFloorplanItem : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(title, setTitle, "floorplantitle", "")
    // "file" 1 (floor plan image), "web" 2 (web map), any other text 0.
    HLV_PROPERTY_CUSTOM_INT(type, setType)
    HLV_PROPERTY_STRING(floorplanFileName, setFloorplanFileName, "floorplanfilename", "")
    HLV_PROPERTY_DOUBLE(floorplanNorth, setFloorplanNorth, "floorplannorth", 0.0)
    HLV_PROPERTY_STRING(floorplanLatitude, setFloorplanLatitude, "floorplanlatitude", "")
    HLV_PROPERTY_STRING(floorplanLongitude, setFloorplanLongitude, "floorplanlongitude", "")
    HLV_PROPERTY_INT(floorplanAnchorNodes, setFloorplanAnchorNodes, "floorplananchornodes", -1)
    HLV_PROPERTY_DOUBLE(floorplanScale, setFloorplanScale, "floorplanscale", 0.0)
    HLV_PROPERTY_INT(floorplanOutputQuality, setFloorplanOutputQuality, "floorplanoutputquality", 90)
    HLV_PROPERTY_BOOL(floorplanOutputCrispEdges, setFloorplanOutputCrispEdges, "floorplanoutputcrispedges", false)
    HLV_PROPERTY_INT(floorplanOutputFormat, setFloorplanOutputFormat, "floorplanoutputformat", 0)
    HLV_PROPERTY_COLOR(floorplanOutputBackgroundColor, setFloorplanOutputBackgroundColor, "floorplanoutputbackgroundcolor", QColor(255, 255, 255))
    HLV_PROPERTY_STRING(floorplanTags, setFloorplanTags, "floorplantags", "")
    // Multi-layer maps read it from the layers (see mapUrlTemplate()).
    HLV_PROPERTY_CUSTOM_STRING(mapUrlTemplate, setMapUrlTemplate)
    HLV_PROPERTY_INT(mapMaxZoom, setMapMaxZoom, "mapmaxzoom", 18)
    HLV_PROPERTY_INT(useMultiLayer, setUseMultiLayer, "useMultiLayer", 0)
    HLV_PROPERTY_STRING(mapKey, setMapKey, "mapkey", "")
    HLV_PROPERTY_CUSTOM_STRING(styleUrl, setStyleUrl)
    HLV_PROPERTY_STRING(googleCustomStyleCode, setGoogleCustomStyleCode, "googlecustomstylecode", "")
    // Four numbers "lat|lng|lat|lng" as stored; parsed by mapLimits(bool*).
    Q_PROPERTY(QString mapLimits READ mapLimitsText WRITE setMapLimits)
    HLV_PROPERTY_DATETIME(lastModified, setLastModified, "lastmodified", HLV_EPOCH)
public:
    // Used when "mapurltemplate" is missing.
    static const QString DefaultMapUrlTemplate;
    // The smallest whole image of a simple floor plan fits this edge; the
    // writer and the map element's script count the levels from it.
    static constexpr int simpleLevelEdge = 1000;

    explicit HlvConfigPanoramaFloorplanItem(QDomNode node);
    ~HlvConfigPanoramaFloorplanItem() override;

    // "mapprovider": 0 default, 1 googlemap (also when missing), 2 openstreetmap,
    // 3 mapquest, 4 arcgis, 5 mapbox, 6 googlecustomstyle, 99 custom; else 0.
    int mapProvider() const;
    void setMapProvider(int provider);
    // "mapstyle": 0 streets (also when missing), 1 outdoors, 2 satellite,
    // 3 streetssatellite; else 0.
    int mapStyle() const;
    void setMapStyle(int style);
    // Google map type of the style, or of the first layer for multi-layer maps.
    QString googleMapType() const;
    // What the map shows: the style URL for Mapbox, else the URL template.
    QString mapSource() const;
    // The four limits; *ok false when the text is not four numbers in range,
    // in which case the result holds only the numbers accepted before that.
    QList<double> mapLimits(bool *ok) const;
    QString mapLimitsText() const;
    void setMapLimits(const QString &text);

    // Layer overrides of multi-layer maps, never stored (empty: first layer).
    QString shownLayerTemplate() const { return m_shownLayerTemplate; }
    void setShownLayerTemplate(const QString &text) { m_shownLayerTemplate = text; }
    QString shownLayerStyle() const { return m_shownLayerStyle; }
    void setShownLayerStyle(const QString &text) { m_shownLayerStyle = text; }
    QString shownLayerMapType() const { return m_shownLayerMapType; }
    void setShownLayerMapType(const QString &text) { m_shownLayerMapType = text; }

    // Size of the floor plan image in pixels, measured by its users; never stored.
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    void setImageSize(int width, int height);
    // Kept for the floor plan editor; the scale goes back to -1 on a new image size.
    int editorLevel() const { return m_editorLevel; }
    void setEditorLevel(int level) { m_editorLevel = level; }
    double editorScale() const { return m_editorScale; }
    void setEditorScale(double scale) { m_editorScale = scale; }

    QList<HlvConfigPanoramaMapLayer *> &mapLayers() { return m_mapLayers; }
    const QList<HlvConfigPanoramaMapLayer *> &mapLayers() const { return m_mapLayers; }
    HlvConfigPanoramaMapLayer *addMapLayer();
    // Detaches every layer element; the views leave the list but are not deleted.
    void removeAllMapLayers();

private:
    QString layerOverride(const QString &override) const;

    QList<HlvConfigPanoramaMapLayer *> m_mapLayers;
    QString m_shownLayerTemplate;
    QString m_shownLayerStyle;
    QString m_shownLayerMapType;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_editorLevel = 1;
    double m_editorScale = -1.0;
};

/*
 * Gives typed access to one floor plan or web map element and owns the views of its map layers,
 * collected at construction. The URL template, style URL and Google map type have two sources:
 * with useMultiLayer set they come from an override or the first layer, otherwise from the item's
 * own elements. Their setters and the style setter write the item's own elements in both modes, so
 * a value written while useMultiLayer is set shows up only after it is reset to 0.
 */
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigkeys.h"

#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigviewlist.h"
#include <QStringList>

namespace {
const char *const MapLayerTag = "maplayer";
using HlvConfigKeys::TypeKey;
using HlvConfigKeys::MapProviderKey;
using HlvConfigKeys::MapStyleKey;
using HlvConfigKeys::MapUrlTemplateKey;
using HlvConfigKeys::StyleUrlKey;
using HlvConfigKeys::MapLimitsKey;
} // namespace

HlvConfigPanoramaFloorplanItem::HlvConfigPanoramaFloorplanItem(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, MapLayerTag, m_mapLayers);
}

HlvConfigPanoramaFloorplanItem::~HlvConfigPanoramaFloorplanItem()
{
    // Only layers still in the list are deleted; those taken out by removeAllMapLayers() belong to
    // whoever kept them.
    qDeleteAll(m_mapLayers);
}

int HlvConfigPanoramaFloorplanItem::type() const
{
    const QString text = getString(TypeKey, QStringLiteral("file"));
    if (text == QLatin1String("file"))
        return FloorplanSourceFile;
    if (text == QLatin1String("web"))
        return FloorplanSourceWeb;
    // A stored text that is neither keyword gives 0, while a missing element has already become
    // "file" through the default above.
    return 0;
}

void HlvConfigPanoramaFloorplanItem::setType(int value)
{
    if (value == FloorplanSourceFile)
        setString(TypeKey, QStringLiteral("file"));
    else if (value == FloorplanSourceWeb)
        setString(TypeKey, QStringLiteral("web"));
    else
        setString(TypeKey, QString());
}

// The callers share this fallback because a layer has a single templateOrStyle text, which serves
// as URL template, style URL or map type depending on who asks.
QString HlvConfigPanoramaFloorplanItem::layerOverride(const QString &override) const
{
    // A set override wins over the layers. Without layers the empty override is returned, which
    // also keeps first() from running on an empty list.
    if (!override.isEmpty() || m_mapLayers.isEmpty())
        return override;
    return m_mapLayers.first()->templateOrStyle();
}

QString HlvConfigPanoramaFloorplanItem::mapUrlTemplate() const
{
    if (useMultiLayer() != 0)
        return layerOverride(m_shownLayerTemplate);
    return getString(MapUrlTemplateKey, DefaultMapUrlTemplate);
}

void HlvConfigPanoramaFloorplanItem::setMapUrlTemplate(const QString &value)
{
    setString(MapUrlTemplateKey, value);
}

QString HlvConfigPanoramaFloorplanItem::styleUrl() const
{
    if (useMultiLayer() != 0)
        return layerOverride(m_shownLayerStyle);
    return getString(StyleUrlKey, QString());
}

void HlvConfigPanoramaFloorplanItem::setStyleUrl(const QString &value)
{
    setString(StyleUrlKey, value);
}

QString HlvConfigPanoramaFloorplanItem::googleMapType() const
{
    if (useMultiLayer() != 0)
        return layerOverride(m_shownLayerMapType);
    // The MapStyle number is looked up in the GoogleMapType table, so both vocabularies have to
    // keep the same numbering.
    return enumKeyword(FhEnumTable::GoogleMapType, mapStyle());
}

int HlvConfigPanoramaFloorplanItem::mapProvider() const
{
    return getEnumProperty(*this, MapProviderKey, FhEnumTable::MapProvider, QStringLiteral("googlemap"),
                           MapProviderDefault);
}

void HlvConfigPanoramaFloorplanItem::setMapProvider(int provider)
{
    setEnumProperty(*this, MapProviderKey, FhEnumTable::MapProvider, provider);
}

int HlvConfigPanoramaFloorplanItem::mapStyle() const
{
    return getEnumProperty(*this, MapStyleKey, FhEnumTable::MapStyle, QStringLiteral("streets"), MapStyleStreets);
}

void HlvConfigPanoramaFloorplanItem::setMapStyle(int style)
{
    setEnumProperty(*this, MapStyleKey, FhEnumTable::MapStyle, style);
}

QString HlvConfigPanoramaFloorplanItem::mapSource() const
{
    return mapProvider() == MapProviderMapbox ? styleUrl() : mapUrlTemplate();
}

QString HlvConfigPanoramaFloorplanItem::mapLimitsText() const
{
    // The default splits into four empty fields, and an empty field is no number, so missing
    // limits parse as invalid with an empty list.
    return getString(MapLimitsKey, QStringLiteral("|||"));
}

void HlvConfigPanoramaFloorplanItem::setMapLimits(const QString &text)
{
    setString(MapLimitsKey, text);
}

QList<double> HlvConfigPanoramaFloorplanItem::mapLimits(bool *ok) const
{
    bool valid = false;
    QList<double> result;
    // Empty parts are kept so that fields hold their positions: "10||20|5" still has four parts
    // and fails at the second, leaving only 10 in the result.
    const QStringList parts = mapLimitsText().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() == 4) {
        valid = true;
        for (int i = 0; i < parts.size(); ++i) {
            const double v = parts.at(i).toDouble(&valid);
            if (!valid)
                break;
            // Fields 0 and 2 are latitudes, 1 and 3 longitudes.
            const double limit = (i % 2 == 0) ? 90.0 : 180.0;
            // The bounds themselves pass. "48|200|47|12" accepts 48, then stops at 200 because
            // field 1 may not exceed 180; the result is just 48 and valid is false.
            if (v > limit || v < -limit) {
                valid = false;
                break;
            }
            result.append(v);
        }
    }
    if (ok)
        *ok = valid;
    return result;
}

void HlvConfigPanoramaFloorplanItem::setImageSize(int width, int height)
{
    m_imageWidth = width;
    m_imageHeight = height;
    // Reset even when the size is unchanged, so a caller that sets the same size again also loses
    // the editor scale; the editor level stays.
    m_editorScale = -1.0;
}

HlvConfigPanoramaMapLayer *HlvConfigPanoramaFloorplanItem::addMapLayer()
{
    return HlvConfigViewList::add(this, MapLayerTag, m_mapLayers);
}

void HlvConfigPanoramaFloorplanItem::removeAllMapLayers()
{
    // Nothing is returned, so a caller that wants to keep the views has to copy mapLayers()
    // beforehand.
    HlvConfigViewList::detachAll(this, m_mapLayers);
}

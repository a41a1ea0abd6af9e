// The "map" elements: one per floor plan or web map of the master node.
#include "fhxmlpanorama.h"

#include "fhenumtables.h"
#include "fhfloorplansize.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "imagetiling.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

// Only the parser's error code counts; the parsed document is thrown away. Any well-formed JSON
// passes, whatever keys it holds, so this says nothing about whether the text is a usable map
// style.
bool parsesAsJson(const QString &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

// The text must be four numbers joined by "|". The first and third must lie within -90 to 90, the
// second and fourth within -180 to 180, bounds included. "47.1|8.2|47.9|9.5" passes, while
// "95|8|47|9" fails on its first number. How the two pairs lie to each other is not compared.
bool validMapLimits(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    // split() keeps empty parts, so an empty text gives one part and stops here, while "1|2||4"
    // gives four and fails at the number conversion below. The check also keeps the loop inside
    // the four-element array.
    if (parts.size() != 4)
        return false;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toDouble(&ok);
        if (!ok)
            return false;
    }
    // Each test is written as "inside the range", so a part that reads as "nan" makes its
    // comparisons false and is rejected too.
    return values[0] >= -90 && values[0] <= 90 && values[2] >= -90 && values[2] <= 90
        && values[1] >= -180 && values[1] <= 180 && values[3] >= -180 && values[3] <= 180;
}

// A provider number without a case of its own still gives a keyword, "default", so the attribute
// is never empty.
QString providerKeyword(int provider)
{
    switch (provider) {
    case MapProviderGoogleMap: return QStringLiteral("googlemap");
    case MapProviderOpenStreetMap: return QStringLiteral("openstreetmap");
    case MapProviderMapQuest: return QStringLiteral("mapquest");
    case MapProviderArcGis: return QStringLiteral("arcgis");
    case MapProviderMapbox: return QStringLiteral("mapbox");
    case MapProviderGoogleCustomStyle: return QStringLiteral("googlecustomstyle");
    case MapProviderCustom: return QStringLiteral("custom");
    default: return QStringLiteral("default");
    }
}

} // namespace

// QDomElement is a handle to a shared node, so appending to the by-value parent changes the
// caller's tree. Without a project, a master node, its config or its floor plans, nothing is
// added.
void FhXmlPanorama::writeMaps(FhPanoramaNodeSPtr masterNode, QDomElement parent)
{
    if (!m_project.toStrongRef() || !masterNode || !masterNode->config() || !masterNode->config()->floorplans())
        return;
    int index = 0;
    for (HlvConfigPanoramaFloorplanItem *item : masterNode->config()->floorplans()->floorplans()) {
        QDomElement map = m_document.createElement(QStringLiteral("map"));
        parent.appendChild(map);
        map.setAttribute(QStringLiteral("id"), item->id());
        // Files and web maps share one count, which starts at 0 and follows the order of the list.
        map.setAttribute(QStringLiteral("index"), index++);
        map.setAttribute(QStringLiteral("title"), item->title());
        const int type = item->type();
        // A type that is neither file nor web gets an empty text here, yet goes through the else
        // branch below and is measured like a file.
        map.setAttribute(QStringLiteral("type"), type == FloorplanSourceFile ? QStringLiteral("file")
                                                 : type == FloorplanSourceWeb ? QStringLiteral("web") : QString());
        if (type == FloorplanSourceWeb) {
            const int provider = item->mapProvider();
            const QString styleCode = item->googleCustomStyleCode();
            const bool multiLayer = item->useMultiLayer() != 0;
            // Only the keyword may change in the next two steps. The provider variable keeps the
            // item's own value, which the style list and the layer attributes are chosen by.
            int written = provider;
            // A plain Google map becomes a custom style one if its style code is valid JSON and it
            // has a single layer.
            if (written == MapProviderGoogleMap && !styleCode.isEmpty() && parsesAsJson(styleCode) && !multiLayer)
                written = MapProviderGoogleCustomStyle;
            // The way back: a custom style with no code, or with several layers, is written as
            // "googlemap". This cannot undo the step above, which needs a non-empty code and a
            // single layer.
            if (written == MapProviderGoogleCustomStyle && (styleCode.isEmpty() || multiLayer))
                written = MapProviderGoogleMap;
            map.setAttribute(QStringLiteral("mapprovider"), providerKeyword(written));
            map.setAttribute(QStringLiteral("googlecustomstylecode"), styleCode);
            static const QStringList googleStyles{QStringLiteral("roadmap"), QStringLiteral("terrain"),
                                                  QStringLiteral("satellite"), QStringLiteral("hybrid")};
            static const QStringList otherStyles{QStringLiteral("streets"), QStringLiteral("outdoors"),
                                                 QStringLiteral("satellite"), QStringLiteral("hybrid")};
            const bool google = provider == MapProviderGoogleMap || provider == MapProviderGoogleCustomStyle;
            // The item's style number is a position in the list, so the order of both lists
            // matters: 1 is "terrain" for Google and "outdoors" for the others. value() gives an
            // empty text for a number outside the list.
            map.setAttribute(QStringLiteral("mapstyle"), (google ? googleStyles : otherStyles).value(item->mapStyle()));
            const QString urlTemplate = item->getString("mapurltemplate", HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate);
            // The template and its zoom limit are written together, and only for a single-layer
            // map; a multi-layer map carries its templates or styles in the joined lists below.
            if (!multiLayer && !urlTemplate.isEmpty()) {
                map.setAttribute(QStringLiteral("mapurltemplate"), urlTemplate);
                map.setAttribute(QStringLiteral("mapmaxzoom"), item->mapMaxZoom());
            }
            if (multiLayer && !item->mapLayers().isEmpty()) {
                // Three parallel lists: entry n of each belongs to the same layer, so every layer
                // must add to all of them.
                QStringList names, values, zooms;
                int number = 1;
                for (HlvConfigPanoramaMapLayer *layer : item->mapLayers()) {
                    QString name = layer->name();
                    // The number counts named layers as well, so an unnamed layer after one named
                    // "Roads" becomes "Layer 2" in the untranslated text.
                    if (name.isEmpty())
                        name = QStringLiteral("%1 %2").arg(QCoreApplication::translate("Custom Maps", "Layer")).arg(number);
                    ++number;
                    names.append(name);
                    values.append(layer->templateOrStyle());
                    zooms.append(QString::number(layer->maxZoom()));
                }
                const QString sep = QStringLiteral("|");
                // The provider picks the attribute names. Zoom limits are written for custom maps
                // only, and every provider other than custom and Mapbox uses the Google names.
                if (provider == MapProviderCustom) {
                    map.setAttribute(QStringLiteral("customlayernames"), names.join(sep));
                    map.setAttribute(QStringLiteral("customlayerurltemplates"), values.join(sep));
                    map.setAttribute(QStringLiteral("customlayermaxzooms"), zooms.join(sep));
                } else if (provider == MapProviderMapbox) {
                    map.setAttribute(QStringLiteral("mapboxlayernames"), names.join(sep));
                    map.setAttribute(QStringLiteral("mapboxlayerstyleurls"), values.join(sep));
                } else {
                    map.setAttribute(QStringLiteral("googlelayernames"), names.join(sep));
                    map.setAttribute(QStringLiteral("googlelayerstyles"), values.join(sep));
                }
            }
            // The style address goes out only together with a key.
            if (!item->mapKey().isEmpty()) {
                map.setAttribute(QStringLiteral("mapkey"), item->mapKey());
                map.setAttribute(QStringLiteral("styleurl"), item->getString("styleurl"));
            }
            // Limits that fail the check leave the attribute out altogether.
            const QString limits = item->mapLimitsText();
            if (validMapLimits(limits))
                map.setAttribute(QStringLiteral("maplimits"), limits);
        } else {
            // From the picture as it is now, whether or not a window showed
            // the plan or a skin's map tiles it.
            FhFloorplanSize::measure(*m_project.toStrongRef(), *item);
            // Must come after measure(), which brings the item's size up to date; the zoom level
            // count below is worked out from the same two values.
            map.setAttribute(QStringLiteral("width"), item->imageWidth());
            map.setAttribute(QStringLiteral("height"), item->imageHeight());
            // The item keeps only the measured size; the count is the floor-plan
            // tiler's, by the same rule.
            map.setAttribute(QStringLiteral("zoomlevels"),
                             int(ImageTiling::mapLevels(QSize(item->imageWidth(), item->imageHeight())).size()));
            // Format 0 is written as jpg and any other as png, but crisp edges need exactly format
            // 1: format 2 with the option on gives png and crispedges 0.
            const int format = item->floorplanOutputFormat();
            map.setAttribute(QStringLiteral("tileformat"), format != 0 ? QStringLiteral("png") : QStringLiteral("jpg"));
            map.setAttribute(QStringLiteral("crispedges"), format == 1 && item->floorplanOutputCrispEdges() ? 1 : 0);
            const QColor background = item->floorplanOutputBackgroundColor();
            // Red, green and blue are 0 to 255, while alpha is a fraction from 0 to 1, taken at
            // single precision before it is turned into text.
            map.setAttribute(QStringLiteral("bgcolor"), QStringLiteral("rgba(%1, %2, %3, %4)")
                                                            .arg(background.red()).arg(background.green())
                                                            .arg(background.blue()).arg(shortest(double(float(background.alphaF())))));
            // Set only for a fully transparent colour; an alpha of 1 out of 255 already gives 0.
            map.setAttribute(QStringLiteral("transparent"), background.alpha() == 0 ? 1 : 0);
            map.setAttribute(QStringLiteral("floorplannorth"), g6(item->floorplanNorth()));
        }
    }
}

// The tile sources of the map element's script: web maps from Google,
// OpenStreetMap, OpenTopoMap, Mapbox or a template of the tour data.

#include "jsmaptilesources.h"
#include "fhtext.h"
#include "jsformat.h"

// One set of hosts for the whole program, created on first use and returned by reference, so a
// change made through it affects all code generated afterwards.
JsMapTileSources::TileHosts &JsMapTileSources::tileHosts()
{
    static TileHosts hosts;
    return hosts;
}

// The end of a getTileUrl body, which must already have declared urlString. At zoom 3 and tile 4,
// 2 the part '{z}/{x}/{y}' becomes '3/4/2'. A JavaScript replace with a text pattern changes the
// first match alone, so each placeholder may occur once. Nothing may follow, as the last line
// returns.
QStringList JsMapTileSources::tileUrlPlaceholderCode()
{
    return {QStringLiteral("urlString = urlString.replace('{s}', 'a');"), QStringLiteral("urlString = urlString.replace('{z}', zoom);"),
            QStringLiteral("urlString = urlString.replace('{x}', coord.x);"), QStringLiteral("urlString = urlString.replace('{y}', coord.y);"),
            QStringLiteral("return urlString;")};
}

// Has no quotes of its own: the callers place it inside a single-quoted JavaScript string.
QString JsMapTileSources::hostLiteral(const QString &host)
{
    return QStringLiteral("https://") + jsLiteralText(host);
}

// `style` is a JavaScript expression such as layerStyle, not a style's name, and is joined in when
// the page runs, as is the map key. The {z}, {x} and {y} stay in the result for the map code to
// fill.
QString JsMapTileSources::mapboxStyleUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/styles/v1/mapbox/' + %2 + '-v11/tiles/256/{z}/{x}/{y}@2x?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Here `style` must yield the owner and the style together, as they follow 'styles/' in a user
// style's address.
QString JsMapTileSources::mapboxUserStyleUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/styles/v1/' + %2 + '/tiles/256/{z}/{x}/{y}@2x?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Without "/256" the address asks for the larger tiles, and the options match that: 512 pixels
// cover two tiles in each direction, so the layer must ask one zoom level lower, 4 at map zoom 5.
// The result ends in a semicolon and so closes a statement.
QString JsMapTileSources::mapboxStyleTileLayerExpression(const QString &style)
{
    QString url = mapboxStyleUrlExpression(style);
    url.remove(QStringLiteral("/256"));
    return QStringLiteral("L.tileLayer(") + url + QStringLiteral(", { tileSize: 512, zoomOffset: -1 });");
}

QString JsMapTileSources::mapboxUserStyleTileLayerExpression(const QString &style)
{
    return QStringLiteral("L.tileLayer(") + mapboxUserStyleUrlExpression(style) + QStringLiteral(",{});");
}

QString JsMapTileSources::mapboxRasterUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/v4/mapbox.' + %2 + '/{z}/{x}/{y}@2x.png?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Begins with a plus sign because it is appended to a JavaScript text expression; zoom 3 and tile
// 4, 2 give '/3/4/2.png'.
QString JsMapTileSources::googleTilePath()
{
    return QStringLiteral(" + '/' + zoom + '/' + coord.x + '/' + coord.y + '.png'");
}

// `head` must open the object literal and `tail` close it. A comma follows getTileUrl, so the
// members come directly after it.
QStringList JsMapTileSources::imageMapType(const QString &head, const QStringList &tileBody, const QStringList &members, const QString &tail)
{
    QStringList lines;
    lines << head << QStringLiteral("\tgetTileUrl: function(coord, zoom) {") << indentLines(tileBody, 2) << QStringLiteral("\t},")
          << indentLines(members, 1) << tail;
    return lines;
}

// Both arguments are put in as JavaScript expressions, so a fixed name has to bring its own
// quotes.
QStringList JsMapTileSources::typeMembers(const QString &maxZoom, const QString &name)
{
    return {QStringLiteral("maxZoom: %1,").arg(maxZoom), QStringLiteral("tileSize: new google.maps.Size(256, 256),"), QStringLiteral("name: %1").arg(name)};
}

// Writes the script that registers one Google map type for each layer, offers them in a drop-down
// and shows the first. `urls`, `names` and `maxZooms` are keys of mapDetails, whose lists are read
// by the same layerIndex when the page runs.
QStringList JsMapTileSources::googleLayerListCode(const QString &me, const QString &urls, const QString &names, const QString &maxZooms,
                                                  int provider)
{
    const QString u = QStringLiteral("mapDetails['%1']").arg(urls);
    const QString n = QStringLiteral("mapDetails['%1']").arg(names);
    QStringList loop;
    if (provider == ProviderMapbox || provider == ProviderCustom) {
        const QString prefix = provider == ProviderMapbox ? QStringLiteral("mapbox") : QStringLiteral("custom");
        loop << QStringLiteral("var mapTypeId = '%1' + layerIndex;").arg(prefix) << QStringLiteral("mapTypeIds.push(mapTypeId);");
        QStringList tile;
        QString maxZoom;
        if (provider == ProviderMapbox) {
            // Runs for each tile, on a local copy of the style. Plain names go to the raster or
            // the standard address; a 'mapbox:' style is cut after 'styles/', whose length is the
            // 7, leaving 'owner/style'.
            tile << QStringLiteral("var layerStyle = %1[layerIndex];").arg(u) << QStringLiteral("var urlString;")
                 << QStringLiteral("if (!layerStyle.startsWith('mapbox:')) {")
                 << QStringLiteral("\tif (layerStyle == 'satellite') {")
                 << QStringLiteral("\t\turlString = %1;").arg(mapboxRasterUrlExpression(QStringLiteral("layerStyle")))
                 << QStringLiteral("\t} else {")
                 << QStringLiteral("\t\turlString = %1;").arg(mapboxStyleUrlExpression(QStringLiteral("layerStyle"))) << QStringLiteral("\t}")
                 << QStringLiteral("} else {") << QStringLiteral("\tlayerStyle = layerStyle.slice(layerStyle.indexOf('styles/') + 7);")
                 << QStringLiteral("\turlString = %1;").arg(mapboxUserStyleUrlExpression(QStringLiteral("layerStyle"))) << QStringLiteral("}");
            maxZoom = QStringLiteral("18");
        } else {
            tile << QStringLiteral("var urlString = %1[layerIndex];").arg(u);
            maxZoom = QStringLiteral("parseInt(mapDetails['%1'][layerIndex])").arg(maxZooms);
        }
        tile << tileUrlPlaceholderCode();
        loop << imageMapType(QStringLiteral("%1.fhMap.mapTypes.set(mapTypeId, new google.maps.ImageMapType({").arg(me), tile,
                             typeMembers(maxZoom, QStringLiteral("%1[layerIndex]").arg(n)), QStringLiteral("}));"));
    } else {
        // For other providers the entry itself decides: with a slash it is a tile address and gets
        // its own type, 'custom0' for the first layer; without one, as 'roadmap', it is used
        // directly as a map type id.
        QStringList tile;
        tile << QStringLiteral("var urlString = layerStyle;") << tileUrlPlaceholderCode();
        loop << QStringLiteral("let layerStyle = %1[layerIndex];").arg(u) << QStringLiteral("if (layerStyle.indexOf('/') != -1) {")
             << QStringLiteral("\tvar mapTypeId = 'custom' + layerIndex;") << QStringLiteral("\tmapTypeIds.push(mapTypeId);")
             << indentLines(imageMapType(QStringLiteral("%1.fhMap.mapTypes.set(mapTypeId, new google.maps.ImageMapType({").arg(me), tile,
                                         typeMembers(QStringLiteral("19"), QStringLiteral("%1[layerIndex]").arg(n)), QStringLiteral("}));")),
                            1)
             << QStringLiteral("} else {") << QStringLiteral("\tmapTypeIds.push(layerStyle);") << QStringLiteral("}");
    }
    QStringList lines;
    // `let` keeps each getTileUrl on its own layer.
    lines << QStringLiteral("var mapTypeIds = [];") << QStringLiteral("for (let layerIndex = 0; layerIndex < %1.length; layerIndex++) {").arg(u)
          << indentLines(loop, 1) << QStringLiteral("}") << QStringLiteral("%1.fhMap.setOptions({").arg(me)
          << QStringLiteral("\tmapTypeControl: true,") << QStringLiteral("\tmapTypeControlOptions: {")
          << QStringLiteral("\t\tstyle: google.maps.MapTypeControlStyle.DROPDOWN_MENU,") << QStringLiteral("\t\tmapTypeIds: mapTypeIds")
          << QStringLiteral("\t}") << QStringLiteral("});") << QStringLiteral("%1.fhMap.setMapTypeId(mapTypeIds[0]);").arg(me);
    return lines;
}

// The Leaflet counterpart creates each layer once and collects them by name for the layer control.
// Names must differ, since a repeated one replaces the earlier layer in custMaps.
QStringList JsMapTileSources::leafletLayerListCode(const QString &me, const QString &urls, const QString &names, const QString &maxZooms,
                                                   int provider)
{
    const QString u = QStringLiteral("mapDetails['%1']").arg(urls);
    const QString n = QStringLiteral("mapDetails['%1']").arg(names);
    const QString m = QStringLiteral("mapDetails['%1']").arg(maxZooms);
    QStringList loop;
    if (provider == ProviderMapbox) {
        // The same choice of style as for Google, but made once per layer. Leaflet fills {z}, {x}
        // and {y} itself, so no placeholder code is added.
        loop << QStringLiteral("var layerStyle = %1[layerIndex];").arg(u) << QStringLiteral("var custMap;")
             << QStringLiteral("if (!layerStyle.startsWith('mapbox:')) {") << QStringLiteral("\tif (layerStyle == 'satellite') {")
             << QStringLiteral("\t\tcustMap = L.tileLayer(%1, {});").arg(mapboxRasterUrlExpression(QStringLiteral("layerStyle")))
             << QStringLiteral("\t} else {") << QStringLiteral("\t\tcustMap = ") + mapboxStyleTileLayerExpression(QStringLiteral("layerStyle"))
             << QStringLiteral("\t}") << QStringLiteral("} else {")
             << QStringLiteral("\tlayerStyle = layerStyle.slice(layerStyle.indexOf('styles/') + 7);")
             << QStringLiteral("\tcustMap = ") + mapboxUserStyleTileLayerExpression(QStringLiteral("layerStyle")) << QStringLiteral("}");
    } else {
        loop << QStringLiteral("var custMap = L.tileLayer(%1[layerIndex], { maxZoom: parseInt(%2[layerIndex])});").arg(u, m);
    }
    loop << QStringLiteral("custMaps[%1[layerIndex]] = custMap;").arg(n) << QStringLiteral("if (layerIndex == 0) firstCustMap = custMap;");
    QStringList lines;
    lines << QStringLiteral("var custMaps = {};") << QStringLiteral("var firstCustMap;")
          << QStringLiteral("for (var layerIndex = 0; layerIndex < %1.length; layerIndex++) {").arg(u) << indentLines(loop, 1)
          << QStringLiteral("}") << QStringLiteral("var overlayMaps = {};")
          << QStringLiteral("L.control.layers(custMaps, overlayMaps).addTo(%1.fhMap);").arg(me)
          << QStringLiteral("firstCustMap.addTo(%1.fhMap);").arg(me);
    // The map's zoom limit follows the chosen layer, found by its name: picking the second name
    // gives index 1 in the list of limits. Mapbox layers are created without a limit of their own
    // and skip this.
    if (provider != ProviderMapbox)
        lines << QStringLiteral("%1.fhMap.on('baselayerchange', function(event) {").arg(me)
              << QStringLiteral("\t%1.fhMap.setMaxZoom(%2[%3.indexOf(event.name)]);").arg(me, m, n) << QStringLiteral("});");
    return lines;
}

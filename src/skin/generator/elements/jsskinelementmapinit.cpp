// fhInitMap of the library-drawn maps and the tile sources it draws from:
// web maps from Google, OpenStreetMap, OpenTopoMap, Mapbox or a template of
// the tour data, floor plans from the tiles the output cuts below "maptiles".

#include "jsskinelementmap.h"

#include "fhgeometry.h"
#include "fhimage.h"
#include "fhtext.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "skinelementrectangle.h"

#include <QFileInfo>

#include <algorithm>

// One set of hosts for the whole process, created on the first call and handed out as a mutable
// reference. A change made through it shows up in script generated afterwards; script already
// generated keeps the old host text.
JsSkinElementMap::TileHosts &JsSkinElementMap::tileHosts()
{
    static TileHosts hosts;
    return hosts;
}

// Returns bare text without quotes, since the callers put it inside a single-quoted string of
// their own. Without a scope an empty folder is passed on instead of reading through a null
// pointer.
QString JsSkinElementMap::imagePathLiteral() const
{
    const QString folder = scope ? scope->imageFolder : QString();
    return jsLiteralText(folder);
}

// ---- tile sources ------------------------------------------------------------

QStringList JsSkinElementMap::tileUrlPlaceholderCode()
{
    // Tail of a getTileUrl body for Google, which hands over coord and zoom and leaves the filling
    // of the template to the function. The code before it must have declared urlString, and
    // nothing may follow because it ends in a return. With zoom 3 and coord (4, 2),
    // '{s}/{z}/{x}/{y}' becomes 'a/3/4/2'. Leaflet fills the placeholders itself, so its branches
    // do without these lines.
    return {QStringLiteral("urlString = urlString.replace('{s}', 'a');"), QStringLiteral("urlString = urlString.replace('{z}', zoom);"),
            QStringLiteral("urlString = urlString.replace('{x}', coord.x);"), QStringLiteral("urlString = urlString.replace('{y}', coord.y);"),
            QStringLiteral("return urlString;")};
}

// The host is stored without a scheme; this adds it. The result goes between single quotes that
// the caller writes.
static QString hostLiteral(const QString &host)
{
    return QStringLiteral("https://") + jsLiteralText(host);
}

// `style` is a script expression, not a style name: it lands outside the quotes and is evaluated
// in the browser. A layerStyle of 'streets' gives
// '.../mapbox/streets-v11/tiles/256/{z}/{x}/{y}@2x' plus the key from mapDetails. The braces stay
// in the text for Leaflet or the placeholder lines to fill.
QString JsSkinElementMap::mapboxStyleUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/styles/v1/mapbox/' + %2 + '-v11/tiles/256/{z}/{x}/{y}@2x?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Here the expression must yield the part of a style URL after 'styles/', that is owner and style
// id together, so neither the 'mapbox/' folder nor the '-v11' suffix is added. Callers cut that
// part out before they use this URL.
QString JsSkinElementMap::mapboxUserStyleUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/styles/v1/' + %2 + '/tiles/256/{z}/{x}/{y}@2x?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Without the '/256' segment the URL asks for 512 pixel tiles. One such tile covers the area of
// four 256 pixel tiles, so Leaflet has to request one level less than the map shows: at map zoom
// 14 the offset of -1 asks for level 13. The URL edit, tileSize and zoomOffset belong together;
// changing one alone puts the tiles at the wrong scale. The returned text is a full statement end,
// semicolon included.
QString JsSkinElementMap::mapboxStyleTileLayerExpression(const QString &style)
{
    QString url = mapboxStyleUrlExpression(style);
    url.remove(QStringLiteral("/256"));
    return QStringLiteral("L.tileLayer(") + url + QStringLiteral(", { tileSize: 512, zoomOffset: -1 });");
}

// Ends with a semicolon like its sibling for named styles, so callers append it straight after an
// assignment and add nothing.
QString JsSkinElementMap::mapboxUserStyleTileLayerExpression(const QString &style)
{
    return QStringLiteral("L.tileLayer(") + mapboxUserStyleUrlExpression(style) + QStringLiteral(",{});");
}

// The 'satellite' style takes this path instead of the styles path, which is why the emitted code
// tests for that name before it picks a URL.
QString JsSkinElementMap::mapboxRasterUrlExpression(const QString &style)
{
    return QStringLiteral("'%1/v4/mapbox.' + %2 + '/{z}/{x}/{y}@2x.png?access_token=' + mapDetails[\"mapkey\"]")
        .arg(hostLiteral(tileHosts().mapbox), style);
}

// Begins with a plus sign because it continues a quoted host that is already closed. For zoom 3
// and coord (4, 2) it adds '/3/4/2.png'.
static QString googleTilePath()
{
    return QStringLiteral(" + '/' + zoom + '/' + coord.x + '/' + coord.y + '.png'");
}

// One Google image map type: getTileUrl from `tileBody`, then the members.
static QStringList imageMapType(const QString &head, const QStringList &tileBody, const QStringList &members, const QString &tail)
{
    // `tileBody` runs with coord and zoom in reach and has to return the URL itself. `tail` must
    // close exactly what `head` opened: '}));' after a mapTypes.set call, '});' after a plain
    // assignment. The comma after getTileUrl is already written, so `members` needs at least one
    // entry and brings its own separators.
    QStringList lines;
    lines << head << QStringLiteral("\tgetTileUrl: function(coord, zoom) {") << indentLines(tileBody, 2) << QStringLiteral("\t},")
          << indentLines(members, 1) << tail;
    return lines;
}

// Both arguments are pasted in as script expressions, so a fixed zoom is passed as 18 and a
// looked-up one as a parseInt call. A literal name would have to bring its own quotes. The name
// comes last and carries no comma.
static QStringList typeMembers(const QString &maxZoom, const QString &name)
{
    return {QStringLiteral("maxZoom: %1,").arg(maxZoom), QStringLiteral("tileSize: new google.maps.Size(256, 256),"), QStringLiteral("name: %1").arg(name)};
}

// `urls`, `names` and `maxZooms` are keys of arrays in mapDetails that run in parallel: entry 2 of
// each describes the same layer. `maxZooms` is read for the custom provider alone, so the other
// callers pass an empty string. The emitted lines use mapDetails and fhMap, so they must come
// after the map has been constructed.
QStringList JsSkinElementMap::googleLayerListCode(const QString &urls, const QString &names, const QString &maxZooms, int provider) const
{
    const QString me = QStringLiteral("me._") + elementId();
    const QString u = QStringLiteral("mapDetails['%1']").arg(urls);
    const QString n = QStringLiteral("mapDetails['%1']").arg(names);
    QStringList loop;
    // For these two providers every entry is a tile source, so each gets its own image map type,
    // with ids such as 'mapbox0' and 'mapbox1'. The emitted `var mapTypeId` is the same
    // function-wide variable that fhInitMap tests for its provider. After the loop it holds an id
    // with an index, which equals none of the provider names compared further down, so no second
    // provider block runs.
    if (provider == ProviderMapbox || provider == ProviderCustom) {
        const QString prefix = provider == ProviderMapbox ? QStringLiteral("mapbox") : QStringLiteral("custom");
        loop << QStringLiteral("var mapTypeId = '%1' + layerIndex;").arg(prefix) << QStringLiteral("mapTypeIds.push(mapTypeId);");
        QStringList tile;
        QString maxZoom;
        if (provider == ProviderMapbox) {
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
            // The entry is the URL template itself; its zoom limit comes from the parallel array
            // and is parsed to a number, as the map type needs one.
            tile << QStringLiteral("var urlString = %1[layerIndex];").arg(u);
            maxZoom = QStringLiteral("parseInt(mapDetails['%1'][layerIndex])").arg(maxZooms);
        }
        // Shared ending of both bodies: whichever form set urlString, the placeholders are filled
        // and the URL returned here.
        tile << tileUrlPlaceholderCode();
        loop << imageMapType(QStringLiteral("%1.fhMap.mapTypes.set(mapTypeId, new google.maps.ImageMapType({").arg(me), tile,
                             typeMembers(maxZoom, QStringLiteral("%1[layerIndex]").arg(n)), QStringLiteral("}));"));
    } else {
        // The Google list may mix built-in types with tile templates, and a slash tells them
        // apart. From ['roadmap', '{z}/{x}/{y}'] the first is pushed as it stands, while the
        // second is registered as 'custom1', so mapTypeIds ends up as ['roadmap', 'custom1'].
        QStringList tile;
        tile << QStringLiteral("var urlString = layerStyle;") << tileUrlPlaceholderCode();
        loop << QStringLiteral("let layerStyle = %1[layerIndex];").arg(u) << QStringLiteral("if (layerStyle.indexOf('/') != -1) {")
             << QStringLiteral("\tvar mapTypeId = 'custom' + layerIndex;") << QStringLiteral("\tmapTypeIds.push(mapTypeId);")
             << indentLines(imageMapType(QStringLiteral("%1.fhMap.mapTypes.set(mapTypeId, new google.maps.ImageMapType({").arg(me), tile,
                                         typeMembers(QStringLiteral("19"), QStringLiteral("%1[layerIndex]").arg(n)), QStringLiteral("}));")),
                            1)
             << QStringLiteral("} else {") << QStringLiteral("\tmapTypeIds.push(layerStyle);") << QStringLiteral("}");
    }
    // The loop has to finish before setOptions, because the menu is built from the collected ids,
    // and a type must be registered before it can be drawn. The first entry of the list is the one
    // shown at the start.
    QStringList lines;
    // `let` keeps each getTileUrl on its own layer.
    lines << QStringLiteral("var mapTypeIds = [];") << QStringLiteral("for (let layerIndex = 0; layerIndex < %1.length; layerIndex++) {").arg(u)
          << indentLines(loop, 1) << QStringLiteral("}") << QStringLiteral("%1.fhMap.setOptions({").arg(me)
          << QStringLiteral("\tmapTypeControl: true,") << QStringLiteral("\tmapTypeControlOptions: {")
          << QStringLiteral("\t\tstyle: google.maps.MapTypeControlStyle.DROPDOWN_MENU,") << QStringLiteral("\t\tmapTypeIds: mapTypeIds")
          << QStringLiteral("\t}") << QStringLiteral("});") << QStringLiteral("%1.fhMap.setMapTypeId(mapTypeIds[0]);").arg(me);
    return lines;
}

// Leaflet counterpart of googleLayerListCode with the same parallel arrays. It builds one tile
// layer per entry, offers them in a layer control under their names and puts the first on the map.
// A plain `var` index is enough here, since each layer is created inside its own pass and no later
// callback reads the index.
QStringList JsSkinElementMap::leafletLayerListCode(const QString &urls, const QString &names, const QString &maxZooms, int provider) const
{
    const QString me = QStringLiteral("me._") + elementId();
    const QString u = QStringLiteral("mapDetails['%1']").arg(urls);
    const QString n = QStringLiteral("mapDetails['%1']").arg(names);
    const QString m = QStringLiteral("mapDetails['%1']").arg(maxZooms);
    QStringList loop;
    // The same three-way choice of URL as in the Google list, but here it yields finished layers.
    // The helper expressions for named and user styles bring their own semicolon; the raster line
    // writes its own.
    if (provider == ProviderMapbox) {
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
    // custMaps is keyed by display name, so two layers with the same name would share one entry
    // and the later one would win. firstCustMap is remembered apart from it, as the start layer is
    // chosen by position and not by name.
    loop << QStringLiteral("custMaps[%1[layerIndex]] = custMap;").arg(n) << QStringLiteral("if (layerIndex == 0) firstCustMap = custMap;");
    QStringList lines;
    lines << QStringLiteral("var custMaps = {};") << QStringLiteral("var firstCustMap;")
          << QStringLiteral("for (var layerIndex = 0; layerIndex < %1.length; layerIndex++) {").arg(u) << indentLines(loop, 1)
          << QStringLiteral("}") << QStringLiteral("var overlayMaps = {};")
          << QStringLiteral("L.control.layers(custMaps, overlayMaps).addTo(%1.fhMap);").arg(me)
          << QStringLiteral("firstCustMap.addTo(%1.fhMap);").arg(me);
    // The zoom limit differs between custom layers, so it is set again whenever the user switches:
    // the event brings the layer's name, its position in the names array finds the limit. Mapbox
    // is left out because its caller passes no key for a limits array.
    if (provider != ProviderMapbox)
        lines << QStringLiteral("%1.fhMap.on('baselayerchange', function(event) {").arg(me)
              << QStringLiteral("\t%1.fhMap.setMaxZoom(%2[%3.indexOf(event.name)]);").arg(me, m, n) << QStringLiteral("});");
    return lines;
}

// ---- overlay floor plan ----------------------------------------------------------

JsSkinElementMap::FloorplanOverlay JsSkinElementMap::floorplanOverlay() const
{
    // Every early return below hands back an empty name, which initMapCode takes as "draw no
    // overlay". hasProject is set on its own, so a caller can tell a missing project from a
    // project without a usable plan.
    FloorplanOverlay overlay;
    const SkinElementMap *map = mapElement();
    if (!map || !scope)
        return overlay;
    // The shared pointer is held in a local so that the project cannot go away while the raw
    // pointers taken from it are in use.
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project)
        return overlay;
    overlay.hasProject = true;
    if (map->floorplanOverlay.isEmpty())
        return overlay;
    HlvConfigPanoramaFloorplanItem *plan = project->floorplanById(map->floorplanOverlay);
    if (!plan)
        return overlay;
    const QString fileName = plan->floorplanFileName();
    FhFloorplanGeoReference reference;
    reference.latitude = plan->floorplanLatitude();
    reference.longitude = plan->floorplanLongitude();
    reference.scale = plan->floorplanScale();
    reference.north = plan->floorplanNorth();
    // Position is kept as text, and an empty text means that the plan was never placed on the map.
    // A value of "0" passes, since the equator and the zero meridian are real positions.
    if (fileName.isEmpty() || reference.latitude.isEmpty() || reference.longitude.isEmpty())
        return overlay;
    // Only the header: the corners need the size, never the pixels.
    FhImageMeta image;
    if (!image.loadMetadata(project->expandFilename(fileName, true)) || image.isEmpty())
        return overlay;
    reference.width = image.width();
    reference.height = image.height();
    // Only the base name is kept, cut at its first dot and not its last: 'house.v2.tif' gives
    // 'house', then '.jpg' or '.png' by the plan's output format. The name is filled in after the
    // last early return, so a name that is not empty also means that the bounds are set.
    QString base = QFileInfo(fileName).fileName();
    const int dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    overlay.name = base + (plan->floorplanOutputFormat() != 0 ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    // All four corners are converted because a plan turned against north can have its northernmost
    // or westernmost point at any of them. For a 1000 by 500 picture these are (0,0), (1000,0),
    // (0,500) and (1000,500). The result is the upright box around the turned plan.
    const QList<QPointF> corners{{0, 0}, {double(reference.width), 0}, {0, double(reference.height)}, {double(reference.width), double(reference.height)}};
    bool first = true;
    for (const QPointF &corner : corners) {
        const FhGeoPosition geo = floorplanToGeo(corner.x(), corner.y(), reference);
        // The first corner seeds all four sides. Starting from the zeros of the struct would pull
        // the box to the equator: for corners between latitude 48.1 and 48.2 the minimum would
        // stay 0.
        if (first) {
            overlay.north = overlay.south = geo.latitude();
            overlay.east = overlay.west = geo.longitude();
            first = false;
        }
        overlay.north = std::max(overlay.north, geo.latitude());
        overlay.south = std::min(overlay.south, geo.latitude());
        overlay.east = std::max(overlay.east, geo.longitude());
        overlay.west = std::min(overlay.west, geo.longitude());
    }
    return overlay;
}

// ---- fhInitMap -----------------------------------------------------------------

static QString fixed(double value, int decimals)
{
    // The 'f' format never switches to an exponent, and QString::number writes a decimal point
    // whatever the locale, so the result can be pasted into script. fixed(48.2, 8) gives
    // 48.20000000; the eighth decimal of a degree is about a millimetre on the ground.
    return QString::number(value, 'f', decimals);
}

// Writes fhInitMap as one script function. The library is settled here, while generating, so the
// output holds either Google or Leaflet calls. The kind of map is settled in the browser, so both
// the web and the floor plan branch are emitted for the chosen library. Valid for map elements
// only, as `map` is read without a null test.
QStringList JsSkinElementMap::initMapCode() const
{
    const SkinElementMap *map = mapElement();
    // The same script object is the div the library draws into and the holder of the fh... state,
    // which is why it appears both as an argument and as an owner of properties below.
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    const FloorplanOverlay overlay = floorplanOverlay();
    // Applies to the web branches alone; the floor plan branches draw the plan from tiles.
    // overlayUrl is put together in any case, but is used only when this is true.
    const bool withOverlay = overlay.hasProject && !overlay.name.isEmpty();
    const QString overlayUrl = QStringLiteral("basePath + '%1/%2'").arg(imagePathLiteral(), jsLiteralText(overlay.name));
    // -1 stands for "not set" and opens web maps at zoom 14; every other value is taken as it is.
    const QString webZoom = QString::number(map->mapInitZoom == -1 ? 14 : map->mapInitZoom);
    // Filled in two rounds. This arg call replaces the two lowest markers, folder and map div, and
    // leaves %3 to %5. Each branch then supplies its own names for zoom, column and row, since
    // Google calls them zoom and coord.x, and Leaflet coords.z and coords.x. Level 12, column 3,
    // row 5 ends in '/12/3_5.' plus the tile format.
    const QString tileUrl = QStringLiteral("basePath + '%1/maptiles/' + %2.fhMapId + '/' + %3 + '/' + %4 + '_' + %5 + '.' + mapDetails['tileformat']")
                                .arg(imagePathLiteral(), me);
    const bool hasTemplate = markerTemplate() != nullptr;
    const QString radarUpdate = QStringLiteral("%1.fhRadar.update();").arg(me);

    QStringList body;
    // Common start for both libraries. The early returns leave the function before fhMapNotLoaded
    // is cleared, so the map still counts as not loaded after them. gps is the node's latitude and
    // longitude on a web map, but its coordinates on this very plan on a floor plan.
    body << QStringLiteral("var mapType = player.getMapType(%1.fhMapId);").arg(me)
         << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me) << QStringLiteral("if (%1.fhMapId == '') return;").arg(me)
         << QStringLiteral("if (%1.fhMapId.startsWith('google') && Object.keys(mapDetails).length === 0) return;").arg(me)
         << QStringLiteral("if (mapType == 'file') {") << QStringLiteral("\t%1.style.backgroundColor = mapDetails['bgcolor'];").arg(me)
         << QStringLiteral("\t%1.fhFloorplanNorth = mapDetails['floorplannorth'];").arg(me) << QStringLiteral("} else {")
         << QStringLiteral("\t%1.style.backgroundColor = '#fff';").arg(me) << QStringLiteral("}") << QStringLiteral("var gps;")
         << QStringLiteral("if (player.getMapType(%1.fhMapId) == 'web') {").arg(me) << QStringLiteral("\tgps = player.getNodeLatLng();")
         << QStringLiteral("} else {") << QStringLiteral("\tgps = player.getNodeMapCoords(null, %1.fhMapId);").arg(me) << QStringLiteral("}");
    // fhLastZoom is -1 until a zoom has been remembered. This line has to run before initZoom is
    // worked out: on a first call with keepZoom set, -1 would otherwise become the start zoom.
    // With a remembered 17 and a default of 14, keepZoom true opens at 17 and false at 14.
    const QString zoomDefault = QStringLiteral("if (%1.fhLastZoom == -1) %1.fhLastZoom = %2;").arg(me, webZoom);
    const QString zoomInit = QStringLiteral("var initZoom = keepZoom ? %1.fhLastZoom : %2;").arg(me, webZoom);
    // Opens an if block that each web branch fills and closes itself. The four limits are in the
    // order north, east, south, west.
    const QString limits = QStringLiteral("if (mapDetails.hasOwnProperty('maplimits') && (mapDetails['maplimits'].length == 4)) {");
    // The last entry has no comma, so these lines must stay at the end of the options object.
    const QStringList fixedOptions{QStringLiteral("fullscreenControl: false,"), QStringLiteral("mapTypeControl: false,"),
                                   QStringLiteral("streetViewControl: false,"), QStringLiteral("gestureHandling: 'greedy'")};

    if (google) {
        // Without the Google script nothing can be drawn, so the function leaves with
        // fhMapNotLoaded untouched. A position counts as known when at least one of its two values
        // is not zero: [0, 12.5] is used, while [0, 0] or an empty array falls back to the last
        // known position.
        body << QStringLiteral("if ((typeof google !== 'object') || (typeof google.maps !== 'object')) return;")
             << QStringLiteral("if ((gps.length>=2) && ((gps[0]!=0) || (gps[1]!=0))) {")
             << QStringLiteral("\tactiveNodeLatLng = new google.maps.LatLng(gps[0], gps[1]);") << QStringLiteral("} else {")
             << QStringLiteral("\tactiveNodeLatLng = new google.maps.LatLng(%1.fhLastLat, %1.fhLastLng);").arg(me) << QStringLiteral("}");
        QStringList web;
        // The four built-in ids map to Google's own types. For every other map the provider name
        // itself becomes the mapTypeId, and the provider blocks further down compare against it.
        web << QStringLiteral("var mapTypeId;") << QStringLiteral("if (%1.fhMapId == 'googleroadmap') {").arg(me)
            << QStringLiteral("\tmapTypeId = google.maps.MapTypeId.ROADMAP;") << QStringLiteral("} else if (%1.fhMapId == 'googlehybrid') {").arg(me)
            << QStringLiteral("\tmapTypeId = google.maps.MapTypeId.HYBRID;")
            << QStringLiteral("} else if (%1.fhMapId == 'googlesatellite') {").arg(me) << QStringLiteral("\tmapTypeId = google.maps.MapTypeId.SATELLITE;")
            << QStringLiteral("} else if (%1.fhMapId == 'googleterrain') {").arg(me) << QStringLiteral("\tmapTypeId = google.maps.MapTypeId.TERRAIN;")
            << QStringLiteral("} else {") << QStringLiteral("\tmapTypeId = mapDetails['mapprovider'];") << QStringLiteral("}") << zoomDefault
            << zoomInit << QStringLiteral("var mapOptions = {") << QStringLiteral("\tzoom: initZoom,");
        if (map->disable3D)
            web << QStringLiteral("\ttilt: 0,");
        web << QStringLiteral("\tcenter: activeNodeLatLng,") << QStringLiteral("\tmapTypeId: mapTypeId,");
        if (!map->mapControls)
            web << QStringLiteral("\tdisableDefaultUI: true,");
        // The restriction is added to mapOptions before the map is constructed, because the
        // constructor reads the options. The limits go through parseFloat, so they may arrive as
        // text.
        web << indentLines(fixedOptions, 1) << QStringLiteral("};") << limits << QStringLiteral("\tmapOptions.restriction = {")
            << QStringLiteral("\t\tstrictBounds: false,") << QStringLiteral("\t\tlatLngBounds: {")
            << QStringLiteral("\t\t\tnorth: parseFloat(mapDetails['maplimits'][0]),") << QStringLiteral("\t\t\teast: parseFloat(mapDetails['maplimits'][1]),")
            << QStringLiteral("\t\t\tsouth: parseFloat(mapDetails['maplimits'][2]),") << QStringLiteral("\t\t\twest: parseFloat(mapDetails['maplimits'][3])")
            << QStringLiteral("\t\t}") << QStringLiteral("\t};") << QStringLiteral("}")
            << QStringLiteral("%1.fhMap = new google.maps.Map(%1, mapOptions);").arg(me);
        // Providers.
        web << QStringLiteral("if (mapTypeId == 'googlecustomstyle') {")
            << QStringLiteral("\tvar styledMapType = new google.maps.StyledMapType(JSON.parse(mapDetails['googlecustomstylecode']), {name: 'Styled Map'});")
            << QStringLiteral("\t%1.fhMap.mapTypes.set('styled_map', styledMapType);").arg(me)
            << QStringLiteral("\t%1.fhMap.setMapTypeId('styled_map');").arg(me) << QStringLiteral("}");
        // With a layer list the map gets a type menu; without one the style in mapDetails is taken
        // as a Google map type id.
        web << QStringLiteral("if (mapTypeId == 'googlemap') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('googlelayerstyles')) {")
            << indentLines(googleLayerListCode(QStringLiteral("googlelayerstyles"), QStringLiteral("googlelayernames"), QString(), ProviderGoogle), 2)
            << QStringLiteral("\t} else {") << QStringLiteral("\t\t%1.fhMap.setMapTypeId(mapDetails['mapstyle']);").arg(me) << QStringLiteral("\t}")
            << QStringLiteral("}");
        const TileHosts &hosts = tileHosts();
        // Google calls this for each tile, and the style is read from mapDetails at that moment.
        // The full path is joined on directly, so no placeholders need filling.
        QStringList osmTile;
        osmTile << QStringLiteral("if (mapDetails['mapstyle'] == 'streets') {")
                << QStringLiteral("\treturn '%1'").arg(hostLiteral(hosts.openStreetMap)) + googleTilePath() + QLatin1Char(';')
                << QStringLiteral("} else if (mapDetails['mapstyle'] == 'outdoors') {")
                << QStringLiteral("\treturn '%1'").arg(hostLiteral(hosts.openTopoMap)) + googleTilePath() + QLatin1Char(';') << QStringLiteral("}");
        // The type is registered under the same id that mapOptions already named as mapTypeId, so
        // no setMapTypeId call has to follow. The zoom limit is an expression worked out in the
        // browser: 17 for 'outdoors', otherwise 18, the same values the Leaflet branch uses.
        web << QStringLiteral("if (mapTypeId == 'openstreetmap') {")
            << indentLines(imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('openstreetmap', new google.maps.ImageMapType({").arg(me), osmTile,
                                        typeMembers(QStringLiteral("(mapDetails['mapstyle'] == 'outdoors') ? 17 : 18"), QStringLiteral("mapDetails['title']")),
                                        QStringLiteral("}));")),
                           1)
            << QStringLiteral("}");
        QStringList mapboxTile;
        // An empty styleurl means a style chosen by name. Otherwise the text after 'styles/' is
        // cut out, as in the layer list, and goes to the user style URL.
        mapboxTile << QStringLiteral("var urlString;") << QStringLiteral("if (mapDetails['styleurl'] == '') {")
                   << QStringLiteral("\tif (mapDetails['mapstyle'] == 'satellite') {")
                   << QStringLiteral("\t\turlString = %1;").arg(mapboxRasterUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
                   << QStringLiteral("\t} else {")
                   << QStringLiteral("\t\turlString = %1;").arg(mapboxStyleUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
                   << QStringLiteral("\t}") << QStringLiteral("} else {") << QStringLiteral("\tvar styleurlstring = mapDetails['styleurl'];")
                   << QStringLiteral("\tstyleurlstring = styleurlstring.slice(styleurlstring.indexOf('styles/') + 7);")
                   << QStringLiteral("\turlString = %1;").arg(mapboxUserStyleUrlExpression(QStringLiteral("styleurlstring"))) << QStringLiteral("}")
                   << tileUrlPlaceholderCode();
        // A list of layers replaces the single type. googleLayerListCode then selects its first
        // entry itself, whereas the single form relies on the id 'mapbox' from mapOptions.
        web << QStringLiteral("if (mapTypeId == 'mapbox') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('mapboxlayerstyleurls')) {")
            << indentLines(googleLayerListCode(QStringLiteral("mapboxlayerstyleurls"), QStringLiteral("mapboxlayernames"), QString(), ProviderMapbox), 2)
            << QStringLiteral("\t} else {")
            << indentLines(imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('mapbox', new google.maps.ImageMapType({").arg(me), mapboxTile,
                                        typeMembers(QStringLiteral("18"), QStringLiteral("mapDetails['title']")), QStringLiteral("}));")),
                           2)
            << QStringLiteral("\t}") << QStringLiteral("}");
        // The single custom source works like an entry of the list, with the template and the zoom
        // limit read straight from mapDetails instead of from arrays.
        QStringList customTile;
        customTile << QStringLiteral("var urlString = mapDetails['mapurltemplate'];") << tileUrlPlaceholderCode();
        web << QStringLiteral("if (mapTypeId == 'custom') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('customlayerurltemplates')) {")
            << indentLines(googleLayerListCode(QStringLiteral("customlayerurltemplates"), QStringLiteral("customlayernames"),
                                               QStringLiteral("customlayermaxzooms"), ProviderCustom),
                           2)
            << QStringLiteral("\t} else {")
            << indentLines(imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('custom', new google.maps.ImageMapType({").arg(me), customTile,
                                        typeMembers(QStringLiteral("mapDetails['mapmaxzoom']"), QStringLiteral("mapDetails['title']")), QStringLiteral("}));")),
                           2)
            << QStringLiteral("\t}") << QStringLiteral("}");
        // Google takes the bounds by side name, so the order of the four values matters only for
        // the matching of the markers. The overlay is kept in fhFloorplanOverlay on the map div
        // and is not clickable, so clicks go through to the map.
        if (withOverlay) {
            web << QStringLiteral("var overlayBounds = {north: %1, south: %2, east: %3, west: %4};")
                       .arg(fixed(overlay.north, 8), fixed(overlay.south, 8), fixed(overlay.east, 8), fixed(overlay.west, 8))
                << QStringLiteral("%1.fhFloorplanOverlay = new google.maps.GroundOverlay(%2, overlayBounds, {clickable: false, opacity: %3});")
                       .arg(me, overlayUrl, fixed(map->floorplanOverlayAlpha, 3))
                << QStringLiteral("%1.fhFloorplanOverlay.setMap(%1.fhMap);").arg(me);
        }
        // Marker clones are laid out by the skin: let them follow the map.
        if (hasTemplate)
            web << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'idle', function() {").arg(me)
                << QStringLiteral("\tme.updateSize(%1);").arg(me) << QStringLiteral("});");
        // The radar is updated on zoom changes, and the listener can be attached only once fhMap
        // exists.
        if (map->radarEnabled)
            web << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'zoom_changed', function() {").arg(me)
                << QStringLiteral("\t") + radarUpdate << QStringLiteral("});");
        // Plan levels are shifted up by FloorplanZoomOffset, so the coarsest level is the map's
        // minimum zoom. With 4 zoomlevels the map runs from the offset to the offset plus 3. The
        // number needs an arg call of its own, as the form with several arguments takes strings
        // only.
        QStringList file;
        file << QStringLiteral("if (%1.fhLastZoom == -1) %1.fhLastZoom = %2;").arg(me).arg(FloorplanZoomOffset)
             << QStringLiteral("var initZoom = keepZoom ? %1.fhLastZoom : %2;").arg(me).arg(FloorplanZoomOffset) << QStringLiteral("var mapOptions = {")
             << QStringLiteral("\tbackgroundColor: mapDetails['bgcolor'],") << QStringLiteral("\tzoom: initZoom,")
             << QStringLiteral("\tminZoom: %1,").arg(FloorplanZoomOffset)
             << QStringLiteral("\tmaxZoom: %1 + (mapDetails['zoomlevels'] - 1),").arg(FloorplanZoomOffset)
             << QStringLiteral("\tcenter: activeNodeLatLng,");
        if (!map->mapControls)
            file << QStringLiteral("\tdisableDefaultUI: true,");
        QStringList planTile;
        // fhTileAvailable guards each request; null tells Google that there is no tile at this
        // place, so nothing is fetched outside the plan.
        planTile << QStringLiteral("if (%1.fhTileAvailable(coord.x, coord.y, zoom)) {").arg(me)
                 << QStringLiteral("\treturn ") + tileUrl.arg(QStringLiteral("zoom"), QStringLiteral("coord.x"), QStringLiteral("coord.y")) + QLatin1Char(';')
                 << QStringLiteral("} else {") << QStringLiteral("\treturn null;") << QStringLiteral("}");
        // The order counts: the map is constructed, the tile type is registered under the map id
        // and then selected by it. The plan's size in degrees is calculated before the listeners
        // are attached that call fhCheckBounds on every move of the centre.
        file << indentLines(fixedOptions, 1) << QStringLiteral("};") << QStringLiteral("%1.fhMap = new google.maps.Map(%1, mapOptions);").arg(me)
             << imageMapType(QStringLiteral("var customMapType = new google.maps.ImageMapType({"), planTile,
                             {QStringLiteral("tileSize: new google.maps.Size(256, 256),"), QStringLiteral("minZoom: %1,").arg(FloorplanZoomOffset),
                              QStringLiteral("maxZoom: %1 + mapDetails['zoomlevels'],").arg(FloorplanZoomOffset), QStringLiteral("name: mapDetails['title']")},
                             QStringLiteral("});"))
             << QStringLiteral("%1.fhMap.mapTypes.set(%1.fhMapId, customMapType);").arg(me)
             << QStringLiteral("%1.fhMap.setMapTypeId(%1.fhMapId);").arg(me) << QStringLiteral("%1.fhCalculateFloorplanDimInDeg(mapDetails);").arg(me)
             << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'center_changed', function() {").arg(me)
             << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me) << QStringLiteral("});")
             << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'zoom_changed', function() {").arg(me)
             << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me);
        // Goes into the zoom_changed listener that is still open at this point; the closing line
        // follows below. The bounds are checked before the radar is updated.
        if (map->radarEnabled)
            file << QStringLiteral("\t") + radarUpdate;
        file << QStringLiteral("});");
        body << QStringLiteral("if (mapType == 'web') {") << indentLines(web, 1) << QStringLiteral("} else if (mapType == 'file') {")
             << indentLines(file, 1) << QStringLiteral("}");
    } else {
        // Same rule as in the Google branch for what counts as a known position, with a Leaflet
        // object as the result.
        body << QStringLiteral("if ((gps.length>=2) && ((gps[0]!=0) || (gps[1]!=0))) {")
             << QStringLiteral("\tactiveNodeLatLng = L.latLng(gps[0], gps[1]);") << QStringLiteral("} else {")
             << QStringLiteral("\tactiveNodeLatLng = L.latLng(%1.fhLastLat, %1.fhLastLng);").arg(me) << QStringLiteral("}");
        QStringList web;
        // The limit depends on the source: 17 for the 'outdoors' style of OpenStreetMap, 18 for
        // the rest, and for a custom source its own value, which overrides the first two.
        web << zoomDefault << zoomInit
            << QStringLiteral("var maxZoom = ((mapDetails['mapprovider'] == 'openstreetmap') && (mapDetails['mapstyle'] == 'outdoors')) ? 17 : 18;")
            << QStringLiteral("if (mapDetails['mapprovider'] == 'custom') maxZoom = mapDetails['mapmaxzoom'];") << QStringLiteral("var mapOptions = {")
            << QStringLiteral("\tzoom: initZoom,");
        // Lets the map rest on fifths of a zoom level, such as 14.2, where Leaflet would otherwise
        // snap to whole levels.
        if (map->fractionalZoom)
            web << QStringLiteral("\tzoomSnap: 0.2,");
        // The limits are applied after setView because getBoundsZoom needs a live map. Leaflet
        // accepts any two opposite corners, so north-east and south-west will do. The minimum zoom
        // is one below the level at which the limits fit: if they fit at 9, the user can zoom out
        // to 8.
        web << (map->mapControls ? QStringLiteral("\tzoomControl: true,") : QStringLiteral("\tzoomControl: false,"))
            << QStringLiteral("\tmaxBoundsViscosity: 1.0,") << QStringLiteral("\tattributionControl: false,") << QStringLiteral("\tmaxZoom: maxZoom")
            << QStringLiteral("};") << QStringLiteral("%1.fhMap = L.map(%1, mapOptions).setView(activeNodeLatLng, initZoom);").arg(me) << limits
            << QStringLiteral("\tvar maxBounds = [[parseFloat(mapDetails['maplimits'][0]), parseFloat(mapDetails['maplimits'][1])], "
                              "[parseFloat(mapDetails['maplimits'][2]), parseFloat(mapDetails['maplimits'][3])]];")
            << QStringLiteral("\t%1.fhMap.setMaxBounds(maxBounds);").arg(me)
            << QStringLiteral("\t%1.fhMap.setMinZoom(%1.fhMap.getBoundsZoom(maxBounds) - 1);").arg(me) << QStringLiteral("}");
        const TileHosts &hosts = tileHosts();
        // Leaflet fills {z}, {x} and {y} itself, so the templates are passed whole. The note code
        // at the end walks the layers on the map and so has to come after these addTo calls.
        // fhTilesIn counts loaded tiles: an error shows the note while the count is 0, the first
        // loaded tile hides it, and later errors leave it hidden. The note ignores the pointer, so
        // the map below it can still be dragged.
        web << QStringLiteral("if (mapDetails['mapprovider'] == 'openstreetmap') {") << QStringLiteral("\tif (mapDetails['mapstyle'] == 'streets') {")
            << QStringLiteral("\t\tL.tileLayer('%1/{z}/{x}/{y}.png', {}).addTo(%2.fhMap);").arg(hostLiteral(hosts.openStreetMapSubdomains), me)
            << QStringLiteral("\t} else if (mapDetails['mapstyle'] == 'outdoors') {")
            << QStringLiteral("\t\tL.tileLayer('%1/{z}/{x}/{y}.png', {}).addTo(%2.fhMap);").arg(hostLiteral(hosts.openTopoMapSubdomains), me)
            << QStringLiteral("\t}") << QStringLiteral("} else if (mapDetails['mapprovider'] == 'mapbox') {")
            << QStringLiteral("\tif (mapDetails.hasOwnProperty('mapboxlayerstyleurls')) {")
            << indentLines(leafletLayerListCode(QStringLiteral("mapboxlayerstyleurls"), QStringLiteral("mapboxlayernames"), QString(), ProviderMapbox), 2)
            << QStringLiteral("\t} else {") << QStringLiteral("\t\tvar styleUrl = mapDetails['styleurl'];") << QStringLiteral("\t\tvar layer;")
            << QStringLiteral("\t\tif (styleUrl == '') {") << QStringLiteral("\t\t\tif (mapDetails['mapstyle'] == 'satellite') {")
            << QStringLiteral("\t\t\t\tlayer = L.tileLayer(%1, {});").arg(mapboxRasterUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
            << QStringLiteral("\t\t\t} else {")
            << QStringLiteral("\t\t\t\tlayer = ") + mapboxStyleTileLayerExpression(QStringLiteral("mapDetails[\"mapstyle\"]"))
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t} else {")
            << QStringLiteral("\t\t\tstyleUrl = styleUrl.slice(styleUrl.indexOf('styles/') + 7);")
            << QStringLiteral("\t\t\tlayer = ") + mapboxUserStyleTileLayerExpression(QStringLiteral("styleUrl")) << QStringLiteral("\t\t}")
            << QStringLiteral("\t\tlayer.addTo(%1.fhMap);").arg(me) << QStringLiteral("\t}")
            << QStringLiteral("} else if (mapDetails['mapprovider'] == 'custom') {")
            << QStringLiteral("\tif (mapDetails.hasOwnProperty('customlayerurltemplates')) {")
            << indentLines(leafletLayerListCode(QStringLiteral("customlayerurltemplates"), QStringLiteral("customlayernames"),
                                                QStringLiteral("customlayermaxzooms"), ProviderCustom),
                           2)
            << QStringLiteral("\t} else {")
            << QStringLiteral("\t\tL.tileLayer(mapDetails['mapurltemplate'], { maxZoom: mapDetails['mapmaxzoom']}).addTo(%1.fhMap);").arg(me)
            << QStringLiteral("\t}") << QStringLiteral("}")
            // A map whose tiles cannot load says so in its box rather than stay blank; one tile
            // in, the note goes.
            << QStringLiteral("%1.fhTilesIn = 0;").arg(me) << QStringLiteral("%1.fhTileNote = function(failed) {").arg(me)
            << QStringLiteral("\tif (!%1.fhTileNoteDiv) {").arg(me) << QStringLiteral("\t\tvar note = document.createElement('div');")
            << QStringLiteral("\t\tnote.setAttribute('role', 'status');")
            << QStringLiteral("\t\tnote.style.cssText = 'position:absolute;left:0;right:0;top:50%;transform:translateY(-50%);z-index:1000;"
                              "padding:8px;text-align:center;font:14px sans-serif;color:#333;pointer-events:none;';")
            << QStringLiteral("\t\t%1.appendChild(note);").arg(me) << QStringLiteral("\t\t%1.fhTileNoteDiv = note;").arg(me) << QStringLiteral("\t}")
            << QStringLiteral("\t%1.fhTileNoteDiv.textContent = failed ? player._('The map could not be loaded.') : '';").arg(me)
            << QStringLiteral("\t%1.fhTileNoteDiv.style.display = failed ? '' : 'none';").arg(me) << QStringLiteral("};")
            << QStringLiteral("%1.fhMap.eachLayer(function(layer) {").arg(me) << QStringLiteral("\tif (typeof layer.getTileUrl !== 'function') return;")
            << QStringLiteral("\tlayer.on('tileerror', function() { if (%1.fhTilesIn == 0) %1.fhTileNote(true); });").arg(me)
            << QStringLiteral("\tlayer.on('tileload', function() { %1.fhTilesIn++; %1.fhTileNote(false); });").arg(me) << QStringLiteral("});");
        // Corners here are pairs of latitude and longitude, north-west first and south-east
        // second, unlike the named sides in the Google branch. It is added after the tile note is
        // wired up and needs no part in it, as it is a single image.
        if (withOverlay)
            web << QStringLiteral("var overlayBounds = [[%1, %2], [%3, %4]];")
                       .arg(fixed(overlay.north, 8), fixed(overlay.west, 8), fixed(overlay.south, 8), fixed(overlay.east, 8))
                << QStringLiteral("L.imageOverlay(%1, overlayBounds, {opacity: %2}).addTo(%3.fhMap);")
                       .arg(overlayUrl, fixed(map->floorplanOverlayAlpha, 3), me);
        if (map->radarEnabled)
            web << QStringLiteral("%1.fhMap.on('zoom', function() {").arg(me) << QStringLiteral("\t") + radarUpdate << QStringLiteral("});");
        // For a plan the setting counts from the coarsest level and not as an absolute zoom: unset
        // gives 0, and 2 opens two levels above FloorplanZoomOffset.
        const int planZoom = map->mapInitZoom == -1 ? 0 : map->mapInitZoom;
        QStringList file;
        // The size calculation comes first because the centre is derived from mapHeightInDeg and
        // mapWidthInDeg. The plan's top left corner is at (0, 0) and it extends south and east,
        // hence the minus sign: a plan 2 degrees high and 4 wide has its centre at (-1, 2).
        // mapCenter is the same object as activeNodeLatLng, so the setView call further down,
        // which is given activeNodeLatLng, opens at that centre too.
        file << QStringLiteral("%1.fhCalculateFloorplanDimInDeg(mapDetails);").arg(me) << QStringLiteral("var mapCenter = activeNodeLatLng;")
             // A node off the plan opens the plan's centre.
             << QStringLiteral("if ((mapCenter.lat == 0.0) && (mapCenter.lng == 0.0)) {")
             << QStringLiteral("\tmapCenter.lat = -%1.mapHeightInDeg / 2;").arg(me) << QStringLiteral("\tmapCenter.lng = %1.mapWidthInDeg / 2;").arg(me)
             << QStringLiteral("}") << QStringLiteral("if (%1.fhLastZoom == -1) %1.fhLastZoom = %2;").arg(me).arg(FloorplanZoomOffset)
             << QStringLiteral("var initZoom = keepZoom ? %1.fhLastZoom : %2;").arg(me).arg(FloorplanZoomOffset + planZoom)
             << QStringLiteral("var mapOptions = {") << QStringLiteral("\tzoom: initZoom,") << QStringLiteral("\tminZoom: %1,").arg(FloorplanZoomOffset)
             << QStringLiteral("\tmaxZoom: %1 + (mapDetails['zoomlevels'] - 1),").arg(FloorplanZoomOffset) << QStringLiteral("\tcenter: mapCenter,");
        if (map->fractionalZoom)
            file << QStringLiteral("\tzoomSnap: 0.2,");
        // The layer overrides getTileUrl, so it is created without a template. Where the Google
        // branch returns null for a missing tile, this one returns an empty string. One handler
        // serves both moving and zooming.
        file << (map->mapControls ? QStringLiteral("\tzoomControl: true,") : QStringLiteral("\tzoomControl: false,"))
             << QStringLiteral("\tattributionControl: false") << QStringLiteral("};")
             << QStringLiteral("%1.fhMap = L.map(%1, mapOptions).setView(activeNodeLatLng, initZoom);").arg(me)
             << QStringLiteral("var MapLayer = L.TileLayer.extend({") << QStringLiteral("\tgetTileUrl: function(coords){")
             << QStringLiteral("\t\tif (%1.fhTileAvailable(coords.x, coords.y, coords.z)) {").arg(me)
             << QStringLiteral("\t\t\treturn ") + tileUrl.arg(QStringLiteral("coords.z"), QStringLiteral("coords.x"), QStringLiteral("coords.y")) + QLatin1Char(';')
             << QStringLiteral("\t\t} else {") << QStringLiteral("\t\t\treturn '';") << QStringLiteral("\t\t}") << QStringLiteral("\t}")
             << QStringLiteral("});") << QStringLiteral("var mapLayer = new MapLayer();") << QStringLiteral("mapLayer.addTo(%1.fhMap);").arg(me)
             << QStringLiteral("%1.fhMap.on('move zoom', function() {").arg(me) << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me);
        // Inside the 'move zoom' handler that is still open, so on Leaflet plans the radar follows
        // moves as well as zooms.
        if (map->radarEnabled)
            file << QStringLiteral("\t") + radarUpdate;
        // setView has already placed the map before the handler was attached, so the bounds are
        // checked once by hand for the opening view.
        file << QStringLiteral("});") << QStringLiteral("%1.fhCheckBounds(mapDetails);").arg(me);
        body << QStringLiteral("if (mapType == 'web') {") << indentLines(web, 1) << QStringLiteral("} else if (mapType == 'file') {")
             << indentLines(file, 1) << QStringLiteral("}");
    }
    // Last statement for both libraries and both kinds of map, reached only when none of the early
    // returns was taken. It must stay behind the code that constructs the map.
    body << QStringLiteral("%1.fhMapNotLoaded = false;").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhInitMap=function(keepZoom) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

/*
 * Writes the JavaScript that a skin page runs for a map element, as lists of text lines in which
 * "me._<id>" is the element's page node. The C++ choices (Google or Leaflet, floor plan or web
 * map, clones or pins) are made while the text is built, and the page's functions then read
 * fhMapId and the player at run time. lateInitCode defines those functions, and eventHandlerCode
 * hangs calls to them on player events. On the page the order is fhClearMap, fhInitMap,
 * fhInitMapMarkers, since markers need a live fhMap. State is shared through properties of the
 * page node, such as fhMap, fhMapNotLoaded, fhLastZoom and the marker arrays.
 */
#include "jsskinelementmap.h"

#include "fhgeometry.h"
#include "fhenumtables.h"
#include "fhimage.h"
#include "fhpanoramanode.h"
#include "fhpyramidlevels.h"
#include "fhtext.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "imagetiling.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jscodesections.h"
#include "jsformat.h"
#include "jsmaptilesources.h"
#include "jssimplefloorplan.h"
#include "skinelementmap.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

// The map id that stands for "no map". lateInitCode and eventHandlerCode must both test it: the
// first then defines just three empty functions, and the second must not emit handlers that would
// call functions beyond those three.
static const QString NoMap = QStringLiteral("_none");
// Floor-plan tiles start at the tiler's first level number, a zoom of the
// library's world grid.
static constexpr int FloorplanZoomOffset = ImageTiling::mapLevelOffset;

// Writes a number for a script literal with a fixed count of decimals and no exponent.
// QString::number ignores the user's locale, so the separator is a point; a comma would split one
// script value into two. For example, 0.5 with 3 decimals becomes "0.500".
static QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The node's position on the shown map, into `variable`.
static QStringList positionLines(const QString &me, const QString &variable, const QString &nodeId)
{
    // `nodeId` is a script expression pasted into the calls, not an id value: "ids[i]", "id" and
    // "nodeId" are passed in this file. The map type is asked on the page because fhMapId can
    // change there. The result may have fewer than two entries or be 0,0 for a node without a
    // place, so the code after these lines has to test both before using it. The lines carry no
    // outer indentation; callers add it.
    return {QStringLiteral("var %1;").arg(variable), QStringLiteral("if (player.getMapType(%1.fhMapId) == 'web') {").arg(me),
            QStringLiteral("\t%1 = player.getNodeLatLng(%2);").arg(variable, nodeId), QStringLiteral("} else {"),
            QStringLiteral("\t%1 = player.getNodeMapCoords(%2, %3.fhMapId);").arg(variable, nodeId, me), QStringLiteral("}")};
}

// Null when the element is of another class. lateInitCode and eventHandlerCode test for that
// first; radarCode, initMapCode, changeMapCode and markerCode use the pointer untested and rely on
// being reached through lateInitCode.
const SkinElementMap *JsSkinElementMap::mapElement() const
{
    return dynamic_cast<const SkinElementMap *>(element.data());
}

// The switch between the two libraries for all the generated code. It has to give one answer
// throughout an element's script, because a Google map object and a Leaflet one share the same
// property names here (fhMap, fhGoogleMarkerArray) but not the same methods.
bool JsSkinElementMap::usesGoogle() const
{
    const SkinElementMap *map = mapElement();
    // A floor plan goes to Leaflet whatever mapApi says: mapApi 0 with isFloorplan set gives
    // false. An element that is not a map gives false too.
    return map && map->mapApi == 0 && !map->isFloorplan; // 0: "googleapi"
}

// Sets the properties that other page code may read before any map exists. fhMapNotLoaded starts
// as true and turns false only at the end of fhInitMap, so handlers that run earlier can tell that
// there is no map object yet. fhFilteredIds starts as an array because the radar reads its length.
QStringList JsSkinElementMap::creationCode() const
{
    // The base class's lines come first: the lines added below set properties on `el`, which must
    // have been created by then.
    QStringList lines = JsSkinElementRectangle::creationCode();
    const SkinElementMap *map = mapElement();
    // The id is skin text inside a script string: a quote or "</script>" in it
    // must not end the literal or the page's script block.
    lines << QStringLiteral("el.fhFilter = '';") << QStringLiteral("el.fhFilteredIds = [];") << QStringLiteral("el.fhMapNotLoaded = true;")
          << QStringLiteral("el.fhMapId = '%1';").arg(escapeJavaScript(map ? map->mapId : QString()));
    return lines;
}

JsCssMap JsSkinElementMap::positionCss() const
{
    // Placed like a scroll area: the map's tiles never spill out.
    JsCssMap css = JsSkinElementRectangle::positionCss();
    css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

// Puts the element's page functions together. The order among them is free, as they call one
// another only when run, but the plain properties set here must be in place before the first
// configuration event starts the map. There are three outcomes: empty functions for "no map", the
// simple floor plan's own code, or the full set for a map drawn by a library.
QStringList JsSkinElementMap::lateInitCode() const
{
    const SkinElementMap *map = mapElement();
    if (!map)
        return {};
    // The page name of this element, used as the prefix of the functions and state defined below.
    const QString me = QStringLiteral("me._") + elementId();
    QStringList lines;
    if (map->mapId == NoMap) {
        // Callers of the map functions need not know that there is no map.
        lines << me + QStringLiteral(".fhInitMap=function() {};") << me + QStringLiteral(".fhInitMapMarkers=function() {};")
              << me + QStringLiteral(".fhClearMap=function() {};");
        return lines;
    }
    // Null when the map uses default pins, which includes a clustered map. Both the simple floor
    // plan and the library-drawn maps take their clones from this one template.
    const SkinElementSPtr markers = markerTemplate();
    // Needed by both kinds of map: fhMarkerInstances lists the template clones that player events
    // are forwarded to, and fhLastNodeId is the node that the next node change has to switch off.
    lines << me + QStringLiteral(".fhMarkerInstances=[];") << me + QStringLiteral(".fhLastNodeId=null;");
    // A simple floor plan is drawn without a map library, so none of the functions below are
    // emitted for it. Its template events are forwarded here; on the other path markerCode does
    // that. Each path must do so exactly once, or the clones would get every event twice.
    if (map->isFloorplan && map->simpleFloorplan) {
        JsSimpleFloorplan(*this).appendCode(lines, markers);
        forwardTemplateEvents(markers);
        return lines;
    }
    // Both arrays are used as tables keyed by node id, hence the hasOwnProperty loops elsewhere.
    // fhMarkerArray holds template clones; fhGoogleMarkerArray holds the default pins of either
    // library, Leaflet included. A fhLastZoom of -1 means that no zoom has been kept yet, and
    // fhInitMap replaces it with the default.
    lines << me + QStringLiteral(".fhMarkerArray=[];") << me + QStringLiteral(".fhGoogleMarkerArray=[];")
          << me + QStringLiteral(".fhLastZoom = -1;") << me + QStringLiteral(".fhLastLat = 0.0;") << me + QStringLiteral(".fhLastLng = 0.0;");
    if (map->radarEnabled)
        lines << radarCode();
    // fhTileAvailable and the radar are called from inside fhInitMap's handlers, and markerCode
    // supplies the fhClearMap and fhInitMapMarkers that the start sequence needs.
    lines << tileAvailableCode() << initMapCode() << markerCode(markers);
    // fhInCheckBounds must be false before the first fhCheckBounds, which returns at once while it
    // is true.
    lines << changeMapCode() << floorplanDimensionCode() << me + QStringLiteral(".fhInCheckBounds = false;") << checkBoundsCode();
    return lines;
}

// Emits fhRadar, the cone that shows where the visitor is looking. Its update function is called
// on view changes, zooming, node changes and marker rebuilds, so it remembers the last field of
// view, pan, zoom and position and returns early when none of them has changed. Any call before
// fhMap exists does nothing.
QStringList JsSkinElementMap::radarCode() const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    // HexRgb leaves out the alpha channel, so a half-transparent red still gives "#ff0000"; the
    // polygon's opacity comes from the fixed values below.
    const QString color = map->radarColor.name(QColor::HexRgb).toLower();
    // The reach is given in pixels of 256-pixel tiles.
    const QString reach = jsNumber(map->radarSize / 256.0);
    // Google's LatLng has lat() and lng() methods where Leaflet's has plain properties. The right
    // form is chosen once here and pasted into the shared lines; the wrong one would turn the
    // arithmetic into NaN.
    const QString lat = google ? QStringLiteral("radar.activeNodeLatLng.lat()") : QStringLiteral("radar.activeNodeLatLng.lat");
    const QString lng = google ? QStringLiteral("radar.activeNodeLatLng.lng()") : QStringLiteral("radar.activeNodeLatLng.lng");
    // Leaflet has to be told which map to take the polygon from; Google detaches it when its map
    // is set to null.
    const QString removePoly = google ? QStringLiteral("radar.poly.setMap(null);") : QStringLiteral("radar.poly.removeFrom(map);");
    QStringList lines;
    // The -1 values differ from any real field of view or zoom, and `poly` starts as null, so the
    // first update draws.
    lines << me + QStringLiteral(".fhRadar={ lastFov : -1, lastPan : -1, lastZoom : -1,activeNodeLatLng : null, poly : null }")
          << me + QStringLiteral(".fhRadar.update=function() {");
    // The Google script may not have loaded. Leaving here comes before any use of google.maps,
    // which would throw.
    if (google)
        lines << QStringLiteral("\tif ((typeof google !== 'object') || (typeof google.maps !== 'object')) return;");
    // The cone is the node plus 17 points, i from -8 to 8. With a field of view of 90 degrees they
    // lie 5.625 degrees apart, from -45 to 45 around the pan. A radarSize of 128 gives a reach of
    // 0.5 tiles: at zoom 10 a tile is 360/1024 = 0.3516 degrees, so the radius is 0.1758 degrees.
    // The latitude radius is shortened by the cosine of the latitude to keep the cone round on the
    // map. radar.poly is tested first in the early return, because activeNodeLatLng is null until
    // a cone has been drawn.
    lines << QStringLiteral("\tvar radar=%1.fhRadar;").arg(me) << QStringLiteral("\tvar map=%1.fhMap;").arg(me) << QStringLiteral("\tif (!map) return;")
          << QStringLiteral("\tvar d2r = Math.PI/180 ;") << QStringLiteral("\tvar fov = player.getHFov();") << QStringLiteral("\tvar pan = player.getPanNorth();")
          << QStringLiteral("\tvar zoom = map.getZoom();") << QStringLiteral("\tvar gps;")
          << QStringLiteral("\tif (player.getMapType(%1.fhMapId) == 'web') {").arg(me) << QStringLiteral("\t\tgps=player.getNodeLatLng();")
          << QStringLiteral("\t} else {") << QStringLiteral("\t\tgps=player.getNodeMapCoords(null, %1.fhMapId);").arg(me)
          << QStringLiteral("\t\tpan -= %1.fhFloorplanNorth;").arg(me) << QStringLiteral("\t}")
          << QStringLiteral("\tvar filterpassed = true;")
          << QStringLiteral("\tif (%1.fhFilteredIds.length > 0 && %1.fhFilteredIds.indexOf(player.getCurrentNode()) == -1) filterpassed = false;").arg(me)
          << QStringLiteral("\tif ((gps.length>=2) && ((gps[0]!=0) || (gps[1]!=0)) && filterpassed) {")
          // World-map zoom levels would make the cone huge.
          << QStringLiteral("\t\tif (zoom<6) zoom = 6;")
          << QStringLiteral("\t\tif ((radar.poly) && (fov==radar.lastFov) && (pan==radar.lastPan) && (zoom==radar.lastZoom) && (gps[0]==%1) && (gps[1]==%2)) return;")
                 .arg(lat, lng)
          << QStringLiteral("\t\tradar.lastPan=pan; radar.lastFov=fov; radar.lastZoom=zoom;")
          << (google ? QStringLiteral("\t\tradar.activeNodeLatLng = new google.maps.LatLng(gps[0], gps[1]);")
                     : QStringLiteral("\t\tradar.activeNodeLatLng = L.latLng(gps[0], gps[1]);"))
          << QStringLiteral("\t\tvar tileDeg = 360.0 / Math.pow(2, zoom);") << QStringLiteral("\t\tvar rLng = tileDeg * %1;").arg(reach)
          << QStringLiteral("\t\tvar rLat = rLng * Math.cos(%1 * d2r);").arg(lat) << QStringLiteral("\t\tvar radar_path = [];")
          << QStringLiteral("\t\tradar_path.push(radar.activeNodeLatLng);") << QStringLiteral("\t\tvar segments=8;")
          << QStringLiteral("\t\tfor (var i=-segments; i<=segments; i++) {") << QStringLiteral("\t\t\tvar angle = (fov / (2*segments)) * i;")
          << QStringLiteral("\t\t\tvar x = -rLng * Math.sin((pan+angle)*d2r) + %1;").arg(lng)
          << QStringLiteral("\t\t\tvar y =  rLat * Math.cos((pan+angle)*d2r) + %1;").arg(lat)
          << (google ? QStringLiteral("\t\t\tradar_path.push(new google.maps.LatLng(y, x));") : QStringLiteral("\t\t\tradar_path.push(L.latLng(y, x));"))
          << QStringLiteral("\t\t}") << QStringLiteral("\t\tif (radar.poly) {") << QStringLiteral("\t\t\t") + removePoly
          << QStringLiteral("\t\t\tradar.poly = null;") << QStringLiteral("\t\t}");
    // Both branches draw the same outline and fill; only the option names and the way of adding
    // the polygon to the map differ. The old polygon was removed just above, so one cone at most
    // stays on the map.
    if (google) {
        lines << QStringLiteral("\t\tradar.poly = new google.maps.Polygon({") << QStringLiteral("\t\t\tpaths: radar_path,")
              << QStringLiteral("\t\t\tstrokeColor: '%1',").arg(color) << QStringLiteral("\t\t\tstrokeOpacity: 0.8,")
              << QStringLiteral("\t\t\tstrokeWeight: 1,") << QStringLiteral("\t\t\tfillColor: '%1',").arg(color)
              << QStringLiteral("\t\t\tfillOpacity: 0.35") << QStringLiteral("\t\t});") << QStringLiteral("\t\tradar.poly.setMap(map);");
    } else {
        lines << QStringLiteral("\t\tradar.poly = L.polygon(radar_path, {") << QStringLiteral("\t\t\tcolor: '%1',").arg(color)
              << QStringLiteral("\t\t\topacity: 0.8,") << QStringLiteral("\t\t\tweight: 1,") << QStringLiteral("\t\t\tfill: true,")
              << QStringLiteral("\t\t\tfillColor: '%1',").arg(color) << QStringLiteral("\t\t\tfillOpacity: 0.35")
              << QStringLiteral("\t\t}).addTo(map);");
    }
    // The node has no position on this map or was filtered out: the cone must go, or it would keep
    // pointing from the previous node. With `poly` null the next valid node redraws even when pan,
    // field of view and zoom are the same as before.
    lines << QStringLiteral("\t} else {") << QStringLiteral("\t\tif (radar.poly) {") << QStringLiteral("\t\t\t") + removePoly
          << QStringLiteral("\t\t\tradar.poly = null;") << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

// Makes a script object literal with one entry per file-based floor plan, keyed by plan id;
// `value` turns the plan's full pixel size into the text of its entry. With a value of "[[1,1]]"
// for a plan "p1" the result is {'p1':[[1,1]]}. Plans without a readable image get no entry, so
// page code must test hasOwnProperty before it looks one up.
QString JsSkinElementMap::planTableLiteral(const std::function<QString(const QSize &)> &value) const
{
    // Measured from each plan's header as the writers measure it, so the page
    // is given the levels they write instead of counting them by a rule of its own.
    QStringList entries;
    // The shared pointer is held for the whole function so that the raw project pointer taken from
    // it stays valid in the loop. Without a scope, or with another kind of object, the project is
    // null and the result is an empty table.
    const QSharedPointer<QObject> holder = scope ? scope->projectObject() : QSharedPointer<QObject>();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    // Each link of the chain may be null. The plans are read from the master node's configuration.
    if (master && master->config() && master->config()->floorplans()) {
        for (const HlvConfigPanoramaFloorplanItem *plan : master->config()->floorplans()->floorplans()) {
            if (plan->type() != FloorplanSourceFile || plan->floorplanFileName().isEmpty())
                continue;
            // A fresh object for each plan, so that no size is carried over from the one before. A
            // file that cannot be read is skipped rather than entered with a size of zero.
            FhImageMeta image;
            if (!image.loadMetadata(project->expandFilename(plan->floorplanFileName(), true)) || image.isEmpty())
                continue;
            // The id goes between single quotes, so it is escaped for a literal; `value` returns
            // script text that is pasted as it stands.
            entries << QStringLiteral("'%1':%2").arg(jsLiteralText(plan->id()), value(QSize(image.width(), image.height())));
        }
    }
    return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
}

// "[[a,b],...]" of the sizes, coarsest level first.
static QString coarsestFirst(QList<QSize> sizes)
{
    // Works on its own copy of the list, so the caller's order is untouched. Sizes of 4x3, 2x2 and
    // 1x1 become "[[1,1],[2,2],[4,3]]". The input has to run from the finest level to the coarsest
    // for the result to be right.
    std::reverse(sizes.begin(), sizes.end());
    QStringList levels;
    // as_const keeps the range loop from detaching the list, that is, from making a needless deep
    // copy of it.
    for (const QSize &size : std::as_const(sizes))
        levels << QStringLiteral("[%1,%2]").arg(size.width()).arg(size.height());
    return QLatin1Char('[') + levels.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The number of tile columns and rows of each level. The first entry is the coarsest level, which
// is what lets fhTileAvailable use "zoom minus the first floor-plan zoom" as the index.
QString JsSkinElementMap::levelTilesLiteral() const
{
    return planTableLiteral([](const QSize &full) { return coarsestFirst(ImageTiling::mapLevelTiles(full)); });
}

// The same table shape as levelTilesLiteral, but with the levels' sizes from FhPyramidLevels in
// place of tile counts. The edge length and the rounding passed here decide how many levels there
// are and how big they are, so they have to agree with those used when the images are written.
QString JsSkinElementMap::simpleLevelSizesLiteral() const
{
    return planTableLiteral([](const QSize &full) {
        return coarsestFirst(FhPyramidLevels(full, HlvConfigPanoramaFloorplanItem::simpleLevelEdge, FhPyramidLevels::Rounding::Up).sizes());
    });
}

// One number per plan, not a list: how many degrees of the library's world one pixel of the
// full-size plan covers.
QString JsSkinElementMap::degreesPerPixelLiteral() const
{
    return planTableLiteral([](const QSize &full) {
        // The shortest text that reads back as the same double. These values are small, and a
        // fixed count of decimals would lose digits: 0.000021457672 with six decimals would be
        // 0.000021, an error of 2 percent over the whole plan. An exponent such as 2.1e-05 is a
        // valid script number.
        return QString::number(ImageTiling::mapDegreesPerPixel(full), 'g', QLocale::FloatingPointShortest);
    });
}

// Emits the test that the tile layers run before they build a URL, so the page does not request
// files that were never cut. Tile numbers count from the corner of the library's world, while the
// plan begins at its centre. At zoom 10 the plan's first tile is 512 in both directions; with a
// grid of [4,3] the valid tiles are x 512 to 515 and y 512 to 514, and x = 516 gives false.
QStringList JsSkinElementMap::tileAvailableCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    // The first floor-plan zoom is both the lower limit of the zoom test and the amount subtracted
    // to get the level index, so that zoom maps to index 0.
    const QString z0 = QString::number(FloorplanZoomOffset);
    QStringList body;
    // Two checks guard the lookup: the zoom must lie in the range given by the map details, and
    // the plan must have a grid at that index. An id that is not in the table gets an empty list,
    // so its tiles all count as unavailable.
    body << QStringLiteral("var levelTiles = %1;").arg(levelTilesLiteral())
         << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
         << QStringLiteral("if (z < %1 || z > %1 + (mapDetails['zoomlevels'] - 1)) return false;").arg(z0)
         << QStringLiteral("var grids = levelTiles.hasOwnProperty(%1.fhMapId) ? levelTiles[%1.fhMapId] : [];").arg(me)
         << QStringLiteral("var grid = grids[z - %1];").arg(z0) << QStringLiteral("if (!grid) return false;")
         // The plan's top-left corner sits at the centre of the world grid.
         << QStringLiteral("var tilesXStart = Math.pow(2, z - 1);") << QStringLiteral("var tilesYStart = tilesXStart;")
         << QStringLiteral("var tilesXEnd = tilesXStart + grid[0] - 1;") << QStringLiteral("var tilesYEnd = tilesYStart + grid[1] - 1;")
         << QStringLiteral("if (x < tilesXStart || x > tilesXEnd || y < tilesYStart || y > tilesYEnd) return false;")
         << QStringLiteral("return true;");
    QStringList lines;
    lines << me + QStringLiteral(".fhTileAvailable=function(x, y, z) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// Emits the function that stores the plan's size in degrees on the page node. fhCheckBounds and
// the opening centre in fhInitMap read these two values, so it must run before them whenever the
// map changes.
QStringList JsSkinElementMap::floorplanDimensionCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    QStringList body;
    // With 0.001 degrees per pixel a plan 4000 pixels wide is 4 degrees wide. A plan that is not
    // in the table gets a scale of 0, and so a size of 0 rather than NaN.
    body << QStringLiteral("var width = Number(mapDetails['width']);") << QStringLiteral("var height = Number(mapDetails['height']);")
         // The plan at full size is the finest of its tiles' levels, shown at
         // the last zoom of the map: the tiler's scale, as the pins' is.
         << QStringLiteral("var degreesPerPixel = %1;").arg(degreesPerPixelLiteral())
         << QStringLiteral("var pixelInDeg = degreesPerPixel.hasOwnProperty(%1.fhMapId) ? degreesPerPixel[%1.fhMapId] : 0;").arg(me)
         << QStringLiteral("%1.mapWidthInDeg = width * pixelInDeg;").arg(me)
         << QStringLiteral("%1.mapHeightInDeg = height * pixelInDeg;").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhCalculateFloorplanDimInDeg=function(mapDetails) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// Collects the handler lines for the player's events. Most of them go into one node-change list
// whose order matters: redraw or centre, switch the active marker, perhaps change the plan, move
// pins in and out of the clusters, and only then remember the node as the last one.
void JsSkinElementMap::eventHandlerCode()
{
    const SkinElementMap *map = mapElement();
    // With no map, only the three empty functions exist; the handlers below use others and would
    // fail on the page.
    if (!map || map->mapId == NoMap)
        return;
    // Picks the functions the handlers may call: the simple plan has fhSimpleFloorplanMarkerArray
    // and its own drawing functions, the other maps have fhMarkerArray and a library map object.
    const bool simple = map->isFloorplan && map->simpleFloorplan;
    const QString me = QStringLiteral("me._") + elementId();
    QStringList changeNode;
    if (simple) {
        // The plan's size is worked out first, because the image and then the markers are placed
        // by it. Nothing is drawn unless the map details carry a title.
        changeNode << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
                   << QStringLiteral("if (mapDetails.hasOwnProperty('title')) {")
                   << QStringLiteral("	%1.fhCalculateFloorplanSize(mapDetails);").arg(me)
                   << QStringLiteral("	%1.fhShowSimpleFloorplan(mapDetails);").arg(me)
                   << QStringLiteral("	%1.fhPlaceMarkersOnSimpleFloorplan();").arg(me) << QStringLiteral("}");
        if (map->radarEnabled)
            changeNode << QStringLiteral("if (%1.fhRadar) %1.fhRadar.update();").arg(me);
        // At this point the list holds drawing steps only, which is what a size change needs. The
        // marker switching is added afterwards and belongs to the node change alone.
        addCSizeChangedCode(changeNode);
        // Switches off the marker of the node being left before switching on the new one. This
        // relies on fhLastNodeId still holding the previous node, and either node may have no
        // marker on this plan.
        changeNode << QStringLiteral("if (%1.fhLastNodeId) {").arg(me)
                   << QStringLiteral("	var lastActiveMarker = %1.fhSimpleFloorplanMarkerArray[%1.fhLastNodeId];").arg(me)
                   << QStringLiteral("	if (lastActiveMarker && lastActiveMarker.fhDeactivate) lastActiveMarker.fhDeactivate();")
                   << QStringLiteral("}") << QStringLiteral("var id = player.getCurrentNode();")
                   << QStringLiteral("var marker = %1.fhSimpleFloorplanMarkerArray[id];").arg(me)
                   << QStringLiteral("if (marker && marker.fhActivate) marker.fhActivate();");
    } else {
        // The hooks live on the clone's root, which both overlays keep in
        // _clone (Leaflet's _div is only the wrapper around it).
        changeNode << QStringLiteral("if (%1.fhLastActivMarker && %1.fhLastActivMarker._clone.fhDeactivate) %1.fhLastActivMarker._clone.fhDeactivate();").arg(me)
                   << QStringLiteral("var id = player.getCurrentNode();") << QStringLiteral("if (%1.fhMarkerArray) {").arg(me)
                   << QStringLiteral("	var marker = %1.fhMarkerArray[id];").arg(me)
                   << QStringLiteral("	if (marker && marker._clone.fhActivate) marker._clone.fhActivate();")
                   << QStringLiteral("	%1.fhLastActivMarker = marker;").arg(me) << QStringLiteral("}");
        // Centring waits until the map is loaded. fhCenterNode is called without an id, so the
        // position looked up is that of the current node.
        if (map->mapCenterNode)
            changeNode << QStringLiteral("if (%1.fhMapNotLoaded == false) {").arg(me) << QStringLiteral("	%1.fhCenterNode();").arg(me)
                       << QStringLiteral("}");
    }
    // When the new node is not on the plan being shown, the page asks the player for a plan that
    // contains it and changes to that one; an empty answer leaves the plan as it is. `id` was
    // declared by either branch above. Web maps are left alone by the 'file' test.
    if (map->mapSwitchFloorplans) {
        changeNode << QStringLiteral("if (player.getMapType(%1.fhMapId) == 'file') {").arg(me)
                   << QStringLiteral("	var coords = player.getNodeMapCoords(id, %1.fhMapId);").arg(me) << QStringLiteral("	if (coords.length < 2) {")
                   << QStringLiteral("		var mapId = player.getMapContainingNode(id);") << QStringLiteral("		if (mapId != '') {")
                   << QStringLiteral("			%1.fhChangeMap(mapId);").arg(me) << QStringLiteral("		}") << QStringLiteral("	}")
                   << QStringLiteral("}");
    }
    // Keeps the current node's pin out of the clusters, so it stays visible at any zoom: the pin
    // of the node being left goes back into the cluster and the new node's pin comes out. Both
    // lookups use hasOwnProperty because a node without a position has no pin.
    if (map->markerClustering && !simple) {
        const QString pins = me + QStringLiteral(".fhGoogleMarkerArray");
        changeNode << QStringLiteral("if (%1.fhLastNodeId && %2.hasOwnProperty(%1.fhLastNodeId)) {").arg(me, pins)
                   << QStringLiteral("	var lastPin = %2[%1.fhLastNodeId];").arg(me, pins);
        if (usesGoogle()) {
            changeNode << QStringLiteral("	%1.fhGoogleMarkerClusterer.addMarker(lastPin);").arg(me);
        } else {
            // The pin may be in the cluster already, for instance when a change of plan has just
            // rebuilt the pins. Only a pin that stands on the map by itself is taken off and
            // handed to the cluster group.
            changeNode << QStringLiteral("	if (!%1.fhLeafjsMarkerCluster.hasLayer(lastPin)) {").arg(me)
                       << QStringLiteral("		lastPin.removeFrom(%1.fhMap);").arg(me)
                       << QStringLiteral("		%1.fhLeafjsMarkerCluster.addLayer(lastPin);").arg(me) << QStringLiteral("	}");
        }
        // The pin is taken out of the cluster first and then put on the map directly, so that only
        // one of the two places it.
        changeNode << QStringLiteral("}") << QStringLiteral("if (%1.hasOwnProperty(id)) {").arg(pins) << QStringLiteral("	var pin = %1[id];").arg(pins);
        if (usesGoogle())
            changeNode << QStringLiteral("	%1.fhGoogleMarkerClusterer.removeMarker(pin);").arg(me) << QStringLiteral("	pin.setMap(%1.fhMap);").arg(me);
        else
            changeNode << QStringLiteral("	%1.fhLeafjsMarkerCluster.removeLayer(pin);").arg(me) << QStringLiteral("	pin.addTo(%1.fhMap);").arg(me);
        changeNode << QStringLiteral("}");
    }
    // Has to come after the steps above, which still need the id of the node that was left.
    changeNode << QStringLiteral("%1.fhLastNodeId = id;").arg(me);
    addChangeNodeCode(changeNode);
    // The cone depends on the viewing direction as well as on the node, so its update is added to
    // both events. The radar's own early return keeps the frequent position events cheap.
    if (map->radarEnabled) {
        // The simple floor plan's radar comes with its own code; guard it.
        const QString update = simple ? QStringLiteral("if (%1.fhRadar) %1.fhRadar.update();").arg(me) : QStringLiteral("%1.fhRadar.update();").arg(me);
        addChangeNodeCode({update});
        append(JsSection::PositionChanged, {update});
    }
    {
        // The start sequence for each loaded configuration. The old map goes first, because
        // Leaflet refuses to create a second map in the same container. The false argument opens
        // the map at its default zoom instead of a kept one, and true lets the markers set the
        // visible area.
        const QStringList start{QStringLiteral("%1.fhClearMap();").arg(me), QStringLiteral("%1.fhInitMap(false);").arg(me),
                                QStringLiteral("%1.fhInitMapMarkers(true);").arg(me)};
        // An element that starts hidden, or with an alpha of 0, sets its map up only if it is
        // visible when the configuration arrives; this avoids building a map in a box that is not
        // shown.
        if (element->visible && element->alpha > 0)
            addConfigLoadedCode(start);
        else
            addConfigLoadedCode(QStringList{QStringLiteral("if (%1.fhVisible) {").arg(me)} << indentLines(start, 1) << QStringLiteral("}"));
    }
    // Every map that Leaflet draws must learn of its new size, or a grown map
    // keeps grey areas without tiles.
    if (!simple && !usesGoogle())
        addSizeChangedCode({QStringLiteral("if (%1.fhMapNotLoaded == false) {").arg(me), QStringLiteral("	%1.fhMap.invalidateSize(false);").arg(me),
                            QStringLiteral("}")});
}

// Emits fhChangeMap, which replaces the shown map and keeps the view. Zoom and centre are saved
// before fhClearMap, which drops the map object they are read from, and fhInitMap(true) then opens
// at that zoom. The markers are built with false so that they do not move the view again.
QStringList JsSkinElementMap::changeMapCode() const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    // fhMapId is set before the "not loaded" return, so a change requested early is not lost: the
    // later start reads the new id. The saved centre is used by fhInitMap when the current node
    // has no position on the new map.
    QStringList body;
    // A floor-plan element shows floor plans only, a web-map element web maps only.
    body << QStringLiteral("var newMapType = player.getMapType(mapId);")
         << QStringLiteral("if (newMapType == '%1') return;").arg(map->isFloorplan ? QStringLiteral("web") : QStringLiteral("file"))
         << QStringLiteral("%1.fhMapId = mapId;").arg(me) << QStringLiteral("if (%1.fhMapNotLoaded) return;").arg(me)
         << QStringLiteral("%1.fhLastZoom = %1.fhMap.getZoom();").arg(me) << QStringLiteral("var center = %1.fhMap.getCenter();").arg(me)
         << (google ? QStringLiteral("%1.fhLastLat = center.lat();").arg(me) : QStringLiteral("%1.fhLastLat = center.lat;").arg(me))
         << (google ? QStringLiteral("%1.fhLastLng = center.lng();").arg(me) : QStringLiteral("%1.fhLastLng = center.lng;").arg(me))
         << QStringLiteral("%1.fhClearMap();").arg(me) << QStringLiteral("%1.fhInitMap(true);").arg(me)
         << QStringLiteral("%1.fhInitMapMarkers(false);").arg(me);
    // The new plan may be smaller or shaped differently, so its size is worked out and the kept
    // view is pulled back onto it.
    if (map->isFloorplan)
        body << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
             << QStringLiteral("%1.fhCalculateFloorplanDimInDeg(mapDetails);").arg(me) << QStringLiteral("%1.fhCheckBounds(mapDetails);").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhChangeMap=function(mapId) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// Emits fhCheckBounds, which keeps a floor plan in view. The plan covers x from 0 to W and y from
// 0 down to -H, in degrees. At zoom 10 a pixel is 360/(1024*256) = 0.001373 degrees, so a box 800
// pixels wide shows 1.0986 degrees. A plan 2 degrees wide limits the centre's x to 0.5493 to
// 1.4507, so no empty edge shows; one of 0.5 degrees limits it to -0.0493 to 0.5493, so the whole
// width stays visible.
QStringList JsSkinElementMap::checkBoundsCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    // The flag is set before the map is touched and cleared as the last step. The map is moved
    // only when a limit changed x or y. Width and height are tested separately, since a plan can
    // be wider than the box and yet lower than it. mapWidthInDeg and mapHeightInDeg must be those
    // of the shown plan.
    QStringList body;
    // Re-centring fires the map's move handler, which calls back in here.
    body << QStringLiteral("if (%1.fhInCheckBounds) return;").arg(me) << QStringLiteral("%1.fhInCheckBounds = true;").arg(me)
         << QStringLiteral("var mapCenter = %1.fhMap.getCenter();").arg(me) << QStringLiteral("var currentZoom = %1.fhMap.getZoom();").arg(me)
         << QStringLiteral("var pixelInDeg = 360.0 / (Math.pow(2, currentZoom) * 256);")
         << QStringLiteral("var xOffset = (%1.clientWidth / 2.0) * pixelInDeg;").arg(me)
         << QStringLiteral("var yOffset = (%1.clientHeight / 2.0) * pixelInDeg;").arg(me)
         << (google ? QStringLiteral("var x = mapCenter.lng();") : QStringLiteral("var x = mapCenter.lng;"))
         << (google ? QStringLiteral("var y = mapCenter.lat();") : QStringLiteral("var y = mapCenter.lat;"))
         << QStringLiteral("var xTemp = x;") << QStringLiteral("var yTemp = y;")
         << QStringLiteral("var W = %1.mapWidthInDeg;").arg(me) << QStringLiteral("var H = %1.mapHeightInDeg;").arg(me)
         << QStringLiteral("if (W < %1.clientWidth * pixelInDeg) {").arg(me)
         << QStringLiteral("\tvar xMargin = (%1.clientWidth * pixelInDeg - W) / 2;").arg(me)
         << QStringLiteral("\tif (x < W / 2 - xMargin) x = W / 2 - xMargin;") << QStringLiteral("\tif (x > W / 2 + xMargin) x = W / 2 + xMargin;")
         << QStringLiteral("} else {") << QStringLiteral("\tif (x > W - xOffset) x = W - xOffset;")
         << QStringLiteral("\tif (x < xOffset) x = xOffset;") << QStringLiteral("}")
         << QStringLiteral("if (H < %1.clientHeight * pixelInDeg) {").arg(me)
         << QStringLiteral("\tvar yMargin = (%1.clientHeight * pixelInDeg - H) / 2;").arg(me)
         << QStringLiteral("\tif (y < -H / 2 - yMargin) y = -H / 2 - yMargin;") << QStringLiteral("\tif (y > -H / 2 + yMargin) y = -H / 2 + yMargin;")
         << QStringLiteral("} else {") << QStringLiteral("\tif (y < -H + yOffset) y = -H + yOffset;")
         << QStringLiteral("\tif (y > -yOffset) y = -yOffset;") << QStringLiteral("}")
         << QStringLiteral("if (x != xTemp || y != yTemp) {")
         << (google ? QStringLiteral("\t%1.fhMap.setCenter(new google.maps.LatLng(y, x));").arg(me)
                    : QStringLiteral("\t%1.fhMap.setView(L.latLng(y, x), %1.fhMap.getZoom(), {animate: false});").arg(me))
         << QStringLiteral("}") << QStringLiteral("%1.fhInCheckBounds = false;").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhCheckBounds=function(mapDetails) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// fhInitMap of the library-drawn maps: web maps from the tile sources
// (JsMapTileSources), floor plans from the tiles the output cuts below
// "maptiles".

QString JsSkinElementMap::imagePathLiteral() const
{
    // The image folder escaped for use inside a single-quoted script literal; the quotes are the
    // caller's. Without a scope the folder is empty.
    const QString folder = scope ? scope->imageFolder : QString();
    return jsLiteralText(folder);
}

// Finds the image and the geographic box of a floor plan that is laid over a web map. Each early
// return leaves the name empty, and initMapCode emits an overlay only when there is both a project
// and a name, so a plan that cannot be placed is simply left out.
JsSkinElementMap::FloorplanOverlay JsSkinElementMap::floorplanOverlay() const
{
    FloorplanOverlay overlay;
    const SkinElementMap *map = mapElement();
    if (!map || !scope)
        return overlay;
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project)
        return overlay;
    // Set before the remaining tests, so a caller can tell "no project" from "no overlay chosen".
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
    // Latitude and longitude are texts, and an empty one means that the plan has not been placed
    // in the world. The scale and the north angle are not tested here.
    if (fileName.isEmpty() || reference.latitude.isEmpty() || reference.longitude.isEmpty())
        return overlay;
    // Only the header: the corners need the size, never the pixels.
    FhImageMeta image;
    if (!image.loadMetadata(project->expandFilename(fileName, true)) || image.isEmpty())
        return overlay;
    // The size in pixels is part of the reference: floorplanToGeo gets it together with the corner
    // that it has to convert.
    reference.width = image.width();
    reference.height = image.height();
    // The name is cut at its first dot, not its last: "plans/ground.v2.tif" gives "ground". This
    // has to match the name under which the image is written to the output.
    QString base = QFileInfo(fileName).fileName();
    const int dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    // The extension follows the plan's output format rather than the source file: "ground.tif"
    // with format 0 is addressed as "ground.jpg".
    overlay.name = base + (plan->floorplanOutputFormat() != 0 ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    // A plan turned against north can have its northernmost point at any corner, so all four are
    // converted and the box is drawn around them.
    const QList<QPointF> corners{{0, 0}, {double(reference.width), 0}, {0, double(reference.height)}, {double(reference.width), double(reference.height)}};
    bool first = true;
    for (const QPointF &corner : corners) {
        const FhGeoPosition geo = floorplanToGeo(corner.x(), corner.y(), reference);
        // The first corner sets all four limits. Starting from zero instead would stretch the box
        // to the equator and the prime meridian: for latitudes around 48 the minimum would stay at
        // 0.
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

// Emits fhInitMap(keepZoom), which creates the library's map in the page node. A common head reads
// the map's details and the node's position, then one of two blocks is run by map type: 'web' or
// 'file'. fhMapNotLoaded is cleared as the last step, so each early return leaves the element
// marked as not loaded.
QStringList JsSkinElementMap::initMapCode() const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    const FloorplanOverlay overlay = floorplanOverlay();
    const bool withOverlay = overlay.hasProject && !overlay.name.isEmpty();
    // A script expression, not a finished address: basePath is known only on the page.
    const QString overlayUrl = QStringLiteral("basePath + '%1/%2'").arg(imagePathLiteral(), jsLiteralText(overlay.name));
    // -1 means that no opening zoom was set, and 14 is used instead. This is an absolute zoom; for
    // floor plans the same setting is counted from the first floor-plan zoom further down.
    const QString webZoom = QString::number(map->mapInitZoom == -1 ? 14 : map->mapInitZoom);
    // Filled in two steps. This call replaces %1 and %2 and leaves %3, %4 and %5 for the zoom,
    // column and row; the later three-argument call fills the lowest markers left, in that order.
    // The library's names for these differ ("zoom" and "coord.x" for Google, "coords.z" and
    // "coords.x" for Leaflet).
    const QString tileUrl = QStringLiteral("basePath + '%1/maptiles/' + %2.fhMapId + '/' + %3 + '/' + %4 + '_' + %5 + '.' + mapDetails['tileformat']")
                                .arg(imagePathLiteral(), me);
    const bool hasTemplate = markerTemplate() != nullptr;
    const QString radarUpdate = QStringLiteral("%1.fhRadar.update();").arg(me);

    QStringList body;
    // The order matters: an empty id, or a Google map id without details, returns before a map is
    // created. For a floor plan the head also stores fhFloorplanNorth, which the radar subtracts
    // from the pan. `gps` is the current node's place in the coordinates of the map type.
    body << QStringLiteral("var mapType = player.getMapType(%1.fhMapId);").arg(me)
         << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me) << QStringLiteral("if (%1.fhMapId == '') return;").arg(me)
         << QStringLiteral("if (%1.fhMapId.startsWith('google') && Object.keys(mapDetails).length === 0) return;").arg(me)
         << QStringLiteral("if (mapType == 'file') {") << QStringLiteral("\t%1.style.backgroundColor = mapDetails['bgcolor'];").arg(me)
         << QStringLiteral("\t%1.fhFloorplanNorth = mapDetails['floorplannorth'];").arg(me) << QStringLiteral("} else {")
         << QStringLiteral("\t%1.style.backgroundColor = '#fff';").arg(me) << QStringLiteral("}") << QStringLiteral("var gps;")
         << QStringLiteral("if (player.getMapType(%1.fhMapId) == 'web') {").arg(me) << QStringLiteral("\tgps = player.getNodeLatLng();")
         << QStringLiteral("} else {") << QStringLiteral("\tgps = player.getNodeMapCoords(null, %1.fhMapId);").arg(me) << QStringLiteral("}");
    // Gives the kept zoom a value when there is none yet, so that an opening with keepZoom never
    // starts at -1.
    const QString zoomDefault = QStringLiteral("if (%1.fhLastZoom == -1) %1.fhLastZoom = %2;").arg(me, webZoom);
    // With keepZoom the zoom saved by fhChangeMap wins; otherwise the configured one is used, even
    // if another was saved before.
    const QString zoomInit = QStringLiteral("var initZoom = keepZoom ? %1.fhLastZoom : %2;").arg(me, webZoom);
    // Opens a block that the code of each library fills and closes itself. The four limits are in
    // the order north, east, south, west.
    const QString limits = QStringLiteral("if (mapDetails.hasOwnProperty('maplimits') && (mapDetails['maplimits'].length == 4)) {");
    // Goes last into both option objects: its final entry has no comma, so an option added after
    // it would make the script invalid.
    const QStringList fixedOptions{QStringLiteral("fullscreenControl: false,"), QStringLiteral("mapTypeControl: false,"),
                                   QStringLiteral("streetViewControl: false,"), QStringLiteral("gestureHandling: 'greedy'")};

    if (google) {
        // Without the Google script there is no map, and the element stays marked as not loaded. A
        // position of 0,0 counts as "none"; the map then opens at the centre saved by fhChangeMap,
        // which is 0,0 until the first change.
        body << QStringLiteral("if ((typeof google !== 'object') || (typeof google.maps !== 'object')) return;")
             << QStringLiteral("if ((gps.length>=2) && ((gps[0]!=0) || (gps[1]!=0))) {")
             << QStringLiteral("\tactiveNodeLatLng = new google.maps.LatLng(gps[0], gps[1]);") << QStringLiteral("} else {")
             << QStringLiteral("\tactiveNodeLatLng = new google.maps.LatLng(%1.fhLastLat, %1.fhLastLng);").arg(me) << QStringLiteral("}");
        QStringList web;
        // The four built-in map ids are turned into Google's own types. For other ids the
        // provider's name becomes the type, and the blocks below compare mapTypeId with that name.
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
        // The limits are added to the options before the map is created from them. They are read
        // as text from the map's details, hence parseFloat.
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
        // A map with several layers gets the list code, a single one just its style. The same
        // choice is made for Mapbox and custom maps below.
        web << QStringLiteral("if (mapTypeId == 'googlemap') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('googlelayerstyles')) {")
            << indentLines(JsMapTileSources::googleLayerListCode(me, QStringLiteral("googlelayerstyles"), QStringLiteral("googlelayernames"), QString(), JsMapTileSources::ProviderGoogle), 2)
            << QStringLiteral("\t} else {") << QStringLiteral("\t\t%1.fhMap.setMapTypeId(mapDetails['mapstyle']);").arg(me) << QStringLiteral("\t}")
            << QStringLiteral("}");
        const JsMapTileSources::TileHosts &hosts = JsMapTileSources::tileHosts();
        // The tile function's body for the two OpenStreetMap styles. They come from different
        // hosts, and the "outdoors" tiles are limited to zoom 17 instead of 18 where the type is
        // registered.
        QStringList osmTile;
        osmTile << QStringLiteral("if (mapDetails['mapstyle'] == 'streets') {")
                << QStringLiteral("\treturn '%1'").arg(JsMapTileSources::hostLiteral(hosts.openStreetMap)) + JsMapTileSources::googleTilePath() + QLatin1Char(';')
                << QStringLiteral("} else if (mapDetails['mapstyle'] == 'outdoors') {")
                << QStringLiteral("\treturn '%1'").arg(JsMapTileSources::hostLiteral(hosts.openTopoMap)) + JsMapTileSources::googleTilePath() + QLatin1Char(';') << QStringLiteral("}");
        // The map was created with the type 'openstreetmap' already, so registering the tile
        // source under exactly that name is what makes it appear. The 'mapbox' and 'custom' types
        // work in the same way.
        web << QStringLiteral("if (mapTypeId == 'openstreetmap') {")
            << indentLines(JsMapTileSources::imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('openstreetmap', new google.maps.ImageMapType({").arg(me), osmTile,
                                        JsMapTileSources::typeMembers(QStringLiteral("(mapDetails['mapstyle'] == 'outdoors') ? 17 : 18"), QStringLiteral("mapDetails['title']")),
                                        QStringLiteral("}));")),
                           1)
            << QStringLiteral("}");
        // Three kinds of address: a raster set for "satellite", a named style, or a style of the
        // user's own. For the last, everything up to and including 'styles/' (7 characters) is cut
        // off, so '.../styles/user/abc' becomes 'user/abc'. The placeholder code comes last
        // because it works on the finished urlString.
        QStringList mapboxTile;
        mapboxTile << QStringLiteral("var urlString;") << QStringLiteral("if (mapDetails['styleurl'] == '') {")
                   << QStringLiteral("\tif (mapDetails['mapstyle'] == 'satellite') {")
                   << QStringLiteral("\t\turlString = %1;").arg(JsMapTileSources::mapboxRasterUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
                   << QStringLiteral("\t} else {")
                   << QStringLiteral("\t\turlString = %1;").arg(JsMapTileSources::mapboxStyleUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
                   << QStringLiteral("\t}") << QStringLiteral("} else {") << QStringLiteral("\tvar styleurlstring = mapDetails['styleurl'];")
                   << QStringLiteral("\tstyleurlstring = styleurlstring.slice(styleurlstring.indexOf('styles/') + 7);")
                   << QStringLiteral("\turlString = %1;").arg(JsMapTileSources::mapboxUserStyleUrlExpression(QStringLiteral("styleurlstring"))) << QStringLiteral("}")
                   << JsMapTileSources::tileUrlPlaceholderCode();
        web << QStringLiteral("if (mapTypeId == 'mapbox') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('mapboxlayerstyleurls')) {")
            << indentLines(JsMapTileSources::googleLayerListCode(me, QStringLiteral("mapboxlayerstyleurls"), QStringLiteral("mapboxlayernames"), QString(), JsMapTileSources::ProviderMapbox), 2)
            << QStringLiteral("\t} else {")
            << indentLines(JsMapTileSources::imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('mapbox', new google.maps.ImageMapType({").arg(me), mapboxTile,
                                        JsMapTileSources::typeMembers(QStringLiteral("18"), QStringLiteral("mapDetails['title']")), QStringLiteral("}));")),
                           2)
            << QStringLiteral("\t}") << QStringLiteral("}");
        QStringList customTile;
        customTile << QStringLiteral("var urlString = mapDetails['mapurltemplate'];") << JsMapTileSources::tileUrlPlaceholderCode();
        web << QStringLiteral("if (mapTypeId == 'custom') {") << QStringLiteral("\tif (mapDetails.hasOwnProperty('customlayerurltemplates')) {")
            << indentLines(JsMapTileSources::googleLayerListCode(me, QStringLiteral("customlayerurltemplates"), QStringLiteral("customlayernames"),
                                               QStringLiteral("customlayermaxzooms"), JsMapTileSources::ProviderCustom),
                           2)
            << QStringLiteral("\t} else {")
            << indentLines(JsMapTileSources::imageMapType(QStringLiteral("%1.fhMap.mapTypes.set('custom', new google.maps.ImageMapType({").arg(me), customTile,
                                        JsMapTileSources::typeMembers(QStringLiteral("mapDetails['mapmaxzoom']"), QStringLiteral("mapDetails['title']")), QStringLiteral("}));")),
                           2)
            << QStringLiteral("\t}") << QStringLiteral("}");
        // The box is written with 8 decimals, about a millimetre on the ground. The overlay is
        // made not clickable so that clicks on it still reach the map.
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
        // The cone's size in degrees is worked out from the zoom, so it has to be redrawn at each
        // zoom step to keep its size on the screen.
        if (map->radarEnabled)
            web << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'zoom_changed', function() {").arg(me)
                << QStringLiteral("\t") + radarUpdate << QStringLiteral("});");
        QStringList file;
        // The zoom range spans the plan's levels: with 5 levels it runs from the first floor-plan
        // zoom to that zoom plus 4.
        file << QStringLiteral("if (%1.fhLastZoom == -1) %1.fhLastZoom = %2;").arg(me).arg(FloorplanZoomOffset)
             << QStringLiteral("var initZoom = keepZoom ? %1.fhLastZoom : %2;").arg(me).arg(FloorplanZoomOffset) << QStringLiteral("var mapOptions = {")
             << QStringLiteral("\tbackgroundColor: mapDetails['bgcolor'],") << QStringLiteral("\tzoom: initZoom,")
             << QStringLiteral("\tminZoom: %1,").arg(FloorplanZoomOffset)
             << QStringLiteral("\tmaxZoom: %1 + (mapDetails['zoomlevels'] - 1),").arg(FloorplanZoomOffset)
             << QStringLiteral("\tcenter: activeNodeLatLng,");
        if (!map->mapControls)
            file << QStringLiteral("\tdisableDefaultUI: true,");
        // Returning null tells Google that there is no tile, so nothing is requested outside the
        // plan.
        QStringList planTile;
        planTile << QStringLiteral("if (%1.fhTileAvailable(coord.x, coord.y, zoom)) {").arg(me)
                 << QStringLiteral("\treturn ") + tileUrl.arg(QStringLiteral("zoom"), QStringLiteral("coord.x"), QStringLiteral("coord.y")) + QLatin1Char(';')
                 << QStringLiteral("} else {") << QStringLiteral("\treturn null;") << QStringLiteral("}");
        // The plan's size must be known before the listeners are attached, because fhCheckBounds
        // reads it. Centre and zoom changes are both checked, since zooming out alone can bring an
        // empty edge into view.
        file << indentLines(fixedOptions, 1) << QStringLiteral("};") << QStringLiteral("%1.fhMap = new google.maps.Map(%1, mapOptions);").arg(me)
             << JsMapTileSources::imageMapType(QStringLiteral("var customMapType = new google.maps.ImageMapType({"), planTile,
                             {QStringLiteral("tileSize: new google.maps.Size(%1, %1),").arg(ImageTiling::mapTileSize), QStringLiteral("minZoom: %1,").arg(FloorplanZoomOffset),
                              QStringLiteral("maxZoom: %1 + mapDetails['zoomlevels'],").arg(FloorplanZoomOffset), QStringLiteral("name: mapDetails['title']")},
                             QStringLiteral("});"))
             << QStringLiteral("%1.fhMap.mapTypes.set(%1.fhMapId, customMapType);").arg(me)
             << QStringLiteral("%1.fhMap.setMapTypeId(%1.fhMapId);").arg(me) << QStringLiteral("%1.fhCalculateFloorplanDimInDeg(mapDetails);").arg(me)
             << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'center_changed', function() {").arg(me)
             << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me) << QStringLiteral("});")
             << QStringLiteral("google.maps.event.addListener(%1.fhMap, 'zoom_changed', function() {").arg(me)
             << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me);
        // The zoom listener's function is still open here, so this line becomes part of it; the
        // line after closes it.
        if (map->radarEnabled)
            file << QStringLiteral("\t") + radarUpdate;
        file << QStringLiteral("});");
        body << QStringLiteral("if (mapType == 'web') {") << indentLines(web, 1) << QStringLiteral("} else if (mapType == 'file') {")
             << indentLines(file, 1) << QStringLiteral("}");
    } else {
        // The same choice as for Google, with Leaflet's type: the node's position if it has one,
        // otherwise the last saved centre.
        body << QStringLiteral("if ((gps.length>=2) && ((gps[0]!=0) || (gps[1]!=0))) {")
             << QStringLiteral("\tactiveNodeLatLng = L.latLng(gps[0], gps[1]);") << QStringLiteral("} else {")
             << QStringLiteral("\tactiveNodeLatLng = L.latLng(%1.fhLastLat, %1.fhLastLng);").arg(me) << QStringLiteral("}");
        QStringList web;
        // The zoom limit follows the tile source: 17 for the "outdoors" style, the map's own limit
        // for a custom source, otherwise 18. It is passed in the options, so it has to be worked
        // out before the map is created.
        web << zoomDefault << zoomInit
            << QStringLiteral("var maxZoom = ((mapDetails['mapprovider'] == 'openstreetmap') && (mapDetails['mapstyle'] == 'outdoors')) ? 17 : 18;")
            << QStringLiteral("if (mapDetails['mapprovider'] == 'custom') maxZoom = mapDetails['mapmaxzoom'];") << QStringLiteral("var mapOptions = {")
            << QStringLiteral("\tzoom: initZoom,");
        // Lets the zoom rest at fifths of a level instead of whole ones.
        if (map->fractionalZoom)
            web << QStringLiteral("\tzoomSnap: 0.2,");
        // The limits are given as two opposite corners, north-east and south-west. A bounds
        // viscosity of 1.0 stops dragging firmly at them, and the smallest zoom is one step below
        // the one at which they fill the box.
        web << (map->mapControls ? QStringLiteral("\tzoomControl: true,") : QStringLiteral("\tzoomControl: false,"))
            << QStringLiteral("\tmaxBoundsViscosity: 1.0,") << QStringLiteral("\tattributionControl: false,") << QStringLiteral("\tmaxZoom: maxZoom")
            << QStringLiteral("};") << QStringLiteral("%1.fhMap = L.map(%1, mapOptions).setView(activeNodeLatLng, initZoom);").arg(me) << limits
            << QStringLiteral("\tvar maxBounds = [[parseFloat(mapDetails['maplimits'][0]), parseFloat(mapDetails['maplimits'][1])], "
                              "[parseFloat(mapDetails['maplimits'][2]), parseFloat(mapDetails['maplimits'][3])]];")
            << QStringLiteral("\t%1.fhMap.setMaxBounds(maxBounds);").arg(me)
            << QStringLiteral("\t%1.fhMap.setMinZoom(%1.fhMap.getBoundsZoom(maxBounds) - 1);").arg(me) << QStringLiteral("}");
        const JsMapTileSources::TileHosts &hosts = JsMapTileSources::tileHosts();
        // The tile layers are added first, because the eachLayer loop at the end reaches only
        // layers already on the map. That loop picks those with a getTileUrl function and counts
        // loaded tiles across them. The failure note shows only while the count is 0, so a single
        // bad tile on a working map stays silent. fhTilesIn is reset for each new map, while the
        // note's node is kept and used again.
        web << QStringLiteral("if (mapDetails['mapprovider'] == 'openstreetmap') {") << QStringLiteral("\tif (mapDetails['mapstyle'] == 'streets') {")
            << QStringLiteral("\t\tL.tileLayer('%1/{z}/{x}/{y}.png', {}).addTo(%2.fhMap);").arg(JsMapTileSources::hostLiteral(hosts.openStreetMapSubdomains), me)
            << QStringLiteral("\t} else if (mapDetails['mapstyle'] == 'outdoors') {")
            << QStringLiteral("\t\tL.tileLayer('%1/{z}/{x}/{y}.png', {}).addTo(%2.fhMap);").arg(JsMapTileSources::hostLiteral(hosts.openTopoMapSubdomains), me)
            << QStringLiteral("\t}") << QStringLiteral("} else if (mapDetails['mapprovider'] == 'mapbox') {")
            << QStringLiteral("\tif (mapDetails.hasOwnProperty('mapboxlayerstyleurls')) {")
            << indentLines(JsMapTileSources::leafletLayerListCode(me, QStringLiteral("mapboxlayerstyleurls"), QStringLiteral("mapboxlayernames"), QString(), JsMapTileSources::ProviderMapbox), 2)
            << QStringLiteral("\t} else {") << QStringLiteral("\t\tvar styleUrl = mapDetails['styleurl'];") << QStringLiteral("\t\tvar layer;")
            << QStringLiteral("\t\tif (styleUrl == '') {") << QStringLiteral("\t\t\tif (mapDetails['mapstyle'] == 'satellite') {")
            << QStringLiteral("\t\t\t\tlayer = L.tileLayer(%1, {});").arg(JsMapTileSources::mapboxRasterUrlExpression(QStringLiteral("mapDetails['mapstyle']")))
            << QStringLiteral("\t\t\t} else {")
            << QStringLiteral("\t\t\t\tlayer = ") + JsMapTileSources::mapboxStyleTileLayerExpression(QStringLiteral("mapDetails[\"mapstyle\"]"))
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t} else {")
            << QStringLiteral("\t\t\tstyleUrl = styleUrl.slice(styleUrl.indexOf('styles/') + 7);")
            << QStringLiteral("\t\t\tlayer = ") + JsMapTileSources::mapboxUserStyleTileLayerExpression(QStringLiteral("styleUrl")) << QStringLiteral("\t\t}")
            << QStringLiteral("\t\tlayer.addTo(%1.fhMap);").arg(me) << QStringLiteral("\t}")
            << QStringLiteral("} else if (mapDetails['mapprovider'] == 'custom') {")
            << QStringLiteral("\tif (mapDetails.hasOwnProperty('customlayerurltemplates')) {")
            << indentLines(JsMapTileSources::leafletLayerListCode(me, QStringLiteral("customlayerurltemplates"), QStringLiteral("customlayernames"),
                                                QStringLiteral("customlayermaxzooms"), JsMapTileSources::ProviderCustom),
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
        // Leaflet takes the corners as latitude and longitude pairs, here north-west and
        // south-east, where Google takes four named sides. The overlay is added after the
        // tile-error loop, so it takes no part in that count.
        if (withOverlay)
            web << QStringLiteral("var overlayBounds = [[%1, %2], [%3, %4]];")
                       .arg(fixed(overlay.north, 8), fixed(overlay.west, 8), fixed(overlay.south, 8), fixed(overlay.east, 8))
                << QStringLiteral("L.imageOverlay(%1, overlayBounds, {opacity: %2}).addTo(%3.fhMap);")
                       .arg(overlayUrl, fixed(map->floorplanOverlayAlpha, 3), me);
        if (map->radarEnabled)
            web << QStringLiteral("%1.fhMap.on('zoom', function() {").arg(me) << QStringLiteral("\t") + radarUpdate << QStringLiteral("});");
        // For a floor plan the setting counts levels above the first floor-plan zoom: 2 opens two
        // levels above the coarsest, and -1 (not set) opens the coarsest one.
        const int planZoom = map->mapInitZoom == -1 ? 0 : map->mapInitZoom;
        QStringList file;
        // mapCenter is the same object as activeNodeLatLng, not a copy. Writing the plan's centre
        // into it therefore also changes the position handed to setView further down. The plan's
        // size must be worked out first. The latitude is negative because the plan extends
        // downwards from 0: a height of 4 degrees gives a centre at -2.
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
        // The overridden getTileUrl asks fhTileAvailable first and gives an empty address for
        // tiles outside the plan. The layer needs no URL template, as the whole address is built
        // here.
        file << (map->mapControls ? QStringLiteral("\tzoomControl: true,") : QStringLiteral("\tzoomControl: false,"))
             << QStringLiteral("\tattributionControl: false") << QStringLiteral("};")
             << QStringLiteral("%1.fhMap = L.map(%1, mapOptions).setView(activeNodeLatLng, initZoom);").arg(me)
             << QStringLiteral("var MapLayer = L.TileLayer.extend({") << QStringLiteral("\tgetTileUrl: function(coords){")
             << QStringLiteral("\t\tif (%1.fhTileAvailable(coords.x, coords.y, coords.z)) {").arg(me)
             << QStringLiteral("\t\t\treturn ") + tileUrl.arg(QStringLiteral("coords.z"), QStringLiteral("coords.x"), QStringLiteral("coords.y")) + QLatin1Char(';')
             << QStringLiteral("\t\t} else {") << QStringLiteral("\t\t\treturn '';") << QStringLiteral("\t\t}") << QStringLiteral("\t}")
             << QStringLiteral("});") << QStringLiteral("var mapLayer = new MapLayer();") << QStringLiteral("mapLayer.addTo(%1.fhMap);").arg(me)
             << QStringLiteral("%1.fhMap.on('move zoom', function() {").arg(me) << QStringLiteral("\t%1.fhCheckBounds(mapDetails);").arg(me);
        // Added inside the handler for 'move zoom', which is still open; the next line closes it.
        if (map->radarEnabled)
            file << QStringLiteral("\t") + radarUpdate;
        // The opening view was set before the handler was attached, so it has to be checked once
        // by hand.
        file << QStringLiteral("});") << QStringLiteral("%1.fhCheckBounds(mapDetails);").arg(me);
        body << QStringLiteral("if (mapType == 'web') {") << indentLines(web, 1) << QStringLiteral("} else if (mapType == 'file') {")
             << indentLines(file, 1) << QStringLiteral("}");
    }
    // Reached only when a map was created or the map type is neither 'web' nor 'file'. Handlers
    // for size, centring and map changes start working from here on.
    body << QStringLiteral("%1.fhMapNotLoaded = false;").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhInitMap=function(keepZoom) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// The markers of the library-drawn maps: which nodes get one and in which
// order, default pins or clones of a marker template, clustering, framing.

SkinElementSPtr JsSkinElementMap::markerTemplate() const
{
    // A null result means default pins. initMapCode and markerCode branch on it, and so does the
    // marker storage: clones go into fhMarkerArray, pins into fhGoogleMarkerArray.
    const SkinElementMap *map = mapElement();
    // Clusters hold the library's own pins only.
    if (!map || map->mapMarkerCloneId.isEmpty() || map->markerClustering)
        return {};
    return element->resolveTargets(map->mapMarkerCloneId, false);
}

QString JsSkinElementMap::pinUrlExpression() const
{
    // A script expression with its own quotes, to be pasted where a value is expected and not
    // inside a literal.
    return QStringLiteral("basePath + '%1/_fhMapPin.png'").arg(imagePathLiteral());
}

// Emits the part of fhInitMapMarkers that leaves the nodes to be marked in the script variable
// `ids`, filtered and in pin order. It clears the old markers first, so markers can be rebuilt on
// the same map, for instance after the filter has changed.
void JsSkinElementMap::markerListCode(QStringList &lines) const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    // The filter is a comma-separated list of tags, trimmed one by one: "roof, garden" matches
    // nodes tagged "roof" or "garden". The break after a match keeps a node with both tags from
    // being listed twice. fhFilteredIds is kept on the element because the radar hides its cone
    // for nodes that are not in it.
    lines << QStringLiteral("%1.fhClearMapMarkers();").arg(me) << QStringLiteral("var ids = player.getNodeIds();")
          << QStringLiteral("%1.fhFilteredIds = [];").arg(me) << QStringLiteral("if (%1.fhFilter != '') {").arg(me)
          << QStringLiteral("\tvar filter = %1.fhFilter.split(',');").arg(me) << QStringLiteral("\tfor (var i = 0; i < ids.length; i++) {")
          << QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(ids[i]);") << QStringLiteral("\t\tfor (var j = 0; j < filter.length; j++) {")
          << QStringLiteral("\t\t\tif (nodeData['tags'].indexOf(filter[j].trim()) != -1) {")
          << QStringLiteral("\t\t\t\t%1.fhFilteredIds.push(ids[i]);").arg(me) << QStringLiteral("\t\t\t\tbreak;") << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          // A filter that no node passes shows every node.
          << QStringLiteral("\tif (%1.fhFilteredIds.length > 0) ids = %1.fhFilteredIds;").arg(me) << QStringLiteral("}");
    QString compare;
    // Picks the body of the sort function; a negative result puts a first. For "topbottom",
    // latitudes 48.2 and 48.1 give b.lat - a.lat = -0.1 when a is the northern one, so it comes
    // first. Nodes on the same latitude go from west to east. The opposite orders are exact
    // reversals, ties included.
    switch (map ? map->mapPinOrder : 0) {
    case 1: // "topbottom"
        compare = QStringLiteral("return (a.lat == b.lat) ? (a.lng - b.lng) : (b.lat - a.lat);");
        break;
    case 2: // "bottomtop"
        compare = QStringLiteral("return (a.lat == b.lat) ? (b.lng - a.lng) : (a.lat - b.lat);");
        break;
    case 3: // "leftright"
        compare = QStringLiteral("return (a.lng == b.lng) ? (b.lat - a.lat) : (a.lng - b.lng);");
        break;
    case 4: // "rightleft"
        compare = QStringLiteral("return (a.lng == b.lng) ? (a.lat - b.lat) : (b.lng - a.lng);");
        break;
    default:
        // No sorting: the nodes stay in the player's order, and those without a position stay in
        // the list until the marker loop skips them.
        return;
    }
    QStringList sort;
    // Collects id and position, sorts, and rebuilds `ids` from the result. Nodes without a
    // position drop out here, so `ids.length` then counts only nodes that can have a marker.
    sort << QStringLiteral("var sortObjects = [];") << QStringLiteral("for (var i = 0; i < ids.length; i++) {")
         << indentLines(positionLines(me, QStringLiteral("coords"), QStringLiteral("ids[i]")), 1)
         << QStringLiteral("\tif ((coords.length >= 2) && ((coords[0] != 0) || (coords[1] != 0))) {")
         << QStringLiteral("\t\tsortObjects.push({id: ids[i], lat: coords[0], lng: coords[1]});") << QStringLiteral("\t}") << QStringLiteral("}")
         << QStringLiteral("sortObjects.sort(function(a, b) {") << QStringLiteral("\t") + compare << QStringLiteral("});")
         << QStringLiteral("ids = [];") << QStringLiteral("for (var i = 0; i < sortObjects.length; i++) {")
         << QStringLiteral("\tids.push(sortObjects[i].id);") << QStringLiteral("}");
    lines << sort;
}

// Makes the template's clones react to player events. The clones are created at run time in any
// number, so the map's own handlers loop over fhMarkerInstances and call fhEvent_<name> on each.
// Which events these are is taken from the handler sections of the template's scope. It appends,
// so it must run once per generated map.
void JsSkinElementMap::forwardTemplateEvents(const SkinElementSPtr &markerTemplate) const
{
    if (!markerTemplate || !scope || !scope->owner)
        return;
    // Without a template, an owner or a scope for the template there is nothing to forward, and
    // the map's sections stay as they are.
    JavaScriptSkinBase *cloneScope = scope->owner->scopeForElement(markerTemplate);
    if (!cloneScope)
        return;
    const QString me = QStringLiteral("me._") + elementId();
    // Asked for through a const operation, the forwarding lines still belong
    // in the map's own sections, which the generator reads afterwards.
    auto &own = const_cast<JsCodeSections &>(sections);
    // The loop reads fhMarkerInstances when the event fires, so clones made by a later rebuild are
    // reached as well.
    for (const QString &event : cloneScope->handlerSectionNames())
        own[event] << QStringLiteral("for (var i=0; i < %1.fhMarkerInstances.length; i++) {").arg(me)
                   << QStringLiteral("\t%1.fhMarkerInstances[i].fhEvent_%2();").arg(me, event) << QStringLiteral("}");
}

// Emits fhClearMap, fhClearMapMarkers, fhCenterNode, fhFitBounds and fhInitMapMarkers, and for
// Leaflet's default pins also fhUpdatePinTexts. The template, when there is one, decides which of
// the two marker tables is filled and cleared; the two must agree, or markers would stay behind on
// the map.
QStringList JsSkinElementMap::markerCode(const SkinElementSPtr &markerTemplate) const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    const bool clustering = map->markerClustering;
    const QString bounds = me + QStringLiteral(".fhMarkerBounds");
    // Bounds to which no marker has been added have no centre and cannot be fitted. The two
    // libraries ask for this in opposite terms: "not empty" and "valid".
    const QString boundsHold = google ? QStringLiteral("!%1.isEmpty()").arg(bounds) : QStringLiteral("%1.isValid()").arg(bounds);
    QStringList lines;

    // fhClearMap
    lines << me + QStringLiteral(".fhClearMap=function() {") << QStringLiteral("\t%1.fhClearMapMarkers();").arg(me);
    // Leaflet's remove() frees the container for the next map and detaches its events. The markers
    // go first, as taking them off needs fhMap. On the first start there is no map yet, hence the
    // test.
    if (!google)
        lines << QStringLiteral("\tif (%1.fhMap) {").arg(me) << QStringLiteral("\t\t%1.fhMap.remove();").arg(me) << QStringLiteral("\t}");
    // Together these two lines tell the other functions that there is no map: some test fhMap,
    // others fhMapNotLoaded.
    lines << QStringLiteral("\t%1.fhMap = null;").arg(me) << QStringLiteral("\t%1.fhMapNotLoaded = true;").arg(me) << QStringLiteral("}");

    // fhClearMapMarkers
    lines << me + QStringLiteral(".fhClearMapMarkers=function() {") << QStringLiteral("\t%1.fhLastActivMarker = null;").arg(me);
    if (markerTemplate) {
        // Each clone is taken off the map before the tables are emptied; afterwards nothing would
        // refer to it any more.
        lines << QStringLiteral("\tfor (var id in %1.fhMarkerArray) {").arg(me)
              << QStringLiteral("\t\tif (%1.fhMarkerArray.hasOwnProperty(id)) {").arg(me);
        if (google)
            // onRemove drops _div: take it off the page first.
            lines << QStringLiteral("\t\t\tvar overlay = %1.fhMarkerArray[id];").arg(me)
                  << QStringLiteral("\t\t\tif (overlay._div && overlay._div.parentNode) overlay._div.parentNode.removeChild(overlay._div);")
                  << QStringLiteral("\t\t\toverlay.setMap(null);");
        else
            lines << QStringLiteral("\t\t\t%1.fhMarkerArray[id].removeFrom(%1.fhMap);").arg(me);
        // The clone list is emptied along with the table, so that forwarded events no longer reach
        // clones that have been taken off the map.
        lines << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\t%1.fhMarkerArray = [];").arg(me)
              << QStringLiteral("\t%1.fhMarkerInstances = [];").arg(me) << QStringLiteral("\t%1.fhLastActivMarker = null;").arg(me);
    } else {
        // The default pins of both libraries are in this table.
        lines << QStringLiteral("\tfor (var id in %1.fhGoogleMarkerArray) {").arg(me)
              << QStringLiteral("\t\tif (%1.fhGoogleMarkerArray.hasOwnProperty(id)) {").arg(me)
              << QStringLiteral("\t\t\tvar pin = %1.fhGoogleMarkerArray[id];").arg(me);
        if (google) {
            lines << QStringLiteral("\t\t\tpin.setMap(null);");
            // A clustered pin must leave the clusterer as well, otherwise the clusterer would go
            // on counting it and could draw it again.
            if (clustering)
                lines << QStringLiteral("\t\t\t%1.fhGoogleMarkerClusterer.removeMarker(pin);").arg(me);
        } else {
            lines << QStringLiteral("\t\t\tpin.removeFrom(%1.fhMap);").arg(me);
            if (clustering)
                lines << QStringLiteral("\t\t\t%1.fhLeafjsMarkerCluster.removeLayer(pin);").arg(me);
        }
        lines << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\t%1.fhGoogleMarkerArray = [];").arg(me);
    }
    lines << QStringLiteral("}");

    // fhCenterNode
    lines << me + QStringLiteral(".fhCenterNode=function(nodeId) {") << QStringLiteral("\tif (!%1.fhMap) return;").arg(me)
          << indentLines(positionLines(me, QStringLiteral("coords"), QStringLiteral("nodeId")), 1)
          << QStringLiteral("\tif ((coords.length >= 2) && ((coords[0] != 0) || (coords[1] != 0))) {")
          << (google ? QStringLiteral("\t\t%1.fhMap.panTo(new google.maps.LatLng(coords[0], coords[1]));").arg(me)
                     : QStringLiteral("\t\t%1.fhMap.panTo(L.latLng(coords[0], coords[1]), {animate: false});").arg(me))
          << QStringLiteral("\t}") << QStringLiteral("}");

    // fhFitBounds
    const int z = map->mapInitZoom;
    // Decides between the configured zoom and one that frames the markers. With a configured zoom,
    // fhFitBounds fits the markers only when called with force.
    const bool zoomSet = z != -1;
    const QString zs = QString::number(z);
    // Clones are counted in fhMarkerInstances and pins by the keys of fhGoogleMarkerArray. Only
    // one of the two is filled, so either being above 1 means several markers. The pin table is
    // keyed by id, so its keys have to be counted rather than its length.
    QStringList fit;
    fit << QStringLiteral("if (%1.fhMapNotLoaded) return;").arg(me) << QStringLiteral("if (!%1.fhMap) return;").arg(me)
        << QStringLiteral("if (!(%1)) return;").arg(boundsHold)
        << QStringLiteral("if ((%1.fhMarkerInstances.length > 1) || (Object.keys(%1.fhGoogleMarkerArray).length > 1)) {").arg(me);
    // Fits the marker bounds with a margin of 30 pixels, so that markers at the edge are not cut
    // off.
    QStringList frame;
    if (google)
        frame << QStringLiteral("%1.fhMap.fitBounds(%2, 30);").arg(me, bounds);
    else
        frame << QStringLiteral("%1.fhMap.zoomOut(1, {animate: false});").arg(me)
              << QStringLiteral("%1.fhMap.fitBounds(%2, {padding: [30, 30], animate: false});").arg(me, bounds);
    if (zoomSet) {
        // With force the markers are framed in spite of the configured zoom. A floor plan adds the
        // first floor-plan zoom to the setting, as fhInitMap does.
        fit << QStringLiteral("\tif (!force) {") << QStringLiteral("\t\tif (player.getMapType(%1.fhMapId) == 'web') {").arg(me)
            << QStringLiteral("\t\t\t%1.fhMap.setZoom(%2);").arg(me, zs) << QStringLiteral("\t\t} else {")
            << QStringLiteral("\t\t\t%1.fhMap.setZoom(%2 + %3);").arg(me).arg(FloorplanZoomOffset).arg(z) << QStringLiteral("\t\t}")
            << QStringLiteral("\t} else {") << indentLines(frame, 2) << QStringLiteral("\t}");
    } else {
        fit << indentLines(frame, 1);
    }
    // One marker has bounds without extent, so the map is centred on it and the zoom is chosen
    // here instead of being fitted.
    fit << QStringLiteral("} else {")
        << (google ? QStringLiteral("\t%1.fhMap.setCenter(%2.getCenter());").arg(me, bounds)
                   : QStringLiteral("\t%1.fhMap.setView(%2.getCenter(), %1.fhMap.getZoom());").arg(me, bounds))
        << QStringLiteral("\tif (player.getMapType(%1.fhMapId) == 'web') {").arg(me);
    // With a configured zoom of 15, a lone marker on a web map opens at 15, or at 18 when forced.
    // On a floor plan the forced zoom is the coarsest level.
    if (zoomSet)
        fit << QStringLiteral("\t\t%1.fhMap.setZoom(force ? 18 : %2);").arg(me, zs) << QStringLiteral("\t} else {")
            << QStringLiteral("\t\t%1.fhMap.setZoom(force ? %2 : %2 + %3);").arg(me).arg(FloorplanZoomOffset).arg(z);
    else
        fit << QStringLiteral("\t\t%1.fhMap.setZoom(18);").arg(me) << QStringLiteral("\t} else {")
            << QStringLiteral("\t\t%1.fhMap.setZoom(%2);").arg(me).arg(FloorplanZoomOffset);
    fit << QStringLiteral("\t}") << QStringLiteral("}");
    lines << me + QStringLiteral(".fhFitBounds=function(force) {") << indentLines(fit, 1) << QStringLiteral("}");

    // fhInitMapMarkers
    QStringList init;
    // fhInitMap may have returned without creating a map; without this test the marker code would
    // fail on a null map.
    init << QStringLiteral("if (!%1.fhMap) return;").arg(me);
    if (markerTemplate) {
        // The template's own position is used as the anchor inside its clone: with 16 and 32, the
        // clone is shifted 16 pixels left and 32 up, so that this point of it lies on the node.
        const QString ax = QString::number(markerTemplate->horizontalPosition());
        const QString ay = QString::number(markerTemplate->verticalPosition());
        // Both overlays keep the clone's root in _clone: it carries the
        // activation hooks (the Leaflet overlay's _div is only its wrapper).
        if (google)
            init << QStringLiteral("function SkinMarkerOverlay(pos, div, map) {") << QStringLiteral("\tthis._pos = pos;")
                 << QStringLiteral("\tthis._div = div;") << QStringLiteral("\tthis._clone = div;") << QStringLiteral("\tthis._map = map;")
                 << QStringLiteral("\tthis.setMap(map);") << QStringLiteral("}")
                 << QStringLiteral("SkinMarkerOverlay.prototype = new google.maps.OverlayView();")
                 << QStringLiteral("SkinMarkerOverlay.prototype.onAdd = function() {")
                 << QStringLiteral("\tthis.getPanes().overlayMouseTarget.appendChild(this._div);") << QStringLiteral("\tskin.updateSize(this._div);")
                 << QStringLiteral("};") << QStringLiteral("SkinMarkerOverlay.prototype.draw = function() {")
                 << QStringLiteral("\tvar point = this.getProjection().fromLatLngToDivPixel(this._pos);") << QStringLiteral("\tif (point) {")
                 << QStringLiteral("\t\tthis._div.style.left = (point.x - %1) + 'px';").arg(ax)
                 << QStringLiteral("\t\tthis._div.style.top = (point.y - %1) + 'px';").arg(ay) << QStringLiteral("\t}") << QStringLiteral("};")
                 << QStringLiteral("SkinMarkerOverlay.prototype.onRemove = function() {") << QStringLiteral("\tthis._div = null;")
                 << QStringLiteral("};") << QStringLiteral("SkinMarkerOverlay.prototype.getPosition = function() {")
                 << QStringLiteral("\treturn this._pos;") << QStringLiteral("};");
        else
            init << QStringLiteral("L.SkinMarkerLayer = L.Layer.extend({") << QStringLiteral("\tinitialize: function(div, pos) {")
                 << QStringLiteral("\t\tdiv.style.left = -%1 + 'px';").arg(ax) << QStringLiteral("\t\tdiv.style.top = -%1 + 'px';").arg(ay)
                 << QStringLiteral("\t\tthis._div = document.createElement('div');") << QStringLiteral("\t\tthis._div.appendChild(div);")
                 << QStringLiteral("\t\tthis._clone = div;") << QStringLiteral("\t\tthis._pos = pos;") << QStringLiteral("\t},")
                 << QStringLiteral("\tonAdd: function(map) {") << QStringLiteral("\t\tthis.options.pane = 'markerPane';")
                 << QStringLiteral("\t\tmap.getPane(this.options.pane).appendChild(this._div);") << QStringLiteral("\t\tthis._update();")
                 << QStringLiteral("\t\tmap.on('zoomstart', this._zoomStart, this);") << QStringLiteral("\t\tmap.on('zoomend', this._zoomEnd, this);")
                 << QStringLiteral("\t\tmap.on('zoomend viewreset', this._update, this);") << QStringLiteral("\t},")
                 << QStringLiteral("\tonRemove: function(map) {") << QStringLiteral("\t\tL.DomUtil.remove(this._div);")
                 << QStringLiteral("\t\tmap.off('zoomend viewreset', this._update, this);") << QStringLiteral("\t},")
                 << QStringLiteral("\t_zoomStart: function() {") << QStringLiteral("\t\tthis._div.style.visibility = 'hidden';") << QStringLiteral("\t},")
                 << QStringLiteral("\t_zoomEnd: function() {") << QStringLiteral("\t\tthis._div.style.visibility = 'inherit';") << QStringLiteral("\t},")
                 << QStringLiteral("\t_update: function() {")
                 << QStringLiteral("\t\tL.DomUtil.setPosition(this._div, this._map.latLngToLayerPoint(this._pos));") << QStringLiteral("\t}")
                 << QStringLiteral("});");
    }
    // From here on the generated code has `ids`, and the previous markers are gone.
    markerListCode(init);
    init << QStringLiteral("var marker;") << QStringLiteral("var markerLocation;");
    // A new cluster object for each build, created before the loop that fills it. Both settings
    // have the same effect: up to zoom 17 pins may be grouped, from 18 each stands alone.
    if (clustering) {
        if (google)
            init << QStringLiteral("%1.fhGoogleMarkerClusterer = new MarkerClusterer(%1.fhMap, [], {imagePath: basePath + "
                                   "'./3rdparty/google_markerclusterer/m', maxZoom: 17});")
                        .arg(me);
        else
            init << QStringLiteral("%1.fhLeafjsMarkerCluster = L.markerClusterGroup({showCoverageOnHover: false, disableClusteringAtZoom: 18});").arg(me);
    }
    // The bounds start empty at every build, so nodes of an earlier map or filter do not widen the
    // area. currentId is needed in the loop for clustering and after it for activating the clone.
    init << (google ? QStringLiteral("%1 = new google.maps.LatLngBounds();").arg(bounds) : QStringLiteral("%1 = L.latLngBounds();").arg(bounds))
         << QStringLiteral("var currentId = player.getCurrentNode();");
    QStringList each;
    // Nodes without a position are skipped before anything is created, so they have no table entry
    // and do not count for the bounds.
    each << QStringLiteral("var id = ids[i];") << positionLines(me, QStringLiteral("coords"), QStringLiteral("id"))
         << QStringLiteral("if ((coords.length < 2) || ((coords[0] == 0) && (coords[1] == 0))) continue;")
         << (google ? QStringLiteral("markerLocation = new google.maps.LatLng(coords[0], coords[1]);")
                    : QStringLiteral("markerLocation = L.latLng(coords[0], coords[1]);"));
    // The clone gets a small parent object that answers fhElementNodeId, which is how the elements
    // in it find out which node they stand for. The class name and the root element's name are
    // both formed from the template's code name.
    if (markerTemplate) {
        const QString t = markerTemplate->codeName;
        // The parent keeps its own node id: `id` moves on with the loop.
        each << QStringLiteral("var markerParent = {fhNodeId: id};") << QStringLiteral("markerParent.fhElementNodeId = function() { return this.fhNodeId; };")
             << QStringLiteral("var div = new SkinElement_%1_Class(me, markerParent);").arg(t)
             << (google ? QStringLiteral("marker = new SkinMarkerOverlay(markerLocation, div._%1, %2.fhMap);").arg(t, me)
                        : QStringLiteral("marker = new L.SkinMarkerLayer(div._%1, markerLocation);").arg(t));
        // Google's overlay puts itself on the map in its constructor through setMap; the Leaflet
        // layer has to be added.
        if (!google)
            each << QStringLiteral("marker.addTo(%1.fhMap);").arg(me);
        // Two records for two uses: the overlay by node id, for activating and removing it, and
        // the skin object in a list, for forwarding events.
        each << QStringLiteral("%1.fhMarkerArray[id] = marker;").arg(me) << QStringLiteral("%1.fhMarkerInstances.push(div);").arg(me);
    } else if (google) {
        // The id is stored on the pin and read through `this` in the click handler. The loop's
        // `id` is a single variable shared by all handlers and would hold the last node by then.
        // The title is fetched when the pin is created.
        each << QStringLiteral("marker = new google.maps.Marker({position: markerLocation, map: %1.fhMap});").arg(me)
             << QStringLiteral("marker.setTitle(player.textOf(player._(player.getNodeTitle(id))));") << QStringLiteral("marker.setClickable(true);")
             << QStringLiteral("marker.fhId = id;") << QStringLiteral("google.maps.event.addListener(marker, 'click', function() {")
             << QStringLiteral("\tplayer.openNext('{' + this.fhId + '}');") << QStringLiteral("});")
             << QStringLiteral("%1.fhGoogleMarkerArray[id] = marker;").arg(me);
        if (clustering)
            // The current node's pin stays out of the clusters.
            each << QStringLiteral("if (id != currentId) {") << QStringLiteral("\t%1.fhGoogleMarkerClusterer.addMarker(marker);").arg(me)
                 << QStringLiteral("} else {") << QStringLiteral("\tmarker.setMap(%1.fhMap);").arg(me) << QStringLiteral("}");
    } else {
        // The icon is anchored at its tip, so the tip and not the image's corner marks the node.
        // The same image serves normal and high-resolution screens.
        each << QStringLiteral("var mapIcon = L.icon({") << QStringLiteral("\ticonUrl: %1,").arg(pinUrlExpression())
             << QStringLiteral("\ticonRetinaUrl: %1,").arg(pinUrlExpression())
             << QStringLiteral("\ticonSize: [%1, %2],").arg(defaultPinSize.width()).arg(defaultPinSize.height())
             << QStringLiteral("\ticonAnchor: [%1, %2]").arg(defaultPinTip.x()).arg(defaultPinTip.y()) << QStringLiteral("});")
             // The pin is named after its node in the visitor's language (not the library's "Marker"),
             // and the current node's says so: kept when the library draws the pin anew.
             << QStringLiteral("marker = L.marker(markerLocation, {title: '', alt: '', icon: mapIcon});")
             << QStringLiteral("marker.fhId = id;") << QStringLiteral("marker.fhUpdateText = function() {")
             << QStringLiteral("\tvar name = player.textOf(player._(player.getNodeTitle(this.fhId)));")
             << QStringLiteral("\tthis.options.title = name;") << QStringLiteral("\tthis.options.alt = name;")
             << QStringLiteral("\tif (!this._icon) return;") << QStringLiteral("\tthis._icon.title = name;") << QStringLiteral("\tthis._icon.alt = name;")
             << QStringLiteral("\tif (this.fhId == player.getCurrentNode()) this._icon.setAttribute('aria-current', 'location');")
             << QStringLiteral("\telse this._icon.removeAttribute('aria-current');") << QStringLiteral("};")
             << QStringLiteral("marker.fhUpdateText();") << QStringLiteral("marker.on('add', function() { this.fhUpdateText(); });")
             << QStringLiteral("marker.on('click', function() {")
             << QStringLiteral("\tplayer.openNext('{' + this.fhId + '}');") << QStringLiteral("});");
        // The current node's pin goes straight onto the map and the others into the group. The
        // node-change code keeps up this split when the visitor moves on.
        if (clustering)
            each << QStringLiteral("if (id != currentId) {") << QStringLiteral("\t%1.fhLeafjsMarkerCluster.addLayer(marker);").arg(me)
                 << QStringLiteral("} else {") << QStringLiteral("\tmarker.addTo(%1.fhMap);").arg(me) << QStringLiteral("}");
        else
            each << QStringLiteral("marker.addTo(%1.fhMap);").arg(me);
        // Stored whether clustered or not, so that clearing, text updates and the exchange with
        // the cluster can find the pin by its node.
        each << QStringLiteral("%1.fhGoogleMarkerArray[id] = marker;").arg(me);
    }
    // Done for each marker that was created, clone or pin, so the bounds cover exactly the nodes
    // shown.
    each << QStringLiteral("%1.extend(markerLocation);").arg(bounds);
    init << QStringLiteral("for (var i = 0; i < ids.length; i++) {") << indentLines(each, 1) << QStringLiteral("}");
    // The group is put on the map once, after it has been filled, rather than being regrouped for
    // each pin.
    if (clustering && !google)
        init << QStringLiteral("%1.fhMap.addLayer(%1.fhLeafjsMarkerCluster);").arg(me);
    // The view is framed only for several nodes and only if the caller asks for it: the start
    // passes true, while fhChangeMap passes false to keep the visitor's view. The sizes are
    // updated after the clones exist, so that they are laid out too.
    init << QStringLiteral("if ((ids.length > 1) && (%1) && updateMapBounds) {").arg(boundsHold) << QStringLiteral("\t%1.fhFitBounds(false);").arg(me)
         << QStringLiteral("}") << QStringLiteral("skin.updateSize(%1);").arg(me) << QStringLiteral("%1.fhLastActivMarker = null;").arg(me);
    if (markerTemplate)
        // The node change that activates markers came before this build (at
        // start, or when the plan switched): the current node's clone would
        // stay inactive until the next one.
        init << QStringLiteral("var currentMarker = %1.fhMarkerArray[currentId];").arg(me)
             << QStringLiteral("if (currentMarker && currentMarker._clone.fhActivate) currentMarker._clone.fhActivate();")
             << QStringLiteral("%1.fhLastActivMarker = currentMarker;").arg(me);
    init << QStringLiteral("if (%1.fhUpdateConditionNodeChange) {").arg(me) << QStringLiteral("\t%1.fhUpdateConditionNodeChange();").arg(me)
         << QStringLiteral("}");
    // The reset makes the radar's early return fail, so the cone is drawn again on the new map or
    // removed under the new filter, even though the view itself has not changed.
    if (map->radarEnabled)
        init << QStringLiteral("%1.fhRadar.lastFov = -1;").arg(me) << QStringLiteral("%1.fhRadar.update();").arg(me);
    lines << me + QStringLiteral(".fhInitMapMarkers=function(updateMapBounds) {") << indentLines(init, 1) << QStringLiteral("}");
    // The listeners are registered outside fhInitMapMarkers, which runs again for each map or
    // filter change and would add another pair each time. They look the pins up in the table when
    // called, so they reach the pins of the latest build.
    if (!markerTemplate && !google) {
        // Once for the element: the default pins follow the language and the current node.
        lines << me + QStringLiteral(".fhUpdatePinTexts=function() {") << QStringLiteral("\tfor (var id in %1.fhGoogleMarkerArray) {").arg(me)
              << QStringLiteral("\t\tvar pin = %1.fhGoogleMarkerArray[id];").arg(me)
              << QStringLiteral("\t\tif (pin && pin.fhUpdateText) pin.fhUpdateText();") << QStringLiteral("\t}") << QStringLiteral("};")
              << QStringLiteral("player.addListener('languagechanged', function() { %1.fhUpdatePinTexts(); });").arg(me)
              << QStringLiteral("player.addListener('changenode', function() { %1.fhUpdatePinTexts(); });").arg(me);
    }
    // Also called without a template, in which case it does nothing. It adds to the map's event
    // sections, not to `lines`.
    forwardTemplateEvents(markerTemplate);
    return lines;
}

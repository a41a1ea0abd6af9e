#include "jsskinelementmap.h"

#include "fhtext.h"
#include "jscodesections.h"
#include "jsformat.h"
#include "skinelementrectangle.h"

static const QString NoMap = QStringLiteral("_none");

const SkinElementMap *JsSkinElementMap::mapElement() const
{
    return dynamic_cast<const SkinElementMap *>(element.data());
}

bool JsSkinElementMap::usesGoogle() const
{
    const SkinElementMap *map = mapElement();
    return map && map->mapApi == 0 && !map->isFloorplan; // 0: "googleapi"
}

QStringList JsSkinElementMap::creationCode() const
{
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

QStringList JsSkinElementMap::lateInitCode() const
{
    const SkinElementMap *map = mapElement();
    if (!map)
        return {};
    const QString me = QStringLiteral("me._") + elementId();
    QStringList lines;
    if (map->mapId == NoMap) {
        // Callers of the map functions need not know that there is no map.
        lines << me + QStringLiteral(".fhInitMap=function() {};") << me + QStringLiteral(".fhInitMapMarkers=function() {};")
              << me + QStringLiteral(".fhClearMap=function() {};");
        return lines;
    }
    const SkinElementSPtr markers = markerTemplate();
    lines << me + QStringLiteral(".fhMarkerInstances=[];") << me + QStringLiteral(".fhLastNodeId=null;");
    if (map->isFloorplan && map->simpleFloorplan) {
        simpleFloorplanCode(lines, markers);
        return lines;
    }
    lines << me + QStringLiteral(".fhMarkerArray=[];") << me + QStringLiteral(".fhGoogleMarkerArray=[];")
          << me + QStringLiteral(".fhLastZoom = -1;") << me + QStringLiteral(".fhLastLat = 0.0;") << me + QStringLiteral(".fhLastLng = 0.0;");
    if (map->radarEnabled)
        lines << radarCode();
    lines << tileAvailableCode() << initMapCode() << markerCode(markers);
    lines << changeMapCode() << floorplanDimensionCode() << me + QStringLiteral(".fhInCheckBounds = false;") << checkBoundsCode();
    return lines;
}

QStringList JsSkinElementMap::radarCode() const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    const QString color = map->radarColor.name(QColor::HexRgb).toLower();
    // The reach is given in pixels of 256-pixel tiles.
    const QString reach = jsNumber(map->radarSize / 256.0);
    const QString lat = google ? QStringLiteral("radar.activeNodeLatLng.lat()") : QStringLiteral("radar.activeNodeLatLng.lat");
    const QString lng = google ? QStringLiteral("radar.activeNodeLatLng.lng()") : QStringLiteral("radar.activeNodeLatLng.lng");
    const QString removePoly = google ? QStringLiteral("radar.poly.setMap(null);") : QStringLiteral("radar.poly.removeFrom(map);");
    QStringList lines;
    lines << me + QStringLiteral(".fhRadar={ lastFov : -1, lastPan : -1, lastZoom : -1,activeNodeLatLng : null, poly : null }")
          << me + QStringLiteral(".fhRadar.update=function() {");
    if (google)
        lines << QStringLiteral("\tif ((typeof google !== 'object') || (typeof google.maps !== 'object')) return;");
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
    lines << QStringLiteral("\t} else {") << QStringLiteral("\t\tif (radar.poly) {") << QStringLiteral("\t\t\t") + removePoly
          << QStringLiteral("\t\t\tradar.poly = null;") << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

QStringList JsSkinElementMap::tileAvailableCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    const QString z0 = QString::number(FloorplanZoomOffset);
    QStringList body;
    body << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
         << QStringLiteral("if (z < %1 || z > %1 + (mapDetails['zoomlevels'] - 1)) return false;").arg(z0)
         << QStringLiteral("var mapAR = mapDetails['width'] / mapDetails['height'];") << QStringLiteral("var tilesInX, tilesInY;")
         << QStringLiteral("if (mapDetails['width'] >= mapDetails['height']) {") << QStringLiteral("\ttilesInX = Math.pow(2, z - %1);").arg(z0)
         << QStringLiteral("\ttilesInY = Math.ceil(tilesInX / mapAR);") << QStringLiteral("} else {")
         << QStringLiteral("\ttilesInY = Math.pow(2, z - %1);").arg(z0) << QStringLiteral("\ttilesInX = Math.ceil(tilesInY * mapAR);")
         << QStringLiteral("}")
         // The plan's top-left corner sits at the centre of the world grid.
         << QStringLiteral("var tilesXStart = Math.pow(2, z - 1);") << QStringLiteral("var tilesYStart = tilesXStart;")
         << QStringLiteral("var tilesXEnd = tilesXStart + tilesInX - 1;") << QStringLiteral("var tilesYEnd = tilesYStart + tilesInY - 1;")
         << QStringLiteral("if (x < tilesXStart || x > tilesXEnd || y < tilesYStart || y > tilesYEnd) return false;")
         << QStringLiteral("return true;");
    QStringList lines;
    lines << me + QStringLiteral(".fhTileAvailable=function(x, y, z) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

QStringList JsSkinElementMap::floorplanDimensionCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    QStringList body;
    body << QStringLiteral("var width = Number(mapDetails['width']);") << QStringLiteral("var height = Number(mapDetails['height']);")
         << QStringLiteral("var mapAR = width / height;") << QStringLiteral("var tileInDeg = 360.0 / Math.pow(2, %1);").arg(FloorplanZoomOffset)
         // The longer side, halved down to one tile, is the plan at the first zoom level.
         << QStringLiteral("if (width >= height) {") << QStringLiteral("\tvar tmpWidth = width;")
         << QStringLiteral("\twhile (tmpWidth > 256) {") << QStringLiteral("\t\ttmpWidth /= 2;") << QStringLiteral("\t}")
         << QStringLiteral("\t%1.mapWidthInDeg = tileInDeg * (tmpWidth / 256);").arg(me)
         << QStringLiteral("\t%1.mapHeightInDeg = %1.mapWidthInDeg / mapAR;").arg(me) << QStringLiteral("} else {")
         << QStringLiteral("\tvar tmpHeight = height;") << QStringLiteral("\twhile (tmpHeight > 256) {") << QStringLiteral("\t\ttmpHeight /= 2;")
         << QStringLiteral("\t}") << QStringLiteral("\t%1.mapHeightInDeg = tileInDeg * (tmpHeight / 256);").arg(me)
         << QStringLiteral("\t%1.mapWidthInDeg = %1.mapHeightInDeg * mapAR;").arg(me) << QStringLiteral("}");
    QStringList lines;
    lines << me + QStringLiteral(".fhCalculateFloorplanDimInDeg=function(mapDetails) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

void JsSkinElementMap::eventHandlerCode()
{
    const SkinElementMap *map = mapElement();
    if (!map || map->mapId == NoMap)
        return;
    const bool simple = map->isFloorplan && map->simpleFloorplan;
    const QString me = QStringLiteral("me._") + elementId();
    QStringList changeNode;
    if (simple) {
        changeNode << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
                   << QStringLiteral("if (mapDetails.hasOwnProperty('title')) {")
                   << QStringLiteral("	%1.fhCalculateFloorplanSize(mapDetails);").arg(me)
                   << QStringLiteral("	%1.fhShowSimpleFloorplan(mapDetails);").arg(me)
                   << QStringLiteral("	%1.fhPlaceMarkersOnSimpleFloorplan();").arg(me) << QStringLiteral("}");
        if (map->radarEnabled)
            changeNode << QStringLiteral("if (%1.fhRadar) %1.fhRadar.update();").arg(me);
        addCSizeChangedCode(changeNode);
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
        if (map->mapCenterNode)
            changeNode << QStringLiteral("if (%1.fhMapNotLoaded == false) {").arg(me) << QStringLiteral("	%1.fhCenterNode();").arg(me)
                       << QStringLiteral("}");
    }
    if (map->mapSwitchFloorplans) {
        changeNode << QStringLiteral("if (player.getMapType(%1.fhMapId) == 'file') {").arg(me)
                   << QStringLiteral("	var coords = player.getNodeMapCoords(id, %1.fhMapId);").arg(me) << QStringLiteral("	if (coords.length < 2) {")
                   << QStringLiteral("		var mapId = player.getMapContainingNode(id);") << QStringLiteral("		if (mapId != '') {")
                   << QStringLiteral("			%1.fhChangeMap(mapId);").arg(me) << QStringLiteral("		}") << QStringLiteral("	}")
                   << QStringLiteral("}");
    }
    if (map->markerClustering && !simple) {
        const QString pins = me + QStringLiteral(".fhGoogleMarkerArray");
        changeNode << QStringLiteral("if (%1.fhLastNodeId && %2.hasOwnProperty(%1.fhLastNodeId)) {").arg(me, pins)
                   << QStringLiteral("	var lastPin = %2[%1.fhLastNodeId];").arg(me, pins);
        if (usesGoogle()) {
            changeNode << QStringLiteral("	%1.fhGoogleMarkerClusterer.addMarker(lastPin);").arg(me);
        } else {
            changeNode << QStringLiteral("	if (!%1.fhLeafjsMarkerCluster.hasLayer(lastPin)) {").arg(me)
                       << QStringLiteral("		lastPin.removeFrom(%1.fhMap);").arg(me)
                       << QStringLiteral("		%1.fhLeafjsMarkerCluster.addLayer(lastPin);").arg(me) << QStringLiteral("	}");
        }
        changeNode << QStringLiteral("}") << QStringLiteral("if (%1.hasOwnProperty(id)) {").arg(pins) << QStringLiteral("	var pin = %1[id];").arg(pins);
        if (usesGoogle())
            changeNode << QStringLiteral("	%1.fhGoogleMarkerClusterer.removeMarker(pin);").arg(me) << QStringLiteral("	pin.setMap(%1.fhMap);").arg(me);
        else
            changeNode << QStringLiteral("	%1.fhLeafjsMarkerCluster.removeLayer(pin);").arg(me) << QStringLiteral("	pin.addTo(%1.fhMap);").arg(me);
        changeNode << QStringLiteral("}");
    }
    changeNode << QStringLiteral("%1.fhLastNodeId = id;").arg(me);
    addChangeNodeCode(changeNode);
    if (map->radarEnabled) {
        // The simple floor plan's radar comes with its own code; guard it.
        const QString update = simple ? QStringLiteral("if (%1.fhRadar) %1.fhRadar.update();").arg(me) : QStringLiteral("%1.fhRadar.update();").arg(me);
        addChangeNodeCode({update});
        append(JsSection::PositionChanged, {update});
    }
    {
        const QStringList start{QStringLiteral("%1.fhClearMap();").arg(me), QStringLiteral("%1.fhInitMap(false);").arg(me),
                                QStringLiteral("%1.fhInitMapMarkers(true);").arg(me)};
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

QStringList JsSkinElementMap::changeMapCode() const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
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
    if (map->isFloorplan)
        body << QStringLiteral("var mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
             << QStringLiteral("%1.fhCalculateFloorplanDimInDeg(mapDetails);").arg(me) << QStringLiteral("%1.fhCheckBounds(mapDetails);").arg(me);
    QStringList lines;
    lines << me + QStringLiteral(".fhChangeMap=function(mapId) {") << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

QStringList JsSkinElementMap::checkBoundsCode() const
{
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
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

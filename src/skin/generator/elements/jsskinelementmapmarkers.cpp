// The markers of the library-drawn maps: which nodes get one and in which
// order, default pins or clones of a marker template, clustering, framing.

#include "jsskinelementmap.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "skinelementrectangle.h"

// Generates the script that puts node markers on a map element, for either Google Maps or Leaflet.
// markerTemplate() picks between clones of a skin element and the library's own pins, and
// markerCode() writes the matching clear, centre, fit and build functions as members of the
// element's script object. Those functions share state at run time: fhMap, the marker arrays,
// fhMarkerBounds and fhLastActivMarker. A build first clears the old markers, then settles the
// list of node ids with the lines from markerListCode(), places one marker per positioned node
// while growing the bounds, and finally frames the map. forwardTemplateEvents() adds loops to the
// map's own event sections so that events reach each clone.
SkinElementSPtr JsSkinElementMap::markerTemplate() const
{
    // A null result selects the default pins in markerCode(). It is returned when there is no map
    // element, when no clone id is set, or when clustering is on.
    const SkinElementMap *map = mapElement();
    // Clusters hold the library's own pins only.
    if (!map || map->mapMarkerCloneId.isEmpty() || map->markerClustering)
        return {};
    return element->resolveTargets(map->mapMarkerCloneId, false);
}

// Yields a script expression, not a finished path: basePath is joined in the browser. Callers must
// therefore insert the result without quotes, as the iconUrl line does.
QString JsSkinElementMap::pinUrlExpression() const
{
    return QStringLiteral("basePath + '%1/_fhMapPin.png'").arg(imagePathLiteral());
}

// The node's position on the shown map, into `variable`.
static QStringList positionLines(const QString &me, const QString &variable, const QString &nodeId)
{
    // All three arguments are script text, so nodeId may be an expression such as ids[i]. Maps of
    // type 'web' give latitude and longitude, others give the node's coordinates on that map. The
    // result is declared with var, which lets the sorting loop and the marker loop of one
    // generated function both declare coords without a clash.
    return {QStringLiteral("var %1;").arg(variable), QStringLiteral("if (player.getMapType(%1.fhMapId) == 'web') {").arg(me),
            QStringLiteral("\t%1 = player.getNodeLatLng(%2);").arg(variable, nodeId), QStringLiteral("} else {"),
            QStringLiteral("\t%1 = player.getNodeMapCoords(%2, %3.fhMapId);").arg(variable, nodeId, me), QStringLiteral("}")};
}

// Writes statements for the body of fhInitMapMarkers that leave the node ids to show in the script
// variable ids. It only appends to lines, and later code relies on the names ids and i being plain
// function-level variables.
void JsSkinElementMap::markerListCode(QStringList &lines) const
{
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    // Clearing comes first so that a repeated build does not leave the previous markers behind. A
    // node passes the filter if it has at least one of the tags: with 'indoor, stairs' the split
    // gives 'indoor' and ' stairs', and trim() removes the space. The break keeps a node with both
    // tags from being listed twice.
    lines << QStringLiteral("%1.fhClearMapMarkers();").arg(me) << QStringLiteral("var ids = player.getNodeIds();")
          << QStringLiteral("%1.fhFilteredIds = [];").arg(me) << QStringLiteral("if (%1.fhFilter != '') {").arg(me)
          << QStringLiteral("\tvar filter = %1.fhFilter.split(',');").arg(me) << QStringLiteral("\tfor (var i = 0; i < ids.length; i++) {")
          << QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(ids[i]);") << QStringLiteral("\t\tfor (var j = 0; j < filter.length; j++) {")
          << QStringLiteral("\t\t\tif (nodeData['tags'].indexOf(filter[j].trim()) != -1) {")
          << QStringLiteral("\t\t\t\t%1.fhFilteredIds.push(ids[i]);").arg(me) << QStringLiteral("\t\t\t\tbreak;") << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          // A filter that no node passes shows every node.
          << QStringLiteral("\tif (%1.fhFilteredIds.length > 0) ids = %1.fhFilteredIds;").arg(me) << QStringLiteral("}");
    // Holds the body of the comparison function. A negative result puts a first.
    QString compare;
    switch (map ? map->mapPinOrder : 0) {
    // Higher first coordinate first, ties by rising second coordinate. For a.lat 50 and b.lat 48
    // the result is 48 - 50 = -2, so a comes first.
    case 1: // "topbottom"
        compare = QStringLiteral("return (a.lat == b.lat) ? (a.lng - b.lng) : (b.lat - a.lat);");
        break;
    // The exact reverse of case 1, ties included: equal lat puts the larger lng first.
    case 2: // "bottomtop"
        compare = QStringLiteral("return (a.lat == b.lat) ? (b.lng - a.lng) : (a.lat - b.lat);");
        break;
    // Rising lng, ties by falling lat. For a.lng 8 and b.lng 11 the result is 8 - 11 = -3, so a
    // comes first.
    case 3: // "leftright"
        compare = QStringLiteral("return (a.lng == b.lng) ? (b.lat - a.lat) : (a.lng - b.lng);");
        break;
    // The exact reverse of case 3, ties included.
    case 4: // "rightleft"
        compare = QStringLiteral("return (a.lng == b.lng) ? (a.lat - b.lat) : (b.lng - a.lng);");
        break;
    // Without an order, ids stays as the player or the filter gave it and may still hold nodes
    // that have no position. The marker loop skips those itself.
    default:
        return;
    }
    // Sorting needs each node's position, so the ids are wrapped in objects, sorted and unwrapped
    // again. Nodes with fewer than two coordinates, or with both at 0, count as unplaced and drop
    // out of ids here. One zero alone is a valid position: [0, 8.5] stays.
    QStringList sort;
    sort << QStringLiteral("var sortObjects = [];") << QStringLiteral("for (var i = 0; i < ids.length; i++) {")
         << indentLines(positionLines(me, QStringLiteral("coords"), QStringLiteral("ids[i]")), 1)
         << QStringLiteral("\tif ((coords.length >= 2) && ((coords[0] != 0) || (coords[1] != 0))) {")
         << QStringLiteral("\t\tsortObjects.push({id: ids[i], lat: coords[0], lng: coords[1]});") << QStringLiteral("\t}") << QStringLiteral("}")
         << QStringLiteral("sortObjects.sort(function(a, b) {") << QStringLiteral("\t") + compare << QStringLiteral("});")
         << QStringLiteral("ids = [];") << QStringLiteral("for (var i = 0; i < sortObjects.length; i++) {")
         << QStringLiteral("\tids.push(sortObjects[i].id);") << QStringLiteral("}");
    lines << sort;
}

// Gives the map a handler for each event that the template handles, because the clones are created
// at run time and are reached through fhMarkerInstances. Each call appends to the sections, so a
// second call for the same map would make every clone receive the event twice.
void JsSkinElementMap::forwardTemplateEvents(const SkinElementSPtr &markerTemplate) const
{
    if (!markerTemplate || !scope || !scope->owner)
        return;
    // Without a scope for the template there are no handler sections to forward, and the map's
    // sections stay as they are.
    JavaScriptSkinBase *cloneScope = scope->owner->scopeForElement(markerTemplate);
    if (!cloneScope)
        return;
    const QString me = QStringLiteral("me._") + elementId();
    // Asked for through a const operation, the forwarding lines still belong
    // in the map's own sections, which the generator reads afterwards.
    auto &own = const_cast<JsCodeSections &>(sections);
    // For an event section named X the loop calls fhEvent_X() on each clone. It reads
    // fhMarkerInstances when the event fires, so it follows rebuilds and does nothing while the
    // array is empty.
    for (const QString &event : cloneScope->handlerSectionNames())
        own[event] << QStringLiteral("for (var i=0; i < %1.fhMarkerInstances.length; i++) {").arg(me)
                   << QStringLiteral("\t%1.fhMarkerInstances[i].fhEvent_%2();").arg(me, event) << QStringLiteral("}");
}

// Returns the lines that define the marker functions, and fills the map's event sections on the
// way. Pass what markerTemplate() returns: clones are never handed to a clusterer, so a template
// and clustering must not be combined.
QStringList JsSkinElementMap::markerCode(const SkinElementSPtr &markerTemplate) const
{
    // A map element is required here: unlike in markerListCode(), the pointer is used without a
    // null test.
    const SkinElementMap *map = mapElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool google = usesGoogle();
    const bool clustering = map->markerClustering;
    const QString bounds = me + QStringLiteral(".fhMarkerBounds");
    // The libraries ask the opposite question: Google reports whether bounds are empty, Leaflet
    // whether they are valid. Both forms here are true once at least one marker has extended the
    // bounds.
    const QString boundsHold = google ? QStringLiteral("!%1.isEmpty()").arg(bounds) : QStringLiteral("%1.isValid()").arg(bounds);
    QStringList lines;

    // fhClearMap
    lines << me + QStringLiteral(".fhClearMap=function() {") << QStringLiteral("\t%1.fhClearMapMarkers();").arg(me);
    // A Leaflet map is taken down with remove(), while for Google the reference is just dropped.
    // Markers are cleared before this, since removing them still needs fhMap.
    if (!google)
        lines << QStringLiteral("\tif (%1.fhMap) {").arg(me) << QStringLiteral("\t\t%1.fhMap.remove();").arg(me) << QStringLiteral("\t}");
    lines << QStringLiteral("\t%1.fhMap = null;").arg(me) << QStringLiteral("\t%1.fhMapNotLoaded = true;").arg(me) << QStringLiteral("}");

    // fhClearMapMarkers
    lines << me + QStringLiteral(".fhClearMapMarkers=function() {") << QStringLiteral("\t%1.fhLastActivMarker = null;").arg(me);
    // Clones live in fhMarkerArray and fhMarkerInstances. Default pins live in
    // fhGoogleMarkerArray, with Leaflet as well, despite the name.
    if (markerTemplate) {
        // The array is used as a map from node id to marker, so it is walked by key, and
        // hasOwnProperty keeps inherited properties out.
        lines << QStringLiteral("\tfor (var id in %1.fhMarkerArray) {").arg(me)
              << QStringLiteral("\t\tif (%1.fhMarkerArray.hasOwnProperty(id)) {").arg(me);
        if (google)
            // onRemove drops _div: take it off the page first.
            lines << QStringLiteral("\t\t\tvar overlay = %1.fhMarkerArray[id];").arg(me)
                  << QStringLiteral("\t\t\tif (overlay._div && overlay._div.parentNode) overlay._div.parentNode.removeChild(overlay._div);")
                  << QStringLiteral("\t\t\toverlay.setMap(null);");
        else
            lines << QStringLiteral("\t\t\t%1.fhMarkerArray[id].removeFrom(%1.fhMap);").arg(me);
        lines << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\t%1.fhMarkerArray = [];").arg(me)
              << QStringLiteral("\t%1.fhMarkerInstances = [];").arg(me) << QStringLiteral("\t%1.fhLastActivMarker = null;").arg(me);
    } else {
        lines << QStringLiteral("\tfor (var id in %1.fhGoogleMarkerArray) {").arg(me)
              << QStringLiteral("\t\tif (%1.fhGoogleMarkerArray.hasOwnProperty(id)) {").arg(me)
              << QStringLiteral("\t\t\tvar pin = %1.fhGoogleMarkerArray[id];").arg(me);
        // With clustering, a pin has to leave the clusterer as well as the map. Otherwise the
        // clusterer would go on holding and drawing it.
        if (google) {
            lines << QStringLiteral("\t\t\tpin.setMap(null);");
            if (clustering)
                lines << QStringLiteral("\t\t\t%1.fhGoogleMarkerClusterer.removeMarker(pin);").arg(me);
        } else {
            lines << QStringLiteral("\t\t\tpin.removeFrom(%1.fhMap);").arg(me);
            if (clustering)
                lines << QStringLiteral("\t\t\t%1.fhLeafjsMarkerCluster.removeLayer(pin);").arg(me);
        }
        // Emptying the array also matters to fhFitBounds, which counts its keys to tell one marker
        // from several.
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
    // A mapInitZoom of -1 means that no initial zoom is set.
    const bool zoomSet = z != -1;
    const QString zs = QString::number(z);
    QStringList fit;
    // After fhClearMap the first two guards end the call, and the third ends it when no node was
    // placed. Clones are counted by array length, but pins by Object.keys: they are stored under
    // node ids, and a key such as 'node7' leaves an array's length at 0.
    fit << QStringLiteral("if (%1.fhMapNotLoaded) return;").arg(me) << QStringLiteral("if (!%1.fhMap) return;").arg(me)
        << QStringLiteral("if (!(%1)) return;").arg(boundsHold)
        << QStringLiteral("if ((%1.fhMarkerInstances.length > 1) || (Object.keys(%1.fhGoogleMarkerArray).length > 1)) {").arg(me);
    // The lines that fit all markers into view with 30 pixels of padding. They are kept apart
    // because they are needed at two depths: inside the force branch when an initial zoom is set,
    // directly otherwise.
    QStringList frame;
    if (google)
        frame << QStringLiteral("%1.fhMap.fitBounds(%2, 30);").arg(me, bounds);
    else
        frame << QStringLiteral("%1.fhMap.zoomOut(1, {animate: false});").arg(me)
              << QStringLiteral("%1.fhMap.fitBounds(%2, {padding: [30, 30], animate: false});").arg(me, bounds);
    // Without force the set zoom wins over fitting the markers. With mapInitZoom 12, a web map
    // gets setZoom(12) and a floor plan gets FloorplanZoomOffset + 12; with force true the markers
    // are fitted instead.
    if (zoomSet) {
        fit << QStringLiteral("\tif (!force) {") << QStringLiteral("\t\tif (player.getMapType(%1.fhMapId) == 'web') {").arg(me)
            << QStringLiteral("\t\t\t%1.fhMap.setZoom(%2);").arg(me, zs) << QStringLiteral("\t\t} else {")
            << QStringLiteral("\t\t\t%1.fhMap.setZoom(%2 + %3);").arg(me).arg(FloorplanZoomOffset).arg(z) << QStringLiteral("\t\t}")
            << QStringLiteral("\t} else {") << indentLines(frame, 2) << QStringLiteral("\t}");
    } else {
        fit << indentLines(frame, 1);
    }
    // A single marker has bounds without extent, which give no useful zoom to fit to. The map is
    // centred on it and the zoom is set explicitly.
    fit << QStringLiteral("} else {")
        << (google ? QStringLiteral("\t%1.fhMap.setCenter(%2.getCenter());").arg(me, bounds)
                   : QStringLiteral("\t%1.fhMap.setView(%2.getCenter(), %1.fhMap.getZoom());").arg(me, bounds))
        << QStringLiteral("\tif (player.getMapType(%1.fhMapId) == 'web') {").arg(me);
    // With mapInitZoom 12, a web map gets 18 when forced and 12 otherwise; a floor plan gets
    // FloorplanZoomOffset when forced and that plus 12 otherwise. With no initial zoom, force
    // makes no difference here.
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
    // Everything below uses fhMap, so a call before the map exists, or after fhClearMap, does
    // nothing.
    init << QStringLiteral("if (!%1.fhMap) return;").arg(me);
    if (markerTemplate) {
        // The template's own position is the offset from the clone's corner to the point that sits
        // on the node. With a position of 16, 32 and a node at pixel 200, 100, Google's draw puts
        // the clone at left 184, top 68. Leaflet gets the same result by giving the clone -16px
        // and -32px inside a wrapper, and moving the wrapper to the node.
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
    // This must stay ahead of the clusterer creation below: its first line clears the old markers,
    // and with clustering that removes them from the old clusterer, which is replaced afterwards.
    markerListCode(init);
    init << QStringLiteral("var marker;") << QStringLiteral("var markerLocation;");
    // Both settings stop clustering at the same point: pins are grouped up to zoom 17 and stand
    // alone from 18.
    if (clustering) {
        if (google)
            init << QStringLiteral("%1.fhGoogleMarkerClusterer = new MarkerClusterer(%1.fhMap, [], {imagePath: basePath + "
                                   "'./3rdparty/google_markerclusterer/m', maxZoom: 17});")
                        .arg(me);
        else
            init << QStringLiteral("%1.fhLeafjsMarkerCluster = L.markerClusterGroup({showCoverageOnHover: false, disableClusteringAtZoom: 18});").arg(me);
    }
    // Each build starts with empty bounds, so nodes from an earlier filter or map do not widen the
    // view. The current node is read once and serves the whole build.
    init << (google ? QStringLiteral("%1 = new google.maps.LatLngBounds();").arg(bounds) : QStringLiteral("%1 = L.latLngBounds();").arg(bounds))
         << QStringLiteral("var currentId = player.getCurrentNode();");
    QStringList each;
    // Nodes without a position are skipped here too, because ids still holds them when no pin
    // order is set. They get no marker and do not touch the bounds.
    each << QStringLiteral("var id = ids[i];") << positionLines(me, QStringLiteral("coords"), QStringLiteral("id"))
         << QStringLiteral("if ((coords.length < 2) || ((coords[0] == 0) && (coords[1] == 0))) continue;")
         << (google ? QStringLiteral("markerLocation = new google.maps.LatLng(coords[0], coords[1]);")
                    : QStringLiteral("markerLocation = L.latLng(coords[0], coords[1]);"));
    if (markerTemplate) {
        // The code name forms both the class and the property with the clone's root element: for a
        // template named t1, SkinElement_t1_Class is created and div._t1 is handed to the overlay.
        const QString t = markerTemplate->codeName;
        // The parent keeps its own node id: `id` moves on with the loop.
        each << QStringLiteral("var markerParent = {fhNodeId: id};") << QStringLiteral("markerParent.fhElementNodeId = function() { return this.fhNodeId; };")
             << QStringLiteral("var div = new SkinElement_%1_Class(me, markerParent);").arg(t)
             << (google ? QStringLiteral("marker = new SkinMarkerOverlay(markerLocation, div._%1, %2.fhMap);").arg(t, me)
                        : QStringLiteral("marker = new L.SkinMarkerLayer(div._%1, markerLocation);").arg(t));
        // Google's overlay puts itself on the map in its constructor through setMap, so only the
        // Leaflet layer has to be added.
        if (!google)
            each << QStringLiteral("marker.addTo(%1.fhMap);").arg(me);
        // The two collections serve different uses: the overlays by node id for removal and
        // activation, the clone objects in creation order for forwarded events and for counting.
        each << QStringLiteral("%1.fhMarkerArray[id] = marker;").arg(me) << QStringLiteral("%1.fhMarkerInstances.push(div);").arg(me);
    } else if (google) {
        // The click handler reads this.fhId and not id, because id is shared by the whole loop and
        // would hold the last node by the time of a click.
        each << QStringLiteral("marker = new google.maps.Marker({position: markerLocation, map: %1.fhMap});").arg(me)
             << QStringLiteral("marker.setTitle(player.getNodeTitle(id));") << QStringLiteral("marker.setClickable(true);")
             << QStringLiteral("marker.fhId = id;") << QStringLiteral("google.maps.event.addListener(marker, 'click', function() {")
             << QStringLiteral("\tplayer.openNext('{' + this.fhId + '}');") << QStringLiteral("});")
             << QStringLiteral("%1.fhGoogleMarkerArray[id] = marker;").arg(me);
        if (clustering)
            // The current node's pin stays out of the clusters.
            each << QStringLiteral("if (id != currentId) {") << QStringLiteral("\t%1.fhGoogleMarkerClusterer.addMarker(marker);").arg(me)
                 << QStringLiteral("} else {") << QStringLiteral("\tmarker.setMap(%1.fhMap);").arg(me) << QStringLiteral("}");
    } else {
        // The anchor puts the tip of the pin image, not its corner, on the node. fhUpdateText
        // first runs before the pin has an icon, so that call only sets the options from which
        // Leaflet draws it; the add handler runs it again when the icon exists, and then
        // aria-current can be set.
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
        // The cluster group is not on the map yet at this point. It is added once after the loop,
        // when it already holds its pins.
        if (clustering)
            each << QStringLiteral("if (id != currentId) {") << QStringLiteral("\t%1.fhLeafjsMarkerCluster.addLayer(marker);").arg(me)
                 << QStringLiteral("} else {") << QStringLiteral("\tmarker.addTo(%1.fhMap);").arg(me) << QStringLiteral("}");
        else
            each << QStringLiteral("marker.addTo(%1.fhMap);").arg(me);
        // Clustered or not, the pin is recorded, so that clearing, counting and fhUpdatePinTexts
        // reach it.
        each << QStringLiteral("%1.fhGoogleMarkerArray[id] = marker;").arg(me);
    }
    // Runs for clones and pins alike, so the bounds cover each placed node, including the current
    // one.
    each << QStringLiteral("%1.extend(markerLocation);").arg(bounds);
    init << QStringLiteral("for (var i = 0; i < ids.length; i++) {") << indentLines(each, 1) << QStringLiteral("}");
    if (clustering && !google)
        init << QStringLiteral("%1.fhMap.addLayer(%1.fhLeafjsMarkerCluster);").arg(me);
    // The view moves only if the caller asks for it. Here ids.length may include unplaced nodes;
    // fhFitBounds counts the markers themselves and takes its single-marker branch if just one was
    // placed. While fhMapNotLoaded is true, that call returns without moving the map.
    init << QStringLiteral("if ((ids.length > 1) && (%1) && updateMapBounds) {").arg(boundsHold) << QStringLiteral("\t%1.fhFitBounds(false);").arg(me)
         << QStringLiteral("}") << QStringLiteral("skin.updateSize(%1);").arg(me) << QStringLiteral("%1.fhLastActivMarker = null;").arg(me);
    if (markerTemplate)
        // The node change that activates markers came before this build (at
        // start, or when the plan switched): the current node's clone would
        // stay inactive until the next one.
        init << QStringLiteral("var currentMarker = %1.fhMarkerArray[currentId];").arg(me)
             << QStringLiteral("if (currentMarker && currentMarker._clone.fhActivate) currentMarker._clone.fhActivate();")
             << QStringLiteral("%1.fhLastActivMarker = currentMarker;").arg(me);
    // Runs after the markers exist and the current one is active, so conditions that depend on the
    // node see the finished build.
    init << QStringLiteral("if (%1.fhUpdateConditionNodeChange) {").arg(me) << QStringLiteral("\t%1.fhUpdateConditionNodeChange();").arg(me)
         << QStringLiteral("}");
    if (map->radarEnabled)
        init << QStringLiteral("%1.fhRadar.lastFov = -1;").arg(me) << QStringLiteral("%1.fhRadar.update();").arg(me);
    lines << me + QStringLiteral(".fhInitMapMarkers=function(updateMapBounds) {") << indentLines(init, 1) << QStringLiteral("}");
    // The listeners are registered outside fhInitMapMarkers, so rebuilding the markers does not
    // add further ones. The function walks fhGoogleMarkerArray at each call and so finds the pins
    // of the latest build. Google pins have no fhUpdateText and clones take their texts from their
    // own class.
    if (!markerTemplate && !google) {
        // Once for the element: the default pins follow the language and the current node.
        lines << me + QStringLiteral(".fhUpdatePinTexts=function() {") << QStringLiteral("\tfor (var id in %1.fhGoogleMarkerArray) {").arg(me)
              << QStringLiteral("\t\tvar pin = %1.fhGoogleMarkerArray[id];").arg(me)
              << QStringLiteral("\t\tif (pin && pin.fhUpdateText) pin.fhUpdateText();") << QStringLiteral("\t}") << QStringLiteral("};")
              << QStringLiteral("player.addListener('languagechanged', function() { %1.fhUpdatePinTexts(); });").arg(me)
              << QStringLiteral("player.addListener('changenode', function() { %1.fhUpdatePinTexts(); });").arg(me);
    }
    // Called for its effect on the map's event sections, not for any line in the result. With
    // default pins the template is null and nothing is added.
    forwardTemplateEvents(markerTemplate);
    return lines;
}

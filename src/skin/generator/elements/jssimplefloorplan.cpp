/*
 * Writes the script of a floor plan drawn with plain DOM calls: a div that holds one picture, the
 * pins and the radar's SVG. Sizes, alignment and colour are read once here and written into the
 * script as numbers and literals; what depends on the element's size, the map shown or the current
 * node is worked out when the script runs. There fhInitMap computes the plan's size and then
 * styles the picture from it, and fhInitMapMarkers builds pins that are placed by the same size,
 * so the size has to come first. The functions share their state as properties of the element, and
 * the radar reads its point from the current node's marker.
 */
#include "jssimplefloorplan.h"

#include "fhtext.h"
#include "jsformat.h"
#include "jsskinelementmap.h"
#include "skinelementmap.h"

#include <QColor>
#include <QRect>

// Lines are only appended, so what the caller has collected stays in front. A null markerTemplate
// selects the default pin, both for the room around the plan and in fhInitMapMarkers. In the key
// handler, Home and End have a step of 0 just to pass the undefined test; their target is chosen
// by the key itself. The arrows wrap around: with 5 pins, ArrowLeft on the first gives (0 - 1 + 5)
// % 5 = 4, the last one, and ArrowRight on the last gives (4 + 1 + 5) % 5 = 0.
void JsSimpleFloorplan::appendCode(QStringList &lines, const SkinElementSPtr &markerTemplate) const
{
    // Used below without a null test, so the map element must exist when the plan is written.
    const SkinElementMap *map = m_map.mapElement();
    const QString id = m_map.elementId();
    // The script's name for the element's div. With the id map_1 it is me._map_1, and the suffixes
    // give me._map_1__mapdiv and me._map_1__img, which are properties of `me` beside the div, not
    // of the div. Names after a dot, such as .fhMapId, are properties of the div.
    const QString me = QStringLiteral("me._") + id;
    const QString kind = m_map.kindKeyword();
    // The marker array is keyed by node id, not by position, so its length says nothing about the
    // number of pins; that is why the functions walk it with for-in and hasOwnProperty. Width and
    // height stay 0 until fhCalculateFloorplanSize has run.
    lines << me + QStringLiteral(".fhSimpleFloorplanMarkerArray=[];") << me + QStringLiteral(".fhFloorplanWidth=0;")
          << me + QStringLiteral(".fhFloorplanHeight=0;") << me + QStringLiteral("__mapdiv=document.createElement('div');")
          << me + QStringLiteral("__mapdiv.className='fhskin fhskin_%1';").arg(kind) << me + QStringLiteral(".appendChild(%1__mapdiv);").arg(me)
          << me + QStringLiteral("__img=document.createElement('img');") << me + QStringLiteral("__img.className='fhskin fhskin_%1';").arg(kind)
          << me + QStringLiteral("__mapdiv.appendChild(%1__img);").arg(me);
    // The pins are one Tab stop, the current node's (else the first); the arrows, Home and End
    // go from pin to pin, as in a menu, so a plan of many pins is not as many Tab stops.
    lines << me + QStringLiteral(".fhRovePins=function(stop) {") << QStringLiteral("	var pins = [];")
          << QStringLiteral("	for (var id in %1.fhSimpleFloorplanMarkerArray) {").arg(me)
          << QStringLiteral("		if (!%1.fhSimpleFloorplanMarkerArray.hasOwnProperty(id)) continue;").arg(me)
          << QStringLiteral("		var pin = %1.fhSimpleFloorplanMarkerArray[id];").arg(me)
          << QStringLiteral("		if (pin && pin.hasAttribute && pin.hasAttribute('tabindex')) pins.push(pin);") << QStringLiteral("	}")
          << QStringLiteral("	if (pins.indexOf(stop) < 0) stop = pins.filter(function(p) { return p.getAttribute('tabindex') === '0'; })[0];")
          << QStringLiteral("	if (pins.indexOf(stop) < 0) stop = %1.fhSimpleFloorplanMarkerArray[player.getCurrentNode()];").arg(me)
          << QStringLiteral("	if (pins.indexOf(stop) < 0) stop = pins[0];")
          << QStringLiteral("	for (var i = 0; i < pins.length; i++) pins[i].setAttribute('tabindex', pins[i] === stop ? '0' : '-1');")
          << QStringLiteral("	return pins;") << QStringLiteral("};")
          << me + QStringLiteral("__mapdiv.addEventListener('focusin', function(e) { %1.fhRovePins(e.target); });").arg(me)
          << me + QStringLiteral("__mapdiv.addEventListener('keydown', function(e) {")
          << QStringLiteral("	var step = {ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1, Home: 0, End: 0}[e.key];")
          << QStringLiteral("	if (step === undefined) return;") << QStringLiteral("	var pins = %1.fhRovePins(e.target);").arg(me)
          << QStringLiteral("	var at = pins.indexOf(e.target);") << QStringLiteral("	if (at < 0) return;")
          << QStringLiteral("	e.preventDefault();") << QStringLiteral("	e.stopPropagation();")
          << QStringLiteral("	var next = e.key === 'Home' ? 0 : e.key === 'End' ? pins.length - 1 : (at + step + pins.length) % pins.length;")
          << QStringLiteral("	%1.fhRovePins(pins[next]);").arg(me) << QStringLiteral("	pins[next].focus();") << QStringLiteral("});");

    // With the radar off, neither fhRadar nor its update function is written, so script that
    // updates the radar has to allow for its absence.
    if (map->radarEnabled) {
        // The size is the cone's radius and the SVG box is twice as wide, with the cone's tip in
        // the middle. A size of 60 gives a 120 by 120 box with the tip at 60,60.
        const QString r = QString::number(map->radarSize);
        const QString d = QString::number(2 * map->radarSize);
        // HexRgb drops the colour's alpha; the fill and the stroke get their own fixed opacities
        // below.
        const QString color = map->radarColor.name(QColor::HexRgb).toLower();
        // Collected apart so that the whole body can be indented into fhRadar.update.
        QStringList radar;
        // The order matters: a missing or filtered marker removes the cone and ends the update
        // before marker's fields are read. Pan is taken relative to the plan's north, and -90
        // turns the cone's zero from right to up, as SVG angles start at the right. With radius
        // 60, pan 0 and a view of 90 degrees, the edges lie at -135 and -45 degrees, about
        // 17.6,17.6 and 102.4,17.6: a cone pointing up. A pan of 90 points it left. The cone gets
        // z-index +1 and the pins +2, so pins stay on top; Number() keeps the sum from joining
        // strings.
        radar << QStringLiteral("var radar = %1.fhRadar;").arg(me) << QStringLiteral("var d2r = Math.PI/180;")
              // The wedge spans what the visitor sees across, whichever way the tour counts its field of view.
              << QStringLiteral("var fov = player.getHFov();") << QStringLiteral("var pan = player.getPanNorth() - %1.fhFloorplanNorth;").arg(me)
              << QStringLiteral("var currentId = player.getCurrentNode();")
              << QStringLiteral("var marker = %1.fhSimpleFloorplanMarkerArray[currentId];").arg(me)
              << QStringLiteral("var filterpassed = (%1.fhFilteredIds.length == 0) || (%1.fhFilteredIds.indexOf(currentId) != -1);").arg(me)
              << QStringLiteral("if (!marker || !filterpassed) {") << QStringLiteral("\tif (radar.radarElement) {")
              << QStringLiteral("\t\t%1__mapdiv.removeChild(radar.radarElement);").arg(me) << QStringLiteral("\t\tradar.radarElement = null;")
              << QStringLiteral("\t}") << QStringLiteral("\treturn;") << QStringLiteral("}")
              // Nothing moved: keep the cone that is drawn.
              << QStringLiteral("if (radar.radarElement && (fov == radar.lastFov) && (pan == radar.lastPan) && (marker.radarXPos == radar.xPos) && "
                                "(marker.radarYPos == radar.yPos)) return;")
              << QStringLiteral("radar.lastPan = pan; radar.lastFov = fov; radar.xPos = marker.radarXPos; radar.yPos = marker.radarYPos;")
              << QStringLiteral("if (radar.radarElement) {") << QStringLiteral("\t%1__mapdiv.removeChild(radar.radarElement);").arg(me)
              << QStringLiteral("\tradar.radarElement = null;") << QStringLiteral("}")
              << QStringLiteral("var svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');")
              << QStringLiteral("svg.setAttributeNS(null, 'width', %1);").arg(d) << QStringLiteral("svg.setAttributeNS(null, 'height', %1);").arg(d)
              << QStringLiteral("svg.setAttributeNS(null, 'viewBox', '0 0 %1 %1');").arg(d)
              << QStringLiteral("var path = document.createElementNS('http://www.w3.org/2000/svg', 'path');")
              << QStringLiteral("path.setAttributeNS(null, 'id', 'radarPath');") << QStringLiteral("var a = -90 - pan;")
              << QStringLiteral("var x1 = %1 + %1 * Math.cos((a - fov / 2) * d2r);").arg(r)
              << QStringLiteral("var y1 = %1 + %1 * Math.sin((a - fov / 2) * d2r);").arg(r)
              << QStringLiteral("var x2 = %1 + %1 * Math.cos((a + fov / 2) * d2r);").arg(r)
              << QStringLiteral("var y2 = %1 + %1 * Math.sin((a + fov / 2) * d2r);").arg(r)
              << QStringLiteral("path.setAttributeNS(null, 'd', 'M%1,%1 L' + x1 + ',' + y1 + ' A %1 %1 0 0 1 ' + x2 + ' ' + y2 + ' Z');").arg(r)
              << QStringLiteral("path.setAttributeNS(null, 'fill', '%1');").arg(color) << QStringLiteral("path.setAttributeNS(null, 'fill-opacity', 0.35);")
              << QStringLiteral("path.setAttributeNS(null, 'stroke', '%1');").arg(color)
              << QStringLiteral("path.setAttributeNS(null, 'stroke-opacity', 0.8);") << QStringLiteral("path.setAttributeNS(null, 'stroke-width', 1);")
              << QStringLiteral("path.setAttributeNS(null, 'stroke-linejoin', 'miter');") << QStringLiteral("svg.appendChild(path);")
              << QStringLiteral("%1__mapdiv.appendChild(svg);").arg(me) << QStringLiteral("svg.style.position = 'absolute';")
              << QStringLiteral("svg.style.left = (marker.radarXPos - %1) + 'px';").arg(r)
              << QStringLiteral("svg.style.top = (marker.radarYPos - %1) + 'px';").arg(r)
              << QStringLiteral("svg.style.zIndex = Number(%1.style.zIndex) + 1;").arg(me) << QStringLiteral("radar.radarElement = svg;");
        // The test for an unchanged view first asks for radarElement, so the first update draws
        // whatever the -1 values compare to. The same holds after a filtered node has removed the
        // cone: coming back to an unchanged view draws it again.
        lines << me + QStringLiteral(".fhRadar={ lastFov : -1, lastPan : -1, xPos : -1, yPos : -1, radarElement : null };")
              << me + QStringLiteral(".fhRadar.update=function() {") << indentLines(radar, 1) << QStringLiteral("}");
    }

    // fhShowSimpleFloorplan
    const int alignment = map->floorplanAlignment;
    // Alignments 0 to 8 count a 3 by 3 grid row by row. 5 gives column 2 and row 1, the right edge
    // at middle height. A negative value falls to the top left.
    const int column = alignment < 0 ? 0 : alignment % 3;
    // Column and row go into fhCalculateFloorplanSize halved, as the share of the spare space that
    // lies before the plan: 0, 0.5 or 1. Values above 8 count as the top row.
    const int row = (alignment >= 3 && alignment <= 5) ? 1 : (alignment >= 6 && alignment <= 8) ? 2 : 0;
    // The pins reach beyond their points by their size less their anchor: the plan leaves
    // that room inside the element, so a pin at the plan's edge or corner stays whole and
    // clickable, and the plan's box clips neither the pins nor the radar.
    QRect pin(-defaultPinTip, defaultPinSize);
    // The rectangle is the pin as seen from its node's point. The template's own position serves
    // as the anchor, the same numbers that fhInitMapMarkers writes as anchor offsets, so the two
    // must stay in step. A template at 12,30 measuring 24 by 30 with its borders gives left -12,
    // top -30, width 24 and height 30.
    if (markerTemplate)
        pin = QRect(-markerTemplate->horizontalPosition(), -markerTemplate->verticalPosition(),
                    markerTemplate->pixelWidth() + markerTemplate->borderLeftRight(),
                    markerTemplate->pixelHeight() + markerTemplate->borderTopBottom());
    // Clamped at 0, because a pin that lies wholly to one side of its point needs no room on the
    // other. The 24 by 30 pin above asks for 12 on the left.
    int roomLeft = qMax(0, -pin.left());
    int roomTop = qMax(0, -pin.top());
    // Left plus width is used because QRect::right() is one less than that: -12 + 24 leaves 12 on
    // the right.
    int roomRight = qMax(0, pin.left() + pin.width());
    // Here -30 + 30 gives 0. fhCalculateFloorplanSize takes these rooms off the element before it
    // fits the plan: an element of 424 by 230 leaves a frame of 400 by 200. A square plan is
    // narrower than that frame, so it takes the full height and becomes 200 by 200. In column 2
    // its left is 12 + (400 - 200) * 1 = 212, in column 1 it is 112, which centres it at 212 of
    // 424. The frame is kept at 1 pixel or more, so the aspect ratio never divides by zero.
    int roomBottom = qMax(0, pin.top() + pin.height());
    // A centred plan stays in the element's middle: as much room on either side.
    if (column == 1)
        roomLeft = roomRight = qMax(roomLeft, roomRight);
    // The larger side counts for both. A top of 30 and a bottom of 0 become 30 and 30, so the
    // frame loses 60 pixels of height.
    if (row == 1)
        roomTop = roomBottom = qMax(roomTop, roomBottom);
    // The body of fhShowSimpleFloorplan. It reads the plan's left, top, width and height, so
    // fhCalculateFloorplanSize has to run before it, as fhInitMap does.
    QStringList show;
    // Levels count from 1, as in the picture's file name, while `sizes` counts from 0. With square
    // pictures of 256, 512 and 1024 and a square element of 700 device pixels, level 1 is passed
    // because 700 >= 512, and level 2 stays because 700 < 1024, so the 512 picture is scaled up.
    // Either direction alone is enough to go one level up, and the last level ends the loop. The
    // picture takes no pointer events and cannot be dragged, so the mouse reaches what lies around
    // it.
    show << QStringLiteral("var mapWidth = %1.clientWidth;").arg(me) << QStringLiteral("var mapHeight = %1.clientHeight;").arg(me)
         // The sizes of the pictures the writer made, coarsest first; a plan
         // it did not measure has its one picture.
         << QStringLiteral("var levelSizes = %1;").arg(m_map.simpleLevelSizesLiteral())
         << QStringLiteral("var sizes = levelSizes.hasOwnProperty(%1.fhMapId) ? levelSizes[%1.fhMapId] : [[mapDetails['width'], mapDetails['height']]];").arg(me)
         // The first level more than half the element's device pixels.
         << QStringLiteral("var level = 1;")
         << QStringLiteral("while ((level < sizes.length) && ((mapWidth * window.devicePixelRatio >= 2 * sizes[level - 1][0]) || "
                           "(mapHeight * window.devicePixelRatio >= 2 * sizes[level - 1][1]))) {")
         << QStringLiteral("\tlevel++;") << QStringLiteral("}")
         << QStringLiteral("%1__img.setAttribute('src', basePath + '%2/maptiles/' + %1.fhMapId + '_' + level + '.' + mapDetails['tileformat']);")
                .arg(me, m_map.imagePathLiteral())
         // The picture is named after the plan ("Ground floor"), in the visitor's language.
         << QStringLiteral("%1__img.setAttribute('alt', player._(mapDetails['title'] || ''));").arg(me)
         // The plan's background lies under the plan alone; beside a plan of another aspect the element shows.
         << QStringLiteral("%1__mapdiv.setAttribute('style','position: absolute; left: ' + %1.fhFloorplanLeft + 'px; top: ' + %1.fhFloorplanTop + "
                           "'px;width:' + %1.fhFloorplanWidth + 'px;height:' + %1.fhFloorplanHeight + "
                           "'px;overflow:visible;background-color:' + mapDetails['bgcolor'] + ';%2;');")
                .arg(me, m_map.innerCssStyles())
         << QStringLiteral("var image_rendering_prop = ((player.getBrowser() == 2) || (player.getBrowser() == 3)) ? 'crisp-edges' : 'pixelated';")
         << QStringLiteral("%1__img.setAttribute('style','width:' + %1.fhFloorplanWidth + 'px;height:' + %1.fhFloorplanHeight + "
                           "'px;-webkit-user-drag:none;pointer-events:none;image-rendering:' + (mapDetails['crispedges'] ? image_rendering_prop : "
                           "'auto') + ';');")
                .arg(me);
    // Both style attributes are set as a whole, so a further call for another map leaves nothing
    // of the previous plan's style behind.
    lines << me + QStringLiteral(".fhShowSimpleFloorplan=function(mapDetails) {") << indentLines(show, 1) << QStringLiteral("}");

    // fhCalculateFloorplanSize: the plan's size and place in the element, beside the pins' room.
    lines << me + QStringLiteral(".fhCalculateFloorplanSize=function(mapDetails) {")
          << QStringLiteral("\tvar frameWidth = Math.max(1, %1.clientWidth - %2);").arg(me).arg(roomLeft + roomRight)
          << QStringLiteral("\tvar frameHeight = Math.max(1, %1.clientHeight - %2);").arg(me).arg(roomTop + roomBottom)
          << QStringLiteral("\tvar frameAR = frameWidth / frameHeight;")
          << QStringLiteral("\tvar floorplanAR = mapDetails['width'] / mapDetails['height'];") << QStringLiteral("\tif (frameAR > floorplanAR) {")
          << QStringLiteral("\t\t%1.fhFloorplanHeight = frameHeight;").arg(me)
          << QStringLiteral("\t\t%1.fhFloorplanWidth = %1.fhFloorplanHeight * floorplanAR;").arg(me) << QStringLiteral("\t} else {")
          << QStringLiteral("\t\t%1.fhFloorplanWidth = frameWidth;").arg(me)
          << QStringLiteral("\t\t%1.fhFloorplanHeight = %1.fhFloorplanWidth / floorplanAR;").arg(me) << QStringLiteral("\t}")
          << QStringLiteral("\t%1.fhFloorplanLeft = %2 + (frameWidth - %1.fhFloorplanWidth) * %3;").arg(me).arg(roomLeft).arg(jsNumber(column / 2.0))
          << QStringLiteral("\t%1.fhFloorplanTop = %2 + (frameHeight - %1.fhFloorplanHeight) * %3;").arg(me).arg(roomTop).arg(jsNumber(row / 2.0))
          << QStringLiteral("}");

    // fhInitMap, fhClearMap, fhChangeMap
    lines << me + QStringLiteral(".fhInitMap=function() {") << QStringLiteral("\tvar mapDetails = player.getMapDetails(%1.fhMapId);").arg(me)
          << QStringLiteral("\tif (Object.keys(mapDetails).length === 0) return;")
          << QStringLiteral("\t%1.fhPermeableMap = (mapDetails.hasOwnProperty('transparent') && mapDetails['transparent']) ? true : false;").arg(me)
          << QStringLiteral("\t%1.fhCalculateFloorplanSize(mapDetails);").arg(me) << QStringLiteral("\t%1.fhShowSimpleFloorplan(mapDetails);").arg(me)
          << QStringLiteral("\t%1.fhFloorplanNorth = mapDetails['floorplannorth'];").arg(me) << QStringLiteral("\t%1.fhMapNotLoaded = false;").arg(me)
          << QStringLiteral("}") << me + QStringLiteral(".fhClearMap=function() {") << QStringLiteral("\t%1.fhClearMapMarkers();").arg(me)
          << QStringLiteral("\t%1.fhMapNotLoaded = true;").arg(me) << QStringLiteral("}") << me + QStringLiteral(".fhChangeMap=function(mapId) {")
          << QStringLiteral("\tif (player.getMapType(mapId) == 'web') return;") << QStringLiteral("\t%1.fhMapId = mapId;").arg(me)
          << QStringLiteral("\tif (%1.fhMapNotLoaded == false) {").arg(me) << QStringLiteral("\t\t%1.fhClearMap();").arg(me)
          << QStringLiteral("\t\t%1.fhInitMap();").arg(me) << QStringLiteral("\t\t%1.fhInitMapMarkers();").arg(me) << QStringLiteral("\t}")
          << QStringLiteral("}");

    // fhPlaceMarkersOnSimpleFloorplan
    lines << me + QStringLiteral(".fhPlaceMarkersOnSimpleFloorplan=function() {")
          << QStringLiteral("\tfor (var id in %1.fhSimpleFloorplanMarkerArray) {").arg(me)
          << QStringLiteral("\t\tif (!%1.fhSimpleFloorplanMarkerArray.hasOwnProperty(id)) continue;").arg(me)
          << QStringLiteral("\t\tvar marker = %1.fhSimpleFloorplanMarkerArray[id];").arg(me)
          << QStringLiteral("\t\tvar coords = player.getNodeMapCoordsInPercent(id, %1.fhMapId);").arg(me)
          << QStringLiteral("\t\tvar x = %1.fhFloorplanWidth * coords[0] / 100.0;").arg(me)
          << QStringLiteral("\t\tvar y = %1.fhFloorplanHeight * coords[1] / 100.0;").arg(me) << QStringLiteral("\t\tmarker.radarXPos = x;")
          << QStringLiteral("\t\tmarker.radarYPos = y;") << QStringLiteral("\t\tmarker.style.position = 'absolute';")
          << QStringLiteral("\t\tmarker.style.left = (x - %1.fhHMarkerAnchorOffset) + 'px';").arg(me)
          << QStringLiteral("\t\tmarker.style.top = (y - %1.fhVMarkerAnchorOffset) + 'px';").arg(me)
          << QStringLiteral("\t\tmarker.style.zIndex = Number(%1.style.zIndex) + 2;").arg(me) << QStringLiteral("\t}") << QStringLiteral("}");

    // fhInitMapMarkers
    QStringList init;
    // The loop below reads `ids`, which nothing else in this function declares, so these lines
    // have to come first.
    m_map.markerListCode(init);
    // The loop's body for one node, collected apart so that it can be indented into the for
    // statement; its `continue` relies on being there.
    QStringList each;
    // A node without a point on this map gets no pin and no entry in the marker array.
    // fhPlaceMarkersOnSimpleFloorplan therefore finds two coordinates for each entry it walks and
    // does not test for them again.
    each << QStringLiteral("var id = ids[i];") << QStringLiteral("var coords = player.getNodeMapCoordsInPercent(id, %1.fhMapId);").arg(me)
         << QStringLiteral("if (coords.length < 2) continue;");
    // Both branches must leave a variable `marker` and set the two anchor offsets, since the lines
    // after them and the placing function use these without asking which kind of pin it is.
    if (markerTemplate) {
        // The template's code name forms both the class to create and the property that holds the
        // new clone's outer div.
        const QString t = markerTemplate->codeName;
        // markerParent is a plain object in the parent's role, which tells the clone its node
        // through fhNodeId and fhElementNodeId. The offsets are the same on each pass, and they
        // are needed only once the loop has ended. The instances are kept in fhMarkerInstances
        // until fhClearMapMarkers empties that list.
        each << QStringLiteral("%1.fhHMarkerAnchorOffset = %2;").arg(me).arg(markerTemplate->horizontalPosition())
             << QStringLiteral("%1.fhVMarkerAnchorOffset = %2;").arg(me).arg(markerTemplate->verticalPosition())
             << QStringLiteral("var markerParent = {fhNodeId: id};") << QStringLiteral("markerParent.fhElementNodeId = function() { return this.fhNodeId; };")
             << QStringLiteral("var markerClass = new SkinElement_%1_Class(me, markerParent);").arg(t)
             << QStringLiteral("%1.fhMarkerInstances.push(markerClass);").arg(me) << QStringLiteral("var marker = markerClass._%1;").arg(t);
    } else {
        // The default pin at its own size, its tip on the node's point.
        each << QStringLiteral("%1.fhHMarkerAnchorOffset = %2;").arg(me).arg(defaultPinTip.x())
             << QStringLiteral("%1.fhVMarkerAnchorOffset = %2;").arg(me).arg(defaultPinTip.y())
             << QStringLiteral("var marker = document.createElement('img');") << QStringLiteral("marker.setAttribute('src', %1);").arg(m_map.pinUrlExpression())
             << QStringLiteral("marker.style.width = '%1px';").arg(defaultPinSize.width())
             << QStringLiteral("marker.style.height = '%1px';").arg(defaultPinSize.height()) << QStringLiteral("marker.style.cursor = 'pointer';") << QStringLiteral("marker.fhId = id;")
             // The tooltip follows the language; the current node's pin takes another colour,
             // inside its own box so that it covers nothing beside it.
             // A pin is a button named after its node, reached by Tab and pressed by Enter or Space.
             << QStringLiteral("marker.setAttribute('role', 'button');")
             << QStringLiteral("marker.setAttribute('tabindex', '0');")
             << QStringLiteral("marker.onkeydown = function(e) {")
             << QStringLiteral("\tif (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); this.onclick(); }") << QStringLiteral("};")
             << QStringLiteral("marker.fhUpdateText = function() {")
             << QStringLiteral("\tvar title = player._(player.getNodeTitle(this.fhId));")
             << QStringLiteral("\tthis.setAttribute('title', player.textOf(title));")
             << QStringLiteral("\tthis.setAttribute('aria-label', player.textOf(title));")
             << QStringLiteral("\tthis.setAttribute('alt', player.textOf(title));") << QStringLiteral("};")
             << QStringLiteral("marker.fhUpdateText();")
             << QStringLiteral("marker.fhActivate = function() {")
             << QStringLiteral("\tthis.style.filter = 'hue-rotate(200deg) saturate(1.5)';")
             << QStringLiteral("\tthis.setAttribute('aria-current', 'location');") << QStringLiteral("};")
             << QStringLiteral("marker.fhDeactivate = function() {")
             << QStringLiteral("\tthis.style.filter = '';")
             << QStringLiteral("\tthis.removeAttribute('aria-current');") << QStringLiteral("};")
             << QStringLiteral("marker.onclick = function() {") << QStringLiteral("\tplayer.openNext('{' + this.fhId + '}');") << QStringLiteral("};");
    }
    // The entry under the node's id is how placing, the radar, the roving Tab stop and the
    // activation find the pin. Appending to the map div makes the plan's corner the origin of its
    // left and top.
    each << QStringLiteral("%1.fhSimpleFloorplanMarkerArray[id] = marker;").arg(me) << QStringLiteral("%1__mapdiv.appendChild(marker);").arg(me);
    // The pins are placed once all are in the array. A node at 25 percent of a 400 pixel wide plan
    // has x = 100; with an anchor of 12 its pin goes to left 88px, while radarXPos keeps 100, the
    // point itself. The roving call comes last because it sorts out the Tab stops of the finished
    // pins: default pins all start with tabindex 0. If the current node has no pin, currentMarker
    // is undefined and the Tab stop falls to the first pin.
    init << QStringLiteral("for (var i = 0; i < ids.length; i++) {") << indentLines(each, 1) << QStringLiteral("}")
         << QStringLiteral("%1.fhPlaceMarkersOnSimpleFloorplan();").arg(me) << QStringLiteral("skin.updateSize(%1);").arg(me)
         // Built after the node change that activates markers: activate the current one.
         << QStringLiteral("var currentMarker = %1.fhSimpleFloorplanMarkerArray[player.getCurrentNode()];").arg(me)
         << QStringLiteral("if (currentMarker && currentMarker.fhActivate) currentMarker.fhActivate();")
         << QStringLiteral("%1.fhRovePins(currentMarker);").arg(me);
    // Relies on fhInitMap having run for the same map, as in fhChangeMap; with a plan size still
    // at 0 all pins would land on the plan's corner. fhChangeMap also clears before it builds, so
    // that the old map's pins leave the div while the array still lists them.
    lines << me + QStringLiteral(".fhInitMapMarkers=function() {") << indentLines(init, 1) << QStringLiteral("}");

    // fhClearMapMarkers: the radar stays until its next update.
    lines << me + QStringLiteral(".fhClearMapMarkers=function() {") << QStringLiteral("\tfor (var id in %1.fhSimpleFloorplanMarkerArray) {").arg(me)
          << QStringLiteral("\t\tif (%1.fhSimpleFloorplanMarkerArray.hasOwnProperty(id)) {").arg(me)
          << QStringLiteral("\t\t\tvar marker = %1.fhSimpleFloorplanMarkerArray[id];").arg(me)
          << QStringLiteral("\t\t\tif (marker.parentNode) marker.parentNode.removeChild(marker);") << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          << QStringLiteral("\t%1.fhMarkerInstances = [];").arg(me) << QStringLiteral("\t%1.fhSimpleFloorplanMarkerArray = [];").arg(me)
          << QStringLiteral("}");
}

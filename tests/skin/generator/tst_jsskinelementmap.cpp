// Map elements: the creation fields, which late-init pieces each kind of map
// gets and in which library form, and the radar, tile-availability and
// floor-plan extent functions run in node against stand-ins of the player
// and of the two map libraries.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "elements/jsskinelementmap.h"
#include "jscodesections.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Describes one map element for addMap(). The tests fill it by position, as in MapSetup{mapId,
// api, floorplan, simple, radar}, so reordering the fields would silently swap the three flags.
struct MapSetup
{
    QString mapId = QStringLiteral("plan");
    // 0 asks for Google and 1 for Leaflet. 99 leaves the choice open, and the rows below expect
    // Leaflet for it.
    int api = 99;
    bool floorplan = false;
    bool simple = true;
    bool radar = true;
};

QSharedPointer<SkinElementMap> addMap(const SkinSPtr &skin, const MapSetup &setup)
{
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->mapId = setup.mapId;
    map->mapApi = setup.api;
    map->isFloorplan = setup.floorplan;
    map->simpleFloorplan = setup.simple;
    map->radarEnabled = setup.radar;
    return map;
}

// Stand-ins that record what the map code draws: `state` steers the player,
// `map` is the built map, `drawn` counts the polygons made.
const char *standIns = R"JS(
var state = { fov: 90, pan: 0, zoom: 10, type: 'web', latlng: [47, 8], coords: [], current: 'node1', details: {} };
var player = {
	// The cone spans the field of view across the window.
	getHFov: function() { return state.fov; },
	getPanNorth: function() { return state.pan; },
	getMapType: function(id) { return state.type; },
	getNodeLatLng: function() { return state.latlng; },
	getNodeMapCoords: function(node, id) { return state.coords; },
	getCurrentNode: function() { return state.current; },
	getMapDetails: function(id) { return state.details; },
	addListener: function(name, fn) {}
};
var drawn = 0;
var map = { layers: [], getZoom: function() { return state.zoom; } };
var L = {
	latLng: function(a, b) { return { lat: a, lng: b }; },
	polygon: function(path, options) {
		drawn++;
		return { path: path, options: options,
			addTo: function(m) { m.layers.push(this); return this; },
			removeFrom: function(m) { m.layers.splice(m.layers.indexOf(this), 1); return this; } };
	}
};
function GLatLng(a, b) { this.a = a; this.b = b; }
GLatLng.prototype.lat = function() { return this.a; };
GLatLng.prototype.lng = function() { return this.b; };
function GPolygon(options) { drawn++; this.options = options; this.path = options.paths; }
GPolygon.prototype.setMap = function(m) {
	if (this.on) this.on.layers.splice(this.on.layers.indexOf(this), 1);
	this.on = m;
	if (m) m.layers.push(this);
};
var googleStandIn = { maps: { LatLng: GLatLng, Polygon: GPolygon } };
var me = { _map: { fhFilteredIds: [], fhMapId: 'plan' } };
function lat(p) { return typeof p.lat === 'function' ? p.lat() : p.lat; }
function lng(p) { return typeof p.lng === 'function' ? p.lng() : p.lng; }
// Bearing of a path point seen from the apex, degrees from up (north)
// towards the west, the way the view's pan turns.
function bearing(path, i) {
	var r = me._map.fhRadar;
	var dx = lng(path[i]) - lng(path[0]), dy = lat(path[i]) - lat(path[0]);
	var rLng = 360 / Math.pow(2, r.lastZoom) * REACH;
	var rLat = rLng * Math.cos(lat(path[0]) * Math.PI / 180);
	return Math.round(Math.atan2(-dx / rLng, dy / rLat) * 180 / Math.PI * 1000) / 1000;
}
function layers() { return map.layers.length; }
)JS";

// Runs the late-init lines after the stand-ins and prints the probe's value
// as JSON; an empty text when node failed.
QString runLateInit(const QStringList &lateInit, const QString &probe, double reach)
{
    // Each call gets its own directory, removed on return, so no script is left behind for a later
    // run to pick up.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QString::fromLatin1(standIns) + QStringLiteral("var REACH = %1;\n").arg(reach, 0, 'g', 17) + lateInit.join(QLatin1Char('\n'))
                   + QStringLiteral("\nme._map.fhMap = map;\nvar result = (function() {\n%1\n})();\nconsole.log(JSON.stringify(result));\n").arg(probe);
    file.write(text.toUtf8());
    // Closing flushes the buffered text; node opens the file by name and could otherwise read a
    // truncated script.
    file.close();
    // A script that does not parse ends here with an empty text, which no caller expects, so the
    // comparison in the test fails.
    if (!SkinScriptRunner::syntaxOk(path))
        return {};
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE), {path});
    // waitForFinished() takes milliseconds, so node has one minute. It also returns false when
    // node could not be started, and the exit code is looked at only after a finished run. An
    // exception in the probe makes node exit with a code other than 0.
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        // Passes on node's own message, since the caller sees only an empty text.
        qWarning().noquote() << node.readAllStandardError();
        return {};
    }
    // Trimming drops the line break console.log adds, so that callers can compare with the bare
    // JSON.
    return QString::fromUtf8(node.readAllStandardOutput()).trimmed();
}

// Matches the beginning of a line, so it finds a function by its opening words without its body.
// An indented line does not match unless the tabs are part of the given start.
bool hasLine(const QStringList &lines, const QString &start)
{
    for (const QString &line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

} // namespace

// The test functions share no members. Each builds its own skin, generator and script, so rows can
// be run singly or in any order.
class TestJsSkinElementMap : public QObject
{
    Q_OBJECT

private slots:
    void creationFields_data();
    void creationFields();
    void lateInitPieces_data();
    void lateInitPieces();
    void noMapStubsRun();
    void radar_data();
    void radar();
    void tileAvailable_data();
    void tileAvailable();
    void floorplanExtent_data();
    void floorplanExtent();
    void checkBounds_data();
    void checkBounds();
    void changeMap_data();
    void changeMap();
    void eventSections_data();
    void eventSections();
    void clusterPinFollowsNode_data();
    void clusterPinFollowsNode();
};

void TestJsSkinElementMap::creationFields_data()
{
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<QString>("idLine");
    QTest::newRow("plain-id") << "plan1" << "el.fhMapId = 'plan1';";
    QTest::newRow("none") << "_none" << "el.fhMapId = '_none';";
    // Two escapes meet here: the quote would end the string literal, and </script> would end an
    // inline script block in a page. In a script string \/ is the same as /, so the value read
    // back is the original id.
    QTest::newRow("quote-and-script-end-escaped") << "a'b</script>" << "el.fhMapId = 'a\\'b<\\/script>';";
}

void TestJsSkinElementMap::creationFields()
{
    QFETCH(QString, mapId);
    QFETCH(QString, idLine);
    const SkinSPtr skin = newSkin();
    MapSetup setup;
    setup.mapId = mapId;
    auto map = addMap(skin, setup);
    auto generator = prepared(skin);
    // The table holds base class pointers; the cast proves that a map element got the map emitter
    // and gives access to its type.
    auto *emitter = dynamic_cast<JsSkinElementMap *>(generator->emitters.value(map));
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    // Takes the rectangle's lines through a qualified call, so the four map fields can be checked
    // as exactly what is added after them.
    const QStringList base = emitter->JsSkinElementRectangle::creationCode();
    QCOMPARE(lines.mid(0, base.size()), base);
    QCOMPARE(lines.mid(base.size()), (QStringList{"el.fhFilter = '';", "el.fhFilteredIds = [];", "el.fhMapNotLoaded = true;", idLine}));
    QCOMPARE(emitter->positionCss().value(QStringLiteral("overflow")), QStringLiteral("hidden"));

    // The whole skin still parses, and the id reaches the script unchanged.
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    // The checks above compare text alone, so they have already run where the node tools are
    // missing and the rest is skipped.
    QTemporaryDir dir;
    const QStringList script = generator->generate();
    const QString path = SkinScriptRunner::writeFile(dir.path(), QStringLiteral("skin.js"), script.join(QLatin1Char('\n')));
    QVERIFY(SkinScriptRunner::syntaxOk(path));
    // A JSON document holds an array or an object at its top level, so the id is wrapped in an
    // array and the brackets are cut off again: ["plan1"] becomes "plan1", the form JSON.stringify
    // prints.
    const QString asJson = QString::fromUtf8(QJsonDocument(QJsonArray{mapId}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    QCOMPARE(runLateInit({QStringLiteral("var el = me._map;"), idLine}, QStringLiteral("return el.fhMapId;"), 1), asJson);
}

// Google's form needs api 0 on an element that is not a floor plan. The simple flag counts only
// together with floorplan: the web map rows set it and still expect the library code.
void TestJsSkinElementMap::lateInitPieces_data()
{
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<bool>("radar");
    QTest::addColumn<bool>("library");
    QTest::addColumn<bool>("google");
    QTest::newRow("google-web-map") << "googleroadmap" << 0 << false << true << true << true << true;
    QTest::newRow("leaflet-web-map") << "web1" << 1 << false << true << true << true << false;
    QTest::newRow("auto-api-draws-with-leaflet") << "web1" << 99 << false << true << true << true << false;
    QTest::newRow("tiled-floor-plan-always-leaflet") << "plan" << 0 << true << false << true << true << false;
    QTest::newRow("simple-floor-plan-no-library-code") << "plan" << 0 << true << true << true << false << false;
    QTest::newRow("radar-off-no-radar") << "web1" << 1 << false << true << false << true << false;
    // An empty id is not the same as _none: it still gets the complete code, while _none gets only
    // the stubs tested in noMapStubsRun().
    QTest::newRow("empty-id-full-library-code") << "" << 1 << false << true << true << true << false;
}

void TestJsSkinElementMap::lateInitPieces()
{
    QFETCH(QString, mapId);
    QFETCH(int, api);
    QFETCH(bool, floorplan);
    QFETCH(bool, simple);
    QFETCH(bool, radar);
    QFETCH(bool, library);
    QFETCH(bool, google);
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{mapId, api, floorplan, simple, radar});
    auto generator = prepared(skin);
    auto *emitter = dynamic_cast<JsSkinElementMap *>(generator->emitters.value(map));
    QVERIFY(emitter);
    QCOMPARE(emitter->usesGoogle(), google);
    const QStringList lines = emitter->lateInitCode();
    // These two fields open the late-init code of both the library maps and the simple floor plan,
    // so they are checked before the branch.
    QCOMPARE(lines.mid(0, 2), (QStringList{"me._map.fhMarkerInstances=[];", "me._map.fhLastNodeId=null;"}));
    if (!library) {
        // Only the simple floor plan's own code follows: no library fields.
        QCOMPARE(lines.at(2), QStringLiteral("me._map.fhSimpleFloorplanMarkerArray=[];"));
        const QString text = lines.join('\n');
        // The names are searched as plain text anywhere in the code. "L." therefore catches
        // Leaflet calls inside longer lines, and would also hit a name ending in a capital L
        // before a dot.
        for (const char *field : {"fhMarkerArray", "fhLastZoom", "fhTileAvailable", "fhCheckBounds", "L.", "google"})
            QVERIFY2(!text.contains(QLatin1StringView(field)), field);
        // The remaining checks look for library code and would fail on a simple floor plan.
        return;
    }
    QCOMPARE(lines.mid(2, 5), (QStringList{"me._map.fhMarkerArray=[];", "me._map.fhGoogleMarkerArray=[];", "me._map.fhLastZoom = -1;",
                                           "me._map.fhLastLat = 0.0;", "me._map.fhLastLng = 0.0;"}));
    // The starting values of -1 cannot equal a real field of view or zoom, so the first update()
    // finds a changed view and draws.
    QCOMPARE(hasLine(lines, QStringLiteral("me._map.fhRadar={ lastFov : -1, lastPan : -1, lastZoom : -1,activeNodeLatLng : null, poly : null }")),
             radar);
    // Searches the whole text, so with the radar off even a stray mention of fhRadar inside
    // another function fails, since that object would not exist.
    QCOMPARE(lines.join('\n').contains(QStringLiteral("fhRadar")), radar);
    QVERIFY(hasLine(lines, QStringLiteral("me._map.fhTileAvailable=function(x, y, z) {")));
    QVERIFY(hasLine(lines, QStringLiteral("me._map.fhCalculateFloorplanDimInDeg=function(mapDetails) {")));
    // The guard starts false before the bounds check that it protects.
    const qsizetype guard = lines.indexOf(QStringLiteral("me._map.fhInCheckBounds = false;"));
    // indexOf() gives -1 when the line is absent, so this has to pass before guard + 1 is used as
    // an index.
    QVERIFY(guard > 0);
    QCOMPARE(lines.at(guard + 1), QStringLiteral("me._map.fhCheckBounds=function(mapDetails) {"));
    QVERIFY(lines.indexOf(QStringLiteral("me._map.fhChangeMap=function(mapId) {")) < guard);
    if (radar) {
        const QString text = lines.join('\n');
        // The polygon calls must be in one library's form only, because the page loads just the
        // library the map uses.
        QCOMPARE(text.contains(QStringLiteral("google.maps")), google);
        QCOMPARE(text.contains(QStringLiteral("L.polygon(")), !google);
    }
    // The lines parse as they stand.
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    QCOMPARE(runLateInit(lines, QStringLiteral("return typeof me._map.fhTileAvailable;"), 1), QStringLiteral("\"function\""));
}

// With _none the element has no map, yet other code may still call its init, marker and clear
// functions. Empty functions keep such calls from throwing. Radar stays switched on by default in
// this setup, and still no radar code may appear.
void TestJsSkinElementMap::noMapStubsRun()
{
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{QStringLiteral("_none")});
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(map)->lateInitCode();
    QCOMPARE(lines, (QStringList{"me._map.fhInitMap=function() {};", "me._map.fhInitMapMarkers=function() {};", "me._map.fhClearMap=function() {};"}));
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    // A missing function would throw, node would exit with an error, and the empty text would not
    // match "1".
    QCOMPARE(runLateInit(lines, QStringLiteral("me._map.fhInitMap(false); me._map.fhInitMapMarkers(true); me._map.fhClearMap(); return 1;"), 1),
             QStringLiteral("1"));
}

// Most rows run once for each library with one probe and one expected value, so the two forms have
// to agree on geometry, redraw rules and style. The helpers lat(), lng() and bearing() hide the
// difference between Leaflet's plain fields and Google's accessor methods.
void TestJsSkinElementMap::radar_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Assigned inside the probe, after the late-init lines have run. The radar code must therefore
    // look for the library when update() is called, not when the function is defined.
    const QString withGoogle = QStringLiteral("google = googleStandIn;\n");
    for (int api : {1, 0}) {
        const QString lib = api == 0 ? QStringLiteral("google-") : QStringLiteral("leaflet-");
        const QString pre = api == 0 ? withGoogle : QString();
        // Apex first, then 17 arc points from pan - fov/2 to pan + fov/2.
        QTest::newRow(qPrintable(lib + "cone-north-fov90")) << api
            << pre + "var r = me._map.fhRadar; r.update(); var p = r.poly.path;\n"
                     "return [p.length, lat(p[0]), lng(p[0]), bearing(p, 1), bearing(p, 9), bearing(p, 17), layers()];"
            << "[18,47,8,-45,0,45,1]";
        // Point 9 is the middle of the arc and lies at the pan itself, here 90 degrees, which is
        // due west. At zoom 10 the world spans 1024 tiles, so the radius is 360 / 1024 * 1.171875,
        // about 0.412 degrees. The point lies that far below the apex longitude of 8, which the
        // division turns into -1.
        QTest::newRow(qPrintable(lib + "pan-90-points-west")) << api
            << pre + "state.pan = 90; state.fov = 60; me._map.fhRadar.update(); var p = me._map.fhRadar.poly.path;\n"
                     "return [bearing(p, 9), Math.round((lng(p[9]) - 8) / (360 / 1024 * REACH) * 1000) / 1000];"
            << "[90,-1]";
        // The second update() sees the same field of view, pan and zoom, and must leave the
        // polygon alone; position events can arrive many times a second.
        QTest::newRow(qPrintable(lib + "unchanged-view-draws-once")) << api
            << pre + "me._map.fhRadar.update(); me._map.fhRadar.update(); return [drawn, layers()];" << "[1,1]";
        // Two polygons made but one on the map means that the old cone was taken off before the
        // new one was added.
        QTest::newRow(qPrintable(lib + "changed-pan-redraws")) << api
            << pre + "me._map.fhRadar.update(); state.pan = 10; me._map.fhRadar.update(); return [drawn, layers(), me._map.fhRadar.lastPan];"
            << "[2,1,10]";
        // Zooms below 6 count as 6 before the comparison with the last zoom. Going from 3 to 4 is
        // therefore no change, and the second update() makes no polygon.
        QTest::newRow(qPrintable(lib + "zoom-3-drawn-as-6")) << api
            << pre + "state.zoom = 3; me._map.fhRadar.update(); var z = me._map.fhRadar.lastZoom;\n"
                     "state.zoom = 4; me._map.fhRadar.update(); return [z, drawn];"
            << "[6,1]";
        // Resetting poly to null matters as much as the removal, since it tells the next update()
        // that there is no cone to take off.
        QTest::newRow(qPrintable(lib + "node-without-position-removes-cone")) << api
            << pre + "me._map.fhRadar.update(); state.latlng = []; me._map.fhRadar.update();\n"
                     "return [layers(), me._map.fhRadar.poly];"
            << "[0,null]";
        // A position of 0, 0 is treated like a missing one.
        QTest::newRow(qPrintable(lib + "zero-position-no-cone")) << api
            << pre + "state.latlng = [0, 0]; me._map.fhRadar.update(); return [drawn, me._map.fhRadar.poly];" << "[0,null]";
        // An empty filter list means no filter. Once node1 is let in again the cone must return
        // although the view has not moved, so the unchanged-view shortcut may not apply while
        // there is no polygon. That makes two drawn in total.
        QTest::newRow(qPrintable(lib + "filtered-out-node-removes-cone")) << api
            << pre + "me._map.fhRadar.update(); me._map.fhFilteredIds = ['node2']; me._map.fhRadar.update();\n"
                     "var gone = layers(); me._map.fhFilteredIds = ['node1']; me._map.fhRadar.update(); return [gone, layers(), drawn];"
            << "[0,1,2]";
        // Undoes the assignment made by runLateInit(), as on a page whose map was cleared or never
        // built.
        QTest::newRow(qPrintable(lib + "no-map-no-cone")) << api
            << pre + "me._map.fhMap = null; me._map.fhRadar.update(); return drawn;" << "0";
        // Leaflet names the outline color, opacity and weight, Google strokeColor, strokeOpacity
        // and strokeWeight; each || takes whichever exists. Color 0, 128, 255 reads #0080ff in
        // hexadecimal, while the opacities and the width come from settings the test leaves alone.
        QTest::newRow(qPrintable(lib + "options")) << api
            << pre + "me._map.fhRadar.update(); var o = me._map.fhRadar.poly.options;\n"
                     "return [o.color || o.strokeColor, o.fillColor, o.opacity || o.strokeOpacity, o.weight || o.strokeWeight, o.fillOpacity];"
            << "[\"#0080ff\",\"#0080ff\",0.8,1,0.35]";
    }
    // A floor plan's north offset turns the view's pan back onto the plan.
    QTest::newRow("leaflet-floor-plan-north") << 1
        << "state.type = 'file'; state.coords = [-1, 1]; state.pan = 30; me._map.fhFloorplanNorth = 30;\n"
           "me._map.fhRadar.update(); var p = me._map.fhRadar.poly.path; return [lat(p[0]), lng(p[0]), bearing(p, 9)];"
        << "[-1,1,0]";
    // Leaves out the assignment, so google stays declared but undefined. The update must then
    // return without drawing and without throwing.
    QTest::newRow("google-library-absent-draws-nothing") << 0
        << "me._map.fhRadar.update(); return [drawn, me._map.fhRadar.poly];" << "[0,null]";
}

void TestJsSkinElementMap::radar()
{
    QFETCH(int, api);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    const SkinSPtr skin = newSkin();
    // The element is set up as a web map for all rows. The floor plan row changes the player's map
    // type instead, so the radar code has to ask the player for it while running.
    auto map = addMap(skin, MapSetup{QStringLiteral("plan"), api, false});
    map->radarColor = QColor(0, 128, 255);
    map->radarSize = 300;
    auto generator = prepared(skin);
    // `google` is a page global the Google form tests for: declared up front.
    QStringList lines{QStringLiteral("var google;")};
    lines << generator->emitters.value(map)->lateInitCode();
    // The reach is the radar's 300 pixels in units of a 256 pixel tile, 1.171875, and must change
    // together with radarSize. The decimal point in 256.0 prevents an integer division, which
    // would give 1.
    QCOMPARE(runLateInit(lines, probe, 300 / 256.0), expected);
}

// The plan starts at the middle of the tile grid, tile 2^(zoom - 1) both ways, and grows right and
// down from there. Zoom 7 is its first level, and each further level doubles the plan's size.
void TestJsSkinElementMap::tileAvailable_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("tiles");
    // At zoom 8 the plan measures 500 x 250, so it needs two tiles of 256 pixels across and one
    // down, starting at 2^7 = 128.
    QTest::newRow("wide-zoom-8") << 2000 << 1000 << 3 << 8 << "128,128 129,128";
    QTest::newRow("wide-zoom-7-one-tile") << 2000 << 1000 << 3 << 7 << "64,64";
    // Twice the size of zoom 8, so 1000 x 500: four columns by two rows from tile 256 on.
    QTest::newRow("wide-zoom-9") << 2000 << 1000 << 3 << 9 << "256,256 257,256 258,256 259,256 256,257 257,257 258,257 259,257";
    QTest::newRow("tall-zoom-7-one-tile") << 1000 << 3000 << 3 << 7 << "64,64";
    // 250 x 750 at zoom 9: the tiler cuts one column of three tiles.
    QTest::newRow("tall-zoom-9-rounds-up") << 1000 << 3000 << 3 << 9 << "256,256 256,257 256,258";
    QTest::newRow("below-first-level") << 2000 << 1000 << 3 << 6 << "";
    // Three levels starting at zoom 7 end at zoom 9, so zoom 10 has no tiles.
    QTest::newRow("above-last-level") << 2000 << 1000 << 3 << 10 << "";
}

void TestJsSkinElementMap::tileAvailable()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, levels);
    QFETCH(int, zoom);
    QFETCH(QString, tiles);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    // The plan "plan" of that size: the script is given its tile grids.
    QTemporaryDir dir;
    // The plan's id has to equal the element's map id for the generator to find its size. A null
    // pointer means the project could not be made, which the next line catches.
    const QSharedPointer<HlvPanoramaProject> project = floorplanProject(dir.path(), QStringLiteral("plan"), QSize(width, height));
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{QStringLiteral("plan"), 1, true, false});
    auto generator = prepared(skin);
    // Must be set before lateInitCode() is called below, because that call writes the plan's tile
    // figures into the script.
    generator->project = project;
    // Every tile around the grid's centre, row by row.
    const QString probe = QStringLiteral("state.details = { width: %1, height: %2, zoomlevels: %3 };\n"
                                         "var c = Math.pow(2, %4 - 1), found = [];\n"
                                         "for (var y = c - 3; y < c + 8; y++) for (var x = c - 3; x < c + 8; x++)\n"
                                         "\tif (me._map.fhTileAvailable(x, y, %4)) found.push(x + ',' + y);\n"
                                         "return found.join(' ');")
                              .arg(width)
                              .arg(height)
                              .arg(levels)
                              .arg(zoom);
    // The quotes belong to the JSON text. Rows without tiles therefore expect two quote signs,
    // which a failed run's empty text cannot match.
    QCOMPARE(runLateInit(generator->emitters.value(map)->lateInitCode(), probe, 1), QStringLiteral("\"%1\"").arg(tiles));
}

// The plan's size at zoom 7 is turned into degrees. There the world is 128 tiles of 256 pixels
// wide, so a pixel is 360 / 32768 = 0.010986328125 degrees. The plan is halved once less often
// than it has levels.
void TestJsSkinElementMap::floorplanExtent_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoomLevels"); // as the configuration counts the plan's tiles
    QTest::addColumn<QString>("degrees");
    // Two halvings make 250 x 125 pixels, and 250 * 0.010986328125 is 2.74658203125.
    QTest::newRow("wide-halved-twice") << 1000 << 500 << 3 << "[2.74658203125,1.373291015625]";
    QTest::newRow("tall-halved-three-times") << 600 << 1200 << 4 << "[0.823974609375,1.64794921875]";
    // One level means no halving, so 256 pixels are one whole tile: 360 / 128 = 2.8125 degrees.
    QTest::newRow("one-tile-unchanged") << 256 << 128 << 1 << "[2.8125,1.40625]";
    // 513 is halved once by the tiles (the odd pixel dropped): the plan is a
    // little over one tile wide at the first zoom, not half of one.
    QTest::newRow("odd-pixel-dropped") << 513 << 300 << 2 << "[2.8179931640625,1.64794921875]";
}

void TestJsSkinElementMap::floorplanExtent()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoomLevels);
    QFETCH(QString, degrees);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    // The plan "plan" of that size: the script is given its tiles' scale.
    QTemporaryDir dir;
    const QSharedPointer<HlvPanoramaProject> project = floorplanProject(dir.path(), QStringLiteral("plan"), QSize(width, height));
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{QStringLiteral("plan"), 1, true, false});
    auto generator = prepared(skin);
    // Set after prepared() and before lateInitCode(), as in tileAvailable(), so that the script
    // carries the scale of this plan.
    generator->project = project;
    // The function returns nothing the test uses. It leaves its result in two fields of the
    // element, which fhCheckBounds reads later, so the probe reads them there.
    const QString probe = QStringLiteral("me._map.fhCalculateFloorplanDimInDeg({ width: %1, height: %2, zoomlevels: %3 });\n"
                                         "return [me._map.mapWidthInDeg, me._map.mapHeightInDeg];")
                              .arg(width)
                              .arg(height)
                              .arg(zoomLevels);
    QCOMPARE(runLateInit(generator->emitters.value(map)->lateInitCode(), probe, 1), degrees);
}

// At zoom 9 a pixel is 360 / 131072 = 0.00274658203125 degrees, so half the 800 x 600 view is
// 1.0986328125 by 0.823974609375. The plan is 2.74658203125 by 1.373291015625 and lies east and
// south of 0, 0. The centre's longitude may thus run from 1.0986328125 to 1.64794921875.
void TestJsSkinElementMap::checkBounds_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("moves");
    // A 1000 x 500 plan at zoom 9 in an 800 x 600 view: wider than the view,
    // lower than it.
    for (int api : {1, 0}) {
        const QString lib = api == 0 ? QStringLiteral("google-") : QStringLiteral("leaflet-");
        QTest::newRow(qPrintable(lib + "inside-stays")) << api << "-0.7, 1.2" << "[]";
        // The longitude is raised to half a view width. The latitude becomes -(1.373291015625 -
        // 0.823974609375) = -0.54931640625, where the plan's lower edge meets the view's.
        QTest::newRow(qPrintable(lib + "top-left-corner-pulled-in")) << api << "0, 0" << "[[-0.54931640625,1.0986328125]]";
        // The longitude drops to 2.74658203125 - 1.0986328125 = 1.64794921875. The latitude stops
        // at minus half the view height, with the plan's top edge at the top of the view.
        QTest::newRow(qPrintable(lib + "beyond-bottom-right-pulled-in")) << api << "-2, 5" << "[[-0.823974609375,1.64794921875]]";
    }
}

void TestJsSkinElementMap::checkBounds()
{
    QFETCH(int, api);
    QFETCH(QString, center);
    QFETCH(QString, moves);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    QTemporaryDir dir;
    const QSharedPointer<HlvPanoramaProject> project = floorplanProject(dir.path(), QStringLiteral("plan"), QSize(1000, 500));
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    // Floor plans are drawn with Leaflet whatever the api, so the Google row has to be a web map
    // element to get the Google form of the check. The probe then supplies the plan's size itself.
    auto map = addMap(skin, MapSetup{QStringLiteral("plan"), api, api == 1, false});
    auto generator = prepared(skin);
    generator->project = project;
    QStringList lines{QStringLiteral("var google;")};
    lines << generator->emitters.value(map)->lateInitCode();
    // The stand-in map calls back into the check from its move, as the
    // library's move handler does.
    const QString probe = QStringLiteral(
        "if (%1) google = googleStandIn;\n"
        "var moves = [];\n"
        "me._map.clientWidth = 800; me._map.clientHeight = 600;\n"
        "me._map.fhCalculateFloorplanDimInDeg({ width: 1000, height: 500, zoomlevels: 3 });\n"
        "me._map.fhMap = { getZoom: function() { return 9; },\n"
        "\tgetCenter: function() { return google ? new GLatLng(%2) : L.latLng(%2); },\n"
        "\tsetCenter: function(p) { moves.push([p.lat(), p.lng()]); me._map.fhCheckBounds({}); },\n"
        "\tsetView: function(p, z, o) { if (z == 9 && o.animate === false) moves.push([p.lat, p.lng]); me._map.fhCheckBounds({}); } };\n"
        "me._map.fhCheckBounds({});\n"
        "return moves;")
                              .arg(api == 0 ? QStringLiteral("true") : QStringLiteral("false"), center);
    QCOMPARE(runLateInit(lines, probe, 1), moves);
}

// The expected text is the map id after the call, a bar, and the logged calls in order. A refused
// change leaves both the id and the log as they were.
void TestJsSkinElementMap::changeMap_data()
{
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("newType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("web-element-refuses-floor-plan") << false << 1 << true << "file" << "old|";
    QTest::newRow("floor-plan-element-refuses-web-map") << true << 1 << true << "web" << "old|";
    // There is no map to rebuild yet; the stored id is enough for the later first build.
    QTest::newRow("not-built-only-stores-id") << false << 1 << false << "web" << "new|";
    // The numbers are the last zoom, latitude and longitude as they stand when the markers are
    // made. The view must be saved by then, so that the new map can take over the old one's.
    QTest::newRow("leaflet-web-map-rebuilt-keeping-view") << false << 1 << true << "web" << "new|clear init(true) markers(false) 5 47 8";
    QTest::newRow("google-web-map-rebuilt-keeping-view") << false << 0 << true << "web" << "new|clear init(true) markers(false) 5 47 8";
    // A floor plan also needs its new size before the bounds are checked, hence dim ahead of
    // check. The web map rows expect neither.
    QTest::newRow("floor-plan-rebuilt-and-bounded")
        << true << 1 << true << "file" << "new|clear init(true) markers(false) 5 47 8 dim check";
}

void TestJsSkinElementMap::changeMap()
{
    QFETCH(bool, floorplan);
    QFETCH(int, api);
    QFETCH(bool, loaded);
    QFETCH(QString, newType);
    QFETCH(QString, expected);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{QStringLiteral("old"), api, floorplan, false});
    auto generator = prepared(skin);
    QStringList lines{QStringLiteral("var google;")};
    lines << generator->emitters.value(map)->lateInitCode();
    // Replaces functions that the late-init lines have just defined, so fhChangeMap must call them
    // through the element for the log to fill. fhMapNotLoaded is the opposite of the loaded
    // column. A setCenter method on the map marks it as Google's, and getCenter() answers with the
    // matching kind of position.
    const QString probe = QStringLiteral(
        "var m = me._map, log = [];\n"
        "m.fhMapId = 'old'; m.fhMapNotLoaded = %1; state.type = '%2';\n"
        "m.fhMap = { getZoom: function() { return 5; },\n"
        "\tgetCenter: function() { return typeof m.fhMap.setCenter == 'function' ? new GLatLng(47, 8) : L.latLng(47, 8); } };\n"
        "if (%3) m.fhMap.setCenter = function() {};\n"
        "m.fhClearMap = function() { log.push('clear'); };\n"
        "m.fhInitMap = function(k) { log.push('init(' + k + ')'); };\n"
        "m.fhInitMapMarkers = function(k) { log.push('markers(' + k + ')'); log.push(m.fhLastZoom, m.fhLastLat, m.fhLastLng); };\n"
        "m.fhCalculateFloorplanDimInDeg = function(d) { log.push('dim'); };\n"
        "m.fhCheckBounds = function(d) { log.push('check'); };\n"
        "m.fhChangeMap('new');\n"
        "return m.fhMapId + '|' + log.join(' ');")
                              .arg(loaded ? QStringLiteral("false") : QStringLiteral("true"), newType,
                                   api == 0 ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(runLateInit(lines, probe, 1), QStringLiteral("\"%1\"").arg(expected));
}

// sizeRefresh is true exactly where Leaflet draws the map; a Leaflet map keeps its old size until
// it is told that its container changed.
void TestJsSkinElementMap::eventSections_data()
{
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<bool>("radar");
    QTest::addColumn<bool>("sizeRefresh");
    // Radar is on here too, yet with _none no section may hold a line, since the functions it
    // would call are never defined.
    QTest::newRow("none-no-event-code") << "_none" << 1 << false << true << true << false;
    QTest::newRow("leaflet-web-map") << "web1" << 1 << false << true << true << true;
    // Leaflet draws these too, so they must follow size changes as well.
    QTest::newRow("auto-api-web-map-resizes") << "web1" << 99 << false << true << true << true;
    QTest::newRow("google-api-floor-plan-resizes") << "plan" << 0 << true << false << true << true;
    // The refresh calls invalidateSize(), a Leaflet method that a Google map does not have.
    QTest::newRow("google-web-map-no-leaflet-refresh") << "web1" << 0 << false << true << true << false;
    QTest::newRow("radar-off") << "web1" << 1 << false << true << false << true;
}

void TestJsSkinElementMap::eventSections()
{
    QFETCH(QString, mapId);
    QFETCH(int, api);
    QFETCH(bool, floorplan);
    QFETCH(bool, simple);
    QFETCH(bool, radar);
    QFETCH(bool, sizeRefresh);
    const SkinSPtr skin = newSkin();
    auto map = addMap(skin, MapSetup{mapId, api, floorplan, simple, radar});
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(map);
    // The script is generated before the sections are read below. They are then taken by
    // reference, so the checks see what the emitter itself holds.
    const QStringList script = generator->generate();
    const JsCodeSections &sections = emitter->sections;
    const QString update = QStringLiteral("me._map.fhRadar.update();");
    if (mapId == QStringLiteral("_none")) {
        for (auto it = sections.begin(); it != sections.end(); ++it)
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
        return;
    }
    const QStringList changeNode = sections.value(JsSection::ChangeNode);
    // The skin's node-change listener carries the element's lines.
    QVERIFY(script.join('\n').contains(QStringLiteral("\tme._map.fhLastNodeId = id;")));
    // Passing this also proves that the list is not empty, which last() below requires.
    QVERIFY(changeNode.contains(QStringLiteral("var id = player.getCurrentNode();")));
    QCOMPARE(changeNode.contains(QStringLiteral("me._map.fhLastNodeId = id;")), true);
    // The cone follows node changes after the bookkeeping, and view changes.
    QCOMPARE(changeNode.last() == update, radar);
    // With the radar off the section has to be wholly empty, so that turning the view costs
    // nothing for this map.
    QCOMPARE(sections.value(JsSection::PositionChanged), radar ? QStringList{update} : QStringList{});
    // The size can change before the map is built, so the call is wrapped in a test of
    // fhMapNotLoaded.
    QCOMPARE(sections.value(JsSection::SizeChanged),
             sizeRefresh ? (QStringList{"if (me._map.fhMapNotLoaded == false) {", "\tme._map.fhMap.invalidateSize(false);", "}"}) : QStringList{});

    // A node change on a map that is not built yet finds nothing to act on.
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    QStringList lines{QStringLiteral("var google;")};
    lines << emitter->lateInitCode();
    // Takes away the map that runLateInit() has put in place. Each section gets a function of its
    // own, which keeps variables such as id local. The node id is still recorded while nothing is
    // drawn.
    const QString probe = QStringLiteral("me._map.fhMap = undefined;\n(function() {\n%1\n})();\n"
                                         "(function() {\n%2\n})();\nreturn [me._map.fhLastNodeId, drawn];")
                              .arg(changeNode.join('\n'), sections.value(JsSection::PositionChanged).join('\n'));
    QCOMPARE(runLateInit(lines, probe, 1), QStringLiteral("[\"node1\",0]"));
}

void TestJsSkinElementMap::clusterPinFollowsNode_data()
{
    QTest::addColumn<int>("api");
    QTest::newRow("leaflet-cluster-group") << 1;
    QTest::newRow("google-marker-clusterer") << 0;
}

// Plays three node changes. Going to A takes its pin out of the clusters, with no earlier pin to
// return. Going to B returns A and takes out B. X has no pin, so B goes back, nothing stands
// alone, and X is still stored as the last node.
void TestJsSkinElementMap::clusterPinFollowsNode()
{
    QFETCH(int, api);
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    const SkinSPtr skin = newSkin();
    // The radar is off, so the node-change lines hold the pin handling without a radar update.
    auto map = addMap(skin, MapSetup{QStringLiteral("web1"), api, false, true, false});
    map->markerClustering = true;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(map);
    // Must run before the probe is put together, since that reads the emitter's node-change
    // section.
    generator->generate();
    QStringList lines{QStringLiteral("var google;")};
    lines << emitter->lateInitCode();
    // Both libraries' stand-ins keep where each pin is: in the clusters or
    // on the map by itself.
    const QString probe = QStringLiteral(
        "var where = {};\n"
        "function pin(n) { return { n: n, setMap: function(m) { where[n] = m ? 'map' : 'none'; },\n"
        "\taddTo: function(m) { where[n] = 'map'; return this; }, removeFrom: function(m) { where[n] = 'none'; return this; } }; }\n"
        "var cluster = { hasLayer: function(p) { return where[p.n] == 'cluster'; }, addLayer: function(p) { where[p.n] = 'cluster'; },\n"
        "\tremoveLayer: function(p) { where[p.n] = 'none'; }, addMarker: function(p) { where[p.n] = 'cluster'; },\n"
        "\tremoveMarker: function(p) { where[p.n] = 'none'; } };\n"
        "me._map.fhLeafjsMarkerCluster = cluster; me._map.fhGoogleMarkerClusterer = cluster;\n"
        "var pins = {}; pins['A'] = pin('A'); pins['B'] = pin('B'); pins['C'] = pin('C');\n"
        "me._map.fhGoogleMarkerArray = pins; where = { A: 'cluster', B: 'cluster', C: 'cluster' };\n"
        "function change(node) { state.current = node; (function() {\n%1\n})();\n"
        "\treturn [where.A, where.B, where.C, me._map.fhLastNodeId].join(','); }\n"
        "return [change('A'), change('B'), change('X')].join(' ');")
                              .arg(emitter->sections.value(JsSection::ChangeNode).join('\n'));
    // The current node's pin stands alone; the previous one goes back.
    QCOMPARE(runLateInit(lines, probe, 1), QStringLiteral("\"map,cluster,cluster,A cluster,map,cluster,B cluster,cluster,cluster,X\""));
}

// Like the Lottie tests, this runs without a display; the map drawing is checked through node
// alone.
QTEST_GUILESS_MAIN(TestJsSkinElementMap)
#include "tst_jsskinelementmap.moc"

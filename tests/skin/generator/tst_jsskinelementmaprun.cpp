// The map element's generated functions run in node against recording
// stand-ins of the player, a small document, google.maps with the
// constructor form of MarkerClusterer, and Leaflet with its cluster group:
// the map each library is asked to build, the tile URLs it is handed, which
// nodes get markers and where, clustering of the current pin, framing, and
// the simple floor plan's level image, box and radar cone.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "elements/jsmaptilesources.h"
#include "elements/jsskinelementmap.h"
#include "fhgeometry.h"
#include "hlvpanoramaproject.h"
#include "jscodesections.h"
#include "jsformat.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// One map configuration in the terms a test row uses. The defaults describe a plain Leaflet web
// map with pins, so a test sets just the fields it is about. generateMap() copies the values onto
// a SkinElementMap before the generator is prepared.
struct MapSetup
{
    // The id goes both into the skin element and, through runMap(), into the script as
    // me._map.fhMapId. Tests that need a floor plan use "plan" here.
    QString mapId = QStringLiteral("web1");
    // 0 generates Google Maps code and 1 Leaflet code. The simple floor plan follows from `simple`
    // and not from this number: simpleFloorplanTemplate() leaves it at 1 and still gets the simple
    // plan's functions.
    int api = 1;
    bool floorplan = false;
    bool simple = false;
    bool radar = false;
    bool clustering = false;
    // -1 leaves the opening zoom to the generated code, which then opens the web maps in these
    // rows at 14. A value of 0 or more is read differently by map kind: a Leaflet web map opens at
    // 5 for 5, while a Leaflet floor plan counts from 7, so 2 opens at 9.
    int initZoom = -1;
    // The order in which nodes get their markers. The rows use 0 for the nodes' own order, 1 for
    // top to bottom and 4 for right to left.
    int pinOrder = 0;
    // Where a simple plan sits in an element with room to spare. The rows use 0 for top left, 4
    // for centred and 8 for bottom right.
    int alignment = 0;
    bool withTemplate = false;
    bool disable3d = false;
    bool controls = true;
    bool fractional = false;
    // When set, the generator's project holds the floor plan `mapId` of this
    // size, whose tile grids the script is given.
    QSize planSize;
};

// What generateMap() hands back. These are copies, because the generator and its emitters are gone
// once that function returns.
struct Generated
{
    // The map element's own lines, which runMap() can execute without the rest of the skin. One
    // entry may hold several lines, so a search for a single line has to split the entries first,
    // as goldenLines() does.
    QStringList lateInit;
    JsCodeSections sections;
    // The script of the whole skin, needed where the question is whether the map's code fits into
    // its surroundings.
    QStringList script;
};

// Generates a skin with one map element "map" (and, when asked, a marker
// template "tpl" of 24 x 32 anchored at its bottom centre).
Generated generateMap(const MapSetup &setup)
{
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->mapId = setup.mapId;
    map->mapApi = setup.api;
    map->isFloorplan = setup.floorplan;
    map->simpleFloorplan = setup.simple;
    map->radarEnabled = setup.radar;
    map->markerClustering = setup.clustering;
    map->mapInitZoom = setup.initZoom;
    map->mapPinOrder = setup.pinOrder;
    map->floorplanAlignment = setup.alignment;
    map->disable3D = setup.disable3d;
    map->mapControls = setup.controls;
    map->fractionalZoom = setup.fractional;
    map->width = 400;
    map->height = 300;
    if (setup.withTemplate) {
        // The size and anchor put the template's reference point at (12, 32) inside the clone:
        // half of 24 across and the full 32 down. templateMarkers() and simpleFloorplanTemplate()
        // calculate with these two numbers, so a change here changes their expected positions.
        auto tpl = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("tpl"));
        tpl->width = 24;
        tpl->height = 32;
        tpl->borderWidth = 0;
        tpl->anchor = 7; // bottom centre
        map->mapMarkerCloneId = QStringLiteral("tpl");
    }
    // The elements are complete before this call. The emitter looked up below belongs to this
    // generator and is found by the element it was made for.
    auto generator = prepared(skin);
    // The generator holds its project weakly: kept here while it generates.
    QTemporaryDir planFolder;
    QSharedPointer<HlvPanoramaProject> project;
    // A default QSize is invalid, so a setup without a plan size runs with no project at all. The
    // project has to be attached before generate(), because the plan's tile grids are written into
    // the script from it.
    if (setup.planSize.isValid()) {
        project = floorplanProject(planFolder.path(), setup.mapId, setup.planSize);
        generator->project = project;
    }
    Generated result;
    // The base class pointer is enough here, since lateInitCode() and sections are reached through
    // JsSkinElement. floorplanOverlay() needs the map's own type and casts.
    JsSkinElement *emitter = generator->emitters.value(map);
    result.script = generator->generate();
    // Asking the emitter directly yields the map's lines on their own. The call also fills the
    // emitter's sections, as templateEventsForwarded() shows, so the sections are copied after it.
    result.lateInit = emitter->lateInitCode();
    result.sections = emitter->sections;
    return result;
}

QString standIns()
{
    // The path is a macro set by the build. A file that can't be opened gives an empty string,
    // which initTestCase() turns into one clear failure instead of a script error in each test.
    QFile file(QStringLiteral(HALVORA_SKIN_MAP_STANDINS));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A clone class of the template "tpl" whose root records its activation.
const char *templateClass = R"JS(
function SkinElement_tpl_Class(parentScope, fhParent) {
  var nodeId = fhParent.fhElementNodeId();
  this._tpl = new FakeElement('div');
  this._tpl.fhNode = nodeId;
  this._tpl.fhActivate = function() { rec('activate', nodeId); };
  this._tpl.fhDeactivate = function() { rec('deactivate', nodeId); };
}
)JS";

// Runs the map's late-init lines on a fresh element after `setup` and
// prints what `probe` returns as JSON; an empty text when node failed.
QString runMap(const QStringList &lateInit, const QString &mapId, const QString &setup, const QString &probe)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.js"));
    QString text = standIns() + QString::fromLatin1(templateClass)
                   + QStringLiteral("var me = { updateSize: function() {} };\nme._map = new FakeElement('div');\n"
                                    "me._map.clientWidth = 400; me._map.clientHeight = 300; me._map.style.zIndex = '3';\n"
                                    "me._map.fhFilter = ''; me._map.fhFilteredIds = []; me._map.fhMapNotLoaded = true; me._map.fhMapId = '%1';\n")
                         .arg(mapId)
                   + setup + QLatin1Char('\n') + lateInit.join(QLatin1Char('\n'))
                   + QStringLiteral("\nvar result = (function() {\n%1\n})();\nconsole.log(JSON.stringify(result));\n").arg(probe);
    SkinScriptRunner::writeFile(dir.path(), QStringLiteral("map.js"), text);
    // A separate syntax check tells code that doesn't parse from code that fails while running.
    // Both end up as a text that can't match the expected JSON.
    if (!SkinScriptRunner::syntaxOk(path))
        return QStringLiteral("syntax error");
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE), {path});
    // After a timeout of 60 seconds or a nonzero exit code the result is what node wrote to its
    // error stream, so the failing QCOMPARE shows the script's own error beside the expected JSON.
    if (!node.waitForFinished(60000) || node.exitCode() != 0)
        return QString::fromUtf8(node.readAllStandardError());
    // console.log ends its output with a newline. Trimming it lets the tests compare the JSON text
    // exactly, which also means that the expected strings have no blanks between their elements.
    return QString::fromUtf8(node.readAllStandardOutput()).trimmed();
}

} // namespace

// Most tests here generate a skin and run the map's lines in node, then compare a JSON text. The
// others look at the generated lines themselves, for text that must be present, absent or in a
// given order. The functions ending in _data supply the rows of the test with the same name, which
// Qt Test runs once for each row.
class TestJsSkinElementMapRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSkinParses_data();
    void wholeSkinParses();
    void initMap_data();
    void initMap();
    void markers_data();
    void markers();
    void templateMarkers_data();
    void templateMarkers();
    void simpleFloorplan_data();
    void simpleFloorplan();
    void simpleFloorplanTemplate();
    void placeholderLines();
    void goldenLines_data();
    void goldenLines();
    void functionOrder_data();
    void functionOrder();
    void hiddenMapStartsWhenShown();
    void templateEventsForwarded();
    void floorplanOverlay_data();
    void floorplanOverlay();
    void googleNamesExist();
};

void TestJsSkinElementMapRun::initTestCase()
{
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("node tools not installed");
    QVERIFY(!standIns().isEmpty());
}

// One row for each combination of library and marker kind that leads to different code: clustered
// pins, template clones and plain pins. Clustering and a template aren't combined, since
// clustering switches the template off.
void TestJsSkinElementMapRun::wholeSkinParses_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<bool>("clustering");
    QTest::addColumn<bool>("withTemplate");
    QTest::newRow("google-web-clustered") << 0 << false << false << true << false;
    QTest::newRow("google-web-template") << 0 << false << false << false << true;
    QTest::newRow("leaflet-web-clustered") << 1 << false << false << true << false;
    QTest::newRow("leaflet-plan-template") << 1 << true << false << false << true;
    QTest::newRow("simple-plan-pins") << 99 << true << true << false << false;
    QTest::newRow("simple-plan-template") << 99 << true << true << false << true;
}

void TestJsSkinElementMapRun::wholeSkinParses()
{
    QFETCH(int, api);
    QFETCH(bool, floorplan);
    QFETCH(bool, simple);
    QFETCH(bool, clustering);
    QFETCH(bool, withTemplate);
    MapSetup setup;
    setup.api = api;
    setup.floorplan = floorplan;
    setup.simple = simple;
    setup.clustering = clustering;
    setup.withTemplate = withTemplate;
    // The radar is on in all rows, so its code is part of each script that is checked.
    setup.radar = true;
    const Generated generated = generateMap(setup);
    QTemporaryDir dir;
    QVERIFY(SkinScriptRunner::writeSkinScript(QDir(dir.path()), generated.script));
    // The map is built once the configuration has loaded.
    const QString text = generated.script.join('\n');
    // Both calls are looked for in the whole script rather than in the late-init lines, because
    // they come from the section that runs when the configuration has loaded. Without them the
    // map's functions would exist but nothing would build the map.
    QVERIFY(text.contains(QStringLiteral("me._map.fhInitMap(false);")));
    QVERIFY(text.contains(QStringLiteral("me._map.fhInitMapMarkers(true);")));
}

// `setup` is JavaScript that prepares the player's state before the generated lines run. `probe`
// is the body of a function that runs after them. `expected` is the exact JSON of what the probe
// returns.
void TestJsSkinElementMapRun::initMap_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<int>("initZoom");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // With no zoom set the map opens at 14 and remembers that in fhLastZoom. The two "in" tests
    // check that the option keys are absent, not merely false, because the generator leaves out
    // lines for features that weren't changed.
    QTest::newRow("google-roadmap-default-zoom")
        << 0 << false << "googleroadmap" << -1 << "state.details = {title: 'Road'}; state.latlng.A = [47, 8];"
        << "me._map.fhInitMap(false); var o = called('Map')[0][1];"
           "return [o.zoom, o.mapTypeId, o.center.lat(), 'tilt' in o, 'disableDefaultUI' in o, o.gestureHandling, me._map.fhLastZoom, me._map.fhMapNotLoaded];"
        << "[14,\"roadmap\",47,false,false,\"greedy\",14,false]";
    // Empty details mean the player doesn't know the map. No Map may be constructed then, and
    // fhMapNotLoaded has to stay true.
    QTest::newRow("google-unknown-google-id-builds-nothing")
        << 0 << false << "googlehybrid" << -1 << "state.details = {};"
        << "me._map.fhInitMap(false); return [called('Map').length, me._map.fhMapNotLoaded];" << "[0,true]";
    // A layer style is either a Google map type or a URL template. A template is registered as
    // "custom" plus its index in the list, so the second entry becomes custom1. For tile x 3, y 4
    // at zoom 5 the placeholders give a.t.test/5/3/4.png.
    QTest::newRow("google-layer-list-roadmap-and-template")
        << 0 << false << "web1" << -1
        << "state.details = {mapprovider: 'googlemap', googlelayerstyles: ['roadmap', 'https://{s}.t.test/{z}/{x}/{y}.png'], googlelayernames: ['Road', 'Tiles']};"
        << "me._map.fhInitMap(false); var m = me._map.fhMap;"
           "return [m.extra.mapTypeControlOptions.mapTypeIds, m.typeId, m.registered.custom1.o.getTileUrl({x: 3, y: 4}, 5), m.registered.custom1.o.maxZoom];"
        << "[[\"roadmap\",\"custom1\"],\"roadmap\",\"https://a.t.test/5/3/4.png\",19]";
    // The style address is rewritten from the mapbox scheme to the tile service's URL. The owner
    // and style "me/abc" are kept, and zoom 3, x 1, y 2 become 3/1/2.
    QTest::newRow("google-mapbox-user-style")
        << 0 << false << "web1" << -1 << "state.details = {mapprovider: 'mapbox', styleurl: 'mapbox://styles/me/abc', mapkey: 'K', title: 'Box'};"
        << "me._map.fhInitMap(false); var t = me._map.fhMap.registered.mapbox.o; return [t.getTileUrl({x: 1, y: 2}, 3), t.maxZoom];"
        << "[\"https://api.mapbox.com/styles/v1/me/abc/tiles/256/3/1/2@2x?access_token=K\",18]";
    // The maximum zooms arrive as strings and have to reach Google's map types as the numbers 12
    // and 15. Each layer keeps its own limit and its own URL.
    QTest::newRow("google-custom-layers-keep-own-max-zoom")
        << 0 << false << "web1" << -1
        << "state.details = {mapprovider: 'custom', customlayerurltemplates: ['https://x.test/{z}/{x}/{y}', 'https://y.test/{z}/{x}/{y}'],"
           " customlayernames: ['X', 'Y'], customlayermaxzooms: ['12', '15']};"
        << "me._map.fhInitMap(false); var r = me._map.fhMap.registered;"
           "return [Object.keys(r), r.custom0.o.maxZoom, r.custom1.o.maxZoom, r.custom1.o.getTileUrl({x: 7, y: 8}, 9)];"
        << "[[\"custom0\",\"custom1\"],12,15,\"https://y.test/9/7/8\"]";
    // Three zoom levels counted from 7 give a range of 7 to 9. The initial zoom of 3 doesn't move
    // the opening zoom here. At zoom 8 a world is 256 tiles across, so tile 128 is the one just
    // right of the middle, where the plan begins. Column 130 lies beyond this plan's two columns
    // and must yield null, so that no missing file is requested.
    QTest::newRow("google-floor-plan-opens-at-seven")
        << 0 << false << "plan" << 3 << "state.type = 'file'; state.details = {width: 2000, height: 1000, zoomlevels: 3, tileformat: 'jpg', bgcolor: '#123456', title: 'P'};"
        << "me._map.fhInitMap(false); var m = me._map.fhMap; var t = m.registered.plan.o;"
           "return [m.zoom, m.options.minZoom, m.options.maxZoom, t.maxZoom, m.typeId, t.getTileUrl({x: 128, y: 128}, 8), t.getTileUrl({x: 130, y: 128}, 8)];"
        << "[7,7,9,10,\"plan\",\"base/images/maptiles/plan/8/128_128.jpg\",null]";
    // The plan lies with its top left corner at latitude 0 and longitude 0 and extends south and
    // east. Its centre is therefore minus half the height and plus half the width in degrees. The
    // initial zoom of 2 opens it at 7 + 2 = 9, while fhLastZoom holds 7. Tile 129/128 exists, but
    // row 129 is below the plan and gives an empty URL, where the Google form gives null.
    QTest::newRow("leaflet-plan-initzoom-opens-at-nine-stores-seven")
        << 1 << true << "plan" << 2
        << "state.type = 'file'; state.details = {width: 2000, height: 1000, zoomlevels: 3, tileformat: 'png', bgcolor: '#123456', floorplannorth: 10};"
        << "me._map.fhInitMap(false); var m = me._map.fhMap; var layer = m.layers[0];"
           "return [m.zoom, me._map.fhLastZoom, m.center.lat == -me._map.mapHeightInDeg / 2, m.center.lng == me._map.mapWidthInDeg / 2,"
           " layer.getTileUrl({x: 129, y: 128, z: 8}), layer.getTileUrl({x: 129, y: 129, z: 8}), me._map.style.backgroundColor, me._map.fhFloorplanNorth];"
        << "[9,7,true,true,\"base/images/maptiles/plan/8/129_128.png\",\"\",\"#123456\",10]";
    // With keepZoom true the remembered zoom wins over the initial one: the map opens at 8 and not
    // at 7 + 2 = 9.
    QTest::newRow("leaflet-plan-keep-zoom")
        << 1 << true << "plan" << 2 << "state.type = 'file'; state.details = {width: 2000, height: 1000, zoomlevels: 3, tileformat: 'png'};"
        << "me._map.fhLastZoom = 8; me._map.fhInitMap(true); return me._map.fhMap.zoom;" << "8";
    QTest::newRow("leaflet-openstreetmap-streets")
        << 1 << false << "web1" << -1 << "state.details = {mapprovider: 'openstreetmap', mapstyle: 'streets'}; state.latlng.A = [47, 8];"
        << "me._map.fhInitMap(false); var t = called('L.tileLayer')[0]; return [t[1], me._map.fhMap.options.maxZoom, me._map.fhMap.zoom];"
        << "[\"https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png\",18,14]";
    // The outdoors style comes from a tile server with a lower limit than the streets style, 17
    // instead of 18. The initial zoom of 5 is taken as it is, because this is a web map.
    QTest::newRow("leaflet-opentopomap-max-17")
        << 1 << false << "web1" << 5 << "state.details = {mapprovider: 'openstreetmap', mapstyle: 'outdoors'};"
        << "me._map.fhInitMap(false); return [called('L.tileLayer')[0][1], me._map.fhMap.options.maxZoom, me._map.fhMap.zoom];"
        << "[\"https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png\",17,5]";
    // Leaflet counts zoom levels in tiles of 256 pixels. A tile of 512 covers the area of four of
    // those, so the level asked of the server has to be one lower, hence the offset of -1.
    QTest::newRow("leaflet-mapbox-own-style-512")
        << 1 << false << "web1" << -1 << "state.details = {mapprovider: 'mapbox', styleurl: '', mapstyle: 'streets', mapkey: 'K'};"
        << "me._map.fhInitMap(false); var t = called('L.tileLayer')[0]; return [t[1], t[2]];"
        << "[\"https://api.mapbox.com/styles/v1/mapbox/streets-v11/tiles/{z}/{x}/{y}@2x?access_token=K\",{\"tileSize\":512,\"zoomOffset\":-1}]";
    // Two of the three layers share the name "A", and the control, keyed by name, shows two
    // entries. Choosing "B" must bring that layer's own limit with it. Here it is passed on as the
    // string "12", unlike the numbers in the Google row with custom layers.
    QTest::newRow("leaflet-custom-layers-control")
        << 1 << false << "web1" << -1
        << "state.details = {mapprovider: 'custom', customlayerurltemplates: ['u0', 'u1', 'u2'], customlayernames: ['A', 'B', 'A'], customlayermaxzooms: ['10', '12', '14']};"
        << "me._map.fhInitMap(false); me._map.fhMap.handlers.baselayerchange[0]({name: 'B'});"
           "return [called('L.control.layers')[0][1], me._map.fhMap.layers[1].url, called('setMaxZoom')[0][1]];"
        << "[[\"A\",\"B\"],\"u0\",\"12\"]";
    // The limits come as north, east, south, west in strings. They become two corners of numbers,
    // [48,9] for the north east and [47,8] for the south west.
    QTest::newRow("leaflet-map-limits")
        << 1 << false << "web1" << -1 << "state.details = {mapprovider: 'custom', mapurltemplate: 'u', mapmaxzoom: 16, maplimits: ['48', '9', '47', '8']};"
        << "me._map.fhInitMap(false); return [called('setMaxBounds')[0][1], called('setMinZoom')[0][1], me._map.fhMap.options.maxZoom];"
        << "[[[48,9],[47,8]],4,16]";
    QTest::newRow("empty-id-builds-nothing")
        << 1 << false << "" << -1 << "" << "me._map.fhInitMap(false); return [called('L.map').length, me._map.fhMapNotLoaded];" << "[0,true]";
}

void TestJsSkinElementMapRun::initMap()
{
    QFETCH(int, api);
    QFETCH(bool, floorplan);
    QFETCH(QString, mapId);
    QFETCH(int, initZoom);
    QFETCH(QString, setup);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    MapSetup map;
    map.api = api;
    map.floorplan = floorplan;
    map.mapId = mapId;
    map.initZoom = initZoom;
    // The floor-plan rows' details describe a plan of 2000 x 1000.
    if (mapId == QLatin1String("plan"))
        map.planSize = QSize(2000, 1000);
    const Generated generated = generateMap(map);
    QCOMPARE(runMap(generated.lateInit, mapId, setup, probe), expected);
}

void TestJsSkinElementMapRun::markers_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<bool>("clustering");
    QTest::addColumn<int>("initZoom");
    QTest::addColumn<int>("pinOrder");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Three nodes in a line, 0.1 degrees apart. Rows append their own assignments to this text,
    // and since the script runs from top to bottom, a later "state.latlng = ..." replaces the one
    // given here.
    const QString web = QStringLiteral("state.details = {mapprovider: 'custom', mapurltemplate: 'u'}; state.latlng = {A: [47, 8], B: [47.1, 8.1], C: [47.2, 8.2]};"
                                       "state.titles = {A: 'Alpha', B: 'Beta', C: 'Gamma'};");
    // The same three calls, in the same order, that the generated skin makes once its
    // configuration has loaded. hiddenMapStartsWhenShown() checks that sequence.
    const QString build = QStringLiteral("me._map.fhClearMap(); me._map.fhInitMap(false); me._map.fhInitMapMarkers(true);");

    // The clusterer starts with 0 pins and is filled afterwards with A and C. The current node's
    // pin B goes straight onto the map, so it stays visible where its neighbours are merged into a
    // cluster symbol. The final 30 is the padding for framing the nodes.
    QTest::newRow("google-clusterer-keeps-current-pin-out")
        << 0 << false << true << -1 << 0 << web + "state.current = 'B';"
        << build + "var c = called('MarkerClusterer')[0]; var m = me._map.fhGoogleMarkerArray;"
                   "return [c[1], c[2].imagePath, c[2].maxZoom, me._map.fhGoogleMarkerClusterer.held.map(function(p) { return p.fhId; }),"
                   " m.B.map === me._map.fhMap, m.A.title, called('fitBounds')[0][1]];"
        << "[0,\"base/./3rdparty/google_markerclusterer/m\",17,[\"A\",\"C\"],true,\"Alpha\",30]";
    // The handler is called with the pin as `this`, because it finds its node through the pin it
    // was clicked on. The player is given the node id in braces.
    QTest::newRow("google-pin-click-opens-node")
        << 0 << false << false << -1 << 0 << web
        << build + "var pin = me._map.fhGoogleMarkerArray.C; listeners.filter(function(l) { return l.target === pin; })[0].fn.call(pin);"
                   "return [state.opened, pin.clickable, Object.keys(me._map.fhGoogleMarkerArray)];"
        << "[[\"{C}\"],true,[\"A\",\"B\",\"C\"]]";
    // The anchor [16,41] is the middle of the 32 pixel width and three pixels above the lower edge
    // of the 44 pixel height. The simple floor plan places its pins by the same point.
    QTest::newRow("leaflet-pin-icon-and-click")
        << 1 << false << false << -1 << 0 << web
        << build + "var icon = called('L.icon')[0][1]; var pin = me._map.fhGoogleMarkerArray.A; pin.on_click.call(pin);"
                   "return [icon.iconUrl, icon.iconRetinaUrl, icon.iconSize, icon.iconAnchor, pin.options.title, state.opened, me._map.fhMap.hasLayer(pin)];"
        << "[\"base/images/_fhMapPin.png\",\"base/images/_fhMapPin.png\",[32,44],[16,41],\"Alpha\",[\"{A}\"],true]";
    QTest::newRow("leaflet-cluster-group-keeps-current-pin-out")
        << 1 << false << true << -1 << 0 << web + "state.current = 'C';"
        << build + "var g = me._map.fhLeafjsMarkerCluster; var m = me._map.fhGoogleMarkerArray;"
                   "return [called('L.markerClusterGroup')[0][1], g.held.map(function(p) { return p.fhId; }), me._map.fhMap.hasLayer(m.C), me._map.fhMap.hasLayer(g)];"
        << "[{\"showCoverageOnHover\":false,\"disableClusteringAtZoom\":18},[\"A\",\"B\"],true,true]";
    // "outdoor" is contained in "outdoors", so a comparison by substring would also select A. The
    // markers were built once before the filter was set, so the row also shows that a second
    // fhInitMapMarkers() call replaces the earlier markers.
    QTest::newRow("filter-compares-whole-tags")
        << 1 << false << false << -1 << 0 << web + "state.tags = {A: ['outdoors'], B: ['outdoor'], C: []};"
        << build + "me._map.fhFilter = 'outdoor'; me._map.fhInitMapMarkers(false); return [Object.keys(me._map.fhGoogleMarkerArray), me._map.fhFilteredIds];"
        << "[[\"B\"],[\"B\"]]";
    // The blank after the comma must not become part of the tag "b". Node A matches both entries
    // and must still get one marker and appear once in fhFilteredIds.
    QTest::newRow("filter-entries-trimmed-one-marker-each")
        << 1 << false << false << -1 << 0 << web + "state.tags = {A: ['a', 'b'], B: ['b'], C: []};"
        << build + "me._map.fhFilter = 'a, b'; me._map.fhInitMapMarkers(false); return [Object.keys(me._map.fhGoogleMarkerArray), me._map.fhFilteredIds];"
        << "[[\"A\",\"B\"],[\"A\",\"B\"]]";
    // A filter that matches no node is treated like no filter, so the map shows the three nodes
    // instead of staying empty.
    QTest::newRow("filter-matching-nothing-shows-all")
        << 1 << false << false << -1 << 0 << web << build + "me._map.fhFilter = 'none'; me._map.fhInitMapMarkers(false); return Object.keys(me._map.fhGoogleMarkerArray).length;"
        << "3";
    // Latitude decides first, so B at 48 leads. C and A are both at 47, and the tie is settled by
    // longitude: 8.1 comes before 8.5.
    QTest::newRow("order-top-bottom-same-latitude-west-first")
        << 1 << false << false << -1 << 1 << web + "state.latlng = {A: [47, 8.5], B: [48, 8], C: [47, 8.1]};"
        << build + "return Object.keys(me._map.fhGoogleMarkerArray);" << "[\"B\",\"C\",\"A\"]";
    // Node B has no position in this row. It has to drop out of the list instead of disturbing the
    // comparison of the other two.
    QTest::newRow("order-right-left-drops-unplaced")
        << 1 << false << false << -1 << 4 << web + "state.latlng = {A: [47, 8.1], C: [47, 8.5]};"
        << build + "return Object.keys(me._map.fhGoogleMarkerArray);" << "[\"C\",\"A\"]";
    // The bounds of a single point have no extent to derive a zoom from, so the code sets one
    // itself: 18 on a web map and, in the next row, 7 on a floor plan. Emptying `calls` first
    // means that the probe sees just what fhFitBounds() did and not the building of the map.
    QTest::newRow("one-node-fit-web-zoom-18")
        << 1 << false << false << -1 << 0 << web + "state.latlng = {B: [47.5, 8.5]};"
        << build + "calls = []; me._map.fhFitBounds(true); return [called('setView')[0].slice(1, 3), called('setZoom')[0][1]];"
        << "[[47.5,8.5],18]";
    QTest::newRow("one-node-fit-plan-zoom-7")
        << 1 << true << false << -1 << 0
        << "state.type = 'file'; state.details = {width: 2000, height: 1000, zoomlevels: 3, tileformat: 'png'}; state.coords = {A: [-0.5, 1]};"
        << build + "calls = []; me._map.fhFitBounds(true); return called('setZoom')[0][1];" << "7";
    // Without force the initial zoom applies, and on a plan it counts from 7, which gives 7 + 3 =
    // 10.
    QTest::newRow("one-node-plan-initzoom-3-fit-false-zoom-10")
        << 1 << true << false << 3 << 0
        << "state.type = 'file'; state.details = {width: 2000, height: 1000, zoomlevels: 3, tileformat: 'png'}; state.coords = {A: [-0.5, 1]};"
        << build + "calls = []; me._map.fhFitBounds(false); return called('setZoom')[0][1];" << "10";
    // With an initial zoom set, updating the bounds must apply that zoom and nothing else. Framing
    // both nodes would override the zoom chosen for the map.
    QTest::newRow("two-nodes-web-initzoom-3-no-recentre")
        << 1 << false << false << 3 << 0 << web + "state.latlng = {A: [47, 8], B: [48, 9]};"
        << "me._map.fhInitMap(false); calls = []; me._map.fhInitMapMarkers(true); return [called('setZoom'), called('setView').length, called('fitBounds').length];"
        << "[[[\"setZoom\",3]],0,0]";
    // Without positions there is nothing to frame, and even a forced fit may not touch the map.
    QTest::newRow("no-positions-no-markers-no-fit")
        << 1 << false << false << -1 << 0 << web + "state.latlng = {};"
        << build + "calls = []; me._map.fhFitBounds(true); return [Object.keys(me._map.fhGoogleMarkerArray).length, calls.length];" << "[0,0]";
    QTest::newRow("init-markers-false-keeps-view")
        << 0 << false << false << -1 << 0 << web
        << "me._map.fhInitMap(false); calls = []; me._map.fhInitMapMarkers(false); return [called('fitBounds').length, called('setZoom').length, called('setCenter').length];"
        << "[0,0,0]";
    // The unknown node X must be ignored, so two calls of fhCenterNode() leave a single panTo in
    // the record.
    QTest::newRow("centre-node-pans-without-animation")
        << 1 << false << false << -1 << 0 << web
        << build + "calls = []; me._map.fhCenterNode('C'); me._map.fhCenterNode('X'); return called('panTo');" << "[[\"panTo\",47.2,8.2]]";
    // Leaflet's own remove() has to be called, because it releases the element for the next map.
    // Afterwards the reference is null, the map counts as not loaded and the marker list is empty.
    QTest::newRow("clear-map-removes-leaflet-map")
        << 1 << false << false << -1 << 0 << web
        << build + "calls = []; me._map.fhClearMap(); return [called('map.remove').length, me._map.fhMap, me._map.fhMapNotLoaded, Object.keys(me._map.fhGoogleMarkerArray).length];"
        << "[1,null,true,0]";
    // These functions can be called before a map has been built. They must return without calling
    // the library.
    QTest::newRow("before-a-map-nothing-happens")
        << 1 << false << false << -1 << 0 << web
        << "me._map.fhInitMapMarkers(true); me._map.fhCenterNode(); me._map.fhFitBounds(true); return calls.length;" << "0";
}

void TestJsSkinElementMapRun::markers()
{
    QFETCH(int, api);
    QFETCH(bool, floorplan);
    QFETCH(bool, clustering);
    QFETCH(int, initZoom);
    QFETCH(int, pinOrder);
    QFETCH(QString, setup);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    MapSetup map;
    map.api = api;
    map.floorplan = floorplan;
    // No plan size is set here, so the generator runs without a project, even for the floor-plan
    // rows. Those rows ask about zoom and framing and not about tiles.
    map.mapId = floorplan ? QStringLiteral("plan") : QStringLiteral("web1");
    map.clustering = clustering;
    map.initZoom = initZoom;
    map.pinOrder = pinOrder;
    const Generated generated = generateMap(map);
    QCOMPARE(runMap(generated.lateInit, map.mapId, setup, probe), expected);
}

void TestJsSkinElementMapRun::templateMarkers_data()
{
    QTest::addColumn<int>("api");
    QTest::newRow("google-overlay") << 0;
    QTest::newRow("leaflet-layer") << 1;
}

void TestJsSkinElementMapRun::templateMarkers()
{
    QFETCH(int, api);
    MapSetup map;
    map.api = api;
    map.withTemplate = true;
    const Generated generated = generateMap(map);
    // The template's anchor (bottom centre of 24 x 32) lies on the node.
    const QString changeNode = generated.sections.value(JsSection::ChangeNode).join('\n');
    // The two libraries place a clone differently. The Google overlay's box carries the whole
    // offset, while in the Leaflet layer the offset is split between a wrapper and the clone
    // inside it, so the two have to be added up. Adding the anchor (12, 32) again gives the point
    // the clone refers to. The result is [80,-470] for longitude 8 and latitude 47, ten times
    // each, with north pointing up. The node-change code is wrapped in a function so that change()
    // can run it repeatedly.
    const QString probe = QStringLiteral(
        "me._map.fhClearMap(); me._map.fhInitMap(false); calls = []; me._map.fhInitMapMarkers(true);\n"
        "var o = me._map.fhMarkerArray.A;\n"
        "var box = o._div;\n"
        "var place = api == 0 ? [parseFloat(box.style.left) + 12, parseFloat(box.style.top) + 32]\n"
        "  : [parseFloat(box.style.left) + parseFloat(o._clone.style.left) + 12, parseFloat(box.style.top) + parseFloat(o._clone.style.top) + 32];\n"
        "function change(node) { state.current = node; (function() {\n%1\n})(); }\n"
        "change('A'); change('B');\n"
        "return [place, me._map.fhMarkerInstances.length, o._clone.fhNode, called('activate').concat(called('deactivate'))];")
                              .arg(changeNode);
    const QString setup = QStringLiteral("var api = %1; state.details = {mapprovider: 'custom', mapurltemplate: 'u'};"
                                         "state.latlng = {A: [47, 8], B: [47.1, 8.1]}; state.ids = ['A', 'B'];")
                              .arg(api);
    // Built while A is current: A's clone is active at once. Node changes
    // A -> A -> B: A deactivated and activated again, then A deactivated and
    // B activated, with either library (the Leaflet layer's _div is only a
    // wrapper).
    QCOMPARE(runMap(generated.lateInit, map.mapId, setup, probe),
             QStringLiteral("[[80,-470],2,\"A\",[[\"activate\",\"A\"],[\"activate\",\"A\"],[\"activate\",\"B\"],[\"deactivate\",\"A\"],"
                            "[\"deactivate\",\"A\"]]]"));
    // Events the template handles reach every clone.
    QVERIFY(generated.lateInit.join('\n').contains(QStringLiteral("new SkinElement_tpl_Class(me, markerParent)")));
}

// The plan is fitted into the element less the room a pin needs around its anchor: 16 pixels left
// and right, 41 above and 3 below. An element of 400 x 300 leaves 368 x 256 for a plan of 3000 x
// 2000. The width is the tighter limit, which gives 368 x 245.33.
void TestJsSkinElementMapRun::simpleFloorplan_data()
{
    QTest::addColumn<QSize>("planSize"); // of the plan the generator measures
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    const QString plan = QStringLiteral("state.type = 'file'; state.details = {title: 'P', width: 3000, height: 2000, tileformat: 'png', bgcolor: '#abcdef',"
                                        " floorplannorth: 0}; state.percent = {A: [50, 50], B: [10, 20]}; state.titles = {A: 'Alpha'};");
    const QString build = QStringLiteral("me._map.fhClearMap(); me._map.fhInitMap(false); me._map.fhInitMapMarkers(true);");
    // The level image is chosen by the pixels the screen really shows. At a ratio of 2 the plan is
    // 368 x 2 = 736 device pixels wide here, 1536 in an element of 800 x 600 and 3136 in one of
    // 1600 x 1200. These three rows expect the images 1, 2 and 3.
    QTest::newRow("level-1-at-400x300-ratio-2") << QSize(3000, 2000)
        << 0 << plan + "window.devicePixelRatio = 2;" << build + "return [me._map__img.attributes.src, me._map.fhFloorplanWidth, Math.round(me._map.fhFloorplanHeight * 100) / 100];"
        << "[\"base/images/maptiles/plan_1.png\",368,245.33]";
    QTest::newRow("level-2-at-800x600-ratio-2") << QSize(3000, 2000)
        << 0 << plan + "window.devicePixelRatio = 2; me._map.clientWidth = 800; me._map.clientHeight = 600;" << build + "return me._map__img.attributes.src;"
        << "\"base/images/maptiles/plan_2.png\"";
    QTest::newRow("level-3-at-1600x1200-ratio-2") << QSize(3000, 2000)
        << 0 << plan + "window.devicePixelRatio = 2; me._map.clientWidth = 1600; me._map.clientHeight = 1200;" << build + "return me._map__img.attributes.src;"
        << "\"base/images/maptiles/plan_3.png\"";
    QTest::newRow("one-level-plan") << QSize(1000, 800)
        << 0 << plan + "state.details.width = 1000; state.details.height = 800;" << build + "return me._map__img.attributes.src;"
        << "\"base/images/maptiles/plan_1.png\"";
    // In a wide element the height is the limit: 300 - 41 - 3 = 256, and 256 x 3 / 2 = 384. The
    // background colour belongs to the plan's box and not to the element, so the room left for the
    // pins stays uncoloured.
    QTest::newRow("wide-element-box-384x256-beside-the-pins-room") << QSize(3000, 2000)
        << 0 << plan + "me._map.clientWidth = 600;"
        << build + "return [me._map.fhFloorplanWidth, me._map.fhFloorplanHeight, me._map.style.backgroundColor || '',"
                   " /background-color:#abcdef;/.test(me._map__mapdiv.attributes.style)];"
        << "[384,256,\"\",true]";
    // Centred, the plan keeps the same room above and below (41 + 218 + 41 of 300).
    QTest::newRow("centred-box") << QSize(3000, 2000)
        << 4 << plan << build + "return me._map__mapdiv.attributes.style;"
        << "\"position: absolute; left: 36.5px; top: 41px;width:327px;height:218px;overflow:visible;background-color:#abcdef;;\"";
    // The box ends three pixels above the lower edge, the part of a pin below its anchor: 300 - 3
    // - 245.33 = 51.67. On the right 16 pixels stay free, and since the plan fills the remaining
    // width, left is 16 as well.
    QTest::newRow("right-bottom-box") << QSize(3000, 2000)
        << 8 << plan << build + "return me._map__mapdiv.attributes.style;"
        << "\"position: absolute; left: 16px; top: 51.66666666666666px;width:368px;height:245.33333333333334px;overflow:visible;background-color:#abcdef;;\"";
    // Node A is at 50 percent of 368 x 245.33, which is (184, 122.67). Less the pin's anchor (16,
    // 41) that is 168 and 81.67. The z-index of 5 is above the element's 3 and the radar's 4, so
    // the radar can't cover a pin.
    QTest::newRow("pins-anchor-title-click") << QSize(3000, 2000)
        << 0 << plan
        << build + "var pin = me._map.fhSimpleFloorplanMarkerArray.A; pin.onclick();"
                   "return [pin.style.left, pin.style.top, pin.style.width, pin.attributes.title, state.opened, pin.style.zIndex, pin.parentNode === me._map__mapdiv];"
        << "[\"168px\",\"81.66666666666669px\",\"32px\",\"Alpha\",[\"{A}\"],5,true]";
    // Pins at the plan's corners lie whole inside the element, whatever the plan's place in it.
    for (const auto &[name, align] : {std::pair{"pins-at-the-corners-inside-the-element-top-left", 0}, std::pair{"pins-at-the-corners-inside-the-element-centred", 4},
                                      std::pair{"pins-at-the-corners-inside-the-element-bottom-right", 8}}) {
        // The corner nodes are the extreme case for the room kept around the plan. At the bottom
        // right of a 300 x 300 element the plan is 268 wide and starts at 16, so the pin of B
        // begins at 268 and ends exactly at 300. The box itself needs visible overflow, because
        // the pins reach beyond the plan's edge.
        QTest::newRow(name) << QSize(3000, 2000) << align << plan + "state.percent = {A: [0, 0], B: [100, 100]}; me._map.clientWidth = 300; me._map.clientHeight = 300;"
                            << build + "var d = me._map__mapdiv.attributes.style, l = parseFloat(/left: ([-0-9.]+)px/.exec(d)[1]),"
                                       " t = parseFloat(/top: ([-0-9.]+)px/.exec(d)[1]);"
                                       "var a = me._map.fhSimpleFloorplanMarkerArray.A, b = me._map.fhSimpleFloorplanMarkerArray.B;"
                                       "var box = function(p) { var x = l + parseFloat(p.style.left), y = t + parseFloat(p.style.top);"
                                       " return x >= 0 && y >= 0 && x + 32 <= 300 && y + 44 <= 300; };"
                                       "return [box(a), box(b), /overflow:visible/.test(d)];"
                            << "[true,true,true]";
    }
    // fhUpdateText() has to look the title up again after a language change. The current node A is
    // marked for assistive technology through aria-current and for the eye through a different
    // filter. Node B must have neither the attribute nor the same filter.
    QTest::newRow("pin-title-follows-the-language-current-pin-stands-out") << QSize(3000, 2000)
        << 0 << plan
        << build + "var a = me._map.fhSimpleFloorplanMarkerArray.A, b = me._map.fhSimpleFloorplanMarkerArray.B;"
                   "state.translated = {Alpha: 'Alfa'}; a.fhUpdateText();"
                   "return [a.attributes.title, a.attributes['aria-current'] || '', b.attributes['aria-current'] || '', a.style.filter != b.style.filter];"
        << "[\"Alfa\",\"location\",\"\",true]";
    // A pan of 30 and a plan north of 30 cancel out, so the cone points straight up, which is -90
    // degrees as y grows downwards. A field of view of 90 adds 45 on either side: -135 and -45.
    // The drawing is 500 wide with its centre at 250, so on the node at (184, 122.67) it starts at
    // -66 and -127.33.
    QTest::newRow("radar-quarter-circle-opening-up") << QSize(3000, 2000)
        << 0 << plan + "state.fov = 90; state.pan = 30; state.details.floorplannorth = 30;"
        << build + "me._map.fhRadar.update(); var svg = me._map.fhRadar.radarElement; var d = svg.children[0].attributes.d.split(/[ ,ML]+/);"
                   "var x1 = parseFloat(d[3]) - 250, y1 = parseFloat(d[4]) - 250;"
                   "var ends = [Math.round(Math.atan2(y1, x1) * 180 / Math.PI)];"
                   "var t = svg.children[0].attributes.d.split(' '); ends.push(Math.round(Math.atan2(parseFloat(t[t.length - 2]) - 250, parseFloat(t[t.length - 3]) - 250) * 180 / Math.PI));"
                   "return [ends, svg.style.left, svg.style.top, svg.attributes.width, svg.children[0].attributes.fill, svg.style.zIndex];"
        << "[[-135,-45],\"-66px\",\"-127.33333333333331px\",\"500\",\"#ff0000\",4]";
    // Node C has no position on this plan. The radar then has nothing to sit on, so update() must
    // remove the svg from the box and also clear its reference.
    QTest::newRow("radar-leaves-with-the-marker") << QSize(3000, 2000)
        << 0 << plan
        << build + "me._map.fhRadar.update(); var had = !!me._map.fhRadar.radarElement; state.current = 'C'; me._map.fhRadar.update();"
                   "return [had, me._map.fhRadar.radarElement, me._map__mapdiv.children.filter(function(c) { return c.tagName == 'svg'; }).length];"
        << "[true,null,0]";
    // A simple floor plan can't display a web map, so fhChangeMap() keeps the current plan for
    // "web1". A change to another plan of type file takes effect and leaves the map loaded.
    QTest::newRow("change-map-ignores-web-maps") << QSize(3000, 2000)
        << 0 << plan + "state.types = {plan: 'file', plan2: 'file', web1: 'web'}; state.detailsById = {plan: state.details, plan2: state.details};"
        << build + "me._map.fhChangeMap('web1'); var a = me._map.fhMapId; me._map.fhChangeMap('plan2'); return [a, me._map.fhMapId, me._map.fhMapNotLoaded];"
        << "[\"plan\",\"plan2\",false]";
    QTest::newRow("unknown-plan-stays-unloaded") << QSize(3000, 2000)
        << 0 << "state.type = 'file'; state.details = {};" << "me._map.fhInitMap(); return [me._map.fhMapNotLoaded, me._map__img.attributes.src];" << "[true,null]";
}

void TestJsSkinElementMapRun::simpleFloorplan()
{
    QFETCH(QSize, planSize);
    QFETCH(int, alignment);
    QFETCH(QString, setup);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    MapSetup map;
    map.mapId = QStringLiteral("plan");
    map.api = 99;
    map.floorplan = true;
    map.simple = true;
    map.radar = true;
    map.alignment = alignment;
    map.planSize = planSize;
    const Generated generated = generateMap(map);
    // Node A is made current ahead of the row's setup, so a row can still choose another node. The
    // radar and the highlighted pin depend on the current node.
    QCOMPARE(runMap(generated.lateInit, map.mapId, QStringLiteral("state.current = 'A';") + setup, probe), expected);
}

void TestJsSkinElementMapRun::simpleFloorplanTemplate()
{
    MapSetup map;
    map.mapId = QStringLiteral("plan");
    map.floorplan = true;
    map.simple = true;
    map.withTemplate = true;
    const Generated generated = generateMap(map);
    const QString changeNode = generated.sections.value(JsSection::ChangeNode).join('\n');
    // The room around the plan follows from the template here and not from the pin: 12 on either
    // side, 32 above and none below. That leaves 376 x 268, so the plan becomes 376 x 250.67 with
    // node A at (188, 125.33). Less the anchor this is 176 and 93.33.
    const QString setup = QStringLiteral("state.type = 'file'; state.details = {title: 'P', width: 3000, height: 2000, tileformat: 'png'};"
                                         "state.percent = {A: [50, 50], B: [10, 20]}; state.ids = ['A', 'B'];");
    // The clones sit with their anchor (12, 32) on the node; the current
    // one is active once built, and node changes move the activation.
    // As in the tour, the first node change comes before the map is built.
    const QString probe = QStringLiteral("function change(node) { state.current = node; (function() {\n%1\n})(); }\n"
                                         "change('A'); me._map.fhInitMap(); me._map.fhInitMapMarkers();\n"
                                         "var a = me._map.fhSimpleFloorplanMarkerArray.A;\n"
                                         "change('B');\n"
                                         "return [a.style.left, a.style.top, a.fhNode, me._map.fhMarkerInstances.length, calls.filter(function(c) {"
                                         " return c[0] == 'activate' || c[0] == 'deactivate'; })];")
                              .arg(changeNode);
    QCOMPARE(runMap(generated.lateInit, map.mapId, QStringLiteral("state.current = 'A';") + setup, probe),
             QStringLiteral("[\"176px\",\"93.33333333333331px\",\"A\",2,[[\"activate\",\"A\"],[\"deactivate\",\"A\"],[\"activate\",\"B\"]]]"));
}

// Single lines that are decisive for an option, each with the letters that switch it on. Rows with
// `present` false make sure that a line is left out when its option isn't set, which a search for
// present lines alone wouldn't notice.
void TestJsSkinElementMapRun::goldenLines_data()
{
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("options"); // letters: c clustering, t template, 3 no 3D, n no controls, f fractional zoom, p floor plan, r radar
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("present");
    // Google's maxZoom is the last zoom at which pins are grouped, while Leaflet's
    // disableClusteringAtZoom is the first at which they aren't. 17 here and 18 in the next row
    // therefore mean the same limit.
    QTest::newRow("google-clusterer-options")
        << 0 << "c" << "\tme._map.fhGoogleMarkerClusterer = new MarkerClusterer(me._map.fhMap, [], {imagePath: basePath + './3rdparty/google_markerclusterer/m', maxZoom: 17});" << true;
    QTest::newRow("leaflet-cluster-options")
        << 1 << "c" << "\tme._map.fhLeafjsMarkerCluster = L.markerClusterGroup({showCoverageOnHover: false, disableClusteringAtZoom: 18});" << true;
    QTest::newRow("leaflet-pin-anchor") << 1 << "" << "\t\t\ticonAnchor: [16, 41]" << true;
    QTest::newRow("google-no-tilt-by-default") << 0 << "" << "\t\ttilt: 0," << false;
    QTest::newRow("google-tilt-off") << 0 << "3" << "\t\ttilt: 0," << true;
    QTest::newRow("google-controls-kept") << 0 << "" << "\t\tdisableDefaultUI: true," << false;
    QTest::newRow("google-controls-off") << 0 << "n" << "\t\tdisableDefaultUI: true," << true;
    QTest::newRow("leaflet-zoom-control-off") << 1 << "n" << "\t\tzoomControl: false," << true;
    QTest::newRow("leaflet-fractional-zoom") << 1 << "f" << "\t\tzoomSnap: 0.2," << true;
    // Clones in a Google map are followed through the idle event. Without a template there is
    // nothing to follow, so the listener must be missing in the next row.
    QTest::newRow("google-idle-follows-clones") << 0 << "t" << "\tgoogle.maps.event.addListener(me._map.fhMap, 'idle', function() {" << true;
    QTest::newRow("google-no-idle-without-template") << 0 << "" << "\tgoogle.maps.event.addListener(me._map.fhMap, 'idle', function() {" << false;
    QTest::newRow("leaflet-radar-on-zoom") << 1 << "r" << "\tme._map.fhMap.on('zoom', function() {" << true;
    QTest::newRow("leaflet-no-radar-line") << 1 << "" << "\tme._map.fhMap.on('zoom', function() {" << false;
    QTest::newRow("leaflet-plan-move-handler") << 1 << "pr" << "\tme._map.fhMap.on('move zoom', function() {" << true;
    QTest::newRow("placeholder-first-line") << 0 << "" << "\t\t\t\t\turlString = urlString.replace('{s}', 'a');" << true;
}

void TestJsSkinElementMapRun::goldenLines()
{
    QFETCH(int, api);
    QFETCH(QString, options);
    QFETCH(QString, line);
    QFETCH(bool, present);
    MapSetup map;
    map.api = api;
    map.clustering = options.contains(QLatin1Char('c'));
    map.withTemplate = options.contains(QLatin1Char('t'));
    map.disable3d = options.contains(QLatin1Char('3'));
    // The letter n works the other way round from the rest: it turns off something that is on by
    // default.
    map.controls = !options.contains(QLatin1Char('n'));
    map.fractional = options.contains(QLatin1Char('f'));
    map.floorplan = options.contains(QLatin1Char('p'));
    map.radar = options.contains(QLatin1Char('r'));
    QStringList lines;
    // An entry of the late-init code can contain several lines. Splitting them first lets each be
    // compared on its own.
    for (const QString &l : generateMap(map).lateInit)
        lines << l.split(QLatin1Char('\n'));
    // Lines compared without the indentation of their block.
    bool found = false;
    // The whole line has to match, not a part of it, so a longer line that merely contains the
    // text doesn't count.
    for (const QString &l : std::as_const(lines))
        found = found || l.trimmed() == line.trimmed();
    QCOMPARE(found, present);
}

// The lines are compared as text and then executed, since the text alone doesn't show what
// JavaScript's replace() does with a repeated placeholder.
void TestJsSkinElementMapRun::placeholderLines()
{
    QCOMPARE(JsMapTileSources::tileUrlPlaceholderCode(),
             (QStringList{"urlString = urlString.replace('{s}', 'a');", "urlString = urlString.replace('{z}', zoom);",
                          "urlString = urlString.replace('{x}', coord.x);", "urlString = urlString.replace('{y}', coord.y);", "return urlString;"}));
    // A second "{s}" stays: only the first of each is replaced.
    QStringList lines{QStringLiteral("var coord = {x: 1, y: 2}, zoom = 3; var urlString = 'https://{s}.t/{s}/{z}/{x}/{y}';"), QStringLiteral("var r = (function() {")};
    // The tested lines end in a return, so they are wrapped in a function whose result is kept in
    // r. Outside a function that return would keep the probe from running.
    lines << JsMapTileSources::tileUrlPlaceholderCode() << QStringLiteral("})();");
    QCOMPARE(runMap(lines, QString(), QString(), QStringLiteral("return r;")), QStringLiteral("\"https://a.t/{s}/3/1/2\""));
}

// Each list names the opening lines of the functions in the order in which they must appear. Other
// lines may stand between them.
void TestJsSkinElementMapRun::functionOrder_data()
{
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QStringList>("heads");
    QTest::newRow("library-map")
        << false
        << QStringList{"me._map.fhTileAvailable=function(x, y, z) {", "me._map.fhInitMap=function(keepZoom) {", "me._map.fhClearMap=function() {",
                       "me._map.fhClearMapMarkers=function() {", "me._map.fhCenterNode=function(nodeId) {", "me._map.fhFitBounds=function(force) {",
                       "me._map.fhInitMapMarkers=function(updateMapBounds) {", "me._map.fhChangeMap=function(mapId) {",
                       "me._map.fhCalculateFloorplanDimInDeg=function(mapDetails) {", "me._map.fhInCheckBounds = false;"};
    QTest::newRow("simple-floor-plan")
        << true
        << QStringList{"me._map.fhSimpleFloorplanMarkerArray=[];", "me._map__mapdiv=document.createElement('div');",
                       "me._map__mapdiv.className='fhskin fhskin_map';", "me._map.fhRadar.update=function() {",
                       "me._map.fhShowSimpleFloorplan=function(mapDetails) {", "me._map.fhCalculateFloorplanSize=function(mapDetails) {",
                       "me._map.fhInitMap=function() {", "me._map.fhClearMap=function() {", "me._map.fhChangeMap=function(mapId) {",
                       "me._map.fhPlaceMarkersOnSimpleFloorplan=function() {", "me._map.fhInitMapMarkers=function() {",
                       "me._map.fhClearMapMarkers=function() {"};
}

void TestJsSkinElementMapRun::functionOrder()
{
    QFETCH(bool, simple);
    QFETCH(QStringList, heads);
    MapSetup map;
    map.floorplan = simple;
    map.simple = simple;
    map.radar = true;
    const QStringList lines = generateMap(map).lateInit;
    // Starting at -1 lets one check cover two failures. indexOf() gives -1 for a missing line,
    // which is not greater than `last`, and a line out of order gives an index that is too small.
    // A head must equal a complete entry, including its indentation.
    qsizetype last = -1;
    for (const QString &head : heads) {
        const qsizetype at = lines.indexOf(head);
        QVERIFY2(at > last, qPrintable(head));
        last = at;
    }
}

void TestJsSkinElementMapRun::hiddenMapStartsWhenShown()
{
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->mapId = QStringLiteral("web1");
    // An alpha of 0 makes the map invisible at the start. Building it then is put behind a check
    // of fhVisible.
    map->alpha = 0;
    auto generator = prepared(skin);
    generator->generate();
    // The order inside the block is part of what is checked. The old map is cleared before the new
    // one is built, and the markers come last, because fhInitMapMarkers() does nothing as long as
    // there is no map.
    QCOMPARE(generator->emitters.value(map)->sections.value(JsSection::ConfigLoaded),
             (QStringList{"if (me._map.fhVisible) {", "\tme._map.fhClearMap();", "\tme._map.fhInitMap(false);", "\tme._map.fhInitMapMarkers(true);", "}"}));
}

// Clones exist once per node and are created while the script runs, so the skin can't call the
// template's event code directly. The map has to pass each event on to the clones in
// fhMarkerInstances.
void TestJsSkinElementMapRun::templateEventsForwarded()
{
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->mapId = QStringLiteral("web1");
    map->mapMarkerCloneId = QStringLiteral("tpl");
    auto tpl = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("tpl"));
    auto generator = prepared(skin);
    // Code of the template's scope for one event and for an init section.
    JavaScriptSkinBase *cloneScope = generator->scopeForElement(tpl);
    QVERIFY(cloneScope);
    // The code is placed in the template's scope by hand instead of through generate(). Its
    // content doesn't reach the map's section. The map only adds a loop because the template has
    // something to do on this event.
    cloneScope->sections[JsSection::ChangeNode] << QStringLiteral("x();");
    cloneScope->sections[JsSection::Init] << QStringLiteral("y();");
    JsSkinElement *emitter = generator->emitters.value(map);
    // lateInitCode() is called for its side effect on the sections. They are emptied first, so
    // that the comparison sees the lines of this one call.
    emitter->sections.clear();
    emitter->lateInitCode();
    QCOMPARE(emitter->sections.value(JsSection::ChangeNode),
             (QStringList{"for (var i=0; i < me._map.fhMarkerInstances.length; i++) {", "\tme._map.fhMarkerInstances[i].fhEvent_changenode();", "}"}));
    // Init is no event to be forwarded, so code in that section of the template must not lead to a
    // loop in the map.
    QVERIFY(emitter->sections.value(JsSection::Init).isEmpty());
    // With clustering the library's pins are used and nothing is forwarded.
    map->markerClustering = true;
    // The emitter reads the element when lateInitCode() is called, so the changed flag takes
    // effect without preparing a new generator. The template's id is still set, which shows that
    // clustering takes precedence.
    emitter->sections.clear();
    QVERIFY(!emitter->lateInitCode().join('\n').contains(QStringLiteral("SkinElement_tpl_Class")));
    QVERIFY(emitter->sections.value(JsSection::ChangeNode).isEmpty());
}

// The image name is the part of the file name before the first dot plus the ending of the output
// format: "ground.floor.png" becomes "ground.png" for format 1 and "ground.jpg" for format 0. An
// overlay id that matches no floor plan gives an empty name.
void TestJsSkinElementMapRun::floorplanOverlay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("north");
    QTest::addColumn<QString>("overlayId");
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("name");
    QTest::newRow("png-output") << "ground.floor.png" << 1 << 0.0 << "ov" << 1 << "ground.png";
    QTest::newRow("jpeg-output-rotated") << "ground.floor.png" << 0 << 90.0 << "ov" << 1 << "ground.jpg";
    QTest::newRow("google-ground-overlay") << "ground.floor.png" << 1 << 0.0 << "ov" << 0 << "ground.png";
    // The name lands in a script string: a quote in it must not end the string.
    QTest::newRow("quote-in-file-name") << "o'neil.png" << 1 << 0.0 << "ov" << 1 << "o'neil.png";
    QTest::newRow("unknown-plan-no-overlay") << "ground.floor.png" << 1 << 0.0 << "nothing" << 1 << "";
}

void TestJsSkinElementMapRun::floorplanOverlay()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    QFETCH(double, north);
    QFETCH(QString, overlayId);
    QFETCH(int, api);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("plans"));
    file = dir.filePath(QStringLiteral("plans/") + file);
    // The image has to exist with these dimensions. The project text below states no size for the
    // plan, and the expected bounds are calculated for 1000 x 500.
    QVERIFY(solidImage(1000, 500, Qt::white).save(file));
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>n1</id></panorama></tour><panorama><id>master</id>"
                                       "<floorplans><floorplan><id>ov</id><type>file</type><floorplanfilename>%1</floorplanfilename>"
                                       "<floorplanlatitude>47</floorplanlatitude><floorplanlongitude>8</floorplanlongitude>"
                                       "<floorplannorth>%2</floorplannorth><floorplanscale>50</floorplanscale>"
                                       "<floorplanoutputformat>%3</floorplanoutputformat></floorplan></floorplans></panorama></halvoraconfig>")
                            .arg(file.toHtmlEscaped())
                            .arg(north)
                            .arg(format);
    QSharedPointer<HlvPanoramaProject> project(new HlvPanoramaProject);
    project->loadProjectXml(xml, FhProgressSPtr());
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->mapId = QStringLiteral("web1");
    map->mapApi = api;
    map->floorplanOverlay = overlayId;
    map->floorplanOverlayAlpha = 0.5;
    auto generator = prepared(skin);
    // The project is attached after prepared() and before the emitter is asked. The local shared
    // pointer keeps it alive, because the generator holds it weakly.
    generator->project = project;
    auto *emitter = dynamic_cast<JsSkinElementMap *>(generator->emitters.value(map));
    const JsSkinElementMap::FloorplanOverlay overlay = emitter->floorplanOverlay();
    QCOMPARE(overlay.name, name);
    const QString text = emitter->lateInitCode().join('\n');
    // There are no bounds to compare for an unknown plan. It is enough that no overlay is
    // generated, and the rest of the test would have nothing to work on.
    if (name.isEmpty()) {
        QVERIFY(!text.contains(QStringLiteral("L.imageOverlay")));
        return;
    }
    // The bounding box of the four corners.
    FhFloorplanGeoReference reference;
    reference.width = 1000;
    reference.height = 500;
    reference.latitude = QStringLiteral("47");
    reference.longitude = QStringLiteral("8");
    reference.scale = 50;
    reference.north = north;
    // The start values lie outside the range of latitudes and longitudes, so the first corner
    // replaces them. All four corners are needed: with a rotation of 90 degrees the plan's top
    // left corner is no longer the north-western one.
    double n = -1000, s = 1000, e = -1000, w = 1000;
    for (const QPointF &corner : {QPointF(0, 0), QPointF(1000, 0), QPointF(0, 500), QPointF(1000, 500)}) {
        const FhGeoPosition geo = floorplanToGeo(corner.x(), corner.y(), reference);
        n = std::max(n, geo.latitude());
        s = std::min(s, geo.latitude());
        e = std::max(e, geo.longitude());
        w = std::min(w, geo.longitude());
    }
    QCOMPARE(overlay.north, n);
    QCOMPARE(overlay.south, s);
    QCOMPARE(overlay.east, e);
    QCOMPARE(overlay.west, w);
    // This rules out that the comparisons above passed with a box that has no extent.
    QVERIFY(n > s && e > w);
    // The name stands between single quotes in the script, so the quote in "o'neil.png" has to be
    // escaped. The unescaped name is what overlay.name holds.
    const QString url = QStringLiteral("basePath + 'images/%1'").arg(jsLiteralText(name));
    // The libraries take the same box in different forms: Google as named sides, Leaflet as the
    // north-western and south-eastern corners. The coordinates are written with eight decimals and
    // the alpha of 0.5 with three, so the expected text uses the same formatting.
    if (api == 0) {
        QVERIFY(text.contains(QStringLiteral("var overlayBounds = {north: %1, south: %2, east: %3, west: %4};")
                                  .arg(QString::number(n, 'f', 8), QString::number(s, 'f', 8), QString::number(e, 'f', 8), QString::number(w, 'f', 8))));
        QVERIFY(text.contains(QStringLiteral("me._map.fhFloorplanOverlay = new google.maps.GroundOverlay(%1, overlayBounds, {clickable: false, opacity: 0.500});")
                                  .arg(url)));
        QVERIFY(text.contains(QStringLiteral("me._map.fhFloorplanOverlay.setMap(me._map.fhMap);")));
    } else {
        QVERIFY(text.contains(QStringLiteral("var overlayBounds = [[%1, %2], [%3, %4]];")
                                  .arg(QString::number(n, 'f', 8), QString::number(w, 'f', 8), QString::number(s, 'f', 8), QString::number(e, 'f', 8))));
        QVERIFY(text.contains(QStringLiteral("L.imageOverlay(%1, overlayBounds, {opacity: 0.500}).addTo(me._map.fhMap);").arg(url)));
    }
    // The lines still parse, whatever the file was called.
    QCOMPARE(runMap(emitter->lateInitCode(), QStringLiteral("web1"), QString(), QStringLiteral("return typeof me._map.fhInitMap;")), QStringLiteral("\"function\""));
    // Without a project there is no overlay.
    generator->project.clear();
    QVERIFY(!emitter->lateInitCode().join('\n').contains(QStringLiteral("overlayBounds")));
}

void TestJsSkinElementMapRun::googleNamesExist()
{
    QFile types(QStringLiteral(HALVORA_SKIN_JS_MODULES "/@types/google.maps/index.d.ts"));
    if (!types.open(QIODevice::ReadOnly))
        QSKIP("@types/google.maps is not installed");
    const QString declared = QString::fromUtf8(types.readAll());
    // Every Google form the map code has: clustered pins, template clones,
    // radar, and the node-change code.
    QString code;
    // Clustered pins and template clones exclude each other, so two passes are needed to get the
    // code of both.
    for (const bool clustering : {true, false}) {
        MapSetup map;
        map.api = 0;
        map.radar = true;
        map.clustering = clustering;
        map.withTemplate = !clustering;
        map.initZoom = 3;
        const Generated generated = generateMap(map);
        code += generated.lateInit.join('\n') + generated.sections.value(JsSection::ChangeNode).join('\n');
    }
    QSet<QString> names;
    // Collects what the first group of a pattern matches, split at the dots, so a chain like
    // event.addListener gives two names. Empty parts are skipped, because a match can end in a
    // dot.
    const auto collect = [&](const QString &pattern) {
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(code);
        while (it.hasNext())
            for (const QString &name : it.next().captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
                names.insert(name);
    };
    collect(QStringLiteral("google\\.maps\\.([A-Za-z_.]+)"));
    // Members called on the map, the pins, bounds and the overlay's helpers.
    collect(QStringLiteral("\\.fhMap\\.([A-Za-z_.]+)\\("));
    collect(QStringLiteral("(?:marker|pin|lastPin|overlay|Bounds)\\.(set[A-Za-z]+|extend|isEmpty|getCenter)\\("));
    collect(QStringLiteral("this\\.(?:getPanes|getProjection)\\(\\)\\.([A-Za-z]+)"));
    collect(QStringLiteral("prototype\\.(on[A-Za-z]+|draw) ="));
    // Option keys of the map, the image map types, pins, polygons and overlays.
    collect(QStringLiteral("\\n\\t*(zoom|tilt|center|mapTypeId|disableDefaultUI|fullscreenControl|mapTypeControl|streetViewControl|gestureHandling|"
                           "backgroundColor|minZoom|maxZoom|getTileUrl|tileSize|name|paths|strokeColor|strokeOpacity|strokeWeight|fillColor|"
                           "fillOpacity|strictBounds|latLngBounds|mapTypeControlOptions|style|mapTypeIds):"));
    collect(QStringLiteral("mapOptions\\.(restriction)"));
    collect(QStringLiteral("\\{(clickable|position): "));
    // If the generated code changed its form, the patterns could match nothing and the loop below
    // would succeed without checking anything. The minimum count, and two names that belong to the
    // template's overlay, guard against that.
    QVERIFY(names.size() > 40);
    QVERIFY(names.contains(QStringLiteral("OverlayView")) && names.contains(QStringLiteral("fromLatLngToDivPixel")));
    for (const QString &name : std::as_const(names)) {
        // A class, enum, namespace, member or option of that name.
        const QRegularExpression member(QStringLiteral("(class|enum|namespace|interface|const) %1\\b|\\b%1\\??\\s*[:(]|\\b%1 = ").arg(name));
        // The name is put into the pattern unescaped, which works because the collected names
        // consist of letters and underscores. A name counts wherever it is declared; the class it
        // belongs to isn't compared.
        QVERIFY2(member.match(declared).hasMatch(), qPrintable(name));
    }
}

// The guiless main creates a QCoreApplication, so the test runs without a display. As the class
// with Q_OBJECT is defined in a source file, its moc output has to be included here as well.
QTEST_GUILESS_MAIN(TestJsSkinElementMapRun)
#include "tst_jsskinelementmaprun.moc"

// In headless Chromium with the real player and Leaflet, on a three-node
// tour with two floor plans written by the HTML5 writer (tiles, level
// images and the pin beside the page, served on 127.0.0.1): a Leaflet floor
// plan with clustered pins and a simple floor plan. The pins' tips lie on
// their nodes, the radar cones show their colours in the view direction, a
// pin click opens its node, the current node's pin stays out of the
// clusters, and a node on the other plan switches both maps to it. The
// screenshots are kept under test-artifacts.

#include "fhfolderoptions.h"
#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "elements/jsmaptilesources.h"
#include "elements/jsskinelementmap.h"
#include "htmltemplatenames.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Reads a pair reported as [x, y]. An absent value converts to an empty array, whose elements read
// as 0, so it comes back as (0, 0) and not as an error; whether a pin exists at all is asked with
// contains("node") instead.
QPointF point(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}

// Copies a folder tree by calling itself for each subfolder. It stops at the first failure and
// leaves what was already copied in place; a source that does not exist counts as a failure.
bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!source.exists())
        return false;
    // QFile::copy creates no folders, so the target has to exist before the first entry. As each
    // recursion passes here too, empty subfolders are carried over as well.
    QDir().mkpath(to);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Both branches yield true on failure. QFile::copy refuses to overwrite, so a file already
        // present in the target ends the copy with false.
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target) : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

// The colour a cone of `cone` at 0.35 opacity gives over `ground`.
bool tinted(const QImage &image, QPointF at, QColor cone)
{
    const QColor c = image.pixelColor(at.toPoint());
    // Only the gap between red and blue counts, which is 0 on the grey and greenish plans. A blue
    // cone over the 235 grey gives a red of about 0.65 * 235 = 153 and a blue of 153 + 0.35 * 255
    // = 242, a gap of 89 and well over the limit of 40. A red cone gives the same gap the other
    // way round.
    const int dominant = cone.blue() > cone.red() ? c.blue() - c.red() : c.red() - c.blue();
    return dominant > 40;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, initTestCase first. The three
// browser tests share the environment and the template folder set up there, but each writes its
// tour to a temporary folder of its own, so none depends on the output of another.
class TestSkinMapBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void floorPlansInTheTour();
    void webMapTilesFromTheTileHost();
    void templateMarkersOnLeaflet();

private:
    // Serves the two floor plan tests; the web map test builds its own project because its nodes
    // need latitudes and longitudes.
    bool writeTour(const QString &folder, const SkinSPtr &skin);
    // Both folders are members because they must outlast initTestCase: the settings given to the
    // environment and the templates and source images are used until the last test has run.
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

void TestSkinMapBrowser::initTestCase()
{
    // A failure in this slot keeps Qt Test from running the others, so they can rely on both
    // folders.
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
    // The tour carries the real map libraries, taken from the built ones.
    const QString templates = m_sources.filePath(QStringLiteral("templates"));
    // The result of the copy is not asked for here, since each browser test looks for the built
    // leaflet.js itself and skips when it is absent.
    for (const char *library : {"leaflet", "leaflet_markercluster"})
        copyFolder(QStringLiteral(HALVORA_LIBRARIES_DIR "/") + QLatin1StringView(library), templates + QStringLiteral("/3rdparty/") + QLatin1StringView(library));
    // The options are taken as a whole, one folder choice is replaced and the set is put back, so
    // the other choices stay as they were. From then on the writer finds the script libraries
    // under the copied templates.
    FhFolderOptions folders = FhFolderOptions::current();
    folders.chosen.insert(HtmlTemplateNames::templateDirKey(), templates);
    FhFolderOptions::setCurrent(folders);
}

// Writes n1 and n2 on planA and n3 on planB, so that opening n3 forces a change of plan. The
// positions and the 1024 x 512 size of the plans come back as numbers in the checks of
// floorPlansInTheTour and must be changed together with them.
bool TestSkinMapBrowser::writeTour(const QString &folder, const SkinSPtr &skin)
{
    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    solidImage(1024, 512, QColor(60, 60, 60)).save(image);
    const QString planA = m_sources.filePath(QStringLiteral("plan_a.png"));
    const QString planB = m_sources.filePath(QStringLiteral("plan_b.png"));
    // Red and blue are equal in both plan colours, so tinted() finds no cone on a bare plan.
    solidImage(1024, 512, QColor(235, 235, 235)).save(planA);
    solidImage(1024, 512, QColor(225, 235, 225)).save(planB);
    // The two strings are filled in by one call, then each number takes the lowest placeholder
    // left, x for %3 and y for %4. The front view is appended after the last arg(), so its text is
    // never searched for placeholders.
    const auto node = [&](const QString &id, const QString &plan, int x, int y) {
        return SkinTourTest::nodeXml(id, image,
                                     QStringLiteral("<userdata><title>Node %1</title><floorplancoordinates><floorplanid>%2</floorplanid>"
                                                    "<x>%3</x><y>%4</y></floorplancoordinates></userdata>")
                                             .arg(id, plan)
                                             .arg(x)
                                             .arg(y)
                                         + SkinTourTest::frontView());
    };
    // The id fills %1 twice and so serves as the title too. It has to match the floorplanid in the
    // nodes, which ties a node to its plan.
    const auto plan = [](const QString &id, const QString &file) {
        return QStringLiteral("<floorplan><id>%1</id><type>file</type><floorplantitle>%1</floorplantitle><floorplanfilename>%2</floorplanfilename>"
                              "<floorplanoutputformat>1</floorplanoutputformat></floorplan>")
            .arg(id, file);
    };
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {node(QStringLiteral("n1"), QStringLiteral("planA"), 300, 200), node(QStringLiteral("n2"), QStringLiteral("planA"), 700, 300),
         node(QStringLiteral("n3"), QStringLiteral("planB"), 500, 250)},
        SkinTourTest::verticalFov() + QStringLiteral("<floorplans>") + plan(QStringLiteral("planA"), planA) + plan(QStringLiteral("planB"), planB)
            + QStringLiteral("</floorplans>"));
    return SkinTourTest::writeHtmlTour(project, folder, {skin});
}

void TestSkinMapBrowser::floorPlansInTheTour()
{
    // A machine without the browser or the built libraries skips the test instead of failing it.
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    if (!QFile::exists(QStringLiteral(HALVORA_LIBRARIES_DIR "/leaflet/leaflet.js")))
        QSKIP("the tours' script libraries are not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));

    const SkinSPtr skin = newSkin();
    // The two maps stand side by side, the first over x 0 to 500 and the second over x 520 to 776,
    // so a pixel sampled in one can't belong to the other.
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->x = 0;
    map->y = 0;
    map->width = 500;
    map->height = 400;
    map->mapId = QStringLiteral("planA");
    map->isFloorplan = true;
    map->simpleFloorplan = false;
    map->mapApi = 1; // "leafjsapi"
    // The checks below expect this setting to come out as zoom 8 in the running map.
    map->mapInitZoom = 1;
    map->markerClustering = true;
    // Blue sets this map's cone apart from that of the simple plan, which keeps its default
    // colour; the checks expect that one to be red.
    map->radarColor = QColor(0, 0, 255);
    auto simple = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("simple"));
    simple->x = 520;
    simple->y = 0;
    simple->width = 256;
    simple->height = 128;
    simple->mapId = QStringLiteral("planA");
    simple->isFloorplan = true;
    simple->simpleFloorplan = true;
    simple->radarSize = 40;
    QVERIFY(writeTour(folder, skin));
    const QDir tour(folder);
    // Checked before the browser starts, so that a missing library or pin image is reported as
    // such and not as a map that fails to draw.
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("3rdparty/leaflet/leaflet.js"))));
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("images/_fhMapPin.png"))));
    // The page loads this script from its own folder, which exists only once the tour has been
    // written.
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_SKIN_MAP_STYLES), tour.filePath(QStringLiteral("mapstyles.js"))));
    // The order of the scripts matters: the cluster plugin extends Leaflet's global object and has
    // to load after it.
    SkinScriptRunner::writeFile(tour, QStringLiteral("skinned.html"),
                                SkinScriptRunner::skinnedPage(QStringLiteral("tour.xml"), QString(),
                                                              {QStringLiteral("mapstyles.js?cluster"), QStringLiteral("3rdparty/leaflet/leaflet.js"),
                                                               QStringLiteral("3rdparty/leaflet_markercluster/leaflet.markercluster.js")}));

    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_generator_map_"));
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_MAP_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"), prefix});
    // The run's own problem is checked before any value of the report, since an incomplete report
    // would only read as zeros and empty strings. The text is held in a variable because
    // constData() points into it.
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject steps = run.report.value(QStringLiteral("steps")).toObject();
    const QJsonObject start = steps.value(QStringLiteral("start")).toObject();
    const QJsonObject clicked = steps.value(QStringLiteral("clicked")).toObject();
    const QJsonObject planb = steps.value(QStringLiteral("planb")).toObject();
    // A step or pin that was not reported gives an empty object.
    const auto pin = [](const QJsonObject &step, const char *id) { return step.value(QStringLiteral("pins")).toObject().value(QLatin1StringView(id)).toObject(); };

    // Each pin's tip on its node.
    for (const char *id : {"n1", "n2"}) {
        const QPointF tip = point(pin(start, id).value(QStringLiteral("tip")));
        const QPointF node = point(pin(start, id).value(QStringLiteral("node")));
        // The two pixels leave room for rounding in the page's layout.
        QVERIFY2((tip - node).manhattanLength() <= 2, id);
    }
    QCOMPARE(start.value(QStringLiteral("zoom")).toDouble(), 8.0);
    // The current node's pin stands alone; the others are in the clusters.
    QCOMPARE(pin(start, "n1").value(QStringLiteral("onMap")).toBool(), true);
    QCOMPARE(pin(start, "n2").value(QStringLiteral("inCluster")).toBool(), true);
    QVERIFY(!pin(start, "n3").contains(QStringLiteral("node"))); // on the other plan: no pin

    // The cones in the view direction (straight up: pan 0 on a plan facing north).
    const QImage first = run.shot("start");
    QVERIFY(!first.isNull());
    // The pin's red just above its tip, the plan just below it.
    for (const char *id : {"n1", "n2"}) {
        const QPoint tip = point(pin(start, id).value(QStringLiteral("tip"))).toPoint();
        // Six pixels above the tip lies the pin's body. The bare plan would fail here, as its
        // green and blue are 235 and not under 110.
        const QColor above = first.pixelColor(tip + QPoint(0, -6));
        QVERIFY2(above.red() > 150 && above.green() < 110 && above.blue() < 110, id);
        // The same red and green limits are turned round: the plan passes through its green of
        // 235, while a pin drawn too low would put its red here.
        QVERIFY2(!(first.pixelColor(tip + QPoint(0, 4)).red() > 150 && first.pixelColor(tip + QPoint(0, 4)).green() < 110), id);
    }
    const QPointF n1 = point(pin(start, "n1").value(QStringLiteral("node")));
    QVERIFY(tinted(first, n1 + QPointF(0, -60), QColor(0, 0, 255)));
    // The opposite point has to stay clear, or a tint spread all round the node would pass for a
    // cone.
    QVERIFY(!tinted(first, n1 + QPointF(0, 60), QColor(0, 0, 255)));
    QCOMPARE(start.value(QStringLiteral("radarColor")).toString(), QStringLiteral("#0000ff"));
    const QPointF simpleN1 = point(start.value(QStringLiteral("simplePins")).toObject().value(QStringLiteral("n1")));
    // 300 x 200 of 1024 x 512 on the plan.
    const QPointF simpleBox = point(start.value(QStringLiteral("simpleBox")));
    // The plan leaves the pins' room in the 256 x 128 element: 44 pixels of height, 32 of width.
    const QPointF simpleSize = point(start.value(QStringLiteral("simpleSize")));
    // The height decides the scale: 128 - 44 leaves 84 pixels, and the plan's 2:1 shape makes that
    // 168 wide, which fits into the 256 - 32 = 224 available.
    QVERIFY2(qAbs(simpleSize.y() - 84) <= 1 && qAbs(simpleSize.x() - 168) <= 1, qPrintable(QStringLiteral("%1 x %2").arg(simpleSize.x()).arg(simpleSize.y())));
    // The node's share of the plan is applied to the plan as drawn: at 168 x 84 it lies 168 * 300
    // / 1024 = 49.2 across and 84 * 200 / 512 = 32.8 down. The sizes are doubles, so nothing is
    // cut off by integer division.
    QVERIFY((simpleN1 - simpleBox - QPointF(simpleSize.x() * 300 / 1024, simpleSize.y() * 200 / 512)).manhattanLength() <= 2);
    QVERIFY((point(start.value(QStringLiteral("simpleRadar"))) - simpleN1).manhattanLength() <= 2);
    // Beside the pin, inside the 40-pixel cone; below the node none.
    QVERIFY(tinted(first, simpleN1 + QPointF(22, -30), QColor(255, 0, 0)));
    QVERIFY(!tinted(first, simpleN1 + QPointF(22, 30), QColor(255, 0, 0)));

    // Turned west, the cones point left.
    const QImage west = run.shot("west");
    QVERIFY(tinted(west, n1 + QPointF(-60, -10), QColor(0, 0, 255)));
    QVERIFY(!tinted(west, n1 + QPointF(10, -60), QColor(0, 0, 255)));
    QVERIFY(tinted(west, simpleN1 + QPointF(-30, 2), QColor(255, 0, 0)));
    // The very point that was tinted at the start is clear now, so the cone has moved and not
    // merely gained a second direction.
    QVERIFY(!tinted(west, simpleN1 + QPointF(22, -30), QColor(255, 0, 0)));

    // The click on n2's pin opened n2, whose pin now stands alone.
    QCOMPARE(clicked.value(QStringLiteral("node")).toString(), QStringLiteral("n2"));
    QCOMPARE(pin(clicked, "n1").value(QStringLiteral("inCluster")).toBool(), true);
    QCOMPARE(pin(clicked, "n2").value(QStringLiteral("onMap")).toBool(), true);
    QVERIFY(tinted(run.shot("clicked"), point(pin(clicked, "n2").value(QStringLiteral("node"))) + QPointF(0, -60), QColor(0, 0, 255)));

    // n3 lies on plan B only: both maps switched to it.
    QCOMPARE(planb.value(QStringLiteral("mapId")).toString(), QStringLiteral("planB"));
    QVERIFY(pin(planb, "n3").value(QStringLiteral("onMap")).toBool());
    // Plan A's pins have to go when the plan changes, or n1 would be shown at a place that means
    // nothing on plan B.
    QVERIFY(!pin(planb, "n1").contains(QStringLiteral("node")));
    QVERIFY(planb.value(QStringLiteral("simplePins")).toObject().contains(QStringLiteral("n3")));
    // One request under planB's tile folder is enough; it shows that the plan's tiles were fetched
    // and not only its id changed.
    bool planBTiles = false;
    for (const QJsonValue &path : run.report.value(QStringLiteral("requested")).toArray())
        planBTiles = planBTiles || path.toString().contains(QStringLiteral("/maptiles/planB/"));
    QVERIFY(planBTiles);
    // Plan B's own tiles beside its pin.
    const QImage third = run.shot("planb");
    // Forty pixels to the right of the node is clear of the pin.
    const QPointF n3 = point(pin(planb, "n3").value(QStringLiteral("node")));
    QVERIFY(near(third, int(n3.x()) + 40, int(n3.y()), QColor(225, 235, 225), 12));
}

void TestSkinMapBrowser::webMapTilesFromTheTileHost()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    if (!QFile::exists(QStringLiteral(HALVORA_LIBRARIES_DIR "/leaflet/leaflet.js")))
        QSKIP("the tours' script libraries are not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A certificate for the tile stand-in.
    QProcess openssl;
    // The certificate is self-signed and its key has no passphrase, so openssl asks for nothing
    // and the browser run can load both files directly.
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                              QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                              QStringLiteral("/CN=tile.test"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                                              QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem"))});
    // The exit code means something only after the process has finished, hence the order. An
    // openssl that isn't installed fails the wait and leads to the skip as well.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        QSKIP("openssl cannot make a test certificate");
    const QString tilePng = dir.filePath(QStringLiteral("tile.png"));
    // A single flat colour lets any spot of the map be compared, whichever tile it falls on.
    const QColor tileColour(90, 160, 220);
    QVERIFY(solidImage(256, 256, tileColour).save(tilePng));

    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    solidImage(1024, 512, QColor(60, 60, 60)).save(image);
    // Latitude and longitude are passed as text, so they reach the project exactly as written.
    const auto node = [&](const QString &id, const QString &lat, const QString &lng) {
        return SkinTourTest::nodeXml(id, image,
                                     QStringLiteral("<userdata><title>Node %1</title><latitude>%2</latitude><longitude>%3</longitude></userdata>")
                                             .arg(id, lat, lng)
                                         + SkinTourTest::frontView());
    };
    // A German catalogue of the node titles, so the pins are seen to follow a switch of language.
    const QString translations = dir.filePath(QStringLiteral("translations"));
    QVERIFY(QDir().mkpath(translations));
    // The first entry is the template without language or translations, the second the German
    // catalogue; both use the same message ids, which are the node titles.
    for (const auto &[name, language, n1, n2] : {std::tuple{"/tour.pot", "", "", ""}, std::tuple{"/de.po", "de", "Knoten n1", "Knoten n2"}}) {
        // The file is closed at the end of each pass, which flushes it to disk before the project
        // below is loaded with this folder.
        QFile catalogue(translations + QLatin1StringView(name));
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: %1\\n\"\n\n"
                                       "msgid \"Node n1\"\nmsgstr \"%2\"\n\nmsgid \"Node n2\"\nmsgstr \"%3\"\n")
                            .arg(QLatin1StringView(language), QLatin1StringView(n1), QLatin1StringView(n2))
                            .toUtf8());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {node(QStringLiteral("n1"), QStringLiteral("47.37"), QStringLiteral("8.54")), node(QStringLiteral("n2"), QStringLiteral("47.38"), QStringLiteral("8.56"))},
        QStringLiteral("<projectsettings><language>en</language><fovmode>vertical</fovmode><translationspath>%1</translationspath></projectsettings>")
                .arg(translations)
            + QStringLiteral("<floorplans><floorplan><id>web1</id><type>web</type><mapprovider>openstreetmap</mapprovider>"
                             "<mapstyle>streets</mapstyle></floorplan></floorplans>"));
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->width = 75; // of the 800-pixel player: 600, later 900
    map->widthUnit = SkinUnit::Percent;
    map->height = 400;
    map->mapId = QStringLiteral("web1");
    map->mapApi = 1;
    map->mapCenterNode = true;
    // Without a cone, the pixels beside the pins show the plain tile colour.
    map->radarEnabled = false;
    // The tile host is a setting of the generator: here the stand-in's name.
    JsMapTileSources::TileHosts &hosts = JsMapTileSources::tileHosts();
    const JsMapTileSources::TileHosts saved = hosts;
    // Leaflet replaces {s} with a, b or c by default, which gives the three host names accepted
    // below.
    hosts.openStreetMapSubdomains = QStringLiteral("{s}.tile.test");
    const QString folder = dir.filePath(QStringLiteral("tour"));
    const bool written = SkinTourTest::writeHtmlTour(project, folder, {skin});
    hosts = saved;
    QVERIFY(written);
    const QDir tour(folder);
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_SKIN_MAP_STYLES), tour.filePath(QStringLiteral("mapstyles.js"))));
    SkinScriptRunner::writeFile(tour, QStringLiteral("skinned.html"),
                                SkinScriptRunner::skinnedPage(QStringLiteral("tour.xml"), QString(),
                                                              {QStringLiteral("mapstyles.js"), QStringLiteral("3rdparty/leaflet/leaflet.js")}));

    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_generator_webmap_"));
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_WEBMAP_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"), prefix,
         QStringLiteral("--key"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("--cert"), dir.filePath(QStringLiteral("cert.pem")),
         QStringLiteral("--tile"), tilePng});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject steps = run.report.value(QStringLiteral("steps")).toObject();
    const QJsonObject start = steps.value(QStringLiteral("start")).toObject();
    const QJsonObject second = steps.value(QStringLiteral("second")).toObject();

    // The tiles came from the subdomains of the configured host, at the default zoom 14.
    QSet<QString> hostsAsked;
    // Starts as true and falls with the first request at another zoom. An empty list would leave
    // it true, so the check after the loop also asks for at least one host.
    bool zoom14 = true;
    for (const QJsonValue &request : run.report.value(QStringLiteral("tiles")).toArray()) {
        hostsAsked.insert(request.toObject().value(QStringLiteral("host")).toString());
        zoom14 = zoom14 && request.toObject().value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/14/"));
    }
    QVERIFY2(!hostsAsked.isEmpty() && zoom14, qPrintable(QStringList(hostsAsked.values()).join(',')));
    // as_const keeps the range loop from detaching the set.
    for (const QString &host : std::as_const(hostsAsked))
        QVERIFY2(QStringList({"a.tile.test", "b.tile.test", "c.tile.test"}).contains(host), qPrintable(host));
    QCOMPARE(start.value(QStringLiteral("zoom")).toDouble(), 14.0);

    // The pins are named after their nodes, the current one says so, also after the tour moved on.
    for (const auto &[step, current] : {std::pair{start, "n1"}, std::pair{second, "n2"}}) {
        for (const char *id : {"n1", "n2"}) {
            const QJsonObject p = step.value(QStringLiteral("pins")).toObject().value(QLatin1StringView(id)).toObject();
            const QString name = QStringLiteral("Node ") + QLatin1StringView(id);
            QCOMPARE(p.value(QStringLiteral("alt")).toString(), name);
            QCOMPARE(p.value(QStringLiteral("title")).toString(), name);
            // The ids are compared by their text, as both are plain char pointers. A mark that is
            // absent reads as an empty string.
            QCOMPARE(p.value(QStringLiteral("current")).toString(), qstrcmp(id, current) == 0 ? QStringLiteral("location") : QString());
        }
    }
    // After a switch to German the pins take the German names, the current one still marked.
    const QJsonObject german = steps.value(QStringLiteral("german")).toObject();
    QCOMPARE(german.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    for (const char *id : {"n1", "n2"}) {
        const QJsonObject p = german.value(QStringLiteral("pins")).toObject().value(QLatin1StringView(id)).toObject();
        const QString name = QStringLiteral("Knoten ") + QLatin1StringView(id);
        QCOMPARE(p.value(QStringLiteral("alt")).toString(), name);
        QCOMPARE(p.value(QStringLiteral("title")).toString(), name);
        // The tour is still at n2 from the second step, so changing the language must not move or
        // drop the mark.
        QCOMPARE(p.value(QStringLiteral("current")).toString(), qstrcmp(id, "n2") == 0 ? QStringLiteral("location") : QString());
    }
    // The pin's tip on its node, over the host's tiles.
    const QJsonObject n1 = start.value(QStringLiteral("pins")).toObject().value(QStringLiteral("n1")).toObject();
    QVERIFY((point(n1.value(QStringLiteral("tip"))) - point(n1.value(QStringLiteral("node")))).manhattanLength() <= 2);
    const QImage first = run.shot("start");
    QVERIFY(near(first, int(point(n1.value(QStringLiteral("node"))).x()) + 40, int(point(n1.value(QStringLiteral("node"))).y()), tileColour, 12));
    // The map opened framing both nodes, then follows the tour to n2.
    const QRectF mapBox(0, 0, 600, 400);
    for (const char *id : {"n1", "n2"})
        QVERIFY2(mapBox.contains(point(start.value(QStringLiteral("pins")).toObject().value(QLatin1StringView(id)).toObject().value(QStringLiteral("node")))), id);
    const QJsonObject n2 = second.value(QStringLiteral("pins")).toObject().value(QStringLiteral("n2")).toObject();
    // This follows from mapCenterNode: the node just opened lies at the map's centre.
    QVERIFY((point(n2.value(QStringLiteral("node"))) - point(second.value(QStringLiteral("centre")))).manhattanLength() <= 2);
    // Grown with the player to 900 pixels, the map is tiled to its new right edge.
    const QImage grown = run.shot("grown");
    // At 900 pixels wide, x 880 is 20 pixels inside the new right edge and lay outside the map
    // before. The second point lies in the former bottom right corner, so the old area has to stay
    // tiled too.
    QVERIFY(near(grown, 880, 200, tileColour, 12));
    QVERIFY(near(grown, 580, 380, tileColour, 12));
    // With the tile host down the map says so in its box rather than stay blank.
    const QJsonObject failed = steps.value(QStringLiteral("failed")).toObject();
    QCOMPARE(failed.value(QStringLiteral("note")).toString(), QStringLiteral("The map could not be loaded."));
    QCOMPARE(failed.value(QStringLiteral("role")).toString(), QStringLiteral("status"));
    QVERIFY(failed.value(QStringLiteral("shown")).toBool());
    // The note must lie within the map's own box, besides being shown, so that it is seen in the
    // place of the missing map.
    QVERIFY(failed.value(QStringLiteral("inBox")).toBool());
}

void TestSkinMapBrowser::templateMarkersOnLeaflet()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    if (!QFile::exists(QStringLiteral(HALVORA_LIBRARIES_DIR "/leaflet/leaflet.js")))
        QSKIP("the tours' script libraries are not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    const SkinSPtr skin = newSkin();
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"));
    map->width = 500;
    map->height = 400;
    map->mapId = QStringLiteral("planA");
    map->isFloorplan = true;
    map->simpleFloorplan = false;
    map->mapApi = 1;
    map->mapInitZoom = 1;
    // A cone would mix its colour into the clones, whose pixels are compared below.
    map->radarEnabled = false;
    // Names the element to clone for each node and has to equal the id given to the template
    // below.
    map->mapMarkerCloneId = QStringLiteral("tpl");
    // The template: 24 x 32, anchored at its bottom centre, with an "on"
    // part that its activation shows and its deactivation hides.
    auto tpl = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("tpl"));
    tpl->width = 24;
    tpl->height = 32;
    tpl->borderWidth = 0;
    tpl->backgroundColor = QColor(0, 0, 200);
    tpl->anchor = 7;
    // The part is a child of the template, so it is cloned along with it. It has the template's
    // full size and no border, so when shown it hides the blue completely and one pixel tells the
    // state.
    auto on = add<SkinElementRectangle>(tpl, SkinKind::Rectangle, QStringLiteral("tpl_on"));
    on->width = 24;
    on->height = 32;
    on->borderWidth = 0;
    on->backgroundColor = QColor(255, 0, 255);
    on->visible = false;
    // Each pair joins an event to its effect: 17 with 35 shows the part on activation, 18 with 34
    // hides it on deactivation. Without the second pair, a node once visited would stay magenta.
    for (const auto &[source, type] : {std::pair{17, 35}, std::pair{18, 34}}) {
        auto action = SkinElementActionSPtr::create(tpl);
        action->actionSource = source;
        action->actionType = type;
        action->actionTarget = QStringLiteral("tpl_on");
        tpl->actions << action;
    }
    QVERIFY(writeTour(folder, skin));
    const QDir tour(folder);
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_SKIN_MAP_STYLES), tour.filePath(QStringLiteral("mapstyles.js"))));
    SkinScriptRunner::writeFile(tour, QStringLiteral("skinned.html"),
                                SkinScriptRunner::skinnedPage(QStringLiteral("tour.xml"), QString(),
                                                              {QStringLiteral("mapstyles.js"), QStringLiteral("3rdparty/leaflet/leaflet.js")}));
    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_generator_map_"));
    // The mode selects the run that reports "clones" in place of pins. The screenshots share the
    // prefix of the floor plan test, but their names begin with template_.
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_MAP_BROWSER), {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"),
                                                   QStringLiteral("--shots"), prefix, QStringLiteral("--mode"), QStringLiteral("template")});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject steps = run.report.value(QStringLiteral("steps")).toObject();
    const auto clone = [&](const char *step, const char *id) {
        return steps.value(QLatin1StringView(step)).toObject().value(QStringLiteral("clones")).toObject().value(QLatin1StringView(id)).toObject();
    };
    const QColor blue(0, 0, 200), magenta(255, 0, 255);
    // The zoomed step matters most for the anchor: a clone placed by its corner instead of its
    // bottom centre would drift off its node as the scale changes.
    for (const char *step : {"start", "second", "zoomed"}) {
        for (const char *id : {"n1", "n2"}) {
            const QJsonObject c = clone(step, id);
            QVERIFY2((point(c.value(QStringLiteral("anchor"))) - point(c.value(QStringLiteral("node")))).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1 %2").arg(QLatin1StringView(step), QLatin1StringView(id))));
        }
    }
    QCOMPARE(steps.value(QStringLiteral("zoomed")).toObject().value(QStringLiteral("zoom")).toDouble(), 9.0);
    // The current node's clone shows its "on" part, the other its own colour
    // (at start too, although the map is built after the first node change).
    const auto colourAbove = [&](const char *shotName, const char *step, const char *id) {
        const QPointF node = point(clone(step, id).value(QStringLiteral("node")));
        return run.shot(shotName).pixelColor((node + QPointF(0, -10)).toPoint());
    };
    QVERIFY(near(colourAbove("template_start", "start", "n1"), magenta, 12));
    QVERIFY(near(colourAbove("template_start", "start", "n2"), blue, 12));
    QVERIFY(near(colourAbove("template_second", "second", "n1"), blue, 12));
    QVERIFY(near(colourAbove("template_second", "second", "n2"), magenta, 12));
    // The visibility is read as well as the colour: the shown part inherits it from the clone,
    // while the other one is hidden itself.
    QCOMPARE(clone("second", "n2").value(QStringLiteral("on")).toString(), QStringLiteral("inherit"));
    QCOMPARE(clone("second", "n1").value(QStringLiteral("on")).toString(), QStringLiteral("hidden"));
}

// Runs without a GUI application; QImage, which the pixel checks use, doesn't need one.
QTEST_GUILESS_MAIN(TestSkinMapBrowser)
#include "tst_skinmapbrowser.moc"

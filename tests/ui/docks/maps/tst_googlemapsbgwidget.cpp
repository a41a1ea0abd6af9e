// The embedded Google map page as it runs: headless Qt WebEngine loads the
// page, whose Maps JavaScript loader comes from a stand-in on 127.0.0.1 (a
// small script defining the google.maps members the page calls, then
// calling initMap). Centre and zoom make the round trip through the
// "callback" bridge; texts from settings and the project reach the page as
// data, never as markup or code.

#include "floorplanwidget.h"
#include "googlemapsbgwidget.h"
#include "mapsfixture.h"
#include "uitestsupport.h"

#include "fhenumtables.h"
#include "fhmapswebpage.h"
#include "fhpanoprojectcontroller.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QtTest>

using namespace MapsFixture;

namespace {
// Raw script served as the Maps loader. Listeners are filed by event name alone, whichever object
// they were added to, which is enough for one map. setCenter fires bounds_changed and then idle
// before it returns; setZoom caps the zoom at 18 and fires bounds_changed without idle. The
// window.__ variables record what the page passed in, for the tests to read back. initMap() has to
// come last, since the page's code needs google.maps to be defined by then.
const char standInLoader[] = R"JS(
(function () {
  var listeners = {};
  function fire(name, ev) { (listeners[name] || []).forEach(function (f) { f(ev); }); }
  function LatLng(lat, lng) { this._lat = lat; this._lng = lng; }
  LatLng.prototype.lat = function () { return this._lat; };
  LatLng.prototype.lng = function () { return this._lng; };
  function Map(element, options) {
    this.zoom = options.zoom; this.center = options.center; this.mapTypeId = options.mapTypeId;
    this.mapTypes = { set: function (id, type) { window.__styled = { id: id, styles: type.styles, name: type.name }; } };
    window.__options = options;
  }
  Map.prototype.getCenter = function () { return this.center; };
  Map.prototype.getZoom = function () { return this.zoom; };
  Map.prototype.setCenter = function (c) { this.center = c; fire('bounds_changed'); fire('idle'); };
  Map.prototype.setZoom = function (z) { this.zoom = Math.min(z, 18); fire('bounds_changed'); };
  Map.prototype.setMapTypeId = function (t) { this.mapTypeId = t; window.__mapTypes.push(t); };
  function MaxZoomService() {}
  MaxZoomService.prototype.getMaxZoomAtLatLng = function (c, done) { done({ status: 'OK', zoom: 19 }); };
  function StyledMapType(styles, options) { this.styles = styles; this.name = options.name; }
  window.__mapTypes = [];
  window.google = { maps: { Map: Map, LatLng: LatLng, MaxZoomService: MaxZoomService, StyledMapType: StyledMapType,
    event: { addListener: function (o, name, f) { (listeners[name] = listeners[name] || []).push(f); } } } };
  initMap();
})();
)JS";

// Turns the asynchronous runJavaScript into a plain call: the event loop spins in 25 ms steps
// until the callback has stored the value, for at most 200 steps, about 5 s. After a timeout the
// result is an invalid QVariant, which reads as false or as an empty string.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    for (int i = 0; i < 200 && !done; ++i)
        QTest::qWait(25);
    return result;
}

// Holds both quote characters and a closing script tag, so it would break out of a JavaScript
// string in either quoting style and out of the script element. If its own script element ever
// ran, window.__pwned would be 1.
const QString evil = QStringLiteral("sat'el\"lite</script><script>window.__pwned=1</script>");
} // namespace

class tst_GoogleMapsBgWidget : public QObject
{
    Q_OBJECT

    FhTest::IsolatedSettings m_settings;
    // Declared before the widget so that the server outlives the page that loads from it, also
    // when the members are destroyed.
    std::unique_ptr<TileServer> m_loader;
    std::unique_ptr<GoogleMapsBgWidget> m_web;

    // Settings that shape the page, such as key, version and default map, have to be written
    // before this call; the tests here all do so. It sits outside the private slots, so QtTest
    // does not run it as a test.
    void openPage()
    {
        m_web = std::make_unique<GoogleMapsBgWidget>();
        m_web->resize(400, 300);
        m_web->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_web.get()));
        QTRY_VERIFY_WITH_TIMEOUT(m_web->isPageLoaded(), 20000);
        // The stand-in made the map, and the channel gave the page its bridge.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_web->page(), "typeof map === 'object' && typeof callback === 'object'")
                                     .toBool(),
                                 20000);
    }

private slots:
    // QtTest runs this before each test function and each data row, so every one starts from empty
    // settings and a fresh server whose request list is empty.
    void init()
    {
        m_settings.clear();
        m_loader = std::make_unique<TileServer>();
        m_loader->answer(QStringLiteral("/maps/api/js"), TileServer::Answer{200, standInLoader, "text/javascript"});
        // Sends the page to the local server for its loader script.
        QSettings().setValue(QStringLiteral("maps/googlejshost"), m_loader->base());
    }
    void cleanup()
    {
        // The widget goes first, while the server it talks to still exists.
        m_web.reset();
        m_loader.reset();
    }

    void centreAndZoomMakeTheRoundTrip()
    {
        QSettings().setValue(QStringLiteral("general/google_api_key"), QStringLiteral("test-key"));
        openPage();
        // Exactly one request: the loader is fetched once, and first() below has an entry to
        // return.
        QCOMPARE(m_loader->paths.size(), 1);
        // The recorded path includes the query but no host, so the base is put in front to parse
        // it as a full URL.
        const QUrlQuery loader(QUrl(m_loader->base() + m_loader->paths.first()));
        QCOMPARE(QUrl(m_loader->base() + m_loader->paths.first()).path(), QStringLiteral("/maps/api/js"));
        // No version is set in this test, so this is the default the widget falls back to.
        QCOMPARE(loader.queryItemValue("v"), QStringLiteral("quarterly"));
        QCOMPARE(loader.queryItemValue("callback"), QStringLiteral("initMap"));
        QCOMPARE(loader.queryItemValue("key"), QStringLiteral("test-key"));
        QCOMPARE(evaluate(m_web->page(), "window.__options.mapTypeId").toString(), QStringLiteral("roadmap"));

        // The spies are attached after the page is up, so signals from loading do not enter the
        // counts.
        QSignalSpy centre(m_web.get(), &GoogleMapsBgWidget::mapCenterChanged);
        QSignalSpy zoom(m_web.get(), &GoogleMapsBgWidget::mapZoomChanged);
        QSignalSpy maxZoom(m_web.get(), &GoogleMapsBgWidget::maxZoomChanged);
        QSignalSpy idle(m_web.get(), &GoogleMapsBgWidget::mapIdle);
        // Both numbers are exact in binary and in the eight decimals the script writes, so the
        // round trip loses nothing.
        m_web->setCenter(47.5, 16.25);
        QTRY_COMPARE_WITH_TIMEOUT(centre.count(), 1, 10000);
        QCOMPARE(centre.at(0).at(0).toDouble(), 47.5);
        QCOMPARE(centre.at(0).at(1).toDouble(), 16.25);
        QTRY_COMPARE(idle.count(), 1);
        // The page cannot go deeper than 18 here: it reports that back.
        m_web->setZoom(20);
        // The zoom script asks for 20, reads back min(20, 18) = 18 and, as the two differ, calls
        // callback.zoomChanged(18). The last report is the one that counts.
        QTRY_VERIFY_WITH_TIMEOUT(zoom.count() >= 2, 10000);
        QCOMPARE(zoom.last().at(0).toInt(), 18);
        // The same maximum reported by every bounds change is passed on once.
        QTRY_COMPARE(maxZoom.count(), 1);
        QCOMPARE(maxZoom.at(0).at(0).toInt(), 19);
        FhTest::saveScreenshot(m_web.get(), QStringLiteral("maps-google-page"));

        // While place picking, the user's panning is not reported.
        const int reported = int(centre.count());
        m_web->notificationsSuppressed = true;
        m_web->setCenter(10, 10);
        // The second idle shows that the page has carried out the move, so an unchanged centre
        // count means the report was held back and not merely late. setZoom fires no idle, hence 2
        // for the two setCenter calls.
        QTRY_VERIFY(idle.count() == 2);
        QCOMPARE(centre.count(), reported);
    }

    void textsReachThePageAsData()
    {
        // initialMapType takes what follows "googlemaps/", so the hostile text becomes the map
        // type written into the page.
        QSettings().setValue(QStringLiteral("floorplaneditor/defaultmap"), QStringLiteral("googlemaps/") + evil);
        // The ampersand tests the URL as well: unescaped, it would end the key and start a second
        // parameter x, which is checked for below.
        QSettings().setValue(QStringLiteral("general/google_api_key"), QStringLiteral("k'ey</script>&x=1"));
        QSettings().setValue(QStringLiteral("general/google_api_version"), QStringLiteral("3'\"<b>"));
        openPage();
        QCOMPARE(evaluate(m_web->page(), "window.__options.mapTypeId").toString(), evil);
        QVERIFY(!evaluate(m_web->page(), "window.__pwned === 1").toBool());
        const QUrlQuery loader(QUrl(m_loader->base() + m_loader->paths.first()));
        // FullyDecoded is needed because the default form may leave some characters
        // percent-encoded.
        QCOMPARE(loader.queryItemValue("key", QUrl::FullyDecoded), QStringLiteral("k'ey</script>&x=1"));
        QCOMPARE(loader.queryItemValue("v", QUrl::FullyDecoded), QStringLiteral("3'\"<b>"));
        QVERIFY(!loader.hasQueryItem("x"));
        // A second route for the same text: here it travels in a script run on the loaded page,
        // not in the page's HTML.
        m_web->setMapType(evil);
        QTRY_COMPARE(evaluate(m_web->page(), "window.__mapTypes[window.__mapTypes.length - 1]").toString(), evil);
        QVERIFY(!evaluate(m_web->page(), "window.__pwned === 1").toBool());
        // An empty style code applies an empty style list.
        m_web->setCustomMapType(QString());
        QTRY_COMPARE(evaluate(m_web->page(), "JSON.stringify(window.__styled)").toString(),
                     QStringLiteral("{\"id\":\"styled_map\",\"styles\":[],\"name\":\"Styled Map\"}"));
    }

    // Every google.maps name the page calls is declared by the pinned API
    // types, and defined by the stand-in, which therefore checks the page
    // against the real API's shape.
    void pageUsesOnlyDeclaredNames()
    {
#ifndef HALVORA_MAPS_TYPES
        QSKIP("the Maps JavaScript API types are not installed");
#else
        QFile types(QStringLiteral(HALVORA_MAPS_TYPES));
        if (!types.open(QIODevice::ReadOnly))
            QSKIP("the Maps JavaScript API types are not installed");
        const QString declared = QString::fromUtf8(types.readAll());
        // The names are taken from the generated page and scripts, so a newly added call is
        // checked too, provided one of the patterns below matches it.
        const QString code = GoogleMapsBgWidget::pageHtml("roadmap", "k", "quarterly") + '\n'
            + GoogleMapsBgWidget::centerScript(1, 2) + GoogleMapsBgWidget::zoomScript(3)
            + GoogleMapsBgWidget::mapTypeScript("hybrid") + GoogleMapsBgWidget::customMapTypeScript("[]");
        QSet<QString> names;
        // Splits a dotted match into its parts: google.maps.event.addListener gives "event" and
        // "addListener". The set drops repeats.
        const auto collect = [&](const QString &pattern) {
            QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(code);
            while (it.hasNext())
                for (const QString &name : it.next().captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
                    names.insert(name);
        };
        collect(QStringLiteral("google\\.maps\\.([A-Za-z_.]+)"));
        collect(QStringLiteral("\\bmap\\.([A-Za-z.]+)\\("));
        collect(QStringLiteral("maxZoomService\\.([A-Za-z]+)\\("));
        collect(QStringLiteral("center\\.(lat|lng)\\("));
        // Guards against patterns that no longer match: with an empty set the loop below would
        // check nothing and still pass.
        QVERIFY(names.size() >= 14);
        const QString standIn = QString::fromLatin1(standInLoader);
        for (const QString &name : std::as_const(names)) {
            // Accepts three forms: a declaration such as "class Map", a member such as "getZoom("
            // or an optional "styles?:", and an assignment "name = ". arg() fills in all three
            // places.
            const QRegularExpression member(
                QStringLiteral("(class|enum|namespace|interface|const) %1\\b|\\b%1\\??\\s*[:(<]|\\b%1 = ").arg(name));
            QVERIFY2(member.match(declared).hasMatch(), qPrintable(name + " is not in the API"));
            QVERIFY2(standIn.contains(name), qPrintable(name + " is not in the stand-in"));
        }
#endif
    }

    // QtTest calls the _data function first, then runs scripts() once per row. The expected texts
    // are exact, so a changed space or semicolon in a generated script fails here.
    void scripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("centre-has-eight-decimals")
            << GoogleMapsBgWidget::centerScript(47.5, -16.25)
            << "center_changing = true; if (map) map.setCenter(new google.maps.LatLng(47.50000000, -16.25000000));";
        QTest::newRow("zoom") << GoogleMapsBgWidget::zoomScript(7)
                              << "if (map) { map.setZoom(7); var newZoom = map.getZoom(); if (newZoom != 7) "
                                 "callback.zoomChanged(newZoom);}";
        QTest::newRow("plain-map-type") << GoogleMapsBgWidget::mapTypeScript("hybrid")
                                        << "if (map) { map.setMapTypeId('hybrid'); }";
        QTest::newRow("quoted-map-type")
            << GoogleMapsBgWidget::mapTypeScript("a'b</script>")
            << "if (map) { map.setMapTypeId('a\\'b\\u003c/script\\u003e'); }";
        // An empty style code has to become [], because an empty first argument would be a syntax
        // error.
        QTest::newRow("empty-style")
            << GoogleMapsBgWidget::customMapTypeScript(QString())
            << "var styledMapType = new google.maps.StyledMapType([], {name: 'Styled Map'});if (map) { "
               "map.mapTypes.set('styled_map', styledMapType);map.setMapTypeId('styled_map'); }";
    }
    void scripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(script, expected);
    }

    void consoleLinesNeverCarryTheKey_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("line");
        // The text from the question mark on is dropped, and the key goes with it; line number and
        // message are then appended.
        QTest::newRow("loader-address-loses-its-query")
            << "https://maps.example/maps/api/js?v=3&callback=initMap&key=SECRET"
            << "https://maps.example/maps/api/js line 4: boom";
        QTest::newRow("page-without-query") << "data:text/html" << "data:text/html line 4: boom";
    }
    void consoleLinesNeverCarryTheKey()
    {
        QFETCH(QString, source);
        QFETCH(QString, line);
        QCOMPARE(FhMapsWebPage::consoleLine(source, 4, "boom"), line);
    }

    void initialMapType_data()
    {
        QTest::addColumn<QString>("defaultMap");
        QTest::addColumn<QString>("type");
        QTest::newRow("google-satellite") << "googlemaps/satellite" << "satellite";
        QTest::newRow("built-in-default") << "default/roadmap" << "roadmap";
        // Yields roadmap and not hybrid: a prefix that does not match discards the whole value.
        QTest::newRow("prefix-is-case-sensitive") << "GoogleMaps/hybrid" << "roadmap";
    }
    void initialMapType()
    {
        QFETCH(QString, defaultMap);
        QFETCH(QString, type);
        QSettings().setValue(QStringLiteral("floorplaneditor/defaultmap"), defaultMap);
        QCOMPARE(GoogleMapsBgWidget::initialMapType(), type);
    }

    void canvasTakesOnlyALowerZoomFromThePage_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("zoom");
        QTest::newRow("lower-zooms-out") << 18 << 18;
        QTest::newRow("higher-is-ignored") << 21 << 20;
    }
    void canvasTakesOnlyALowerZoomFromThePage()
    {
        QFETCH(int, reported);
        QFETCH(int, zoom);
        initEnumTables();
        // Points the tile source at the local machine, so the canvas does not load tiles from an
        // outside server.
        pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
        QSharedPointer<FhPanoProjectController> controller(new FhPanoProjectController);
        FloorplanWidget canvas(controller);
        canvas.resize(400, 300);
        canvas.selectMap(nullptr, true, QStringLiteral("googlemaps/roadmap"));
        canvas.setWebZoom(20, false);
        canvas.setWebCenterLatLng(48.2, 16.37);
        // Taken at zoom 20, before the report, as the reference for the scaling below.
        const QPoint before = canvas.webCenter();
        canvas.googleMapZoomChanged(reported);
        QCOMPARE(canvas.webZoom(), zoom);
        // World pixel coordinates halve with each zoom level, so 20 to 18 divides by 4: an x of
        // 1001 becomes 250. The divisor fits this one row; a row with another lower zoom needs its
        // own.
        if (zoom != 20) {
            // Zoomed out around its centre.
            QCOMPARE(canvas.webCenter().x(), int(std::lround(before.x() / 4.0)));
        }
        QVERIFY(canvas.webPending());
        // Waits for the pending state to end before the tile source is reset and the canvas
        // destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!canvas.webPending(), 2000);
        // The tile source is set through a static call and outlives the canvas, so it is reset for
        // the tests that follow.
        MapTileConfig::setSource({});
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute takes effect only if set before
    // the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_GoogleMapsBgWidget test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_googlemapsbgwidget.moc"

// Views of the tour-wide data: floor plans and maps, Street View, the cloud
// project and the animations with their clips and keyframes.

#include "domfixture.h"
#include "fhanimationclipkeyframe.h"
#include "fhenumtables.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafhcloudproject.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "viewpropertyroundtrip.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

using ViewRoundTrip::row;

namespace {

using DomFixture::childTags;
using DomFixture::parse;

// A UTC time in whole seconds, so it can equal StampText exactly. Change the two together: the
// date rows compare the stored text with StampText and the value read back with Stamp.
const QDateTime Stamp(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
const QString StampText = QStringLiteral("2024-05-06T07:08:09Z");

} // namespace

// Each test parses a short XML text, puts a typed view on its root element and checks both sides:
// what the view returns and what the DOM then holds. Qt Test runs the private slots in the order
// declared and calls a test once for each row of the slot with the same name plus _data, so the
// two must stay paired by name and agree on the columns.
class tst_TourViews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot of this name once before the others, so the tables are set up before
    // the first view is built.
    void initTestCase() { initEnumTables(); }

    void propertyRoundTrip_data();
    void propertyRoundTrip();

    void mapLimits_data();
    void mapLimits();
    void floorplanType_data();
    void floorplanType();
    void mapProviderAndStyle_data();
    void mapProviderAndStyle();
    void multiLayerSources_data();
    void multiLayerSources();
    void mapSource();
    void imageSizeResetsEditorScale();
    void floorplanList();
    void streetviewLevels();

    void animationTree();
    void sequenceElements();
    void sequenceElementIndexes();
    void keyframeAt_data();
    void keyframeAt();
    void keyframeOf_data();
    void keyframeOf();
    void hasElementTrack_data();
    void hasElementTrack();
    void keyframeList();
};

// Each row gives view class, property, element key, value read from an empty element, value
// written, text stored and, only where it differs from the value written, the value read back. The
// key is not always the property name in lower case: title is stored as floorplantitle here and
// keyframeType as type.
void tst_TourViews::propertyRoundTrip_data()
{
    ViewRoundTrip::addColumns();
    // The map key is the track id and the map value its title. The stored text shows only
    // "Opacity", so it is the comparison of the map read back that proves the id was kept as well.
    const QVariantMap tracks{{QStringLiteral("hs1|opacity"), QStringLiteral("Opacity")}};

    row("HlvConfigPanoramaFloorplans", "googleApiKey", "googleapikey", QString(), "k1", "k1");

    const char *fp = "HlvConfigPanoramaFloorplanItem";
    row(fp, "id", "id", QString(), "fp1", "fp1");
    row(fp, "title", "floorplantitle", QString(), "Ground", "Ground");
    // Written as a number but stored as a keyword: 2 becomes "web". A missing element reads 1, not
    // 0; floorplanType() covers the texts that do read 0.
    row(fp, "type", "type", 1, 2, "web");
    row(fp, "floorplanFileName", "floorplanfilename", QString(), "plan.png", "plan.png");
    row(fp, "floorplanNorth", "floorplannorth", 0.0, 12.5, "12.5");
    row(fp, "floorplanLatitude", "floorplanlatitude", QString(), "47.1", "47.1");
    row(fp, "floorplanLongitude", "floorplanlongitude", QString(), "9.5", "9.5");
    row(fp, "floorplanAnchorNodes", "floorplananchornodes", -1, 3, "3");
    row(fp, "floorplanScale", "floorplanscale", 0.0, 100.0, "100");
    row(fp, "floorplanOutputQuality", "floorplanoutputquality", 90, 75, "75");
    row(fp, "floorplanOutputCrispEdges", "floorplanoutputcrispedges", false, true, "1");
    // Unlike type, this code is stored as a plain number, so 2 stays "2".
    row(fp, "floorplanOutputFormat", "floorplanoutputformat", 0, 2, "2");
    // The alpha follows the colour name after a comma, as a number from 0 to 255. The default is
    // opaque white.
    row(fp, "floorplanOutputBackgroundColor", "floorplanoutputbackgroundcolor", QColor(255, 255, 255),
        QColor(255, 0, 0, 128), "#ff0000,128");
    row(fp, "floorplanTags", "floorplantags", QString(), "a|b", "a|b");
    row(fp, "mapUrlTemplate", "mapurltemplate", HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate,
        "https://t/{z}/{x}/{y}.png", "https://t/{z}/{x}/{y}.png");
    row(fp, "mapMaxZoom", "mapmaxzoom", 18, 20, "20");
    // This key keeps its capitals, unlike the others here. XML names are case-sensitive, so a
    // lower-case key would not find the element.
    row(fp, "useMultiLayer", "useMultiLayer", 0, 1, "1");
    row(fp, "mapKey", "mapkey", QString(), "secret", "secret");
    row(fp, "styleUrl", "styleurl", QString(), "mapbox://styles/x", "mapbox://styles/x");
    row(fp, "googleCustomStyleCode", "googlecustomstylecode", QString(), "[]", "[]");
    // The default is three bars rather than an empty text: it splits into the four fields that the
    // list form of mapLimits() expects, all of them empty.
    row(fp, "mapLimits", "maplimits", QStringLiteral("|||"), "1|2|3|4", "1|2|3|4");
    // A missing date reads as the epoch, which is a valid QDateTime and not a null one.
    row(fp, "lastModified", "lastmodified", QDateTime::fromMSecsSinceEpoch(0), Stamp, StampText);

    const char *ml = "HlvConfigPanoramaMapLayer";
    row(ml, "name", "name", QString(), "Streets", "Streets");
    row(ml, "templateOrStyle", "templateorstyle", QString(), "https://l/{z}", "https://l/{z}");
    row(ml, "maxZoom", "maxzoom", 18, 16, "16");

    const char *fc = "HlvConfigPanoramaFloorplanCoordinates";
    row(fc, "floorplanId", "floorplanid", QString(), "fp1", "fp1");
    row(fc, "x", "x", 0, -40, "-40");
    row(fc, "y", "y", 0, 250, "250");
    row(fc, "autoPlace", "autoplace", false, true, "1");

    const char *sv = "HlvConfigPanoramaStreetview";
    row(sv, "photoId", "photoid", QString(), "CAoS", "CAoS");
    row(sv, "shareLink", "sharelink", QString(), "https://s/1", "https://s/1");
    // The empty entry in the middle must survive: the text shows two bars in a row, and the list
    // read back must again have three entries.
    row(sv, "placeIds", "placeids", QStringList(), QStringList{"p1", "", "p2"}, "p1||p2");
    row(sv, "externalLinks", "externallinks", QStringList(), QStringList{"x"}, "x");
    row(sv, "uploadTimestamp", "uploadtimestamp", QDateTime::fromMSecsSinceEpoch(0), Stamp, StampText);
    row(sv, "panOffset", "panoffset", 0.0, -1.5, "-1.5");

    const char *lv = "HlvConfigPanoramaStreetviewLevel";
    row(lv, "tag", "tag", QString(), "L1", "L1");
    row(lv, "title", "title", QString(), "First", "First");
    row(lv, "levelIndex", "levelindex", 0.0, 1.5, "1.5");

    row("HlvConfigPanoramaFhcloudProject", "id", "id", QString(), "p-17", "p-17");
    row("HlvConfigPanoramaFhcloudProject", "accountId", "accountid", QString(), "acc", "acc");

    row("HlvConfigPanoramaAnimation", "title", "title", QStringLiteral("Animation01"), "Tour", "Tour");

    const char *se = "HlvConfigPanoramaAnimationSequenceElement";
    row(se, "nodeId", "nodeid", QString(), "node3", "node3");
    row(se, "clipTitle", "cliptitle", QString(), "Clip02", "Clip02");
    row(se, "transitionType", "transitiontype", 0, 2, "diptocolor");

    const char *cl = "HlvConfigPanoramaAnimationClip";
    row(cl, "nodeId", "nodeid", QString(), "node1", "node1");
    row(cl, "title", "title", QStringLiteral("Clip01"), "Intro", "Intro");
    row(cl, "length", "length", 100, 250, "250");
    row(cl, "flyIn", "flyin", false, true, "1");
    row(cl, "videoPano", "videopano", false, true, "1");
    row(cl, "loop", "loop", false, true, "1");
    row(cl, "animationType", "animationtype", 0, 1, "simple");
    row(cl, "additionalTrackTitles", "additionaltracktitles", QVariantMap(), tracks, "Opacity");
    // The track types are texts even where they look like numbers, so the map holds "3" and not 3.
    row(cl, "additionalTrackTypes", "additionaltracktypes", QVariantMap(),
        QVariantMap{{QStringLiteral("hs1|opacity"), QStringLiteral("3")}}, "3");

    const char *kf = "HlvConfigPanoramaAnimationKeyframe";
    row(kf, "time", "time", 0, 40, "40");
    row(kf, "value", "value", 0.0, 123.25, "123.25");
    row(kf, "valueString", "valuestring", QString(), "on", "on");
    row(kf, "transitionTime", "transitiontime", 0.0, 0.5, "0.5");
    row(kf, "keyframeType", "type", 0, 2, "continuousbezier");
    // Here the property is stored as a keyword too: 4 becomes "additional", which keyframeAt()
    // uses for keyframes that also carry a track id.
    row(kf, "keyframeProperty", "property", 0, 4, "additional");
    row(kf, "additionalTrackId", "additionaltrackid", QString(), "hs1|opacity", "hs1|opacity");

    row("HlvConfigPanoramaAnimationBezierHandle", "time", "time", 0.0, -3.5, "-3.5");
    // Doubles are stored with six significant digits, so 1234567 becomes "1.23457e+06" and reads
    // back as 1234570. This loss is why the row passes its own value for the last column.
    row("HlvConfigPanoramaAnimationBezierHandle", "value", "value", 0.0, 1234567.0, "1.23457e+06", 1234570.0);
}

void tst_TourViews::propertyRoundTrip()
{
    using namespace ViewRoundTrip;
    // Maps the class name in a row to a function that creates that view on a given node. A class
    // used in a row but absent here fails the row, and check() also compares the key with the name
    // in the meta-object, so a key paired with the wrong type is noticed. The caller owns the view
    // it gets; check() holds it in a unique_ptr.
    static const QHash<QString, Factory> factories{
        {"HlvConfigPanoramaFloorplans", make<HlvConfigPanoramaFloorplans>()},
        {"HlvConfigPanoramaFloorplanItem", make<HlvConfigPanoramaFloorplanItem>()},
        {"HlvConfigPanoramaMapLayer", make<HlvConfigPanoramaMapLayer>()},
        {"HlvConfigPanoramaFloorplanCoordinates", make<HlvConfigPanoramaFloorplanCoordinates>()},
        {"HlvConfigPanoramaStreetview", make<HlvConfigPanoramaStreetview>()},
        {"HlvConfigPanoramaStreetviewLevel", make<HlvConfigPanoramaStreetviewLevel>()},
        {"HlvConfigPanoramaFhcloudProject", make<HlvConfigPanoramaFhcloudProject>()},
        {"HlvConfigPanoramaAnimation", make<HlvConfigPanoramaAnimation>()},
        {"HlvConfigPanoramaAnimationSequenceElement", make<HlvConfigPanoramaAnimationSequenceElement>()},
        {"HlvConfigPanoramaAnimationClip", make<HlvConfigPanoramaAnimationClip>()},
        {"HlvConfigPanoramaAnimationKeyframe", make<HlvConfigPanoramaAnimationKeyframe>()},
        {"HlvConfigPanoramaAnimationBezierHandle", make<HlvConfigPanoramaAnimationBezierHandle>()},
    };
    check(factories);
}

// ---- floor plans and maps ---------------------------------------------------------

void tst_TourViews::mapLimits_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("ok");
    // The numbers accepted before parsing stopped, so a failed row can still expect a partly
    // filled list.
    QTest::addColumn<QList<double>>("limits");
    const QString t = QStringLiteral("<floorplan><maplimits>%1</maplimits></floorplan>");
    // The fields alternate between latitude and longitude, which decides the limit each one is
    // checked against: 90 for the first and third, 180 for the second and fourth.
    QTest::newRow("four-numbers-in-range") << t.arg("47.1|9.5|47.3|9.8") << true << QList<double>{47.1, 9.5, 47.3, 9.8};
    QTest::newRow("latitude-above-90") << t.arg("91|0|0|0") << false << QList<double>{};
    // The first field, 0, is accepted before 181 fails as a longitude, so the list keeps one
    // number.
    QTest::newRow("longitude-above-180") << t.arg("0|181|0|0") << false << QList<double>{0.0};
    QTest::newRow("bounds-are-inclusive") << t.arg("90|-180|-90|180") << true << QList<double>{90, -180, -90, 180};
    // A wrong number of fields is refused before any number is taken: the list is empty although
    // 1, 2 and 3 would each be in range.
    QTest::newRow("three-fields") << t.arg("1|2|3") << false << QList<double>{};
    QTest::newRow("five-fields") << t.arg("1|2|3|4|5") << false << QList<double>{};
    // Without the element the text is "|||": the field count is right, but the first empty field
    // is no number, so the list stays empty.
    QTest::newRow("missing-is-four-empty-fields") << QStringLiteral("<floorplan/>") << false << QList<double>{};
    QTest::newRow("stops-at-first-bad-number") << t.arg("1|x|3|4") << false << QList<double>{1.0};
    // The text "1,5" is not read as 1.5 or cut to 1. It fails as a whole in the first field, which
    // leaves the list empty.
    QTest::newRow("comma-is-no-decimal-point") << t.arg("1,5|2|3|4") << false << QList<double>{};
}

void tst_TourViews::mapLimits()
{
    QFETCH(QString, xml);
    QFETCH(bool, ok);
    QFETCH(QList<double>, limits);
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, xml));
    // Starts as the opposite of the expected result, so a call that never sets the flag fails the
    // test.
    bool valid = !ok;
    QCOMPARE(item.mapLimits(&valid), limits);
    QCOMPARE(valid, ok);
    // The flag is optional. Passing null must give the same list, partly filled ones included.
    QCOMPARE(item.mapLimits(nullptr), limits);
}

// A missing element and an unknown text differ: the first reads 1 as the default, the second reads
// 0. An empty element counts as present, so it reads 0 too.
void tst_TourViews::floorplanType_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("type");
    QTest::newRow("missing-is-file") << "<floorplan/>" << 1;
    QTest::newRow("file") << "<floorplan><type>file</type></floorplan>" << 1;
    QTest::newRow("web") << "<floorplan><type>web</type></floorplan>" << 2;
    QTest::newRow("other-text") << "<floorplan><type>map</type></floorplan>" << 0;
    QTest::newRow("empty-text") << "<floorplan><type/></floorplan>" << 0;
    QTest::newRow("case-sensitive") << "<floorplan><type>Web</type></floorplan>" << 0;
}

void tst_TourViews::floorplanType()
{
    QFETCH(QString, xml);
    QFETCH(int, type);
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, xml));
    QCOMPARE(item.type(), type);

    // A code without keyword stores empty text, which reads 0 from then on.
    item.setType(1);
    QCOMPARE(item.element().firstChildElement("type").text(), QStringLiteral("file"));
    item.setType(7);
    QCOMPARE(item.element().firstChildElement("type").text(), QString());
    QCOMPARE(item.type(), 0);
}

// As with the type, a missing provider reads 1 while a present but unknown one reads 0, the same
// as the keyword "default". The Google type follows the style alone: 0 is roadmap, 1 terrain, 3
// hybrid, and the test itself sets 2 for satellite.
void tst_TourViews::mapProviderAndStyle_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("provider");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("googleType");
    QTest::newRow("missing-is-google-streets") << "<floorplan/>" << 1 << 0 << "roadmap";
    QTest::newRow("custom-provider") << "<floorplan><mapprovider>custom</mapprovider></floorplan>" << 99 << 0 << "roadmap";
    QTest::newRow("default-provider") << "<floorplan><mapprovider>default</mapprovider></floorplan>" << 0 << 0 << "roadmap";
    QTest::newRow("unknown-provider") << "<floorplan><mapprovider>bing</mapprovider></floorplan>" << 0 << 0 << "roadmap";
    // The Google type is worked out from the style even when the provider is another one: mapbox
    // with outdoors still gives "terrain".
    QTest::newRow("mapbox-outdoors") << "<floorplan><mapprovider>mapbox</mapprovider><mapstyle>outdoors</mapstyle></floorplan>"
                                     << 5 << 1 << "terrain";
    QTest::newRow("streetssatellite-is-hybrid") << "<floorplan><mapstyle>streetssatellite</mapstyle></floorplan>" << 1 << 3 << "hybrid";
    QTest::newRow("style-case-sensitive") << "<floorplan><mapstyle>Satellite</mapstyle></floorplan>" << 1 << 0 << "roadmap";
}

void tst_TourViews::mapProviderAndStyle()
{
    QFETCH(QString, xml);
    QFETCH(int, provider);
    QFETCH(int, style);
    QFETCH(QString, googleType);
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, xml));
    QCOMPARE(item.mapProvider(), provider);
    QCOMPARE(item.mapStyle(), style);
    QCOMPARE(item.googleMapType(), googleType);

    // Codes 6 and 2 have keywords, so the stored texts must be replaced whatever the row started
    // with, and the Google type must follow the new style at once.
    item.setMapProvider(6);
    item.setMapStyle(2);
    QCOMPARE(item.element().firstChildElement("mapprovider").text(), QStringLiteral("googlecustomstyle"));
    QCOMPARE(item.element().firstChildElement("mapstyle").text(), QStringLiteral("satellite"));
    QCOMPARE(item.googleMapType(), QStringLiteral("satellite"));
}

// The last three columns are what the three getters return after the override in shownTemplate is
// set. A null override means that none is chosen.
void tst_TourViews::multiLayerSources_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("shownTemplate");
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<QString>("styleUrl");
    QTest::addColumn<QString>("googleType");
    // Every source has its own text, so a result shows where it came from: "own" and "ownstyle"
    // are the floor plan's, "first" and "second" the layers'.
    const QString layers = QStringLiteral(
        "<floorplan><useMultiLayer>1</useMultiLayer><mapurltemplate>own</mapurltemplate><styleurl>ownstyle</styleurl>"
        "<maplayer><templateorstyle>first</templateorstyle></maplayer>"
        "<maplayer><templateorstyle>second</templateorstyle></maplayer></floorplan>");
    // With layers switched on, the first layer's text replaces the URL template, the style URL and
    // even the Google type, which is then not one of the usual names.
    QTest::newRow("first-layer-serves-all-three") << layers << QString() << "first" << "first" << "first";
    // The override reaches only the URL template. The other two getters still take the first
    // layer.
    QTest::newRow("override-wins-for-its-source") << layers << "chosen" << "chosen" << "first" << "first";
    // The floor plan's own template is no fallback: with the flag set and no layer, all three
    // texts are empty although "own" is stored.
    QTest::newRow("no-layers-gives-empty-text")
        << "<floorplan><useMultiLayer>1</useMultiLayer><mapurltemplate>own</mapurltemplate></floorplan>" << QString()
        << QString() << QString() << QString();
    // The replacement touches only the flag, since no other element holds the text 1. With the
    // flag at 0 both the layers and the override are ignored.
    QTest::newRow("single-layer-map-uses-own-texts") << QString(layers).replace(">1<", ">0<") << "chosen" << "own"
                                                     << "ownstyle" << "roadmap";
}

void tst_TourViews::multiLayerSources()
{
    QFETCH(QString, xml);
    QFETCH(QString, shownTemplate);
    QFETCH(QString, urlTemplate);
    QFETCH(QString, styleUrl);
    QFETCH(QString, googleType);
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, xml));
    const QString before = doc.toString();
    item.setShownLayerTemplate(shownTemplate);
    QCOMPARE(item.mapUrlTemplate(), urlTemplate);
    QCOMPARE(item.styleUrl(), styleUrl);
    QCOMPARE(item.googleMapType(), googleType);
    // The overrides live only in memory.
    QCOMPARE(doc.toString(), before);
}

// The provider decides which text is the source. With none stored it is the URL template, and the
// style URL is left aside although it is set; after the switch to Mapbox the same view returns the
// style URL.
void tst_TourViews::mapSource()
{
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, "<floorplan><styleurl>mapbox://s</styleurl></floorplan>"));
    QCOMPARE(item.mapSource(), HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate);
    // Checks the parts that the default template must contain, so that an edit to the constant
    // cannot drop a placeholder while the comparison above still passes.
    for (const char *placeholder : {"{s}", "{z}", "{x}", "{y}", "openstreetmap"})
        QVERIFY(item.mapSource().contains(QLatin1String(placeholder)));
    item.setMapProvider(MapProviderMapbox);
    QCOMPARE(item.mapSource(), QStringLiteral("mapbox://s"));
}

// Image size, editor level and editor scale belong to the view and are not written to the XML.
// Setting a size puts the scale back to -1, its initial value, so a caller that wants to keep a
// scale has to set it after the size.
void tst_TourViews::imageSizeResetsEditorScale()
{
    QDomDocument doc;
    HlvConfigPanoramaFloorplanItem item(parse(doc, "<floorplan/>"));
    QCOMPARE(item.imageWidth(), 0);
    QCOMPARE(item.imageHeight(), 0);
    QCOMPARE(item.editorLevel(), 1);
    QCOMPARE(item.editorScale(), -1.0);
    item.setEditorScale(2.5);
    item.setImageSize(800, 600);
    QCOMPARE(item.imageWidth(), 800);
    QCOMPARE(item.imageHeight(), 600);
    QCOMPARE(item.editorScale(), -1.0);
    // The element is still empty after all the setters. The newline comes from the way
    // QDomDocument writes its text.
    QCOMPARE(doc.toString(), QStringLiteral("<floorplan/>\n"));
}

// Follows the list through loading, lookup, adding and removing. Views and elements must stay in
// step: each change is checked in the list and in the DOM.
void tst_TourViews::floorplanList()
{
    QDomDocument doc;
    // The unknown element between the two floor plans must be skipped on loading but kept in the
    // document. The second plan has no file name, which a lookup below relies on.
    HlvConfigPanoramaFloorplans plans(parse(doc,
        "<floorplans><floorplan><id>a</id><floorplanfilename>a.png</floorplanfilename>"
        "<maplayer/><maplayer/></floorplan><other/><floorplan><id>b</id></floorplan></floorplans>"));
    QCOMPARE(plans.floorplans().size(), 2);
    QCOMPARE(plans.floorplans().at(0)->mapLayers().size(), 2);
    // Views built while loading have no QObject parent, whereas one made by addFloorplan() is a
    // child of the list. This matters for who deletes a view after it is removed.
    QCOMPARE(plans.floorplans().at(0)->parent(), nullptr);
    QCOMPARE(plans.floorplanWithId("b"), plans.floorplans().at(1));
    QCOMPARE(plans.floorplanWithId("B"), nullptr);
    QCOMPARE(plans.floorplanWithFileName("a.png"), plans.floorplans().at(0));
    // A null name is not refused: it matches the first floor plan without a file name, here the
    // second one.
    QCOMPARE(plans.floorplanWithFileName(QString()), plans.floorplans().at(1));

    HlvConfigPanoramaFloorplanItem *added = plans.addFloorplan();
    QCOMPARE(added->parent(), &plans);
    QCOMPARE(plans.floorplans().last(), added);
    QCOMPARE(plans.element().lastChildElement().tagName(), QStringLiteral("floorplan"));
    added->setId("c");
    // The id was set after the view joined the list, so the lookup has to use the current id and
    // not one noted when the view was added.
    QCOMPARE(plans.floorplanWithId("c"), added);
    HlvConfigPanoramaMapLayer *layer = added->addMapLayer();
    QCOMPARE(layer->node().parentNode(), added->node());

    HlvConfigPanoramaFloorplanItem *first = plans.floorplans().at(0);
    first->removeAllMapLayers();
    QVERIFY(first->mapLayers().isEmpty());
    // Clearing the views is not enough; the elements must leave the DOM too, or the layers would
    // be back when the document is next loaded.
    QVERIFY(first->element().firstChildElement("maplayer").isNull());

    // The removed view stays with the caller and still reads its detached element.
    plans.removeFloorplan(first);
    QCOMPARE(plans.floorplans().size(), 2);
    QCOMPARE(childTags(plans.element()), (QStringList{"other", "floorplan", "floorplan"}));
    QCOMPARE(first->id(), QStringLiteral("a"));
    // The view has no parent and is no longer in the list, so nothing else would delete it.
    delete first;
}

void tst_TourViews::streetviewLevels()
{
    QDomDocument doc;
    HlvConfigPanoramaStreetviewProject project(parse(doc,
        "<streetviewproject><level><tag>L0</tag></level><level><tag>L1</tag></level></streetviewproject>"));
    QCOMPARE(project.levels().size(), 2);
    QCOMPARE(project.levelWithTag("L1"), project.levels().at(1));
    QCOMPARE(project.levelWithTag("l1"), nullptr);

    HlvConfigPanoramaStreetviewLevel *level = project.addLevel("L2", "Second", 2.0);
    QCOMPARE(level->parent(), &project);
    QCOMPARE(project.levelWithTag("L2"), level);
    const QDomElement e = project.element().lastChildElement("level");
    QCOMPARE(e.firstChildElement("tag").text(), QStringLiteral("L2"));
    QCOMPARE(e.firstChildElement("title").text(), QStringLiteral("Second"));
    // A whole number is stored without a decimal part, so 2.0 becomes "2".
    QCOMPARE(e.firstChildElement("levelindex").text(), QStringLiteral("2"));

    // Empty texts create no elements.
    HlvConfigPanoramaStreetviewLevel *bare = project.addLevel(QString(), QString(), 0.0);
    // The index is written even when it is 0, unlike the empty texts, so a bare level still has
    // one child element.
    QCOMPARE(childTags(bare->element()), QStringList{"levelindex"});

    project.removeLevel(level);
    QCOMPARE(project.levelWithTag("L2"), nullptr);
    // Two levels loaded and two added, less the one removed, leaves three.
    QCOMPARE(project.levels().size(), 3);
    // The removed view is still alive here; only its element has been cut from the project.
    QVERIFY(level->node().parentNode().isNull());
}

// ---- animations ---------------------------------------------------------------------

void tst_TourViews::animationTree()
{
    QDomDocument doc;
    // Holds two layouts side by side: clips and a sequence with element children in the older one,
    // and sequenceelement children directly under the animation in the other. Each must load into
    // its own list without mixing.
    HlvConfigPanoramaAnimation animation(parse(doc,
        "<animation><clip><title>Old</title><keyframe/></clip><sequenceelement/>"
        "<sequence><element><nodeid>n1</nodeid></element></sequence></animation>"));
    QCOMPARE(animation.title(), QStringLiteral("Animation01"));
    QVERIFY(animation.sequence());
    QCOMPARE(animation.sequence()->parent(), &animation);
    QCOMPARE(animation.sequence()->objectName(), QStringLiteral("sequence"));
    QCOMPARE(animation.sequence()->elements().size(), 1);
    QCOMPARE(animation.sequence()->elements().at(0)->nodeId(), QStringLiteral("n1"));
    QCOMPARE(animation.sequenceElements().size(), 1);
    QCOMPARE(animation.clips().size(), 1);
    QCOMPARE(animation.clips().at(0)->keyframes().size(), 1);

    // The older layout goes away on request; the clip views stay alive.
    HlvConfigPanoramaAnimationClip *clip = animation.clips().at(0);
    animation.removeAllClips();
    animation.removeSequence();
    // The repeated call is deliberate: with no sequence left it must change nothing and must not
    // crash.
    animation.removeSequence();
    QVERIFY(animation.clips().isEmpty());
    QCOMPARE(animation.sequence(), nullptr);
    QCOMPARE(childTags(animation.element()), QStringList{"sequenceelement"});
    QCOMPARE(clip->title(), QStringLiteral("Old"));

    // The older layout's sequence is read where a file has one and never
    // added: an empty one in every animation view moved on each round trip
    // from the master's animation into a node's.
    QDomDocument empty;
    HlvConfigPanoramaAnimation fresh(parse(empty, "<animation/>"));
    QCOMPARE(childTags(fresh.element()), QStringList());
    QCOMPARE(fresh.sequence(), nullptr);
}

void tst_TourViews::sequenceElements()
{
    QDomDocument doc;
    HlvConfigPanoramaAnimation animation(parse(doc, "<animation/>"));
    HlvConfigPanoramaAnimationSequenceElement *a = animation.addSequenceElement("n1", "Clip01", TransitionCut);
    HlvConfigPanoramaAnimationSequenceElement *b =
        animation.addSequenceElement("n2", "Clip02", TransitionIrisRectangularCenter);
    // A transition without keyword writes no element and reads as a cut.
    HlvConfigPanoramaAnimationSequenceElement *c = animation.addSequenceElement("n3", "", TransitionType(42));
    QCOMPARE(animation.sequenceElements(), (QList<HlvConfigPanoramaAnimationSequenceElement *>{a, b, c}));
    QCOMPARE(a->parent(), &animation);
    QCOMPARE(a->element().firstChildElement("transitiontype").text(), QStringLiteral("cut"));
    QCOMPARE(b->element().firstChildElement("transitiontype").text(), QStringLiteral("irisrectangularcenter"));
    QCOMPARE(childTags(c->element()), QStringList{"nodeid"});
    QCOMPARE(c->transitionType(), 0);
    QCOMPARE(childTags(animation.element()),
             (QStringList{"sequenceelement", "sequenceelement", "sequenceelement"}));

    // An unknown keyword reads as the cut too.
    b->element().firstChildElement("transitiontype").firstChild().setNodeValue("Cut");
    QCOMPARE(b->transitionType(), 0);

    animation.removeSequenceElement(b);
    QCOMPARE(animation.sequenceElements(), (QList<HlvConfigPanoramaAnimationSequenceElement *>{a, c}));
    QVERIFY(b->node().parentNode().isNull());
    // The removed view keeps its detached element and can still be read.
    QCOMPARE(b->nodeId(), QStringLiteral("n2"));
}

void tst_TourViews::sequenceElementIndexes()
{
    QDomDocument doc;
    HlvConfigPanoramaAnimation animation(parse(doc,
        "<animation>"
        "<sequenceelement><nodeid>A</nodeid><cliptitle>Clip01</cliptitle></sequenceelement>"
        "<sequenceelement><nodeid>B</nodeid><cliptitle>Clip01</cliptitle></sequenceelement>"
        "<sequenceelement><nodeid>A</nodeid><cliptitle>Clip01</cliptitle></sequenceelement>"
        "<sequenceelement><nodeid>A</nodeid></sequenceelement>"
        "</animation>"));
    // The indexes count all sequence elements and not only those of the node, so the second match
    // is 2 and not 1.
    QCOMPARE(animation.sequenceElementIndexes("A", "Clip01"), (QList<int>{0, 2}));
    QCOMPARE(animation.sequenceElementIndexes("B", "Clip01"), QList<int>{1});
    // A null title matches the element without a cliptitle. It is no wildcard, or 0 and 2 would be
    // found as well.
    QCOMPARE(animation.sequenceElementIndexes("A", QString()), QList<int>{3});
    QCOMPARE(animation.sequenceElementIndexes("a", "Clip01"), QList<int>{});
}

void tst_TourViews::keyframeAt_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("trackId");
    QTest::addColumn<int>("expected");   // index in the clip, -1 for none
    // The first keyframe has no children at all, so its time and property both read 0 and it is
    // found by 0 and 0.
    QTest::newRow("missing-time-and-property-read-as-zero-pan") << 0 << 0 << QString() << 0;
    QTest::newRow("tilt-at-10") << 10 << 1 << QString() << 1;
    QTest::newRow("property-must-match") << 10 << 2 << QString() << -1;
    // Two additional keyframes share time 10, and only the track id tells them apart: hs1 is at
    // index 2 and hs2 at index 3.
    QTest::newRow("additional-on-its-track") << 10 << 4 << "hs2" << 3;
    QTest::newRow("other-track-is-skipped") << 10 << 4 << "hs9" << -1;
    // Tilt is not an additional track, so the id passed in plays no part in the match.
    QTest::newRow("track-ignored-for-fixed-properties") << 10 << 1 << "hs9" << 1;
}

void tst_TourViews::keyframeAt()
{
    QFETCH(int, time);
    QFETCH(int, property);
    QFETCH(QString, trackId);
    QFETCH(int, expected);
    QDomDocument doc;
    HlvConfigPanoramaAnimationClip clip(parse(doc,
        "<clip><keyframe/>"
        "<keyframe><time>10</time><property>tilt</property></keyframe>"
        "<keyframe><time>10</time><property>additional</property><additionaltrackid>hs1</additionaltrackid></keyframe>"
        "<keyframe><time>10</time><property>additional</property><additionaltrackid>hs2</additionaltrackid></keyframe>"
        "</clip>"));
    HlvConfigPanoramaAnimationKeyframe *found = clip.keyframeAt(time, property, trackId);
    // Compares pointers, so the result must be the clip's own view and not another one over the
    // same element.
    QCOMPARE(found, expected < 0 ? nullptr : clip.keyframes().at(expected));
}

// Each row varies one thing against a keyframe at time 5. The tolerance is relative, a thousandth
// of the value, which is why zero needs rows of its own.
void tst_TourViews::keyframeOf_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("outValue");
    QTest::addColumn<bool>("found");
    const QString linear = QStringLiteral("<keyframe><time>5</time><value>%1</value></keyframe>");
    const QString bezier = QStringLiteral(
        "<keyframe><time>5</time><value>100</value><type>bezier</type>"
        "<valuein><time>-2</time><value>98</value></valuein><valueout><time>2</time><value>102</value></valueout>"
        "</keyframe>");
    // The difference of 0.05 is 0.0005 of 100 and passes; in the next row 0.2 is 0.002 of 100 and
    // does not.
    QTest::newRow("within-a-thousandth") << linear.arg(100) << 100.05 << 0 << 0.0 << true;
    QTest::newRow("beyond-a-thousandth") << linear.arg(100) << 100.2 << 0 << 0.0 << false;
    QTest::newRow("stored-zero-matches-zero") << linear.arg(0) << 0.0 << 0 << 0.0 << true;
    // A thousandth of zero is zero, so a stored 0 leaves no room for even a tiny difference.
    QTest::newRow("stored-zero-needs-exact-zero") << linear.arg(0) << 0.0001 << 0 << 0.0 << false;
    QTest::newRow("type-must-match") << linear.arg(100) << 100.0 << 3 << 0.0 << false;
    // The stored keyframe has no handles and the record's differ from zero, yet it matches:
    // handles count only for the two Bezier types, 1 and 2.
    QTest::newRow("linear-ignores-handles") << linear.arg(100) << 100.0 << 0 << 55.0 << true;
    // Handles get the same relative tolerance: 102.05 against 102 is off by about 0.0005, while
    // 103 in the next row is off by about 0.01.
    QTest::newRow("bezier-handles-close") << bezier << 100.0 << 1 << 102.05 << true;
    QTest::newRow("bezier-handle-differs") << bezier << 100.0 << 1 << 103.0 << false;
    QTest::newRow("continuous-bezier-compares-handles")
        << QString(bezier).replace(">bezier<", ">continuousbezier<") << 100.0 << 2 << 103.0 << false;
}

void tst_TourViews::keyframeOf()
{
    QFETCH(QString, xml);
    QFETCH(double, value);
    QFETCH(int, type);
    QFETCH(double, outValue);
    QFETCH(bool, found);
    QDomDocument doc;
    // The keyframe at time 1 comes first so that the expected one is at index 1; a search that
    // simply returned the first keyframe would fail.
    HlvConfigPanoramaAnimationClip clip(parse(doc, "<clip><keyframe><time>1</time></keyframe>" + xml + "</clip>"));
    FhAnimationClipKeyframe record;
    record.time = 5;
    record.value = value;
    record.type = type;
    // The in handle and the out time equal those in the Bezier XML, so only outValue can make a
    // handle comparison fail.
    record.inTime = -2;
    record.inValue = 98;
    record.outTime = 2;
    record.outValue = outValue;
    QCOMPARE(clip.keyframeOf(record, QString()), found ? clip.keyframes().at(1) : nullptr);
}

// A track counts for an element when the part of its key before the bar equals the id and its type
// is 3. Both conditions are checked apart, with one entry that breaks each.
void tst_TourViews::hasElementTrack_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("expected");
    const QString one = QStringLiteral("<value id=\"%1\">%2</value>");
    QTest::newRow("hotspot-track-with-suffix") << one.arg("hs1|opacity", "3") << "hs1" << true;
    QTest::newRow("other-track-type") << one.arg("hs1|opacity", "2") << "hs1" << false;
    QTest::newRow("whole-key-without-bar") << one.arg("hs1", "3") << "hs1" << true;
    // The whole part before the bar is compared, so hs1 must not match hs10.
    QTest::newRow("prefix-is-not-the-id") << one.arg("hs10|opacity", "3") << "hs1" << false;
    QTest::newRow("case-sensitive") << one.arg("HS1|x", "3") << "hs1" << false;
    // The match is in the second entry, so the search has to go on past the first. The spaces
    // around 3 do not matter.
    QTest::newRow("any-key-qualifies") << one.arg("a", "1") + one.arg("hs2|x", " 3 ") << "hs2" << true;
    QTest::newRow("empty-map") << QString() << "hs1" << false;
}

void tst_TourViews::hasElementTrack()
{
    QFETCH(QString, types);
    QFETCH(QString, id);
    QFETCH(bool, expected);
    QDomDocument doc;
    HlvConfigPanoramaAnimationClip clip(
        parse(doc, "<clip><additionaltracktypes>" + types + "</additionaltracktypes></clip>"));
    QCOMPARE(clip.hasElementTrack(id), expected);
}

void tst_TourViews::keyframeList()
{
    QDomDocument doc;
    HlvConfigPanoramaAnimationClip clip(parse(doc, "<clip><title>Intro</title></clip>"));
    // A new keyframe gets both handle elements at once, but its time and value elements appear
    // only when they are set.
    HlvConfigPanoramaAnimationKeyframe *k = clip.addKeyframe();
    QCOMPARE(k->parent(), &clip);
    QCOMPARE(clip.keyframes(), QList<HlvConfigPanoramaAnimationKeyframe *>{k});
    QCOMPARE(childTags(k->element()), (QStringList{"valuein", "valueout"}));
    QCOMPARE(k->valueIn()->parent(), k);
    QCOMPARE(k->valueOut()->objectName(), QStringLiteral("valueout"));
    k->setTime(30);
    k->valueOut()->setValue(4.5);

    // reload() gives fresh handle views over the same elements.
    k->reload();
    // The handle is fetched again after reload(); a pointer kept from before it may no longer be
    // the current view. The value survives because it is stored in the element.
    QCOMPARE(k->valueOut()->value(), 4.5);
    // The time comes last because its element was created by setTime(), after the handles were
    // already there.
    QCOMPARE(childTags(k->element()), (QStringList{"valuein", "valueout", "time"}));

    clip.removeKeyframe(k);
    QVERIFY(clip.keyframes().isEmpty());
    QCOMPARE(childTags(clip.element()), QStringList{"title"});
    // The caller can still read the removed keyframe, while the search below no longer finds it at
    // the same time and property.
    QCOMPARE(k->time(), 30);
    QCOMPARE(clip.keyframeAt(30, 0, QString()), nullptr);
}

// Starts the tests without a GUI application, which is enough because QColor is a plain value
// type. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_TourViews)
#include "tst_tourviews.moc"

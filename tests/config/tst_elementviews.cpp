// Element views: hotspots and polygons, patches, sounds and media, lens
// flares, custom properties and their values.

#include "domfixture.h"
#include "fhenumtables.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramapolyhotspot.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramasounditemvideorect.h"
#include "viewpropertyroundtrip.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

using namespace ViewRoundTrip;

namespace {

// Maps a class name, as the data rows spell it, to a factory that builds that view on an element.
// The round-trip, order and enum tests all look views up here, so a class named in a row needs an
// entry. For an unknown name QHash::value would give a default-constructed Factory, with no view
// behind it.
const QHash<QString, Factory> &factories()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // between rows.
    static const QHash<QString, Factory> map = {
        {QStringLiteral("HlvConfigPanoramaHotspots"), make<HlvConfigPanoramaHotspots>()},
        {QStringLiteral("HlvConfigPanoramaHotspotItem"), make<HlvConfigPanoramaHotspotItem>()},
        {QStringLiteral("HlvConfigPanoramaPolyHotspot"), make<HlvConfigPanoramaPolyHotspot>()},
        {QStringLiteral("HlvConfigPanoramaPatchItem"), make<HlvConfigPanoramaPatchItem>()},
        {QStringLiteral("HlvConfigPanoramaSound"), make<HlvConfigPanoramaSound>()},
        {QStringLiteral("HlvConfigPanoramaSoundItem"), make<HlvConfigPanoramaSoundItem>()},
        {QStringLiteral("HlvConfigPanoramaSoundItemVideoRect"), make<HlvConfigPanoramaSoundItemVideoRect>()},
        {QStringLiteral("HlvConfigPanoramaLensflareItem"), make<HlvConfigPanoramaLensflareItem>()},
        {QStringLiteral("HlvConfigPanoramaCustomProperty"), make<HlvConfigPanoramaCustomProperty>()},
        {QStringLiteral("HlvConfigPanoramaCustomPropValue"), make<HlvConfigPanoramaCustomPropValue>()},
    };
    return map;
}

// The skin vocabulary's variable keyword tables, as the skin library registers them.
const QMap<int, QString> &skinTable(SkinKeywordTable table)
{
    // The numbers are the ones customPropertyTypes expects. The word "hotspot" is in both tables
    // with different numbers, 1 as a property type and 3 as a value type, so the two tables must
    // stay apart.
    static const QMap<int, QString> propertyTypes{{0, "userdata"}, {1, "hotspot"}, {2, "animation"}, {3, "none"}};
    static const QMap<int, QString> valueTypes{{0, "text"}, {1, "number"}, {2, "boolean"}, {3, "hotspot"}};
    // An empty table that answers for other SkinKeywordTable values: a number then finds no
    // keyword, and a keyword finds its fallback. It is static because the function returns a
    // reference.
    static const QMap<int, QString> none;
    switch (table) {
    case SkinKeywordTable::SkinVariablePropertyType:
        return propertyTypes;
    case SkinKeywordTable::SkinVariableType:
        return valueTypes;
    default:
        return none;
    }
}

// Number to keyword. QMap::value gives a null string for a number that is not in the table, so
// value type 1 gives "number" and 9 gives no text.
QString testSkinKeyword(SkinKeywordTable table, int value)
{
    return skinTable(table).value(value);
}

// Keyword to number, the reverse of testSkinKeyword. The comparison is exact, including case. As a
// value type "boolean" gives 2, while "color" is not listed and gives the fallback passed by the
// caller.
int testSkinValue(SkinKeywordTable table, const QString &keyword, int fallback)
{
    const QMap<int, QString> &t = skinTable(table);
    // The tables are keyed by number, so a keyword has to be searched for among the values. The
    // walk goes by ascending number, so the lowest would win if a keyword stood there twice.
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        if (it.value() == keyword)
            return it.key();
    }
    // Reached for an empty keyword too, since no table holds an empty word.
    return fallback;
}

using DomFixture::Element;
using DomFixture::itemWith;
using DomFixture::parseElement;

using Pairs = QList<QPair<double, double>>;

// Reduces vertices to plain pan and tilt pairs, so that a whole list can be compared in one step.
// The other vertex fields are dropped here, which is why parsePolyString checks fov and w itself.
Pairs pairsOf(const FhPanoramaVertexList &vertices)
{
    Pairs result;
    for (const FhPanoramaVertexSPtr &v : vertices)
        result.append({v->pan, v->tilt});
    return result;
}

// Local time on a whole second. The stored text has no fraction of a second, so a value with
// milliseconds would not come back equal.
const QDateTime someTime = QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58));
// Has no "Z" or offset at the end because someTime is a local time.
const QString someTimeText = QStringLiteral("2023-12-31T23:59:58");

} // namespace

// Makes Pairs usable as a test data column. The macro specialises a Qt template, so it has to
// stand in the global namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Pairs)

class TstElementViews : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once, ahead of the test functions.
    void initTestCase();

    void roundTrip_data();
    // Runs once for each row of roundTrip_data. The work is done by the shared check, which takes
    // the view's factory from the map by class name.
    void roundTrip() { check(factories()); }

    void propertyOrder_data();
    void propertyOrder();

    void enumReading_data();
    void enumReading();

    void parsePolyString_data();
    void parsePolyString();
    void polyString_data();
    void polyString();
    void polygonVertices_data();
    void polygonVertices();
    void polygonCacheIsKept();

    void nodeChangeKeep_data();
    void nodeChangeKeep();
    void altFiles();

    void customPropertyTypes_data();
    void customPropertyTypes();
    void lookups();
};

// Installs the keyword lookups before a view is read. Enum properties are stored as words, so
// without these tables the rows that expect a number for a word, such as "poly" for 2, would have
// nothing to translate with.
void TstElementViews::initTestCase()
{
    initEnumTables();
    SkinKeywordProvider provider;
    provider.keyword = &testSkinKeyword;
    provider.value = &testSkinValue;
    setSkinKeywordProvider(provider);
}

// A row gives the class, the property name, the element name, the value expected while nothing is
// stored, a second value, and the text that stands for it in the element. The two values differ in
// every row, so a write that does nothing cannot pass as a success. A new property of a view needs
// a row here and a place in propertyOrder_data.
void TstElementViews::roundTrip_data()
{
    addColumns();
    // What lastModified is expected to give without a stored time: a valid moment, the start of
    // 1970 in UTC, and not an invalid date.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);

    row("HlvConfigPanoramaHotspots", "enabled", "enabled", false, true, QStringLiteral("1"));

    const char *hs = "HlvConfigPanoramaHotspotItem";
    row(hs, "id", "id", QString(), QStringLiteral("hs1"), QStringLiteral("hs1"));
    row(hs, "skinId", "skinid", QString(), QStringLiteral("ht_node"), QStringLiteral("ht_node"));
    row(hs, "title", "title", QString(), QStringLiteral("Door"), QStringLiteral("Door"));
    row(hs, "description", "description", QString(), QStringLiteral("To the hall"), QStringLiteral("To the hall"));
    row(hs, "url", "url", QString(), QStringLiteral("{node2}"), QStringLiteral("{node2}"));
    row(hs, "safeUrl", "safeurl", QString(), QStringLiteral("node2"), QStringLiteral("node2"));
    row(hs, "target", "target", QString(), QStringLiteral("_blank"), QStringLiteral("_blank"));
    // An enum is a number in the property and a word in the element: 2 is written as "poly".
    row(hs, "itemType", "type", 0, 2, QStringLiteral("poly"));
    row(hs, "itemTargetType", "targettype", 0, 1, QStringLiteral("panorama"));
    row(hs, "distance", "distance", 0.0, 3.5, QStringLiteral("3.5"));
    row(hs, "distanceAuto", "distanceauto", true, false, QStringLiteral("0"));
    row(hs, "autoPlace", "autoplace", false, true, QStringLiteral("1"));
    row(hs, "customImage", "customimage", QString(), QStringLiteral("i.png"), QStringLiteral("i.png"));
    row(hs, "urlSafeCustomImage", "urlsafecustomimage", QString(), QStringLiteral("i_1.png"), QStringLiteral("i_1.png"));
    row(hs, "use3D", "use3d", false, true, QStringLiteral("1"));
    row(hs, "width", "width", 0, 64, QStringLiteral("64"));
    // A negative height is kept as it is, with no clamping to 0.
    row(hs, "height", "height", 0, -3, QStringLiteral("-3"));

    const char *poly = "HlvConfigPanoramaPolyHotspot";
    row(poly, "polyString", "polystring", QString(), QStringLiteral("1/2|3/4"), QStringLiteral("1/2|3/4"));
    row(poly, "useDefaultColor", "usedefaultcolor", true, false, QStringLiteral("0"));
    // An alpha below 255 follows the hex colour after a comma, in decimal: 128 gives
    // "#ff0000,128". The opaque border colour in the next row is written without that part.
    row(poly, "backgroundColor", "backgroundcolor", QColor(0, 0, 255, 64), QColor(255, 0, 0, 128),
        QStringLiteral("#ff0000,128"));
    row(poly, "borderColor", "bordercolor", QColor(0, 0, 255), QColor(0, 255, 0), QStringLiteral("#00ff00"));

    const char *patch = "HlvConfigPanoramaPatchItem";
    // Whole doubles lose their fraction in the text, so 10.0 is stored as "10", while 45.5 further
    // down keeps its digit.
    row(patch, "pan", "pan", 0.0, 10.0, QStringLiteral("10"));
    row(patch, "tilt", "tilt", 0.0, -90.0, QStringLiteral("-90"));
    row(patch, "fov", "fov", 90.0, 45.5, QStringLiteral("45.5"));
    row(patch, "roll", "roll", 0.0, 5.0, QStringLiteral("5"));
    row(patch, "quality", "quality", 90, 75, QStringLiteral("75"));
    row(patch, "filename", "filename", QString(), QStringLiteral("nadir.png"), QStringLiteral("nadir.png"));
    row(patch, "itemType", "type", 0, 6, QStringLiteral("blurnadir"));
    row(patch, "applyAfterLevelling", "applyafterlevelling", false, true, QStringLiteral("1"));
    row(patch, "locked", "locked", true, false, QStringLiteral("0"));
    row(patch, "aspectRatio", "aspectratio", 1.0, 1.5, QStringLiteral("1.5"));
    row(patch, "blurIntensity", "blurintensity", 10, 25, QStringLiteral("25"));
    row(patch, "lastModified", "lastmodified", epoch, someTime, someTimeText);

    const char *snd = "HlvConfigPanoramaSound";
    row(snd, "backgroundFile", "backgroundfile", QString(), QStringLiteral("bg.mp3"), QStringLiteral("bg.mp3"));
    row(snd, "backgroundLevel", "backgroundlevel", 1.0, 0.25, QStringLiteral("0.25"));
    row(snd, "backgroundExternal", "backgroundexternal", false, true, QStringLiteral("1"));

    const char *si = "HlvConfigPanoramaSoundItem";
    // The value without an element is 4 here, not 0, so the starting value of an enum cannot be
    // taken to be its first number.
    row(si, "itemType", "type", 4, 3, QStringLiteral("webelement"));
    row(si, "clickMode", "clickmode", 0, 4, QStringLiteral("popoutnormal"));
    row(si, "popBackMode", "popbackmode", 0, 2, QStringLiteral("keepplayingmuted"));
    row(si, "hidePinned", "hidepinned", false, true, QStringLiteral("1"));
    row(si, "handCursor", "handcursor", false, true, QStringLiteral("1"));
    row(si, "id", "id", QString(), QStringLiteral("snd1"), QStringLiteral("snd1"));
    row(si, "filename", "filename", QString(), QStringLiteral("a.mp3"), QStringLiteral("a.mp3"));
    row(si, "urlSafefilename", "urlsafefilename", QString(), QStringLiteral("a_1.mp3"), QStringLiteral("a_1.mp3"));
    row(si, "external", "external", true, false, QStringLiteral("0"));
    row(si, "copyfile", "copyfile", true, false, QStringLiteral("0"));
    // Unlike itemType, clickMode and popBackMode, mode is stored as a bare number and not as a
    // keyword.
    row(si, "mode", "mode", 0, 3, QStringLiteral("3"));
    // Writes 0 over a default of 1, so a stored zero must not be mistaken for a missing value.
    row(si, "loop", "loop", 1, 0, QStringLiteral("0"));
    row(si, "panSize", "pansize", 0.0, 30.0, QStringLiteral("30"));
    row(si, "tiltSize", "tiltsize", 0.0, 20.0, QStringLiteral("20"));
    row(si, "fieldSize", "fieldsize", 90.0, 60.0, QStringLiteral("60"));
    row(si, "level", "level", 1.0, 0.8, QStringLiteral("0.8"));
    row(si, "ambientLevel", "ambientlevel", 0.0, 0.1, QStringLiteral("0.1"));
    row(si, "startMutedMobile", "startmutedmobile", false, true, QStringLiteral("1"));
    // The default of -1 holds for an item without the background id. nodeChangeKeep_data covers
    // the id that changes it to 1.
    row(si, "nodeChangeKeep", "nodechangekeep", -1, 0, QStringLiteral("0"));
    row(si, "locked", "locked", false, true, QStringLiteral("1"));
    row(si, "previewfile", "previewfile", QString(), QStringLiteral("p.jpg"), QStringLiteral("p.jpg"));
    row(si, "urlSafePreviewfile", "urlsafepreviewfile", QString(), QStringLiteral("p_1.jpg"), QStringLiteral("p_1.jpg"));
    // The markup is a text value. It must come back with its angle brackets, whereas a real child
    // element would yield just its inner "x".
    row(si, "webContent", "webcontent", QString(), QStringLiteral("<b>x</b>"), QStringLiteral("<b>x</b>"));
    row(si, "maskFile", "maskfile", QString(), QStringLiteral("m.png"), QStringLiteral("m.png"));

    const char *vr = "HlvConfigPanoramaSoundItemVideoRect";
    row(vr, "rotX", "rotx", 0.0, 1.0, QStringLiteral("1"));
    row(vr, "rotY", "roty", 0.0, -2.0, QStringLiteral("-2"));
    row(vr, "rotZ", "rotz", 0.0, 3.5, QStringLiteral("3.5"));
    row(vr, "fov", "fov", 0.0, 40.0, QStringLiteral("40"));
    row(vr, "stretch", "stretch", 100.0, 120.0, QStringLiteral("120"));
    row(vr, "dimX", "dimx", 0, 1920, QStringLiteral("1920"));
    row(vr, "dimY", "dimy", 0, 1080, QStringLiteral("1080"));

    const char *lf = "HlvConfigPanoramaLensflareItem";
    row(lf, "id", "id", QString(), QStringLiteral("lf1"), QStringLiteral("lf1"));
    row(lf, "alpha", "alpha", 80, 60, QStringLiteral("60"));
    row(lf, "blinding", "blinding", 50, 70, QStringLiteral("70"));
    row(lf, "lensflareType", "lensflaretype", 0, 1, QStringLiteral("simplelensflare"));
    row(lf, "color", "color", QColor(255, 255, 255), QColor(255, 0, 0), QStringLiteral("#ff0000"));
    row(lf, "locked", "locked", false, true, QStringLiteral("1"));

    const char *cp = "HlvConfigPanoramaCustomProperty";
    // These rows hold the plain texts. The property type and value type of a custom property are
    // read in customPropertyTypes.
    row(cp, "variableName", "variablename", QString(), QStringLiteral("price"), QStringLiteral("price"));
    row(cp, "description", "description", QString(), QStringLiteral("Price"), QStringLiteral("Price"));
    row(cp, "defaultValue", "defaultvalue", QString(), QStringLiteral("0"), QStringLiteral("0"));

    const char *cv = "HlvConfigPanoramaCustomPropValue";
    row(cv, "variableName", "variablename", QString(), QStringLiteral("price"), QStringLiteral("price"));
    row(cv, "propValue", "propvalue", QString(), QStringLiteral("12"), QStringLiteral("12"));
}

// A row lists the property names of a class in the expected order, separated by blanks. The order
// is the same as that of the rows in roundTrip_data, so a property that is added or moved has to
// be changed in both places.
void TstElementViews::propertyOrder_data()
{
    addOrderColumns();
    orderRow("HlvConfigPanoramaHotspots", "enabled");
    // The literals on neighbouring lines are joined by the compiler. Each piece except the last
    // therefore ends in a blank, without which two names would merge into one, such as
    // autoPlacecustomImage.
    orderRow("HlvConfigPanoramaHotspotItem",
        "id skinId title description url safeUrl target itemType itemTargetType distance distanceAuto autoPlace "
        "customImage urlSafeCustomImage use3D width height");
    orderRow("HlvConfigPanoramaPolyHotspot", "polyString useDefaultColor backgroundColor borderColor");
    orderRow("HlvConfigPanoramaPatchItem",
        "pan tilt fov roll quality filename itemType applyAfterLevelling locked aspectRatio blurIntensity "
        "lastModified");
    orderRow("HlvConfigPanoramaSound", "backgroundFile backgroundLevel backgroundExternal");
    orderRow("HlvConfigPanoramaSoundItem",
        "itemType clickMode popBackMode hidePinned handCursor id filename urlSafefilename external copyfile mode "
        "loop panSize tiltSize fieldSize level ambientLevel startMutedMobile nodeChangeKeep locked previewfile "
        "urlSafePreviewfile webContent maskFile");
    orderRow("HlvConfigPanoramaSoundItemVideoRect", "rotX rotY rotZ fov stretch dimX dimY");
    orderRow("HlvConfigPanoramaLensflareItem", "id alpha blinding lensflareType color locked");
    orderRow("HlvConfigPanoramaCustomProperty", "variableName description defaultValue");
    orderRow("HlvConfigPanoramaCustomPropValue", "variableName propValue");
}

void TstElementViews::propertyOrder()
{
    checkOrder(factories());
}

// Reads of missing, unknown and known texts. Besides enums the rows cover booleans, numbers and a
// colour, mainly to pin down defaults that are not zero or false, such as a patch's quality of 90
// or its locked flag.
void TstElementViews::enumReading_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");   // null: no element
    QTest::addColumn<QVariant>("expected");
    // Turns C strings into the columns. A nullptr text becomes a null QString, which makes
    // itemWith leave the child element out. An empty literal would not be null and would create an
    // empty element, which is another case.
    auto add = [](const char *name, const char *cls, const char *prop, const char *key, const char *text,
                  const QVariant &v) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QByteArray(prop) << QString::fromLatin1(key)
                            << (text ? QString::fromLatin1(text) : QString()) << v;
    };
    const char *hs = "HlvConfigPanoramaHotspotItem";
    const char *si = "HlvConfigPanoramaSoundItem";
    add("hotspot-type-missing-reads-area", hs, "itemType", "type", nullptr, 0);
    add("hotspot-type-poly", hs, "itemType", "type", "poly", 2);
    // Keywords are matched with their case, so the capital letter alone makes this text unknown,
    // and it reads 0 like a missing element.
    add("hotspot-type-other-case-reads-fallback", hs, "itemType", "type", "Point", 0);
    add("hotspot-targettype-missing-reads-url", hs, "itemTargetType", "targettype", nullptr, 0);
    add("hotspot-distanceauto-missing-reads-true", hs, "distanceAuto", "distanceauto", nullptr, true);
    add("patch-locked-missing-reads-true", "HlvConfigPanoramaPatchItem", "locked", "locked", nullptr, true);
    add("patch-fov-missing-reads-90", "HlvConfigPanoramaPatchItem", "fov", "fov", nullptr, 90.0);
    add("patch-quality-missing-reads-90", "HlvConfigPanoramaPatchItem", "quality", "quality", nullptr, 90);
    // Part of a keyword is not enough: "blurnadir" is a known patch type, but "nadir" is not and
    // reads 0.
    add("patch-type-unknown-reads-image", "HlvConfigPanoramaPatchItem", "itemType", "type", "nadir", 0);
    // With no element the sound type is 4, which differs from the 0 that the hotspot and patch
    // types fall back to.
    add("sound-type-missing-reads-unknown", si, "itemType", "type", nullptr, 4);
    add("sound-type-video", si, "itemType", "type", "video", 1);
    add("sound-loop-missing-reads-1", si, "loop", "loop", nullptr, 1);
    add("sound-external-missing-reads-true", si, "external", "external", nullptr, true);
    add("sound-clickmode-unknown-reads-none", si, "clickMode", "clickmode", "popin", 0);
    add("sound-popback-keepplaying", si, "popBackMode", "popbackmode", "keepplaying", 1);
    add("lensflare-color-missing-reads-opaque-white", "HlvConfigPanoramaLensflareItem", "color", "color", nullptr,
        QColor(255, 255, 255, 255));
    add("lensflare-alpha-missing-reads-80", "HlvConfigPanoramaLensflareItem", "alpha", "alpha", nullptr, 80);
    add("lensflare-type-warmsun", "HlvConfigPanoramaLensflareItem", "lensflareType", "lensflaretype", "warmsun", 4);
}

// Builds an item with at most one child, puts the named view on it and reads a single property by
// name. A misspelt property name gives an invalid QVariant and so fails the comparison.
void TstElementViews::enumReading()
{
    QFETCH(QString, className);
    QFETCH(QByteArray, property);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    auto e = itemWith(key, text);
    // The factory returns a new view that the test owns. It is declared after the element, so it
    // is destroyed before the document it looks at.
    std::unique_ptr<FhConfigNode> view(factories().value(className)(e->root));
    QCOMPARE(view->property(property.constData()), expected);
}

// The text is a list of pan/tilt pairs joined by "|". A part counts if it splits at "/" into
// exactly two numbers, and a bad part is dropped without affecting its neighbours.
void TstElementViews::parsePolyString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pairs>("expected");
    const Pairs two{{10, 20}, {30, 40}};
    QTest::newRow("two-vertices") << QStringLiteral("10/20|30/40") << two;
    // Splits into five parts: "10/20", an empty one, "x/5" with a word for a number, "1/2/3" with
    // one number too many, and "30/40". The first and last remain.
    QTest::newRow("malformed-parts-skipped") << QStringLiteral("10/20||x/5|1/2/3|30/40") << two;
    QTest::newRow("empty-text-no-vertices") << QString() << Pairs();
    QTest::newRow("single-number-skipped") << QStringLiteral("5|6/7") << Pairs{{6, 7}};
    QTest::newRow("surrounding-white-space-accepted") << QStringLiteral(" 1.5 / -2 ") << Pairs{{1.5, -2}};
    // The exponent form must be readable because polyString writes it for large and small numbers.
    // Here the first number becomes 1234570.
    QTest::newRow("exponent-form") << QStringLiteral("1.23457e+06/1e-07") << Pairs{{1234570, 1e-07}};
    // The decimal sign is a point whatever the locale. "1,5" is no number, so the whole part is
    // dropped, including its valid tilt of 2.
    QTest::newRow("comma-decimal-is-no-number") << QStringLiteral("1,5/2") << Pairs();
    QTest::newRow("trailing-separator") << QStringLiteral("1/2|") << Pairs{{1, 2}};
    QTest::newRow("nothing-well-formed") << QStringLiteral("a/b|/|") << Pairs();
}

// The text carries just pan and tilt, so the parser has to fill in the rest: each vertex is
// expected with a fov of 70 and a w of 0.
void TstElementViews::parsePolyString()
{
    QFETCH(QString, text);
    QFETCH(Pairs, expected);
    const FhPanoramaVertexList vertices = HlvConfigPanoramaPolyHotspot::parsePolyString(text);
    QCOMPARE(pairsOf(vertices), expected);
    for (const FhPanoramaVertexSPtr &v : vertices) {
        QCOMPARE(v->fov, 70.0);
        QCOMPARE(v->w, 0.0);
    }
}

void TstElementViews::polyString_data()
{
    QTest::addColumn<Pairs>("vertices");
    QTest::addColumn<QString>("expected");
    // Numbers keep six significant digits, so 1234567.8 is written as 1.23457e+06 and 0.0000001 as
    // 1e-07. Writing a polygon and parsing it again can therefore move a vertex slightly.
    QTest::newRow("six-significant-digits") << Pairs{{0.5, -1}, {1234567.8, 0.0000001}}
                                            << QStringLiteral("0.5/-1|1.23457e+06/1e-07");
    QTest::newRow("no-vertices-empty-text") << Pairs() << QString();
    QTest::newRow("one-vertex-no-separator") << Pairs{{10, -5}} << QStringLiteral("10/-5");
    QTest::newRow("three-vertices") << Pairs{{10, -5}, {20.5, -5}, {20.5, 7.25}}
                                    << QStringLiteral("10/-5|20.5/-5|20.5/7.25");
}

// The opposite direction to parsePolyString, from vertices to text. The separator stands between
// vertices, so one vertex has none and an empty list gives an empty text.
void TstElementViews::polyString()
{
    QFETCH(Pairs, vertices);
    QFETCH(QString, expected);
    FhPanoramaVertexList list;
    for (const auto &p : vertices) {
        auto v = makePanoramaVertex(p.first, p.second);
        v->fov = 12;   // only pan and tilt are written
        list.append(v);
    }
    const QString text = HlvConfigPanoramaPolyHotspot::polyString(list);
    QCOMPARE(text, expected);
}

// Vertices can come from the polystring text or from vertex children. The rows show which source
// is used: the children serve as a fallback when the text is missing or empty.
void TstElementViews::polygonVertices_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<Pairs>("expected");
    // The second vertex lacks a tilt and the third a pan. What is missing reads 0, so they become
    // (2, 0) and (0, 3) instead of being skipped.
    const QString vertices = QStringLiteral("<vertex><pan>1</pan><tilt>-1</tilt></vertex>"
                                            "<vertex><pan>2</pan></vertex><vertex><tilt>3</tilt></vertex>");
    QTest::newRow("empty-text-uses-vertex-children")
        << QStringLiteral("<polygon>%1</polygon>").arg(vertices) << Pairs{{1, -1}, {2, 0}, {0, 3}};
    QTest::newRow("empty-element-uses-vertex-children")
        << QStringLiteral("<polygon><polystring/>%1</polygon>").arg(vertices) << Pairs{{1, -1}, {2, 0}, {0, 3}};
    QTest::newRow("text-wins-over-children")
        << QStringLiteral("<polygon><polystring>1/2|3/4</polystring>%1</polygon>").arg(vertices)
        << Pairs{{1, 2}, {3, 4}};
    // The choice depends on whether there is text, not on whether it parses. "x" is text without a
    // valid pair, so the polygon has no vertices even though children are present.
    QTest::newRow("text-without-well-formed-part-has-none")
        << QStringLiteral("<polygon><polystring>x</polystring>%1</polygon>").arg(vertices) << Pairs();
    QTest::newRow("nothing") << QStringLiteral("<polygon/>") << Pairs();
}

// Reads the vertices through the indexed accessors, and also one place past the end and at -1, so
// that a caller with a bad index gets 0.
void TstElementViews::polygonVertices()
{
    QFETCH(QString, xml);
    QFETCH(Pairs, expected);
    auto e = parseElement(xml);
    HlvConfigPanoramaPolyHotspot polygon(e->root);
    QCOMPARE(polygon.vertexCount(), int(expected.size()));
    Pairs actual;
    for (int i = 0; i < polygon.vertexCount(); ++i)
        actual.append({polygon.vertexPan(i), polygon.vertexTilt(i)});
    QCOMPARE(actual, expected);
    // Indexes outside read 0.
    QCOMPARE(polygon.vertexPan(polygon.vertexCount()), 0.0);
    QCOMPARE(polygon.vertexTilt(polygon.vertexCount()), 0.0);
    QCOMPARE(polygon.vertexPan(-1), 0.0);
}

// The text is parsed at the first question about vertices, and the result is kept by the view.
// After a change of the text, a new view on the same element is needed to see the new vertices.
void TstElementViews::polygonCacheIsKept()
{
    auto e = parseElement(QStringLiteral("<polygon><polystring>1/2|3/4</polystring></polygon>"));
    HlvConfigPanoramaPolyHotspot polygon(e->root);
    // Has to come before vertexCount, because that call fills the cache.
    QVERIFY(polygon.cachedVertices().isEmpty());
    QCOMPARE(polygon.vertexCount(), 2);
    QCOMPARE(polygon.cachedVertices().size(), 2);

    // A new text changes the element, not the vertices this view parsed.
    polygon.setPolyString(QStringLiteral("5/6"));
    // Still the old pairs 1/2 and 3/4, which is why the pan at index 1 is 3.
    QCOMPARE(polygon.vertexCount(), 2);
    QCOMPARE(polygon.vertexPan(1), 3.0);
    // This view has not parsed anything yet, so it finds "5/6". That also proves that
    // setPolyString did reach the element.
    HlvConfigPanoramaPolyHotspot fresh(e->root);
    QCOMPARE(fresh.vertexCount(), 1);
    QCOMPARE(fresh.vertexPan(0), 5.0);
}

// The default depends on the id: 1 for exactly "_background" and -1 for another or missing id. A
// stored number takes precedence over both.
void TstElementViews::nodeChangeKeep_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("expected");
    QTest::newRow("background-id-defaults-to-keep")
        << QStringLiteral("<sound><id>_background</id></sound>") << 1;
    QTest::newRow("other-id-defaults-to-minus-one") << QStringLiteral("<sound><id>snd1</id></sound>") << -1;
    QTest::newRow("no-id-defaults-to-minus-one") << QStringLiteral("<sound/>") << -1;
    QTest::newRow("id-compared-exactly") << QStringLiteral("<sound><id>_Background</id></sound>") << -1;
    // The stored 0 differs from both defaults, so the result can come from the element alone.
    QTest::newRow("stored-value-wins")
        << QStringLiteral("<sound><id>_background</id><nodechangekeep>0</nodechangekeep></sound>") << 0;
    // An empty element counts like a missing one, so the background default of 1 applies.
    QTest::newRow("empty-value-reads-default")
        << QStringLiteral("<sound><id>_background</id><nodechangekeep/></sound>") << 1;
}

void TstElementViews::nodeChangeKeep()
{
    QFETCH(QString, xml);
    QFETCH(int, expected);
    auto e = parseElement(xml);
    HlvConfigPanoramaSoundItem item(e->root);
    QCOMPARE(item.nodeChangeKeep(), expected);
}

// Follows the two lists of alternative files, plain and URL-safe, through reading, adding and
// removal, and checks the view objects as well as the elements in the document.
void TstElementViews::altFiles()
{
    auto e = parseElement(QStringLiteral("<sound><altfile><filename>a.ogg</filename></altfile>"
                                         "<urlsafealtfile><filename>a_1.ogg</filename></urlsafealtfile></sound>"));
    HlvConfigPanoramaSoundItem item(e->root);
    // The default of nodeChangeKeep follows the id as it changes.
    QCOMPARE(item.nodeChangeKeep(), -1);
    // Nothing is stored for nodeChangeKeep, so the new answer shows that the default is worked out
    // at each read and not fixed when the view is built.
    item.setId(HlvConfigPanoramaSoundItem::BackgroundSoundId);
    QCOMPARE(item.nodeChangeKeep(), 1);

    QCOMPARE(item.altFileName(0), QStringLiteral("a.ogg"));
    QCOMPARE(item.urlSafeAltFileName(0), QStringLiteral("a_1.ogg"));
    // An index past the end reads as an empty text.
    QCOMPARE(item.altFileName(1), QString());
    item.addAltFile(QStringLiteral("b.ogg"));
    item.addUrlSafeAltFile(QString());   // an empty name writes no filename
    QCOMPARE(item.altFileName(1), QStringLiteral("b.ogg"));
    QCOMPARE(item.urlSafeAltFiles().size(), 2);
    // The entry is there although it has no filename, so the list has grown to two. existingChild
    // is used for the look because it does not create the element it is asked for.
    QVERIFY(item.urlSafeAltFiles().at(1)->existingChild("filename").isNull());

    // A QPointer turns null when its object is destroyed. It shows below that the entry's view is
    // deleted during removeAllAltFiles and not at some later time, so pointers to entries must not
    // be used after that call.
    QPointer<HlvConfigPanoramaAltFile> added = item.altFiles().at(1);
    // Empties both lists, the URL-safe one included, and takes their elements out of the document.
    item.removeAllAltFiles();
    QVERIFY(item.altFiles().isEmpty());
    QVERIFY(item.urlSafeAltFiles().isEmpty());
    QVERIFY(added.isNull());
    QVERIFY(e->root.firstChildElement(QStringLiteral("altfile")).isNull());
    QVERIFY(e->root.firstChildElement(QStringLiteral("urlsafealtfile")).isNull());
    // The fixed children stay.
    QVERIFY(!e->root.firstChildElement(QStringLiteral("position")).isNull());
    // Neither position nor videorect was in the parsed text, so they were added to the element
    // through the view.
    QVERIFY(!e->root.firstChildElement(QStringLiteral("videorect")).isNull());
}

// The two fallbacks differ: a missing or unknown property type reads 0, userdata, and a missing or
// unknown value type reads 1, number.
void TstElementViews::customPropertyTypes_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<int>("valueType");
    QTest::newRow("missing-read-userdata-and-number") << QStringLiteral("<customproperty/>") << 0 << 1;
    QTest::newRow("animation-and-boolean")
        << QStringLiteral("<customproperty><propertytype>animation</propertytype><type>boolean</type>"
                          "</customproperty>")
        << 2 << 2;
    QTest::newRow("unknown-words-read-fallbacks")
        << QStringLiteral("<customproperty><propertytype>node</propertytype><type>color</type></customproperty>")
        << 0 << 1;
    // "hotspot" must be looked up among the value types, where it is 3. The property type table
    // would give 1.
    QTest::newRow("none-and-hotspot")
        << QStringLiteral("<customproperty><propertytype>none</propertytype><type>hotspot</type></customproperty>")
        << 3 << 3;
    QTest::newRow("empty-texts-are-no-keywords")
        << QStringLiteral("<customproperty><propertytype/><type/></customproperty>") << 0 << 1;
}

// Depends on the lookup functions that initTestCase installs, since the words are those of the
// skin tables.
void TstElementViews::customPropertyTypes()
{
    QFETCH(QString, xml);
    QFETCH(int, propertyType);
    QFETCH(int, valueType);
    auto e = parseElement(xml);
    HlvConfigPanoramaCustomProperty property(e->root);
    QCOMPARE(property.propertyType(), propertyType);
    QCOMPARE(property.valueType(), valueType);
}

// Lookups by id and by name, with duplicates and with entries that lack the searched text. The
// first match in document order is returned, case counts, and no match gives a null pointer.
void TstElementViews::lookups()
{
    auto e = parseElement(QStringLiteral(
        "<hotspots><hotspot><id>a</id><customprops><custompropvalue><variablename>p</variablename>"
        "<propvalue>1</propvalue></custompropvalue><custompropvalue><variablename>p</variablename>"
        "<propvalue>2</propvalue></custompropvalue><custompropvalue/></customprops></hotspot>"
        "<hotspot><id>b</id></hotspot><hotspot/><hotspot><id>b</id></hotspot></hotspots>"));
    HlvConfigPanoramaHotspots hotspots(e->root);
    const auto &items = hotspots.hotspotItems();
    QCOMPARE(items.size(), 4);
    // Both the second and the fourth hotspot have the id "b", and the earlier one is returned.
    QCOMPARE(hotspots.hotspotWithId(QStringLiteral("b")), items.at(1));
    QCOMPARE(hotspots.hotspotWithId(QString()), items.at(2));   // a missing id compares as ""
    QVERIFY(!hotspots.hotspotWithId(QStringLiteral("B")));

    HlvConfigPanoramaCustomPropsValues *values = items.at(0)->customProps();
    QCOMPARE(values->values().size(), 3);
    // Two values are named "p", and the one that stands first, with the value 1, is found.
    QCOMPARE(values->valueByName(QStringLiteral("p"))->propValue(), QStringLiteral("1"));
    // The third value has no name at all, and an empty search text finds it, as with the hotspot
    // ids.
    QCOMPARE(values->valueByName(QString()), values->values().at(2));
    QVERIFY(!values->valueByName(QStringLiteral("P")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstElementViews)
#include "tst_elementviews.moc"

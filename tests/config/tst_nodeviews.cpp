// Node views: the node itself, its input, viewing parameters and their limit
// views, user data and the project settings.

#include "domfixture.h"
#include "fhenumtables.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "viewpropertyroundtrip.h"

#include <QDomDocument>
#include <QLocale>
#include <QMetaProperty>
#include <QSet>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace ViewRoundTrip;

namespace {

// Maps a class name, as the data rows spell it, to a function that makes that view over an
// element. The tests look views up by name, so every class named in a row has to be registered
// here: QHash::value returns a default-constructed Factory for a name it does not know.
const QHash<QString, Factory> &factories()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and each row reuses the same map.
    static const QHash<QString, Factory> map = {
        {QStringLiteral("HlvConfigPanorama"), make<HlvConfigPanorama>()},
        {QStringLiteral("HlvConfigPanoramaInput"), make<HlvConfigPanoramaInput>()},
        {QStringLiteral("HlvConfigPanoramaAltFile"), make<HlvConfigPanoramaAltFile>()},
        {QStringLiteral("HlvConfigPanoramaViewingparameter"), make<HlvConfigPanoramaViewingparameter>()},
        {QStringLiteral("HlvConfigMinMaxDefault"), make<HlvConfigMinMaxDefault>()},
        {QStringLiteral("HlvConfigFovMinMaxDefault"), make<HlvConfigFovMinMaxDefault>()},
        {QStringLiteral("HlvConfigPanoramaPosition"), make<HlvConfigPanoramaPosition>()},
        {QStringLiteral("HlvConfigPanoramaPositionFlyIn"), make<HlvConfigPanoramaPositionFlyIn>()},
        {QStringLiteral("HlvConfigPanoramaUserdata"), make<HlvConfigPanoramaUserdata>()},
        {QStringLiteral("HlvConfigPanoramaProjectSettings"), make<HlvConfigPanoramaProjectSettings>()},
    };
    return map;
}

using DomFixture::compact;
using DomFixture::Element;
using DomFixture::itemWith;
using DomFixture::parseElement;

// Whole seconds on purpose: the stored form has no fraction, so a time with milliseconds could not
// compare equal after being read back. The text below is the same local time, 6 May 2024, 7:08:09,
// without a zone suffix.
const QDateTime someTime = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
const QString someTimeText = QStringLiteral("2024-05-06T07:08:09");

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot with the same name plus
// _data, once per row, so the two names must stay in step. Each test builds its own document; the
// tests share only the enum tables and the factory map. Most tests write through a view and then
// look at the element text as well, which separates what the view remembers from what is stored.
class TstNodeViews : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before any other, so the tables are in place before a view
    // turns a keyword such as equi into its code 1.
    void initTestCase() { initEnumTables(); }

    void roundTrip_data();
    // Runs once per row of roundTrip_data(); the row names the class and the map supplies the
    // function that creates it.
    void roundTrip() { check(factories()); }

    void propertyOrder_data();
    void propertyOrder();

    void enumReading_data();
    void enumReading();

    void inputType_data();
    void inputType();
    void setInputTypeOutOfRangeWritesNothing();
    void cubeFaces_data();
    void cubeFaces();
    void altVideos();

    void limitDefaults_data();
    void limitDefaults();
    void maxForProjection_data();
    void maxForProjection();

    void tags_data();
    void tags();
    void addTag();
    void cachedTitle();
    void clearUserdata();

    void objectProperties();
    void panNorthThroughItsOwner();
    void hotspotInvokables();
    void madeElementsShareTheirTagText_data();
    void madeElementsShareTheirTagText();
};

// A row gives the class, the property, the element name, the value read while the element is
// missing, the value to write and the text this must leave in the element. A last argument is
// given where the value read back differs from the one written, because rounding or clean-up
// changed it.
void TstNodeViews::roundTrip_data()
{
    // The columns have to exist before the first row is added, as Qt Test checks each row against
    // them.
    addColumns();
    // Two timestamps read as this moment when their element is missing, whereas captureDateTime
    // further down reads as an invalid QDateTime. The two kinds of missing date must not be mixed
    // up.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
    const char *p = "HlvConfigPanorama";
    row(p, "id", "id", QString(), QStringLiteral("node7"), QStringLiteral("node7"));

    const char *in = "HlvConfigPanoramaInput";
    row(in, "filename", "filename", QString(), QStringLiteral("a.jpg"), QStringLiteral("a.jpg"));
    row(in, "filenameFront", "filenamefront", QString(), QStringLiteral("f.jpg"), QStringLiteral("f.jpg"));
    row(in, "filenameRight", "filenameright", QString(), QStringLiteral("r.jpg"), QStringLiteral("r.jpg"));
    row(in, "filenameBack", "filenameback", QString(), QStringLiteral("b.jpg"), QStringLiteral("b.jpg"));
    row(in, "filenameLeft", "filenameleft", QString(), QStringLiteral("l.jpg"), QStringLiteral("l.jpg"));
    row(in, "filenameTop", "filenametop", QString(), QStringLiteral("t.jpg"), QStringLiteral("t.jpg"));
    row(in, "filenameBottom", "filenamebottom", QString(), QStringLiteral("d.jpg"), QStringLiteral("d.jpg"));
    // The default is true here, so the row writes false; writing true could not be told apart from
    // reading the default. The same holds for startOnLoad and scaleToFit.
    row(in, "stereoLR", "stereolr", true, false, QStringLiteral("0"));
    // Doubles are stored with six significant digits: 123.456789 becomes 123.457, and that shorter
    // number is what a later read returns. Hence the extra argument.
    row(in, "hFov", "hfov", 360.0, 123.456789, QStringLiteral("123.457"), 123.457);
    row(in, "width", "width", 0, 8000, QStringLiteral("8000"));
    row(in, "height", "height", 0, 4000, QStringLiteral("4000"));
    row(in, "tileSize", "tilesize", 0, 512, QStringLiteral("512"));
    row(in, "levelPitch", "levelpitch", 0.0, -1.5, QStringLiteral("-1.5"));
    row(in, "levelRoll", "levelroll", 0.0, 2.25, QStringLiteral("2.25"));
    row(in, "levelTimestamp", "leveltimestamp", epoch, someTime, someTimeText);
    row(in, "videoFile", "videofile", QString(), QStringLiteral("v.mp4"), QStringLiteral("v.mp4"));
    row(in, "urlSafeVideoFile", "urlsafevideofile", QString(), QStringLiteral("v_1.mp4"), QStringLiteral("v_1.mp4"));
    // Default and written value are both 1, so this row mainly proves the stored keyword. That
    // other keywords are read properly is covered by enumReading().
    row(in, "videoType", "videotype", 1, 1, QStringLiteral("equi"));
    row(in, "videoLevel", "videolevel", 1.0, 0.5, QStringLiteral("0.5"));
    row(in, "startOnLoad", "startonload", true, false, QStringLiteral("0"));
    row(in, "startMutedMobile", "startmutedmobile", false, true, QStringLiteral("1"));
    row(in, "nextNodeId", "nextnodeid", QString(), QStringLiteral("node2"), QStringLiteral("node2"));
    row(in, "targetView", "targetview", QString(), QStringLiteral("10/20/90"), QStringLiteral("10/20/90"));

    row("HlvConfigPanoramaAltFile", "filename", "filename", QString(), QStringLiteral("alt.webm"),
        QStringLiteral("alt.webm"));

    const char *vp = "HlvConfigPanoramaViewingparameter";
    row(vp, "defaultViewTimestamp", "defaultviewtimestamp", epoch, someTime, someTimeText);
    row(vp, "projection", "projection", 4, 9, QStringLiteral("stereo"));
    // Unlike projection, which falls back to 4, this one reads 9 when nothing is stored. The
    // written value equals the default again, so the stored text is what counts.
    row(vp, "flyInProjection", "flyinprojection", 9, 9, QStringLiteral("stereo"));
    row(vp, "scaleToFit", "scaletofit", true, false, QStringLiteral("0"));

    // Alone, a limit view has no defaults of its own (0 until its owner sets them).
    const char *mm = "HlvConfigMinMaxDefault";
    row(mm, "minimum", "min", 0.0, -45.0, QStringLiteral("-45"));
    row(mm, "maximum", "max", 0.0, 45.0, QStringLiteral("45"));
    row(mm, "start", "start", 0.0, 0.1, QStringLiteral("0.1"));

    const char *fov = "HlvConfigFovMinMaxDefault";
    row(fov, "minimum", "min", 0.0, 10.0, QStringLiteral("10"));
    row(fov, "maximum", "max", 0.0, 120.0, QStringLiteral("120"));
    row(fov, "start", "start", 0.0, 90.0, QStringLiteral("90"));
    // The four values from here on have defaults even without an owner (2, 1, 330 and 360), in
    // contrast to the three plain limits above, which start at 0.
    row(fov, "minimumPixels", "minpixels", 2.0, 1.5, QStringLiteral("1.5"));
    row(fov, "fovMinUnit", "minunit", 1, 0, QStringLiteral("degrees"));
    row(fov, "maxFovStereographic", "maxfovstereographic", 330.0, 300.0, QStringLiteral("300"));
    // Large numbers switch to exponent form: six digits of 1234567 give 1.23457e+06, which reads
    // back as 1234570.
    row(fov, "maxFovFisheye", "maxfovfisheye", 360.0, 1234567.0, QStringLiteral("1.23457e+06"), 1234570.0);

    const char *pos = "HlvConfigPanoramaPosition";
    row(pos, "pan", "pan", 0.0, 181.5, QStringLiteral("181.5"));
    row(pos, "tilt", "tilt", 0.0, -12.0, QStringLiteral("-12"));
    // Small numbers use the exponent form too, but 1e-05 has a single digit and loses nothing, so
    // no separate read-back value is needed.
    row(pos, "fov", "fov", 100.0, 0.00001, QStringLiteral("1e-05"));

    const char *fly = "HlvConfigPanoramaPositionFlyIn";
    row(fly, "pan", "pan", 0.0, 30.0, QStringLiteral("30"));
    // Writing 0 has to be stored as the text 0. If it were treated like a missing element, the
    // next read would return the default of -90.
    row(fly, "tilt", "tilt", -90.0, 0.0, QStringLiteral("0"));
    row(fly, "fov", "fov", 170.0, 120.0, QStringLiteral("120"));

    const char *ud = "HlvConfigPanoramaUserdata";
    row(ud, "title", "title", QString(), QStringLiteral("Hall"), QStringLiteral("Hall"));
    row(ud, "description", "description", QString(), QStringLiteral("d"), QStringLiteral("d"));
    row(ud, "author", "author", QString(), QStringLiteral("me"), QStringLiteral("me"));
    // This field is free text despite its name: spring is accepted and kept as it stands. The real
    // date is captureDateTime, which takes a QDateTime.
    row(ud, "dateTime", "datetime", QString(), QStringLiteral("spring"), QStringLiteral("spring"));
    row(ud, "copyright", "copyright", QString(), QStringLiteral("(c)"), QStringLiteral("(c)"));
    row(ud, "source", "source", QString(), QStringLiteral("cam"), QStringLiteral("cam"));
    row(ud, "information", "information", QString(), QStringLiteral("i"), QStringLiteral("i"));
    row(ud, "comment", "comment", QString(), QStringLiteral("c"), QStringLiteral("c"));
    row(ud, "latitude", "latitude", QString(), QStringLiteral("47.1"), QStringLiteral("47.1"));
    row(ud, "longitude", "longitude", QString(), QStringLiteral("9.5"), QStringLiteral("9.5"));
    // With no element the altitude reads -10000, so 0 remains usable as an ordinary altitude.
    row(ud, "altitude", "altitude", -10000.0, 412.5, QStringLiteral("412.5"));
    row(ud, "customNodeId", "customnodeid", QString(), QStringLiteral("lobby"), QStringLiteral("lobby"));
    // Empty parts and repeats are dropped on writing, the first occurrence keeping its place: b,
    // empty, a, b becomes b|a. Both the stored text and the value read back are the shortened
    // form.
    row(ud, "tags", "tags", QString(), QStringLiteral("b||a|b"), QStringLiteral("b|a"), QStringLiteral("b|a"));
    row(ud, "captureDateTime", "capturedatetime", QDateTime(), someTime, someTimeText);
    row(ud, "useAltitude", "usealtitude", false, true, QStringLiteral("1"));
    row(ud, "mutedTags", "mutedtags", QString(), QStringLiteral("x|y"), QStringLiteral("x|y"));
    const QVariantMap textMap{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}};
    // The expected text is the two values run together, 1 then 2, in the key order a QVariantMap
    // keeps. The keys do not show up in it, so this text alone cannot prove them.
    row(ud, "exportAutoTags", "exportautotags", QVariantMap(), textMap, QStringLiteral("12"));
    row(ud, "tagColors", "tagcolors", QVariantMap(), textMap, QStringLiteral("12"));
    const QVariantMap symbols{{QStringLiteral("a"), 5}};
    // The expected text comes from the encoder itself, so the row tests how the map is stored and
    // stays valid if the encoding of a single value changes.
    row(ud, "tagSymbols", "tagsymbols", QVariantMap(), symbols, FhConfigNode::encodeBase64Variant(5));

    const char *ps = "HlvConfigPanoramaProjectSettings";
    // The default depends on the machine running the test: the system locale name with a hyphen
    // for the underscore, so en_US becomes en-US. It is computed here for that reason and cannot
    // be a fixed string.
    row(ps, "language", "language", QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')),
        QStringLiteral("de-CH"), QStringLiteral("de-CH"));
    row(ps, "translationsPath", "translationspath", QStringLiteral("translations"), QStringLiteral("lang"),
        QStringLiteral("lang"));
    row(ps, "translationsAvailable", "translationsavailable", QVariantMap(), textMap, QStringLiteral("12"));
    row(ps, "translationsNames", "translationsnames", QVariantMap(), textMap, QStringLiteral("12"));
    row(ps, "translationsEnabled", "translationsenabled", QVariantMap(), textMap, QStringLiteral("12"));
    row(ps, "useNodeAltitude", "usenodealtitude", false, true, QStringLiteral("1"));
    row(ps, "fovMode", "fovmode", 2, 3, QStringLiteral("nax"));
}

// Lists the properties of each class in the expected order, separated by spaces. Adding, renaming
// or moving a property means changing its row here too. The pan, tilt and fov limits of the
// viewing parameters are not in the list; other tests reach them through methods.
void TstNodeViews::propertyOrder_data()
{
    addOrderColumns();
    orderRow("HlvConfigPanorama", "id userdata input viewingparameter");
    orderRow("HlvConfigPanoramaInput",
        "filename filenameFront filenameRight filenameBack filenameLeft filenameTop filenameBottom stereoLR hFov "
        "width height tileSize levelPitch levelRoll levelTimestamp videoFile urlSafeVideoFile videoType "
        "videoLevel startOnLoad startMutedMobile nextNodeId targetView");
    orderRow("HlvConfigPanoramaAltFile", "filename");
    orderRow("HlvConfigPanoramaViewingparameter", "defaultViewTimestamp projection flyInProjection scaleToFit");
    orderRow("HlvConfigMinMaxDefault", "minimum maximum start");
    // The first three names are those of the plain limit view and the rest are its own, because a
    // Qt meta-object lists inherited properties before those of the derived class.
    orderRow("HlvConfigFovMinMaxDefault",
        "minimum maximum start minimumPixels fovMinUnit maxFovStereographic maxFovFisheye");
    orderRow("HlvConfigPanoramaPosition", "pan tilt fov");
    orderRow("HlvConfigPanoramaPositionFlyIn", "pan tilt fov");
    orderRow("HlvConfigPanoramaUserdata",
        "title description author dateTime copyright source information comment latitude longitude altitude "
        "customNodeId tags captureDateTime useAltitude mutedTags exportAutoTags tagColors tagSymbols");
    orderRow("HlvConfigPanoramaProjectSettings",
        "userdata language translationsPath translationsAvailable translationsNames translationsEnabled "
        "useNodeAltitude fovMode");
}

void TstNodeViews::propertyOrder()
{
    checkOrder(factories());
}

// Covers what a stored keyword reads as, including the cases the round trip cannot produce: a
// missing element, an empty one and text that is no keyword. Each property has its own fallback
// code, 1, 4, 9 or 2 in these rows.
void TstNodeViews::enumReading_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");   // null: no element
    QTest::addColumn<int>("expected");
    auto add = [](const char *name, const char *cls, const char *prop, const char *key, const char *text, int v) {
        // A null pointer must stay a null QString, since that means no element, while an empty
        // literal becomes an empty but non-null string and so an element without text. Passing
        // both through fromLatin1 alone would hide that difference from the reader.
        QTest::newRow(name) << QString::fromLatin1(cls) << QByteArray(prop) << QString::fromLatin1(key)
                            << (text ? QString::fromLatin1(text) : QString()) << v;
    };
    const char *in = "HlvConfigPanoramaInput";
    const char *vp = "HlvConfigPanoramaViewingparameter";
    const char *ps = "HlvConfigPanoramaProjectSettings";
    add("videotype-missing-reads-equi", in, "videoType", "videotype", nullptr, 1);
    // The word is a keyword for the input type, where it means 2, but not for the video type. Here
    // it reads 1 only because that is the fallback.
    add("videotype-default-text-is-no-keyword", in, "videoType", "videotype", "equirectangular", 1);
    add("videotype-keyword-cylinder", in, "videoType", "videotype", "cylinder", 8);
    add("projection-missing-reads-rectilinear", vp, "projection", "projection", nullptr, 4);
    // Keywords are compared with their case: stereo is code 9, but Stereo is unknown and falls
    // back to 4.
    add("projection-unknown-reads-fallback", vp, "projection", "projection", "Stereo", 4);
    add("flyinprojection-missing-reads-stereo", vp, "flyInProjection", "flyinprojection", nullptr, 9);
    add("flyinprojection-empty-reads-fallback", vp, "flyInProjection", "flyinprojection", "", 9);
    add("flyinprojection-keyword-equi", vp, "flyInProjection", "flyinprojection", "equi", 1);
    add("fovmode-missing-reads-diagonal", ps, "fovMode", "fovmode", nullptr, 2);
    add("fovmode-nax-reads-max", ps, "fovMode", "fovmode", "nax", 3);
    // The keyword for code 3 is nax, so max is unknown and gives the fallback 2. Changing the
    // spelling in the table would alter how existing settings with nax are read.
    add("fovmode-max-spelled-with-m-is-no-keyword", ps, "fovMode", "fovmode", "max", 2);
    add("fovmode-vertical", ps, "fovMode", "fovmode", "vertical", 0);
    add("minunit-missing-reads-pixels", "HlvConfigFovMinMaxDefault", "fovMinUnit", "minunit", nullptr, 1);
    add("minunit-degrees", "HlvConfigFovMinMaxDefault", "fovMinUnit", "minunit", "degrees", 0);
}

void TstNodeViews::enumReading()
{
    QFETCH(QString, className);
    QFETCH(QByteArray, property);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, expected);
    // A null text leaves the element out, which is how the missing rows reach the default.
    auto e = itemWith(key, text);
    // The view is declared after the document it looks at, so it is destroyed first.
    std::unique_ptr<FhConfigNode> view(factories().value(className)(e->root));
    // An unknown property name would give an invalid variant, which toInt() turns into 0. The rows
    // that expect a nonzero code therefore also show that the property exists.
    QCOMPARE(view->property(property.constData()).toInt(), expected);
}

void TstNodeViews::inputType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing-reads-auto") << QString() << 1;
    // Built from an empty literal so that it is empty but not null: the element exists without
    // text, unlike in the row above, and both must read as 1.
    QTest::newRow("empty-reads-auto") << QString("") << 1;
    QTest::newRow("unknown-reads-auto") << QStringLiteral("unknown") << 1;
    QTest::newRow("cubefaces") << QStringLiteral("cubefaces") << 6;
    QTest::newRow("other-case-is-no-keyword") << QStringLiteral("CubeFaces") << 1;
    QTest::newRow("white-space-is-not-trimmed") << QStringLiteral(" flat") << 1;
    QTest::newRow("equirectangular") << QStringLiteral("equirectangular") << 2;
    // Code 10 is the highest one, which is why the loop in inputType() ends there and
    // setInputType(11) is the first value refused.
    QTest::newRow("tee-last-code") << QStringLiteral("tee") << 10;
}

void TstNodeViews::inputType()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // The type has no row in the property lists, so its reading and writing are tested through the
    // methods.
    auto e = itemWith(QStringLiteral("type"), text);
    HlvConfigPanoramaInput input(e->root);
    QCOMPARE(int(input.inputType()), expected);

    // Every code written reads back as itself, except 0 which reads as auto.
    for (int code = 0; code <= 10; ++code) {
        // Each pass overwrites the text left by the one before, so a code that failed to store
        // would show up as the previous code.
        input.setInputType(code);
        QCOMPARE(int(input.inputType()), code == 0 ? 1 : code);
    }
    // The loop ended with 10, so the element must now hold the keyword of that code and not a
    // number.
    QCOMPARE(input.getString("type"), QStringLiteral("tee"));
}

void TstNodeViews::setInputTypeOutOfRangeWritesNothing()
{
    // Starts from a valid keyword, code 7, so that a refused write is visible: both the text and
    // the code must survive. The values 11 and -1 lie just outside the range 0 to 10 at either
    // end.
    auto e = itemWith(QStringLiteral("type"), QStringLiteral("strip"));
    HlvConfigPanoramaInput input(e->root);
    input.setInputType(11);
    input.setInputType(-1);
    QCOMPARE(input.getString("type"), QStringLiteral("strip"));
    QCOMPARE(int(input.inputType()), 7);

    // The same refusal with no element present: the setter has to check the range before it
    // creates the child, or an empty type element would be left behind.
    auto empty = itemWith(QStringLiteral("type"), QString());
    HlvConfigPanoramaInput none(empty->root);
    none.setInputType(11);
    QVERIFY(none.existingChild("type").isNull());
}

void TstNodeViews::cubeFaces_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("key");   // empty: out of range
    QTest::newRow("front") << 0 << QStringLiteral("filenamefront");
    QTest::newRow("right") << 1 << QStringLiteral("filenameright");
    QTest::newRow("back") << 2 << QStringLiteral("filenameback");
    QTest::newRow("left") << 3 << QStringLiteral("filenameleft");
    QTest::newRow("top") << 4 << QStringLiteral("filenametop");
    QTest::newRow("bottom") << 5 << QStringLiteral("filenamebottom");
    QTest::newRow("six-is-illegal") << 6 << QString();
    QTest::newRow("negative-is-illegal") << -1 << QString();
}

// An empty key marks a face outside 0 to 5, for which both reading and writing must throw. For a
// valid face the test writes by number and reads by element name, which pins the number to the
// element.
void TstNodeViews::cubeFaces()
{
    QFETCH(int, face);
    QFETCH(QString, key);
    auto e = itemWith(QStringLiteral("filename"), QStringLiteral("single.jpg"));
    HlvConfigPanoramaInput input(e->root);
    // Taken after the view was created, so that only changes made by the two refused calls can
    // show up in the comparison.
    const QString before = e->doc.toString();
    if (key.isEmpty()) {
        // The first pass tries the getter, the second the setter; each needs its own try block
        // because the first exception would otherwise skip the second call.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    (void)input.cubeFaceFileName(face);
                else
                    input.setCubeFaceFileName(face, QStringLiteral("x.jpg"));
                // Reached only if the call above returned normally. QFAIL records the failure and
                // leaves the test function.
                QFAIL("no exception");
            } catch (const std::exception &ex) {
                QCOMPARE(QString::fromLatin1(ex.what()), QStringLiteral("Illegal cubeface!"));
            }
        }
        // The setter must throw before it touches the document, so no element for the illegal face
        // may have appeared.
        QCOMPARE(e->doc.toString(), before);
        return;
    }
    // The plain filename child holds single.jpg, yet the face reads empty: a face does not fall
    // back to the single image.
    QCOMPARE(input.cubeFaceFileName(face), QString());
    input.setCubeFaceFileName(face, QStringLiteral("face.jpg"));
    QCOMPARE(input.getString(key.toLatin1()), QStringLiteral("face.jpg"));
    QCOMPARE(input.cubeFaceFileName(face), QStringLiteral("face.jpg"));
}

// The alternative videos and their URL-safe names are two separate lists, each made of repeated
// elements. The test follows their sizes and indexes through reading, writing past the end,
// appending and removing, and compares the view's list with the elements in the document.
void TstNodeViews::altVideos()
{
    auto e = parseElement(QStringLiteral("<input><altvideo><filename>a.webm</filename></altvideo>"
                                         "<urlsafealtvideo><filename>a_1.webm</filename></urlsafealtvideo></input>"));
    HlvConfigPanoramaInput input(e->root);
    QCOMPARE(input.altVideos().size(), 1);
    QCOMPARE(input.altVideoFileName(0), QStringLiteral("a.webm"));
    QCOMPARE(input.urlSafeAltVideoFileName(0), QStringLiteral("a_1.webm"));
    // Reading past either end gives an empty string and, unlike writing, does not extend the list.
    QCOMPARE(input.altVideoFileName(1), QString());
    QCOMPARE(input.altVideoFileName(-1), QString());

    // Writing item 3 extends the list with empty items first.
    input.setAltVideoFileName(3, QStringLiteral("d.webm"));
    // One item existed; writing index 3 adds empty items 1 and 2 and then item 3, which makes
    // four.
    QCOMPARE(input.altVideos().size(), 4);
    QCOMPARE(input.altVideoFileName(1), QString());
    QCOMPARE(input.altVideoFileName(3), QStringLiteral("d.webm"));
    QCOMPARE(input.altVideoFileName(5), QString());
    QCOMPARE(countChildren(e->root, QStringLiteral("altvideo")), 4);
    // The padding items are empty elements: no filename child.
    const QDomElement second = e->root.elementsByTagName(QStringLiteral("altvideo")).at(1).toElement();
    QCOMPARE(compact(second), QStringLiteral("<altvideo/>"));

    input.addUrlSafeAltVideo(QStringLiteral("b_1.webm"));
    QCOMPARE(input.urlSafeAltVideoFileName(1), QStringLiteral("b_1.webm"));
    // The new item is a QObject child of the input, so it is deleted together with it.
    QCOMPARE(input.urlSafeAltVideos().last()->parent(), &input);

    // Removal by index detaches the element; a negative index does nothing.
    input.removeAltVideo(-1);
    QCOMPARE(input.altVideos().size(), 4);
    input.removeAltVideo(0);
    QCOMPARE(input.altVideos().size(), 3);
    // Removing item 0 moves the others down by one, so the name written at index 3 is now found at
    // index 2. Indexes held from before a removal are no longer right.
    QCOMPARE(input.altVideoFileName(2), QStringLiteral("d.webm"));
    QCOMPARE(countChildren(e->root, QStringLiteral("altvideo")), 3);
    input.removeUrlSafeAltVideo(0);
    QCOMPARE(input.urlSafeAltVideoFileName(0), QStringLiteral("b_1.webm"));

    // A fresh input over an input without alternatives.
    auto bare = itemWith(QStringLiteral("x"), QString());
    HlvConfigPanoramaInput fresh(bare->root);
    fresh.setUrlSafeAltVideoFileName(2, QStringLiteral("c.webm"));
    // The list started empty, so writing index 2 has to create elements 0, 1 and 2.
    QCOMPARE(countChildren(bare->root, QStringLiteral("urlsafealtvideo")), 3);
    QCOMPARE(fresh.urlSafeAltVideoFileName(0), QString());
    QCOMPARE(fresh.urlSafeAltVideoFileName(2), QStringLiteral("c.webm"));
}

// The defaults the viewing parameters give to their three limit views. The same kind of view reads
// 0 for all three values when it stands alone, as the round trip rows show.
void TstNodeViews::limitDefaults_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("start");
    QTest::newRow("pan") << QStringLiteral("pan") << 0.0 << 360.0 << 0.0;
    QTest::newRow("tilt") << QStringLiteral("tilt") << -90.0 << 90.0 << 0.0;
    QTest::newRow("fov") << QStringLiteral("fov") << 5.0 << 140.0 << 100.0;
}

void TstNodeViews::limitDefaults()
{
    QFETCH(QString, child);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, start);
    // With no stored limits every number read below is a default.
    auto e = itemWith(QStringLiteral("x"), QString());
    HlvConfigPanoramaViewingparameter vp(e->root);
    HlvConfigMinMaxDefault *limits = child == QLatin1String("pan")    ? vp.pan()
                                     : child == QLatin1String("tilt") ? vp.tilt()
                                                                      : vp.fov();
    QCOMPARE(limits->objectName(), child);
    QCOMPARE(limits->parent(), &vp);
    QCOMPARE(limits->minimum(), minimum);
    QCOMPARE(limits->maximum(), maximum);
    QCOMPARE(limits->start(), start);
    // Writing the default value stores it like any other value.
    limits->setMaximum(maximum);
    // A stored default is not dropped as superfluous: for pan, max holds the text for 360
    // afterwards. The expected text comes from the same encoder, so its format is not fixed here.
    QCOMPARE(limits->getString("max"), FhConfigNode::encodeDouble(maximum));

    // The fly-in start has its own defaults too, looking straight down at -90 with a field of view
    // of 170. They do not depend on the row.
    QCOMPARE(vp.flyInStart()->tilt(), -90.0);
    QCOMPARE(vp.flyInStart()->fov(), 170.0);
}

// Code 9 takes the stereographic maximum, code 12 the fisheye one, and the other codes tested take
// the general maximum. Each case is tried with defaults and with stored values.
void TstNodeViews::maxForProjection_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("expected");
    const QString bare = QStringLiteral("<viewingparameter/>");
    // The three stored numbers differ from each other and from the defaults 140, 330 and 360, so a
    // result shows exactly which value was used.
    const QString stored = QStringLiteral("<viewingparameter><fov><max>120</max><maxfovstereographic>300"
                                          "</maxfovstereographic><maxfovfisheye>270</maxfovfisheye></fov>"
                                          "</viewingparameter>");
    QTest::newRow("stereographic-default") << bare << 9 << 330.0;
    QTest::newRow("fisheye-default") << bare << 12 << 360.0;
    QTest::newRow("rectilinear-uses-general-maximum") << bare << 4 << 140.0;
    // Code 0 is no special case: it ends at the general maximum, which is 140 here because the
    // owner set that default.
    QTest::newRow("unknown-uses-general-maximum") << bare << 0 << 140.0;
    QTest::newRow("stereographic-stored") << stored << 9 << 300.0;
    QTest::newRow("fisheye-stored") << stored << 12 << 270.0;
    QTest::newRow("equi-stored-general") << stored << 1 << 120.0;
}

void TstNodeViews::maxForProjection()
{
    QFETCH(QString, xml);
    QFETCH(int, projection);
    QFETCH(double, expected);
    auto e = parseElement(xml);
    HlvConfigPanoramaViewingparameter vp(e->root);
    QCOMPARE(vp.fov()->maxForProjection(projection), expected);
}

void TstNodeViews::tags_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("stored");
    // Traced: the parts are b, empty, a and b; the empty one goes, the second b goes, and b, a
    // remain in the order of first appearance.
    QTest::newRow("duplicates-and-empty-parts-dropped")
        << QStringLiteral("b||a|b") << QStringList{"b", "a"} << QStringLiteral("b|a");
    QTest::newRow("case-sensitive-distinct") << QStringLiteral("a|A") << QStringList{"a", "A"} << QStringLiteral("a|A");
    QTest::newRow("white-space-kept") << QStringLiteral(" a|a") << QStringList{" a", "a"} << QStringLiteral(" a|a");
    // Two separators enclose only empty parts, so the list is empty and so is the stored text.
    QTest::newRow("only-separators") << QStringLiteral("||") << QStringList() << QString("");
    QTest::newRow("empty-text-empties") << QString("") << QStringList() << QString("");
}

void TstNodeViews::tags()
{
    QFETCH(QString, written);
    QFETCH(QStringList, list);
    QFETCH(QString, stored);
    auto e = itemWith(QStringLiteral("tags"), QStringLiteral("old|tags"));
    HlvConfigPanoramaUserdata ud(e->root);
    // Reads the old tags first, so the view already holds a list that setTags() then has to
    // replace rather than add to.
    QCOMPARE(ud.tagList(), (QStringList{"old", "tags"}));
    ud.setTags(written);
    QCOMPARE(ud.tagList(), list);
    QCOMPARE(ud.tags(), stored);
    QCOMPARE(ud.getString("tags"), stored);
    // hasTag compares exactly, against the cached list.
    for (const QString &t : {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral(" a"), QStringLiteral("b"),
                             QStringLiteral("old")})
        QCOMPARE(ud.hasTag(t), list.contains(t));
}

void TstNodeViews::addTag()
{
    auto e = itemWith(QStringLiteral("x"), QString());
    HlvConfigPanoramaUserdata ud(e->root);
    // An empty tag is ignored before anything is written, so not even an empty tags element
    // appears.
    ud.addTag(QString());
    QVERIFY(ud.existingChild("tags").isNull());
    ud.addTag(QStringLiteral("b"));
    ud.addTag(QStringLiteral("a"));
    // The repeated tag changes neither the list nor the text, and b keeps its first place.
    ud.addTag(QStringLiteral("b"));
    QCOMPARE(ud.tagList(), (QStringList{"b", "a"}));
    QCOMPARE(ud.getString("tags"), QStringLiteral("b|a"));

    // Text written past the view is not seen by the cached list.
    ud.setString("tags", QStringLiteral("z"));
    QVERIFY(!ud.hasTag(QStringLiteral("z")));
    HlvConfigPanoramaUserdata fresh(e->root);
    QVERIFY(fresh.hasTag(QStringLiteral("z")));
}

void TstNodeViews::cachedTitle()
{
    auto e = itemWith(QStringLiteral("title"), QStringLiteral("First"));
    HlvConfigPanoramaUserdata ud(e->root);
    QCOMPARE(ud.title(), QStringLiteral("First"));
    // Changes the element behind the view after the title was read. The view keeps answering
    // First, so the title has to be written through setTitle() for memory and element to agree.
    ud.setString("title", QStringLiteral("Behind"));
    QCOMPARE(ud.title(), QStringLiteral("First"));
    ud.setTitle(QStringLiteral("Second"));
    QCOMPARE(ud.title(), QStringLiteral("Second"));
    QCOMPARE(ud.getString("title"), QStringLiteral("Second"));
}

// Pins down which fields clear() empties and which it leaves alone. A new user data field needs a
// decision on which group it belongs to.
void TstNodeViews::clearUserdata()
{
    auto e = parseElement(QStringLiteral(
        "<userdata><title>T</title><author>A</author><description>D</description><latitude>1</latitude>"
        "<tags>a|b</tags><capturedatetime>2020-01-02T03:04:05</capturedatetime><customnodeid>c</customnodeid>"
        "<altitude>12</altitude><usealtitude>1</usealtitude><mutedtags>m</mutedtags>"
        "<customprops><custompropvalue><variablename>v</variablename></custompropvalue></customprops>"
        "<floorplancoordinates><floorplanid>f</floorplanid></floorplancoordinates></userdata>"));
    HlvConfigPanoramaUserdata ud(e->root);
    // Counts the direct children only, so it notices elements that are added or removed, not text
    // that is emptied.
    const int childrenBefore = e->root.childNodes().size();
    ud.clear();
    // Nothing is created, the cleared elements stay, empty.
    QCOMPARE(e->root.childNodes().size(), childrenBefore);
    QCOMPARE(ud.title(), QString());
    // The fallback x is not returned, because the element is still there and its text is empty.
    // This tells an emptied element from a removed one, which title() alone cannot do.
    QCOMPARE(ud.getString("title", QStringLiteral("x")), QString());
    QCOMPARE(ud.author(), QString());
    QCOMPARE(ud.description(), QString());
    QCOMPARE(ud.latitude(), QString());
    QCOMPARE(ud.tagList(), QStringList());
    QCOMPARE(ud.tags(), QString());
    QVERIFY(!ud.captureDateTime().isValid());
    QCOMPARE(ud.customNodeId(), QString());
    QVERIFY(ud.existingChild("copyright").isNull());
    // What clearing keeps.
    QCOMPARE(ud.altitude(), 12.0);
    QVERIFY(ud.useAltitude());
    QCOMPARE(ud.mutedTags(), QStringLiteral("m"));
    QCOMPARE(ud.customProps()->values().size(), 1);
    QCOMPARE(ud.floorplanCoordinatesList().size(), 1);
    // The coordinates are found by the exact plan id: f matches and F does not, in which case the
    // result is null.
    QVERIFY(ud.floorplanCoordinates(QStringLiteral("f")));
    QVERIFY(!ud.floorplanCoordinates(QStringLiteral("F")));
}

void TstNodeViews::objectProperties()
{
    auto e = itemWith(QStringLiteral("x"), QString());
    HlvConfigPanorama node(e->root);
    // The meta-object must hand out the same child view the getter returns, not a second one over
    // the same element, since two user data views would each keep their own title and tags.
    QCOMPARE(node.property("userdata").value<HlvConfigPanoramaUserdata *>(), node.userdata());
    QCOMPARE(node.property("input").value<HlvConfigPanoramaInput *>(), node.input());
    QCOMPARE(node.property("viewingparameter").value<HlvConfigPanoramaViewingparameter *>(),
             node.viewingparameter());
    QVERIFY(node.userdata() && node.input() && node.viewingparameter());

    // Writing through the meta-object replaces the pointer only.
    const QString before = e->doc.toString();
    // Kept so that the node can be given its own view again after the swap.
    HlvConfigPanoramaUserdata *own = node.userdata();
    QVERIFY(node.setProperty("userdata", QVariant::fromValue(node.projectSettings()->userdata())));
    QCOMPARE(node.userdata(), node.projectSettings()->userdata());
    QCOMPARE(e->doc.toString(), before);
    // Undoes the swap, so the node and the project settings no longer point to the same user data.
    node.setUserdata(own);

    HlvConfigPanoramaProjectSettings &ps = *node.projectSettings();
    QCOMPARE(ps.property("userdata").value<HlvConfigPanoramaUserdata *>(), ps.userdata());
    QCOMPARE(ps.userdata()->objectName(), QStringLiteral("userdata"));
}

// The pan angle of north has one reader, panNorthOf(): the meta-object
// offers no second one, and the owner reads and writes as a property would.
void TstNodeViews::panNorthThroughItsOwner()
{
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("item"));
    doc.appendChild(element);
    HlvConfigPanoramaViewingparameter vp(element);
    // An index of -1 means the meta-object has no property of that name.
    QCOMPARE(vp.metaObject()->indexOfProperty("panNorth"), -1);

    const QString before = doc.toString();
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(&vp), 0.0);
    // Reading the default must not create a pannorth element, or merely looking at a node would
    // change the document.
    QCOMPARE(doc.toString(), before);
    QCOMPARE(DomFixture::countChildren(element, QStringLiteral("pannorth")), 0);
    // A null pointer is allowed and reads as 0, the same as a missing element.
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(nullptr), 0.0);

    vp.setPanNorth(12.5);
    QCOMPARE(ViewRoundTrip::storedText(element, QStringLiteral("pannorth")), QStringLiteral("12.5"));
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(&vp), 12.5);
}

// Hotspots can be counted and fetched by index from C++ and through the meta-object. Indexes run
// from 0 to the count minus 1, and anything outside gives a null pointer.
void TstNodeViews::hotspotInvokables()
{
    auto e = parseElement(QStringLiteral("<panorama><hotspots><hotspot><id>a</id></hotspot><hotspot><id>b</id>"
                                         "</hotspot></hotspots></panorama>"));
    HlvConfigPanorama node(e->root);
    QCOMPARE(node.hotspotCount(), 2);
    QCOMPARE(node.hotspot(1)->id(), QStringLiteral("b"));
    QVERIFY(!node.hotspot(-1));
    // The count itself is the first index past the end: with two hotspots, index 2 must already
    // give null.
    QVERIFY(!node.hotspot(node.hotspotCount()));

    // Both are reachable through the meta-object, in this order.
    const QMetaObject *mo = node.metaObject();
    // indexOfMethod() needs the normalized signature, with parameter types and no spaces or names,
    // and returns -1 if nothing matches. Swapping the two declarations in the class would make the
    // order check below fail.
    const int first = mo->indexOfMethod("hotspot(int)");
    const int second = mo->indexOfMethod("hotspotCount()");
    QVERIFY(first >= 0 && second > first);
    // Starts at a value the method cannot return for this document, so a call that never filled it
    // in would be noticed.
    int count = -1;
    // A template script calls the count by name: the method found above.
    QVERIFY(mo->method(second).invoke(&node, Qt::DirectConnection, Q_RETURN_ARG(int, count)));
    QCOMPARE(count, 2);

    auto bare = itemWith(QStringLiteral("x"), QString());
    HlvConfigPanorama empty(bare->root);
    QCOMPARE(empty.id(), QString());
    QCOMPARE(empty.hotspotCount(), 0);
    QVERIFY(!empty.hotspot(0));
}

// The elements node views add for their fixed children share one text per
// tag: a tour of many nodes holds each tag's name once, not once per node.
void TstNodeViews::madeElementsShareTheirTagText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("empty-nodes") << QStringLiteral("<tour><panorama/><panorama/><panorama/></tour>");
    // Here the parser supplies the input element itself, so that tag is left out of the
    // comparison; the children added by the views are still compared.
    QTest::newRow("nodes-with-their-input")
        << QStringLiteral("<tour><panorama><input><type>equirectangular</type><filename>a.jpg</filename></input>"
                          "</panorama><panorama><input><filename>b.jpg</filename></input></panorama></tour>");
}

void TstNodeViews::madeElementsShareTheirTagText()
{
    QFETCH(QString, xml);
    auto e = parseElement(xml);
    // Has to be filled before any view is created, because the views add elements that could then
    // no longer be told from the parsed ones.
    QSet<QString> given; // tags the text has, read by the parser
    for (QDomElement p = e->root.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        for (QDomElement c = p.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            given.insert(c.tagName());
    // All views are created before the comparison starts, so every node already has its added
    // children when the first node is compared with the others.
    std::vector<std::unique_ptr<HlvConfigPanorama>> views;
    for (QDomElement p = e->root.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        views.push_back(std::make_unique<HlvConfigPanorama>(p));
    const QDomElement first = e->root.firstChildElement();
    int made = 0;
    // Takes each child added to the first node and looks for the same tag in every later node.
    // Comparing all of them with the first is enough to show that they share one text.
    for (QDomElement c = first.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (given.contains(c.tagName()))
            continue;
        ++made;
        for (QDomElement p = first.nextSiblingElement(); !p.isNull(); p = p.nextSiblingElement()) {
            const QDomElement other = p.firstChildElement(c.tagName());
            QVERIFY2(!other.isNull(), qPrintable(c.tagName()));
            // isSharedWith() is true only if both strings use the same data in memory. Comparing
            // the names with == would pass for separate copies too and prove nothing about
            // sharing.
            QVERIFY2(other.tagName().isSharedWith(c.tagName()), qPrintable(c.tagName()));
        }
    }
    // Guards against an empty test: if the views added no children, the loops above would compare
    // nothing and pass. At least four added elements are required.
    QVERIFY(made > 3);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstNodeViews)
#include "tst_nodeviews.moc"

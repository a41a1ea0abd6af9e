/*
 * Exercises the lookup tables that tie numeric values to stored keywords and display names, along
 * with the thumbnail, placeholder, cube face, map and skin keyword helpers around them. The tables
 * are global state: one build runs before the first test, and the later tests read from it. Most
 * tests are pairs, where a data function fills rows and the matching test function fetches one row
 * at a time. Two tests change global state, one by installing a translator and rebuilding, the
 * other by registering a skin keyword provider, and each puts the plain state back at its end.
 */
#include "fhconfignode.h"
#include "fhenumtables.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTranslator>
#include <QtTest>

// Lets the enum travel in a QVariant, which is how Qt Test stores the columns that addColumn
// declares and QFETCH reads. The macro has to stand at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(FhEnumTable)

namespace {

// Stands in for an installed interface language: every text comes back marked
// with its context, so a test sees which texts went through the translators.
class MarkingTranslator : public QTranslator
{
public:
    // Ignores the disambiguation text and the plural count, so two texts that differ only in those
    // come back the same. The context "transition" with the text "Cross Dissolve" gives
    // "[transition] Cross Dissolve".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Both parts go into a single arg call, so a percent sign inside the context or text is
        // not taken for another place marker.
        return QStringLiteral("[%1] %2").arg(QLatin1String(context), QString::fromUtf8(sourceText));
    }
    // A QTranslator with no loaded file counts as empty, and installTranslator reports failure for
    // an empty one. Without this override the QVERIFY around the installation would fail.
    bool isEmpty() const override { return false; }
};

// Gives XML in a form that can be compared as an exact string. An indent of -1 makes Qt add no
// line breaks or spaces between elements, and the trim removes what may be left at the ends.
QString compact(const QDomDocument &doc)
{
    return doc.toString(-1).trimmed();
}

// Half of the fake provider registered in skinKeywordsThroughProvider. It knows one table with the
// values 0 to 3, and an empty string is its answer for a value outside that range or for another
// table.
QString testSkinKeyword(SkinKeywordTable table, int value)
{
    if (table == SkinKeywordTable::SkinVariableType) {
        static const char *const words[] = {"text", "number", "boolean", "hotspot"};
        return value >= 0 && value < 4 ? QString::fromLatin1(words[value]) : QString();
    }
    return QString();
}

// Reverse lookup done by trying each value through testSkinKeyword, so the two directions cannot
// drift apart. "boolean" fails against "text" and "number" and matches at 2. The bound of 4 has to
// follow the length of the word list.
int testSkinValue(SkinKeywordTable table, const QString &keyword, int fallback)
{
    for (int v = 0; v < 4; ++v) {
        // The empty check matters for a table that testSkinKeyword does not know: it answers with
        // an empty string for 0 already, so an empty keyword would match there and return 0
        // instead of the fallback.
        if (!keyword.isEmpty() && testSkinKeyword(table, v) == keyword)
            return v;
    }
    return fallback;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and treats a slot ending in _data as
// the row source for the slot of the same name. A renamed test therefore needs its data slot
// renamed with it.
class tst_FhEnumTables : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. The expected names below are the untranslated source
    // texts, so no translator may be installed at this point.
    void initTestCase() { initEnumTables(); }

    // value <-> stored keyword <-> display name, with the gaps and odd spellings
    // that stored projects rely on.
    void valueKeywordName_data()
    {
        // An empty keyword or name in a row means that the lookup is expected to give an empty
        // string, either because the value is a gap or because the table has no text of that kind
        // for it.
        QTest::addColumn<FhEnumTable>("table");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("name");

        QTest::newRow("patch-blurred-cover") << FhEnumTable::PatchItemType << 6 << "blurnadir" << "Blurred Cover";
        QTest::newRow("link-type-tour-node") << FhEnumTable::HotspotLinkType << 2 << "node" << "Tour Node";
        QTest::newRow("default-skin-id-pdf") << FhEnumTable::HotspotDefaultSkinId << 6 << "ht_pdf" << "";
        QTest::newRow("default-skin-id-unknown-empty") << FhEnumTable::HotspotDefaultSkinId << 0 << "" << "";
        QTest::newRow("click-mode-popout-normal") << FhEnumTable::ClickMode << 4 << "popoutnormal" << "Pop out normal";
        // Value 4 exists while 3 does not, so values cannot be taken as a running count of the
        // entries.
        QTest::newRow("click-mode-3-is-a-gap") << FhEnumTable::ClickMode << 3 << "" << "";
        QTest::newRow("pop-back-muted") << FhEnumTable::PopBackMode << 2 << "keepplayingmuted" << "Keep playing muted";
        // The stored spelling is "nax" although the name shown is "Max". Correcting the keyword
        // would make projects that hold "nax" unreadable.
        QTest::newRow("fov-mode-max-spelled-nax") << FhEnumTable::FovMode << 3 << "nax" << "Max";
        QTest::newRow("transition-cross-dissolve") << FhEnumTable::TransitionType << 1 << "crossdissolve" << "Cross Dissolve";
        QTest::newRow("transition-last") << FhEnumTable::TransitionType << 11 << "irisrectangularcenter" << "Iris Rectangular from Center";
        // The keyword exists without a name, so an empty name does not prove that a value is
        // invalid.
        QTest::newRow("transition-effect-1-keyword-without-name") << FhEnumTable::TransitionEffect << 1 << "1" << "";
        QTest::newRow("transition-effect-zoom-in-to-pan") << FhEnumTable::TransitionEffect << 7 << "7" << "Zoom In to Pan";
        QTest::newRow("transition-delay-video") << FhEnumTable::TransitionDelay << 2 << "videopano" << "Wait for Video Panorama";
        QTest::newRow("video-quality-lossless") << FhEnumTable::VideoQuality << 2 << "lossless" << "Lossless";
        // Valid values can be negative. Code that takes -1 as "not found" would confuse it with
        // this entry, which is why the reverse check further down uses -99 as its fallback.
        QTest::newRow("polygon-view-disabled-is-minus-one") << FhEnumTable::PolygonViewMode << -1 << "disabled" << "Disabled";
        QTest::newRow("polygon-view-toggle") << FhEnumTable::PolygonViewMode << 6 << "toggleid" << "Toggle One";
        QTest::newRow("lensflare-warm-sun") << FhEnumTable::LensflareType << 4 << "warmsun" << "Warm Sun";
        QTest::newRow("map-provider-custom-99") << FhEnumTable::MapProvider << 99 << "custom" << "Custom";
        QTest::newRow("map-provider-7-is-a-gap") << FhEnumTable::MapProvider << 7 << "" << "";
        QTest::newRow("projection-keep") << FhEnumTable::Projection << -1 << "keep" << "Keep Current";
        QTest::newRow("projection-stereographic") << FhEnumTable::Projection << 9 << "stereo" << "Stereographic";
        QTest::newRow("projection-video3x2") << FhEnumTable::Projection << 14 << "video3x2" << "Video 3x2";
        QTest::newRow("hotspot-item-poly") << FhEnumTable::HotspotItemType << 2 << "poly" << "";
        QTest::newRow("hotspot-target-panorama") << FhEnumTable::HotspotItemTargetType << 1 << "panorama" << "";
        QTest::newRow("link-subtype-youtube") << FhEnumTable::HotspotLinkSubtype << 4 << "videoyoutube" << "";
        QTest::newRow("sound-item-webelement") << FhEnumTable::SoundItemType << 3 << "webelement" << "";
        QTest::newRow("keyframe-property-additional") << FhEnumTable::KeyframeProperty << 4 << "additional" << "";
        QTest::newRow("keyframe-type-continuous") << FhEnumTable::KeyframeType << 2 << "continuousbezier" << "";
        QTest::newRow("animation-simple") << FhEnumTable::AnimationType << 1 << "simple" << "";
        QTest::newRow("fov-min-pixels") << FhEnumTable::FovMinUnit << 1 << "pixels" << "";
        QTest::newRow("floorplan-source-web") << FhEnumTable::FloorplanSourceType << 2 << "web" << "";
        QTest::newRow("floorplan-source-0-is-a-gap") << FhEnumTable::FloorplanSourceType << 0 << "" << "";
        // The mirror case of the keyword-only rows: this table gives a name but no keyword, so the
        // reverse lookup is skipped for it.
        QTest::newRow("sound-type-effect-circular") << FhEnumTable::SoundType << 6 << "" << "Effect Circular";
        QTest::newRow("sound-type-0-has-no-name") << FhEnumTable::SoundType << 0 << "" << "";
        // Qt menus and buttons read a single ampersand as a shortcut mark and show a doubled one
        // as "&", so the doubling belongs to the name and has to survive in the table.
        QTest::newRow("user-data-field-menu-escape") << FhEnumTable::UserDataField << 3 << "" << "User Data Date && Time";
        QTest::newRow("map-style-streets-satellite") << FhEnumTable::MapStyle << 3 << "streetssatellite" << "";
        QTest::newRow("mapbox-outdoors-named-terrain") << FhEnumTable::MapboxStyle << 1 << "outdoors" << "Terrain";
        QTest::newRow("google-roadmap-named-map") << FhEnumTable::GoogleMapType << 0 << "roadmap" << "Map";
        QTest::newRow("placeholder-first") << FhEnumTable::Placeholder << 0 << "b" << "";
        QTest::newRow("placeholder-node") << FhEnumTable::Placeholder << 52 << "node" << "";
        // One past 61, which placeholderTables expects to be "cdesc". Past the end the answer is
        // an empty string.
        QTest::newRow("placeholder-62-none") << FhEnumTable::Placeholder << 62 << "" << "";
    }
    void valueKeywordName()
    {
        QFETCH(FhEnumTable, table);
        QFETCH(int, value);
        QFETCH(QString, keyword);
        QFETCH(QString, name);
        QCOMPARE(enumKeyword(table, value), keyword);
        QCOMPARE(enumName(table, value), name);
        // The way back is tested only when there is a keyword, since an empty text is not a
        // keyword and would give the fallback. With "nax" the lookup has to return 3, not -99.
        if (!keyword.isEmpty())
            QCOMPARE(enumValue(table, keyword, -99), value);
    }

    void keywordLookup_data()
    {
        QTest::addColumn<FhEnumTable>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Has to equal the -77 that keywordLookup passes to enumValue. It lies outside the values
        // expected here, so a miss cannot pass for a hit.
        const int fallback = -77;
        QTest::newRow("nax-is-max-mode") << FhEnumTable::FovMode << "nax" << 3;
        QTest::newRow("max-with-m-is-no-keyword") << FhEnumTable::FovMode << "max" << fallback;
        // Matching is exact: neither case nor surrounding blanks are forgiven, as this row and the
        // next show with "Cut" and " cut".
        QTest::newRow("upper-case-cut-is-no-keyword") << FhEnumTable::TransitionType << "Cut" << fallback;
        QTest::newRow("blank-around-is-no-keyword") << FhEnumTable::TransitionType << " cut" << fallback;
        QTest::newRow("empty-is-no-keyword") << FhEnumTable::TransitionType << "" << fallback;
        QTest::newRow("upper-case-satellite-is-no-style") << FhEnumTable::MapStyle << "Satellite" << fallback;
        // The text is looked up as a keyword that happens to be a digit. "5" gives 5, yet "8" in
        // the next row gives the fallback, so the text is not simply converted to a number.
        QTest::newRow("digit-keyword") << FhEnumTable::TransitionEffect << "5" << 5;
        QTest::newRow("digit-out-of-range") << FhEnumTable::TransitionEffect << "8" << fallback;
        // "b" is the placeholder with value 0 and "B" the one with value 2, so a lookup that
        // ignored case would mix up two different tokens.
        QTest::newRow("placeholder-case-matters") << FhEnumTable::Placeholder << "B" << 2;
    }
    void keywordLookup()
    {
        QFETCH(FhEnumTable, table);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(enumValue(table, text, -77), expected);
    }

    // An enumerated property read from and written to a view's element.
    // The template a hotspot falls back to: the skins hold one per link type
    // and one per video source, and the editor, the viewer's drop, the skin
    // editor's cloner list and the written tour all ask here.
    void hotspotDefaultSkinIds_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::addColumn<int>("videoSubtype");
        QTest::addColumn<QString>("skinId");
        QTest::newRow("unknown") << int(HotspotLinkUnknown) << 0 << "";
        QTest::newRow("url") << int(HotspotLinkUrl) << 0 << "ht_url";
        // The video subtype counts only for video links. A hotspot may still carry one after its
        // link type has changed, and it must not alter the result.
        QTest::newRow("url-ignores-a-subtype") << int(HotspotLinkUrl) << int(HotspotLinkSubtypeVideoFile) << "ht_url";
        QTest::newRow("node") << int(HotspotLinkNode) << 0 << "ht_node";
        QTest::newRow("image") << int(HotspotLinkImage) << 0 << "ht_image";
        QTest::newRow("info") << int(HotspotLinkInfo) << 0 << "ht_info";
        QTest::newRow("pdf") << int(HotspotLinkPdf) << 0 << "ht_pdf";
        QTest::newRow("video-without-source") << int(HotspotLinkVideo) << 0 << "ht_video";
        QTest::newRow("video-file") << int(HotspotLinkVideo) << int(HotspotLinkSubtypeVideoFile) << "ht_video_file";
        QTest::newRow("video-url") << int(HotspotLinkVideo) << int(HotspotLinkSubtypeVideoUrl) << "ht_video_url";
        QTest::newRow("video-vimeo") << int(HotspotLinkVideo) << int(HotspotLinkSubtypeVideoVimeo) << "ht_video_vimeo";
        QTest::newRow("video-youtube") << int(HotspotLinkVideo) << int(HotspotLinkSubtypeVideoYoutube)
                                       << "ht_video_youtube";
        // A video source without a template of its own falls back to the general "ht_video",
        // whereas an unknown link type, as in the next row, gives an empty id.
        QTest::newRow("video-unknown-source") << int(HotspotLinkVideo) << 9 << "ht_video";
        QTest::newRow("out-of-range") << 42 << 0 << "";
    }
    void hotspotDefaultSkinIds()
    {
        QFETCH(int, linkType);
        QFETCH(int, videoSubtype);
        QFETCH(QString, skinId);
        QCOMPARE(hotspotDefaultSkinId(linkType, videoSubtype), skinId);
    }

    // Each row is one full cycle: the starting XML, the value read from it, the value then
    // written, the exact XML expected afterwards and the value read back from that.
    void enumProperty_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<FhEnumTable>("table");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("readBack");

        QTest::newRow("stored-nax-reads-3")
            << "<p><v>nax</v></p>" << FhEnumTable::FovMode << "diagonal" << 2 << 3 << 0 << "<p><v>vertical</v></p>" << 0;
        QTest::newRow("missing-reads-default-text")
            << "<p/>" << FhEnumTable::FovMode << "diagonal" << 2 << 2 << 3 << "<p><v>nax</v></p>" << 3;
        // The default text is itself looked up as a keyword. The stored word for 9 is "stereo", so
        // "stereographic" finds nothing and the 9 read here comes from the numeric fallback.
        QTest::newRow("default-text-no-keyword-gives-fallback")
            << "<p/>" << FhEnumTable::Projection << "stereographic" << 9 << 9 << 9 << "<p><v>stereo</v></p>" << 9;
        QTest::newRow("empty-element-gives-fallback")
            << "<p><v/></p>" << FhEnumTable::TransitionType << "crossdissolve" << 1 << 1 << 0 << "<p><v>cut</v></p>" << 0;
        // Value 3 is a gap in ClickMode, so its keyword is empty. With no element present none is
        // created, and the read back resolves the default text "none" to 0.
        QTest::newRow("click-mode-3-on-missing-writes-nothing")
            << "<p/>" << FhEnumTable::ClickMode << "none" << 0 << 0 << 3 << "<p/>" << 0;
        // The same write on an existing element keeps the element and clears its text, so the old
        // "popout" cannot be read again. The value goes from 1 to 0.
        QTest::newRow("click-mode-3-on-existing-empties-it")
            << "<p><v>popout</v></p>" << FhEnumTable::ClickMode << "none" << 0 << 1 << 3 << "<p><v></v></p>" << 0;
        // Here -1 is a real stored value. The fallback of 0 shows that the -1 was found through
        // the keyword and did not come from a failed lookup.
        QTest::newRow("polygon-disabled-round-trip")
            << "<p><v>disabled</v></p>" << FhEnumTable::PolygonViewMode << "" << 0 << -1 << -1 << "<p><v>disabled</v></p>" << -1;
    }
    void enumProperty()
    {
        QFETCH(QString, xml);
        QFETCH(FhEnumTable, table);
        QFETCH(QString, defaultText);
        QFETCH(int, fallback);
        QFETCH(int, read);
        QFETCH(int, write);
        QFETCH(QString, written);
        QFETCH(int, readBack);
        QDomDocument doc;
        // The cast covers both forms of setContent in Qt, one returning a plain bool and one
        // returning a result object that converts to bool only explicitly.
        QVERIFY(bool(doc.setContent(xml)));
        // The node works on the same tree as doc, because QDom handles share their data. That is
        // why the write below can be checked by printing doc.
        FhConfigNode node(doc.documentElement());
        QCOMPARE(getEnumProperty(node, "v", table, defaultText, fallback), read);
        setEnumProperty(node, "v", table, write);
        QCOMPARE(compact(doc), written);
        // Uses the same default and fallback as the first read, so a difference between the two
        // results can come only from the write.
        QCOMPARE(getEnumProperty(node, "v", table, defaultText, fallback), readBack);
    }

    void thumbnailKeywords_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("writtenAs");
        // Reading accepts more spellings than writing produces. "sphere" gives 4, but 4 is written
        // as "ortho", so saving a project can change the word while the layout stays the same.
        QTest::newRow("sphere-reads-4-writes-ortho") << "sphere" << 4 << "ortho";
        QTest::newRow("rectlinear-reads-6-writes-rectilinear") << "rectlinear" << 6 << "rectilinear";
        QTest::newRow("mecator-reads-18-writes-mercator") << "mecator" << 18 << "mercator";
        QTest::newRow("stereohstrip-stays-side-by-side-strip") << "stereohstrip" << 23 << "stereohstrip";
        QTest::newRow("stacked-stereo-strip-has-own-keyword") << "stereovstrip" << 24 << "stereovstrip";
        QTest::newRow("cubeface") << "cubeface" << 19 << "cubeface";
        // Case matters here too. The lookup returns the given fallback of -1, and asking for the
        // keyword of -1 gives an empty string.
        QTest::newRow("unknown-word-gives-fallback") << "Sphere" << -1 << "";
    }
    void thumbnailKeywords()
    {
        QFETCH(QString, keyword);
        QFETCH(int, type);
        QFETCH(QString, writtenAs);
        QCOMPARE(thumbnailTypeByKeyword(keyword, -1), type);
        QCOMPARE(thumbnailTypeKeyword(type), writtenAs);
    }

    // Every layout that can be stored comes back as the same layout.
    void everyThumbnailLayoutRoundTrips()
    {
        const QList<ThumbnailTypeInfo> rows = thumbnailTypeTable();
        // Without this check an empty table would skip the loop and the test would pass without
        // comparing anything.
        QVERIFY(!rows.isEmpty());
        for (const ThumbnailTypeInfo &row : rows) {
            QDomDocument doc;
            doc.setContent(QStringLiteral("<thumb/>"));
            FhConfigNode node(doc.documentElement());
            node.setString("type", thumbnailTypeKeyword(row.type));
            // Goes through XML text as a saved project does. It fails if two layouts share a
            // keyword, since the lookup can return only one of them, or if a keyword is not
            // recognised when read.
            QCOMPARE(thumbnailTypeByKeyword(node.getString("type"), -1), row.type);
            QCOMPARE(thumbnailTypeInfo(row.type).stereo, row.stereo);
        }
    }

    // Two projection columns are needed because thumbnailTypeProjection and thumbnailProjection
    // follow different rules. They agree for type 3, with 9 in both, but for type 11 the first
    // gives 3 and the second 2. One cannot stand in for the other.
    void thumbnailInfo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("tableProjection");
        QTest::addColumn<int>("ruleProjection");
        QTest::addColumn<double>("maxFov");
        QTest::addColumn<bool>("stereo");
        // A type without a row yields a filled default and not an error: keyword "unknown",
        // projection 0, field of view -1 and no stereo. The keyword is therefore not empty for
        // such a type.
        QTest::newRow("flat-has-no-row") << 17 << "unknown" << 0 << 0 << -1.0 << false;
        QTest::newRow("vertical-strip-differs") << 11 << "vstrip" << 3 << 2 << -1.0 << false;
        QTest::newRow("stereo-equi-differs") << 22 << "stereoequi" << 1 << 0 << -1.0 << true;
        QTest::newRow("stereographic-fov") << 3 << "stereographic" << 9 << 9 << 359.0 << false;
        QTest::newRow("rectilinear-fov") << 6 << "rectilinear" << 4 << 4 << 179.0 << false;
        QTest::newRow("cylinder") << 16 << "cylinder" << 8 << 8 << 360.0 << false;
        QTest::newRow("stacked-stereo-strip") << 24 << "stereovstrip" << 2 << 0 << -1.0 << true;
    }
    void thumbnailInfo()
    {
        QFETCH(int, type);
        QFETCH(QString, keyword);
        QFETCH(int, tableProjection);
        QFETCH(int, ruleProjection);
        QFETCH(double, maxFov);
        QFETCH(bool, stereo);
        const ThumbnailTypeInfo info = thumbnailTypeInfo(type);
        QCOMPARE(info.keyword, keyword);
        QCOMPARE(info.projection, tableProjection);
        QCOMPARE(thumbnailTypeProjection(type), tableProjection);
        QCOMPARE(thumbnailProjection(type), ruleProjection);
        QCOMPARE(info.maxFov, maxFov);
        QCOMPARE(info.stereo, stereo);
    }

    // All results are whole numbers, and the odd sizes fix where the rounding happens. Changing
    // the order of multiplication and division in a formula can move a result by a pixel or more.
    void thumbnailSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("heightForWidth");
        QTest::addColumn<int>("widthForHeight");
        QTest::addColumn<int>("faceForWidth");
        // Multiplies before dividing: 1000 * 4 / 3 = 1333 for the height and 1000 * 3 / 4 = 750
        // for the width. A face is a third of the width, 1000 / 3 = 333.
        QTest::newRow("vertical-cross-truncates") << 9 << 1000 << 1333 << 750 << 333;
        // Divides first so that the image holds whole faces: 1001 / 3 = 333, times 2 is 666, while
        // multiplying first would give 667. For the width, 1001 / 2 = 500, times 3 is 1500.
        QTest::newRow("video-3x2-divides-first") << 12 << 1001 << 666 << 1500 << 333;
        // A face size of 0 means that the layout is not made of cube faces, so a caller must not
        // divide by it unchecked.
        QTest::newRow("equirectangular-has-no-face") << 7 << 4000 << 2000 << 8000 << 0;
        QTest::newRow("horizontal-cross") << 8 << 4000 << 3000 << 5333 << 1000;
        // Six faces are stacked: 512 * 6 = 3072 for the height, and 512 / 6 = 85 for the width
        // when 512 is the height. The face is as wide as the image.
        QTest::newRow("vertical-strip") << 11 << 512 << 3072 << 85 << 512;
        QTest::newRow("vr-strip") << 21 << 6000 << 1000 << 36000 << 1000;
        QTest::newRow("cube-faces") << 19 << 700 << 700 << 700 << 700;
        QTest::newRow("sphere-square") << 4 << 900 << 900 << 900 << 0;
        // Type 16 has a row in the layout table, as thumbnailInfo shows, yet the size functions
        // give 0 for it. Being listed there does not guarantee a fixed aspect ratio.
        QTest::newRow("unlisted-layout-zero") << 16 << 900 << 0 << 0 << 0;
    }
    void thumbnailSizes()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, heightForWidth);
        QFETCH(int, widthForHeight);
        QFETCH(int, faceForWidth);
        QCOMPARE(thumbnailHeightForWidth(type, size), heightForWidth);
        QCOMPARE(thumbnailWidthForHeight(type, size), widthForHeight);
        QCOMPARE(thumbnailCubeFaceSizeForWidth(type, size), faceForWidth);
    }

    void computedNames()
    {
        QCOMPARE(thumbnailTypeName(6), QStringLiteral("Rectilinear (default view)"));
        QCOMPARE(thumbnailTypeName(21), QStringLiteral("Horizontal Strip (VR)"));
        // Type 22 has the keyword "stereoequi" but no display name, so a list built from names
        // alone would show a blank entry for it.
        QCOMPARE(thumbnailTypeName(22), QString());
        QCOMPARE(thumbnailTypeName(-1), QString());
        QCOMPARE(inputTypeName(10), QStringLiteral("Tee"));
        QCOMPARE(inputTypeName(11), QString());
        // The action values have a wide gap: 3 has no name while 100 does. A loop that stops at
        // the first empty name would miss this one.
        QCOMPARE(videoEndActionName(100), QStringLiteral("Open Node"));
        QCOMPARE(videoEndActionName(3), QString());
    }

    void numericPlaceholder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("distance-miles") << "$(hDmi)" << true;
        // Distance placeholders are recognised by the start "$(hD" alone, so neither the unit nor
        // a closing bracket is checked.
        QTest::newRow("any-distance-prefix") << "$(hDx and more" << true;
        QTest::newRow("heading") << "$(hdg)" << true;
        QTest::newRow("altitude-feet") << "$(altf)" << true;
        QTest::newRow("hotspot-tilt") << "$(hat)" << true;
        QTest::newRow("heading-in-capitals") << "$(HDG)" << false;
        // Outside the distance prefix the whole text has to match. One trailing blank is enough to
        // make the answer false.
        QTest::newRow("heading-with-trailing-blank") << "$(hdg) " << false;
        QTest::newRow("user-data-title") << "$(ut)" << false;
        QTest::newRow("distance-lower-case-d") << "$(hdm)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void numericPlaceholder()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(isNumericPlaceholder(text), numeric);
    }

    void placeholderTables()
    {
        QCOMPARE(placeholderDescription(QStringLiteral("r")), QStringLiteral("player base path"));
        // "r" has a description and belongs to the hotspot group, but it has no numeric value. The
        // groups and descriptions thus cover more than the numbered table, and a search by value
        // cannot replace them.
        QCOMPARE(enumValue(FhEnumTable::Placeholder, QStringLiteral("r"), -1), -1);
        QCOMPARE(placeholderDescription(QStringLiteral("un")), QStringLiteral("custom node id"));
        QCOMPARE(placeholderToken(61), QStringLiteral("cdesc"));
        QCOMPARE(placeholderGroup(PlaceholderGroup::Hotspots).last(), QStringLiteral("r"));
        QCOMPARE(placeholderGroup(PlaceholderGroup::ProjectUserData),
                 (QStringList{"upt", "upd", "upa", "upc", "upo"}));
        // The result depends on the cloner kind: 1 offers "cnodecount" while 3 leaves it out, and
        // 0 and 5 give an empty list.
        QCOMPARE(clonerPlaceholders(1), (QStringList{"ctag", "ctitle", "cdesc", "cnodecount"}));
        QCOMPARE(clonerPlaceholders(3), (QStringList{"ctag", "ctitle", "cdesc"}));
        QVERIFY(clonerPlaceholders(0).isEmpty());
        QVERIFY(clonerPlaceholders(5).isEmpty());
        // Every grouped token has a description.
        for (int g = 0; g < int(PlaceholderGroup::Count); ++g) {
            // The outer loop turns 0 up to Count into groups, so a group added before Count is
            // covered without a change here. A token lacking a description is named in the failure
            // message.
            for (const QString &token : placeholderGroup(PlaceholderGroup(g)))
                QVERIFY2(!placeholderDescription(token).isEmpty(), qPrintable(token));
        }
    }

    void cubeFaceSuffixSets_data()
    {
        QTest::addColumn<QString>("naming");
        QTest::addColumn<int>("set");
        // "dn" is the sixth entry of set 7, as cubeFaceSuffixSet7 shows, and that one word is
        // enough to select the set.
        QTest::newRow("dn-is-set-7") << "dn" << 7;
        QTest::newRow("bottom-is-set-4") << "bottom" << 4;
        QTest::newRow("underscore-6-is-set-1") << "_6" << 1;
        QTest::newRow("underscore-5-is-set-0") << "_5" << 0;
        // An unknown word gives 0, the same index as "_5". The result alone does not tell a
        // recognised name from a failed lookup.
        QTest::newRow("capitals-fall-back-to-0") << "DN" << 0;
        QTest::newRow("empty-falls-back-to-0") << "" << 0;
    }
    void cubeFaceSuffixSets()
    {
        QFETCH(QString, naming);
        QFETCH(int, set);
        QCOMPARE(cubeFaceSuffixSetIndex(naming), set);
        QCOMPARE(cubeFaceSuffixSet(set).size(), 6);
    }

    void cubeFaceSuffixSet7()
    {
        QCOMPARE(cubeFaceSuffixSet(7), (QStringList{"ft", "rt", "bk", "lf", "up", "dn"}));
        QCOMPARE(cubeFaceNameSets().size(), 8);
        // An index past the last of the eight sets gives an empty list and does not fall back to
        // set 0, unlike an unknown naming word.
        QVERIFY(cubeFaceSuffixSet(8).isEmpty());
    }

    void mapStylesAndNames()
    {
        // The value found in the MapStyle table is used directly in the Google and Mapbox tables.
        // The three have to keep the same numbering for this, so 3 must stay "hybrid" in both of
        // the others.
        const int style = enumValue(FhEnumTable::MapStyle, QStringLiteral("streetssatellite"), 0);
        QCOMPARE(style, 3);
        QCOMPARE(enumKeyword(FhEnumTable::GoogleMapType, style), QStringLiteral("hybrid"));
        QCOMPARE(enumKeyword(FhEnumTable::MapboxStyle, style), QStringLiteral("hybrid"));
        QCOMPARE(autoTagNames().value(QStringLiteral("#hasPolyHS")), QStringLiteral("Polygon Hotspots"));
        QCOMPARE(autoTagNames().size(), 19);
        QCOMPARE(defaultMapName(QStringLiteral("World Map Topo")), QStringLiteral("World Map Topo"));
        // A name that is not among the defaults, such as one typed by a user, has to come back
        // unchanged.
        QCOMPARE(defaultMapName(QStringLiteral("My Map")), QStringLiteral("My Map"));
    }

    // A rebuild takes the translators installed at that moment; keywords never change.
    void rebuildFollowsInstalledTranslators()
    {
        MarkingTranslator marker;
        QVERIFY(QCoreApplication::installTranslator(&marker));
        // The names are stored when the tables are built, so the newly installed translator shows
        // up only after this second build.
        initEnumTables();
        // The part in brackets is the translation context. It is compared too, because a changed
        // context would no longer find its entries in the translation files.
        QCOMPARE(enumName(FhEnumTable::TransitionType, 1), QStringLiteral("[transition] Cross Dissolve"));
        QCOMPARE(enumName(FhEnumTable::FovMode, 3), QStringLiteral("[fovMode] Max"));
        QCOMPARE(enumName(FhEnumTable::UserDataField, 0), QStringLiteral("[User Data Field] User Data Title"));
        QCOMPARE(enumName(FhEnumTable::MapboxStyle, 1), QStringLiteral("Terrain"));   // not translated
        QCOMPARE(autoTagNames().value(QStringLiteral("#noTitle")), QStringLiteral("[AutoTag] No Title"));
        QCOMPARE(defaultMapName(QStringLiteral("World Map")), QStringLiteral("[Default Map] World Map"));
        QCOMPARE(placeholderDescription(QStringLiteral("b")), QStringLiteral("[Placeholder] bytes loaded"));
        QCOMPARE(videoEndActionName(0), QStringLiteral("[VideoEndAction] Loop"));
        QCOMPARE(enumKeyword(FhEnumTable::TransitionType, 1), QStringLiteral("crossdissolve"));
        // A missing name has to stay empty. Had the empty text been sent through the translator,
        // the result would hold the bracketed context.
        QCOMPARE(enumName(FhEnumTable::TransitionEffect, 1), QString());

        // The marker is a local object and ends with this function. The rebuild after its removal
        // matters as well, since the tables would otherwise keep the marked names for whatever
        // runs next.
        QVERIFY(QCoreApplication::removeTranslator(&marker));
        initEnumTables();
        QCOMPARE(enumName(FhEnumTable::TransitionType, 1), QStringLiteral("Cross Dissolve"));
        QCOMPARE(autoTagNames().value(QStringLiteral("#noTitle")), QStringLiteral("No Title"));
        QCOMPARE(enumValue(FhEnumTable::FovMode, QStringLiteral("nax"), -1), 3);
    }

    void skinKeywordsThroughProvider()
    {
        // Nothing registered: keywords are empty and look-ups fall back.
        setSkinKeywordProvider({});
        QCOMPARE(skinKeyword(SkinKeywordTable::SkinVariableType, 2), QString());
        QCOMPARE(skinKeywordValue(SkinKeywordTable::SkinVariableType, QStringLiteral("boolean"), 1), 1);

        // From here the lookups go to the two test functions. The fallback of 1 differs from the
        // value 2 of "boolean", so a hit and a miss can be told apart, and "Boolean" with a
        // capital is a miss.
        setSkinKeywordProvider({&testSkinKeyword, &testSkinValue});
        QCOMPARE(skinKeyword(SkinKeywordTable::SkinVariableType, 2), QStringLiteral("boolean"));
        QCOMPARE(skinKeywordValue(SkinKeywordTable::SkinVariableType, QStringLiteral("boolean"), 1), 2);
        QCOMPARE(skinKeywordValue(SkinKeywordTable::SkinVariableType, QStringLiteral("Boolean"), 1), 1);
        // The provider is global, so it is cleared again to leave nothing registered after this
        // test.
        setSkinKeywordProvider({});
    }
};

// Creates a QCoreApplication without a GUI, which installing a translator needs. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_FhEnumTables)
#include "tst_fhenumtables.moc"

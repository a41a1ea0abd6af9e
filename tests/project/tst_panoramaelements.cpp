// Runtime elements: what each kind loads from its view (with the fallbacks of
// older files), what it saves back, and what copies carry.

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramapolyhotspot.h"
#include "hlvconfigpanoramasounditem.h"
#include "projectfiletestsupport.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

namespace {
// A view of type T over an element parsed from xml; the document lives with the holder.
template<class T>
struct ViewOf
{
    // The view is built on the root element after parsing, and a QDomElement refers to the
    // document's own nodes. What saveToConfig() writes through the view can thus be read from doc
    // afterwards. The parse result isn't checked, so xml has to be well formed.
    explicit ViewOf(const QString &xml)
    {
        doc.setContent(xml);
        view = std::make_unique<T>(doc.documentElement());
    }
    QDomDocument doc;
    std::unique_ptr<T> view;
};

// Walks down one tag name per step, taking the first child of that name: "keyframe/valuein/time"
// goes three levels deep. A missing step gives a null element, which stays null for the remaining
// steps and has an empty text.
QDomElement childElement(const QDomElement &e, const QString &path)
{
    QDomElement c = e;
    for (const QString &part : path.split(QLatin1Char('/')))
        c = c.firstChildElement(part);
    return c;
}
} // namespace

// The load tests hand an element a view over a few lines of XML and compare its getters; the save
// tests write into a second view and look at the resulting document. Kinds and types are compared
// as plain numbers, so renumbering one of them breaks rows here.
class tst_PanoramaElements : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { ProjectFileTest::initEnvironment(m_settings); }

    void hotspotLinkType_data();
    void hotspotLinkType();
    void hotspotLinkSubtype_data();
    void hotspotLinkSubtype();
    void loadDefaultsDifferFromNewElements_data();
    void loadDefaultsDifferFromNewElements();
    void mediaKeepOnNodeChange_data();
    void mediaKeepOnNodeChange();
    void mediaCopyFile_data();
    void mediaCopyFile();
    void mediaSizeAndClickSettings_data();
    void mediaSizeAndClickSettings();
    void mediaAltFilesCloseUpOnSave();
    void mediaElementKind_data();
    void mediaElementKind();
    void backgroundSound_data();
    void backgroundSound();
    void polygonRoundTrip();
    void expandPositionPlaceholder_data();
    void expandPositionPlaceholder();
    void clipKeyframes();
    void copiesCarryWhatTheyShould();
    void patchCountIncludesMaster();
};

void tst_PanoramaElements::hotspotLinkType_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("linkType");
    // Without a linktype the url decides: an id in braces gives 2, an empty url 4, anything else
    // 1.
    QTest::newRow("no-linktype-node-id-in-braces") << "<url>{node3}</url>" << 2;
    QTest::newRow("no-linktype-empty-url-is-info") << "" << 4;
    QTest::newRow("no-linktype-other-url-is-url") << "<url>http://example.org/a.html</url>" << 1;
    // A known keyword wins over the url, which would give 2 by itself.
    QTest::newRow("pdf-keyword-whatever-the-url") << "<linktype>pdf</linktype><url>{node3}</url>" << 6;
    // "Node" with a capital is not taken as a keyword. The url is then judged as if no linktype
    // were stored, and its braces give 2.
    QTest::newRow("unknown-keyword-falls-back-to-url") << "<linktype>Node</linktype><url>{n}</url>" << 2;
}

void tst_PanoramaElements::hotspotLinkType()
{
    QFETCH(QString, body);
    QFETCH(int, linkType);
    ViewOf<HlvConfigPanoramaHotspotItem> v(QStringLiteral("<hotspot>%1</hotspot>").arg(body));
    FhPanoramaElementPointHotspot hs;
    hs.loadFromConfig(v.view.get());
    QCOMPARE(hs.linkType(), linkType);
}

// Three sources in order: a stored linksubtype, then the skin id of a video template, then the
// linktype. The last row holds both a vimeo template, worth 3, and a stored videourl, worth 2, and
// expects 2.
void tst_PanoramaElements::hotspotLinkSubtype_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("subtype");
    QTest::newRow("vimeo-template") << "<skinid>ht_video_vimeo</skinid>" << 3;
    QTest::newRow("youtube-template") << "<skinid>ht_video_youtube</skinid>" << 4;
    // The file template gives 1 even though the linktype says url.
    QTest::newRow("file-template") << "<skinid>ht_video_file</skinid><linktype>url</linktype>" << 1;
    // A skin id that is none of the templates leaves the choice to the linktype: video gives 1, no
    // linktype gives 0.
    QTest::newRow("other-skin-video-link") << "<skinid>ht_custom</skinid><linktype>video</linktype>" << 1;
    QTest::newRow("other-skin-no-linktype") << "<skinid>ht_custom</skinid>" << 0;
    QTest::newRow("stored-subtype-wins") << "<skinid>ht_video_vimeo</skinid><linksubtype>videourl</linksubtype>" << 2;
}

void tst_PanoramaElements::hotspotLinkSubtype()
{
    QFETCH(QString, body);
    QFETCH(int, subtype);
    ViewOf<HlvConfigPanoramaHotspotItem> v(QStringLiteral("<hotspot>%1</hotspot>").arg(body));
    FhPanoramaElementPolyHotspot hs;
    hs.loadFromConfig(v.view.get());
    QCOMPARE(hs.linkSubtype(), subtype);
}

// An element loaded from a file that lacks a value may differ from one just constructed. Setting
// the load fallback equal to the constructor's value would change how such files read: a hotspot
// without a fov loads 100, while a new one has 10.
void tst_PanoramaElements::loadDefaultsDifferFromNewElements_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<double>("loaded");
    QTest::addColumn<double>("fresh");
    QTest::newRow("hotspot-next-fov") << "nextfov" << "<hotspot/>" << 100.0 << 0.0;
    QTest::newRow("point-fov") << "fov" << "<hotspot/>" << 100.0 << 10.0;
    // A patch without a stored lock loads as locked, though a new patch is unlocked. Booleans and
    // kinds go through the same double columns as the angles, here as 1.0 and 0.0.
    QTest::newRow("patch-locked-when-missing") << "locked" << "<imagepatch/>" << 1.0 << 0.0;
    QTest::newRow("patch-type-blurcircle") << "patchkind" << "<imagepatch><type>blurcircle</type></imagepatch>" << 5.0 << 0.0;
    // An unknown type word loads as kind 0, the same as a new patch.
    QTest::newRow("patch-type-no-keyword") << "patchkind" << "<imagepatch><type>sparkle</type></imagepatch>" << 0.0 << 0.0;
    QTest::newRow("lensflare-type-missing-is-none") << "flaretype" << "<lensflare/>" << 0.0 << 1.0;
}

void tst_PanoramaElements::loadDefaultsDifferFromNewElements()
{
    QFETCH(QString, what);
    QFETCH(QString, xml);
    QFETCH(double, loaded);
    QFETCH(double, fresh);
    // Builds a new element on each call, so the loaded and the fresh reading can't influence each
    // other. With load false the view is built but never handed over, and the result is what the
    // constructor set.
    auto read = [&](bool load) -> double {
        if (what == QLatin1String("nextfov") || what == QLatin1String("fov")) {
            ViewOf<HlvConfigPanoramaHotspotItem> v(xml);
            FhPanoramaElementPointHotspot hs;
            if (load)
                hs.loadFromConfig(v.view.get());
            return what == QLatin1String("fov") ? hs.fov() : hs.nextFov();
        }
        if (what == QLatin1String("flaretype")) {
            ViewOf<HlvConfigPanoramaLensflareItem> v(xml);
            FhPanoramaElementPinnedLensflare e;
            if (load)
                e.loadFromConfig(v.view.get());
            return e.lensflareType();
        }
        ViewOf<HlvConfigPanoramaPatchItem> v(xml);
        FhPanoramaElementPatch p;
        if (load)
            p.loadFromConfig(v.view.get());
        // Reached for "locked" and "patchkind", the two values read from a patch.
        return what == QLatin1String("locked") ? (p.locked() ? 1.0 : 0.0) : double(p.patchKind());
    };
    QCOMPARE(read(true), loaded);
    QCOMPARE(read(false), fresh);
}

// A stored nodechangekeep decides first. Without it, the id "_background" keeps the element even
// when no mode is stored, and for another id the mode decides: 1 keeps, 0 drops. The last row has
// both the id and mode 1 in favour of keeping, and the stored 0 still wins.
void tst_PanoramaElements::mediaKeepOnNodeChange_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("keep");
    QTest::newRow("background-id-default-keeps") << "<id>_background</id>" << true;
    QTest::newRow("other-id-mode-1-keeps") << "<id>Element01</id><mode>1</mode>" << true;
    QTest::newRow("other-id-mode-0-drops") << "<id>Element01</id><mode>0</mode>" << false;
    QTest::newRow("stored-0-wins-over-id") << "<id>_background</id><mode>1</mode><nodechangekeep>0</nodechangekeep>" << false;
}

void tst_PanoramaElements::mediaKeepOnNodeChange()
{
    QFETCH(QString, body);
    QFETCH(bool, keep);
    ViewOf<HlvConfigPanoramaSoundItem> v(QStringLiteral("<sound><type>audio</type>%1</sound>").arg(body));
    FhPanoramaElementPinnedMedia m;
    m.loadFromConfig(v.view.get());
    QCOMPARE(m.nodeChangeKeep(), keep);
}

// A copyfile of 0 is honoured only when no external element stands beside it. With external 0
// present the same copyfile 0 loads as true, and so does a missing copyfile.
void tst_PanoramaElements::mediaCopyFile_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("copyFile");
    QTest::newRow("copyfile-0-without-external") << "<copyfile>0</copyfile>" << false;
    QTest::newRow("copyfile-0-external-0-copies") << "<copyfile>0</copyfile><external>0</external>" << true;
    QTest::newRow("copyfile-missing-copies") << "" << true;
}

void tst_PanoramaElements::mediaCopyFile()
{
    QFETCH(QString, body);
    QFETCH(bool, copyFile);
    ViewOf<HlvConfigPanoramaSoundItem> v(QStringLiteral("<sound><type>audio</type>%1</sound>").arg(body));
    FhPanoramaElementPinnedMedia m;
    // Set to the opposite beforehand, so the last check shows that loading itself turns external
    // on, even in the row that stores external 0.
    m.setExternal(false);
    m.loadFromConfig(v.view.get());
    QCOMPARE(m.copyFile(), copyFile);
    QVERIFY(m.isExternal());
}

// For video and image each side is raised to at least 1 by itself: 640 without a dimy gives 640 by
// 1, and -3 by 0 gives 1 by 1. For audio neither the videorect nor the clickmode is read, so a
// stored dimx of 5 still ends as 100 by 100 and popout as 0.
void tst_PanoramaElements::mediaSizeAndClickSettings_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("clickMode");
    QTest::newRow("video-dimx-640-no-dimy") << "<type>video</type><videorect><dimx>640</dimx></videorect>" << QSize(640, 1) << 0;
    QTest::newRow("image-negative-size-is-1x1") << "<type>image</type><videorect><dimx>-3</dimx><dimy>0</dimy></videorect>" << QSize(1, 1) << 0;
    QTest::newRow("video-reads-popout") << "<type>video</type><clickmode>popout</clickmode>" << QSize(1, 1) << 1;
    QTest::newRow("sound-ignores-click-settings") << "<type>audio</type><clickmode>popout</clickmode><videorect><dimx>5</dimx></videorect>" << QSize(100, 100) << 0;
}

void tst_PanoramaElements::mediaSizeAndClickSettings()
{
    QFETCH(QString, body);
    QFETCH(QSize, size);
    QFETCH(int, clickMode);
    ViewOf<HlvConfigPanoramaSoundItem> v(QStringLiteral("<sound>%1</sound>").arg(body));
    FhPanoramaElementPinnedMedia m;
    m.loadFromConfig(v.view.get());
    QCOMPARE(m.size(), size);
    QCOMPARE(m.clickMode(), clickMode);
}

void tst_PanoramaElements::mediaAltFilesCloseUpOnSave()
{
    FhPanoramaElementPinnedMedia m;
    m.setMediaKind(SoundItemVideo);
    // Only index 1 is filled, to see where a single alternative file ends up after saving and
    // loading.
    m.setFilenameAt(1, QStringLiteral("alt.webm"), nullptr);
    // The view already holds an altfile, which the save has to replace and not add to; otherwise
    // two would be counted below.
    ViewOf<HlvConfigPanoramaSoundItem> v(QStringLiteral("<sound><altfile><filename>old.mp4</filename></altfile></sound>"));
    m.saveToConfig(v.view.get());

    const QDomNodeList alts = v.doc.documentElement().elementsByTagName(QStringLiteral("altfile"));
    QCOMPARE(alts.size(), 1);
    QCOMPARE(alts.at(0).toElement().text(), QStringLiteral("alt.webm"));
    // Saving writes no external element. In mediaCopyFile() an external of 0 beside a copyfile of
    // 0 makes the file load as copied, so writing one could change the meaning of copyfile.
    QVERIFY(v.doc.documentElement().firstChildElement(QStringLiteral("external")).isNull());

    // Parsed anew from the saved text, so the second element sees only what really reached the
    // XML.
    ViewOf<HlvConfigPanoramaSoundItem> again(v.doc.toString());
    FhPanoramaElementPinnedMedia back;
    back.loadFromConfig(again.view.get());
    // The one stored name comes back first, and the list is filled up with empty names to three
    // entries. Code that walks it has to expect empty ones.
    QCOMPARE(back.altFileNames(), (QStringList{QStringLiteral("alt.webm"), QString(), QString()}));
    QCOMPARE(back.urlSafeAltFileNames().size(), 3);
}

// The two numberings don't run in step: video is 1 and image 2, yet their element kinds are 6 and
// 5. An unknown media kind gives 0.
void tst_PanoramaElements::mediaElementKind_data()
{
    QTest::addColumn<int>("mediaKind");
    QTest::addColumn<int>("elementKind");
    QTest::newRow("audio") << 0 << 4;
    QTest::newRow("video") << 1 << 6;
    QTest::newRow("image") << 2 << 5;
    QTest::newRow("webelement") << 3 << 8;
    QTest::newRow("unknown") << 4 << 0;
}

void tst_PanoramaElements::mediaElementKind()
{
    QFETCH(int, mediaKind);
    QFETCH(int, elementKind);
    FhPanoramaElementPinnedMedia m;
    m.setMediaKind(mediaKind);
    QCOMPARE(m.elementKind(), elementKind);
}

// Id and pan are the same in all rows, while kind and tilt vary. Audio with the id "_background"
// at pan -1 and tilt -1 counts as background sound; a tilt of -0.5 or the video kind is enough to
// lose that.
void tst_PanoramaElements::backgroundSound_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<bool>("isBackground");
    QTest::newRow("audio-at-minus-one") << 0 << -1.0 << true;
    QTest::newRow("tilt-minus-half") << 0 << -0.5 << false;
    QTest::newRow("video-kind") << 1 << -1.0 << false;
}

void tst_PanoramaElements::backgroundSound()
{
    QFETCH(int, kind);
    QFETCH(double, tilt);
    QFETCH(bool, isBackground);
    FhPanoramaElementPinnedMedia m;
    m.setMediaKind(kind);
    m.setId(QStringLiteral("_background"));
    m.setPan(-1.0);
    m.setTilt(tilt);
    QCOMPARE(m.isBackgroundSound(), isBackground);
}

void tst_PanoramaElements::polygonRoundTrip()
{
    ViewOf<HlvConfigPanoramaHotspotItem> v(
        QStringLiteral("<hotspot><type>poly</type><polygon><polystring>1/2|3/4</polystring></polygon></hotspot>"));
    FhPanoramaElementPolyHotspot poly;
    poly.loadFromConfig(v.view.get());
    QCOMPARE(poly.vertices().size(), 2);
    QCOMPARE(poly.vertices().at(0)->pan, 1.0);
    QCOMPARE(poly.vertices().at(0)->tilt, 2.0);
    QCOMPARE(poly.vertices().at(1)->pan, 3.0);
    QCOMPARE(poly.vertices().at(1)->tilt, 4.0);
    // The string carries only pan and tilt, "3/4" being pan 3 and tilt 4, so each vertex read from
    // it gets the default fov of 70.
    QCOMPARE(poly.vertices().at(1)->fov, 70.0);

    // Starts as a bare hotspot, so the type and polygon found below can only come from the save.
    ViewOf<HlvConfigPanoramaHotspotItem> out(QStringLiteral("<hotspot/>"));
    poly.saveToConfig(out.view.get());
    QCOMPARE(childElement(out.doc.documentElement(), QStringLiteral("type")).text(), QStringLiteral("poly"));
    QCOMPARE(HlvConfigPanoramaPolyHotspot::parsePolyString(
                 childElement(out.doc.documentElement(), QStringLiteral("polygon/polystring")).text()).size(),
             2);
    // Reads the string through the view as well, which has to agree with formatting the same
    // vertices directly.
    QCOMPARE(out.view->polygon()->polyString(), HlvConfigPanoramaPolyHotspot::polyString(poly.vertices()));
}

// "$c" becomes pan, tilt, roll and fov, each behind its letter. The decimal point turns into an
// underscore while a minus sign stays: 12.5, -3, 0 and 45 give "_p12_5_t-3_r0_f45". Only the
// lowercase form is replaced.
void tst_PanoramaElements::expandPositionPlaceholder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("placeholder-replaced") << "patch$c.png" << "patch_p12_5_t-3_r0_f45.png";
    QTest::newRow("no-placeholder-unchanged") << "patch.png" << "patch.png";
    QTest::newRow("uppercase-is-no-placeholder") << "patch$C.png" << "patch$C.png";
}

void tst_PanoramaElements::expandPositionPlaceholder()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    FhPanoramaElementPatch p;
    // The position has to be set before the expansion, which writes the current values into the
    // stored file name.
    p.setPan(12.5);
    p.setTilt(-3);
    p.setRoll(0);
    p.setFov(45);
    p.setFilename(fileName);
    p.expandPositionPlaceholder();
    QCOMPARE(p.filename(), expected);
}

void tst_PanoramaElements::clipKeyframes()
{
    // No title and no length are stored, so the checks on "Clip01" and 100 below test the load
    // defaults.
    ViewOf<HlvConfigPanoramaAnimationClip> v(QStringLiteral(
        "<clip><keyframe><time>5</time><property>tilt</property><valuein><time>2.9</time></valuein></keyframe></clip>"));
    FhPanoramaElementClip clip;
    clip.loadFromConfig(v.view.get());
    QCOMPARE(clip.title(), QStringLiteral("Clip01"));
    QCOMPARE(clip.length(), 100);
    QCOMPARE(clip.keyframes().size(), 1);
    // Times are whole numbers and the fraction is cut off, not rounded: 2.9 becomes 2. Saving then
    // writes 2, so the fraction is gone from the file after one load and save.
    QCOMPARE(clip.keyframes().at(0)->inTime, 2);
    QCOMPARE(clip.keyframes().at(0)->property, int(KeyframePropertyTilt));

    // Loading again replaces the records instead of adding to them.
    clip.loadFromConfig(v.view.get());
    QCOMPARE(clip.keyframes().size(), 1);

    ViewOf<HlvConfigPanoramaAnimationClip> out(QStringLiteral("<clip/>"));
    clip.saveToConfig(out.view.get());
    QCOMPARE(childElement(out.doc.documentElement(), QStringLiteral("keyframe/valuein/time")).text().toDouble(), 2.0);
    // The default title is written out like a stored one, though the source clip had none.
    QCOMPARE(childElement(out.doc.documentElement(), QStringLiteral("title")).text(), QStringLiteral("Clip01"));
}

// Copy constructor and copyValues() follow different rules, and so do the element kinds. A new
// field needs a decision for both ways; the blocks below pin down which values travel, which are
// reset and which objects may be shared.
void tst_PanoramaElements::copiesCarryWhatTheyShould()
{
    FhPanoramaElementPointHotspot point;
    point.setNodeId(QStringLiteral("node1"));
    point.setUrl(QStringLiteral("a.pdf"), nullptr);
    point.setUrlSafeUrl(QStringLiteral("a.pdf"));
    point.setHovered(true);
    point.setAnimatedPan(12);
    point.customPropertyValues().append(FhCustomPropertyValueSPtr::create(FhCustomPropertyValue{"v", "1"}));

    FhPanoramaElementPointHotspot copy(point);
    QCOMPARE(copy.nodeId(), QStringLiteral("node1"));
    QCOMPARE(copy.urlSafeUrl(), QStringLiteral("a.pdf"));
    // State of the running display isn't copied: hovering and the animated pan start anew.
    QVERIFY(!copy.isHovered());
    QCOMPARE(copy.animatedPan(), 0.0);
    QCOMPARE(copy.customPropertyValues().size(), 1);
    // Compares the pointers. The copy needs its own value objects, or a change to one hotspot's
    // property would show in the other.
    QVERIFY(copy.customPropertyValues().at(0) != point.customPropertyValues().at(0));

    FhPanoramaElementPointHotspot live;
    live.setUrlSafeUrl(QStringLiteral("keep.pdf"));
    // copyValues() takes over the url but leaves the target's url-safe form alone and brings no
    // custom property values along, unlike the constructor above.
    live.copyValues(point);
    QCOMPARE(live.url(), QStringLiteral("a.pdf"));
    QCOMPARE(live.urlSafeUrl(), QStringLiteral("keep.pdf"));
    QVERIFY(live.customPropertyValues().isEmpty());

    FhPanoramaElementPolyHotspot poly;
    poly.setNodeId(QStringLiteral("node1"));
    poly.addVertex(5, 6);
    poly.vertices().first()->fov = 12;
    FhPanoramaElementPolyHotspot polyCopy(poly);
    // The polygon's copy constructor drops the node id, which a point hotspot's copy keeps. Its
    // vertices are rebuilt from pan and tilt, so the fov of 12 falls back to 70.
    QVERIFY(polyCopy.nodeId().isEmpty());
    QCOMPARE(polyCopy.vertices().first()->fov, 70.0);
    QCOMPARE(polyCopy.vertices().first()->pan, 5.0);

    FhPanoramaElementPinnedMedia media;
    media.corners().first()->pan = 33;
    FhPanoramaElementPinnedMedia other;
    // Held from before the copy, to tell a corner that was changed in place from one that was
    // exchanged.
    const FhPanoramaVertexSPtr corner = other.corners().first();
    other.copyValues(media);
    // copyValues() writes into the existing corner objects, so a pointer to a corner taken earlier
    // stays valid and sees the new pan of 33. The copy constructor below does the opposite and
    // makes four corners of its own.
    QCOMPARE(other.corners().first(), corner);
    QCOMPARE(corner->pan, 33.0);
    FhPanoramaElementPinnedMedia mediaCopy(media);
    QCOMPARE(mediaCopy.corners().size(), 4);
    QVERIFY(mediaCopy.corners().first() != media.corners().first());
}

void tst_PanoramaElements::patchCountIncludesMaster()
{
    const QString patch = QStringLiteral("<imagepatch><filename>p.png</filename></imagepatch>");
    // The node has one patch of its own. The master's pattern names %1 twice, and arg() replaces
    // both, which gives it two.
    HlvPanoramaProjectSPtr project = ProjectFileTest::loadXml(ProjectFileTest::tourXml(
        {QStringLiteral("<id>node1</id><input><patch>%1</patch></input>").arg(patch)},
        QStringLiteral("<input><patch>%1%1</patch></input>").arg(patch)));
    QCOMPARE(project->nodeCount(), 1);
    // A node counts its own patch and the master's two, 1 + 2 = 3. The master counts only its own,
    // so they aren't added twice, and it is no part of nodeCount().
    QCOMPARE(project->nodeAt(0)->patchCount(), 3);
    QCOMPARE(project->masterNode()->patchCount(), 2);
}

QTEST_GUILESS_MAIN(tst_PanoramaElements)
#include "tst_panoramaelements.moc"

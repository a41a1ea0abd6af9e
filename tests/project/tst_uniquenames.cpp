// Unique element ids, map ids, clip and animation titles, and the URL-safe
// names under which outputs copy the files that elements refer to.

#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "projectfiletestsupport.h"

#include <QtTest>

using namespace ProjectFileTest;

namespace {
QString mediumXml(const QString &file, const QString &safe, const QString &id = QStringLiteral("Element01"))
{
    return QStringLiteral("<sound><type>image</type><id>%1</id><filename>%2</filename>"
                          "<urlsafefilename>%3</urlsafefilename></sound>")
        .arg(id, file, safe);
}
} // namespace

class tst_UniqueNames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void uniqueElementName_data();
    void uniqueElementName();
    void uniqueMapId();
    void clipAndAnimationTitles_data();
    void clipAndAnimationTitles();
    void urlSafeNameAvoidsOtherFiles_data();
    void urlSafeNameAvoidsOtherFiles();
    void urlSafeBase_data();
    void urlSafeBase();
    void setUrlKeepsWebAndNodeLinks_data();
    void setUrlKeepsWebAndNodeLinks();
    void setterWithoutProjectKeepsCopy();
    void videoFileName_data();
    void videoFileName();
};

void tst_UniqueNames::uniqueElementName_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    const QString hotspots = QStringLiteral(
        "<hotspots><hotspot><type>point</type><id>Point01</id></hotspot>"
        "<hotspot><type>poly</type><id>Poly02</id></hotspot></hotspots>");
    QTest::newRow("point-after-point01") << hotspots << 2 << "Point02";
    QTest::newRow("poly-first-gap") << hotspots << 3 << "Poly01";
    QTest::newRow("hotspot-ids-shared-by-point-and-poly")
        << "<hotspots><hotspot><type>poly</type><id>Point01</id></hotspot></hotspots>" << 2 << "Point02";
    const QString flare = QStringLiteral("<sounds><lensflare><id>Element01</id></lensflare></sounds>");
    QTest::newRow("pinned-family-includes-lensflares") << flare << 5 << "Element02";
    QTest::newRow("lensflare-prefix") << flare << 9 << "Lensflare01";
    QTest::newRow("hotspots-do-not-block-media")
        << "<hotspots><hotspot><type>point</type><id>Element01</id></hotspot></hotspots>" << 4 << "Element01";
    QTest::newRow("patch-has-none") << QString() << 1 << "";
    QTest::newRow("map-has-none") << QString() << 10 << "";
    QTest::newRow("clip-has-none") << QString() << 11 << "";
}

void tst_UniqueNames::uniqueElementName()
{
    QFETCH(QString, body);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>") + body}));
    QCOMPARE(project->nodeAt(0)->uniqueElementName(kind), expected);
}

void tst_UniqueNames::uniqueMapId()
{
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id>")},
        QStringLiteral("<floorplans><floorplan><id>FloorPlan01</id></floorplan>"
                       "<floorplan><id>Map01</id><type>web</type></floorplan></floorplans>")));
    QCOMPARE(project->uniqueMapId(true), QStringLiteral("FloorPlan02"));
    QCOMPARE(project->uniqueMapId(false), QStringLiteral("Map02"));
}

void tst_UniqueNames::clipAndAnimationTitles_data()
{
    QTest::addColumn<QString>("masterBody");
    QTest::addColumn<QString>("clipTitle");
    QTest::addColumn<bool>("animation01Free");
    QString nine;
    for (int i = 1; i <= 9; ++i)
        nine += QStringLiteral("<clip><title>Clip0%1</title></clip>").arg(i);
    QTest::newRow("after-clip09-comes-clip10") << nine << "Clip10" << false;
    QTest::newRow("clip-without-title-counts-as-clip01") << "<clip/>" << "Clip02" << false;
    QTest::newRow("untitled-animation-is-animation01")
        << "<animation><sequenceelement/></animation>" << "Clip01" << false;
}

void tst_UniqueNames::clipAndAnimationTitles()
{
    QFETCH(QString, masterBody);
    QFETCH(QString, clipTitle);
    QFETCH(bool, animation01Free);
    HlvPanoramaProjectSPtr project = loadXml(singleXml(QStringLiteral("<id>node1</id>") + masterBody));
    FhPanoramaNodeSPtr master = project->masterNode();
    QCOMPARE(master->uniqueClipTitle(), clipTitle);
    QVERIFY(master->isClipTitleFree(clipTitle));
    // Reading a project always gives the master "Animation01".
    QCOMPARE(master->isAnimationTitleFree(QStringLiteral("Animation01")), animation01Free);
    QVERIFY(master->isAnimationTitleFree(QStringLiteral("Animation02")));
}

void tst_UniqueNames::urlSafeNameAvoidsOtherFiles_data()
{
    QTest::addColumn<QString>("secondNode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("other-file-empty-second-node") << "" << "b/x.jpg" << "x-1.jpg";
    QTest::newRow("other-file-second-node-with-element")
        << "<sounds><lensflare><id>L1</id></lensflare></sounds>" << "b/x.jpg" << "x-2.jpg";
    QTest::newRow("same-file-keeps-its-name") << "" << "a/x.jpg" << "x.jpg";
    QTest::newRow("free-name-at-once") << "" << "b/y.png" << "y.png";
}

void tst_UniqueNames::urlSafeNameAvoidsOtherFiles()
{
    QFETCH(QString, secondNode);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id><sounds>%1</sounds>").arg(mediumXml("a/x.jpg", "x.jpg")),
         QStringLiteral("<id>node2</id>") + secondNode}));
    QCOMPARE(project->nodeCount(), 2);
    FhPanoramaElementPinnedMedia probe;
    probe.setMediaKind(SoundItemImage);
    QCOMPARE(probe.makeUrlSafeFileName(project.data(), file), expected);
}

void tst_UniqueNames::urlSafeBase_data()
{
    QTest::addColumn<int>("mediaKind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parentheses-go-spaces-stay") << 2 << "pics/My Photo (1).jpg" << "My Photo 1.jpg";
    QTest::newRow("all-reserved-sound-fallback") << 0 << "snd/$$$.mp3" << "sound.mp3";
    QTest::newRow("all-reserved-video-fallback") << 1 << "v/(#).mp4" << "video.mp4";
    QTest::newRow("web-element-has-no-fallback") << 3 << "w/@@.html" << ".html";
}

void tst_UniqueNames::urlSafeBase()
{
    QFETCH(int, mediaKind);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    FhPanoramaElementPinnedMedia m;
    m.setMediaKind(mediaKind);
    m.setFilename(file, project.data());
    QCOMPARE(m.urlSafeFilename(), expected);
}

void tst_UniqueNames::setUrlKeepsWebAndNodeLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("web-address") << "https://example.org/manual.pdf" << "old.pdf";
    QTest::newRow("node-link-without-dot") << "{node3}" << "old.pdf";
    QTest::newRow("relative-file") << "docs/manual.pdf" << "manual.pdf";
}

void tst_UniqueNames::setUrlKeepsWebAndNodeLinks()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    FhPanoramaElementPointHotspot hs;
    hs.setLinkType(HotspotLinkPdf);
    hs.setUrlSafeUrl(QStringLiteral("old.pdf"));
    hs.setUrl(url, project.data());
    QCOMPARE(hs.url(), url);
    QCOMPARE(hs.urlSafeUrl(), expected);
    QCOMPARE(hs.linkType(), int(HotspotLinkPdf));
}

void tst_UniqueNames::setterWithoutProjectKeepsCopy()
{
    FhPanoramaElementPointHotspot hs;
    hs.setUrlSafeCustomImage(QStringLiteral("keep.png"));
    hs.setCustomImage(QStringLiteral("new/other.png"), nullptr);
    QCOMPARE(hs.customImage(), QStringLiteral("new/other.png"));
    QCOMPARE(hs.urlSafeCustomImage(), QStringLiteral("keep.png"));

    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    hs.setCustomImage(QString(), project.data());
    QVERIFY(hs.urlSafeCustomImage().isEmpty());
    hs.setCustomImage(QStringLiteral("img/[].png"), project.data());
    QCOMPARE(hs.urlSafeCustomImage(), QStringLiteral("image.png"));
}

void tst_UniqueNames::videoFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("taken-by-other-video") << "other/walk.mp4" << "walk-1.mp4";
    QTest::newRow("same-video-keeps-name") << "a/walk.mp4" << "walk.mp4";
    QTest::newRow("reserved-only-base") << "v/(&).mp4" << "videopanorama.mp4";
}

void tst_UniqueNames::videoFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id><input><videofile>a/walk.mp4</videofile></input>")}));
    QCOMPARE(project->nodeAt(0)->config()->input()->urlSafeVideoFile(), QStringLiteral("walk.mp4"));
    QCOMPARE(updateUrlSafeVideoFileName(project.data(), file), expected);
    QVERIFY(updateUrlSafeVideoFileName(nullptr, file).isEmpty());
}

QTEST_GUILESS_MAIN(tst_UniqueNames)
#include "tst_uniquenames.moc"

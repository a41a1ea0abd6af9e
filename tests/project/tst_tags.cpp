// Automatic, user and floor plan tags of nodes, muted tags, and the tour
// filter by tags, texts and distance.

#include "fhpanoramaprojectfilter.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "projectfiletestsupport.h"

#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

using namespace ProjectFileTest;

namespace {
// The multi-argument arg() fills the places in one pass, so a "%1" inside a title would stay as
// text. The id also names the input image, which means a node built here carries neither #noTitle
// nor #noInputImage unless more changes that.
QString titled(const QString &id, const QString &title, const QString &more = QString())
{
    return QStringLiteral("<id>%1</id><userdata><title>%2</title></userdata><input><filename>%1.jpg</filename></input>%3")
        .arg(id, title, more);
}

// A node this many kilometres north of latitude 0, longitude 0.
QString northOf(const QString &id, double km)
{
    // Along a meridian the distance is radius times angle, so km divided by the radius is the
    // latitude in radians. Using the filter's own FhGeoPosition radius keeps the distances
    // comparable, and 17 significant digits carry the double through the XML text unchanged, which
    // matters for the node at exactly 5 km.
    const double lat = qRadiansToDegrees(km / FhGeoPosition::earthRadiusKm);
    return QStringLiteral("<id>%1</id><userdata><title>%1</title><latitude>%2</latitude><longitude>0</longitude>"
                          "</userdata><input><filename>%1.jpg</filename></input>")
        .arg(id, QString::number(lat, 'g', 17));
}
} // namespace

// Qt Test runs a slot once per row of the function with the same name plus "_data". The settings
// directory is a member so that it outlives the last test; QTemporaryDir removes it when the
// object is destroyed.
class tst_Tags : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Runs after each row, also when a QCOMPARE has left the test early, so the window mode that
    // filterDistance() turns on does not reach the next row.
    void cleanup() { setWindowMode(false); }

    void autoTags_data();
    void autoTags();
    void floorplanAndUserTags();
    void muting();
    void filterTags_data();
    void filterTags();
    void filterTexts_data();
    void filterTexts();
    void filterDistance_data();
    void filterDistance();
    void filterClearAndEmpty();
};

void tst_Tags::autoTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("node"); // -1: the master node
    QTest::addColumn<QStringList>("expected");

    // Neither node has links, yet the master gets no tag at all: link tags belong to the nodes of
    // the tour.
    QTest::newRow("tour-master-has-none") << tourXml({titled("a", "A"), titled("b", "B")}) << -1 << QStringList{};
    QTest::newRow("single-panorama-node-has-them")
        << singleXml("<id>a</id>") << 0 << QStringList{"#noTitle", "#noInputImage"};
    // Title and image are both present, so the empty list shows that a lone node is not blamed for
    // missing links.
    QTest::newRow("one-node-tour-has-no-link-tags") << tourXml({titled("a", "A")}) << 0 << QStringList{};
    // Node b lacks an image too, but the row asks about node a alone, whose list has no
    // #noInputImage.
    QTest::newRow("two-untitled-nodes")
        << tourXml({"<id>a</id><input><filename>a.jpg</filename></input>", "<id>b</id>"}) << 0
        << QStringList{"#noTitle", "#noInLinks", "#noOutLinks"};
    // Two empty titles equal each other, so they count as duplicates. #duplTitle appears here
    // because #noTitle is muted; in the row above the same pair of nodes gives #noTitle in its
    // place.
    QTest::newRow("muted-noTitle-gives-duplTitle")
        << tourXml({"<id>a</id><input><filename>a.jpg</filename></input>", "<id>b</id>"},
                   "<userdata><mutedtags>#noTitle|#noInLinks|#noOutLinks</mutedtags></userdata>")
        << 0 << QStringList{"#duplTitle"};
    QTest::newRow("duplicate-title-case-sensitive")
        << tourXml({titled("a", "Hall"), titled("b", "hall"), titled("c", "Hall")},
                   "<userdata><mutedtags>#noInLinks|#noOutLinks</mutedtags></userdata>")
        << 0 << QStringList{"#duplTitle"};
    // Muting takes #noInLinks and #noOutLinks out of the list in the rows above, but
    // #streetviewUploaded stays although it is muted.
    QTest::newRow("streetview-uploaded-survives-mute")
        << tourXml({titled("a", "A", "<streetview><photoid>CAoSL</photoid></streetview>")},
                   "<userdata><mutedtags>#streetviewUploaded</mutedtags></userdata>")
        << 0 << QStringList{"#streetviewUploaded"};
    // The front face has a file, but an input without a filename element still counts as having no
    // image.
    QTest::newRow("cube-faces-without-filename")
        << tourXml({"<id>a</id><userdata><title>A</title></userdata>"
                    "<input><type>cubefaces</type><filenamefront>a_f.jpg</filenamefront></input>"})
        << 0 << QStringList{"#noInputImage"};
    // There is no sound element here; the background file of the sounds block is enough for the
    // tag.
    QTest::newRow("background-sound-counts")
        << tourXml({titled("a", "A", "<sounds><backgroundfile>bg.mp3</backgroundfile></sounds>")}) << 0
        << QStringList{"#hasSounds"};
    // The tags come in the order of the elements: point hotspot, audio, video. The list has no
    // #hasInputVideo although a second input block names v.mp4; in the next row, where the video
    // file sits in the node's one input block, the tag is there.
    QTest::newRow("element-order-decides")
        << tourXml({titled("a", "A", "<hotspots><hotspot><type>point</type></hotspot></hotspots>"
                                     "<sounds><sound><type>audio</type></sound><sound><type>video</type></sound></sounds>"
                                     "<input><videofile>v.mp4</videofile></input>")})
        << 0 << QStringList{"#hasPointHS", "#hasSounds", "#hasVideos"};
    QTest::newRow("gps-and-video-input")
        << tourXml({"<id>a</id><userdata><title>A</title><latitude>1</latitude><longitude>2</longitude></userdata>"
                    "<input><filename>a.jpg</filename><videofile>v.mp4</videofile></input>"})
        << 0 << QStringList{"#hasGps", "#hasInputVideo"};
}

void tst_Tags::autoTags()
{
    QFETCH(QString, text);
    QFETCH(int, node);
    QFETCH(QStringList, expected);
    HlvPanoramaProjectSPtr project = loadXml(text);
    // The master is reached through masterNode() and not through an index, hence the -1 in the
    // data; nodeAt(0) is the first node proper.
    const FhPanoramaNodeSPtr n = node < 0 ? project->masterNode() : project->nodeAt(node);
    // Comparing lists makes the order of the tags part of what the rows fix, not just their
    // presence.
    QCOMPARE(n->autoTags(), expected);
}

void tst_Tags::floorplanAndUserTags()
{
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {"<id>a</id><userdata><title>A</title><tags>red|blue</tags><floorplancoordinates><floorplanid>fp1</floorplanid>"
         "</floorplancoordinates><floorplancoordinates><floorplanid>map1</floorplanid>"
         "</floorplancoordinates></userdata>",
         "<id>b</id><userdata><title>B</title><tags>blue|green</tags></userdata>"},
        "<floorplans><floorplan><id>fp1</id><floorplantags>ground|wing||ground</floorplantags></floorplan>"
        "<floorplan><id>map1</id><type>web</type><floorplantags>web</floorplantags></floorplan>"
        "<floorplan><id>fp2</id><type>file</type><floorplantags>roof</floorplantags></floorplan></floorplans>"
        "<userdata><mutedtags>#noInLinks|#noOutLinks</mutedtags></userdata>"));
    // Node a lies on fp1 and on map1. From "ground|wing||ground" the empty part and the repeat
    // drop out, and the tag of map1, a plan of type web, is left out.
    const FhPanoramaNodeSPtr a = project->nodeAt(0);
    QCOMPARE(a->tags(), (QStringList{"red", "blue"}));
    QCOMPARE(a->floorplanTags(), (QStringList{"ground", "wing"}));
    // The node's full list runs user tags, automatic tags, floor plan tags. #noInputImage is there
    // because the node has no input block, while the two link tags are muted.
    QCOMPARE(a->allTags(), (QStringList{"red", "blue", "#noInputImage", "ground", "wing"}));
    // For the project the same method name gives user tags alone, joined over the nodes in order
    // of first appearance: b adds "green", its "blue" is known already.
    QCOMPARE(project->allTags(), (QStringList{"red", "blue", "green"}));
    // "roof" is listed although no node lies on fp2, so the project's list comes from the plans
    // themselves. The web map is left out here as well.
    QCOMPARE(project->floorplanTags(), (QStringList{"ground", "wing", "roof"}));

    // The tag is the name of the folder that holds the file, "Kitchen", not the whole path, and it
    // goes behind the tags read from the project.
    a->addFolderTag(QStringLiteral("/data/Kitchen/pano.jpg"));
    QCOMPARE(a->tags(), (QStringList{"red", "blue", "Kitchen"}));
}

void tst_Tags::muting()
{
    HlvPanoramaProjectSPtr project = loadXml(tourXml({titled("a", "A")}, "<userdata><mutedtags>|#hasGps||</mutedtags></userdata>"));
    // Created after loading, so the counts below cover the calls of this test and nothing emitted
    // while reading.
    QSignalSpy changed(project.data(), &HlvPanoramaProject::mutedTagsChanged);
    QCOMPARE(project->mutedTags(), QStringList{"#hasGps"});
    project->setTagMuted(QStringLiteral("#noTitle"), true);
    // Muting a muted tag changes nothing and must not emit, which is why the count stays at 1
    // after two calls.
    project->setTagMuted(QStringLiteral("#noTitle"), true);
    QCOMPARE(changed.count(), 1);
    // The master's user data holds the list as one string joined with "|"; the empty parts of the
    // string that was read are gone from it.
    QCOMPARE(project->masterNode()->config()->userdata()->mutedTags(), QStringLiteral("#hasGps|#noTitle"));
    project->setTagMuted(QStringLiteral("#hasGps"), false);
    project->setTagMuted(QStringLiteral("#hasGps"), false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(project->mutedTags(), QStringList{"#noTitle"});

    // #hasGps is offered although the one node has no coordinates, so this is a list of tags that
    // could occur, less the muted ones, and not of tags in use.
    const QStringList offered = project->unmutedAutoTags();
    QVERIFY(!offered.contains(QStringLiteral("#noTitle")));
    QVERIFY(offered.contains(QStringLiteral("#hasGps")));
    QStringList sorted = offered;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(offered, sorted);
}

void tst_Tags::filterTags_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("inverted");
    QTest::addColumn<QStringList>("visible");
    // Chosen tags must hold together: gps-untitled has coordinates but fails the inverted
    // #noTitle, so one match is not enough.
    QTest::newRow("gps-and-not-untitled") << QStringList{"#hasGps", "#noTitle"} << QStringList{"#noTitle"}
                                          << QStringList{"gps-titled"};
    QTest::newRow("user-tag") << QStringList{"blue"} << QStringList{} << QStringList{"untitled"};
    QTest::newRow("floor-plan-tag") << QStringList{"ground"} << QStringList{} << QStringList{"gps-untitled"};
    // An inverted tag asks for its absence, so with nothing else chosen the two nodes without
    // "blue" stay.
    QTest::newRow("inverted-only") << QStringList{"blue"} << QStringList{"blue"} << QStringList{"gps-titled", "gps-untitled"};
}

void tst_Tags::filterTags()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, inverted);
    QFETCH(QStringList, visible);
    const QString gps = QStringLiteral("<latitude>1</latitude><longitude>1</longitude>");
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>gps-titled</id><userdata><title>T</title>%1</userdata>").arg(gps),
         QStringLiteral("<id>gps-untitled</id><userdata>%1<floorplancoordinates><floorplanid>fp</floorplanid>"
                        "</floorplancoordinates></userdata>").arg(gps),
         QStringLiteral("<id>untitled</id><userdata><tags>blue</tags></userdata>")},
        "<floorplans><floorplan><id>fp</id><floorplantags>ground</floorplantags></floorplan></floorplans>"));
    FhPanoramaProjectFilter *filter = project->filter();
    QSignalSpy changed(filter, &FhPanoramaProjectFilter::filterChanged);
    filter->setTags(tags);
    // Inversion is a mark kept next to the chosen tags, so the tag has to be in the list as well
    // to have an effect on the nodes; the rows name it in both columns.
    for (const QString &tag : inverted)
        filter->toggleInvertedTag(tag);
    // One signal for setTags() however many tags it brings, and one per toggle: the first row
    // gives 1 + 1 = 2.
    QCOMPARE(changed.count(), 1 + inverted.size());
    QStringList got;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (filter->acceptsNode(node))
            got << node->nodeId();
    }
    QCOMPARE(got, visible);
    // The filter's own list has to agree in size with asking acceptsNode() node by node.
    QCOMPARE(filter->visibleNodes().size(), visible.size());
    // Setting an empty list also drops the inversion marks, unlike clear(), which keeps them.
    filter->setTags({});
    QVERIFY(filter->invertedTags().isEmpty());
}

void tst_Tags::filterTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QStringList>("visible");
    // Scope 0 searches title, description and comment. "file" has "hall" in its file name alone,
    // so it is missing here and is the one node found with scope 1.
    QTest::newRow("user-data-ignores-case") << "hall" << 0 << false << QStringList{"described", "titled"};
    QTest::newRow("file-name-scope") << "hall" << 1 << false << QStringList{"file"};
    QTest::newRow("inverted-user-data") << "hall" << 0 << true << QStringList{"file"};
    QTest::newRow("comment-is-searched") << "secret" << 0 << false << QStringList{"file"};
}

void tst_Tags::filterTexts()
{
    QFETCH(QString, text);
    QFETCH(int, scope);
    QFETCH(bool, inverted);
    QFETCH(QStringList, visible);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {"<id>described</id><userdata><description>Main HALL</description></userdata>",
         "<id>titled</id><userdata><title>the hall</title></userdata><input><filename>room.jpg</filename></input>",
         "<id>file</id><userdata><comment>Secret</comment></userdata><input><filename>pics/hall_03.jpg</filename></input>"}));
    FhPanoramaProjectFilter *filter = project->filter();
    filter->addText(text);
    // The scope is stored per text and replaces the one addText() gave it.
    filter->setTextScope(text, FhPanoramaProjectFilter::TextScope(scope));
    if (inverted)
        filter->toggleInvertedText(text);
    QStringList got;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (filter->acceptsNode(node))
            got << node->nodeId();
    }
    QCOMPARE(got, visible);

    // The live text has no scope and is never inverted.
    filter->removeText(text);
    // Removing a text takes its inversion mark along; adding the same text again would start
    // uninverted.
    QVERIFY(filter->invertedTexts().isEmpty());
    filter->setLiveText(QStringLiteral("MAIN"));
    // "MAIN" is found in node 0's description "Main HALL" whatever the case, and node 2 holds it
    // nowhere.
    QVERIFY(filter->acceptsNode(project->nodeAt(0)));
    QVERIFY(!filter->acceptsNode(project->nodeAt(2)));
}

void tst_Tags::filterDistance_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QString>("liveDistance");
    QTest::addColumn<QStringList>("visible");
    // The limit itself is inside: the node at exactly 5 km passes, the one at 5.001 km does not.
    QTest::newRow("within-5-km") << 0 << "5" << false << "" << QStringList{"here", "at5"};
    // "here" stays although 0 km is within the limit: inverting does not hide the current node.
    QTest::newRow("beyond-5-km-inverted") << 0 << "5" << true << "" << QStringList{"here", "at5001", "at8"};
    // Five miles are about 8.05 km, so even the node at 8 km is within.
    QTest::newRow("miles") << 1 << "5" << false << "" << QStringList{"here", "at5", "at5001", "at8"};
    QTest::newRow("no-number-is-0") << 0 << "far" << false << "" << QStringList{"here"};
    // 5.0005 km falls between at5 and at5001, and the result is the uninverted one although the
    // flag is set.
    QTest::newRow("live-distance-ignores-inverted") << 0 << "" << true << "5.0005" << QStringList{"here", "at5"};
}

void tst_Tags::filterDistance()
{
    QFETCH(int, units);
    QFETCH(QString, distance);
    QFETCH(bool, inverted);
    QFETCH(QString, liveDistance);
    QFETCH(QStringList, visible);
    setWindowMode(true);
    fakeApplication().unitsValue = units;
    HlvPanoramaProjectSPtr project =
        loadXml(tourXml({northOf("here", 0), northOf("at5", 5), northOf("at5001", 5.001), northOf("at8", 8)}));
    // Distances are measured from the current node, so the expected lists rest on "here" being it.
    QCOMPARE(project->currentNode(), project->nodeAt(0));
    FhPanoramaProjectFilter *filter = project->filter();
    filter->setDistance(distance);
    filter->setLiveDistance(liveDistance);
    if (inverted)
        filter->toggleInverted();
    QStringList got;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (filter->acceptsNode(node))
            got << node->nodeId();
    }
    QCOMPARE(got, visible);
    fakeApplication().unitsValue = 0;
}

void tst_Tags::filterClearAndEmpty()
{
    HlvPanoramaProject project;
    FhPanoramaProjectFilter *filter = project.filter();
    QVERIFY(filter->isEmpty());
    filter->setTags({QStringLiteral("a")});
    filter->toggleInvertedTag(QStringLiteral("a"));
    filter->addText(QStringLiteral("t"));
    filter->toggleInvertedText(QStringLiteral("t"));
    filter->setLiveText(QStringLiteral("live"));
    filter->setDistance(QStringLiteral("3"));
    filter->toggleInverted();

    // Both spies start after the filter is filled, so the single signals counted below belong to
    // clear(), which reports once for everything it removes.
    QSignalSpy changed(filter, &FhPanoramaProjectFilter::filterChanged);
    QSignalSpy cleared(filter, &FhPanoramaProjectFilter::filterCleared);
    filter->clear();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(cleared.count(), 1);
    QVERIFY(filter->tags().isEmpty());
    QVERIFY(filter->texts().isEmpty());
    QVERIFY(filter->distance().isEmpty());
    // clear() empties tags, texts and distance but leaves the inversion marks, the inverted flag
    // and the live text. That live text is why the filter is not yet empty below.
    QCOMPARE(filter->invertedTags(), QStringList{"a"});
    QCOMPARE(filter->invertedTexts(), QStringList{"t"});
    QCOMPARE(filter->liveText(), QStringLiteral("live"));
    QVERIFY(filter->isInverted());
    QVERIFY(!filter->isEmpty());
    filter->setLiveText(QString());
    filter->setTextScope(QStringLiteral("x"), FhPanoramaProjectFilter::Filename);
    // The marks, the inverted flag and a scope for a text that was not added are all still set
    // here; none of them makes a filter.
    QVERIFY(filter->isEmpty());

    // Nothing to do, nothing emitted.
    changed.clear();
    filter->removeTag(QStringLiteral("none"));
    filter->removeText(QStringLiteral("none"));
    filter->addText(QStringLiteral("t2"));
    filter->addText(QStringLiteral("t2"));
    // The one signal is from the first adding of "t2"; removing what is not there and adding it
    // again stay silent.
    QCOMPARE(changed.count(), 1);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc file below has to
// be included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Tags)
#include "tst_tags.moc"

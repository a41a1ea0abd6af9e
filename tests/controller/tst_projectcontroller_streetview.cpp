// Street View slots: the first place naming an untitled node in the same
// step, the pan offset sentinel of the photo id, levels stored as numbers,
// and link hotspots between downloaded photos aimed by bearing.

#include "controllertestfixture.h"
#include "fhstreetviewedits.h"

#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// The pointer belongs to the node's config and is handed out unchecked, so a config without a
// Street View part would crash the caller. Callers below ask again after a slot or an undo instead
// of keeping the result.
HlvConfigPanoramaStreetview *streetview(const FhPanoramaNodeSPtr &node)
{
    return node->config()->streetview();
}

// Builds the inner XML of one node. The text in more goes after the closing userdata tag, as a
// sibling, so it must consist of complete elements such as viewingparameter. The four-argument
// form of arg() fills all markers in one pass, so a percent sign inside an argument is not taken
// for a further marker.
QString geoNode(const QString &id, const QString &lat, const QString &lng, const QString &more = QString())
{
    return QStringLiteral("<id>%1</id><userdata><latitude>%2</latitude><longitude>%3</longitude></userdata>%4")
        .arg(id, lat, lng, more);
}
} // namespace

// Qt Test calls the private slots in the order they are declared and feeds each function the rows
// of its _data partner. Every test builds its own controller and tour, so no undo history carries
// over from one to the next.
class TestProjectControllerStreetview : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of all tests, while init() runs again before every test function and every
    // data row.
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void firstPlaceNamesNode_data();
    void firstPlaceNamesNode();
    void photoIdPanOffset_data();
    void photoIdPanOffset();
    void levelIndexIsStoredAsNumber();

    void wrappedPan_data();
    void wrappedPan();
    void downloadedPhotosLink();
    void findLinkHotspotSkipsOthers();

private:
    // A member, not a local of initTestCase(), because QTemporaryDir deletes its directory on
    // destruction and the environment is set up once for the whole run.
    QTemporaryDir m_settings;
};

// The children column tells the two shapes of undo step apart: 2 when the place ID and the title
// are changed together, 0 when a single plain command is pushed because the title stays as it was.
void TestProjectControllerStreetview::firstPlaceNamesNode_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("placeTitle");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("title");
    QTest::newRow("untitled-node-is-named") << "<id>node1</id>" << "Town Hall" << false << 2 << "Town Hall";
    QTest::newRow("replace-also-names") << "<id>node1</id>" << "Town Hall" << true << 2 << "Town Hall";
    QTest::newRow("titled-node-keeps-title")
        << "<id>node1</id><userdata><title>Mine</title></userdata>" << "Town Hall" << false << 0 << "Mine";
    // The node is untitled too, but p0 is already there, so p1 is not its first place and the
    // title must remain empty.
    QTest::newRow("node-with-places-keeps-title")
        << "<id>node1</id><streetview><placeids>p0</placeids></streetview>" << "Town Hall" << false << 0 << "";
    QTest::newRow("empty-place-title") << "<id>node1</id>" << "" << false << 0 << "";
}

void TestProjectControllerStreetview::firstPlaceNamesNode()
{
    QFETCH(QString, body);
    QFETCH(QString, placeTitle);
    QFETCH(bool, replace);
    QFETCH(int, children);
    QFETCH(QString, title);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {body}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    if (replace)
        controller.streetViewEdits().slotStreetviewAddReplacePlaceId(node, QStringLiteral("p1"), placeTitle);
    else
        controller.streetViewEdits().slotStreetviewAddPlaceId(node, QStringLiteral("p1"), placeTitle);

    QCOMPARE(history(controller), QStringList{replace ? QStringLiteral("Add/Replace Place ID") : QStringLiteral("Add Place ID")});
    // The history text is the same in both shapes, so the child count is what shows whether the
    // title change was grouped with the place ID.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), children);
    QCOMPARE(node->config()->userdata()->title(), title);
    QVERIFY(streetview(node)->placeIds().contains(QStringLiteral("p1")));
    // One undo has to take back both parts. The title is checked for emptiness just in the rows
    // with children, since the others never had it changed and one of them still reads "Mine".
    controller.undoStack()->undo();
    QVERIFY(!streetview(node)->placeIds().contains(QStringLiteral("p1")));
    if (children)
        QVERIFY(node->config()->userdata()->title().isEmpty());
}

// The tour starts with photo1 and an offset of 12.5. Leaving out the pan keeps 12.5 for a new
// photo ID but drops it to 0 when the ID is cleared; a pan that is passed, here 40, wins in both
// cases.
void TestProjectControllerStreetview::photoIdPanOffset_data()
{
    QTest::addColumn<QString>("photoId");
    QTest::addColumn<bool>("givePan");
    QTest::addColumn<double>("expected");
    QTest::newRow("kept-without-pan") << "photo2" << false << 12.5;
    QTest::newRow("reset-when-cleared") << "" << false << 0.0;
    QTest::newRow("given-pan-stored") << "photo2" << true << 40.0;
    QTest::newRow("given-pan-stored-when-cleared") << "" << true << 40.0;
}

void TestProjectControllerStreetview::photoIdPanOffset()
{
    QFETCH(QString, photoId);
    QFETCH(bool, givePan);
    QFETCH(double, expected);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller,
                     {QStringLiteral("<id>node1</id><streetview><photoid>photo1</photoid><panoffset>12.5</panoffset>"
                                     "</streetview>")}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // Taken one second early so that a stamp that loses its milliseconds still passes:
    // 10:00:00.700 kept as 10:00:00 would otherwise count as earlier than the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    if (givePan)
        controller.streetViewEdits().slotStreetviewSetPhotoId(node, photoId, 40.0);
    else
        controller.streetViewEdits().slotStreetviewSetPhotoId(node, photoId);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Update Street View Photo ID")});
    QCOMPARE(streetview(node)->photoId(), photoId);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero, so
    // the cleared row needs exactly 0.0.
    QCOMPARE(streetview(node)->panOffset(), expected);
    QVERIFY(streetview(node)->uploadTimestamp() >= before);
}

// Uses fractional indexes, 1.5 and 2.5, because a level index cut to an integer would go unnoticed
// with whole numbers.
void TestProjectControllerStreetview::levelIndexIsStoredAsNumber()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.streetViewEdits().slotStreetviewAddLevel(QStringLiteral("L2"), QStringLiteral("Second"), 1.5);
    QCOMPARE(controller.project()->masterNode()->config()->streetviewProject()->levels().first()->levelIndex(), 1.5);
    // The first tag finds the level and the second becomes its new tag, so L2 turns into L3. The
    // size check further down shows that the entry was changed in place of adding another one.
    controller.streetViewEdits().slotStreetviewModifyLevel(QStringLiteral("L2"), QStringLiteral("L3"),
                                                           QStringLiteral("Third"), 2.5);
    QCOMPARE(history(controller), (QStringList{QStringLiteral("Add Level"), QStringLiteral("Modify Level")}));
    HlvConfigPanoramaStreetviewProject *svProject = controller.project()->masterNode()->config()->streetviewProject();
    QVERIFY(svProject);
    QCOMPARE(svProject->levels().size(), 1);
    QCOMPARE(svProject->levels().first()->tag(), QStringLiteral("L3"));
    QCOMPARE(svProject->levels().first()->levelIndex(), 2.5);
    // Removal takes the level object itself, not its tag. The level pointer must not be used
    // afterwards, while svProject is still read for the final check.
    controller.streetViewEdits().slotStreetviewRemoveLevel(svProject->levels().first());
    QCOMPARE(history(controller).last(), QStringLiteral("Remove Level"));
    QVERIFY(svProject->levels().isEmpty());
}

// The range is open at -180 and closed at 180, so one direction has one value: 190 - 360 = -170,
// 540 - 360 = 180, and -180 + 360 = 180.
void TestProjectControllerStreetview::wrappedPan_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("pan");
    QTest::newRow("190-wraps-to-minus-170") << 190.0 << -170.0;
    QTest::newRow("minus-180-is-180") << -180.0 << 180.0;
    QTest::newRow("180-stays") << 180.0 << 180.0;
    QTest::newRow("540-is-180") << 540.0 << 180.0;
    QTest::newRow("inside-unchanged") << -90.0 << -90.0;
}

void TestProjectControllerStreetview::wrappedPan()
{
    QFETCH(double, degrees);
    QFETCH(double, pan);
    QCOMPARE(FhPanoProjectController::wrappedLinkPan(degrees), pan);
}

void TestProjectControllerStreetview::downloadedPhotosLink()
{
    FhPanoProjectController controller;
    // node2 lies due west of node1: a bearing of 90.
    QVERIFY(loadTour(controller,
                     {geoNode(QStringLiteral("node1"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("<viewingparameter><pannorth>100</pannorth></viewingparameter>")),
                      geoNode(QStringLiteral("node2"), QStringLiteral("0"), QStringLiteral("-0.001"))}));
    const HlvPanoramaProjectSPtr project = controller.project();
    const FhPanoramaNodeSPtr from = project->nodeAt(0);
    const FhPanoramaNodeSPtr to = project->nodeAt(1);
    // Checks the premise first. Bearings are counted towards the west here, and if that convention
    // changed, this line would fail before the less obvious pan check does.
    QVERIFY(qAbs(nodeBearing(from, to) - 90.0) < 1e-6);
    // Has to exist before the link is made, as a spy records just the signals emitted after its
    // construction.
    QSignalSpy open(&controller, &FhPanoProjectController::signalOpenProperties);

    FhPanoramaElementHotspot *link = controller.streetViewEdits().linkDownloadedStreetViewPhotos(from, to);
    auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(link);
    QVERIFY(point);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Create Point Hotspot")});
    QCOMPARE(open.count(), 1);
    // The bearing of 90 plus the north offset of 100 gives 190, which wraps to -170. The tolerance
    // absorbs rounding in the bearing calculation.
    QVERIFY(qAbs(point->pan() - -170.0) < 1e-6);
    QCOMPARE(point->tilt(), 0.0);
    QVERIFY(point->autoPlace());
    QCOMPARE(point->title(), QStringLiteral("$(ut)"));
    QCOMPARE(point->linkType(), 2);
    QCOMPARE(point->url(), QStringLiteral("{node2}"));
    QCOMPARE(point->target(), QStringLiteral("$fwd"));
    QCOMPARE(controller.streetViewEdits().findLinkHotspot(from, to), point);
    // Linking is one-way: the call adds a hotspot to node1 that leads to node2, and node2 gets
    // none in return.
    QVERIFY(!controller.streetViewEdits().findLinkHotspot(to, from));
}

// Sets up two near misses for the search. The polygon has the right link type and target but is no
// point hotspot; the point hotspot has the right target but link type 1 instead of 2.
void TestProjectControllerStreetview::findLinkHotspotSkipsOthers()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr from = controller.project()->nodeAt(0);
    const FhPanoramaNodeSPtr to = controller.project()->nodeAt(1);
    auto *poly = new FhPanoramaElementPolyHotspot;
    poly->setLinkType(2);
    poly->setUrl(QStringLiteral("{node2}"), nullptr);
    // The element is handed over to the controller and not deleted here. The last argument keeps
    // the properties from opening.
    controller.slotCreatePanoramaElement(from, QString(), poly, false);
    auto *web = new FhPanoramaElementPointHotspot;
    web->setId(QStringLiteral("Point01"));
    web->setLinkType(1);
    web->setUrl(QStringLiteral("{node2}"), nullptr);
    controller.slotCreatePanoramaElement(from, QString(), web, false);
    QVERIFY(!controller.streetViewEdits().findLinkHotspot(from, to));
    FhPanoramaElementHotspot *first = controller.streetViewEdits().linkDownloadedStreetViewPhotos(from, to);
    // Linking the same pair again must not change the answer: the search still returns the hotspot
    // from the first call.
    controller.streetViewEdits().linkDownloadedStreetViewPhotos(from, to);
    QCOMPARE(controller.streetViewEdits().findLinkHotspot(from, to), first);
}

// Supplies main(). The moc output is included below it because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
QTEST_MAIN(TestProjectControllerStreetview)
#include "tst_projectcontroller_streetview.moc"

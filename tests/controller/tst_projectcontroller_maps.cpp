// Tour map slots: their undo texts, re-anchoring the nodes of a plan when its
// georeference changes, GPS positions from plan places, and copying one
// plan's georeference to the other plans (scale by image width, the one
// question, anchoring, the closing message).

#include "controllertestfixture.h"
#include "fhmapedits.h"

#include "fhmap.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QImage>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// The width is what the tests vary, since scales are carried over by it. The height stays at 10,
// so the vertical centre is row 5. A failed save gives an empty path.
QString planImage(const QTemporaryDir &dir, const QString &name, int width)
{
    const QString path = dir.filePath(name);
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image.save(path) ? path : QString();
}

// The three values go into one arg call, which replaces them in a single pass: a "%1" inside a
// file name or inside the extra XML would not be substituted again. The extra XML is inserted
// unescaped, as child elements of the plan.
QString plan(const QString &id, const QString &file, const QString &more)
{
    return QStringLiteral("<floorplan><id>%1</id><type>file</type><floorplanfilename>%2</floorplanfilename>%3"
                          "</floorplan>")
        .arg(id, file, more);
}

// The first arg call fills %1 and %2; each later one fills the lowest marker left, so x must come
// before y. Autoplace starts at 0, which lets the tests see anchoring switch it on.
QString placedNode(const QString &id, const QString &planId, int x, int y)
{
    return QStringLiteral("<id>%1</id><userdata><floorplancoordinates><floorplanid>%2</floorplanid><x>%3</x>"
                          "<y>%4</y><autoplace>0</autoplace></floorplancoordinates></userdata>")
        .arg(id, planId)
        .arg(x)
        .arg(y);
}

// Null for an unknown id; plainSlotTexts relies on that to show that a map is gone.
HlvConfigPanoramaFloorplanItem *planById(const FhPanoProjectController &controller, const QString &id)
{
    return controller.project()->floorplanById(id);
}

// The index counts from 0 in the order the nodes were loaded: node1 is index 0.
HlvConfigPanoramaUserdata *userdata(const FhPanoProjectController &controller, int index)
{
    return controller.project()->nodeAt(index)->config()->userdata();
}

double panNorth(const FhPanoProjectController &controller, int index)
{
    return HlvConfigPanoramaViewingparameter::panNorthOf(controller.project()->nodeAt(index)->config()->viewingparameter());
}

// Tells an empty undo stack (-1) from a last step without child commands (0). The number of
// children shows how many separate changes one undo step bundles.
int lastStepChildCount(const FhPanoProjectController &controller)
{
    const QUndoStack *stack = controller.undoStack();
    return stack->count() ? stack->command(stack->count() - 1)->childCount() : -1;
}

// Position and scale, but neither north nor the anchor switch; tests that need those append them.
const char geo[] = "<floorplanlatitude>48.1</floorplanlatitude><floorplanlongitude>11.5</floorplanlongitude>"
                   "<floorplanscale>100</floorplanscale>";
} // namespace

class TestProjectControllerMaps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void plainSlotTexts();
    void northChangeReanchors();
    void reanchoringRules_data();
    void reanchoringRules();
    void latLngFromPlace();

    void copyScalesByWidth();
    void copyWithOnePlan_data();
    void copyWithOnePlan();
    void copyAnchorsPlacedNodes_data();
    void copyAnchorsPlacedNodes();

private:
    QTemporaryDir m_settings;
};

// Runs the slots in a dependent order: the plan and the node's place on it must exist before the
// place can be moved, toggled and removed. Each call has to leave exactly one step with its own
// text.
void TestProjectControllerMaps::plainSlotTexts()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.mapEdits().slotAddFloorplan(QStringLiteral("/p/plan.png"), QStringLiteral("fp1"));
    controller.mapEdits().slotAddMap(QStringLiteral("map1"), MapProvider(2), MapStyle(0));
    controller.slotPutNodeOnFloorplan(QStringLiteral("node1"), QStringLiteral("fp1"), 5, 6);
    controller.mapEdits().slotMoveNodeOnFloorplan(QStringLiteral("node1"), QStringLiteral("fp1"), 7, 8);
    controller.slotSetNodeAutoPlaceOnFloorplan(QStringLiteral("node1"), QStringLiteral("fp1"), true);
    controller.slotRemoveNodeFromFloorplan(QStringLiteral("node1"), QStringLiteral("fp1"));
    // Plans and maps are removed through the same slot; here it gets a map id and the step is
    // called "Remove Map".
    controller.mapEdits().slotRemoveFloorplan(QStringLiteral("map1"));
    QCOMPARE(history(controller),
             (QStringList{QStringLiteral("Add Floor Plan"), QStringLiteral("Add Map"),
                          QStringLiteral("Place Node on Map"), QStringLiteral("Move Node on Map"),
                          QStringLiteral("Toggle Node GPS from Map"), QStringLiteral("Remove Node from Map"),
                          QStringLiteral("Remove Map")}));
    QVERIFY(planById(controller, QStringLiteral("fp1")));
    QVERIFY(!planById(controller, QStringLiteral("map1")));
}

// A changed north must carry the nodes placed on the plan along. node1 and node2 have a place on
// it, node3 has none and serves as the control.
void TestProjectControllerMaps::northChangeReanchors()
{
    QTemporaryDir dir;
    const QString image = planImage(dir, QStringLiteral("p.png"), 1000);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller,
                     {placedNode(QStringLiteral("node1"), QStringLiteral("fp1"), 700, 5),
                      placedNode(QStringLiteral("node2"), QStringLiteral("fp1"), 200, 5),
                      QStringLiteral("<id>node3</id>")},
                     QStringLiteral("<floorplans>%1</floorplans>")
                         .arg(plan(QStringLiteral("fp1"), image,
                                   QLatin1String(geo)
                                       + QStringLiteral("<floorplannorth>10</floorplannorth>"
                                                        "<floorplananchornodes>1</floorplananchornodes>")))));
    HlvConfigPanoramaFloorplanItem *item = planById(controller, QStringLiteral("fp1"));
    auto *map = new FhMap;
    // The edit works on a full copy of the plan's values, so north is the one difference between
    // the map and the plan.
    map->readFromConfig(item);
    map->north = 25;

    controller.mapEdits().slotModifyFloorplan(item, map, 3, QStringLiteral("Modify Map North"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Modify Map North")});
    QCOMPARE(item->floorplanNorth(), 25.0);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!userdata(controller, i)->latitude().isEmpty());
        // section(".", 1) returns what follows the first dot, so this asks for eight decimals, as
        // in 48.10000000.
        QCOMPARE(userdata(controller, i)->latitude().section(QLatin1Char('.'), 1).size(), 8);
        // The node turns by the difference, not by the new value: north goes from 10 to 25, so the
        // pan north goes from 0 to 0 - 15 = -15. Taking the absolute north would give -25.
        QCOMPARE(panNorth(controller, i), -15.0);
    }
    // Both nodes lie on row 5 but at x 700 and 200, so equal longitudes would mean that the place
    // on the plan was ignored.
    QVERIFY(userdata(controller, 0)->longitude() != userdata(controller, 1)->longitude());
    QVERIFY(userdata(controller, 2)->latitude().isEmpty());
    QCOMPARE(panNorth(controller, 2), 0.0);
    // The plan's north and the nodes' changes sit in one step, so a single undo has to bring back
    // both.
    controller.undoStack()->undo();
    QCOMPARE(item->floorplanNorth(), 10.0);
    QVERIFY(userdata(controller, 0)->latitude().isEmpty());
    QCOMPARE(panNorth(controller, 0), 0.0);
}

// The code tells the slot which property was edited. The anchor column is the switch stored in the
// plan before the edit; the last column says whether the nodes get new positions.
void TestProjectControllerMaps::reanchoringRules_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<bool>("mapHasGeo");
    QTest::addColumn<bool>("reanchor");
    // Anchoring is on and the plan has a position, yet a new title moves nothing on the ground, so
    // the nodes stay as they are.
    QTest::newRow("title-never") << 2 << "1" << true << false;
    QTest::newRow("scale-with-anchors") << 11 << "1" << true << true;
    // The edited map carries anchorNodes = 1 in every row, but the plan still has 0 stored. For a
    // scale edit the stored 0 decides, so nothing is re-anchored.
    QTest::newRow("scale-without-anchors") << 11 << "0" << true << false;
    QTest::newRow("anchor-on-with-position") << 9 << "0" << true << true;
    // Switching anchoring on needs a georeference to compute from. The latitude is cleared here,
    // so the edit is recorded but the nodes get no position.
    QTest::newRow("anchor-on-without-position") << 9 << "0" << false << false;
}

void TestProjectControllerMaps::reanchoringRules()
{
    QFETCH(int, code);
    QFETCH(QString, anchor);
    QFETCH(bool, mapHasGeo);
    QFETCH(bool, reanchor);
    QTemporaryDir dir;
    const QString image = planImage(dir, QStringLiteral("p.png"), 1000);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {placedNode(QStringLiteral("node1"), QStringLiteral("fp1"), 700, 5)},
                     QStringLiteral("<floorplans>%1</floorplans>")
                         .arg(plan(QStringLiteral("fp1"), image,
                                   QLatin1String(geo)
                                       + QStringLiteral("<floorplananchornodes>%1</floorplananchornodes>").arg(anchor)))));
    HlvConfigPanoramaFloorplanItem *item = planById(controller, QStringLiteral("fp1"));
    auto *map = new FhMap;
    map->readFromConfig(item);
    // All three properties differ from the plan in every row, so a row's outcome depends on its
    // code and not on which value happened to change.
    map->anchorNodes = 1;
    map->title = QStringLiteral("T");
    map->scale = 80;
    // Clearing the latitude alone is enough to make the position incomplete; the longitude stays
    // set.
    if (!mapHasGeo)
        map->latitude.clear();

    controller.mapEdits().slotModifyFloorplan(item, map, code, QStringLiteral("Edit"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Edit")});
    // The node changes hang as children under the edit's step. An edit that does not re-anchor
    // still makes a step, but one without children.
    QCOMPARE(lastStepChildCount(controller) > 0, reanchor);
    QCOMPARE(!userdata(controller, 0)->latitude().isEmpty(), reanchor);
}

void TestProjectControllerMaps::latLngFromPlace()
{
    QTemporaryDir dir;
    const QString image = planImage(dir, QStringLiteral("p.png"), 1000);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1),
                     QStringLiteral("<floorplans>%1</floorplans>")
                         .arg(plan(QStringLiteral("fp1"), image, QLatin1String(geo)))));
    // The centre pixel lies at the plan's own position.
    controller.mapEdits().slotSetNodeLatLngFromFloorplanPos(planById(controller, QStringLiteral("fp1")),
                                                            QStringLiteral("node1"), 500, 5);
    QCOMPARE(history(controller).size(), 1);
    QCOMPARE(userdata(controller, 0)->latitude(), QStringLiteral("48.10000000"));
    QCOMPARE(userdata(controller, 0)->longitude(), QStringLiteral("11.50000000"));
}

// The scale is tied to the image width: the source has 50 at 2000 pixels, so a copy of the same
// plan at 1000 pixels needs 50 x 1000 / 2000 = 25. North and position do not depend on the size
// and are copied as they are.
void TestProjectControllerMaps::copyScalesByWidth()
{
    QTemporaryDir dir;
    const QString wide = planImage(dir, QStringLiteral("wide.png"), 2000);
    const QString narrow = planImage(dir, QStringLiteral("narrow.png"), 1000);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1),
                     QStringLiteral("<floorplans>%1%2<floorplan><id>web</id><type>web</type>"
                                    "<floorplanscale>7</floorplanscale></floorplan>%3</floorplans>")
                         .arg(plan(QStringLiteral("src"), wide,
                                   QStringLiteral("<floorplanscale>50</floorplanscale><floorplannorth>12</floorplannorth>"
                                                  "<floorplanlatitude>1</floorplanlatitude>"
                                                  "<floorplanlongitude>2</floorplanlongitude>")),
                              plan(QStringLiteral("small"), narrow, QString()),
                              plan(QStringLiteral("unreadable"), dir.filePath(QStringLiteral("none.png")), QString()))));

    controller.mapEdits().slotCopyFloorplanGeoref(planById(controller, QStringLiteral("src")), true);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy georeference data to all floor plans")});
    HlvConfigPanoramaFloorplanItem *small = planById(controller, QStringLiteral("small"));
    QCOMPARE(small->floorplanScale(), 25.0);
    QCOMPARE(small->floorplanNorth(), 12.0);
    QCOMPARE(small->floorplanLatitude(), QStringLiteral("1"));
    // An image that cannot be read has no width to relate to, so the plan ends at 1.0 instead of a
    // computed scale or a division by zero.
    QCOMPARE(planById(controller, QStringLiteral("unreadable"))->floorplanScale(), 1.0);
    // Plans of type web are left out and keep their own scale.
    QCOMPARE(planById(controller, QStringLiteral("web"))->floorplanScale(), 7.0);
    // The source must not be rescaled by its own copy.
    QCOMPARE(planById(controller, QStringLiteral("src"))->floorplanScale(), 50.0);
    // The second argument, true, suppresses the closing message as well as the question.
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TestProjectControllerMaps::copyWithOnePlan_data()
{
    QTest::addColumn<bool>("noGui");
    QTest::newRow("message-shown") << false;
    QTest::newRow("no-gui-no-message") << true;
}

// With no other plan there is nothing to copy to, yet the slot still pushes its step, just without
// children, and reports completion unless messages are suppressed.
void TestProjectControllerMaps::copyWithOnePlan()
{
    QFETCH(bool, noGui);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1),
                     QStringLiteral("<floorplans>%1</floorplans>").arg(plan(QStringLiteral("fp1"), QString(), QString()))));
    controller.mapEdits().slotCopyFloorplanGeoref(planById(controller, QStringLiteral("fp1")), noGui);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy georeference data to all floor plans")});
    QCOMPARE(lastStepChildCount(controller), 0);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    // Exactly one request in the normal case: the closing message. The anchoring question is not
    // asked when there is nothing to anchor.
    QCOMPARE(asked.size(), noGui ? 0 : 1);
    if (!noGui)
        QCOMPARE(asked.first().text, QStringLiteral("Georeference data has been copied to all maps."));
}

void TestProjectControllerMaps::copyAnchorsPlacedNodes_data()
{
    QTest::addColumn<bool>("noGui");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("anchored");
    // The answer is No on purpose: if the question were asked after all, the nodes would stay
    // unanchored and the row would fail.
    QTest::newRow("no-gui-anchors-without-asking") << true << int(FhAsker::No) << 0 << true;
    // One question covers all three nodes, so the expected count is 1 and not 3.
    QTest::newRow("yes-anchors-every-node") << false << int(FhAsker::Yes) << 1 << true;
    QTest::newRow("no-anchors-none") << false << int(FhAsker::No) << 1 << false;
}

// Source and target share an image width, so scaling plays no part. The nodes lie on the target
// plan, which has no georeference until the copy gives it one; the positions can be computed only
// after that.
void TestProjectControllerMaps::copyAnchorsPlacedNodes()
{
    QFETCH(bool, noGui);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, anchored);
    QTemporaryDir dir;
    const QString image = planImage(dir, QStringLiteral("p.png"), 1000);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller,
                     {placedNode(QStringLiteral("node1"), QStringLiteral("dst"), 100, 5),
                      placedNode(QStringLiteral("node2"), QStringLiteral("dst"), 200, 5),
                      placedNode(QStringLiteral("node3"), QStringLiteral("dst"), 300, 5)},
                     QStringLiteral("<floorplans>%1%2</floorplans>")
                         .arg(plan(QStringLiteral("src"), image, QLatin1String(geo)),
                              plan(QStringLiteral("dst"), image, QString()))));
    int asked = 0;
    // Answers the question with the row's button and counts it. The closing message gets Ok and is
    // not counted, so the counter holds questions alone.
    FhAsker::setHandler([&](const FhAsker::Request &request) {
        if (request.icon == FhAsker::Question) {
            ++asked;
            return FhAsker::Button(answer);
        }
        return FhAsker::Ok;
    });

    controller.mapEdits().slotCopyFloorplanGeoref(planById(controller, QStringLiteral("src")), noGui);
    QCOMPARE(asked, questions);
    // Georeference and north, and per anchored node the anchor switch, the
    // position and the automatic placement.
    QCOMPARE(lastStepChildCount(controller), anchored ? 2 + 3 * 3 : 2);
    for (int i = 0; i < 3; ++i) {
        HlvConfigPanoramaFloorplanCoordinates *entry = userdata(controller, i)->floorplanCoordinates(QStringLiteral("dst"));
        // Checked before use, as the entry is a pointer and the next line dereferences it.
        QVERIFY(entry);
        QCOMPARE(entry->autoPlace(), anchored);
        QCOMPARE(!userdata(controller, i)->latitude().isEmpty(), anchored);
    }
    QCOMPARE(planById(controller, QStringLiteral("dst"))->floorplanAnchorNodes() == 1, anchored);
    // One undo must also take back the anchoring, including the automatic placement. In the
    // declined row these checks hold already before the undo.
    controller.undoStack()->undo();
    QVERIFY(userdata(controller, 0)->latitude().isEmpty());
    QVERIFY(!userdata(controller, 0)->floorplanCoordinates(QStringLiteral("dst"))->autoPlace());
}

QTEST_MAIN(TestProjectControllerMaps)
#include "tst_projectcontroller_maps.moc"

// Map and placement commands: what a map property code writes, merging of
// continuous edits, the "lastmodified" stamp of floor plan images only,
// renaming a map with its placements, additions whose undo takes out exactly
// what they added (also when another map has the same id), and putting,
// moving and removing nodes on a map.

#include "addfloorplanundocommand.h"
#include "addnodeundocommand.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyfloorplanundocommand.h"
#include "nodecommandfixture.h"
#include "putnodeonfloorplanundocommand.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// "plan" is a floor plan image, "web" a web map; node1 is placed on "plan".
HlvPanoramaProjectSPtr mapProject()
{
    // "plan" has no "lastmodified" and "web" has a fixed one, which lets lastModifiedOfImagesOnly
    // tell a new stamp from an untouched value. The x and y of node1 show up again in the expected
    // "plan@5,6".
    return loadTour(
        {node("node1", QString(),
              QStringLiteral("<userdata><floorplancoordinates><floorplanid>plan</floorplanid><x>5</x><y>6</y>"
                             "</floorplancoordinates></userdata>")),
         node("node2")},
        QStringLiteral("<floorplans><floorplan><id>plan</id><type>file</type><floorplannorth>10</floorplannorth>"
                       "<floorplanscale>2</floorplanscale><floorplanlatitude>48</floorplanlatitude>"
                       "<floorplanlongitude>11</floorplanlongitude></floorplan>"
                       "<floorplan><id>web</id><type>web</type><lastmodified>2020-01-02T03:04:05</lastmodified>"
                       "</floorplan></floorplans>"));
}

// The maps belong to the whole tour and are kept in the configuration of the master node,
// whichever node is placed on them.
HlvConfigPanoramaFloorplans *floorplans(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->floorplans();
}

// Reads the live elements of the master node, not the configuration, so a test can see that both
// were changed. Order and repeated ids are kept, as in "plan", "web", "plan".
QStringList runtimeMapIds(const HlvPanoramaProjectSPtr &project)
{
    QStringList ids;
    for (FhPanoramaElement *e : project->masterNode()->elements()) {
        if (auto *map = qobject_cast<FhPanoramaElementMap *>(e))
            ids << map->id();
    }
    return ids;
}

// Gives the elements themselves, so that two maps with the same id can be told apart by their
// address. The project keeps ownership.
QList<FhPanoramaElementMap *> runtimeMaps(const HlvPanoramaProjectSPtr &project)
{
    QList<FhPanoramaElementMap *> maps;
    for (FhPanoramaElement *e : project->masterNode()->elements()) {
        if (auto *map = qobject_cast<FhPanoramaElementMap *>(e))
            maps << map;
    }
    return maps;
}

// Packs the placements of a node into one text: map id, position and a star for automatic
// placement, as in "plan@50,60*". Several are parted by spaces; none gives an empty text.
QString placements(const HlvPanoramaProjectSPtr &project, const QString &nodeId)
{
    QStringList out;
    for (const HlvConfigPanoramaFloorplanCoordinates *c :
         project->nodeById(nodeId)->config()->userdata()->floorplanCoordinatesList())
        out << QStringLiteral("%1@%2,%3%4").arg(c->floorplanId()).arg(c->x()).arg(c->y()).arg(c->autoPlace() ? "*" : "");
    return out.join(QLatin1Char(' '));
}

// Starts from the stored values of the map, so a test sets just the fields it edits. The tests
// hand the raw pointer to the modify command and do not use it again.
FhMap *mapRecord(HlvConfigPanoramaFloorplanItem *item, HlvConfigPanoramaFloorplans *plans)
{
    auto *record = new FhMap;
    record->readFromConfig(item, plans);
    return record;
}

} // namespace

class TstMapCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { resetFakes(); }

    void georeferenceWritesAllFour();
    void continuousEditsMerge_data();
    void continuousEditsMerge();
    void lastModifiedOfImagesOnly_data();
    void lastModifiedOfImagesOnly();
    void renameCarriesPlacements();
    void additionsUndoWhatTheyAdded_data();
    void additionsUndoWhatTheyAdded();
    void removeMapWithPlacements();
    void placeNodes();
    void mapEditAfterSnapshotUndo();

private:
    QTemporaryDir m_settings;
};

void TstMapCommands::georeferenceWritesAllFour()
{
    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    HlvConfigPanoramaFloorplanItem *item = project->floorplanById(QStringLiteral("plan"));
    QVERIFY(item);
    FhMap *record = mapRecord(item, floorplans(project));
    record->scale = 4.5;
    record->north = 33;
    record->latitude = QStringLiteral("47.5");
    record->longitude = QStringLiteral("10.5");
    QUndoStack stack;
    // Code 10 stands for the four georeference values as one step; each is changed in the record,
    // so one left out would fail below.
    stack.push(new ModifyFloorplanUndoCommand(project, item, record, 10));
    QCOMPARE(item->getDouble("floorplanscale", 0), 4.5);
    QCOMPARE(item->getDouble("floorplannorth", 0), 33.0);
    QCOMPARE(item->getString("floorplanlatitude", QString()), QStringLiteral("47.5"));
    QCOMPARE(item->getString("floorplanlongitude", QString()), QStringLiteral("10.5"));
    stack.undo();
    QCOMPARE(item->getDouble("floorplanscale", 0), 2.0);
    QCOMPARE(item->getDouble("floorplannorth", 0), 10.0);
    QCOMPARE(item->getString("floorplanlatitude", QString()), QStringLiteral("48"));
    QCOMPARE(item->getString("floorplanlongitude", QString()), QStringLiteral("11"));
}

void TstMapCommands::continuousEditsMerge_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<QString>("secondMap");
    QTest::addColumn<int>("entries");

    // The second edit is always a north edit (code 3).
    QTest::newRow("two-north-edits-one-step") << 3 << "plan" << 1;
    // The same property on another map is a step of its own, so merging has to compare the map as
    // well as the code.
    QTest::newRow("north-of-another-map-two-steps") << 3 << "web" << 2;
    QTest::newRow("scale-then-north-two-steps") << 11 << "plan" << 2;
}

void TstMapCommands::continuousEditsMerge()
{
    QFETCH(int, firstCode);
    QFETCH(QString, secondMap);
    QFETCH(int, entries);

    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    HlvConfigPanoramaFloorplanItem *plan = project->floorplanById(QStringLiteral("plan"));
    // In the rows that name "plan" this is the same item as above, so both edits go to one map.
    HlvConfigPanoramaFloorplanItem *second = project->floorplanById(secondMap);
    QUndoStack stack;
    FhMap *first = mapRecord(plan, floorplans(project));
    first->north = 20;
    first->scale = 3;
    stack.push(new ModifyFloorplanUndoCommand(project, plan, first, firstCode));
    // Read after the first push, so the second record already starts from the result of the first
    // edit.
    FhMap *later = mapRecord(second, floorplans(project));
    later->north = 30;
    stack.push(new ModifyFloorplanUndoCommand(project, second, later, 3));
    QCOMPARE(stack.count(), entries);
    QCOMPARE(second->getDouble("floorplannorth", 0), 30.0);
    while (stack.canUndo())
        stack.undo();
    // When both edits merged, the single undo has to skip the value between them: 10, then 20,
    // then 30 goes back to 10.
    QCOMPARE(plan->getDouble("floorplannorth", 0), 10.0);
    QCOMPARE(plan->getDouble("floorplanscale", 0), 2.0);
}

void TstMapCommands::lastModifiedOfImagesOnly_data()
{
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<bool>("stamped");

    QTest::newRow("floor-plan-image-stamped") << "plan" << true;
    QTest::newRow("web-map-never-touched") << "web" << false;
}

void TstMapCommands::lastModifiedOfImagesOnly()
{
    QFETCH(QString, mapId);
    QFETCH(bool, stamped);

    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    HlvConfigPanoramaFloorplanItem *item = project->floorplanById(mapId);
    // The fallback "none" tells a missing stamp from a stored one, so an unwanted new entry would
    // be noticed too.
    const QString before = item->getString("lastmodified", QStringLiteral("none"));
    FhMap *record = mapRecord(item, floorplans(project));
    record->title = QStringLiteral("New title");
    QUndoStack stack;
    // One second early, so that a time stored without its fraction still counts as new.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    stack.push(new ModifyFloorplanUndoCommand(project, item, record, 2));
    QCOMPARE(item->getString("floorplantitle", QString()), QStringLiteral("New title"));
    if (stamped)
        QVERIFY(item->getDateTime("lastmodified", QDateTime()) >= start);
    else
        QCOMPARE(item->getString("lastmodified", QStringLiteral("none")), before);
    stack.undo();
    if (stamped)
        QCOMPARE(item->getDateTime("lastmodified", QDateTime()).toMSecsSinceEpoch(), qint64(0));
    else
        QCOMPARE(item->getString("lastmodified", QStringLiteral("none")), before);
}

void TstMapCommands::renameCarriesPlacements()
{
    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    QCOMPARE(runtimeMapIds(project), (QStringList{"plan", "web"}));
    HlvConfigPanoramaFloorplanItem *item = project->floorplanById(QStringLiteral("plan"));
    FhMap *record = mapRecord(item, floorplans(project));
    record->id = QStringLiteral("ground");
    QUndoStack stack;
    stack.push(new ModifyFloorplanUndoCommand(project, item, record, 1));
    QCOMPARE(item->id(), QStringLiteral("ground"));
    // A placement refers to its map by id, so the rename has to rewrite it too, or node1 would
    // point to a map that is gone. The position stays.
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("ground@5,6"));
    // The live element is renamed in its place: "ground" comes first, where "plan" was.
    QCOMPARE(runtimeMapIds(project), (QStringList{"ground", "web"}));
    stack.undo();
    QCOMPARE(item->id(), QStringLiteral("plan"));
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));
    QCOMPARE(runtimeMapIds(project), (QStringList{"plan", "web"}));
}

void TstMapCommands::additionsUndoWhatTheyAdded_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("web-map-with-a-taken-id") << "map";
    QTest::newRow("floor-plan-with-a-taken-id") << "floorplan";
    QTest::newRow("copy-keeping-a-taken-id") << "clone";
}

void TstMapCommands::additionsUndoWhatTheyAdded()
{
    QFETCH(QString, kind);

    const HlvPanoramaProjectSPtr project = mapProject();
    // The map to clone comes from a second project, so its id is already taken in the first one.
    const HlvPanoramaProjectSPtr other = mapProject();
    QVERIFY(project && other);
    // Item and element are remembered by address, because after the addition the id "plan" fits
    // two maps.
    HlvConfigPanoramaFloorplanItem *original = project->floorplanById(QStringLiteral("plan"));
    FhPanoramaElementMap *originalMap = runtimeMaps(project).first();
    QUndoStack stack;
    if (kind == QLatin1String("map"))
        stack.push(new AddMapUndoCommand(project, QStringLiteral("plan"), 2, 0));
    else if (kind == QLatin1String("floorplan"))
        stack.push(new AddFloorplanUndoCommand(project, QStringLiteral("/maps/b.png"), QStringLiteral("plan")));
    else
        stack.push(new AddCloneMapUndoCommand(project, other->floorplanById(QStringLiteral("plan"))));
    QCOMPARE(floorplans(project)->floorplans().size(), 3);
    // The copy keeps the source's id.
    QCOMPARE(floorplans(project)->floorplans().last()->id(), QStringLiteral("plan"));
    // The new map goes to the end and keeps the taken id, in the live elements as in the
    // configuration.
    QCOMPARE(runtimeMapIds(project), (QStringList{"plan", "web", "plan"}));

    stack.undo();
    QCOMPARE(floorplans(project)->floorplans().size(), 2);
    // An undo that looked for the id "plan" would meet the original first and remove that one. The
    // size would still be 2, so only the address shows the difference.
    QCOMPARE(floorplans(project)->floorplans().first(), original);
    QCOMPARE(runtimeMaps(project).size(), 2);
    QCOMPARE(runtimeMaps(project).first(), originalMap);
    stack.redo();
    QCOMPARE(runtimeMapIds(project), (QStringList{"plan", "web", "plan"}));
    // Undo has to find its own map again after a redo as well, not just after the first push.
    stack.undo();
    QCOMPARE(runtimeMaps(project).first(), originalMap);
}

void TstMapCommands::removeMapWithPlacements()
{
    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new RemoveFloorplanUndoCommand(project, QStringLiteral("plan")));
    QVERIFY(!project->floorplanById(QStringLiteral("plan")));
    // The placements go with the map, so no node is left pointing to an id that does not exist.
    QCOMPARE(placements(project, QStringLiteral("node1")), QString());
    QCOMPARE(runtimeMapIds(project), QStringList{"web"});
    stack.undo();
    QVERIFY(project->floorplanById(QStringLiteral("plan")));
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));
    // The restored map and placement are in the saved document.
    const QString saved = project->projectToString();
    QVERIFY(saved.contains(QStringLiteral("<floorplanid>plan</floorplanid>")));
    // Exactly one map entry: restoring must not write it twice. The placement does not count here,
    // as its tag is "floorplanid".
    QCOMPARE(saved.count(QStringLiteral("<id>plan</id>")), 1);
}

void TstMapCommands::placeNodes()
{
    const HlvPanoramaProjectSPtr project = mapProject();
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new PutNodeOnFloorplanUndoCommand(project, QStringLiteral("node2"), QStringLiteral("plan"), 7, 8));
    QCOMPARE(placements(project, QStringLiteral("node2")), QStringLiteral("plan@7,8"));
    stack.undo();
    QCOMPARE(placements(project, QStringLiteral("node2")), QString());
    // Redo has to place the node again with the same position, after undo removed the placement
    // altogether.
    stack.redo();
    QCOMPARE(placements(project, QStringLiteral("node2")), QStringLiteral("plan@7,8"));

    stack.push(new MoveNodeOnFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("plan"), 50, 60));
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@50,60"));
    stack.push(new SetNodeAutoPlaceOnFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("plan"), true));
    // Switching on automatic placement adds the star and keeps the position of 50,60.
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@50,60*"));
    // Takes back the flag first and the move second, which leads to 5,6 again.
    stack.undo();
    stack.undo();
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));

    // A map id in other letter case is another map: nothing moves.
    stack.push(new MoveNodeOnFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("PLAN"), 1, 1));
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));
    // The move that found no placement is still a step on the stack, and its undo must not change
    // the placement either.
    stack.undo();
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));

    stack.push(new RemoveNodeFromFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("plan")));
    QCOMPARE(placements(project, QStringLiteral("node1")), QString());
    stack.undo();
    QCOMPARE(placements(project, QStringLiteral("node1")), QStringLiteral("plan@5,6"));
}

void TstMapCommands::mapEditAfterSnapshotUndo()
{
    const HlvPanoramaProjectSPtr project = loadSingle(
        node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg"),
             QStringLiteral("<floorplans><floorplan><id>plan</id><floorplannorth>10</floorplannorth></floorplan>"
                            "</floorplans>")));
    QVERIFY(project && project->floorplanById(QStringLiteral("plan")));
    // Entered in the fake backend before the node is added, so that node1 counts as loaded there.
    backend().loadedIds.insert(QStringLiteral("node1"));
    HlvConfigPanoramaFloorplanItem *item = project->floorplanById(QStringLiteral("plan"));
    FhMap *record = mapRecord(item, floorplans(project));
    record->north = 20;
    QUndoStack stack;
    stack.push(new ModifyFloorplanUndoCommand(project, item, record, 3));
    // Undoing this addition rebuilds the project, which puts the older map edit below it on the
    // stack to the test.
    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/b.jpg"), QString(), false, false));
    stack.undo();
    // Carries out pending deleteLater() calls, which otherwise wait for an event loop. After this
    // "item" may be a dead pointer, and a command that still held it would be caught.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looks the map up by id at each call, since the pointer taken before the rebuild cannot be
    // used any more.
    auto north = [&] { return project->floorplanById(QStringLiteral("plan"))->getDouble("floorplannorth", 0); };
    // The undone addition must leave the earlier map edit in force: 20, not the loaded 10.
    QCOMPARE(north(), 20.0);
    // The map is found again by its id in the rebuilt project.
    stack.undo();
    QCOMPARE(north(), 10.0);
    // Redo has to find the map in the rebuilt project as well, just as undo did.
    stack.redo();
    QCOMPARE(north(), 20.0);
}

QTEST_GUILESS_MAIN(TstMapCommands)
#include "tst_mapcommands.moc"

// Panorama element, output and linking slots of the controller: the element
// edit contract, the position freeze, the renaming of hotspot tracks, output
// creation and merging, and the linking slots handing on to the linker.

#include "controllertestfixture.h"
#include "fhelementedits.h"

#include "fhpanoramaelementpolyhotspot.h"
#include "fhautomaticlinking.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QSignalSpy>
#include <QTest>

using namespace ControllerFixture;

namespace {
// Returns the first element with this ID, or null when there is none or when the match is not a
// point hotspot. Tests look the hotspot up again after undo and redo, as the earlier pointer may
// no longer be the element in the node.
FhPanoramaElementPointHotspot *point(const FhPanoramaNodeSPtr &node, const QString &id)
{
    for (FhPanoramaElement *e : node->elements()) {
        if (e->id() == id)
            return qobject_cast<FhPanoramaElementPointHotspot *>(e);
    }
    return nullptr;
}

// Writes the position into userdata and appends more behind it at node level, which is where
// viewingparameter and hotspots belong. The strings go in without XML escaping.
QString geoNode(const QString &id, const QString &lat, const QString &lng, const QString &more = QString())
{
    return QStringLiteral("<id>%1</id><userdata><latitude>%2</latitude><longitude>%3</longitude></userdata>%4")
        .arg(id, lat, lng, more);
}

// Wraps the items in a single hotspots element without separators. Their order becomes the element
// order that the rearrange and delete tests rely on.
QString hotspots(const QStringList &items)
{
    return QStringLiteral("<hotspots>%1</hotspots>").arg(items.join(QString()));
}

// The keys come back sorted, not in file order, so expected lists must be written in key order:
// capitals before lower case, "A|y" before "Door|opacity" before "a|x".
QStringList trackNames(const HlvConfigPanoramaAnimationClip *clip)
{
    return clip->additionalTrackTitles().keys();
}

// Gives one entry per keyframe in the clip's own order, duplicates included. A keyframe of an
// ordinary property such as pan has no additional track and yields an empty string, so the
// positions still line up with the keyframes.
QStringList keyframeTracks(const HlvConfigPanoramaAnimationClip *clip)
{
    QStringList list;
    for (const auto *k : clip->keyframes())
        list << k->additionalTrackId();
    return list;
}

// Outputs hang on the master node and therefore apply to the whole project, not to a tour node.
// The object is borrowed from the config.
HlvConfigPanoramaOutput *outputs(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->output();
}
} // namespace

// The tests drive the slots and then judge them by three things: the undo history, the state of
// the project, and that state again after undo and redo. Each test loads its own small tour, so
// the command indexes start at 0.
class TestProjectControllerElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Called before every test function and every data row, unlike initTestCase(), which runs a
    // single time.
    void init() { reset(); }

    void createOpensProperties_data();
    void createOpensProperties();
    void deleteAndRearrange();
    void modifyFollowsContract();
    void positionFreeze_data();
    void positionFreeze();
    void idChangeIsOneMacro();
    void idChangeRenamesHotspotTracks();

    void outputCreateAndDelete();
    void outputEditsMerge();

    void linkingObjectMadeOnce();
    void linkingSlotsPickStrategy_data();
    void linkingSlotsPickStrategy();
    void removeLinksThroughLinker();
    void mapLinkAndDrawnLinkRemoval();
    void floorplanLinkHasNoText_data();
    void floorplanLinkHasNoText();

private:
    // Kept for the lifetime of the test object, because the directory is removed from disk when
    // this is destroyed.
    QTemporaryDir m_settings;
};

void TestProjectControllerElements::createOpensProperties_data()
{
    QTest::addColumn<int>("overload"); // 0: three arguments, 1: open, 2: do not open
    QTest::addColumn<int>("opened");
    QTest::newRow("three-arguments-open") << 0 << 1;
    QTest::newRow("open-true") << 1 << 1;
    QTest::newRow("open-false") << 2 << 0;
}

// Covers both overloads of the create slot: the short one must behave like the long one with true.
// In every row the element itself is created and can be undone, whether or not the properties
// open.
void TestProjectControllerElements::createOpensProperties()
{
    QFETCH(int, overload);
    QFETCH(int, opened);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // Starts at -1 so that a signal that never came differs from one that came while the node was
    // still empty, which would give 0.
    int elementsWhenOpened = -1;
    QSignalSpy open(&controller, &FhPanoProjectController::signalOpenProperties);
    // Counts the elements at the moment of the signal. The spy alone could not show that the
    // hotspot was already in the node when its properties were asked to open. The local is
    // captured by reference, which holds as the signal is expected during this function.
    connect(&controller, &FhPanoProjectController::signalOpenProperties, this,
            [&] { elementsWhenOpened = int(node->elements().size()); });
    // Allocated on the heap and not deleted here: once passed to the slot it must outlive the undo
    // and redo below.
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setId(QStringLiteral("Point01"));
    if (overload == 0)
        controller.slotCreatePanoramaElement(node, QStringLiteral("Create Point Hotspot"), hotspot);
    else
        controller.slotCreatePanoramaElement(node, QStringLiteral("Create Point Hotspot"), hotspot, overload == 1);
    QCOMPARE(open.count(), opened);
    if (opened)
        QCOMPARE(elementsWhenOpened, 1); // after the push
    QCOMPARE(history(controller), QStringList{QStringLiteral("Create Point Hotspot")});
    QCOMPARE(elementIds(node), QStringList{QStringLiteral("Point01")});
    controller.undoStack()->undo();
    // Undo empties the node, and the redo that follows must bring back the same ID without a new
    // call to the slot.
    QVERIFY(node->elements().isEmpty());
    controller.undoStack()->redo();
    QCOMPARE(elementIds(node), QStringList{QStringLiteral("Point01")});
}

// Combines two different edits so that undo and redo are tested across commands, where each one
// depends on the order the other left behind.
void TestProjectControllerElements::deleteAndRearrange()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller,
                     {QStringLiteral("<id>node1</id>") +
                      hotspots({pointHotspot("A", "{node2}"), pointHotspot("B", "{node2}"),
                                pointHotspot("C", "http://x", "url")})}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // The index is the position after the move: taking A out of A, B, C and putting it at 2 gives
    // B, C, A.
    controller.elementEdits().slotRearrangePanoramaElements(node, QStringLiteral("Move"), point(node, "A"), 2);
    QCOMPARE(elementIds(node), (QStringList{"B", "C", "A"}));
    controller.slotDeletePanoramaElement(node, QStringLiteral("Delete Point Hotspot"), point(node, "C"));
    QCOMPARE(elementIds(node), (QStringList{"B", "A"}));
    QCOMPARE(history(controller), (QStringList{"Move", "Delete Point Hotspot"}));
    controller.undoStack()->undo();
    // C returns between B and A, so the delete command has to remember the index and cannot simply
    // append.
    QCOMPARE(elementIds(node), (QStringList{"B", "C", "A"}));
    controller.undoStack()->undo();
    QCOMPARE(elementIds(node), (QStringList{"A", "B", "C"}));
    controller.undoStack()->redo();
    controller.undoStack()->redo();
    QCOMPARE(elementIds(node), (QStringList{"B", "A"}));
}

// The caller works in a fixed order: copy the live element, change the live one, then pass the
// copy as the old state and the live one as the new. Copying after the change would leave nothing
// to undo.
void TestProjectControllerElements::modifyFollowsContract()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {QStringLiteral("<id>node1</id>") + hotspots({pointHotspot("A", "{node2}")}),
                                  QStringLiteral("<id>node2</id>")}));
    const HlvPanoramaProjectSPtr project = controller.project();
    const FhPanoramaNodeSPtr node = project->nodeAt(0);
    FhPanoramaElementPointHotspot *live = point(node, "A");
    // Connected before the edit so that both emissions are counted.
    QSignalSpy edited(project.data(), &HlvPanoramaProject::activePanoramaElementEdited);
    auto *copy = new FhPanoramaElementPointHotspot(*live);
    live->setTitle(QStringLiteral("Kitchen"));
    controller.slotModifyPanoramaElement(node, QStringLiteral("Change Title"), copy, live,
                                         PatchApplyAfterLeveling);
    // The copy still belongs to the caller and is deleted right after the call. The undo below
    // therefore depends on the command having taken what it needs from it already.
    delete copy;
    // One emission from the command's redo, one from the slot after the push.
    QCOMPARE(edited.count(), 2);
    QCOMPARE(live->title(), QStringLiteral("Kitchen"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Change Title")});
    controller.undoStack()->undo();
    // The hotspot had no title at first, so undo must return to an empty one even though the live
    // object had been changed before the slot was called.
    QCOMPARE(point(node, "A")->title(), QString());
    controller.undoStack()->redo();
    QCOMPARE(point(node, "A")->title(), QStringLiteral("Kitchen"));
}

// Property code 18 together with auto placement switched off is the pair that freezes the
// position. With the flag on, or with another code such as 7, the pan set by the caller is kept.
void TestProjectControllerElements::positionFreeze_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<bool>("newAutoPlace");
    QTest::addColumn<bool>("frozen");
    QTest::newRow("autoplace-off-freezes") << 18 << false << true;
    QTest::newRow("autoplace-on-keeps-caller-pan") << 18 << true << false;
    QTest::newRow("other-code-keeps-caller-pan") << 7 << false << false;
}

void TestProjectControllerElements::positionFreeze()
{
    QFETCH(int, property);
    QFETCH(bool, newAutoPlace);
    QFETCH(bool, frozen);
    FhPanoProjectController controller;
    // node2 lies due east of node1; node1's north offset is 30.
    const QString hs = QStringLiteral("<hotspot><type>point</type><id>A</id><url>{node2}</url><linktype>node</linktype>"
                                      "<autoplace>1</autoplace><position><pan>5</pan><tilt>2</tilt></position>"
                                      "</hotspot>");
    // The pan of 5 stored in the tour deliberately disagrees with the direction to node2, so a
    // frozen position cannot be mistaken for the stored one.
    QVERIFY(loadTour(controller,
                     {geoNode("node1", "0", "0",
                              QStringLiteral("<viewingparameter><pannorth>30</pannorth></viewingparameter>") +
                                  hotspots({hs})),
                      geoNode("node2", "0", "1")}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    FhPanoramaElementPointHotspot *live = point(node, "A");
    // Guards the premise: without auto placement at the start there would be no computed position
    // to freeze.
    QVERIFY(live->autoPlace());
    auto *copy = new FhPanoramaElementPointHotspot(*live);
    live->setAutoPlace(newAutoPlace);
    // A marker value. It matches neither the stored 5 nor the computed -60, so the result shows
    // which source was used.
    live->setPan(77.0);
    controller.slotModifyPanoramaElement(node, QStringLiteral("Auto Place"), copy, live,
                                         PanoramaElementProperty(property));
    delete copy;
    // East is -90 counted towards the west, plus the north offset.
    QCOMPARE(point(node, "A")->pan(), frozen ? -60.0 : 77.0);
    // Freezing replaces the pan alone here; the tilt keeps its stored 2 in every row.
    QCOMPARE(point(node, "A")->tilt(), 2.0);
    controller.undoStack()->undo();
    // Undo must go back to the pan in the copy, 5, and not to the 77 that the live element held
    // when the slot was called.
    QCOMPARE(point(node, "A")->pan(), 5.0);
    QVERIFY(point(node, "A")->autoPlace());
    controller.undoStack()->redo();
    QCOMPARE(point(node, "A")->pan(), frozen ? -60.0 : 77.0);
}

// The tour has no clips, so there are no tracks to rename. The edit is grouped all the same: the
// step has one child, and the child carries the same text as the step around it.
void TestProjectControllerElements::idChangeIsOneMacro()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {QStringLiteral("<id>node1</id>") + hotspots({pointHotspot("A", "{node2}")})}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    FhPanoramaElementPointHotspot *live = point(node, "A");
    auto *copy = new FhPanoramaElementPointHotspot(*live);
    live->setId(QStringLiteral("Door"));
    controller.slotModifyPanoramaElement(node, QStringLiteral("Change Hotspot ID"), copy, live,
                                         HotspotId);
    delete copy;
    QCOMPARE(history(controller), QStringList{QStringLiteral("Change Hotspot ID")});
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 1);
    QCOMPARE(controller.undoStack()->command(0)->child(0)->text(), QStringLiteral("Change Hotspot ID"));
    controller.undoStack()->undo();
    QCOMPARE(elementIds(node), QStringList{QStringLiteral("A")});
}

// Renaming a hotspot also has to rename the clip tracks whose ID starts with the hotspot ID and a
// bar. The tour holds near misses to bound that rule, plus keyframes on renamed, untouched and
// ordinary tracks.
void TestProjectControllerElements::idChangeRenamesHotspotTracks()
{
    FhPanoProjectController controller;
    // Of the five tracks two must follow the rename: "A|opacity" and "A|depth|z", where just the
    // part before the first bar changes. The others stay: "a|x" differs in case, "A" has no bar,
    // and "A|y" is of type 1 where the renamed ones are of type 3.
    const QString clip = QStringLiteral(
        "<clip><title>Walk</title>"
        "<additionaltracktitles><value id=\"A|opacity\">Opacity</value><value id=\"a|x\">X</value>"
        "<value id=\"A\">Bare</value><value id=\"A|y\">Y</value><value id=\"A|depth|z\">Z</value>"
        "</additionaltracktitles>"
        "<additionaltracktypes><value id=\"A|opacity\">3</value><value id=\"a|x\">3</value>"
        "<value id=\"A\">3</value><value id=\"A|y\">1</value><value id=\"A|depth|z\">3</value>"
        "</additionaltracktypes>"
        "<keyframe><property>additional</property><time>10</time><value>0.5</value>"
        "<additionaltrackid>A|opacity</additionaltrackid></keyframe>"
        "<keyframe><property>additional</property><time>20</time><value>1</value>"
        "<additionaltrackid>A|opacity</additionaltrackid></keyframe>"
        "<keyframe><property>additional</property><time>20</time><value>3</value>"
        "<additionaltrackid>A|y</additionaltrackid></keyframe>"
        "<keyframe><property>pan</property><time>0</time><value>4</value></keyframe>"
        "</clip>");
    // Uses the same track ID in a clip of node2. Hotspot IDs count per node, so this track does
    // not refer to the hotspot being renamed.
    const QString otherClip = QStringLiteral(
        "<clip><title>Other</title><additionaltracktitles><value id=\"A|opacity\">O</value></additionaltracktitles>"
        "<additionaltracktypes><value id=\"A|opacity\">3</value></additionaltracktypes></clip>");
    QVERIFY(loadTour(controller, {QStringLiteral("<id>node1</id>") + hotspots({pointHotspot("A", "{node2}")}) + clip,
                                  QStringLiteral("<id>node2</id>") + otherClip}));
    const HlvPanoramaProjectSPtr project = controller.project();
    const FhPanoramaNodeSPtr node = project->nodeAt(0);
    const HlvConfigPanoramaAnimationClip *walk = node->config()->clipByTitle(QStringLiteral("Walk"));
    // Names and keyframe tracks are stored as plain lists before the edit, since the clip they are
    // read from is about to change.
    const QStringList namesBefore = trackNames(walk);
    const QStringList keyframesBefore = keyframeTracks(walk);

    FhPanoramaElementPointHotspot *live = point(node, "A");
    auto *copy = new FhPanoramaElementPointHotspot(*live);
    live->setId(QStringLiteral("Door"));
    controller.slotModifyPanoramaElement(node, QStringLiteral("Change Hotspot ID"), copy, live,
                                         HotspotId);
    delete copy;

    QCOMPARE(history(controller), QStringList{QStringLiteral("Change Hotspot ID")});
    // The modify, two track edits and the two keyframes of the renamed track.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 5);
    // Fetched again by title after the edit, and once more after undo and after redo, so the
    // checks do not depend on the clip object staying the same.
    walk = node->config()->clipByTitle(QStringLiteral("Walk"));
    // Written in key order. Both renamed tracks have moved behind "A|y", while "a|x" stays last
    // because lower case sorts after capitals.
    QStringList expected{"A", "A|y", "Door|depth|z", "Door|opacity", "a|x"};
    QCOMPARE(trackNames(walk), expected);
    QCOMPARE(walk->additionalTrackTitles().value(QStringLiteral("Door|opacity")).toString(), QStringLiteral("Opacity"));
    // The keyframe order is unchanged by the rename. The last entry is empty because it is the pan
    // keyframe, which has no additional track.
    QCOMPARE(keyframeTracks(walk), (QStringList{"Door|opacity", "Door|opacity", "A|y", ""}));
    // Clips of other nodes are left alone.
    QCOMPARE(trackNames(project->nodeAt(1)->config()->clipByTitle(QStringLiteral("Other"))),
             QStringList{QStringLiteral("A|opacity")});

    // A single undo must restore the hotspot ID, the track tables and the keyframes together;
    // otherwise keyframes could be left pointing at tracks that no longer exist.
    controller.undoStack()->undo();
    walk = node->config()->clipByTitle(QStringLiteral("Walk"));
    QCOMPARE(trackNames(walk), namesBefore);
    QCOMPARE(keyframeTracks(walk), keyframesBefore);
    QVERIFY(point(node, "A"));
    QVERIFY(!point(node, "Door"));
    controller.undoStack()->redo();
    walk = node->config()->clipByTitle(QStringLiteral("Walk"));
    QCOMPARE(trackNames(walk), expected);
    QCOMPARE(keyframeTracks(walk), (QStringList{"Door|opacity", "Door|opacity", "A|y", ""}));
}

// ---- outputs -----------------------------------------------------------------------

void TestProjectControllerElements::outputCreateAndDelete()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1), QStringLiteral("<output><htmlcss/></output>")));
    const HlvPanoramaProjectSPtr project = controller.project();
    // The whole project as text, so that undo is checked against the XML as well as against the
    // item list.
    const QString before = project->projectToString();
    // Made by the project's own document, since a DOM element belongs to the document that created
    // it. At this point it is not yet part of the tree; the slot receives it along with the item.
    QDomElement element = project->document().createElement(QStringLiteral("thumb"));
    auto *item = HlvConfigPanoramaOutput::createItem(element);
    QVERIFY(item);
    QSignalSpy edited(project.data(), &HlvPanoramaProject::activeOutputEdited);
    controller.elementEdits().slotCreateOutput(item, element, QStringLiteral("Add Output"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Add Output")});
    QCOMPARE(outputs(project)->items().size(), 2);
    QCOMPARE(edited.count(), 1);
    const QString after = project->projectToString();
    controller.undoStack()->undo();
    QCOMPARE(outputs(project)->items().size(), 1);
    QCOMPARE(project->projectToString(), before);
    controller.undoStack()->redo();
    // Compares pointers: redo has to put back the very same item, which means the object must
    // survive while the command is undone.
    QCOMPARE(outputs(project)->items().last(), item);
    QCOMPARE(project->projectToString(), after);

    controller.elementEdits().slotDeleteOutput(outputs(project)->items().first(), QStringLiteral("Remove Output"));
    // Deletes the original output, not the new one, so what remains must be exactly the item added
    // above.
    QCOMPARE(outputs(project)->items(), QList<HlvConfigPanoramaOutputItem *>{item});
    controller.undoStack()->undo();
    QCOMPARE(outputs(project)->items().size(), 2);
}

// Two edits of the same property on the same output must collapse into one undo step that spans
// from the first old value to the last new one.
void TestProjectControllerElements::outputEditsMerge()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1),
                     QStringLiteral("<output><htmlcss><quality>90</quality></htmlcss></output>")));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Works the other way round from the hotspot edits: the live item stays untouched and a second
    // item, built on a deep clone of its XML, carries the new value. The live item is looked up on
    // every call because the previous edit may have replaced it.
    auto edit = [&](int quality) {
        HlvConfigPanoramaOutputItem *live = outputs(project)->items().first();
        QDomNode copy = live->node().cloneNode(true);
        HlvConfigPanoramaOutputItem *edited = HlvConfigPanoramaOutput::createItem(copy);
        edited->setQuality(quality);
        controller.elementEdits().slotModifyOutput(live, edited, OutputQuality, QStringLiteral("Change Quality"));
    };
    edit(80);
    edit(70);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Change Quality")});
    QCOMPARE(outputs(project)->items().first()->quality(), 70);
    controller.undoStack()->undo();
    // Undo goes straight from 70 to 90. Reaching 80 would mean that the two edits had stayed
    // separate or that the merge had kept the wrong old value.
    QCOMPARE(outputs(project)->items().first()->quality(), 90);
    controller.undoStack()->redo();
    QCOMPARE(outputs(project)->items().first()->quality(), 70);
}

// ---- linking -------------------------------------------------------------------------

void TestProjectControllerElements::linkingObjectMadeOnce()
{
    // The linking object is created on demand. Once it exists, a linking slot must go on using it,
    // which the pointer comparison after the slot call checks.
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {geoNode("node1", "48.0", "11.0"), geoNode("node2", "48.001", "11.0"),
                                  geoNode("node3", "48.002", "11.0")}));
    controller.ensureAutomaticLinking();
    FhAutomaticLinking *linking = controller.linker()->automaticLinking();
    QVERIFY(linking);
    controller.slotLinkNodesSequential();
    QCOMPARE(controller.linker()->automaticLinking(), linking);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Automatic Linking Sequential")});
    int links = 0;
    for (const FhPanoramaNodeSPtr &n : controller.project()->nodeList())
        links += int(n->elements().size());
    // Three nodes in a row make two neighbouring pairs, and each pair is linked both ways, so 2 x
    // 2 = 4 is the least to expect.
    QVERIFY(links >= 4);
    controller.undoStack()->undo();
    // All the hotspots were added in one step, so one undo has to clear every node.
    for (const FhPanoramaNodeSPtr &n : controller.project()->nodeList())
        QVERIFY(n->elements().isEmpty());
}

// The floor plan slots 4 to 7 share their step texts with the map slots 0 to 3, in the same order.
// The text shows which strategy ran, not which kind of coordinates it used.
void TestProjectControllerElements::linkingSlotsPickStrategy_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("macro");
    QTest::newRow("complete") << 0 << "Automatic Linking Complete";
    QTest::newRow("from-current") << 1 << "Automatic Linking From Current Node";
    QTest::newRow("sequential") << 2 << "Automatic Linking Sequential";
    QTest::newRow("spanning-tree-closest") << 3 << "Automatic Linking Closest Node";
    QTest::newRow("floorplan-complete") << 4 << "Automatic Linking Complete";
    QTest::newRow("floorplan-from-current") << 5 << "Automatic Linking From Current Node";
    QTest::newRow("floorplan-sequential") << 6 << "Automatic Linking Sequential";
    QTest::newRow("floorplan-closest") << 7 << "Automatic Linking Closest Node";
}

void TestProjectControllerElements::linkingSlotsPickStrategy()
{
    QFETCH(int, slot);
    QFETCH(QString, macro);
    // The inner template is filled with x and y before it goes into the node text, so its markers
    // are gone by the time the outer arg() runs.
    const QString placed = QStringLiteral("<floorplancoordinates><floorplanid>fp1</floorplanid><x>%1</x><y>%2</y>"
                                          "</floorplancoordinates>");
    FhPanoProjectController controller;
    // The nodes have both geographic and floor plan positions, laid out as the same right angle,
    // so one tour serves all eight slots. The floor plan fp1 must exist in the project for the
    // placements to refer to something.
    QVERIFY(loadTour(controller,
                     {QStringLiteral("<id>node1</id><userdata><latitude>48.0</latitude><longitude>11.0</longitude>%1"
                                     "</userdata>").arg(placed.arg(10).arg(10)),
                      QStringLiteral("<id>node2</id><userdata><latitude>48.001</latitude><longitude>11.0</longitude>"
                                     "%1</userdata>").arg(placed.arg(10).arg(60)),
                      QStringLiteral("<id>node3</id><userdata><latitude>48.001</latitude><longitude>11.001</longitude>"
                                     "%1</userdata>").arg(placed.arg(60).arg(60))},
                     QStringLiteral("<floorplans><floorplan><id>fp1</id></floorplan></floorplans>")));
    // Two of the strategies start from the current node, so it is set explicitly.
    controller.project()->setCurrentNodeIndex(0);
    const QString fp = QStringLiteral("fp1");
    // A null progress handle. Some calls pass it and others leave the argument out, so the slots
    // must run without a progress display in both forms.
    const FhProgressSPtr progress;
    switch (slot) {
    case 0: controller.slotLinkNodesComplete(); break;
    case 1: controller.slotLinkNodesFromCurrent(progress); break;
    case 2: controller.slotLinkNodesSequential(progress); break;
    case 3: controller.slotLinkNodesSpanningTree(); break;
    case 4: controller.slotLinkNodesCompleteFloorplan(fp); break;
    case 5: controller.slotLinkNodesFromCurrentFloorplan(fp, progress); break;
    case 6: controller.slotLinkNodesSequentialFloorplan(fp); break;
    default: controller.slotLinkNodesSpanningTreeFloorplan(fp, progress); break;
    }
    QCOMPARE(history(controller), QStringList{macro});
    // Just a lower limit, because the number of links differs between the strategies.
    QVERIFY(controller.undoStack()->command(0)->childCount() >= 2);
    controller.undoStack()->undo();
    for (const FhPanoramaNodeSPtr &n : controller.project()->nodeList())
        QVERIFY(n->elements().isEmpty());
}

// Selecting node1 removes links in both directions: its own link A and also link B, which sits in
// the unselected node2 but leads to node1. W stays because it opens a web address and not a node.
void TestProjectControllerElements::removeLinksThroughLinker()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller,
                     {QStringLiteral("<id>node1</id>") +
                          hotspots({pointHotspot("A", "{node2}"), pointHotspot("W", "http://x", "url")}),
                      QStringLiteral("<id>node2</id>") + hotspots({pointHotspot("B", "{node1}")})}));
    selectNodes(controller.project(), {QStringLiteral("node1")});
    controller.slotRemoveLinks();
    QCOMPARE(history(controller), QStringList{QStringLiteral("Remove All Links")});
    QCOMPARE(elementIds(controller.project()->nodeAt(0)), QStringList{QStringLiteral("W")});
    QVERIFY(controller.project()->nodeAt(1)->elements().isEmpty());
    controller.undoStack()->undo();
    // A must come back in front of W, so the removal has to restore positions as well as elements.
    QCOMPARE(elementIds(controller.project()->nodeAt(0)), (QStringList{"A", "W"}));
    QCOMPARE(elementIds(controller.project()->nodeAt(1)), QStringList{"B"});
}

// Goes through making a link on the map, removing it again, and stepping back and forth through
// both as separate undo steps.
void TestProjectControllerElements::mapLinkAndDrawnLinkRemoval()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {geoNode("node1", "0", "0"), geoNode("node2", "1", "0")}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // A map marker carries just the node ID here; the floor plan ID is empty and the coordinates
    // are 0, so the direction has to come from the nodes' latitude and longitude.
    FhLinkMarker source{QStringLiteral("node1"), QString(), 0, 0, false};
    FhLinkMarker target{QStringLiteral("node2"), QString(), 0, 0, false};
    FhLinkMarker unknown{QStringLiteral("node9"), QString(), 0, 0, false};
    // A marker whose node is not in the project must be ignored without leaving even an empty step
    // on the stack.
    controller.slotLinkNodesOnMap(&source, &unknown);
    QCOMPARE(controller.undoStack()->count(), 0);
    controller.slotLinkNodesOnMap(&source, &target);
    // The step made by the slot itself has an empty text; a caller that wants a readable entry
    // wraps it in a macro, as the floor plan test below does.
    QCOMPARE(history(controller), QStringList{QString()});
    QCOMPARE(node->elements().size(), 1);
    auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(node->elements().first());
    QVERIFY(hotspot);
    // Due north; a web-map link always places itself.
    QCOMPARE(hotspot->pan(), 0.0);
    QVERIFY(hotspot->autoPlace());
    QCOMPARE(hotspot->url(), QStringLiteral("{node2}"));

    // The node is named by ID and the hotspot by pointer. Unlike the creation, the removal has its
    // own text.
    controller.slotRemoveLinkFromFloorplan(QStringLiteral("node1"), hotspot);
    QCOMPARE(history(controller).last(), QStringLiteral("Delete Point Hotspot"));
    QVERIFY(node->elements().isEmpty());
    controller.undoStack()->undo();
    QCOMPARE(node->elements().size(), 1);
    // The first undo brought the hotspot back, and this one undoes its creation. The redo below
    // then repeats the creation alone, leaving the removal still undone.
    controller.undoStack()->undo();
    QVERIFY(node->elements().isEmpty());
    controller.undoStack()->redo();
    QCOMPARE(node->elements().size(), 1);
}

// The source lies at 100, 100 and y grows downwards, so a target at 100, 40 is straight above and
// gives 0. A target at 160, 100 is to the right and gives -90, as pan is counted positive to the
// left.
void TestProjectControllerElements::floorplanLinkHasNoText_data()
{
    QTest::addColumn<double>("targetX");
    QTest::addColumn<double>("targetY");
    QTest::addColumn<double>("pan");
    QTest::newRow("straight-above-zero") << 100.0 << 40.0 << 0.0;
    QTest::newRow("to-the-right-minus-90") << 160.0 << 100.0 << -90.0;
}

void TestProjectControllerElements::floorplanLinkHasNoText()
{
    QFETCH(double, targetX);
    QFETCH(double, targetY);
    QFETCH(double, pan);
    FhPanoProjectController controller;
    // A floor plan north of 0 keeps the offset out of the expected pans, and the nodes themselves
    // need no geographic position.
    QVERIFY(loadTour(controller, plainNodes(2),
                     QStringLiteral("<floorplans><floorplan><id>fp1</id><floorplannorth>0</floorplannorth>"
                                    "</floorplan></floorplans>")));
    FhLinkMarker source{QStringLiteral("node1"), QStringLiteral("fp1"), 100.0, 100.0, true};
    FhLinkMarker target{QStringLiteral("node2"), QStringLiteral("fp1"), targetX, targetY, false};
    // The caller opens the macro and must close it again. While it is open the slot's command
    // becomes a child, so the history shows the macro's text and not the empty one.
    controller.slotBeginUndoMacro(QStringLiteral("Link Nodes"));
    controller.slotLinkNodesOnFloorplan(&source, &target);
    // A missing source marker must be ignored. The child count of 1 below shows that this second
    // call added nothing.
    controller.slotLinkNodesOnFloorplan(nullptr, &target);
    controller.slotEndUndoMacro();
    QCOMPARE(history(controller), QStringList{QStringLiteral("Link Nodes")});
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 1);
    QCOMPARE(controller.undoStack()->command(0)->child(0)->text(), QString());
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    QCOMPARE(node->elements().size(), 1);
    auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(node->elements().first());
    QVERIFY(hotspot);
    QCOMPARE(hotspot->pan(), pan);
    QCOMPARE(hotspot->url(), QStringLiteral("{node2}"));
    // Unlike the map link above, a link drawn on the floor plan keeps the pan computed from the
    // drawing and does not place itself.
    QVERIFY(!hotspot->autoPlace());
}

// Supplies main(). The moc include has to come after the class, since the generated code needs its
// full declaration.
QTEST_MAIN(TestProjectControllerElements)
#include "tst_projectcontrollerelements.moc"

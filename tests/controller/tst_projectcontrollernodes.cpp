// Node list and tag slots of the controller: removal with animation entries,
// rearranging, sorting, start node, master node, selection, cloud id, and
// the tag colour, symbol, export, mute, removal and rename edits.

#include "controllertestfixture.h"
#include "fhnodelistedits.h"

#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"

#include <QSignalSpy>
#include <QTest>

using namespace ControllerFixture;

namespace {
// Builds the XML of one animation with one sequence element per id, in the given order. An id may
// repeat and then gives separate elements, which the removal test relies on.
QString sequence(const QString &title, const QStringList &nodeIds)
{
    QString body = QStringLiteral("<animation><title>%1</title>").arg(title);
    for (const QString &id : nodeIds)
        body += QStringLiteral("<sequenceelement><nodeid>%1</nodeid><cliptitle>Clip01</cliptitle></sequenceelement>")
                    .arg(id);
    return body + QStringLiteral("</animation>");
}

// Reads the node ids of one animation in playing order from the master node, where the tests put
// the animations. The index counts from 0 and must exist.
QStringList sequenceNodes(const HlvPanoramaProjectSPtr &project, int animation)
{
    QStringList list;
    for (auto *e : project->masterNode()->config()->animations().at(animation)->sequenceElements())
        list << e->nodeId();
    return list;
}

// Lists the texts of the direct children, in the order they are redone. QUndoStack::command()
// returns null for an index outside the stack; the loop condition turns that into an empty list.
QStringList childTexts(const QUndoCommand *command)
{
    QStringList texts;
    for (int i = 0; command && i < command->childCount(); ++i)
        texts << command->child(i)->text();
    return texts;
}

// Reads the tags in their stored order, so comparisons also catch a tag that came back at another
// position. The id must belong to a node of the project.
QStringList tagsOf(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    return project->nodeById(id)->config()->userdata()->tagList();
}

// Tag colours, symbols and export titles are kept once for the project in the userdata of the
// master node, whereas tagsOf() reads what a single node carries.
HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->userdata();
}

// Several tags are passed as one string separated by "|", so "Kitchen|Wood" becomes a list of two.
QString taggedNode(const QString &id, const QString &tags)
{
    return QStringLiteral("<id>%1</id><userdata><tags>%2</tags></userdata>").arg(id, tags);
}
} // namespace

class TestProjectControllerNodes : public QObject
{
    Q_OBJECT
private slots:
    // The settings folder is handed over once, before any controller exists. init() then runs
    // before each test function and before each data row.
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void removeNodeTakesSequenceEntries();
    void removeSelectedNodes_data();
    void removeSelectedNodes();
    void rearrangeSelectedAsBlock();
    void sortNodes_data();
    void sortNodes();
    void singleCommandSlots_data();
    void singleCommandSlots();
    void editMasterNode();
    void panoSelectedId_data();
    void panoSelectedId();

    void tagAttributeEdits_data();
    void tagAttributeEdits();
    void removeTagFromProject();
    void renameTag();
    void unusedTagLeavesEmptyStep();

private:
    QTemporaryDir m_settings;
};

void TestProjectControllerNodes::removeNodeTakesSequenceEntries()
{
    FhPanoProjectController controller;
    // node2 stands twice in the first animation and once in the second, so removing it has to find
    // repeated entries as well as entries in more than one animation.
    const QString master = sequence(QStringLiteral("Animation01"),
                                    {QStringLiteral("node2"), QStringLiteral("node1"), QStringLiteral("node2")}) +
                           sequence(QStringLiteral("Second"), {QStringLiteral("node2"), QStringLiteral("node3")});
    QVERIFY(loadTour(controller, plainNodes(3), master));
    const HlvPanoramaProjectSPtr project = controller.project();
    controller.nodeListEdits().slotRemoveNode(project->nodeById(QStringLiteral("node2")));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Remove Node")});
    const QString entry = QStringLiteral("Remove Animation Sequence Element");
    // Three entry removals and a last child without a text sit under one step, so a single undo
    // takes everything back. QUndoCommand undoes its children in reverse order, starting with the
    // last one.
    QCOMPARE(childTexts(controller.undoStack()->command(0)), (QStringList{entry, entry, entry, QString()}));
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node3")}));
    QCOMPARE(sequenceNodes(project, 0), QStringList{QStringLiteral("node1")});
    QCOMPARE(sequenceNodes(project, 1), QStringList{QStringLiteral("node3")});

    controller.undoStack()->undo();
    // After the undo the node has to be back between its neighbours, and both of its entries in
    // the first animation at their old places around node1.
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2"), QStringLiteral("node3")}));
    QCOMPARE(sequenceNodes(project, 0),
             (QStringList{QStringLiteral("node2"), QStringLiteral("node1"), QStringLiteral("node2")}));
    QCOMPARE(sequenceNodes(project, 1), (QStringList{QStringLiteral("node2"), QStringLiteral("node3")}));
    // Redo runs on the restored state, which shows that the command can be applied again after an
    // undo.
    controller.undoStack()->redo();
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node3")}));
}

void TestProjectControllerNodes::removeSelectedNodes_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("remaining");
    // An empty selection must not leave an empty step behind, unlike sorting and the tag removal
    // further down, which do push one.
    QTest::newRow("none-no-step") << QStringList() << QStringList()
                                  << QStringList{"node1", "node2", "node3", "node4"};
    // The step text depends on the number of nodes removed: "Remove Node" for one, "Remove Nodes"
    // for three.
    QTest::newRow("one-singular") << QStringList{"node2"} << QStringList{"Remove Node"}
                                  << QStringList{"node1", "node3", "node4"};
    // The selection has a gap, node1, node2 and node4, so the removal has to cope with positions
    // that shift while it works, and undo has to fill the gap correctly.
    QTest::newRow("three-plural") << QStringList{"node1", "node2", "node4"} << QStringList{"Remove Nodes"}
                                  << QStringList{"node3"};
}

void TestProjectControllerNodes::removeSelectedNodes()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, history);
    QFETCH(QStringList, remaining);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(4)));
    selectNodes(controller.project(), selected);
    controller.nodeListEdits().slotRemoveSelectedNodes();
    // The qualified name is needed because the fetched column history hides the fixture function
    // of the same name.
    QCOMPARE(ControllerFixture::history(controller), history);
    QCOMPARE(ids(controller.project()), remaining);
    // The row without a selection pushed nothing, so there is no step to undo.
    if (!history.isEmpty()) {
        controller.undoStack()->undo();
        QCOMPARE(ids(controller.project()), (QStringList{"node1", "node2", "node3", "node4"}));
    }
}

void TestProjectControllerNodes::rearrangeSelectedAsBlock()
{
    // P Q R S T U V as node1 ... node7.
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(7)));
    const HlvPanoramaProjectSPtr project = controller.project();
    const QStringList before = ids(project);
    selectNodes(project, {QStringLiteral("node2"), QStringLiteral("node4")});
    // With true the block goes behind the target. Taking out node2 and node4 leaves 1 3 5 6 7, and
    // inserting them after node6 gives 1 3 5 6 2 4 7, with their own order kept.
    controller.nodeListEdits().slotRearrangeNodes(project->nodeById(QStringLiteral("node6")), true);
    const QStringList after{"node1", "node3", "node5", "node6", "node2", "node4", "node7"};
    QCOMPARE(ids(project), after);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Rearrange Nodes")});
    controller.undoStack()->undo();
    QCOMPARE(ids(project), before);
    controller.undoStack()->redo();
    QCOMPARE(ids(project), after);

    selectNodes(project, {QStringLiteral("node7")});
    // With false the node goes in front of the target, so node7 becomes the first. A single moved
    // node also gives the singular step text.
    controller.nodeListEdits().slotRearrangeNodes(project->nodeById(QStringLiteral("node1")), false);
    QCOMPARE(ids(project).first(), QStringLiteral("node7"));
    QCOMPARE(history(controller).last(), QStringLiteral("Rearrange Node"));

    selectNodes(project, {});
    controller.nodeListEdits().slotRearrangeNodes(project->nodeById(QStringLiteral("node1")), false);
    // Nothing is selected, so no third step is pushed and the count stays at the two moves made
    // above.
    QCOMPARE(history(controller).size(), 2);
}

void TestProjectControllerNodes::sortNodes_data()
{
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QStringList>("sorted"); // ids passed, in list order
    // Passed as a plain number and cast to UserdataProperty in the test, so the rows need no
    // registered type for the column.
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QStringList>("after");
    // Each exchange of two nodes is a child of the sort command, so this is the expected number of
    // children.
    QTest::addColumn<int>("swaps");

    const QStringList byId{QStringLiteral("<id>node12</id>"), QStringLiteral("<id>node5</id>"),
                           QStringLiteral("<id>node3</id>"), QStringLiteral("<id>node7</id>")};
    // Just the passed nodes move, within the places they already hold. The list is 12 5 3 7 and
    // node5 is not passed, so places 0, 2 and 3 are filled with 3, 7, 12, while node5 stays at
    // place 1. Compared as text, node12 would come first.
    QTest::newRow("id-numbers-not-text") << byId << QStringList{"node12", "node3", "node7"} << 12
                                         << QStringList{"node3", "node5", "node7", "node12"} << 2;
    const QString same = QStringLiteral("<id>%1</id><userdata><title>Same</title></userdata>");
    // The sort is not stable: three equal titles turn 1 2 3 into 3 1 2 with two exchanges. A
    // change of algorithm that keeps equal nodes in place would break this row.
    QTest::newRow("equal-titles-still-exchange")
        << QStringList{same.arg("node1"), same.arg("node2"), same.arg("node3")}
        << QStringList{"node1", "node2", "node3"} << 0 << QStringList{"node3", "node1", "node2"} << 2;
    const QString titled = QStringLiteral("<id>%1</id><userdata><title>%2</title></userdata>");
    // Titles are compared by character code, so capital "B" comes before "a" and "b". The order
    // becomes node2, node3, node1.
    QTest::newRow("title-case-sensitive")
        << QStringList{titled.arg("node1", "b"), titled.arg("node2", "B"), titled.arg("node3", "a")}
        << QStringList{"node1", "node2", "node3"} << 0 << QStringList{"node2", "node3", "node1"} << 2;
    const QString dated = QStringLiteral("<id>%1</id><userdata><capturedatetime>%2</capturedatetime></userdata>");
    // node2 has no capture date and sorts before any date. The other two follow from older to
    // newer, 2023 before 2024.
    QTest::newRow("capture-date-empty-first")
        << QStringList{dated.arg("node1", "2024-05-01T10:00:00"), QStringLiteral("<id>node2</id>"),
                       dated.arg("node3", "2023-01-01T08:00:00")}
        << QStringList{"node1", "node2", "node3"} << 8 << QStringList{"node2", "node3", "node1"} << 2;
    // One node or none leaves nothing to exchange, yet the test expects a "Sort Nodes" step for
    // these rows too, with no children.
    QTest::newRow("single-node-no-swap") << plainNodes(3) << QStringList{"node2"} << 0
                                         << QStringList{"node1", "node2", "node3"} << 0;
    QTest::newRow("empty-list-no-swap") << plainNodes(2) << QStringList() << 0 << QStringList{"node1", "node2"} << 0;
}

void TestProjectControllerNodes::sortNodes()
{
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, sorted);
    QFETCH(int, criterion);
    QFETCH(QStringList, after);
    QFETCH(int, swaps);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, bodies));
    const HlvPanoramaProjectSPtr project = controller.project();
    const QStringList before = ids(project);
    FhPanoramaNodeList nodes;
    // Turns the ids into node pointers in the order of the column; each id has to exist in the
    // project.
    for (const QString &id : sorted)
        nodes << project->nodeById(id);
    controller.nodeListEdits().slotSortNodes(nodes, UserdataProperty(criterion));
    QCOMPARE(ids(project), after);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Sort Nodes")});
    // Counting the children pins how the result is reached, not just the final order, since each
    // exchange is undone on its own.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), swaps);
    controller.undoStack()->undo();
    QCOMPARE(ids(project), before);
    controller.undoStack()->redo();
    QCOMPARE(ids(project), after);
}

void TestProjectControllerNodes::singleCommandSlots_data()
{
    // Selects the slot and also what state() reads: 0 the start node, 1 the project type, 2 the
    // cloud project and account ids.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("start-pano") << 0 << QStringLiteral("Set Start Panorama");
    QTest::newRow("convert-to-tour") << 1 << QStringLiteral("Convert to Tour");
    QTest::newRow("cloud-id") << 2 << QStringLiteral("Update Fernhollow Cloud Project ID");
}

void TestProjectControllerNodes::singleCommandSlots()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    FhPanoProjectController controller;
    // Fetched before loading, unlike in the other tests, so the checks below count on the load
    // filling this same project object.
    const HlvPanoramaProjectSPtr project = controller.project();
    // Converting needs a project that is not yet a tour. The other two cases load three nodes, so
    // that nodeAt(2) exists.
    if (which == 1)
        QVERIFY(loadSingle(controller, QStringLiteral("<input><filename>a.jpg</filename></input>")));
    else
        QVERIFY(loadTour(controller, plainNodes(3)));
    // Reduces the property under test to a string that is read again at every call, so one set of
    // comparisons serves all three slots. No start node gives an empty string.
    auto state = [&]() -> QString {
        if (which == 0)
            return project->startNode() ? project->startNode()->nodeId() : QString();
        if (which == 1)
            return project->isTour() ? QStringLiteral("tour") : QStringLiteral("single");
        return project->fhcloudId() + QLatin1Char('/') + project->fhcloudAccountId();
    };
    const QString before = state();
    if (which == 0)
        controller.nodeListEdits().slotSetStartPano(project->nodeAt(2));
    else if (which == 1)
        controller.nodeListEdits().slotConvertToTour(false);
    else
        controller.nodeListEdits().slotSetFhcloudId(QStringLiteral("abc"), QStringLiteral("me"));
    const QString after = state();
    // Without a real change the undo and redo comparisons below would hold even for a command that
    // does nothing.
    QVERIFY(after != before);
    QCOMPARE(history(controller), QStringList{text});
    controller.undoStack()->undo();
    QCOMPARE(state(), before);
    controller.undoStack()->redo();
    QCOMPARE(state(), after);
}

void TestProjectControllerNodes::editMasterNode()
{
    FhPanoProjectController tour;
    QVERIFY(loadTour(tour, plainNodes(2)));
    // Makes an ordinary node current first, so that the switch to the master node is a visible
    // change.
    tour.project()->setCurrentNodeIndex(1);
    tour.nodeListEdits().slotEditMasterNode();
    QCOMPARE(tour.project()->currentNode(), tour.project()->masterNode());
    // Choosing the node to edit is navigation and not an edit, so it must not appear in the undo
    // history.
    QCOMPARE(tour.undoStack()->count(), 0);

    FhPanoProjectController single;
    QVERIFY(loadSingle(single, QStringLiteral("<input><filename>a.jpg</filename></input>")));
    const FhPanoramaNodeSPtr before = single.project()->currentNode();
    single.nodeListEdits().slotEditMasterNode();
    // In a single panorama project the slot leaves the current node as it was.
    QCOMPARE(single.project()->currentNode(), before);
}

void TestProjectControllerNodes::panoSelectedId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("current");
    // An id may arrive in braces: "{node2}" has to find node2 just as the plain form would.
    QTest::newRow("braces-ignored") << QStringLiteral("{node2}") << QStringLiteral("node2");
    QTest::newRow("plain-id") << QStringLiteral("node3") << QStringLiteral("node3");
    // An id that matches no node must leave the selection on node1, where the test puts it.
    QTest::newRow("unknown-keeps-current") << QStringLiteral("node9") << QStringLiteral("node1");
}

void TestProjectControllerNodes::panoSelectedId()
{
    QFETCH(QString, id);
    QFETCH(QString, current);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    project->setCurrentNodeIndex(0);
    // Created after node1 was made current, so that this first selection is not counted.
    QSignalSpy active(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);
    controller.slotPanoSelectedId(id);
    QCOMPARE(project->currentNode()->nodeId(), current);
    // The signal is expected exactly when the current node changes. Just the row with the unknown
    // id ends on node1, so there the spy must stay empty.
    QCOMPARE(active.isEmpty(), current == QStringLiteral("node1"));
    QCOMPARE(controller.undoStack()->count(), 0);
}

// ---- tags ----------------------------------------------------------------------------

void TestProjectControllerNodes::tagAttributeEdits_data()
{
    QTest::addColumn<QString>("master");
    // The slot decides how a and b are read: a is the colour, the symbol or the title, and for
    // mute any non-empty text means on. b is passed along just for the symbol.
    QTest::addColumn<int>("slot"); // 0 colour, 1 symbol, 2 export title, 3 mute
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("text"); // empty: nothing pushed

    // Starting point for all rows: Kitchen has a colour and $pt has an export title, while no
    // symbol is set and Hall and $pd have no entry.
    const QString colored = QStringLiteral("<userdata><tagcolors><value id=\"Kitchen\">red</value></tagcolors>"
                                           "<exportautotags><value id=\"$pt\">Type</value></exportautotags>"
                                           "</userdata>");
    // Assigning the value that is already there must not push a step, or the user would have to
    // undo something that changed nothing.
    QTest::newRow("same-colour-nothing") << colored << 0 << "Kitchen" << "red" << "" << "";
    // The word "nocolor" asks for removal. Hall has no colour, so there is nothing to remove and
    // no step, whereas for Kitchen in the next row the entry goes.
    QTest::newRow("nocolor-without-colour-nothing") << colored << 0 << "Hall" << "nocolor" << "" << "";
    QTest::newRow("nocolor-removes") << colored << 0 << "Kitchen" << "nocolor" << "" << "Remove Tag Color";
    QTest::newRow("new-colour") << colored << 0 << "Kitchen" << "blue" << "" << "Assign Tag Color";
    // An empty symbol counts as removal even when a colour comes with it. Kitchen has no symbol
    // entry, so nothing is pushed.
    QTest::newRow("empty-symbol-without-entry-nothing") << colored << 1 << "Kitchen" << "" << "red" << "";
    QTest::newRow("symbol-assigned") << colored << 1 << "Kitchen" << "star" << "red" << "Assign Tag Symbol";
    QTest::newRow("same-title-nothing") << colored << 2 << "$pt" << "Type" << "" << "";
    // An empty title takes the auto tag out of the export instead of storing an empty text, and
    // the step is named accordingly.
    QTest::newRow("title-cleared") << colored << 2 << "$pt" << "" << "" << "Remove Auto Tag from Output";
    QTest::newRow("title-set") << colored << 2 << "$pt" << "Kind" << "" << "Set Auto Tag Export Title";
    QTest::newRow("empty-title-without-entry-nothing") << colored << 2 << "$pd" << "" << "" << "";
    QTest::newRow("mute") << colored << 3 << "Kitchen" << "1" << "" << "Mute Tag";
    // Kitchen is not muted at this point, yet a step is pushed, in contrast to the colour, symbol
    // and title rows where nothing would change.
    QTest::newRow("unmute-always-pushes") << colored << 3 << "Kitchen" << "" << "" << "Unmute Tag";
}

void TestProjectControllerNodes::tagAttributeEdits()
{
    QFETCH(QString, master);
    QFETCH(int, slot);
    QFETCH(QString, tag);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, text);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1), master));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Joins the three maps and the muted tags into one string, so a change in the wrong place
    // shows up too. Keys come sorted from QVariantMap, which keeps the string comparable, and ";"
    // marks where one map ends.
    auto state = [&] {
        HlvConfigPanoramaUserdata *u = masterUserdata(project);
        QStringList parts;
        for (const QVariantMap &map : {u->tagColors(), u->tagSymbols(), u->exportAutoTags()}) {
            // Each value is written both as a list and as a single string, so a change is seen
            // whichever of the two types the map holds.
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                parts << it.key() + QLatin1Char('=') + it.value().toStringList().join(QLatin1Char(',')) +
                             it.value().toString();
            parts << QStringLiteral(";");
        }
        return parts.join(QLatin1Char(' ')) + project->mutedTags().join(QLatin1Char(','));
    };
    const QString before = state();
    switch (slot) {
    case 0:
        controller.nodeListEdits().slotAssignTagColor(tag, a);
        break;
    case 1:
        controller.nodeListEdits().slotAssignTagSymbol(tag, a, b);
        break;
    case 2:
        controller.nodeListEdits().slotExportAutoTag(tag, a);
        break;
    default:
        controller.nodeListEdits().slotMuteTag(tag, !a.isEmpty());
        break;
    }
    QCOMPARE(history(controller), text.isEmpty() ? QStringList() : QStringList{text});
    // Rows that push nothing have no command to undo, so they end after the history check.
    if (text.isEmpty())
        return;
    if (slot == 3)
        QCOMPARE(project->mutedTags().contains(tag), !a.isEmpty());
    const QString after = state();
    // Unmuting a tag that is not muted changes nothing, yet is a step.
    QCOMPARE(after != before, slot != 3 || !a.isEmpty());
    controller.undoStack()->undo();
    QCOMPARE(state(), before);
    controller.undoStack()->redo();
    QCOMPARE(state(), after);
}

void TestProjectControllerNodes::removeTagFromProject()
{
    FhPanoProjectController controller;
    // Kitchen is used by node1, node3 and fp1. node2 and fp2 do not have it and act as controls
    // that must stay out of the command.
    const QString master =
        QStringLiteral("<userdata><tagcolors><value id=\"Kitchen\">red</value></tagcolors></userdata>"
                       "<floorplans><floorplan><id>fp1</id><floorplantags>Kitchen|Ground</floorplantags></floorplan>"
                       "<floorplan><id>fp2</id><floorplantags>Ground</floorplantags></floorplan></floorplans>");
    QVERIFY(loadTour(controller,
                     {taggedNode("node1", "Kitchen|Wood"), taggedNode("node2", "Hall"),
                      taggedNode("node3", "Stone|Kitchen")},
                     master));
    const HlvPanoramaProjectSPtr project = controller.project();
    // A set, because it matters which nodes were reported and not how often. A signal without a
    // node is recorded as an empty string.
    QSet<QString> updated;
    connect(project.data(), &HlvPanoramaProject::userdataUpdated, this,
            [&updated](FhPanoramaNodeSPtr node) { updated.insert(node ? node->nodeId() : QString()); });
    controller.nodeListEdits().slotRemoveTagFromProject(QStringLiteral("Kitchen"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Remove Tag from Project")});
    // One child for each place that really held the tag: node1, node3 and fp1.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 3);
    QCOMPARE(childTexts(controller.undoStack()->command(0)), (QStringList{QString(), QString(), QString()}));
    QVERIFY(updated.contains(QStringLiteral("node1")));
    QVERIFY(updated.contains(QStringLiteral("node3")));
    QVERIFY(!updated.contains(QStringLiteral("node2")));
    QCOMPARE(tagsOf(project, "node1"), QStringList{"Wood"});
    QCOMPARE(tagsOf(project, "node3"), QStringList{"Stone"});
    QCOMPARE(project->floorplanById("fp1")->floorplanTags(), QStringLiteral("Ground"));
    // Removing the tag clears its uses but keeps its colour entry, so the colour is still there if
    // the tag is given again.
    QVERIFY(masterUserdata(project)->tagColors().contains(QStringLiteral("Kitchen")));

    controller.undoStack()->undo();
    // Undo must restore the position as well: Kitchen returns to the front in node1 and to the end
    // in node3.
    QCOMPARE(tagsOf(project, "node1"), (QStringList{"Kitchen", "Wood"}));
    QCOMPARE(tagsOf(project, "node3"), (QStringList{"Stone", "Kitchen"}));
    QCOMPARE(project->floorplanById("fp1")->floorplanTags(), QStringLiteral("Kitchen|Ground"));
    controller.undoStack()->redo();
    QCOMPARE(tagsOf(project, "node1"), QStringList{"Wood"});
}

void TestProjectControllerNodes::renameTag()
{
    FhPanoProjectController controller;
    // The tag is placed in a node, a floor plan and a street view level, with the Roof level as a
    // control. Title and index of the Lower level are there to check that they survive the
    // renaming.
    const QString master = QStringLiteral(
        "<userdata><tagcolors><value id=\"Kitchen\">red</value></tagcolors></userdata>"
        "<floorplans><floorplan><id>fp1</id><floorplantags>Ground|Kitchen</floorplantags></floorplan></floorplans>"
        "<streetviewproject><level><tag>Kitchen</tag><title>Lower</title><levelindex>-1</levelindex></level>"
        "<level><tag>Roof</tag><title>Top</title><levelindex>3</levelindex></level></streetviewproject>");
    QVERIFY(loadTour(controller, {taggedNode("node1", "Wood|Kitchen|Old"), taggedNode("node2", "Hall")}, master));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Attached after loading, so that signals sent while the project is read do not count.
    QSignalSpy streetview(project.data(), &HlvPanoramaProject::streetviewDataChanged);
    controller.nodeListEdits().slotRenameTag(QStringLiteral("Kitchen"), QStringLiteral("Cuisine"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Rename Tag")});
    // One child each for node1, fp1 and the street view levels; node2 does not carry the tag and
    // adds none.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 3);
    // The new name takes the place of the old one in the middle of the list and is not appended.
    QCOMPARE(tagsOf(project, "node1"), (QStringList{"Wood", "Cuisine", "Old"}));
    QCOMPARE(project->floorplanById("fp1")->floorplanTags(), QStringLiteral("Ground|Cuisine"));
    const auto levels = project->masterNode()->config()->streetviewProject()->levels();
    QCOMPARE(levels.at(0)->tag(), QStringLiteral("Cuisine"));
    QCOMPARE(levels.at(0)->title(), QStringLiteral("Lower"));
    QCOMPARE(levels.at(0)->levelIndex(), -1.0);
    QCOMPARE(levels.at(1)->tag(), QStringLiteral("Roof"));
    // The whole renaming announces the street view data once.
    QCOMPARE(streetview.count(), 1);
    const QVariantMap colors = masterUserdata(project)->tagColors();
    // The colour is not carried over: the entry stays under Kitchen and Cuisine starts without
    // one.
    QVERIFY(colors.contains(QStringLiteral("Kitchen")));
    QVERIFY(!colors.contains(QStringLiteral("Cuisine")));

    controller.undoStack()->undo();
    QCOMPARE(tagsOf(project, "node1"), (QStringList{"Wood", "Kitchen", "Old"}));
    QCOMPARE(project->floorplanById("fp1")->floorplanTags(), QStringLiteral("Ground|Kitchen"));
    // The levels are fetched again because the list read above dates from before the undo.
    QCOMPARE(project->masterNode()->config()->streetviewProject()->levels().at(0)->tag(), QStringLiteral("Kitchen"));
}

void TestProjectControllerNodes::unusedTagLeavesEmptyStep()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {taggedNode("node1", "Wood")}));
    // The serialised project serves as the reference, so a stray change in any stored part would
    // be noticed and not just one in the tags.
    const QString before = controller.project()->projectToString();
    controller.nodeListEdits().slotRemoveTagFromProject(QStringLiteral("Glass"));
    controller.nodeListEdits().slotRenameTag(QStringLiteral("Glass"), QStringLiteral("Metal"));
    QCOMPARE(history(controller), (QStringList{"Remove Tag from Project", "Rename Tag"}));
    // Both slots push their step even when no node uses the tag. The step then has no children,
    // and undoing it changes nothing.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 0);
    QCOMPARE(controller.project()->projectToString(), before);
}

// Supplies main() for this test class. The generated file included below holds the meta-object
// code through which Qt Test finds the private slots.
QTEST_MAIN(TestProjectControllerNodes)
#include "tst_projectcontrollernodes.moc"

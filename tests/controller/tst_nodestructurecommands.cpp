// The commands that change which nodes a project has and in which order:
// adding (also into a single panorama, which becomes a tour), replacing an
// input, adding another project's node, removing with its incoming links,
// moving, swapping, the start node and the conversion to a tour; and that
// older commands still act on the right nodes after a snapshot undo rebuilt
// every node object.

#include "addclonenodeundocommand.h"
#include "addnodeundocommand.h"
#include "converttotourcommand.h"
#include "fhpanoramaelementhotspot.h"
#include "fhundotexts.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramauserdata.h"
#include "nodecommandfixture.h"
#include "rearrangenodeundocommand.h"
#include "removenodeundocommand.h"
#include "setstartpanoundocommand.h"
#include "swapnodesundocommand.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// Looks the node up afresh by id. A shared pointer kept from before an undo may refer to an object
// that is no longer in the project, so the tests call this again after each step. An id that is
// not in the project gives a null pointer, which removeNodeRestoresLinks() relies on.
FhPanoramaNodeSPtr nodeOf(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    return project->nodeById(id);
}

// Elements that are not hotspots are skipped, so a position in the result equals the element index
// only in nodes that hold nothing but hotspots. removeNodeRestoresLinks() reads fixed positions
// and builds its nodes that way.
QStringList hotspotUrls(const FhPanoramaNodeSPtr &n)
{
    QStringList urls;
    for (FhPanoramaElement *e : n->elements()) {
        if (auto *h = qobject_cast<FhPanoramaElementHotspot *>(e))
            urls << h->url();
    }
    return urls;
}

} // namespace

// Each test loads a small project through the fixture, pushes commands on a local QUndoStack and
// compares the project after push, undo and often redo. Pushing runs the command's redo() at once,
// so there is no separate call for the first execution. Many tests compare both ids() and
// documentIds(), so that the node list and the document cannot drift apart unnoticed. Slots with a
// _data partner run once for each row it adds.
class TstNodeStructureCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void urlSafeVideoName_data();
    void urlSafeVideoName();
    void undoTexts_data();
    void undoTexts();
    void addNode_data();
    void addNode();
    void addNodeTagsFolderOfSavedProject();
    void addNodeToLoadedSinglePanorama();
    void replaceInput();
    void addCloneNode();
    void removeNodeRestoresLinks();
    void removeOnlyNode();
    void removeStartNode();
    void rearrangeNode_data();
    void rearrangeNode();
    void swapAndStartNode();
    void convertToTour();
    void olderCommandsAfterSnapshotUndo_data();
    void olderCommandsAfterSnapshotUndo();

private:
    // A member rather than a local, so the directory exists until the last test has finished and
    // is deleted with the test object.
    QTemporaryDir m_settingsDir;
};

void TstNodeStructureCommands::initTestCase()
{
    // QVERIFY returns from the function on failure, so the environment is not set up on a
    // directory that could not be created.
    QVERIFY(m_settingsDir.isValid());
    initEnvironment(m_settingsDir);
}

// Qt Test calls this before every test function and again before each data row, so load requests
// and loaded ids recorded by one row do not reach the next.
void TstNodeStructureCommands::init()
{
    resetFakes();
}

void TstNodeStructureCommands::urlSafeVideoName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("otherNodes"); // "videofile|urlsafevideofile" of other nodes
    QTest::addColumn<QString>("name");

    // Only the brackets go; the text between them and the extension stay.
    QTest::newRow("reserved-brackets-dropped") << "/v/(intro).mp4" << QStringList() << "intro.mp4";
    // Nothing is left of the base name once the brackets are dropped, so a fixed name takes its
    // place and the extension is kept.
    QTest::newRow("only-reserved-becomes-videopanorama") << "/v/[()].mp4" << QStringList() << "videopanorama.mp4";
    QTest::newRow("name-taken-by-other-file-numbered")
        << "/v/My Video.mp4" << QStringList{QStringLiteral("/w/My Video.mp4|My Video.mp4")} << "My Video-1.mp4";
    // Both the plain name and the one with -1 belong to other paths, so the first free number is
    // 2.
    QTest::newRow("numbers-continue")
        << "/v/My Video.mp4"
        << QStringList{QStringLiteral("/w/My Video.mp4|My Video.mp4"), QStringLiteral("/x/My Video.mp4|My Video-1.mp4")}
        << "My Video-2.mp4";
    // The path is the same as that of the existing node, so this is one file used twice and not a
    // clash. Both nodes may share the name.
    QTest::newRow("same-file-keeps-name")
        << "/v/My Video.mp4" << QStringList{QStringLiteral("/v/My Video.mp4|My Video.mp4")} << "My Video.mp4";
}

void TstNodeStructureCommands::urlSafeVideoName()
{
    QFETCH(QString, file);
    QFETCH(QStringList, otherNodes);
    QFETCH(QString, name);
    // node1 has no video input. It keeps the project from being empty in the rows that list no
    // other nodes.
    QStringList bodies{node(QStringLiteral("node1"))};
    for (int i = 0; i < otherNodes.size(); ++i) {
        const QStringList parts = otherNodes.at(i).split(QLatin1Char('|'));
        // Ids start at node2 because node1 is taken: entry 0 becomes node2, entry 1 becomes node3.
        bodies << node(QStringLiteral("node%1").arg(i + 2), QString(),
                       QStringLiteral("<input><videofile>%1</videofile><urlsafevideofile>%2</urlsafevideofile></input>")
                           .arg(parts.at(0), parts.at(1)));
    }
    const HlvPanoramaProjectSPtr project = loadTour(bodies);
    QCOMPARE(updateUrlSafeVideoFileName(project.data(), file), name);
}

void TstNodeStructureCommands::undoTexts_data()
{
    QTest::addColumn<bool>("nodeGiven");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("text");

    // The replace flag decides first: with a node given in both this row and the next, only the
    // flag changes the text.
    QTest::newRow("replace-input") << true << true << "Replace Node";
    QTest::newRow("given-node") << true << false << "Add Node";
    QTest::newRow("no-node") << false << false << "Add empty Node";
}

void TstNodeStructureCommands::undoTexts()
{
    QFETCH(bool, nodeGiven);
    QFETCH(bool, replace);
    QFETCH(QString, text);
    QCOMPARE(FhUndoTexts::addNode(nodeGiven, replace), text);
    // The singular is used for exactly one node. These three checks do not depend on the row and
    // simply run again with each.
    QCOMPARE(FhUndoTexts::removeNodes(1), QStringLiteral("Remove Node"));
    QCOMPARE(FhUndoTexts::removeNodes(3), QStringLiteral("Remove Nodes"));
    QCOMPARE(FhUndoTexts::rearrangeNodes(2), QStringLiteral("Rearrange Nodes"));
}

void TstNodeStructureCommands::addNode_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("currentAfterUndo");

    // The new node lands at index 2. Undoing it makes node2, the node before it, current.
    QTest::newRow("appended-after-two-current-goes-to-previous")
        << QStringList{QStringLiteral("node1"), QStringLiteral("node2")} << "node2";
    QTest::newRow("first-node-of-empty-tour-leaves-none-current") << QStringList() << "";
}

void TstNodeStructureCommands::addNode()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, currentAfterUndo);
    QStringList bodies;
    for (const QString &id : existing)
        bodies << node(id, id + QStringLiteral(".jpg"));
    const HlvPanoramaProjectSPtr project = loadTour(bodies);
    QUndoStack stack;
    // The spy has to exist before the push, because the push already runs the command and emits
    // the signal.
    QSignalSpy pixels(project.data(), &HlvPanoramaProject::tourPixelsChanged);

    // The stack owns the command after the push. The raw pointer stays usable here because nothing
    // else is pushed after the undo, which would delete the undone command. The null node asks for
    // a new node instead of a replacement.
    auto *command = new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/photos/hall/new.jpg"),
                                           QString(), false, false);
    stack.push(command);
    QCOMPARE(project->nodeCount(), existing.size() + 1);
    // Node indexes start at 0, so the old count is the index of the appended node.
    const FhPanoramaNodeSPtr added = project->nodeAt(existing.size());
    QCOMPARE(command->nodeId(), added->nodeId());
    QCOMPARE(added->config()->input()->filename(), QStringLiteral("/photos/hall/new.jpg"));
    QCOMPARE(added->config()->input()->getString("type"), QStringLiteral("auto"));
    QCOMPARE(added->config()->input()->getString("videotype"), QStringLiteral("equi"));
    // The tag comes from the folder that holds the file: /photos/hall/new.jpg gives "hall".
    QVERIFY(added->config()->userdata()->tagList().contains(QStringLiteral("hall")));
    // Comparing the whole list also proves that the image was requested once and for no other
    // node.
    QCOMPARE(services().loadRequests, QStringList{added->nodeId()});
    QCOMPARE(pixels.count(), 1);

    stack.undo();
    QCOMPARE(ids(project), existing);
    QCOMPARE(project->currentNodeId(), currentAfterUndo);
    QCOMPARE(documentIds(project), existing);

    stack.redo();
    QCOMPARE(project->nodeCount(), existing.size() + 1);
    // The id is asked of the command again instead of being compared with the first one. The test
    // requires that the command knows the id of the node present after the redo, not that the id
    // is unchanged.
    QCOMPARE(command->nodeId(), project->nodeAt(existing.size())->nodeId());
    QCOMPARE(project->nodeAt(existing.size())->config()->input()->filename(), QStringLiteral("/photos/hall/new.jpg"));
}

void TstNodeStructureCommands::addNodeTagsFolderOfSavedProject()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("tour")));
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1"))});
    // The project needs its file name before the push, since the command works out the stored
    // input name from it. With the project at tour/walk.hlv, the file tour/x.jpg is stored as
    // x.jpg.
    project->setFileName(dir.filePath(QStringLiteral("tour/walk.hlv")));
    QUndoStack stack;

    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), dir.filePath(QStringLiteral("tour/x.jpg")),
                                      QString(), false, false));
    const FhPanoramaNodeSPtr added = project->nodeAt(1);
    // Kept relative to the project; the tag is the folder of the file itself.
    QCOMPARE(added->config()->input()->filename(), QStringLiteral("x.jpg"));
    QCOMPARE(added->config()->userdata()->tagList(), QStringList{QStringLiteral("tour")});
}

void TstNodeStructureCommands::addNodeToLoadedSinglePanorama()
{
    const HlvPanoramaProjectSPtr project = loadSingle(
        node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg"),
             hotspots({pointHotspot(QStringLiteral("Point01"), QStringLiteral("https://example.org"),
                                    QStringLiteral("url"))})));
    // Registers node1 as loaded in the fake backend, so the command meets a panorama that is
    // already open.
    backend().loadedIds.insert(QStringLiteral("node1"));
    QVERIFY(!project->isTour());
    // The full project text is the yardstick for undo. It covers the hotspot and the single
    // panorama form, not just the node count.
    const QString before = project->projectToString();
    QUndoStack stack;

    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/b.jpg"), QString(), false, false));
    QVERIFY(project->isTour());
    QCOMPARE(project->nodeCount(), 2);

    stack.undo();
    QVERIFY(!project->isTour());
    QCOMPARE(project->nodeCount(), 1);
    QCOMPARE(project->projectToString(), before);

    stack.redo();
    QVERIFY(project->isTour());
    QCOMPARE(project->nodeCount(), 2);
    // A second undo after the redo shows that the command's saved state survives being used once.
    stack.undo();
    QCOMPARE(project->projectToString(), before);
}

void TstNodeStructureCommands::replaceInput()
{
    // node2 carries a link to node1 so that the undo can be seen to bring back the elements as
    // well as the input.
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg")),
         node(QStringLiteral("node2"), QStringLiteral("/p/old.jpg"),
              hotspots({pointHotspot(QStringLiteral("Point01"), QStringLiteral("{node1}"))}))});
    QUndoStack stack;
    // Counts across the whole test: the push brings it to 1 and the undo to 2, so a listener hears
    // of the input changing in both directions.
    QSignalSpy replaced(project.data(), &HlvPanoramaProject::nodeInputReplaced);

    stack.push(new AddNodeUndoCommand(project, nodeOf(project, QStringLiteral("node2")), QStringLiteral("/p/new.mp4"),
                                      QStringLiteral("/p/new.mp4"), true, true));
    QCOMPARE(input(project, QStringLiteral("node2"))->filename(), QStringLiteral("/p/new.mp4"));
    // In addNode() the two last arguments are false and the same two keys read "auto" and "equi".
    // Here both are true, and the replaced input gets an explicit projection and video layout.
    QCOMPARE(input(project, QStringLiteral("node2"))->getString("type"), QStringLiteral("equirectangular"));
    QCOMPARE(input(project, QStringLiteral("node2"))->getString("videotype"), QStringLiteral("video3x2"));
    QCOMPARE(input(project, QStringLiteral("node2"))->urlSafeVideoFile(), QStringLiteral("new.mp4"));
    QCOMPARE(replaced.count(), 1);

    // Edits after the redo must not reach the backup.
    nodeOf(project, QStringLiteral("node2"))->elements().clear();

    stack.undo();
    // Fetched after the undo, because the node may be a different object from the one that was
    // edited above.
    const FhPanoramaNodeSPtr restored = nodeOf(project, QStringLiteral("node2"));
    // The node must return to its old place, index 1, and not be appended.
    QCOMPARE(project->indexOfNode(restored), 1);
    QCOMPARE(restored->config()->input()->filename(), QStringLiteral("/p/old.jpg"));
    // The link is back although the live node's elements were cleared after the push. It would be
    // gone if the backup shared its element list with the live node.
    QCOMPARE(hotspotUrls(restored), QStringList{QStringLiteral("{node1}")});
    QCOMPARE(documentIds(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2")}));
    QCOMPARE(replaced.count(), 2);

    stack.redo();
    QCOMPARE(input(project, QStringLiteral("node2"))->filename(), QStringLiteral("/p/new.mp4"));
    // Redo replaces the input again and must not add a third node.
    QCOMPARE(project->nodeCount(), 2);
}

void TstNodeStructureCommands::addCloneNode()
{
    // The source holds three output items, one of them an animation, and two animations beside the
    // output. Its id, node1, also exists in the target project, so the clone cannot keep it.
    const HlvPanoramaProjectSPtr other = loadTour({node(
        QStringLiteral("node1"), QStringLiteral("/other/x.jpg"),
        QStringLiteral("<output><htmlcss/><thumb/><animation/></output>"
                       "<animation><title>A</title></animation><animation><title>B</title></animation>"))});
    const FhPanoramaNodeSPtr source = other->nodeAt(0);
    // These two checks make sure that there is something to drop. Without them the empty lists
    // expected of the clone would prove nothing if the fixture had failed to parse.
    QCOMPARE(source->config()->output()->items().size(), 3);
    QCOMPARE(source->config()->animations().size(), 2);
    // Unsaved and without input files: no base folder, so names stay absolute.
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1")), node(QStringLiteral("node2"))});
    QUndoStack stack;

    stack.push(new AddCloneNodeUndoCommand(project, source));
    // node1 and node2 are taken, so the clone becomes node3.
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2"), QStringLiteral("node3")}));
    const FhPanoramaNodeSPtr clone = project->nodeAt(2);
    QCOMPARE(clone->config()->input()->filename(), QStringLiteral("/other/x.jpg"));
    QVERIFY(clone->config()->output()->items().isEmpty());
    QVERIFY(clone->config()->animations().isEmpty());
    // elementsByTagName() searches at any depth, so this covers the animation inside the output as
    // well as the two beside it, and shows that they are gone from the document too and not only
    // from the lists.
    QCOMPARE(clone->config()->element().elementsByTagName(QStringLiteral("animation")).size(), 0);

    stack.undo();
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2")}));
    stack.redo();
    QCOMPARE(project->nodeCount(), 3);
    QCOMPARE(project->nodeAt(2)->nodeId(), QStringLiteral("node3"));
}

void TstNodeStructureCommands::removeNodeRestoresLinks()
{
    const QString toNode3 = QStringLiteral("{node3}");
    // node1 links to node3 at positions 1 and 4, with other hotspots between them, and node2 does
    // so at position 0. Putting the links back at the end, or in the wrong order, would therefore
    // change the sequence.
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"), QString(),
              hotspots({pointHotspot(QStringLiteral("Point01"), QStringLiteral("{node2}")),
                        pointHotspot(QStringLiteral("Point02"), toNode3),
                        pointHotspot(QStringLiteral("Point03"), QStringLiteral("{node2}")),
                        pointHotspot(QStringLiteral("Point04"), QStringLiteral("https://a.b"), QStringLiteral("url")),
                        pointHotspot(QStringLiteral("Point05"), toNode3)})),
         node(QStringLiteral("node2"), QString(),
              hotspots({pointHotspot(QStringLiteral("Point01"), toNode3),
                        pointHotspot(QStringLiteral("Point02"), QStringLiteral("{node1}"))})),
         node(QStringLiteral("node3"))});
    // Ids are recorded in order before the command, so the comparison after the undo catches a
    // hotspot that returns to the wrong position.
    const QStringList node1Before = elementIds(nodeOf(project, QStringLiteral("node1")));
    const QStringList node2Before = elementIds(nodeOf(project, QStringLiteral("node2")));
    QUndoStack stack;
    // Brings the link counts up to date for the first check. The test does not call it again, so
    // the later counts depend on the commands refreshing them. The three incoming links are two
    // from node1 and one from node2.
    project->updateConnections();
    QCOMPARE(nodeOf(project, QStringLiteral("node3"))->inLinkCount(), 3);

    stack.push(new RemoveNodeUndoCommand(project, nodeOf(project, QStringLiteral("node3"))));
    QVERIFY(!nodeOf(project, QStringLiteral("node3")));
    // The counts the tour browser warns from follow each step.
    QCOMPARE(nodeOf(project, QStringLiteral("node2"))->outLinkCount(), 1);
    QVERIFY(!hotspotUrls(nodeOf(project, QStringLiteral("node1"))).contains(toNode3));
    QVERIFY(!hotspotUrls(nodeOf(project, QStringLiteral("node2"))).contains(toNode3));
    // Five hotspots minus the two that led to node3. The links to node2 and the web address stay.
    QCOMPARE(nodeOf(project, QStringLiteral("node1"))->elements().size(), 3);

    stack.undo();
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2"), QStringLiteral("node3")}));
    QCOMPARE(elementIds(nodeOf(project, QStringLiteral("node1"))), node1Before);
    QCOMPARE(elementIds(nodeOf(project, QStringLiteral("node2"))), node2Before);
    QCOMPARE(hotspotUrls(nodeOf(project, QStringLiteral("node1"))).at(1), toNode3);
    QCOMPARE(hotspotUrls(nodeOf(project, QStringLiteral("node1"))).at(4), toNode3);
    QCOMPARE(hotspotUrls(nodeOf(project, QStringLiteral("node2"))).at(0), toNode3);
    QCOMPARE(nodeOf(project, QStringLiteral("node3"))->inLinkCount(), 3);
    // node2 links to node3 and node1: two outgoing links before the removal, one while node3 is
    // gone, and two again now.
    QCOMPARE(nodeOf(project, QStringLiteral("node2"))->outLinkCount(), 2);
    // Back in their nodes, the hotspots belong to them again.
    QCOMPARE(nodeOf(project, QStringLiteral("node2"))->elements().at(0)->parent(),
             nodeOf(project, QStringLiteral("node2")).data());

    stack.redo();
    QCOMPARE(project->nodeCount(), 2);
    QCOMPARE(nodeOf(project, QStringLiteral("node1"))->elements().size(), 3);
}

void TstNodeStructureCommands::removeOnlyNode()
{
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg"))});
    QUndoStack stack;

    // The project must not end up without nodes, so removing the only one puts an empty node with
    // a new id in its place.
    stack.push(new RemoveNodeUndoCommand(project, nodeOf(project, QStringLiteral("node1"))));
    QCOMPARE(project->nodeCount(), 1);
    const FhPanoramaNodeSPtr replacement = project->nodeAt(0);
    QVERIFY(replacement->nodeId() != QStringLiteral("node1"));
    QVERIFY(replacement->config()->input()->filename().isEmpty());
    // The replacement also has to become current, since the node that could have been current is
    // gone.
    QCOMPARE(project->currentNode(), replacement);

    stack.undo();
    // The undo takes the replacement out again. If it only put node1 back, two ids would be
    // listed.
    QCOMPARE(ids(project), QStringList{QStringLiteral("node1")});
    QCOMPARE(input(project, QStringLiteral("node1"))->filename(), QStringLiteral("/p/a.jpg"));
    QVERIFY(project->currentNode());

    stack.redo();
    QCOMPARE(project->nodeCount(), 1);
    // Only the difference from node1 is checked, so the replacement may get another id on redo.
    QVERIFY(project->nodeAt(0)->nodeId() != QStringLiteral("node1"));
}

void TstNodeStructureCommands::removeStartNode()
{
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1")), node(QStringLiteral("node2")), node(QStringLiteral("node3"))});
    // The last node is made the start node, so that the fallback to the first node, node1, is a
    // visible change.
    project->setStartNode(nodeOf(project, QStringLiteral("node3")));
    QUndoStack stack;

    stack.push(new RemoveNodeUndoCommand(project, nodeOf(project, QStringLiteral("node3"))));
    QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node1"));

    stack.undo();
    // Restoring the node alone is not enough: its role as start node has to come back with it.
    QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node3"));
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2"), QStringLiteral("node3")}));
}

void TstNodeStructureCommands::rearrangeNode_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("order");

    // Indexes refer to the order before the move. Taking out "fourth" leaves first, second, third,
    // and it goes in before "second".
    QTest::newRow("fourth-before-second") << 3 << 1 << false << "first,fourth,second,third";
    // Moving towards the end shifts the target: once "first" is taken out, "third" slides from
    // index 2 to 1, so the insert position is 2 and not 3.
    QTest::newRow("first-after-third") << 0 << 2 << true << "second,third,first,fourth";
    // The insert position is the end of the list, with no node behind it.
    QTest::newRow("second-after-fourth") << 1 << 3 << true << "first,third,fourth,second";
}

void TstNodeStructureCommands::rearrangeNode()
{
    QFETCH(int, from);
    QFETCH(int, target);
    QFETCH(bool, after);
    QFETCH(QString, order);
    const QStringList names{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
                            QStringLiteral("fourth")};
    QStringList bodies;
    for (const QString &name : names)
        bodies << node(name);
    const HlvPanoramaProjectSPtr project = loadTour(bodies);
    QUndoStack stack;

    stack.push(new RearrangeNodeUndoCommand(project, project->nodeAt(from), project->nodeAt(target), after));
    QCOMPARE(ids(project).join(QLatin1Char(',')), order);
    QCOMPARE(documentIds(project).join(QLatin1Char(',')), order);

    stack.undo();
    QCOMPARE(ids(project), names);
    QCOMPARE(documentIds(project), names);
}

void TstNodeStructureCommands::swapAndStartNode()
{
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1")), node(QStringLiteral("node2")), node(QStringLiteral("node3"))});
    QUndoStack stack;

    // Swapping positions 0 and 2 leaves node2 in the middle untouched.
    stack.push(new SwapNodesUndoCommand(project, project->nodeAt(0), project->nodeAt(2)));
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node3"), QStringLiteral("node2"), QStringLiteral("node1")}));
    stack.push(new SetStartPanoUndoCommand(project, nodeOf(project, QStringLiteral("node2"))));
    QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node2"));

    stack.undo();
    QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node3")); // the first node before
    // Undoes the swap, the older of the two commands, since the stack goes back in reverse order.
    stack.undo();
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2"), QStringLiteral("node3")}));
    QCOMPARE(documentIds(project), ids(project));
}

void TstNodeStructureCommands::convertToTour()
{
    // No node is added here, so the change to a tour is tested apart from the one that
    // AddNodeUndoCommand makes in addNodeToLoadedSinglePanorama().
    const HlvPanoramaProjectSPtr project = loadSingle(node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg")));
    const QString before = project->projectToString();
    QUndoStack stack;

    stack.push(new ConvertToTourCommand(project, false));
    QVERIFY(project->isTour());
    QCOMPARE(project->nodeCount(), 1);
    stack.undo();
    QVERIFY(!project->isTour());
    // Comparing the whole text shows that the undo leaves no trace of the tour form.
    QCOMPARE(project->projectToString(), before);
    stack.redo();
    QVERIFY(project->isTour());
}

void TstNodeStructureCommands::olderCommandsAfterSnapshotUndo_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("swap-found-again-by-id") << "swap";
    QTest::newRow("start-node-found-again-by-id") << "start";
    QTest::newRow("rearrange-found-again-by-id") << "rearrange";
}

void TstNodeStructureCommands::olderCommandsAfterSnapshotUndo()
{
    QFETCH(QString, kind);
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1"), QStringLiteral("/p/1.jpg")),
                  node(QStringLiteral("node2"), QStringLiteral("/p/2.jpg"))});
    // Both nodes count as loaded in the fake backend before any command runs.
    backend().loadedIds = {QStringLiteral("node1"), QStringLiteral("node2")};
    const QStringList original = ids(project);
    QUndoStack stack;

    if (kind == QLatin1String("swap"))
        stack.push(new SwapNodesUndoCommand(project, project->nodeAt(0), project->nodeAt(1)));
    else if (kind == QLatin1String("start"))
        stack.push(new SetStartPanoUndoCommand(project, project->nodeAt(1)));
    else
        stack.push(new RearrangeNodeUndoCommand(project, project->nodeAt(1), project->nodeAt(0), false));
    // For swap and rearrange this is node2, node1. For start the order stays node1, node2 and only
    // the start node differs, which is why that kind gets extra checks below.
    const QStringList edited = ids(project);
    // With one node left, adding one keeps a snapshot of the whole project and
    // its undo rebuilds every node object.
    stack.push(new RemoveNodeUndoCommand(project, project->nodeAt(1)));
    QCOMPARE(project->nodeCount(), 1);
    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/3.jpg"), QString(), false, false));
    // Undoes the adding, which rebuilds the remaining node. The next undo brings back the removed
    // one, and must find its place among objects it has not seen.
    stack.undo();
    stack.undo();
    QCOMPARE(ids(project), edited);
    // node2 was the start node when it was removed, so undoing the removal has to give it that
    // role again.
    if (kind == QLatin1String("start"))
        QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node2"));

    // Now the oldest command is undone. It was created with node objects that have since been
    // replaced, so it has to find its nodes by id. Acting on the old objects would leave the
    // project as it was.
    stack.undo();
    QCOMPARE(ids(project), original);
    QCOMPARE(documentIds(project), original);
    if (kind == QLatin1String("start"))
        QCOMPARE(project->startNode()->nodeId(), QStringLiteral("node1"));

    // Redo has the same need: the nodes are looked up again and the edited order returns.
    stack.redo();
    QCOMPARE(ids(project), edited);
}

// Runs the tests with a core application and no GUI, so they need no display. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstNodeStructureCommands)
#include "tst_nodestructurecommands.moc"

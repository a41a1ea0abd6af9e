// Commands that hold configuration views, undone and redone after a snapshot
// undo has rebuilt every view of the project: each either finds what it
// changes again or leaves the project alone, and none touches a freed view.

#include "addanimationundocommand.h"
#include "addcustompropertyundocommand.h"
#include "addnodeundocommand.h"
#include "createanimclipundocommand.h"
#include "createkeyframeundocommand.h"
#include "nodecommandfixture.h"
#include "putnodeonfloorplanundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "hlvconfigpanoramastreetviewproject.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

// One test body serves all rows: it pushes the command named by the row, then pushes and undoes an
// add-node command so that the views are rebuilt beneath the first one. After that the first
// command is undone and redone on views it has never seen. The order matters, since the command
// must be built while the old views still exist and the deferred deletions must be carried out
// before it runs again.
class TstCommandsAfterSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { resetFakes(); }

    void viewCommands_data();
    void viewCommands();

private:
    QTemporaryDir m_settings;
};

void TstCommandsAfterSnapshot::viewCommands_data()
{
    // The kind picks the branch in viewCommands(). "keyframe" has no test of its own there and
    // takes the final else, as would any misspelt kind.
    QTest::addColumn<QString>("kind");

    QTest::newRow("remove-level") << "level";
    QTest::newRow("add-level") << "addLevel";
    QTest::newRow("put-on-map") << "place";
    QTest::newRow("remove-from-map") << "unplace";
    QTest::newRow("append-sequence-element") << "append";
    QTest::newRow("remove-sequence-element") << "removeStep";
    QTest::newRow("custom-property-value") << "value";
    QTest::newRow("create-clip") << "clip";
    QTest::newRow("delete-clip") << "deleteClip";
    QTest::newRow("create-keyframe") << "keyframe";
}

void TstCommandsAfterSnapshot::viewCommands()
{
    QFETCH(QString, kind);

    // One node carries all that the commands work on: a place on a plan, the plan itself, a level,
    // an animation with one step, and the clip that step uses. Each row changes just one of these
    // parts.
    const HlvPanoramaProjectSPtr project = loadSingle(node(
        QStringLiteral("node1"), QStringLiteral("/p/a.jpg"),
        QStringLiteral("<userdata><floorplancoordinates><floorplanid>plan</floorplanid><x>1</x><y>2</y>"
                       "</floorplancoordinates></userdata>"
                       "<floorplans><floorplan><id>plan</id></floorplan></floorplans>"
                       "<streetviewproject><level><tag>ground</tag></level></streetviewproject>"
                       "<animation><title>Tour</title><sequenceelement><nodeid>node1</nodeid>"
                       "<cliptitle>C1</cliptitle></sequenceelement></animation>"
                       "<clip><title>C1</title></clip>")));
    QVERIFY(project);
    backend().loadedIds.insert(QStringLiteral("node1"));
    // This plain pointer belongs to the views that the snapshot undo replaces, so it may be used
    // only for building the command and not after that undo.
    HlvConfigPanorama *view = project->masterNode()->config();
    QUndoStack stack;
    if (kind == QLatin1String("level"))
        stack.push(new StreetviewRemoveLevelUndoCommand(project, view->streetviewProject()->levelWithTag("ground")));
    else if (kind == QLatin1String("addLevel"))
        stack.push(new StreetviewAddLevelUndoCommand(project, QStringLiteral("upper"), QStringLiteral("Upper"), 1));
    else if (kind == QLatin1String("place"))
        stack.push(new PutNodeOnFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("plan"), 5, 6));
    else if (kind == QLatin1String("unplace"))
        stack.push(new RemoveNodeFromFloorplanUndoCommand(project, QStringLiteral("node1"), QStringLiteral("plan")));
    else if (kind == QLatin1String("append"))
        stack.push(new AppendAnimSequenceUndoCommand(project, QStringLiteral("Tour"), QStringLiteral("node1"),
                                                     QStringLiteral("C1"), 1));
    else if (kind == QLatin1String("removeStep"))
        stack.push(new RemoveAnimSequenceUndoCommand(project, QStringLiteral("Tour"), 0));
    else if (kind == QLatin1String("value"))
        stack.push(new ModifyUserdataCustomPropertyValueUndoCommand(project, QStringLiteral("node1"),
                                                                    QStringLiteral("floor"), QStringLiteral("2")));
    else if (kind == QLatin1String("clip"))
        stack.push(new CreateAnimClipUndoCommand(project, QStringLiteral("node1"), QStringLiteral("C2"), 0, false,
                                                 false, 0));
    else if (kind == QLatin1String("deleteClip"))
        stack.push(new DeleteAnimClipUndoCommand(project, QStringLiteral("node1"), QStringLiteral("C1")));
    else {
        FhKeyframe record;
        record.time = 10;
        stack.push(new CreateKeyframeUndoCommand(project, QStringLiteral("node1"), QStringLiteral("C1"), &record,
                                                 true));
    }
    // Taken after the tested command but before the node is added, so it is the state the snapshot
    // undo has to restore character by character.
    const QString edited = project->projectToString();

    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/b.jpg"), QString(), false,
                                      false));
    stack.undo();
    // deleteLater() takes effect only when its event is delivered, and no event loop runs in this
    // test. Without this line the old views would still be alive, and a command holding on to one
    // would go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(project->projectToString(), edited);

    // Undo and redo again and again: the project stays readable and whole.
    for (int round = 0; round < 2; ++round) {
        // The stack now stands between its two entries, so undo and redo here move only the tested
        // command. The add-node command stays undone throughout. The second round starts from
        // views that the command itself has already changed twice.
        stack.undo();
        QVERIFY(!project->projectToString().isEmpty());
        stack.redo();
        QVERIFY(!project->projectToString().isEmpty());
    }
    stack.undo();
    // Destroys both commands, including the undone one, while the project is still alive. The
    // checks that follow show that this took neither the node nor the floor plan with it.
    stack.clear();
    QCOMPARE(project->nodeCount(), 1);
    QVERIFY(project->floorplanById(QStringLiteral("plan")));
}

QTEST_GUILESS_MAIN(TstCommandsAfterSnapshot)
#include "tst_commandsaftersnapshot.moc"

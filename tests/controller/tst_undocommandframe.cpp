// What every project undo command shares: merging of consecutive edits, the
// clean state as a merge barrier, commands outliving their project, the frame
// that makes a macro rebuild the node connections once, and the log lines.

#include "addnodeundocommand.h"
#include "connectionupdatescommand.h"
#include "converttotourcommand.h"
#include "createpanoramaelementundocommand.h"
#include "deletepanoramaelementundocommand.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhviewingparameters.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modifyinputundocommand.h"
#include "modifypanoramaelementundocommand.h"
#include "modifyviewingparametersundocommand.h"
#include "nodecommandfixture.h"
#include "rearrangenodeundocommand.h"
#include "rearrangepanoramaelementsundocommand.h"
#include "removenodeundocommand.h"
#include "setstartpanoundocommand.h"
#include "swapnodesundocommand.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// Row key of the data-driven tests, stored in int columns. The rows are listed by hand, so a new
// value needs a case in makeCommand, which otherwise returns a null pointer, and rows in
// closedProject_data and logLines_data.
enum CommandKind {
    ViewingParameters, RemoveNode, CreateElement, ModifyElement, RearrangeElements, AddNode, ModifyInput,
    SetStartPano, RearrangeNode, SwapNodes, ConvertToTour, ConnectionFrame,
};

// The shape makeCommand counts on: node1 needs two elements, because one command moves the first
// of them to index 1, and node2 and node3 must exist to become the start panorama, be removed,
// moved or swapped.
HlvPanoramaProjectSPtr threeNodeTour()
{
    return loadTour({node(QStringLiteral("node1"), QStringLiteral("a.jpg"),
                          hotspots({pointHotspot(QStringLiteral("Point01"), QStringLiteral("{node2}")),
                                    pointHotspot(QStringLiteral("Point02"), QStringLiteral("{node3}"))})),
                     node(QStringLiteral("node2"), QStringLiteral("b.jpg")),
                     node(QStringLiteral("node3"), QStringLiteral("c.jpg"))});
}

// Reads the node's stored configuration, not a record held by a command, so the tests see what
// redo or undo really wrote.
double defaultPan(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    return project->nodeById(id)->config()->viewingparameter()->pan()->start();
}

// Starts from the node's current values and changes the pan alone, so the other fields equal what
// is stored at that moment. The record goes to a command, and the tests never delete it
// themselves.
FhViewingParameters *viewingWithPan(const HlvPanoramaProjectSPtr &project, const QString &id, double pan)
{
    auto *values = new FhViewingParameters;
    values->readFromConfig(project->nodeById(id)->config()->viewingparameter());
    values->panStart = pan;
    return values;
}

// One command of each shape, built on the three-node tour (single panorama for the conversion).
QUndoCommand *makeCommand(int kind, const HlvPanoramaProjectSPtr &project)
{
    // Both project shapes have a node1, so the lookup also holds for the single panorama of the
    // conversion.
    const FhPanoramaNodeSPtr node1 = project->nodeById(QStringLiteral("node1"));
    switch (kind) {
    case ViewingParameters:
        return new ModifyViewingParametersUndoCommand(project, node1, viewingWithPan(project, QStringLiteral("node1"), 40),
                                                      ViewingPanStart);
    case RemoveNode:
        return new RemoveNodeUndoCommand(project, project->nodeById(QStringLiteral("node3")));
    case CreateElement:
        return new CreatePanoramaElementUndoCommand(project, node1, new FhPanoramaElementPointHotspot);
    // An element edit is handed over already applied: the old state is copied first, then the live
    // element is changed. The copy is a local that dies with this block, so the command has to
    // take what it needs from it during construction. The braces keep the locals out of the later
    // case labels.
    case ModifyElement: {
        auto *live = qobject_cast<FhPanoramaElementPointHotspot *>(node1->elements().at(0));
        FhPanoramaElementPointHotspot old(*live);
        live->setPan(25);
        return new ModifyPanoramaElementUndoCommand(project, node1, &old, live, PointHotspotPan);
    }
    // Index 1 is the last valid place here, as node1 has two hotspots.
    case RearrangeElements:
        return new RearrangePanoramaElementsUndoCommand(project, node1, node1->elements().at(0), 1);
    case AddNode:
        return new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("d.jpg"), QString(), false, false);
    case ModifyInput: {
        auto *input = new FhPanoInput(node1);
        input->stereoLR = false;
        return new ModifyInputUndoCommand(project, node1, input, PanoInputPropertySet{PanoInputStereoLR});
    }
    case SetStartPano:
        return new SetStartPanoUndoCommand(project, project->nodeById(QStringLiteral("node2")));
    case RearrangeNode:
        return new RearrangeNodeUndoCommand(project, project->nodeById(QStringLiteral("node3")), node1, false);
    case SwapNodes:
        return new SwapNodesUndoCommand(project, node1, project->nodeById(QStringLiteral("node3")));
    case ConvertToTour:
        return new ConvertToTourCommand(project, false);
    // Just the opening half of the frame. connectionFrame() pairs it with the closing half, which
    // takes false.
    case ConnectionFrame:
        return new ConnectionUpdatesCommand(project, true);
    }
    return nullptr;
}

// The conversion starts from a single panorama; the other kinds name node2 or node3, or need the
// hotspots of node1, and so get the tour.
HlvPanoramaProjectSPtr projectFor(int kind)
{
    if (kind == ConvertToTour)
        return loadSingle(node(QStringLiteral("node1"), QStringLiteral("a.jpg")));
    return threeNodeTour();
}

} // namespace

// Qt Test runs the private slots in order and feeds a test one row at a time from the slot with
// the same name and _data at its end. A row loads its own project and makes its own undo stack, so
// rows can be run alone or in any order.
class TstUndoCommandFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void consecutiveViewingEdits_data();
    void consecutiveViewingEdits();
    void sharedIdOfAnotherClassStaysApart();
    void savedStateKeepsEditsApart();
    void closedProject_data();
    void closedProject();
    void connectionFrame_data();
    void connectionFrame();
    void logLines_data();
    void logLines();

private:
    // The directory is deleted with this object, so it has to be a member: it must last for the
    // whole run, not just for initTestCase.
    QTemporaryDir m_settingsDir;
};

void TstUndoCommandFrame::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    initEnvironment(m_settingsDir);
}

// Runs before each data row, not just once per test function, so the fakes are reset between rows
// as well.
void TstUndoCommandFrame::init()
{
    resetFakes();
}

void TstUndoCommandFrame::consecutiveViewingEdits_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("entries");

    // The rows run the same ten pan edits and differ in the code alone. The code decides about
    // merging, not about what is written: the pan has to reach 100 in all three rows.
    QTest::newRow("default-pan-code-2-ten-pushes-one-entry") << 2 << 1;
    QTest::newRow("default-view-code-1-never-merges") << 1 << 10;
    QTest::newRow("projection-code-19-never-merges") << 19 << 10;
}

void TstUndoCommandFrame::consecutiveViewingEdits()
{
    QFETCH(int, code);
    QFETCH(int, entries);
    const HlvPanoramaProjectSPtr project = threeNodeTour();
    const FhPanoramaNodeSPtr node1 = project->nodeById(QStringLiteral("node1"));
    QUndoStack stack;
    const double before = defaultPan(project, QStringLiteral("node1"));

    // Pans of 10, 20 and so on up to 100. The record is built inside the loop, after the previous
    // push has run its redo, so the third one starts from a stored pan of 20 and sets 30.
    for (int i = 1; i <= 10; ++i)
        stack.push(new ModifyViewingParametersUndoCommand(project, node1,
                                                          viewingWithPan(project, QStringLiteral("node1"), 10.0 * i),
                                                          ViewingParametersProperty(code)));
    QCOMPARE(stack.count(), entries);
    QCOMPARE(defaultPan(project, QStringLiteral("node1")), 100.0);

    stack.undo();
    // A merged entry must keep the old value of its first edit, so one undo goes back to the
    // loaded pan. With ten entries one undo takes back the last edit alone, from 100 to 90.
    QCOMPARE(defaultPan(project, QStringLiteral("node1")), entries == 1 ? before : 90.0);
    stack.redo();
    QCOMPARE(defaultPan(project, QStringLiteral("node1")), 100.0);
}

// QUndoStack offers a merge when the ids of two commands are equal and not -1. It does not compare
// classes, so mergeWith must refuse a command of another class before it casts.
void TstUndoCommandFrame::sharedIdOfAnotherClassStaysApart()
{
    const HlvPanoramaProjectSPtr project = threeNodeTour();
    const FhPanoramaNodeSPtr node1 = project->nodeById(QStringLiteral("node1"));
    QUndoStack stack;

    stack.push(new ModifyViewingParametersUndoCommand(project, node1, viewingWithPan(project, QStringLiteral("node1"), 5),
                                                      ViewingTiltStart));
    auto *live = qobject_cast<FhPanoramaElementPointHotspot *>(node1->elements().at(0));
    // Copied before setTilt, or old and new state would be equal.
    FhPanoramaElementPointHotspot old(*live);
    live->setTilt(12);
    stack.push(new ModifyPanoramaElementUndoCommand(project, node1, &old, live, PatchTilt));

    QCOMPARE(stack.count(), 2);
}

// QUndoStack does not merge into the entry at the clean index. If it did, one entry would lead
// from the loaded pan straight to 20, and the saved state with pan 10 could no longer be reached
// by undo.
void TstUndoCommandFrame::savedStateKeepsEditsApart()
{
    const HlvPanoramaProjectSPtr project = threeNodeTour();
    const FhPanoramaNodeSPtr node1 = project->nodeById(QStringLiteral("node1"));
    QUndoStack stack;

    stack.push(new ModifyViewingParametersUndoCommand(project, node1, viewingWithPan(project, QStringLiteral("node1"), 10),
                                                      ViewingPanStart));
    stack.setClean(); // the project was saved here
    stack.push(new ModifyViewingParametersUndoCommand(project, node1, viewingWithPan(project, QStringLiteral("node1"), 20),
                                                      ViewingPanStart));
    QCOMPARE(stack.count(), 2);

    // The index goes from 2 back to 1, the index marked clean, so the stack reports the project as
    // unmodified again.
    stack.undo();
    QCOMPARE(defaultPan(project, QStringLiteral("node1")), 10.0);
    QVERIFY(stack.isClean());
}

void TstUndoCommandFrame::closedProject_data()
{
    QTest::addColumn<int>("kind");

    // The cast matches the int column; Qt Test checks the type of streamed data against the type
    // of its column.
    QTest::newRow("viewing-parameters") << int(ViewingParameters);
    QTest::newRow("remove-node") << int(RemoveNode);
    QTest::newRow("create-element") << int(CreateElement);
    QTest::newRow("modify-element") << int(ModifyElement);
    QTest::newRow("rearrange-elements") << int(RearrangeElements);
    QTest::newRow("add-node") << int(AddNode);
    QTest::newRow("modify-input") << int(ModifyInput);
    QTest::newRow("set-start-pano") << int(SetStartPano);
    QTest::newRow("rearrange-node") << int(RearrangeNode);
    QTest::newRow("swap-nodes") << int(SwapNodes);
    QTest::newRow("convert-to-tour") << int(ConvertToTour);
    QTest::newRow("connection-frame") << int(ConnectionFrame);
}

void TstUndoCommandFrame::closedProject()
{
    QFETCH(int, kind);
    QUndoStack stack;
    // Watches the project without keeping it alive. It is declared outside the block so that it
    // can be asked after the last strong reference has gone.
    QWeakPointer<HlvPanoramaProject> weak;
    {
        HlvPanoramaProjectSPtr project = projectFor(kind);
        QVERIFY(project);
        weak = project;
        // The push runs redo while the project still exists, so the command is on the stack as
        // applied and the first step after closing has to be an undo.
        stack.push(makeCommand(kind, project));
    }
    // The commands hold the project weakly: closing it really ends it.
    QVERIFY(!weak.toStrongRef());

    // Drops the lines logged while the project was open. From here on an empty log shows that undo
    // and redo returned before they logged anything.
    capturedLines().clear();
    stack.undo();
    stack.redo();
    stack.undo();
    QVERIFY2(undoLogLines().isEmpty(), qPrintable(undoLogLines().join(QLatin1Char('\n'))));
}

void TstUndoCommandFrame::connectionFrame_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<int>("rebuildsPerStep");

    // Twenty hotspots are deleted in either row: the frame turns twenty rebuilds into one, and
    // undo and redo must keep the same figure as the first run.
    QTest::newRow("framed-macro-rebuilds-once") << true << 1;
    QTest::newRow("unframed-macro-rebuilds-per-hotspot") << false << 20;
}

void TstUndoCommandFrame::connectionFrame()
{
    QFETCH(bool, framed);
    QFETCH(int, rebuildsPerStep);
    QStringList links;
    // The number is padded to two digits, from Point01 to Point20, and all the hotspots lead to
    // node2, so its incoming link count equals the number of hotspots left.
    for (int i = 0; i < 20; ++i)
        links << pointHotspot(QStringLiteral("Point%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("{node2}"));
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1"), QString(), hotspots(links)), node(QStringLiteral("node2"))});
    const FhPanoramaNodeSPtr node1 = project->nodeById(QStringLiteral("node1"));
    // Builds the starting connections before the spy exists, so this rebuild is not counted.
    project->updateConnections();
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 20);
    QUndoStack stack;
    QSignalSpy rebuilt(project.data(), &HlvPanoramaProject::connectionsChanged);

    stack.beginMacro(QStringLiteral("Remove Hotspots"));
    if (framed)
        stack.push(new ConnectionUpdatesCommand(project, true));
    // The loop needs a list of its own, since the commands take elements away from the node while
    // it runs.
    const QList<FhPanoramaElement *> elements = node1->elements();
    for (FhPanoramaElement *element : elements)
        stack.push(new DeletePanoramaElementUndoCommand(project, node1, element));
    if (framed)
        stack.push(new ConnectionUpdatesCommand(project, false));
    stack.endMacro();

    QCOMPARE(stack.count(), 1);
    QCOMPARE(rebuilt.count(), rebuildsPerStep);
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 0);
    // A flag left set would carry on holding back connection updates after the macro.
    QVERIFY(!project->ignoreConnectionUpdates);

    rebuilt.clear();
    // A macro undoes its children in reverse, so the closing command comes first. Its undo must
    // therefore open the frame, and the undo of the opening command must close it and rebuild.
    stack.undo();
    QCOMPARE(rebuilt.count(), rebuildsPerStep);
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 20);
    QCOMPARE(node1->elements().size(), 20);
    QVERIFY(!project->ignoreConnectionUpdates);

    rebuilt.clear();
    stack.redo();
    QCOMPARE(rebuilt.count(), rebuildsPerStep);
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 0);
}

void TstUndoCommandFrame::logLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("linesPerPushAndUndo");

    // Base for three rows. It is const, so the rows that need more labels append to a copy.
    const QStringList element{QStringLiteral(" | NodeId: "), QStringLiteral(" | Panorama Element Type: ")};
    QTest::newRow("set-start-pano") << int(SetStartPano) << QStringList{QStringLiteral(" | NodeId: ")} << 3;
    QTest::newRow("remove-node") << int(RemoveNode) << QStringList{QStringLiteral(" | NodeId: ")} << 3;
    QTest::newRow("rearrange-node") << int(RearrangeNode)
                                    << QStringList{QStringLiteral(" | NodeId: "), QStringLiteral(" | New Index: "),
                                                   QStringLiteral(" | After: ")}
                                    << 3;
    QTest::newRow("add-node") << int(AddNode)
                              << QStringList{QStringLiteral(" | NodeId: "), QStringLiteral(" | Filename: "),
                                             QStringLiteral(" | Replace Input: ")}
                              << 3;
    QTest::newRow("create-element") << int(CreateElement) << element << 3;
    QTest::newRow("modify-element") << int(ModifyElement)
                                    << (QStringList(element) << QStringLiteral(" | Panorama Element Property: ")) << 3;
    QTest::newRow("rearrange-elements") << int(RearrangeElements)
                                        << (QStringList(element) << QStringLiteral(" | Old Index: ")
                                                                 << QStringLiteral(" | New Index: "))
                                        << 3;
    QTest::newRow("modify-input") << int(ModifyInput)
                                  << QStringList{QStringLiteral(" | NodeId: "), QStringLiteral(" | Input Property: ")}
                                  << 3;
    QTest::newRow("viewing-parameters") << int(ViewingParameters)
                                        << QStringList{QStringLiteral(" | NodeId: "),
                                                       QStringLiteral(" | Viewing Parameters Property: ")}
                                        << 3;
    // Undo of a swap runs its redo first, and so logs twice.
    QTest::newRow("swap-nodes-undo-logs-twice") << int(SwapNodes) << QStringList() << 4;
    // An empty label list is a check too: such lines may not contain the separator at all.
    QTest::newRow("convert-to-tour-constructor-only") << int(ConvertToTour) << QStringList() << 1;
    QTest::newRow("connection-frame-silent") << int(ConnectionFrame) << QStringList() << 0;
}

void TstUndoCommandFrame::logLines()
{
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    QFETCH(int, linesPerPushAndUndo);
    const HlvPanoramaProjectSPtr project = projectFor(kind);
    QUndoStack stack;

    // Cleared before makeCommand runs, so that lines written by a constructor count as well; the
    // conversion row depends on this.
    capturedLines().clear();
    stack.push(makeCommand(kind, project));
    stack.undo();
    const QStringList lines = undoLogLines();
    QCOMPARE(lines.size(), linesPerPushAndUndo);
    for (const QString &line : lines) {
        // Signed on purpose: indexOf returns -1 for a missing label, and the comparison with the
        // position then fails as it should.
        qsizetype at = QStringLiteral("UndoLog: ").size();
        for (const QString &label : labels) {
            // Searching from the end of the previous label enforces the order. The prefix takes 9
            // characters, so the search starts at 9; if the 11 characters of the node id label are
            // found at 20, the next search starts at 31, and a label standing earlier is reported
            // as missing. Extra labels in between are accepted.
            const qsizetype found = line.indexOf(label, at);
            QVERIFY2(found >= at, qPrintable(QStringLiteral("%1 missing in order in: %2").arg(label, line)));
            at = found + label.size();
        }
        if (labels.isEmpty())
            QVERIFY2(!line.contains(QLatin1String(" | ")), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TstUndoCommandFrame)
#include "tst_undocommandframe.moc"

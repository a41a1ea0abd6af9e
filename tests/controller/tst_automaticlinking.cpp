// Automatic linking through the linker on a project and its undo stack: the
// hotspots each strategy makes and in which order, their fields and arrival
// views, that nothing is made twice, the questions and warnings (answered by
// the asker seam), cancelling, and the one undo step per run. Drawn links
// and link removal are checked beside them.

#include "fhasker.h"
#include "fhautomaticlinking.h"
#include "fhpanolinker.h"
#include "fhpanoramaelementpointhotspot.h"
#include "nodecommandfixture.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// Small tours are built as XML text, loaded into a project and handed to a linker whose slots are
// called directly; the tests then read back what changed. Results show up in three places: the log
// filled by the linker's creation signal, the undo stack, and the elements held by the nodes. On
// the floor plan y grows downwards, pan 0 points straight up and positive pan turns left, which is
// how the expected angles below are worked out. Questions go to a process-wide handler, so it is
// reset before each test row.
const char *const PlanId = "FloorPlan01";

// A node placed on the floor plan at (x, y) with an optional north offset.
QString planNode(const QString &id, int x, int y, double panNorth = 0.0, bool autoPlace = false)
{
    // The arguments fill the lowest remaining placeholder in turn, so their order must follow the
    // numbering. The node is tied to the plan only by the id, which has to match the one
    // planMaster() writes.
    return node(id, QString(),
                QStringLiteral("<userdata><floorplancoordinates><floorplanid>%1</floorplanid><x>%2</x><y>%3</y>"
                               "<autoplace>%4</autoplace></floorplancoordinates></userdata>"
                               "<viewingparameter><pannorth>%5</pannorth></viewingparameter>")
                    .arg(QLatin1String(PlanId))
                    .arg(x)
                    .arg(y)
                    .arg(autoPlace ? 1 : 0)
                    .arg(panNorth));
}

QString geoNode(const QString &id, const QString &lat, const QString &lon)
{
    // Latitude and longitude stay strings, so the project reads exactly the digits the test wrote,
    // with no number formatting in between.
    return node(id, QString(),
                QStringLiteral("<userdata><latitude>%1</latitude><longitude>%2</longitude></userdata>").arg(lat, lon));
}

QString planMaster(double north = 0.0)
{
    return QStringLiteral("<floorplans><floorplan><id>%1</id><floorplannorth>%2</floorplannorth></floorplan>"
                          "</floorplans>")
        .arg(QLatin1String(PlanId))
        .arg(north);
}

// Every created hotspot as "source>target", in the order they came.
struct HotspotLog
{
    // The three lists grow together, one entry per signal, so the same index in each of them
    // speaks of the same hotspot. The pointers are plain ones and own nothing.
    QStringList links;
    QList<FhPanoramaElementPointHotspot *> hotspots;
    QStringList texts;
};

void record(FhPanoLinker &linker, HotspotLog &log)
{
    // The linking object is both sender and context of the connection, so it has to exist before
    // connect() is called.
    linker.ensureAutomaticLinking();
    QObject::connect(linker.automaticLinking(), &FhAutomaticLinking::createHotspotElement, linker.automaticLinking(),
                     [&log](FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *element, bool) {
                         // An element of another type gives a null pointer here. It is still
                         // logged, with nothing after the '>', so a wrong type shows up as a
                         // failed comparison instead of a missing entry.
                         auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(element);
                         const QString url = h ? h->url() : QString();
                         // A node link is stored with braces around the id. Cutting one character
                         // at each end turns "{L}" into "L", and the entry becomes "K>L".
                         log.links << node->nodeId() + QLatin1Char('>') + url.mid(1, url.size() - 2);
                         log.hotspots << h;
                         log.texts << text;
                     });
}

// A linker on an undo stack of its own, every hotspot it makes logged.
struct LinkerRun
{
    // The connection is made in the constructor body, when all members exist, because the lambda
    // keeps a reference to the log.
    explicit LinkerRun(const HlvPanoramaProjectSPtr &project) : linker(project, &stack) { record(linker, log); }

    // The stack comes before the linker because the linker is built with its address. Tests unpack
    // this struct with structured bindings in declaration order, so adding or moving a member
    // means changing each of those lines.
    QUndoStack stack;
    FhPanoLinker linker;
    HotspotLog log;
};

int nodeLinks(const HlvPanoramaProjectSPtr &project)
{
    // Counts elements of every kind, not just node links. In removeLinks() the web hotspot is
    // therefore part of the total.
    int count = 0;
    for (const FhPanoramaNodeSPtr &n : project->nodeList())
        count += int(n->elements().size());
    return count;
}

void runStrategy(FhPanoLinker &linker, const QString &strategy, bool onPlan, FhProgressSPtr progress = {})
{
    // Any strategy name other than the three tested for ends up in the complete strategy, so a
    // misspelt name in a data row would not fail by itself.
    const QString plan = QLatin1String(PlanId);
    if (strategy == QLatin1String("sequential"))
        onPlan ? linker.slotLinkNodesSequentialFloorplan(plan, progress) : linker.slotLinkNodesSequential(progress);
    else if (strategy == QLatin1String("closest"))
        onPlan ? linker.slotLinkNodesSpanningTreeFloorplan(plan, progress) : linker.slotLinkNodesSpanningTree(progress);
    else if (strategy == QLatin1String("current"))
        onPlan ? linker.slotLinkNodesFromCurrentFloorplan(plan, progress) : linker.slotLinkNodesFromCurrent(progress);
    else
        onPlan ? linker.slotLinkNodesCompleteFloorplan(plan, progress) : linker.slotLinkNodesComplete(progress);
}

// A sink that asks to stop once it has counted the given number of steps.
class CancelAfter : public FhProgress
{
public:
    // The limit counts calls of increment(): with 2, the first call passes and the second one sets
    // the cancel flag, as does each call after it.
    explicit CancelAfter(int steps) : m_steps(steps) {}
    void increment() override
    {
        // The base class counts first, so the step that triggers the cancel is still part of the
        // progress value.
        FhProgress::increment();
        if (++m_seen >= m_steps)
            setCanceled(true);
    }

private:
    int m_steps;
    int m_seen = 0;
};

} // namespace

class TstAutomaticLinking : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, while init() runs again before every data row.
    void initTestCase() { initEnvironment(m_settings); }
    void init()
    {
        resetFakes();
        // An empty handler drops the answers of the previous row, whose lambda captured local
        // variables that no longer exist. The recorded requests are cleared too, since
        // checksWarn() expects exactly one.
        FhAsker::setHandler(FhAsker::Handler());
        FhAsker::clearRecorded();
    }

    void sequentialOrderAndArrivalViews_data();
    void sequentialOrderAndArrivalViews();
    void hotspotFields();
    void closestOnFloorplan();
    void closestTieTakesEarlier();
    void secondRunAddsNothing_data();
    void secondRunAddsNothing();
    void handMadeLinkIsKept();
    void completeAsksAboveNine_data();
    void completeAsksAboveNine();
    void arrivalAngles_data();
    void arrivalAngles();
    void checksWarn_data();
    void checksWarn();
    void partialGpsAsks_data();
    void partialGpsAsks();
    void cancelStopsInsideOneStep();
    void fromCurrentNeedsHub();
    void drawnLinks_data();
    void drawnLinks();
    void removeLinks_data();
    void removeLinks();

private:
    QTemporaryDir m_settings;
};

void TstAutomaticLinking::sequentialOrderAndArrivalViews_data()
{
    // Each neighbouring pair gives a link there and a link back, and the last node is joined to
    // the first. Three nodes make three pairs and six links; with two nodes the closing pair is
    // the one already linked, so two links remain.
    QTest::addColumn<int>("nodeCount");
    QTest::addColumn<QStringList>("links");
    // The first number of the target is the direction from the reached node to the next one. At L,
    // M lies to the left, which is 90; K lies straight below, which is -180.
    QTest::addColumn<QString>("firstTarget");

    // K at (100,100), L straight above it, M to the left of L.
    QTest::newRow("three-nodes-closed-chain") << 3 << QStringList{"K>L", "L>K", "L>M", "M>L", "M>K", "K>M"}
                                              << "90/0/100";
    // With two nodes the way on from L leads back to K.
    QTest::newRow("two-nodes-one-pair") << 2 << QStringList{"K>L", "L>K"} << "-180/0/100";
}

void TstAutomaticLinking::sequentialOrderAndArrivalViews()
{
    QFETCH(int, nodeCount);
    QFETCH(QStringList, links);
    QFETCH(QString, firstTarget);

    QStringList nodes{planNode("K", 100, 100), planNode("L", 100, 0)};
    if (nodeCount == 3)
        nodes << planNode("M", 0, 0);
    const HlvPanoramaProjectSPtr project = loadTour(nodes, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    // Bound by reference because the stack and the linker cannot be copied, and the log has to be
    // the one the connection writes to.
    auto &[stack, linker, log] = run;

    linker.slotLinkNodesSequentialFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.links, links);
    QCOMPARE(log.hotspots.first()->target(), firstTarget);
    // L is straight above K, so the link from K points to pan 0, while its target already looks
    // onwards from L.
    QCOMPARE(log.hotspots.first()->pan(), 0.0);
    // All hotspots of a run sit inside one macro, so the count stays 1 whether two or six were
    // made.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Automatic Linking Sequential"));
    QCOMPARE(nodeLinks(project), int(links.size()));

    // One undo takes the whole run back, one redo brings it again.
    stack.undo();
    QCOMPARE(nodeLinks(project), 0);
    stack.redo();
    QCOMPARE(nodeLinks(project), int(links.size()));
}

// Both nodes have their floor plan autoplace flag switched on, so the false expected for the
// hotspot shows that a strategy run does not take it from there. Drawn links do follow that flag,
// see drawnLinks().
void TstAutomaticLinking::hotspotFields()
{
    const HlvPanoramaProjectSPtr project
        = loadTour({planNode("K", 100, 100, 0.0, true), planNode("L", 100, 0, 0.0, true)}, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesSequentialFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.hotspots.size(), 2);

    FhPanoramaElementPointHotspot *h = log.hotspots.first();
    QCOMPARE(h->title(), QStringLiteral("$(ut)"));
    QCOMPARE(h->url(), QStringLiteral("{L}"));
    QCOMPARE(h->linkType(), int(HotspotLinkNode));
    QCOMPARE(h->tilt(), 0.0);
    // K had no elements before the run, so the numbering starts at 01.
    QCOMPARE(h->id(), QStringLiteral("Point01"));
    // Floor plan nodes have no geographic location.
    QVERIFY(!h->autoPlace());
    QCOMPARE(log.texts.first(), QStringLiteral("Create Point Hotspot"));
    QCOMPARE(project->nodeById("K")->elements().size(), 1);
}

// The tree grows from A, each time adding the node nearest to any node already in it. B is 10 from
// A; C is 10 from B but about 14.1 from A; D is 490 from B and slightly more from C. So both C and
// D hang on B.
void TstAutomaticLinking::closestOnFloorplan()
{
    const HlvPanoramaProjectSPtr project = loadTour(
        {planNode("A", 0, 0), planNode("B", 10, 0), planNode("C", 10, 10), planNode("D", 500, 0)}, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;

    const FhProgressSPtr progress(new FhProgress);
    linker.slotLinkNodesSpanningTreeFloorplan(QLatin1String(PlanId), progress);
    // In each pair the newly added node comes first and the node it was attached to second, hence
    // "B>A" before "A>B".
    QCOMPARE(log.links, (QStringList{"B>A", "A>B", "C>B", "B>C", "D>B", "B>D"}));
    // This strategy has no next node to look towards, so the target is a fixed word and not an
    // angle as in the sequential run.
    QCOMPARE(log.hotspots.first()->target(), QStringLiteral("$fwd"));
    // One progress step is planned per node, not per link: four nodes against six hotspots.
    QCOMPARE(progress->maximum(), 4);
    QCOMPARE(progress->label(), QStringLiteral("Automatic linking"));
    QCOMPARE(stack.text(0), QStringLiteral("Automatic Linking Closest Node"));
}

// Once B is in the tree, C is still 10 from A but about 14.1 from B, so it hangs on A too. Taking
// the later node of a tie would start the log with "C>A".
void TstAutomaticLinking::closestTieTakesEarlier()
{
    // B and C are both 10 from A: B comes first in the list and is taken first.
    const HlvPanoramaProjectSPtr project
        = loadTour({planNode("A", 0, 0), planNode("B", 10, 0), planNode("C", 0, 10)}, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesSpanningTreeFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.links, (QStringList{"B>A", "A>B", "C>A", "A>C"}));
}

void TstAutomaticLinking::secondRunAddsNothing_data()
{
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<bool>("onPlan");
    QTest::addColumn<QString>("macroText");

    QTest::newRow("sequential-geo") << "sequential" << false << "Automatic Linking Sequential";
    QTest::newRow("closest-geo") << "closest" << false << "Automatic Linking Closest Node";
    QTest::newRow("from-current-geo") << "current" << false << "Automatic Linking From Current Node";
    QTest::newRow("complete-geo") << "complete" << false << "Automatic Linking Complete";
    QTest::newRow("complete-floorplan") << "complete" << true << "Automatic Linking Complete";
}

// The first run does the work and the second one must find every link in place. The stack count
// checks that a run without new links does not leave an empty undo entry.
void TstAutomaticLinking::secondRunAddsNothing()
{
    QFETCH(QString, strategy);
    QFETCH(bool, onPlan);
    QFETCH(QString, macroText);

    QStringList nodes;
    if (onPlan)
        nodes = {planNode("A", 0, 0), planNode("B", 10, 0), planNode("C", 10, 10)};
    else
        nodes = {geoNode("A", "48.0", "11.0"), geoNode("B", "48.001", "11.0"), geoNode("C", "48.001", "11.002")};
    const HlvPanoramaProjectSPtr project = loadTour(nodes, planMaster());
    QVERIFY(project);
    // Only the from-current strategy depends on this node, but setting it in all rows keeps the
    // setup the same.
    project->setCurrentNodeById(QStringLiteral("A"));
    QUndoStack stack;
    FhPanoLinker linker(project, &stack);
    int connections = 0;
    // Connected after loading and after choosing the current node, so that only signals raised by
    // the runs are counted.
    connect(project.data(), &HlvPanoramaProject::connectionsChanged, this, [&connections] { ++connections; });

    runStrategy(linker, strategy, onPlan);
    const int made = nodeLinks(project);
    // Four is the lowest total among the strategies: with three nodes, closest and from-current
    // make two pairs, while complete makes three pairs and six links.
    QVERIFY(made >= 4);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), macroText);
    // Connections are rebuilt once at the end, not per hotspot.
    QCOMPARE(connections, 1);
    QVERIFY(!project->ignoreConnectionUpdates);

    runStrategy(linker, strategy, onPlan);
    QCOMPARE(nodeLinks(project), made);
    QCOMPARE(stack.count(), 1);
}

// The two directions of a pair are checked separately. A already links to B, so that half is
// skipped and only the way back is made.
void TstAutomaticLinking::handMadeLinkIsKept()
{
    // This node is written out by hand because planNode() has no room for hotspots. The plan id is
    // spelled out in the text and has to stay equal to PlanId.
    const HlvPanoramaProjectSPtr project = loadTour(
        {node("A", QString(),
              QStringLiteral("<userdata><floorplancoordinates><floorplanid>FloorPlan01</floorplanid><x>0</x><y>0</y>"
                             "</floorplancoordinates></userdata>")
                  + hotspots({pointHotspot("Point01", "{B}")})),
         planNode("B", 10, 0)},
        planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesCompleteFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.links, QStringList{"B>A"});
    QCOMPARE(project->nodeById("A")->elements().size(), 1);
}

void TstAutomaticLinking::completeAsksAboveNine_data()
{
    // The complete strategy links each node to all others, so n nodes give n * (n - 1) hotspots: 9
    // * 8 = 72 and 10 * 9 = 90.
    QTest::addColumn<int>("nodeCount");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("hotspots");

    // The answer is No on purpose: if the question came up at nine nodes after all, the hotspot
    // count would drop to 0.
    QTest::newRow("nine-nodes-asks-nothing") << 9 << int(FhAsker::No) << 0 << 72;
    QTest::newRow("ten-nodes-answered-no") << 10 << int(FhAsker::No) << 1 << 0;
    QTest::newRow("ten-nodes-answered-yes") << 10 << int(FhAsker::Yes) << 1 << 90;
}

void TstAutomaticLinking::completeAsksAboveNine()
{
    QFETCH(int, nodeCount);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, hotspots);

    QStringList nodes;
    // The offsets give every node a place of its own, for example N4 at (40, 7), so no two nodes
    // coincide.
    for (int i = 0; i < nodeCount; ++i)
        nodes << planNode(QStringLiteral("N%1").arg(i), i * 10, (i % 3) * 7);
    const HlvPanoramaProjectSPtr project = loadTour(nodes, planMaster());
    QVERIFY(project);
    int asked = 0;
    FhAsker::setHandler([&](const FhAsker::Request &request) {
        // Every request is counted, also those that are simply answered with Yes, so an unexpected
        // extra question makes the test fail.
        ++asked;
        if (request.text.startsWith(QLatin1String("Complete Linking links each node")))
            return FhAsker::Button(answer);
        return FhAsker::Yes;
    });
    QUndoStack stack;
    FhPanoLinker linker(project, &stack);
    linker.slotLinkNodesCompleteFloorplan(QLatin1String(PlanId));
    QCOMPARE(asked, questions);
    QCOMPARE(nodeLinks(project), hotspots);
    // A refused run leaves no entry on the stack, not even an empty macro.
    QCOMPARE(stack.count(), hotspots ? 1 : 0);
}

void TstAutomaticLinking::arrivalAngles_data()
{
    // The north offset is added to the 90 degrees towards M, and 360 is taken off only when the
    // sum is greater than 180. So 90 + 110 = 200 becomes -160, 90 + 90 = 180 stays, and 90 - 290 =
    // -200 stays as well because nothing is added at the lower end.
    QTest::addColumn<double>("northOfL");
    QTest::addColumn<QString>("target");

    // From L the way on to M points left (90); L's north offset turns it.
    QTest::newRow("above-180-turns-back") << 110.0 << "-160/0/100";
    QTest::newRow("exactly-180-stays") << 90.0 << "180/0/100";
    QTest::newRow("below-minus-180-stays") << -290.0 << "-200/0/100";
}

void TstAutomaticLinking::arrivalAngles()
{
    QFETCH(double, northOfL);
    QFETCH(QString, target);

    const HlvPanoramaProjectSPtr project
        = loadTour({planNode("K", 100, 100), planNode("L", 100, 0, northOfL), planNode("M", 0, 0)}, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesSequentialFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.links.first(), QStringLiteral("K>L"));
    QCOMPARE(log.hotspots.first()->target(), target);
    // The hotspot pan on L (towards K, straight below: -180) is not wrapped.
    QCOMPARE(log.links.at(1), QStringLiteral("L>K"));
    // For the last row this means -180 - 290 = -470, which is expected as it stands.
    QCOMPARE(log.hotspots.at(1)->pan(), -180.0 + northOfL);
}

// Only A is on the plan and no node has GPS data. Without a selection all nodes count; with one,
// only the selected nodes do, and of A and C just A is placed. The two cases have separate warning
// texts.
void TstAutomaticLinking::checksWarn_data()
{
    QTest::addColumn<bool>("onPlan");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("warning");

    QTest::newRow("one-placed-no-selection") << true << QStringList()
                                             << "There must be more than one node on the current floor plan for "
                                                "automatic linking to work!";
    QTest::newRow("one-placed-of-selection") << true << QStringList{"A", "C"}
                                             << "More than one of the currently selected nodes must be on the "
                                                "current floor plan for automatic linking to work!";
    QTest::newRow("no-gps") << false << QStringList() << "Your tour nodes need GPS data for automatic linking to work!";
}

void TstAutomaticLinking::checksWarn()
{
    QFETCH(bool, onPlan);
    QFETCH(QStringList, selected);
    QFETCH(QString, warning);

    const HlvPanoramaProjectSPtr project
        = loadTour({planNode("A", 0, 0), node("B"), node("C")}, planMaster());
    QVERIFY(project);
    for (const QString &id : selected)
        project->nodeById(id)->setSelected(true);
    QUndoStack stack;
    FhPanoLinker linker(project, &stack);
    runStrategy(linker, QStringLiteral("sequential"), onPlan);

    // No handler is installed here: the requests are read from the asker's own record, which
    // init() has emptied.
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Warning"));
    QCOMPARE(asked.first().text, warning);
    QCOMPARE(stack.count(), 0);
    QCOMPARE(nodeLinks(project), 0);
    // The run gave the connection updates back.
    QVERIFY(!project->ignoreConnectionUpdates);
    // The flag alone would not show that updates work again, so one is requested by hand and has
    // to raise the signal exactly once.
    int connections = 0;
    connect(project.data(), &HlvPanoramaProject::connectionsChanged, this, [&connections] { ++connections; });
    project->updateConnections();
    QCOMPARE(connections, 1);
}

void TstAutomaticLinking::partialGpsAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("links");

    QTest::newRow("answered-no-links-nothing") << int(FhAsker::No) << QStringList();
    QTest::newRow("answered-yes-links-located") << int(FhAsker::Yes) << QStringList{"B>A", "A>B"};
}

void TstAutomaticLinking::partialGpsAsks()
{
    QFETCH(int, answer);
    QFETCH(QStringList, links);

    // Two of the three nodes have a location, which is enough to link but not complete, so the
    // user is asked instead of warned.
    const HlvPanoramaProjectSPtr project
        = loadTour({geoNode("A", "48.0", "11.0"), geoNode("B", "48.001", "11.0"), node("C")});
    QVERIFY(project);
    QString question;
    FhAsker::setHandler([&](const FhAsker::Request &request) {
        question = request.text;
        return FhAsker::Button(answer);
    });
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesSpanningTree();
    QCOMPARE(question, QStringLiteral("Some of the nodes have no GPS data assigned and cannot be linked.\nProceed?"));
    QCOMPARE(log.links, links);
    // Both nodes have a location: the hotspots are placed automatically.
    for (FhPanoramaElementPointHotspot *h : std::as_const(log.hotspots))
        QVERIFY(h->autoPlace());
}

void TstAutomaticLinking::cancelStopsInsideOneStep()
{
    QStringList nodes;
    for (int i = 0; i < 5; ++i)
        nodes << planNode(QStringLiteral("N%1").arg(i), i * 10, 0);
    const HlvPanoramaProjectSPtr project = loadTour(nodes, planMaster());
    QVERIFY(project);
    LinkerRun run(project);
    auto &[stack, linker, log] = run;

    // Cancelled during the second outer step: only the first node's links stay.
    linker.slotLinkNodesCompleteFloorplan(QLatin1String(PlanId), FhProgressSPtr(new CancelAfter(2)));
    // N0 is paired with four other nodes in both directions, which makes these eight entries.
    // Links already made when the cancel arrives are kept and not rolled back.
    QCOMPARE(log.links, (QStringList{"N0>N1", "N1>N0", "N0>N2", "N2>N0", "N0>N3", "N3>N0", "N0>N4", "N4>N0"}));
    // The macro is closed: the run is one entry that one undo takes back.
    QCOMPARE(stack.count(), 1);
    QVERIFY(!project->ignoreConnectionUpdates);
    stack.undo();
    QCOMPARE(nodeLinks(project), 0);
}

void TstAutomaticLinking::fromCurrentNeedsHub()
{
    const HlvPanoramaProjectSPtr project
        = loadTour({planNode("A", 0, 0), planNode("B", 10, 0), planNode("C", 10, 10)}, planMaster());
    QVERIFY(project);
    // Clears the current node explicitly, so the first run has no hub whatever loading may have
    // chosen.
    project->setCurrentNode(FhPanoramaNodeSPtr());
    LinkerRun run(project);
    auto &[stack, linker, log] = run;
    linker.slotLinkNodesFromCurrentFloorplan(QLatin1String(PlanId));
    QVERIFY(log.links.isEmpty());

    // The same linker is used again, so the current node has to be read at each run and not
    // remembered. With B as hub, A and C are each joined to B but never to each other.
    project->setCurrentNodeById(QStringLiteral("B"));
    linker.slotLinkNodesFromCurrentFloorplan(QLatin1String(PlanId));
    QCOMPARE(log.links, (QStringList{"B>A", "A>B", "B>C", "C>B"}));
}

// The pan follows from the marker positions: a target at (50, 0) is straight above the source, and
// one at (90, 50) is to its right, which is -90. Automatic placing needs the flag on both markers.
void TstAutomaticLinking::drawnLinks_data()
{
    QTest::addColumn<int>("targetX");
    QTest::addColumn<int>("targetY");
    QTest::addColumn<bool>("targetAutoPlace");
    QTest::addColumn<double>("pan");
    QTest::addColumn<bool>("autoPlace");

    QTest::newRow("straight-above") << 50 << 0 << true << 0.0 << true;
    QTest::newRow("to-the-right") << 90 << 50 << true << -90.0 << true;
    QTest::newRow("autoplace-needs-both") << 50 << 0 << false << 0.0 << false;
}

void TstAutomaticLinking::drawnLinks()
{
    QFETCH(int, targetX);
    QFETCH(int, targetY);
    QFETCH(bool, targetAutoPlace);
    QFETCH(double, pan);
    QFETCH(bool, autoPlace);

    // B is stored at (10, 0), away from both target markers. Its stored place would give a pan of
    // about 39, so the expected values hold only if the marker's coordinates are used.
    const HlvPanoramaProjectSPtr project = loadTour({planNode("A", 50, 50), planNode("B", 10, 0)}, planMaster());
    QVERIFY(project);
    QUndoStack stack;
    FhPanoLinker linker(project, &stack);
    // The fraction must not reach the angle: taken as it is, 50.4 would give a pan of about 0.46
    // instead of the exact 0 expected in the first row.
    const FhLinkMarker source{QStringLiteral("A"), QLatin1String(PlanId), 50.4, 50.0, true};
    const FhLinkMarker target{QStringLiteral("B"), QLatin1String(PlanId), double(targetX), double(targetY),
                              targetAutoPlace};
    linker.slotLinkNodesOnFloorplan(&source, &target);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QString());
    const FhPanoramaNodeSPtr a = project->nodeById("A");
    QCOMPARE(a->elements().size(), 1);
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(a->elements().first());
    QVERIFY(h);
    QCOMPARE(h->pan(), pan);
    QCOMPARE(h->autoPlace(), autoPlace);
    QCOMPARE(h->url(), QStringLiteral("{B}"));
    QCOMPARE(h->target(), QStringLiteral("$fwd"));

    // Unknown source nodes and missing markers push nothing.
    const FhLinkMarker stranger{QStringLiteral("Z"), QLatin1String(PlanId), 0, 0, true};
    linker.slotLinkNodesOnFloorplan(&stranger, &target);
    linker.slotLinkNodesOnFloorplan(nullptr, &target);
    // Here the source is known and the target is not, and the link is drawn on the map instead of
    // the floor plan.
    linker.slotLinkNodesOnMap(&source, &stranger);
    QCOMPARE(stack.count(), 1);

    // The pointer is still the element held by A, which is what the slot needs to find it. It is
    // not used again after this call.
    linker.slotRemoveLinkFromFloorplan(QStringLiteral("A"), h);
    QCOMPARE(stack.text(1), QStringLiteral("Delete Point Hotspot"));
    QCOMPARE(a->elements().size(), 0);
}

void TstAutomaticLinking::removeLinks_data()
{
    // A single selected node is treated like no selection, so links of unselected nodes go as
    // well. With two or more, a link is removed only from a selected node, and kept if its target
    // is a node outside the selection. A link to a node that no longer exists counts as removable.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("macroText");
    QTest::addColumn<QStringList>("kept");

    // N1 links to N2 and N3, N2 to a node that is gone; N3 has a web link.
    QTest::newRow("one-selected-removes-all") << QStringList{"N1"} << "Remove All Links" << QStringList{"N3:Web"};
    QTest::newRow("selected-pair-keeps-outside-links")
        << QStringList{"N1", "N2"} << "Remove Links from Selected Nodes" << QStringList{"N1:ToN3", "N3:Web"};
}

void TstAutomaticLinking::removeLinks()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, macroText);
    QFETCH(QStringList, kept);

    const HlvPanoramaProjectSPtr project = loadTour(
        {node("N1", QString(), hotspots({pointHotspot("ToN2", "{N2}"), pointHotspot("ToN3", "{N3}")})),
         node("N2", QString(), hotspots({pointHotspot("Dead", "{gone}")})),
         node("N3", QString(), hotspots({pointHotspot("Web", "https://example.org", "url")}))});
    QVERIFY(project);
    for (const QString &id : selected)
        project->nodeById(id)->setSelected(true);
    QUndoStack stack;
    FhPanoLinker linker(project, &stack);
    linker.slotRemoveLinks();
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), macroText);

    QStringList left;
    for (const FhPanoramaNodeSPtr &n : project->nodeList()) {
        // Ids are listed in node order and then element order, so the expected list has to be in
        // that order too.
        for (FhPanoramaElement *e : n->elements())
            left << n->nodeId() + QLatin1Char(':') + e->id();
    }
    QCOMPARE(left, kept);
    stack.undo();
    // Undo brings back the hotspots of all nodes: two on N1, one on N2, and the web hotspot on N3
    // that was never removed.
    QCOMPARE(nodeLinks(project), 4);
}

// Runs on a core application without any GUI. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TstAutomaticLinking)
#include "tst_automaticlinking.moc"

// The project object: node list and lookup, current/start/highlighted node,
// active state, view state, links and export names, and the order in which
// the change bus reports all of it.

#include "fhenumtables.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhprojectoptions.h"
#include "hlvconfigpanoramafhcloudproject.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvpanoramaproject.h"
#include "modelfixture.h"
#include "ownsettings.h"

#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ModelFixture;

namespace {

// The three places take id, url and link type in one arg() call, which fills them in a single
// pass, so a percent sign inside a url would not be taken for another place. A url in braces such
// as {b} names a node of the tour.
const QString HotspotTo = QStringLiteral(
    "<hotspot><type>point</type><id>%1</id><url>%2</url><linktype>%3</linktype></hotspot>");

// Joins without a separator, so the items become direct siblings inside one list element. An empty
// list gives an empty <hotspots></hotspots>, not an empty string.
QString hotspots(const QStringList &items)
{
    return QStringLiteral("<hotspots>") + items.join(QString()) + QStringLiteral("</hotspots>");
}

// Reads the recorded start node from the document itself rather than from the project's own state,
// so a test can tell whether a change really reached the XML.
QString startText(const HlvPanoramaProjectSPtr &project)
{
    // Each start element overwrites the text of the one before it, so the last one counts:
    // <start>x</start><start>y</start> gives "y". No start element and an empty one both give an
    // empty string, and a caller cannot tell them apart here.
    QString text;
    for (QDomElement e = project->tourElement().firstChildElement(QStringLiteral("start")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("start")))
        text = e.text();
    return text;
}

} // namespace

// Records the names of the project's signals in the order they arrive,
// together with what the project reports as current node at that moment.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    // Connects by method index through the meta object, so a signal added to the project later is
    // logged without a change here. The connections end when the log is destroyed. What the
    // project emitted before the log was built is not in it, which is why the tests set up their
    // current node or selection first.
    explicit SignalLog(HlvPanoramaProject *project)
        : m_project(project)
    {
        const QMetaObject *mo = project->metaObject();
        // indexOfSlot wants the normalized signature and finds the method through moc, so record()
        // must stay a declared slot and keep this exact spelling; otherwise the index is -1 and no
        // connection is made.
        const int slot = metaObject()->indexOfSlot("record()");
        // Starting after QObject's own methods leaves out destroyed and objectNameChanged, while
        // signals of classes between QObject and the project's real type would still be included.
        for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
            if (mo->method(i).methodType() == QMetaMethod::Signal)
                QMetaObject::connect(project, i, this, slot);
        }
    }
    // Filled in step with currentIds: entry i of both lists belongs to the same signal, so one can
    // be used to look into the other.
    QStringList names;
    QStringList currentIds;

public slots:
    // Takes no arguments, so one slot serves signals of every signature. It depends on direct
    // connections: sender() and senderSignalIndex() are valid only while the slot runs for a
    // signal, and currentNodeId() has to be read at that moment, before the project moves on.
    void record()
    {
        // The index counts in the sender's own meta object, inherited methods included, so it is
        // looked up there and not in the log's meta object.
        names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
        currentIds << m_project->currentNodeId();
    }

private:
    // Not owned. The project must outlive the log, which holds in these tests because the log is
    // declared after the project and is therefore destroyed first.
    HlvPanoramaProject *m_project;
};

// Each test builds its own small project, so the tests do not depend on one another's nodes. What
// they share is the settings directory, the enum tables and the process-wide FhProjectOptions. Qt
// Test calls a _data function before the test of the same name and then runs that test once for
// each row, with a fresh project each time.
class tst_HlvPanoramaProject : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests. If the temporary directory could not be made, the failed
    // check ends this function and Qt Test runs none of the tests, so none of them works with
    // settings from elsewhere.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Must come before the first project is built, since a project reads options in its
        // constructor.
        OwnSettings::use(m_settingsDir, QStringLiteral("tst_hlvpanoramaproject"));
        initEnumTables();
    }

    // Compares declarations, not emissions: no project is created and nothing is emitted. Adding,
    // renaming, removing or reordering a signal in the class fails this test, so the list has to
    // be changed together with the header.
    void changeBusSignalsInOrder()
    {
        const QStringList expected = {
            "nodelistChanged", "beforeCurrentNodeChanged", "afterCurrentNodeChanged", "highlightNodeChanged",
            "nodeAdded", "nodeDeleted", "nodeInserted", "nodeSelectionChanged", "nodeInputReplaced", "nodeMoved",
            "nodesSwapped", "nodeReplaced", "nodeMetaDataReady", "startNodeChanged", "userdataUpdated",
            "viewingParametersChanged", "tourPixelsChanged", "connectionsChanged", "levelingChanged",
            "useAltitudeChanged", "projectSettingsChanged", "fovModeChanged", "currentViewChanged",
            "currentViewMoved", "currentAspectRatioChanged", "currentProjectionChanged",
            "activePanoramaElementChanged", "activePanoramaElementEdited", "activeOutputChanged",
            "activeOutputEdited", "outputCreated", "panoramaProjectFilenameChanged", "panoramaProjectInitialized",
            "panoramaProjectSaved", "basePathChanged", "panoramaElementAdded", "panoramaElementRemoved",
            "floorplanUndoRedo", "nodePreviewUpdated", "tagColorsChanged", "mutedTagsChanged",
            "outputSkinsChanged", "activeMapEdited", "streetviewDataChanged", "animationChanged",
            "activeAnimationChanged", "animationUpdateClips", "activeAnimationSequenceClipChanged", "tagsUpdated",
            "inputTypeChanged", "repaintThumbnails", "showErrorMessage", "pointHotspotNewAnimPos", "beforeSave",
            "afterLoad", "newSkinEditorWindow", "translationsFolderCreated", "supportPackage", "fhcloudIdChanged",
        };
        QStringList declared;
        const QMetaObject &mo = HlvPanoramaProject::staticMetaObject;
        // methodOffset() is the first method the class declares itself, so inherited signals stay
        // out. moc gives a signal with default arguments an extra entry for each shortened form,
        // so such a signal would show up here more than once under the same name.
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            if (mo.method(i).methodType() == QMetaMethod::Signal)
                declared << QString::fromLatin1(mo.method(i).name());
        }
        QCOMPARE(declared, expected);
    }

    // "ids" are the nodes already in the tour, "expected" the results of consecutive calls, so the
    // length of "expected" also sets how many calls are made.
    void newNodeId_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("expected");

        // The numbers behind "node" are 1 and 7, and "kitchen" has none, so the largest is 7 and
        // the first new id is node8. The second call gives node9 although no node8 was ever added.
        QTest::newRow("counts-on-after-largest") << QStringList{"node1", "node7", "kitchen"} << QStringList{"node8", "node9"};
        QTest::newRow("empty-tour-starts-at-one") << QStringList{} << QStringList{"node1", "node2"};
        QTest::newRow("bare-node-counts-as-zero") << QStringList{"node"} << QStringList{"node1"};
        // The whole rest after "node" has to be a number. "node3x" is not read as 3, otherwise the
        // result would be node4.
        QTest::newRow("non-number-suffix-counts-as-zero") << QStringList{"node3x", "nodeA"} << QStringList{"node1"};
        QTest::newRow("prefix-is-case-sensitive") << QStringList{"Node9", "NODE12"} << QStringList{"node1"};
    }

    // The new ids are not used for any node between the calls, so distinct results can come only
    // from a counter the project advances itself.
    void newNodeId()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, expected);
        HlvPanoramaProjectSPtr project = makeTourOfIds(ids);
        QStringList got;
        for (qsizetype i = 0; i < expected.size(); ++i)
            got << project->newNodeId();
        QCOMPARE(got, expected);
    }

    // Shows when the counter is trusted and when the list is scanned again. The ids run node8,
    // node9, node21: the first scan finds 7, the added node20 does not disturb the count, and the
    // removal makes the next call scan again and find 20.
    void newNodeIdRescansOnlyAfterRemoval()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"node1", "node7", "kitchen"});
        QCOMPARE(project->newNodeId(), QStringLiteral("node8"));

        // A node added without a reset is not seen: the numbers count on.
        QDomElement extra = project->document().createElement(QStringLiteral("panorama"));
        // appendChild() returns the node it appended, so the second call goes into the new id
        // element and the result is <id>node20</id> inside the panorama element.
        extra.appendChild(project->document().createElement(QStringLiteral("id")))
            .appendChild(project->document().createTextNode(QStringLiteral("node20")));
        // The element goes into the tour before a view is made of it. QDomElement is a handle to
        // shared data, so "extra" and the tour's new child stay one and the same element.
        project->tourElement().appendChild(extra);
        project->addNode(new HlvConfigPanorama(extra));
        QCOMPARE(project->newNodeId(), QStringLiteral("node9"));

        // Index 2 is "kitchen", whose id carries no number. The largest number in the list is
        // therefore the same before and after, and the new result comes from the fresh scan alone.
        QVERIFY(project->removeNodeAt(2));
        QCOMPARE(project->newNodeId(), QStringLiteral("node21"));
    }

    // Braces are taken off before the id is compared, so each spelling can be written bare or as
    // it stands in a hotspot url. The master node is reached by the keyword or by an empty id.
    void nodeById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("found"); // "-" for none, "MASTER" for the master node

        QTest::newRow("plain-id") << "node3" << "node3";
        QTest::newRow("braces-unwrapped") << "{node3}" << "node3";
        // The opening brace alone decides that the id is unwrapped, and then the last character
        // goes too: "{node3" becomes "node". The tour of this test has a node with just that id,
        // so the lookup succeeds and shows what was cut.
        QTest::newRow("last-character-dropped-whatever-it-is") << "{node3" << "node";
        QTest::newRow("master-keyword") << "master" << "MASTER";
        QTest::newRow("empty-id-is-master") << "" << "MASTER";
        // Unwrapping comes before the keyword check, so "{master}" is compared as "master".
        QTest::newRow("braced-master") << "{master}" << "MASTER";
        QTest::newRow("capital-master-is-ordinary-lookup") << "Master" << "-";
        QTest::newRow("unknown-id") << "node9" << "-";
        QTest::newRow("case-sensitive") << "NODE3" << "-";
    }

    // The node called "node" is in the tour for the row with the unclosed brace. In the last
    // comparison a null result is turned into an empty string, so a failed lookup is reported as a
    // difference instead of being dereferenced.
    void nodeById()
    {
        QFETCH(QString, id);
        QFETCH(QString, found);
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"node1", "node3", "node"});
        const FhPanoramaNodeSPtr node = project->nodeById(id);
        if (found == QLatin1String("-"))
            QVERIFY(!node);
        else if (found == QLatin1String("MASTER"))
            QCOMPARE(node, project->masterNode());
        else
            QCOMPARE(node ? node->nodeId() : QString(), found);
    }

    // Two nodes share the id "b" on purpose. Looking up by id gives the first of them, index 1,
    // while looking up by node tells them apart and gives 2 for the second.
    void indexLookups()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "b"});
        QCOMPARE(project->nodeIndexById(QStringLiteral("b")), 1);
        QCOMPARE(project->nodeIndexById(QStringLiteral("B")), -1);
        QCOMPARE(project->indexOfNode(project->nodeAt(2)), 2);
        // The master node belongs to the project but not to the node list, so it has no index.
        QCOMPARE(project->indexOfNode(project->masterNode()), -1);
        QCOMPARE(project->nodeSet().size(), 3);
        QCOMPARE(project->allNodes(), project->nodeList());
        QVERIFY(project->isTour());
        QVERIFY(!makeSingle(QStringLiteral("p"))->isTour());
    }

    // Covers the three things addNode() does besides appending: it announces the node, takes over
    // the view and passes the node's own signals on through the project. The spies are set up
    // first so that the announcement is caught.
    void addNodeAnnouncesAndConnects()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        QSignalSpy added(project.data(), &HlvPanoramaProject::nodeAdded);
        QSignalSpy userdata(project.data(), &HlvPanoramaProject::userdataUpdated);
        QSignalSpy preview(project.data(), &HlvPanoramaProject::nodePreviewUpdated);

        QDomElement element = project->document().createElement(QStringLiteral("panorama"));
        project->tourElement().appendChild(element);
        HlvConfigPanorama *view = new HlvConfigPanorama(element);
        // The id is set before addNode(), so a listener of nodeAdded can already read it.
        view->setId(QStringLiteral("b"));
        const FhPanoramaNodeSPtr node = project->addNode(view);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).value<FhPanoramaNodeSPtr>(), node);
        QCOMPARE(project->nodeById(QStringLiteral("b")), node);
        // The project becomes the QObject parent of the view and deletes it in the end, so the
        // caller that created it with new must not delete it.
        QCOMPARE(view->parent(), project.data());

        // The node emits and the project reports it. userdataUpdated carries a shared pointer to
        // the node, while nodePreviewUpdated carries a plain pointer, so the two are unpacked with
        // different types below.
        node->emitUserdataUpdated();
        QCOMPARE(userdata.size(), 1);
        QCOMPARE(userdata.at(0).at(0).value<FhPanoramaNodeSPtr>(), node);
        node->emitPreviewUpdated();
        QCOMPARE(preview.size(), 1);
        QCOMPARE(preview.at(0).at(0).value<FhPanoramaNode *>(), node.data());
    }

    // The first two rows are projects with one node, where an unforced removal would leave none.
    // The other two are the nearest indexes outside a list of two, -1 and 2.
    void removeRefusedWithoutForce_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("index");

        QTest::newRow("last-node-of-tour") << false << QStringList{"node1"} << 0;
        QTest::newRow("single-panorama-project") << true << QStringList{"pano"} << 0;
        QTest::newRow("index-below-list") << false << QStringList{"a", "b"} << -1;
        QTest::newRow("index-beyond-list") << false << QStringList{"a", "b"} << 2;
    }

    // A refused removal must leave no trace: the list, the document text, the current node and the
    // node's removed mark stay as they were, and no signal is sent.
    void removeRefusedWithoutForce()
    {
        QFETCH(bool, single);
        QFETCH(QStringList, ids);
        QFETCH(int, index);

        HlvPanoramaProjectSPtr project = single ? makeSingle(ids.first()) : makeTourOfIds(ids);
        // A current node is needed for the last check to mean anything. It is set before the log
        // is attached, so the signals of this call do not count as traces of the removal.
        project->setCurrentNodeIndex(0);
        const QString before = project->document().toString();
        SignalLog log(project.data());
        QVERIFY(!project->removeNodeAt(index, false));
        QCOMPARE(listIds(project), ids);
        QCOMPARE(project->document().toString(), before);
        QVERIFY(log.names.isEmpty());
        QVERIFY(!project->nodeAt(0)->isRemoved());
        QVERIFY(project->currentNode());
    }

    // The left neighbour takes over where there is one. Only the first node has none, so there the
    // right neighbour becomes current.
    void removeCurrentNodeMovesCurrent_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("newCurrent");
        QTest::addColumn<QStringList>("remaining");

        QTest::newRow("first-makes-right-neighbour-current") << 0 << "b" << QStringList{"b", "c"};
        QTest::newRow("middle-makes-left-neighbour-current") << 1 << "a" << QStringList{"a", "c"};
        QTest::newRow("last-makes-left-neighbour-current") << 2 << "b" << QStringList{"a", "b"};
    }

    // Removes the current node and checks list, document and lookup together, since the node has
    // to leave all three.
    void removeCurrentNodeMovesCurrent()
    {
        QFETCH(int, removed);
        QFETCH(QString, newCurrent);
        QFETCH(QStringList, remaining);

        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        project->setCurrentNodeIndex(removed);
        // This shared pointer keeps the node alive after the project lets go of it, so its removed
        // mark and its cancelled progress can still be read.
        const FhPanoramaNodeSPtr node = project->nodeAt(removed);
        SignalLog log(project.data());

        QVERIFY(project->removeNodeAt(removed));
        QCOMPARE(project->currentNodeId(), newCurrent);
        QCOMPARE(listIds(project), remaining);
        QCOMPARE(documentIds(project), remaining);
        QVERIFY(!project->nodeById(node->nodeId()));
        QVERIFY(node->isRemoved());
        QVERIFY(node->progress()->isCanceled());
        // The current node changes before the node leaves the list.
        const qsizetype after = log.names.indexOf(QStringLiteral("afterCurrentNodeChanged"));
        // indexOf() gives -1 for a name that was not logged. Without this check a lost
        // afterCurrentNodeChanged would pass the order test below, because -1 is smaller than any
        // found position.
        QVERIFY(after >= 0);
        QVERIFY(after < log.names.indexOf(QStringLiteral("nodeDeleted")));
        // nodelistChanged closes the sequence, so a listener that rebuilds itself on it sees the
        // finished list.
        QCOMPARE(log.names.last(), QStringLiteral("nodelistChanged"));
    }

    // The test records no start node, so the first node starts the tour. Removing "a" moves that
    // role to "b", and this time the id is written into the document and announced once.
    void removeFirstNodeRecordsNextAsStart()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        QSignalSpy start(project.data(), &HlvPanoramaProject::startNodeChanged);
        QVERIFY(project->removeNodeAt(0));
        QCOMPARE(start.size(), 1);
        QCOMPARE(start.at(0).at(0).value<FhPanoramaNodeSPtr>()->nodeId(), QStringLiteral("b"));
        QCOMPARE(startText(project), QStringLiteral("b"));
        QCOMPARE(project->startNode()->nodeId(), QStringLiteral("b"));
    }

    // The force flag lifts the rule that one node must remain, but not the range check: once the
    // list is empty, index 0 lies outside it and even a forced removal is refused.
    void forcedRemovalOfLastNode()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        project->setCurrentNodeIndex(0);
        QVERIFY(project->removeNodeAt(0, true));
        QCOMPARE(project->nodeCount(), 0);
        // An empty tour has neither a current nor a start node, so callers have to expect null
        // from both.
        QVERIFY(!project->currentNode());
        QVERIFY(!project->startNode());
        QVERIFY(!project->removeNodeAt(0, true));
    }

    // A node outside the list and a null pointer are refused with false. The removal that follows
    // shows that the refusals left the project usable.
    void removeNodeNotInList()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        QVERIFY(!project->removeNode(project->masterNode()));
        QVERIFY(!project->removeNode(FhPanoramaNodeSPtr()));
        QVERIFY(project->removeNode(project->nodeAt(1)));
        QCOMPARE(listIds(project), QStringList{"a"});
    }

    // Indexes from 0 to 2 name list nodes, -1 clears the current node and -2 selects the master
    // node. Anything else is out of range and leaves the current node as it is.
    void setCurrentNodeIndex_data()
    {
        QTest::addColumn<int>("initial");   // -3: none set
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("expected");

        const QStringList change{"nodeSelectionChanged", "beforeCurrentNodeChanged", "afterCurrentNodeChanged"};
        // "none" means no change of the current node, not silence: nodeSelectionChanged comes with
        // every call, even a refused one.
        const QStringList none{"nodeSelectionChanged"};
        QTest::newRow("first-node") << -3 << 0 << "a" << change;
        QTest::newRow("other-node") << 0 << 2 << "c" << change;
        QTest::newRow("same-node-changes-nothing") << 1 << 1 << "b" << none;
        QTest::newRow("minus-one-clears") << 1 << -1 << "" << change;
        QTest::newRow("minus-one-without-current") << -3 << -1 << "" << none;
        QTest::newRow("master-node") << 0 << -2 << "master" << change;
        QTest::newRow("master-again-changes-nothing") << -2 << -2 << "master" << none;
        // With three nodes the valid indexes end at 2, so the node count itself is the first index
        // too high.
        QTest::newRow("count-is-out-of-range") << 1 << 3 << "b" << none;
        QTest::newRow("other-negative-out-of-range") << 1 << -5 << "b" << none;
    }

    // The same checks serve every row, because the returned node is in each case the one that is
    // current after the call, also when the index was refused and the old node stayed.
    void setCurrentNodeIndex()
    {
        QFETCH(int, initial);
        QFETCH(int, index);
        QFETCH(QString, current);
        QFETCH(QStringList, expected);

        // The master node gets an id of its own here so that currentNodeId() can tell "master is
        // current" from "nothing is current", which gives an empty string.
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}, {"b", {}}, {"c", {}}}, QStringLiteral("<id>master</id>"));
        if (initial != -3)
            project->setCurrentNodeIndex(initial);
        // All nodes start out selected, so a node the call forgets to deselect is noticed. This is
        // done before the log is attached to keep its signals out of the record.
        for (const FhPanoramaNodeSPtr &node : project->nodeList())
            node->setSelected(true);
        SignalLog log(project.data());

        // An index out of range still clears the selection: with "b" current and index 3, "b"
        // stays current but is no longer selected.
        const FhPanoramaNodeSPtr result = project->setCurrentNodeIndex(index);
        QCOMPARE(project->currentNodeId(), current);
        QCOMPARE(result, project->currentNode());
        QCOMPARE(log.names, expected);
        // Every other node is deselected; a list node that became current is selected.
        for (int i = 0; i < project->nodeCount(); ++i)
            QCOMPARE(project->nodeAt(i)->isSelected(), i == index);
        // Only the rows that expect a change log three signals. Entry 0 is the selection, entry 1
        // "before" and entry 2 "after"; the check on the names above makes these positions
        // reliable.
        if (expected.size() == 3) {
            // "before" still sees the old node, "after" the new one.
            QCOMPARE(log.currentIds.at(2), current);
            QVERIFY(log.currentIds.at(1) != current);
        }
    }

    // A null node is a valid request to clear. A node of another project is an error and leaves
    // the current node alone. Both return null, so the return value by itself does not tell them
    // apart.
    void setCurrentNode_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("nullResult");

        QTest::newRow("list-node") << "b" << "b" << false;
        // The "current" column is not read in this row; the test compares with the master node
        // itself, because the master of this tour is built without an id.
        QTest::newRow("master-node") << "master" << "" << false;
        QTest::newRow("null-clears") << "null" << "" << true;
        QTest::newRow("foreign-node-keeps-current") << "foreign" << "a" << true;
    }

    // Starts with "a" current, so that clearing, keeping and changing the current node all have
    // different outcomes.
    void setCurrentNode()
    {
        QFETCH(QString, which);
        QFETCH(QString, current);
        QFETCH(bool, nullResult);

        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        // Supplies the foreign node. Its single node "x" is in no list of the tested project.
        HlvPanoramaProjectSPtr other = makeTourOfIds(QStringList{"x"});
        project->setCurrentNodeIndex(0);
        FhPanoramaNodeSPtr node;
        if (which == QLatin1String("master"))
            node = project->masterNode();
        else if (which == QLatin1String("foreign"))
            node = other->nodeAt(0);
        else if (which != QLatin1String("null"))
            node = project->nodeById(which);
        QSignalSpy selection(project.data(), &HlvPanoramaProject::nodeSelectionChanged);
        const FhPanoramaNodeSPtr result = project->setCurrentNode(node);
        QCOMPARE(result.isNull(), nullResult);
        if (which == QLatin1String("master"))
            QCOMPARE(project->currentNode(), project->masterNode());
        else
            QCOMPARE(project->currentNodeId(), current);
        // One selection signal for each call, also for the refused node. The count is taken before
        // the call below adds to it.
        QCOMPARE(selection.size(), 1);
        QCOMPARE(project->setCurrentNodeById(QStringLiteral("b"))->nodeId(), QStringLiteral("b"));
    }

    // "tourXml" is what the tour already holds, "index" the node to record, and "text" both that
    // node's id and the start text expected afterwards.
    void startNodeRecords_data()
    {
        QTest::addColumn<QString>("tourXml");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");

        QTest::newRow("creates-start-element") << "" << 1 << "b";
        QTest::newRow("overwrites-existing-text") << "<start>a</start>" << 2 << "c";
        QTest::newRow("fills-empty-element") << "<start/>" << 1 << "b";
        // Of two start elements the second is rewritten: x and y become x and a. The reader in
        // this file takes the last one as well, so both sides agree.
        QTest::newRow("last-start-element-is-used") << "<start>x</start><start>y</start>" << 0 << "a";
    }

    // Checks the returned node, the document and startNode() separately, since a record that
    // reached only one of them would be lost or ignored on the next load.
    void startNodeRecords()
    {
        QFETCH(QString, tourXml);
        QFETCH(int, index);
        QFETCH(QString, text);

        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}, {"b", {}}, {"c", {}}}, QString(), tourXml);
        QSignalSpy changed(project.data(), &HlvPanoramaProject::startNodeChanged);
        QCOMPARE(project->writeStartNode(index)->nodeId(), text);
        QCOMPARE(startText(project), text);
        QCOMPARE(project->startNode()->nodeId(), text);
        QCOMPARE(changed.size(), 1);
        // The same node again is no change.
        project->writeStartNode(index);
        QCOMPARE(changed.size(), 1);
    }

    // Clearing must also wipe the id from the document. If "c" stayed there, the project would
    // look cleared until it was saved and loaded again, and then start at "c".
    void clearedStartNodeDoesNotComeBack()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        project->setStartNode(project->nodeAt(2));
        QCOMPARE(startText(project), QStringLiteral("c"));

        QSignalSpy changed(project.data(), &HlvPanoramaProject::startNodeChanged);
        // An index of -1 clears the record and returns null. It still counts as a change, so one
        // signal is sent, carrying a null node.
        QVERIFY(!project->writeStartNode(-1));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!changed.at(0).at(0).value<FhPanoramaNodeSPtr>());
        // Without a recorded start node the first node starts the tour.
        QCOMPARE(project->startNode()->nodeId(), QStringLiteral("a"));
        // An empty text does not show whether the start element was removed or only emptied.
        // Either is accepted; what matters is that the old id is gone from the document.
        QCOMPARE(startText(project), QString());
        QVERIFY(!project->document().toString().contains(QStringLiteral("<start>c</start>")));

        // What a reload reads from the document: no id, so no start node.
        HlvPanoramaProject reloaded;
        // Loading returns 0 on success. A null progress pointer is accepted.
        QCOMPARE(reloaded.loadProjectXml(project->document().toString(), FhProgressSPtr()), 0);
        QCOMPARE(reloaded.nodeCount(), 3);
        QCOMPARE(reloaded.startNode()->nodeId(), QStringLiteral("a"));
    }

    // The master node is refused without a signal, but a null node is a request to clear and does
    // send one. The two signals counted at the end are those for recording "b" and for clearing it
    // again.
    void setStartNodeOutsideList()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        QSignalSpy changed(project.data(), &HlvPanoramaProject::startNodeChanged);
        QVERIFY(!project->setStartNode(project->masterNode()));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(project->setStartNode(project->nodeAt(1))->nodeId(), QStringLiteral("b"));
        QVERIFY(!project->setStartNode(FhPanoramaNodeSPtr()));
        QCOMPARE(changed.size(), 2);
    }

    // A project with a single panorama has no tour to record a start in. The node is returned and
    // the signal is sent, but the document text stays the same.
    void singlePanoramaStartWritesNothing()
    {
        HlvPanoramaProjectSPtr project = makeSingle(QStringLiteral("pano"));
        const QString before = project->document().toString();
        QSignalSpy changed(project.data(), &HlvPanoramaProject::startNodeChanged);
        QCOMPARE(project->writeStartNode(0), project->nodeAt(0));
        QCOMPARE(project->document().toString(), before);
        QCOMPARE(changed.size(), 1);
    }

    // "index" names the target node by its position before the move, and "after" says on which
    // side of it the moved node goes. For "a", target 3 and before, the target is "d", so the
    // order becomes b, c, a, d.
    void moveNode_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("first-after-last") << "a" << 3 << true << QStringList{"b", "c", "d", "a"};
        QTest::newRow("first-before-last") << "a" << 3 << false << QStringList{"b", "c", "a", "d"};
        QTest::newRow("last-before-first") << "d" << 0 << false << QStringList{"d", "a", "b", "c"};
        QTest::newRow("last-after-first") << "d" << 0 << true << QStringList{"a", "d", "b", "c"};
        QTest::newRow("after-itself-stays") << "b" << 1 << true << QStringList{"a", "b", "c", "d"};
        QTest::newRow("before-itself-stays") << "b" << 1 << false << QStringList{"a", "b", "c", "d"};
        // "b" already stands directly before "c", so the order does not change.
        QTest::newRow("before-right-neighbour-stays") << "b" << 2 << false << QStringList{"a", "b", "c", "d"};
    }

    // The list and the document have to end up in the same order, because the order in the
    // document is what a reload reads. A move that changes nothing also returns true and sends
    // both signals, as the last three rows show.
    void moveNode()
    {
        QFETCH(QString, moved);
        QFETCH(int, index);
        QFETCH(bool, after);
        QFETCH(QStringList, order);

        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c", "d"});
        SignalLog log(project.data());
        QVERIFY(project->moveNode(index, project->nodeById(moved), after));
        QCOMPARE(listIds(project), order);
        QCOMPARE(documentIds(project), order);
        QCOMPARE(log.names, QStringList({"nodeMoved", "nodelistChanged"}));
    }

    // Refused are an index equal to the node count, a negative one, a node that is not in the
    // list, and any move in a project that is not a tour.
    void moveNodeRefused()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        QVERIFY(!project->moveNode(2, project->nodeAt(0), true));
        QVERIFY(!project->moveNode(-1, project->nodeAt(0), true));
        QVERIFY(!project->moveNode(0, project->masterNode(), true));
        HlvPanoramaProjectSPtr single = makeSingle(QStringLiteral("p"));
        QVERIFY(!single->moveNode(0, single->nodeAt(0), true));
        QCOMPARE(listIds(project), QStringList({"a", "b"}));
    }

    // Neighbours have a row of their own because taking one element out shifts the place of the
    // other. Each pair is also given in reverse, since the order of the arguments must not matter.
    void swapNodes_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("neighbours") << 1 << 2 << QStringList{"a", "c", "b", "d"};
        QTest::newRow("neighbours-reversed-arguments") << 2 << 1 << QStringList{"a", "c", "b", "d"};
        QTest::newRow("far-apart") << 0 << 3 << QStringList{"d", "b", "c", "a"};
        QTest::newRow("far-apart-reversed") << 3 << 0 << QStringList{"d", "b", "c", "a"};
    }

    // With positions 0 and 3 the order a, b, c, d becomes d, b, c, a, and the second swap restores
    // it.
    void swapNodes()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, order);

        const QStringList initial{"a", "b", "c", "d"};
        HlvPanoramaProjectSPtr project = makeTourOfIds(initial);
        // The nodes are fetched once, before the first swap. Fetching them again by index would
        // name the same two positions but with the nodes exchanged.
        const FhPanoramaNodeSPtr a = project->nodeAt(first);
        const FhPanoramaNodeSPtr b = project->nodeAt(second);
        SignalLog log(project.data());
        QVERIFY(project->swapNodes(a, b));
        QCOMPARE(listIds(project), order);
        QCOMPARE(documentIds(project), order);
        // Read before the second swap, which adds its own pair of signals to the log.
        QCOMPARE(log.names, QStringList({"nodesSwapped", "nodelistChanged"}));
        // Swapping again is the undo.
        QVERIFY(project->swapNodes(a, b));
        QCOMPARE(listIds(project), initial);
        QCOMPARE(documentIds(project), initial);
    }

    // The replaced node is both current and start node, and its successor has another id. Both
    // roles must pass to the new node, and the recorded start text must change from "b" to "b2",
    // or it would name a node that no longer exists.
    void replaceNodeKeepsRoles()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        project->setCurrentNodeIndex(1);
        project->setStartNode(project->nodeAt(1));
        const FhPanoramaNodeSPtr old = project->nodeAt(1);

        // A deep copy. Without it, changing the id on the next line would also rename the node
        // that is about to be replaced.
        QDomElement copy = old->config()->element().cloneNode(true).toElement();
        // The text of an element is a child node of its own in the DOM, so the value is set on the
        // id's first child and not on the id element.
        copy.firstChildElement(QStringLiteral("id")).firstChild().setNodeValue(QStringLiteral("b2"));
        const FhPanoramaNodeSPtr replacement = project->newNodeForView(new HlvConfigPanorama(copy));
        QSignalSpy replaced(project.data(), &HlvPanoramaProject::nodeReplaced);

        QVERIFY(project->replaceNode(old, replacement));
        QCOMPARE(listIds(project), QStringList({"a", "b2", "c"}));
        QCOMPARE(documentIds(project), QStringList({"a", "b2", "c"}));
        QVERIFY(!project->nodeById(QStringLiteral("b")));
        QCOMPARE(project->nodeById(QStringLiteral("b2")), replacement);
        QCOMPARE(project->currentNode(), replacement);
        QCOMPARE(project->startNode(), replacement);
        QCOMPARE(startText(project), QStringLiteral("b2"));
        QCOMPARE(replaced.size(), 1);
        // The old node has left the list, so the same replacement cannot be made twice.
        QVERIFY(!project->replaceNode(old, replacement));
    }

    // Four calls give three signals: setting the same node again is silent, while going to "b" and
    // then to null are changes.
    void highlightNodeEmitsOnChange()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        QSignalSpy spy(project.data(), &HlvPanoramaProject::highlightNodeChanged);
        project->setHighlightNode(project->nodeAt(0));
        project->setHighlightNode(project->nodeAt(0));
        project->setHighlightNode(project->nodeAt(1));
        project->setHighlightNode(FhPanoramaNodeSPtr());
        QCOMPARE(spy.size(), 3);
        QVERIFY(!project->highlightNode());
    }

    // "c" is selected before "a", yet selectedNodes() returns them in list order. Deselecting
    // everything sends one signal in all, not one for each node.
    void selection()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        project->nodeAt(2)->setSelected(true);
        project->nodeAt(0)->setSelected(true);
        QCOMPARE(listIds(project).size(), 3);
        QCOMPARE(project->selectedNodeCount(), 2);
        QCOMPARE(project->selectedNodes(), FhPanoramaNodeList({project->nodeAt(0), project->nodeAt(2)}));
        QSignalSpy spy(project.data(), &HlvPanoramaProject::nodeSelectionChanged);
        project->deselectAllNodes();
        QCOMPARE(project->selectedNodeCount(), 0);
        QCOMPARE(spy.size(), 1);
    }

    // The highlight must not keep a removed node alive. It is a weak reference that becomes null
    // by itself, so nothing has to reset it when a node goes.
    void removedNodeLeavesWeakReferences()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b", "c"});
        project->setHighlightNode(project->nodeAt(2));
        // Taken from a temporary shared pointer that is gone at the end of the statement. Keeping
        // that pointer in a variable would hold the node and make the check below fail.
        QPointer<FhPanoramaNode> watched = project->nodeAt(2).data();
        QVERIFY(project->removeNodeAt(2));
        QVERIFY2(watched.isNull(), "only the list held it");
        QVERIFY(!project->highlightNode());
    }

    // An element already active is announced again only when the flag is true, and the flag is
    // passed on as the signal's second argument.
    void activePanoramaElement()
    {
        const QString node = hotspots({HotspotTo.arg("h1", "{b}", "node"), HotspotTo.arg("h2", "{a}", "node")});
        HlvPanoramaProjectSPtr project = makeTour({{"a", node}, {"b", {}}});
        FhPanoramaElement *first = project->nodeAt(0)->elements().value(0);
        FhPanoramaElement *second = project->nodeAt(0)->elements().value(1);
        // value() gives null for an index outside the list, so a hotspot that was not read ends
        // the test here instead of being used as a null pointer below.
        QVERIFY(first && second);
        QSignalSpy spy(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);

        project->setActivePanoramaElement(first, false);
        QCOMPARE(spy.size(), 1);
        project->setActivePanoramaElement(first, false);
        QCOMPARE(spy.size(), 1);
        project->setActivePanoramaElement(first, true);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(1).toBool(), true);
        project->setActivePanoramaElement(second, false);
        QCOMPARE(project->activePanoramaElement(), second);
        QCOMPARE(spy.size(), 3);
    }

    // Covers how the active output and the active element push each other out.
    void activeOutput()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", hotspots({HotspotTo.arg("h1", "{a}", "node")})}},
                                                  QStringLiteral("<output><htmlcss/><thumb/></output>"));
        HlvConfigPanoramaOutput *outputs = project->masterNode()->config()->output();
        QCOMPARE(outputs->items().size(), 2);
        // QPointer becomes null if the object is deleted, so an output that went away would be
        // noticed instead of being used after its end.
        QPointer<HlvConfigPanoramaOutputItem> html = outputs->items().at(0);
        QPointer<HlvConfigPanoramaOutputItem> thumb = outputs->items().at(1);
        QSignalSpy outputSpy(project.data(), &HlvPanoramaProject::activeOutputChanged);
        QSignalSpy elementSpy(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);

        project->setActiveOutput(html, true);
        project->setActiveOutput(html, false);
        // Setting html again with the other flag is announced too. No element was active, so
        // nothing had to be cleared on that side and its signal stays silent.
        QCOMPARE(outputSpy.size(), 2);
        QCOMPARE(elementSpy.size(), 0);

        // An element and an output are never active together.
        project->setActivePanoramaElement(project->nodeAt(0)->elements().value(0), false);
        QVERIFY(!project->activeOutput());
        // Setting html once more, the output set last before the element, leaves the element
        // active. It takes a different output, thumb, to displace it.
        project->setActiveOutput(html, false);
        QCOMPARE(project->activePanoramaElement(), project->nodeAt(0)->elements().value(0));
        project->setActiveOutput(thumb, false);
        QCOMPARE(project->activeOutput(), thumb);
        QVERIFY(!project->activePanoramaElement());
    }

    // An unknown map id is not ignored: it clears the active element and announces null.
    void setActiveMapUnknownId()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}},
                                                  QStringLiteral("<floorplans><floorplan><id>map1</id></floorplan></floorplans>"));
        QSignalSpy spy(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);
        project->setActiveMap(QStringLiteral("map1"), false);
        QCOMPARE(spy.size(), 1);
        // The cast gives null for any other kind of element, so this also checks that the id led
        // to a map.
        auto *map = qobject_cast<FhPanoramaElementMap *>(project->activePanoramaElement());
        QVERIFY(map);
        QCOMPARE(map->id(), QStringLiteral("map1"));
        QCOMPARE(spy.last().at(1).toBool(), false);

        project->setActiveMap(QStringLiteral("nomap"), false);
        QCOMPARE(spy.size(), 2);
        QVERIFY(!spy.last().at(0).value<FhPanoramaElement *>());
        // The flag was passed as false but arrives as true, so a listener must not take it for the
        // caller's own value when the element is null.
        QCOMPARE(spy.last().at(1).toBool(), true);
        QVERIFY(!project->activePanoramaElement());
    }

    // Clips and animations are found by title. All of them are on the master node, which is why it
    // is addressed by name first and made current later.
    void clipsAndAnimations()
    {
        const QString master = QStringLiteral("<clip><title>Clip A</title></clip><clip><title>Clip B</title></clip>"
                                              "<animation><title>Animation01</title></animation>");
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}}, master);
        QSignalSpy element(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);
        project->activateClip(QStringLiteral("master"), QStringLiteral("Clip B"));
        QCOMPARE(element.size(), 1);
        QVERIFY(project->activePanoramaElement());
        // Titles are case-sensitive. "clip b" matches nothing, so the element activated before is
        // cleared, and that is announced as well.
        project->activateClip(QStringLiteral("master"), QStringLiteral("clip b"));
        QCOMPARE(element.size(), 2);
        QVERIFY(!project->activePanoramaElement());

        // setCurrentClip() takes no node id, so the master is made current first; node "a" has no
        // clips that could be found.
        project->setCurrentNodeIndex(-2);
        project->setCurrentClip(QStringLiteral("Clip A"));
        QVERIFY(project->currentClip());
        project->setCurrentClip(QStringLiteral("none"));
        QVERIFY(!project->currentClip());

        QSignalSpy animation(project.data(), &HlvPanoramaProject::activeAnimationChanged);
        project->setActiveAnimation(QStringLiteral("Animation01"));
        QCOMPARE(animation.size(), 1);
        QVERIFY(project->activeAnimation());

        SignalLog log(project.data());
        // No sequence clip was active before, so this shows that the signal is sent even when null
        // replaces null.
        project->setActiveAnimationSequenceClip(nullptr);
        QCOMPARE(log.names, QStringList({"activeAnimationSequenceClipChanged"}));
    }

    // The setters announce each call without comparing: setFovMode(1) twice gives two signals.
    void viewState()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        SignalLog log(project.data());
        project->setCurrentView(10, 20, 30);
        project->moveCurrentView(1, 2, 3);
        project->setCurrentAspectRatio(1.5f);
        project->setCurrentProjection(ProjectionStereo, true);
        project->setFovMode(1);
        project->setFovMode(1);
        QCOMPARE(log.names, QStringList({"currentViewChanged", "currentViewMoved", "currentAspectRatioChanged",
                                         "currentProjectionChanged", "fovModeChanged", "fovModeChanged"}));
        // The pan is still 10 and the field of view still 30 after moveCurrentView(1, 2, 3). The
        // move is only announced and is not added to the stored view.
        QCOMPARE(project->currentPan(), 10.0);
        QCOMPARE(project->currentFov(), 30.0);
        QCOMPARE(project->currentProjection(), int(ProjectionStereo));
        QCOMPARE(project->currentAspectRatio(), 1.5);

        QSignalSpy projection(project.data(), &HlvPanoramaProject::currentProjectionChanged);
        project->setCurrentProjection(ProjectionRectilinear, false);
        // The signal carries the Projection type, not a plain int, so a listener has to unpack it
        // as such.
        QCOMPARE(projection.at(0).at(0).value<Projection>(), ProjectionRectilinear);
    }

    // Each row stores a field of view of 90 degrees and says which extent it stands for: mode 0
    // the vertical one, 1 the horizontal one, 2 the diagonal. The other extents follow from the
    // aspect ratio of 2 and the projection.
    void fovExtents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<int>("projection");
        QTest::addColumn<double>("fov");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");

        // About 126.9 degrees. On a flat image it is the tangent of the half angle that grows with
        // the width, not the angle itself, so twice the width of 90 degrees is not 180.
        const double rect90x2 = 2.0 * std::atan(2.0) * 180.0 / M_PI;      // tan(45) * 2
        // The opposite direction, half the height of 90 degrees, about 53.1 degrees.
        const double rect90half = 2.0 * std::atan(0.5) * 180.0 / M_PI;
        // The half diagonal is tan(45) = 1 and the width is twice the height, so the half height
        // is 1/sqrt(5) and the half width 2/sqrt(5). That gives about 83.6 by 48.2 degrees.
        const double diagH = 2.0 * std::atan(2.0 / std::sqrt(5.0)) * 180.0 / M_PI;
        const double diagV = 2.0 * std::atan(1.0 / std::sqrt(5.0)) * 180.0 / M_PI;
        // Stereographic lengths go with the tangent of a quarter of the angle: tan(22.5) is about
        // 0.414, doubled 0.828, and four times its arc tangent is about 158.6 degrees.
        const double stereoH = 4.0 * std::atan(std::tan(M_PI / 8.0) * 2.0) * 180.0 / M_PI;
        // An aspect of 0 tells the test not to set one, so the extents cannot be derived and the
        // stored value is returned for both.
        QTest::newRow("unknown-aspect-returns-stored-fov") << 0 << 0.0 << 4 << 90.0 << 90.0 << 90.0;
        QTest::newRow("vertical-mode-rectilinear") << 0 << 2.0 << 4 << 90.0 << rect90x2 << 90.0;
        QTest::newRow("horizontal-mode-rectilinear") << 1 << 2.0 << 4 << 90.0 << 90.0 << rect90half;
        QTest::newRow("diagonal-mode-rectilinear") << 2 << 2.0 << 4 << 90.0 << diagH << diagV;
        QTest::newRow("unknown-projection-like-rectilinear") << 0 << 2.0 << 0 << 90.0 << rect90x2 << 90.0;
        QTest::newRow("stereographic-quarter-angle") << 0 << 2.0 << 9 << 90.0 << stereoH << 90.0;
        // Here the angle itself scales with the width: 90 times 2 is 180.
        QTest::newRow("other-projection-linear") << 0 << 2.0 << 1 << 90.0 << 180.0 << 90.0;
        QTest::newRow("max-mode-unscaled") << 3 << 2.0 << 4 << 90.0 << 90.0 << 90.0;
    }

    // Also pins the defaults of a new project, diagonal mode and 100 degrees, before changing
    // them.
    void fovExtents()
    {
        QFETCH(int, mode);
        QFETCH(double, aspect);
        QFETCH(int, projection);
        QFETCH(double, fov);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);

        HlvPanoramaProject project;
        QCOMPARE(project.fovMode(), 2);
        QCOMPARE(project.currentFov(), 100.0);
        project.setFovMode(mode);
        project.setCurrentProjection(projection, false);
        project.setCurrentView(0, 0, fov);
        if (aspect != 0.0)
            project.setCurrentAspectRatio(float(aspect));
        // A difference of up to 1e-9 degrees is allowed, since the same angle computed by other
        // steps may round differently. The aspect of 2 converts to float exactly, so the cast adds
        // no error.
        QVERIFY(std::abs(project.horizontalFov() - horizontal) < 1e-9);
        QVERIFY(std::abs(project.verticalFov() - vertical) < 1e-9);
    }

    // Node "b" is linked from "a" and from itself, which gives it two incoming links; "c" is
    // linked once, from a hotspot of type url. Outgoing links are counted more strictly: of the
    // three hotspots in "a" only the one of type node counts at first.
    void updateConnections()
    {
        const QString a = hotspots({HotspotTo.arg("h1", "{b}", "node"), HotspotTo.arg("h2", "{c}", "url"),
                                    HotspotTo.arg("h3", "http://x.org/", "url")});
        const QString b = hotspots({HotspotTo.arg("h1", "{a}", "node"), HotspotTo.arg("h2", "{b}", "node")});
        HlvPanoramaProjectSPtr project = makeTour({{"a", a}, {"b", b}, {"c", {}}});
        QSignalSpy spy(project.data(), &HlvPanoramaProject::connectionsChanged);

        // While this flag is set the call does nothing at all: no counts and no signal. Whoever
        // sets it has to clear it and call updateConnections() again to get current numbers.
        project->ignoreConnectionUpdates = true;
        project->updateConnections();
        QCOMPARE(spy.size(), 0);
        QVERIFY(project->incomingLinkCounts.isEmpty());
        QCOMPARE(project->nodeAt(1)->inLinkCount(), 0);

        project->ignoreConnectionUpdates = false;
        project->updateConnections();
        QCOMPARE(spy.size(), 1);
        // Every hotspot counts towards its url's key, whatever its link type.
        QCOMPARE(project->nodeAt(0)->inLinkCount(), 1);
        QCOMPARE(project->nodeAt(1)->inLinkCount(), 2);
        QCOMPARE(project->nodeAt(2)->inLinkCount(), 1);
        QCOMPARE(project->nodeAt(0)->outLinkCount(), 1);
        QCOMPARE(project->nodeAt(1)->outLinkCount(), 2);
        QCOMPARE(project->nodeAt(2)->outLinkCount(), 0);

        // An unknown link type counts as outgoing when the url names a node.
        auto *url = qobject_cast<FhPanoramaElementHotspot *>(project->nodeAt(0)->elements().at(1));
        // The second hotspot points to {c}. As type url it was left out; with an unknown type it
        // counts, which raises the outgoing links of "a" from 1 to 2.
        url->setLinkType(HotspotLinkUnknown);
        project->updateConnections();
        QCOMPARE(project->nodeAt(0)->outLinkCount(), 2);
    }

    // The export name is the input's file name without folder and extension, so pano.jpg and
    // pano.tif collide as well.
    void updateNodeBaseNamesRepeatable_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("same-base-names-numbered")
            << QStringList{"/a/pano.jpg", "/b/pano.jpg", "/c/pano.tif"} << QStringList{"pano", "pano_1", "pano_2"};
        QTest::newRow("distinct-names-unchanged")
            << QStringList{"/a/hall.jpg", "/a/kitchen.jpg"} << QStringList{"hall", "kitchen"};
        // The number is not counted for each name: x takes 1, so the second y gets 2 and not 1.
        QTest::newRow("one-counter-per-call")
            << QStringList{"/a/x.jpg", "/b/x.jpg", "/a/y.jpg", "/b/y.jpg"} << QStringList{"x", "x_1", "y", "y_2"};
        // The third input would become pano_1, but the first one already has that name, so the
        // number goes on to 2.
        QTest::newRow("number-already-taken-skipped")
            << QStringList{"/a/pano_1.jpg", "/a/pano.jpg", "/b/pano.jpg"} << QStringList{"pano_1", "pano", "pano_2"};
    }

    // Naming must not build on its own result. A second call that started from the names of the
    // first would turn pano_1 into something like pano_1_1, and every export would write other
    // file names.
    void updateNodeBaseNamesRepeatable()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, names);

        QList<NodeSpec> specs;
        for (int i = 0; i < inputs.size(); ++i)
            specs.append({QStringLiteral("node%1").arg(i + 1), nodeXml(QString(), inputs.at(i), QStringLiteral("equirectangular"))});
        HlvPanoramaProjectSPtr project = makeTour(specs);
        auto exportNames = [&project] {
            QStringList list;
            for (const FhPanoramaNodeSPtr &node : project->nodeList())
                list << node->exportBaseName();
            return list;
        };
        project->updateNodeBaseNames();
        QCOMPARE(exportNames(), names);
        // The next export of the same project gets the same names.
        project->updateNodeBaseNames();
        QCOMPARE(exportNames(), names);
        // A new project with the same inputs gets the same names, so nothing is carried over from
        // the project before it.
        HlvPanoramaProjectSPtr second = makeTour(specs);
        second->updateNodeBaseNames();
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(second->nodeAt(i)->exportBaseName(), names.at(i));
    }

    // The id is resolved as in a lookup by id: the keyword and an empty id both mean the master
    // node.
    void emitUserdataUpdatedResolvesId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("reported"); // "MASTER", "-" or an id

        QTest::newRow("master-keyword") << "master" << "MASTER";
        QTest::newRow("empty-id") << "" << "MASTER";
        QTest::newRow("node-id") << "b" << "b";
        QTest::newRow("unknown-id-reports-null") << "zz" << "-";
    }

    // The signal is sent once whatever the id is. For an unknown id it carries null, so listeners
    // have to check the node before using it.
    void emitUserdataUpdatedResolvesId()
    {
        QFETCH(QString, id);
        QFETCH(QString, reported);
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        QSignalSpy spy(project.data(), &HlvPanoramaProject::userdataUpdated);
        project->emitUserdataUpdated(id);
        QCOMPARE(spy.size(), 1);
        const FhPanoramaNodeSPtr node = spy.at(0).at(0).value<FhPanoramaNodeSPtr>();
        if (reported == QLatin1String("MASTER"))
            QCOMPARE(node, project->masterNode());
        else if (reported == QLatin1String("-"))
            QVERIFY(!node);
        else
            QCOMPARE(node->nodeId(), reported);
    }

    // Each call raises exactly one signal and nothing besides, and the log shows them in call
    // order. The null passed with the support package is handed through without being refused.
    void emitSlotsRaiseTheirSignals()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        SignalLog log(project.data());
        project->emitViewingParametersChanged();
        project->emitTourPixelsChanged();
        project->emitInputTypeChanged(InputTypeCubeFaces);
        project->emitPointHotspotNewAnimPos(QStringLiteral("h"), 1, 2);
        project->emitSupportPackage(nullptr, project);
        QCOMPARE(log.names, QStringList({"viewingParametersChanged", "tourPixelsChanged", "inputTypeChanged",
                                         "pointHotspotNewAnimPos", "supportPackage"}));
    }

    // These values are all kept on the master node. The floor plan id "f1" is there twice so that
    // the lookup has to choose, and it gives the first one.
    void masterLookups()
    {
        const QString master = QStringLiteral(
            "<fhcloudproject><id>c1</id><accountid>acc</accountid></fhcloudproject>"
            "<floorplans><floorplan><id>f1</id></floorplan><floorplan><id>f1</id></floorplan></floorplans>"
            "<customproperty><variablename>v</variablename></customproperty>");
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}}, master);
        QCOMPARE(project->fhcloudId(), QStringLiteral("c1"));
        QCOMPARE(project->fhcloudAccountId(), QStringLiteral("acc"));
        QSignalSpy spy(project.data(), &HlvPanoramaProject::fhcloudIdChanged);
        // Id and account id change together but are announced once, with the new id as the
        // argument.
        project->setFhcloudId(QStringLiteral("c2"), QStringLiteral("acc2"));
        QCOMPARE(project->fhcloudId(), QStringLiteral("c2"));
        QCOMPARE(project->fhcloudAccountId(), QStringLiteral("acc2"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("c2"));

        QVERIFY(project->floorplanById(QStringLiteral("f1")));
        QCOMPARE(project->floorplanById(QStringLiteral("f1")),
                 project->masterNode()->config()->floorplans()->floorplans().first());
        QVERIFY(!project->floorplanById(QStringLiteral("F1")));
        QVERIFY(project->customPropertyByName(QStringLiteral("v")));
        QVERIFY(!project->customPropertyByName(QStringLiteral("w")));
        QVERIFY(project->projectSettings());

        // A project that has loaded nothing answers with null as well, so the lookup can be called
        // before a file is open.
        HlvPanoramaProject empty;
        QVERIFY(!empty.floorplanById(QStringLiteral("f1")));
    }

    // An empty photo id is not "no result": it matches the first node that has no photo id, here
    // "b". Callers that want no match for an empty id have to check it beforehand.
    void streetviewPhotoLookup()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", "<streetview><photoid>p1</photoid></streetview>"},
                                                   {"b", {}},
                                                   {"c", "<streetview><photoid>p2</photoid></streetview>"}});
        QCOMPARE(project->nodeByStreetviewPhotoId(QStringLiteral("p2"))->nodeId(), QStringLiteral("c"));
        QCOMPARE(project->nodeByStreetviewPhotoId(QString())->nodeId(), QStringLiteral("b"));
        QVERIFY(!project->nodeByStreetviewPhotoId(QStringLiteral("P2")));
    }

    // Without a recorded start node the folder comes from the first node, and it follows when
    // another start node is set. An empty project has no start node and gives an empty string.
    void inputFolderOfStartNode()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", nodeXml({}, "/t/one/a.jpg", "equirectangular")},
                                                   {"b", nodeXml({}, "/t/two/b.jpg", "equirectangular")}});
        QCOMPARE(project->inputFolder(false), QStringLiteral("/t/one"));
        project->setStartNode(project->nodeAt(1));
        QCOMPARE(project->inputFolder(false), QStringLiteral("/t/two"));
        HlvPanoramaProject empty;
        QCOMPARE(empty.inputFolder(false), QString());
    }

    // The ids come in the order in which the nodes were first marked, not in list order: marking
    // b, a, b gives b, a.
    void changedInputIdsAreDistinct()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a", "b"});
        project->nodeAt(1)->markInputChanged();
        project->nodeAt(0)->markInputChanged();
        project->nodeAt(1)->markInputChanged();
        QCOMPARE(project->changedInputNodeIds(), QStringList({"b", "a"}));
    }

    // The options are copied when a project is constructed, so a change reaches only projects
    // built after setCurrent().
    void settingsReadAtConstruction()
    {
        {
            HlvPanoramaProject defaults;
            QVERIFY(defaults.loadImagesImmediately());
            QVERIFY(!defaults.cacheUnloadImages());
        }
        FhProjectOptions options;
        options.loadImagesImmediately = false;
        options.cacheUnloadImages = true;
        FhProjectOptions::setCurrent(options);
        HlvPanoramaProject project;
        QVERIFY(!project.loadImagesImmediately());
        QVERIFY(project.cacheUnloadImages());
        // The current options belong to the whole process. Putting the defaults back keeps later
        // tests from building their projects with these values.
        FhProjectOptions::setCurrent(FhProjectOptions());
    }

    // Every save and export writes the node's element lists anew: the views
    // of the old lists go (they piled up by the thousand before), and each
    // hotspot keeps its name from its place in the list.
    void writeBackKeepsOneViewPerElement_data()
    {
        // "list" tells the test which of the config's lists to read, and "body" is put inside the
        // panorama element. Each body has three elements, the count the test relies on.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("body");
        QTest::newRow("hotspots") << "hotspots"
                                  << "<hotspots><hotspot><type>point</type><id>a</id></hotspot>"
                                     "<hotspot><type>point</type><id>b</id></hotspot>"
                                     "<hotspot><type>point</type><id>c</id></hotspot></hotspots>";
        QTest::newRow("patches") << "patches"
                                 << "<input><patch><imagepatch/><imagepatch/><imagepatch/></patch></input>";
        QTest::newRow("sounds") << "sounds"
                                << "<sounds><sound><id>s1</id></sound><sound><id>s2</id></sound>"
                                   "<sound><id>s3</id></sound></sounds>";
        // Lens flares are stored inside the sounds element next to the sounds, but they are a list
        // of their own.
        QTest::newRow("lens-flares") << "lensflares"
                                     << "<sounds><lensflare><id>l1</id></lensflare><lensflare><id>l2</id></lensflare>"
                                        "<lensflare><id>l3</id></lensflare></sounds>";
    }

    // Writes the elements back several times, as repeated saves would, and checks that the config
    // neither collects old view objects nor loses elements.
    void writeBackKeepsOneViewPerElement()
    {
        QFETCH(QString, list);
        QFETCH(QString, body);
        HlvPanoramaProject project;
        QCOMPARE(project.loadProjectXml(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>"
                                                       "<id>node1</id>%1</panorama></halvoraconfig>")
                                            .arg(body),
                                        FhProgressSPtr()),
                 0);
        // The panorama stands directly below the root, without a tour around it, and its element
        // lists are read through the master node.
        HlvConfigPanorama *config = project.masterNode()->config();
        // Reads the list anew on each call, because writing back replaces the view objects and an
        // earlier result would hold pointers to deleted ones. The items are copied as base class
        // pointers so that one type serves all four lists.
        const auto views = [&]() -> QList<FhConfigNode *> {
            QList<FhConfigNode *> all;
            if (list == QLatin1String("hotspots"))
                all = {config->hotspots()->hotspotItems().begin(), config->hotspots()->hotspotItems().end()};
            else if (list == QLatin1String("patches"))
                all = {config->input()->patch()->patchItems().begin(), config->input()->patch()->patchItems().end()};
            else if (list == QLatin1String("sounds"))
                all = {config->sounds()->soundItems().begin(), config->sounds()->soundItems().end()};
            else
                all = {config->sounds()->lensflares().begin(), config->sounds()->lensflares().end()};
            return all;
        };
        QCOMPARE(views().size(), 3);
        // One write could pass by chance of the first load. With three, views that pile up or
        // elements written twice would show as a growing count.
        for (int round = 0; round < 3; ++round) {
            // QPointer turns null when its object is destroyed. The old views must be gone as soon
            // as the write returns; no event loop runs here that could delete them later.
            QList<QPointer<FhConfigNode>> before;
            for (FhConfigNode *view : views())
                before.append(view);
            project.writeElementsToConfig();
            for (const QPointer<FhConfigNode> &view : std::as_const(before))
                QVERIFY(view.isNull());
            QCOMPARE(views().size(), 3);
        }
        if (list == QLatin1String("hotspots")) {
            // Counts the children owned by the list object, not the entries in the list. A view
            // dropped from the list but still owned by its parent would be found here and nowhere
            // else in this check.
            const QList<HlvConfigPanoramaHotspotItem *> children =
                config->hotspots()->findChildren<HlvConfigPanoramaHotspotItem *>(Qt::FindDirectChildrenOnly);
            QCOMPARE(children.size(), 3);
            // The object names follow the place in the list, hs0 to hs2, and have to be given
            // again to the new views after each write.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(config->hotspots()->hotspotItems().at(i)->objectName(), QStringLiteral("hs%1").arg(i));
            QCOMPARE(config->hotspots()->hotspotItems().at(2)->id(), QStringLiteral("c"));
        }
    }

private:
    // Lives as long as the test object and deletes its directory at the end, so the settings stay
    // available to all tests.
    QTemporaryDir m_settingsDir;
};

// Creates a core application without a GUI, so these tests run without a display and must not use
// anything that needs a GUI application.
QTEST_GUILESS_MAIN(tst_HlvPanoramaProject)
#include "tst_hlvpanoramaproject.moc"

// Merging another project file: fresh node ids after the open project's,
// links between the merged nodes redirected, links to nodes that were not
// merged emptied, maps kept with their ids, one undo step, and the error
// road of a file that cannot be read.

#include "controllertestfixture.h"
#include "fhprojectmerge.h"

#include "fhpanoramaelementhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace ControllerFixture;

namespace {
// A node with one point hotspot whose link is the target id in braces, such as {node3}. The target
// need not exist, which the tests use for a broken link.
QString linkNode(const QString &id, const QString &target)
{
    return QStringLiteral("<id>%1</id><hotspots>%2</hotspots>")
        .arg(id, pointHotspot(QStringLiteral("Point01"), QStringLiteral("{%1}").arg(target)));
}

const char twoMaps[] = "<floorplans><floorplan><id>fpA</id><type>file</type></floorplan>"
                       "<floorplan><id>fpB</id><type>file</type></floorplan></floorplans>";

// The file object closes when it goes out of scope, so the text is flushed before the merge opens
// the path. The name is fixed: a second call with the same directory would overwrite the first
// file.
QString writeFile(const QTemporaryDir &dir, const QString &xml)
{
    const QString path = dir.filePath(QStringLiteral("other.hlvr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml.toUtf8());
    return path;
}

QStringList mapIds(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    // The plans hang on the master node's configuration. The pointer is tested in the loop
    // condition, so a tour without plans gives an empty list.
    HlvConfigPanoramaFloorplans *plans = project->masterNode()->config()->floorplans();
    for (int i = 0; plans && i < plans->floorplans().size(); ++i)
        list << plans->floorplans().at(i)->id();
    return list;
}

// "none" means the node has no hotspot at all, which keeps it apart from "{}", a hotspot whose
// link was emptied.
QString firstUrl(const FhPanoramaNodeSPtr &node)
{
    for (FhPanoramaElement *e : node->elements()) {
        if (auto *h = qobject_cast<FhPanoramaElementHotspot *>(e))
            return h->url();
    }
    return QStringLiteral("none");
}
} // namespace

class TestProjectControllerMerge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void clonesGetFreshIdsAndLinks();
    void undoRestoresTheTour();
    void unreadableFileChangesNothing();

private:
    QTemporaryDir m_settings;
};

// The open tour has 7 nodes, so the file's node1, node2 and node3 become node8, node9 and node10.
// The ids overlap on purpose: the link to node3 must follow to node10 and not point at the open
// tour's own node3.
void TestProjectControllerMerge::clonesGetFreshIdsAndLinks()
{
    QTemporaryDir dir;
    const QString file = writeFile(
        dir, tourXml({linkNode(QStringLiteral("node1"), QStringLiteral("node3")),
                      linkNode(QStringLiteral("node2"), QStringLiteral("node99")), QStringLiteral("<id>node3</id>")},
                     QLatin1String(twoMaps)));
    QVERIFY(!file.isEmpty());
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(7)));
    const HlvPanoramaProjectSPtr project = controller.project();
    // The spy has to exist before the merge, or signals sent during it would be missed.
    QSignalSpy maps(project.data(), &HlvPanoramaProject::floorplanUndoRedo);
    FhProgressSPtr progress(new FhProgress);

    controller.projectMerge().addProject(progress, file);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Add Project")});
    QCOMPARE(ids(project).mid(7), (QStringList{QStringLiteral("node8"), QStringLiteral("node9"),
                                               QStringLiteral("node10")}));
    QCOMPARE(firstUrl(project->nodeById(QStringLiteral("node8"))), QStringLiteral("{node10}"));
    // node99 is not in the merged file. The hotspot stays, but its link is emptied to "{}" instead
    // of keeping an id that a later node might take.
    QCOMPARE(firstUrl(project->nodeById(QStringLiteral("node9"))), QStringLiteral("{}"));
    QCOMPARE(mapIds(project), (QStringList{QStringLiteral("fpA"), QStringLiteral("fpB")}));
    // At least one signal is required; how often the plans report a change is left open.
    QVERIFY(maps.count() >= 1);
    QVERIFY(!progress->isRunning());
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TestProjectControllerMerge::undoRestoresTheTour()
{
    QTemporaryDir dir;
    const QString file =
        writeFile(dir, tourXml({linkNode(QStringLiteral("node1"), QStringLiteral("node2")), QStringLiteral("<id>node2</id>")},
                               QLatin1String(twoMaps)));
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const HlvPanoramaProjectSPtr project = controller.project();

    // The file's node1 and node2 collide with the open tour's ids and become node3 and node4, so 2
    // + 2 = 4 nodes.
    controller.projectMerge().addProject(FhProgressSPtr(new FhProgress), file);
    QCOMPARE(project->nodeCount(), 4);
    QCOMPARE(firstUrl(project->nodeById(QStringLiteral("node3"))), QStringLiteral("{node4}"));
    controller.undoStack()->undo();
    QCOMPARE(ids(project), (QStringList{QStringLiteral("node1"), QStringLiteral("node2")}));
    // The open tour had no plans of its own, so undoing the merge must leave none behind.
    QCOMPARE(mapIds(project), QStringList());
    controller.undoStack()->redo();
    QCOMPARE(project->nodeCount(), 4);
    // The redo has to bring back the redirected link and not the {node2} from the file, which
    // would lead to a node of the open tour.
    QCOMPARE(firstUrl(project->nodeById(QStringLiteral("node3"))), QStringLiteral("{node4}"));
    QCOMPARE(mapIds(project).size(), 2);
}

// The load fails before anything is merged: no undo step, the same nodes, and one error message.
void TestProjectControllerMerge::unreadableFileChangesNothing()
{
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    FhProgressSPtr progress(new FhProgress);

    controller.projectMerge().addProject(progress, dir.filePath(QStringLiteral("missing.hlvr")));
    QVERIFY(history(controller).isEmpty());
    QCOMPARE(controller.project()->nodeCount(), 2);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Critical);
    QCOMPARE(asked.first().title, QStringLiteral("Error"));
    // The message names the file without its directory.
    QCOMPARE(asked.first().text, QStringLiteral("Error loading project 'missing.hlvr'!"));
    // The progress must be ended on the error road too, or whoever watches it would keep waiting.
    QVERIFY(!progress->isRunning());
}

QTEST_MAIN(TestProjectControllerMerge)
#include "tst_projectcontroller_merge.moc"

// One session in the editor view on two geo-tagged nodes, as a user works:
// the ghost of the neighbour is double-clicked into a link, the link is
// followed with Alt and the view goes back, the hotspot is unpinned and
// moved, a web element is made and resized. Undoing every step brings the
// saved project file back byte for byte. Screenshots of each stage are kept.

#include "editorviewfixture.h"
#include "fhgeometry.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "uitestsupport.h"

#include <QFile>

using namespace EditorFixture;

namespace {

QString geoNode(const QString &id, double lat, double lng)
{
    return QStringLiteral("<id>%1</id><input><type>equirectangular</type></input>"
                          "<viewingparameter><pannorth>15</pannorth></viewingparameter>"
                          "<userdata><title>%1</title><latitude>%2</latitude><longitude>%3</longitude></userdata>")
        .arg(id)
        .arg(lat, 0, 'f', 6)
        .arg(lng, 0, 'f', 6);
}

QByteArray saved(const HlvPanoramaProjectSPtr &project, const QString &file)
{
    if (project->save(file, FhProgressSPtr()) != 0)
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFhPanoramaViewerEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }
    void linkFollowMoveResizeAndUndoAll();

private:
    QTemporaryDir m_settings;
};

void TestFhPanoramaViewerEndToEnd::linkFollowMoveResizeAndUndoAll()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("here"), 47.0, 8.0), geoNode(QStringLiteral("there"), 47.001, 8.001)},
                       QStringLiteral("here")));
    FhPanoramaViewer *v = scene.viewer.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tour.hlvr"));
    const QByteArray before = saved(scene.project(), file);
    QVERIFY(!before.isEmpty());
    scene.controller.clearUndoStack();

    // The neighbour shows as a ghost; a double-click links it.
    QCOMPARE(v->ghostHotspots().size(), 1);
    const double ghostPan = v->ghostHotspots().first()->pan;
    scene.look(ghostPan, 0, 70);
    v->setViewerTool(ToolPointHotspots);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-1-ghost"));
    doubleClick(v, QPoint(320, 240));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(scene.element(QStringLiteral("Point01")));
    QVERIFY(hs);
    QCOMPARE(hs->url(), QStringLiteral("{there}"));
    QVERIFY(v->ghostHotspots().isEmpty());
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-2-linked"));

    // Alt-click follows it, keeping the direction of view ("$fwd").
    QTest::mouseClick(v, Qt::LeftButton, Qt::AltModifier, scene.at(hs->pan(), 0));
    QCOMPARE(scene.node()->nodeId(), QStringLiteral("there"));
    QVERIFY(v->canGoBack());
    QVERIFY(std::fabs(normalizePan(v->pan() - ghostPan)) < 0.01);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-3-followed"));
    v->goBack();
    QCOMPARE(scene.node()->nodeId(), QStringLiteral("here"));
    scene.look(hs->pan(), 0, 70);

    // Shift-click on the active hotspot unpins it, then it can be moved.
    scene.project()->setActivePanoramaElement(hs, true);
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, QPoint(320, 240));
    QVERIFY(!hs->autoPlace());
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    QCOMPARE(v->drag().editMode, int(FhPanoramaViewer::MovePointHotspot));
    moveTo(v, QPoint(320, 200));
    moveTo(v, QPoint(330, 160));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(330, 160));
    QVERIFY(hs->tilt() > 5);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-4-moved"));

    // A web element, resized with an Alt-drag of its corner.
    v->setViewerTool(ToolWebElements);
    doubleClick(v, QPoint(450, 300));
    auto *web = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.project()->activePanoramaElement());
    QVERIFY(web);
    QCOMPARE(web->size(), QSize(1000, 1000));
    const double fov = web->fov();
    v->updateMediaCorners(web);
    const QPoint corner = scene.at(web->corners().at(1)->pan, web->corners().at(1)->tilt);
    QTest::mousePress(v, Qt::LeftButton, Qt::AltModifier, corner);
    QCOMPARE(v->drag().editMode, int(FhPanoramaViewer::ResizeMedia));
    moveTo(v, corner + QPoint(0, -20), Qt::LeftButton, Qt::AltModifier);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::AltModifier, corner + QPoint(0, -20));
    QVERIFY(web->fov() > fov);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-5-resized"));

    QCOMPARE(history(scene.controller),
             (QStringList{QStringLiteral("Create Point Hotspot"), QStringLiteral("Modify Hotspot"),
                          QStringLiteral("Move Point Hotspot"), QStringLiteral("Create Web Element"),
                          QStringLiteral("Resize Pinned Web Element")}));
    while (scene.controller.undoStack()->canUndo())
        scene.controller.undoStack()->undo();
    QVERIFY(scene.node()->elements().isEmpty());
    QCOMPARE(saved(scene.project(), file), before);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-e2e-6-undone"));
}

QTEST_MAIN(TestFhPanoramaViewerEndToEnd)
#include "tst_fhpanoramaviewerendtoend.moc"

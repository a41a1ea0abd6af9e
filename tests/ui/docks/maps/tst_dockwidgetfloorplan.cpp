// The Tour Map dock as a user meets it: the real dock on a real controller
// and project, shown offscreen, with the Google page loading from a stand-in
// on 127.0.0.1 (nothing reaches the internet). Node drags arrive as the
// drag events of the tour browser's formats; tools run from the Tools menu
// with QTest presses, drags and keys, their dialogs answered by a timer; the
// address search asks a stand-in geocoder. The stored project, the undo
// stack and what the dock shows are checked, undone and checked again.

#include "dockwidgetfloorplan.h"
#include "fhmapedits.h"
#include "floorplanwidget.h"
#include "googlemapsbgwidget.h"
#include "mapsfixture.h"
#include "uitestsupport.h"

#include "fhasker.h"
#include "fhdistancedialog.h"
#include "fhmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QUndoStack>
#include <QUrlQuery>
#include <QtTest>

using namespace MapsFixture;

namespace {
// Image backend that holds no pictures: isNull answers true and isFullyLoaded false for whatever
// node is asked, and createPanorama hands back a null pointer. The tours here are XML without
// image files, so the maps can be tested without decoding a panorama.
class NoImages : public FhPanoramaImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override { return {}; }
    bool isNull(const FhPanoramaNode &) const override { return true; }
    bool isFullyLoaded(const FhPanoramaNode &) const override { return false; }
    int panoramaType(const FhPanoramaNode &) const override { return 1; }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }
};

// One tour node as a test writes it down; nodeXml turns it into the project's XML. A node can have
// a place on a plan, GPS texts, both or neither.
struct Node
{
    // The constructor is deliberately usable without naming the type: {"A"} is an unplaced node
    // and {"A", "FloorPlan01", 100, 100} one placed at 100, 100. The id and plan are read as
    // Latin-1, so keep them to such characters.
    Node(const char *id_, const char *plan_ = "", int x_ = 0, int y_ = 0, const QString &lat_ = QString(),
         const QString &lng_ = QString())
        : id(QString::fromLatin1(id_)), plan(QString::fromLatin1(plan_)), x(x_), y(y_), lat(lat_), lng(lng_)
    {
    }
    QString id;
    QString plan;  // placed on this floor plan at x, y when not empty
    int x = 0;
    int y = 0;
    QString lat;   // GPS texts, empty for none
    QString lng;
};

// Builds the panorama element of one node. Values go in without XML escaping, so an id must not
// contain characters such as < or &.
QString nodeXml(const Node &n)
{
    QString userdata = QStringLiteral("<title>%1</title>").arg(n.id);
    // The latitude decides for both: with an empty latitude the longitude is left out as well, and
    // the node counts as having no GPS position.
    if (!n.lat.isEmpty())
        userdata += QStringLiteral("<latitude>%1</latitude><longitude>%2</longitude>").arg(n.lat, n.lng);
    if (!n.plan.isEmpty())
        userdata += QStringLiteral("<floorplancoordinates><floorplanid>%1</floorplanid><x>%2</x><y>%3</y>"
                                   "<autoplace>0</autoplace></floorplancoordinates>")
                        .arg(n.plan)
                        .arg(n.x)
                        .arg(n.y);
    // The two-value form of arg fills both places in one pass, so a %1 that might stand inside the
    // userdata text is not replaced a second time.
    return QStringLiteral("<panorama><id>%1</id><userdata>%2</userdata></panorama>").arg(n.id, userdata);
}

// A web map record without a title, which the map list therefore shows as its id in angle
// brackets. The extra text is placed inside the floorplan element, so it has to be whole child
// elements.
QString webMapXml(const QString &id, const QString &extra = QString())
{
    return QStringLiteral("<floorplan><id>%1</id><type>web</type><mapprovider>openstreetmap</mapprovider>%2"
                          "</floorplan>")
        .arg(id, extra);
}

// Builds the data of a drag from the tour browser. One id gives just halvora/node with {A};
// several ids add halvora/nodes with {A}|{B}|{C}, while the first format still names the first
// node. The list must not be empty, and the caller owns the result.
QMimeData *nodeDrag(const QStringList &ids)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("halvora/node"), QStringLiteral("{%1}").arg(ids.first()).toLatin1());
    if (ids.size() > 1) {
        QStringList braced;
        for (const QString &id : ids)
            braced << QStringLiteral("{%1}").arg(id);
        mime->setData(QStringLiteral("halvora/nodes"), braced.join(QLatin1Char('|')).toLatin1());
    }
    return mime;
}

// One drag over the canvas ending in a drop at the point, as the tour browser's drag does it.
bool dropOn(QWidget *canvas, QMimeData *mime, QPoint at)
{
    // The events go straight to the canvas with sendEvent, which returns once they are handled, so
    // a test can check the undo stack right after the call. The mime data stays with the caller
    // and has to live until then.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    // A widget that refuses the enter event gets no move and no drop, as in a real drag. The
    // return value therefore says whether the drag was let in, not whether the drop changed
    // anything.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    return true;
}

// Sends one half of a key stroke to a widget, whichever widget has the focus. The box tests need
// press and release apart, because the mouse gesture happens while Control is held down.
void sendKey(QWidget *w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(type, key, mods);
    QApplication::sendEvent(w, &event);
}
} // namespace

// Each test runs init, opens its own tour with openTour, acts on the dock or its canvas, and
// compares the project, the undo stack and the widgets. Since controller, dock and temporary
// folder are rebuilt for each test and each data row, ids start again at Map01 and FloorPlan01.
class tst_DockWidgetFloorplan : public QObject
{
    Q_OBJECT

    FhTest::IsolatedSettings m_settings;
    // Registered by address in initTestCase, so it has to outlive the controller. Members are
    // destroyed in reverse order of declaration, which is why it stands above m_controller.
    NoImages m_images;
    std::unique_ptr<PrivateTemp> m_temp;
    std::unique_ptr<TileServer> m_loader;
    QSharedPointer<FhPanoProjectController> m_controller;
    std::unique_ptr<DockWidgetFloorplan> m_dock;

    HlvPanoramaProjectSPtr project() const { return m_controller->project(); }
    FloorplanWidget *canvas() const { return m_dock->canvas(); }
    QUndoStack *stack() const { return m_controller->undoStack(); }

    // Writes a plain orange picture named after the id into the test's temporary folder and
    // returns the plan record that refers to it. The size matters to the callers: positions, zoom
    // steps and the scale are all worked out from it. It needs m_temp, so init must have run.
    QString planXml(const QString &id, QSize size, const QString &extra = QString())
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(230, 140, 40));
        const QString file = m_temp->path() + QStringLiteral("/%1.png").arg(id);
        image.save(file);
        return QStringLiteral("<floorplan><id>%1</id><type>file</type><floorplanfilename>%2</floorplanfilename>%3"
                              "</floorplan>")
            .arg(id, file, extra);
    }

    // Loads the tour, makes the first node current and opens the dock on the last map.
    void openTour(const QList<Node> &nodes, const QString &maps)
    {
        // The nodes go into the tour element and the maps into the floorplans of the panorama
        // called master, so maps belong to the project and not to one node. The helper returns
        // void because the Qt Test macros in it return without a value.
        QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
        for (const Node &n : nodes)
            xml += nodeXml(n);
        xml += QStringLiteral("</tour><panorama><id>master</id><floorplans>%1</floorplans></panorama></halvoraconfig>")
                   .arg(maps);
        QCOMPARE(project()->loadProjectXml(xml, FhProgressSPtr()), 0);
        // Loading must not count as an edit: the tests compare stack()->count() with the exact
        // number of steps they caused, so the stack has to start at zero.
        m_controller->clearUndoStack();
        // The current node is set before the dock exists, so the dock starts with it. Tests that
        // need a node which is not current list another one first.
        if (!nodes.isEmpty())
            project()->setCurrentNodeById(nodes.first().id);
        m_dock = std::make_unique<DockWidgetFloorplan>(m_controller);
        // A fixed size, set before showing, keeps the fixed widget positions in the tests, such as
        // 420, 330, inside the canvas.
        m_dock->resize(820, 760);
        m_dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dock.get()));
        // The wait keeps the event loop running until the map list has entries; tests read the
        // selector directly after this call.
        QTRY_VERIFY(m_dock->mapSelector()->count() > 0);
    }

    // The plan's picture arrives through the event loop. Zoom, scroll and marker positions depend
    // on its size, so a test on a floor plan calls this before it sets any of them. The short
    // extra wait lets work that follows the loading finish.
    void waitForImage()
    {
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->floorplanImage() && !canvas()->floorplanImage()->isEmpty(), 5000);
        QTest::qWait(50);
    }

    // Looks up where a node is placed on a plan. Null means that the node, its config, its
    // userdata or the placement is missing, so QVERIFY(!coordinates(...)) is the check for a node
    // that is not on the plan. After an undo the tests ask again instead of keeping the pointer.
    HlvConfigPanoramaFloorplanCoordinates *coordinates(const QString &nodeId, const QString &planId) const
    {
        const FhPanoramaNodeSPtr node = project()->nodeById(nodeId);
        HlvConfigPanorama *view = node ? node->config() : nullptr;
        return view && view->userdata() ? view->userdata()->floorplanCoordinates(planId) : nullptr;
    }

    // The GPS latitude as stored text, empty when there is none. It checks nothing on the way, so
    // the node must exist.
    QString latitude(const QString &nodeId) const
    {
        return project()->nodeById(nodeId)->config()->userdata()->latitude();
    }

    // Turns a point in the plan's picture into a canvas position for the mouse calls. The result
    // holds just for the present zoom and scroll, so set those first. Rounding goes to the nearest
    // pixel; cutting off the fraction could miss by one.
    QPoint widgetOf(double x, double y) const
    {
        const QPointF p = canvas()->imageToWidget(QPointF(x, y));
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    // Turns a world position in map pixels into a canvas position by taking off the world position
    // of the canvas corner. With the corner at 800, 600 the world point 1000, 700 lies at 200,
    // 100. It is valid until the web map is moved or zoomed.
    QPoint worldToWidget(QPointF world) const
    {
        const QPointF p = world - QPointF(canvas()->webOrigin());
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    void chooseTool(const QString &name)
    {
        // Triggers the menu entry without opening the menu. QAction::trigger does nothing on a
        // disabled action, so the check before it makes the test fail with the tool's name and not
        // later for an unclear reason. A dialog that the tool opens runs inside trigger.
        QAction *action = m_dock->menuAction(name);
        QVERIFY2(action, qPrintable(name));
        QVERIFY2(action->isEnabled(), qPrintable(name + " is disabled"));
        action->trigger();
    }

private slots:
    void initTestCase()
    {
        // The same version as the one openTour writes into the halvoraconfig element, so the
        // project and the program agree.
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
        initEnumTables();
        // The backend is installed once for the whole run, before init creates the first
        // controller.
        FhPanoramaImageBackend::setInstance(&m_images);
    }
    void init()
    {
        // Settings come first, because the hosts written further down would be lost if they were
        // cleared afterwards. The controller comes last, when folder, tile servers and hosts are
        // already in place.
        m_settings.clear();
        m_temp = std::make_unique<PrivateTemp>();
        FhAsker::setHandler({});
        FhAsker::clearRecorded();
        // The pixmap cache is shared by the whole process. Clearing it keeps pictures of an
        // earlier test from turning up in this one, since plans in different tests share the same
        // ids.
        QPixmapCache::clear();
        // Tiles are refused unless a test says otherwise, so web maps can be tested for their
        // geometry, tools and list entries, but not for their pictures.
        pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
        // The Google page's loader comes from a stand-in that defines no map.
        m_loader = std::make_unique<TileServer>();
        m_loader->fallback = TileServer::Answer{200, "/* no maps here */", "text/javascript"};
        QSettings().setValue(QStringLiteral("maps/googlejshost"), m_loader->base());
        // The geocoder is refused as well until addressSearch puts its own server here.
        QSettings().setValue(QStringLiteral("maps/geocodinghost"), QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
        m_controller.reset(new FhPanoProjectController);
    }
    void cleanup()
    {
        // The dock goes before the controller it was built on. The configuration source is cleared
        // next, and the page's server and the folder go when the widgets that use them are gone.
        m_dock.reset();
        m_controller.reset();
        MapTileConfig::setSource({});
        m_loader.reset();
        // Must happen here and not in the next init: make_unique builds the new PrivateTemp before
        // the assignment destroys the old one, whose destructor would then set TMPDIR back and
        // undo the new folder.
        m_temp.reset();
    }

    // ---- map list -----------------------------------------------------------------

    // Started on a web map with the tile server refusing (no network): the
    // dock says so once, in itself, and its floor plans stay usable.
    void offlineIsSaidInsideTheDockOnce()
    {
        // The web map stands last in the project, so the dock opens on it and its tiles are asked
        // for at once.
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)) + webMapXml("Map01"));
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("Map01"));
        QTRY_VERIFY(m_dock->networkMessage()->isVisible());
        QCOMPARE(m_dock->networkMessage()->text(),
                 QStringLiteral("There is no connection to the map server, so web maps cannot be shown."));
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-offline"));
        // The message belongs in the dock, so no box with a network error may have been asked for.
        // The loop is repeated at the end, because going back to the web map could raise one
        // again.
        for (const FhAsker::Request &r : FhAsker::recorded())
            QVERIFY2(!r.text.contains(QStringLiteral("network error")), qPrintable(r.text));
        // The plan still opens and takes a node, without the web maps' message.
        QComboBox *box = m_dock->mapSelector();
        // Maps are chosen by the id in the item data; the visible text may be a title and would
        // not find an untitled map.
        box->setCurrentIndex(box->findData(QStringLiteral("FloorPlan01")));
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("FloorPlan01"));
        QVERIFY(m_dock->menuAction("Measure Distance")->isEnabled());
        QVERIFY(!m_dock->networkMessage()->isVisible());
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-offline-floorplan"));
        box->setCurrentIndex(box->findData(QStringLiteral("Map01")));
        QVERIFY(m_dock->networkMessage()->isVisible());
        for (const FhAsker::Request &r : FhAsker::recorded())
            QVERIFY2(!r.text.contains(QStringLiteral("network error")), qPrintable(r.text));
    }

    void listsBuiltInMapsThenProjectMaps()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300), "<floorplantitle>Ground</floorplantitle>")
                              + webMapXml("Map01"));
        QComboBox *box = m_dock->mapSelector();
        QStringList ids;
        for (int i = 0; i < box->count(); ++i)
            ids << box->itemData(i).toString();
        // Two entries with an empty id divide the groups: two built-in maps, a divider, four
        // Google maps, a divider, then the project's maps. That makes 2 + 1 + 4 + 1 = 8 the index
        // of the first project map.
        QCOMPARE(ids, (QStringList{"default/roadmap", "default/topo", "", "googlemaps/roadmap", "googlemaps/satellite",
                                   "googlemaps/hybrid", "googlemaps/terrain", "", "FloorPlan01", "Map01"}));
        QCOMPARE(m_dock->firstProjectMapIndex(), 8);
        QCOMPARE(box->itemText(8), QStringLiteral("Ground"));
        QCOMPARE(box->itemText(9), QStringLiteral("<Map01>"));
        // The newest map is selected; the floor-plan tools are off on a web map.
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("Map01"));
        QVERIFY(!m_dock->menuAction("Measure Distance")->isEnabled());
        QVERIFY(m_dock->menuAction("Set Map Limits")->isEnabled());
        QVERIFY(m_dock->removeButton()->isVisible());
        QCOMPARE(m_dock->fitButton()->toolTip(), QStringLiteral("Fit nodes in window."));
        QVERIFY(m_dock->addressPanel()->isVisible());
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-webmap"));
        // A built-in map hides the Remove button.
        box->setCurrentIndex(0);
        // A built-in map has no record in the project, so there is nothing to remove and
        // activeMap() is null although a map is shown.
        QVERIFY(!m_dock->removeButton()->isVisible());
        QVERIFY(!m_dock->activeMap());
    }

    void addedMapsGetFirstIdsAndUndoSelectsTheLastRemaining()
    {
        openTour({{"A"}}, QString());
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("default/roadmap"));
        m_dock->menuAction("Add Map")->trigger();
        QCOMPARE(stack()->count(), 1);
        QVERIFY(project()->floorplanById("Map01"));
        // After an add the test waits for the selection, but after an undo further down it
        // compares at once. The dock therefore has to choose the remaining map during the undo
        // itself.
        QTRY_COMPARE(m_dock->activeMapId(), QStringLiteral("Map01"));
        QCOMPARE(m_dock->mapSelector()->currentText(), QStringLiteral("<Map01>"));

        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = m_temp->path() + QStringLiteral("/plan.png");
        QVERIFY(image.save(file));
        // The slot takes the file path directly, so no file dialog opens. Web maps and floor plans
        // are numbered apart: the plan becomes FloorPlan01 although Map01 already exists.
        m_dock->slotAddFloorplan(file);
        QVERIFY(project()->floorplanById("FloorPlan01"));
        QTRY_COMPARE(m_dock->activeMapId(), QStringLiteral("FloorPlan01"));
        QCOMPARE(m_dock->fitButton()->toolTip(), QStringLiteral("Fit floor plan in window."));

        stack()->undo();
        QVERIFY(!project()->floorplanById("FloorPlan01"));
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("Map01"));
        stack()->undo();
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("default/roadmap"));
        // With both adds undone, the list ends exactly where the first project map would stand.
        QCOMPARE(m_dock->mapSelector()->count(), m_dock->firstProjectMapIndex());
    }

    void undoingAnAddWithoutCurrentNodeForgetsTheMap()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)));
        m_dock->menuAction("Add Map")->trigger();
        QTRY_COMPARE(m_dock->activeMapId(), QStringLiteral("Map01"));
        QVERIFY(m_dock->activeMap());
        // Index -1 leaves the project without a current node, which is the state in which the undo
        // has to let go of the map.
        project()->setCurrentNodeIndex(-1);
        QVERIFY(!project()->currentNode());
        stack()->undo();
        QVERIFY(!project()->floorplanById("Map01"));
        // The removed record is never the dock's map, even though nothing could be selected.
        QVERIFY(!m_dock->activeMap());
        // Without an active map any placement question is answered with yes for this node,
        // although A has no coordinates on FloorPlan01. selectAllNodes therefore selects it, where
        // a map left active by mistake would be asked for its placement.
        QVERIFY(m_dock->isNodeOnCurrentFloorplan(project()->nodeById("A")));
        m_dock->selectAllNodes();
        QVERIFY(project()->nodeById("A")->isSelected());
    }

    void renamingAMapKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new-title") << "Cellar" << "Cellar";
        QTest::newRow("empty-title-shows-id") << "" << "<FloorPlan02>";
    }
    void renamingAMapKeepsTheSelection()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)) + planXml("FloorPlan02", QSize(400, 300),
                                                                           "<floorplantitle>Old</floorplantitle>"));
        // The dock opens on the last map, FloorPlan02, which is the one to be renamed. Choosing
        // the other one first makes a selection that jumps to the renamed or to the last map
        // visible as an error.
        m_dock->mapSelector()->setCurrentIndex(m_dock->mapSelector()->findData("FloorPlan01"));
        HlvConfigPanoramaFloorplanItem *map = project()->floorplanById("FloorPlan02");
        auto *record = new FhMap;
        // The record is filled from the stored map before the title is changed, so the edit
        // carries the other values along unchanged and differs in the title alone.
        record->readFromConfig(map);
        record->title = title;
        m_controller->mapEdits().slotModifyFloorplan(map, record, 2, QStringLiteral("Rename"));
        m_dock->slotUndoRedo();
        const int index = m_dock->mapSelector()->findData("FloorPlan02");
        QCOMPARE(m_dock->mapSelector()->itemText(index), shown);
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("FloorPlan01"));
    }

    void linkOptionsSurviveThroughTheDestructor()
    {
        openTour({{"A"}}, QString());
        QVERIFY(m_dock->menuAction("Link both ways")->isChecked());
        QVERIFY(!m_dock->menuAction("Switch node in Link Mode")->isChecked());
        m_dock->menuAction("Link both ways")->setChecked(false);
        m_dock->menuAction("Switch node in Link Mode")->setChecked(true);
        // Switching an option does not write it; the settings are still without the key here. They
        // are written when the dock is destroyed, which is why the reset below comes before the
        // next checks.
        QVERIFY(!QSettings().contains(QStringLiteral("floorplaneditor/linkbothways")));
        m_dock.reset();
        QCOMPARE(QSettings().value(QStringLiteral("floorplaneditor/linkbothways")).toBool(), false);
        QCOMPARE(QSettings().value(QStringLiteral("floorplaneditor/linkswitchnode")).toBool(), true);
        QCOMPARE(QSettings().value(QStringLiteral("floorplaneditor/showalllinks")).toBool(), true);
        // A second dock on the same controller reads the stored options back, so this checks both
        // directions: the destructor's writing and the constructor's reading.
        m_dock = std::make_unique<DockWidgetFloorplan>(m_controller);
        QVERIFY(!m_dock->menuAction("Link both ways")->isChecked());
        QVERIFY(m_dock->menuAction("Switch node in Link Mode")->isChecked());
    }

    // ---- tools --------------------------------------------------------------------

    void toggleGridNeverChecksTools()
    {
        openTour({{"A", "FloorPlan01", 100, 100}}, planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        // The answer to the dialog has to be arranged before the tool is chosen, because the
        // dialog blocks inside chooseTool until it is closed. The same order holds for the other
        // watches in this class.
        auto watch = FhTest::clickInNextModal(QDialogButtonBox::Ok);
        chooseTool("Toggle Grid");
        QVERIFY(watch.fired());
        QVERIFY(canvas()->gridVisible());
        QVERIFY(!m_dock->toolsButton()->isChecked());
        QVERIFY(m_dock->toolsButton()->menu());
        // The origin starts at the image centre; choosing it again hides the grid.
        QCOMPARE(canvas()->gridOrigin(), QPointF(200, 150));
        chooseTool("Toggle Grid");
        QVERIFY(!canvas()->gridVisible());
        QVERIFY(!m_dock->toolsButton()->isChecked());
    }

    void modeOperationEndsTheActiveToolFirst()
    {
        openTour({{"A", "FloorPlan01", 100, 100}}, planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        QVERIFY(!m_dock->menuAction("Set Map Limits")->isEnabled());
        // Calls the operation itself and not the menu entry, which is disabled. The operation must
        // therefore check for itself that limits do not apply to a floor plan, and leave the tool
        // state as it was.
        m_dock->setMapLimitsMode(); // disabled on a floor plan
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
        QVERIFY(!m_dock->toolsButton()->isChecked());
        m_dock->setMapMeasureMode();
        QCOMPARE(canvas()->toolMode(), MapToolMode::Measure);
        // The tools button has two states: unchecked with its menu while no tool runs, checked and
        // without a menu while one does. Both parts have to change together whenever a tool starts
        // or ends.
        QVERIFY(m_dock->toolsButton()->isChecked());
        QVERIFY(!m_dock->toolsButton()->menu());
        // While a tool is on, a mode operation only ends it.
        m_dock->setMapGeolocateMode();
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
        QVERIFY(!m_dock->toolsButton()->isChecked());
        QVERIFY(m_dock->toolsButton()->menu());
        // Escape on the canvas reaches the dock and ends the tool too.
        m_dock->setMapMeasureMode();
        QTest::keyClick(canvas(), Qt::Key_Escape);
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
        QVERIFY(!m_dock->toolsButton()->isChecked());
    }

    void measuringSetsTheScale_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("commands");
        // The scale is the width of the whole plan in metres. The clicks are 200 of 2000 image
        // pixels apart, so 5 m between them gives 5 * 2000 / 200 = 50. In the second row 10 m
        // gives 100, the stored value, and no command is pushed.
        QTest::newRow("200px-of-2000px-as-5m") << 5.0 << 50.0 << 1;
        QTest::newRow("same-as-current-scale-pushes-nothing") << 10.0 << 100.0 << 0;
    }
    void measuringSetsTheScale()
    {
        QFETCH(double, metres);
        QFETCH(double, scale);
        QFETCH(int, commands);
        openTour({{"A"}}, planXml("FloorPlan01", QSize(2000, 1000), "<floorplanscale>100</floorplanscale>"));
        waitForImage();
        canvas()->setFloorplanZoomLevel(1); // 0.25: four image pixels to a screen pixel
        canvas()->setFloorplanScroll(0, 0);
        m_dock->setMapMeasureMode();
        // Both points lie on multiples of four or move by whole screen pixels at zoom 0.25: 400
        // becomes 100, 500 becomes 125, 600 becomes 150. The way back to image pixels is exact, so
        // measureEnd can be compared without tolerance.
        const QPoint from = widgetOf(400, 500), to = widgetOf(600, 500);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, from);
        QVERIFY(canvas()->measureAwaitingEnd());
        // The first move lands 3 px beside the target and the second on it, so the end of the line
        // has to follow the pointer and not keep the first position.
        QTest::mouseMove(canvas(), to + QPoint(3, 3));
        QTest::mouseMove(canvas(), to);
        QCOMPARE(canvas()->measureEnd(), QPoint(600, 500));
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-measure"));
        auto watch = FhTest::onNextModal([metres](QWidget *w) {
            auto *dialog = qobject_cast<FhDistanceDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Enter measure distance"));
            dialog->distance->setValue(metres);
            dialog->accept();
        });
        // The second click opens the distance dialog and returns once it is closed. By the next
        // line the scale has been stored or left alone.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, to);
        QVERIFY(watch.fired());
        QCOMPARE(project()->floorplanById("FloorPlan01")->floorplanScale(), scale);
        QCOMPARE(stack()->count(), commands);
        // The tool ends itself either way.
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
        QVERIFY(!m_dock->toolsButton()->isChecked());
    }

    void twoClicksOnOnePointWarnAndKeepMeasuring()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(2000, 1000)));
        waitForImage();
        m_dock->setMapMeasureMode();
        const QPoint at = widgetOf(300, 300);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
        QCOMPARE(canvas()->toolMode(), MapToolMode::Measure);
        // The point -1, -1 stands for no start chosen. The tool stays on but begins again, so the
        // next click is a first click and not the end of the failed measurement.
        QCOMPARE(canvas()->measureStart(), QPoint(-1, -1));
        QVERIFY(!canvas()->measureAwaitingEnd());
    }

    void geolocateRotationReleasedBelowZeroStoresAFullTurnMore()
    {
        openTour({{"A", "FloorPlan01", 100, 100}},
                 planXml("FloorPlan01", QSize(400, 300),
                         "<floorplanlatitude>48.2</floorplanlatitude><floorplanlongitude>16.37</floorplanlongitude>"
                         "<floorplanscale>40</floorplanscale>"));
        waitForImage();
        m_dock->setMapGeolocateMode();
        QCOMPARE(canvas()->toolMode(), MapToolMode::Geolocate);
        QVERIFY(m_dock->addressPanel()->isVisible());
        // The plan lies on the web map with its centre at its geographic position, so the press
        // points are found from that position and not from the picture.
        const QPoint centre = worldToWidget(canvas()->latLngToWorld(48.2, 16.37));
        const QPoint press = centre + QPoint(20, 0);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas(), press + QPoint(0, -30));
        QTest::mouseMove(canvas(), press + QPoint(0, -60));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + QPoint(0, -60));
        // The expected value fits half a degree per screen pixel: 60 px upwards turn the plan by
        // -30 degrees, and a value below zero is stored with 360 added, here 330.
        QCOMPARE(project()->floorplanById("FloorPlan01")->floorplanNorth(), 330.0);
        QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("Modify Map North"));
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-geolocate"));
        // A press 10 px from the centre moves the plan.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, centre + QPoint(10, 0));
        QTest::mouseMove(canvas(), centre + QPoint(30, 0));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, centre + QPoint(50, 0));
        HlvConfigPanoramaFloorplanItem *plan = project()->floorplanById("FloorPlan01");
        QVERIFY(plan->floorplanLongitude().toDouble() > 16.37);
        // Positions are stored as text with eight digits after the point, so the part behind it is
        // counted and not the number compared.
        QCOMPARE(plan->floorplanLatitude().split('.').value(1).size(), 8);
        m_dock->cancelMapTool();
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
    }

    void backgroundChosenWhileGeolocatingKeepsThePlanSelected()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300),
                                  "<floorplanlatitude>48.2</floorplanlatitude><floorplanlongitude>16.37"
                                  "</floorplanlongitude>"));
        waitForImage();
        m_dock->setMapGeolocateMode();
        QCOMPARE(canvas()->toolMode(), MapToolMode::Geolocate);
        QComboBox *box = m_dock->mapSelector();
        // While the plan is being placed, the selector chooses what lies beneath it. The choice is
        // taken as the background, and the box must go back to the plan, because leaving it would
        // end the edit on the wrong map.
        box->setCurrentIndex(box->findData("googlemaps/satellite"));
        QCOMPARE(m_dock->activeMapId(), QStringLiteral("FloorPlan01"));
        QCOMPARE(box->currentData().toString(), QStringLiteral("FloorPlan01"));
        QCOMPARE(canvas()->toolMode(), MapToolMode::Geolocate);
        QVERIFY(canvas()->googleBackground());
        QCOMPARE(canvas()->currentMap(), project()->floorplanById("FloorPlan01"));
        m_dock->cancelMapTool();
        // The Google background belongs to the tool and goes with it; the plan itself stays the
        // current map throughout.
        QVERIFY(!canvas()->googleBackground());
    }

    void pickingAPlaceIdGoesToTheCurrentNode()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        m_dock->setMapPickPlaceMode();
        // Picking a place switches to the Google road map and hides the canvas. Both, and the
        // suppressed notifications, have to be restored when the place is chosen, which the last
        // checks of this test look at.
        QCOMPARE(m_dock->mapSelector()->currentData().toString(), QStringLiteral("googlemaps/roadmap"));
        QVERIFY(canvas()->isHidden());
        QVERIFY(m_dock->webMap()->notificationsSuppressed);
        QVERIFY(m_dock->toolsButton()->isChecked());
        QSignalSpy flash(m_dock.get(), &DockWidgetFloorplan::signalFlashStreetviewPanel);
        m_dock->webMap()->placeClicked(QStringLiteral("ChIJplace"));
        QCOMPARE(flash.count(), 1);
        QCOMPARE(stack()->count(), 1);
        QVERIFY(project()->projectToString().contains(QStringLiteral("ChIJplace")));
        QVERIFY(!canvas()->isHidden());
        QVERIFY(!m_dock->webMap()->notificationsSuppressed);
        QVERIFY(!m_dock->toolsButton()->isChecked());
    }

    void centreButtonLocksWithAlt()
    {
        openTour({{"A", "FloorPlan01", 1900, 900}, {"B", "FloorPlan01", 100, 100}},
                 planXml("FloorPlan01", QSize(2000, 1000)));
        waitForImage();
        // For this 2000 px wide plan level 3 is zoom 1, so the plan is larger than the canvas and
        // can scroll. The zoom of a level depends on the plan's size: level 2 is zoom 1 for a 1000
        // px plan and zoom 2 for a 400 px one.
        canvas()->setFloorplanZoomLevel(3);
        canvas()->setFloorplanScroll(0, 0);
        canvas()->rebuildMarkers();
        canvas()->syncActiveMarker();
        QTest::mouseClick(m_dock->centerButton(), Qt::LeftButton, Qt::AltModifier);
        QVERIFY(m_dock->centerButton()->isChecked());
        // A lies at x 1900 near the right edge. The canvas is less than 820 px wide, so even with
        // the scroll stopped at the plan's edge it has to pass 1000.
        QVERIFY(canvas()->floorplanScroll().x() > 1000);
        // Locked: a new current node is centred as well.
        project()->setCurrentNodeById("B");
        // B lies at 100, 100, nearer to the corner than half a canvas. Centring it would need a
        // negative scroll, which is held at 0, 0.
        QCOMPARE(canvas()->floorplanScroll(), QPoint(0, 0));
        // The next click unlocks without centring.
        canvas()->setFloorplanScroll(500, 200);
        QTest::mouseClick(m_dock->centerButton(), Qt::LeftButton);
        QVERIFY(!m_dock->centerButton()->isCheckable());
        QCOMPARE(canvas()->floorplanScroll(), QPoint(500, 200));
    }

    void landmarkDueEastSetsNorthNinety()
    {
        // The tool needs to know where the viewer stands, so the node has GPS texts. On the
        // equator and at the centre of the map, a point at the same height to the right lies
        // exactly due east.
        openTour({Node("A", "", 0, 0, "0.00000000", "10.00000000")}, webMapXml("Map01"));
        canvas()->setWebZoom(10, false);
        canvas()->setWebCenterLatLng(0, 10);
        QVERIFY(m_dock->menuAction("Pick Landmark")->isEnabled());
        QSignalSpy hint(m_dock.get(), &DockWidgetFloorplan::signalToggleMapToolMode);
        chooseTool("Pick Landmark");
        QCOMPARE(hint.count(), 1);
        QCOMPARE(hint.at(0).at(1).toString(), QStringLiteral("Center landmark in viewer."));
        const QPoint node = worldToWidget(canvas()->latLngToWorld(0, 10));
        // The double click is 150 px right of the node and level with it, a bearing of 90 degrees.
        // It picks the landmark and ends the tool, and the hint signal is sent once more with
        // false to take the text away.
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, node + QPoint(150, 0));
        HlvConfigPanorama *view = project()->nodeById("A")->config();
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(view->viewingparameter()), 90.0);
        QCOMPARE(stack()->text(0), QStringLiteral("Modify Pan North"));
        QCOMPARE(canvas()->toolMode(), MapToolMode::None);
        QCOMPARE(hint.last().at(0).toBool(), false);
    }

    void drawnLimitsAreStoredAsFourNumbers()
    {
        openTour({{"A"}}, webMapXml("Map01"));
        canvas()->setWebZoom(12, false);
        canvas()->setWebCenterLatLng(48.2, 16.37);
        m_dock->setMapLimitsMode();
        QCOMPARE(canvas()->toolMode(), MapToolMode::Limits);
        const QPoint from(200, 150), to(420, 330);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        bool ok = false;
        const QList<double> limits = project()->floorplanById("Map01")->mapLimits(&ok);
        QVERIFY(ok);
        const int z = canvas()->webZoom();
        // Worked out apart from the tool: the press point plus the canvas corner gives the world
        // position, and from it the latitude in x and the longitude in y. The drag starts
        // top-left, so this is the north-west corner.
        const QPointF nw = MapGeometry::worldToLatLng(from.x() + canvas()->webOrigin().x(),
                                                      from.y() + canvas()->webOrigin().y(), z);
        // The four numbers are north, east, south, west, so the corner is compared with entries 0
        // and 3. The small tolerance covers the rounding of the stored text.
        QVERIFY(std::abs(limits[0] - nw.x()) < 1e-5);
        QVERIFY(std::abs(limits[3] - nw.y()) < 1e-5);
        QVERIFY(limits[0] > limits[2]);
        QCOMPARE(stack()->text(0), QStringLiteral("Modify Map Limits"));
        // A rectangle 5 px wide is dropped and the stored limits stay.
        const QString stored = project()->floorplanById("Map01")->mapLimitsText();
        m_dock->cancelMapTool();
        // The limits are cleared directly on the record, past the undo stack, and the canvas is
        // told to read them again. The count therefore still stands at 1, and a second command
        // would show that the narrow rectangle had been stored.
        project()->floorplanById("Map01")->setMapLimits(QString());
        canvas()->readMapLimits();
        m_dock->setMapLimitsMode();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(canvas(), QPoint(105, 200));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(105, 200));
        QCOMPARE(stack()->count(), 1);
        QVERIFY(!stored.isEmpty());
    }

    void limitsTextHasEightSignificantDigits()
    {
        openTour({{"A"}}, webMapXml("Map01"));
        // The signal is sent by hand, since a drawn rectangle could not give chosen numbers.
        // 48.1234567891 shortens to 48.123457, and trailing zeros go, so 48.0 is written as 48.
        emit canvas()->mapLimitsChanged(48.1234567891, 16.5, 48.0, 16.25);
        QCOMPARE(project()->floorplanById("Map01")->mapLimitsText(), QStringLiteral("48.123457|16.5|48|16.25"));
        stack()->undo();
        // Starts as true so that mapLimits has to clear it: after the undo the map has no limits
        // text, and reading it must report failure.
        bool ok = true;
        project()->floorplanById("Map01")->mapLimits(&ok);
        QVERIFY(!ok);
    }

    // ---- placing nodes ------------------------------------------------------------

    void threeDroppedNodesLandInARowInOneStep()
    {
        openTour({{"A"}, {"B"}, {"C", "FloorPlan01", 900, 500}}, planXml("FloorPlan01", QSize(1000, 600)));
        waitForImage();
        canvas()->setFloorplanZoomLevel(2); // one screen pixel per image pixel
        canvas()->setFloorplanScroll(0, 0);
        canvas()->rebuildMarkers();
        std::unique_ptr<QMimeData> mime(nodeDrag({"A", "B", "C"}));
        QVERIFY(dropOn(canvas(), mime.get(), QPoint(100, 200)));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->text(0), QStringLiteral("Place Nodes on Map"));
        // The first node lands at the drop point and each further one 30 px to the right, in the
        // order of the drag: x 100, 130, 160 at the same height. C moves there from 900, 500.
        const QList<QPair<QString, QPoint>> expected{{"A", {100, 200}}, {"B", {130, 200}}, {"C", {160, 200}}};
        for (const auto &[id, at] : expected) {
            HlvConfigPanoramaFloorplanCoordinates *c = coordinates(id, "FloorPlan01");
            QVERIFY2(c, qPrintable(id));
            QCOMPARE(QPoint(c->x(), c->y()), at);
        }
        // C was on the plan already: moved, not placed twice.
        QCOMPARE(project()->nodeById("C")->config()->userdata()->floorplanCoordinatesList().size(), 1);
        FhTest::saveScreenshot(m_dock.get(), QStringLiteral("maps-dock-floorplan"));
        // A single undo has to take back both kinds of change: the new placements of A and B
        // disappear, while C returns to its former position.
        stack()->undo();
        QVERIFY(!coordinates("A", "FloorPlan01"));
        QVERIFY(!coordinates("B", "FloorPlan01"));
        QCOMPARE(QPoint(coordinates("C", "FloorPlan01")->x(), coordinates("C", "FloorPlan01")->y()), QPoint(900, 500));
    }

    void keysMoveAndRemoveTheActiveMarker_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("x");
        // Keys count in screen pixels. Level 1 shows the plan at a quarter, so the 10 px of a
        // Shift step are 40 image pixels and 500 becomes 540; at level 3, zoom 1, a plain step of
        // 1 px gives 501.
        QTest::newRow("shift-right-at-zoom-quarter-moves-40") << 1 << true << 540;
        QTest::newRow("right-at-zoom-one-moves-1") << 3 << false << 501;
    }
    void keysMoveAndRemoveTheActiveMarker()
    {
        QFETCH(int, level);
        QFETCH(bool, shift);
        QFETCH(int, x);
        openTour({{"A", "FloorPlan01", 500, 300}}, planXml("FloorPlan01", QSize(2000, 1000)));
        waitForImage();
        canvas()->setFloorplanZoomLevel(level);
        canvas()->rebuildMarkers();
        // Makes the marker of the current node the active one, which is the marker the keys work
        // on. A is the first node of the tour and so already current.
        canvas()->syncActiveMarker();
        QVERIFY(canvas()->activeMarker());
        QTest::keyClick(canvas(), Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(coordinates("A", "FloorPlan01")->x(), x);
        QTest::keyClick(canvas(), Qt::Key_Delete);
        QVERIFY(!coordinates("A", "FloorPlan01"));
        // Moving and deleting are separate steps, so one undo brings the marker back without
        // undoing the move before it.
        stack()->undo();
        QVERIFY(coordinates("A", "FloorPlan01"));
    }

    void contextMenuOfAMarker_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("inactive-on-plain-plan") << false << "" << QStringList{"Remove Node from Map"};
        QTest::newRow("active-on-geolocated-plan")
            << true << "<floorplanlatitude>48.2</floorplanlatitude><floorplanlongitude>16.37</floorplanlongitude>"
            << QStringList{"GPS from Map", "Activate Link Mode", "Remove Node from Map"};
    }
    void contextMenuOfAMarker()
    {
        QFETCH(bool, active);
        QFETCH(QString, extra);
        QFETCH(QStringList, entries);
        // B stands first and becomes the current node, so the marker of A is inactive until the
        // test activates it. That is what separates the two rows.
        openTour({{"B"}, {"A", "FloorPlan01", 200, 150}}, planXml("FloorPlan01", QSize(400, 300), extra));
        waitForImage();
        canvas()->setFloorplanZoomLevel(2);
        canvas()->setFloorplanScroll(0, 0);
        canvas()->rebuildMarkers();
        if (active)
            canvas()->setActiveMarker(canvas()->markerByNodeId("A"));
        QStringList shown;
        // The menu runs its own event loop, so the handler has to collect the entries and close it
        // from inside. It chooses the removal by its text and confirms with Return, because the
        // position of the entry differs between the rows.
        auto watch = FhTest::onNextModal([&shown](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    shown << action->text();
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String("Remove Node from Map"))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // At zoom 2 the node at 200, 150 stands at 400, 300 on the canvas. The menu is asked for
        // above that point, on the marker's body: 12 px up for an inactive marker and 26 px for an
        // active one.
        canvas()->showContextMenu(QPoint(400, 300 - (active ? 26 : 12)));
        QVERIFY(watch.fired());
        QCOMPARE(shown, entries);
        QVERIFY(!coordinates("A", "FloorPlan01"));
        QCOMPARE(stack()->count(), 1);
    }

    void droppedImageFileBecomesAFloorPlan()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The capital suffix checks that the kind of file is recognised without regard to case.
        // The text file dropped along with it must be passed over and not stop the image from
        // being added.
        const QString png = m_temp->path() + QStringLiteral("/Second.PNG");
        QVERIFY(image.save(png, "PNG"));
        QFile text(m_temp->path() + QStringLiteral("/notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image");
        text.close();
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(text.fileName())});
        std::unique_ptr<QMimeData> owner(mime);
        QSignalSpy added(canvas(), &FloorplanWidget::floorplanAdded);
        QVERIFY(dropOn(canvas(), mime, QPoint(100, 100)));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).toString(), png);
        QVERIFY(project()->floorplanById("FloorPlan02"));
        QCOMPARE(stack()->count(), 1);
        QTRY_COMPARE(m_dock->activeMapId(), QStringLiteral("FloorPlan02"));
    }

    void addressesAreLeftOutOfNewFloorPlans_data()
    {
        // The entries of the dropped text/uri-list; %PNG% is a local image's file URL.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("added"); // false: the drag is refused
        QTest::newRow("web-address-refused") << QStringList{"https://example.org/plan.png"} << false;
        QTest::newRow("file-without-path-refused") << QStringList{"file:"} << false;
        QTest::newRow("address-before-image-left-out")
            << QStringList{"https://example.org/plan.png", "%PNG%"} << true;
    }

    void addressesAreLeftOutOfNewFloorPlans()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, added);
        openTour({{"A"}}, planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString png = m_temp->path() + QStringLiteral("/Keller Zürich.png");
        QVERIFY(image.save(png, "PNG"));
        // The path has a space and an umlaut, so the entry in the list holds percent signs in
        // their place. The signal must deliver the plain local path again, which the comparison
        // with png checks.
        for (QString &entry : entries)
            entry.replace("%PNG%", QUrl::fromLocalFile(png).toString(QUrl::FullyEncoded));
        const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);
        QSignalSpy plans(canvas(), &FloorplanWidget::floorplanAdded);
        const FhTest::DropOutcome outcome = FhTest::dragAndDrop(canvas(), *mime, QPoint(100, 100));
        QCOMPARE(outcome.entered, added);
        QCOMPARE(plans.count(), added ? 1 : 0);
        if (added)
            QCOMPARE(plans.at(0).at(0).toString(), png);
        // A refused drag leaves no step behind, while the mixed list gives exactly one: the
        // address neither becomes a plan nor prevents the image after it.
        QCOMPARE(stack()->count(), added ? 1 : 0);
    }

    void dragsAreRefusedWhileMeasuring()
    {
        openTour({{"A"}}, planXml("FloorPlan01", QSize(1000, 600)));
        waitForImage();
        m_dock->setMapMeasureMode();
        std::unique_ptr<QMimeData> mime(nodeDrag({"A"}));
        // The canvas refuses the enter event while a tool is on, so the node cannot be placed in
        // the middle of a measurement.
        QVERIFY(!dropOn(canvas(), mime.get(), QPoint(100, 100)));
        QCOMPARE(stack()->count(), 0);
    }

    void placingOnAGeolocatedPlan_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<bool>("autoPlace");
        QTest::addColumn<bool>("macro");
        QTest::newRow("without-gps-takes-it-from-the-plan") << "" << true << true;
        QTest::newRow("with-gps-keeps-it") << "47.00000000" << false << true;
    }
    void placingOnAGeolocatedPlan()
    {
        QFETCH(QString, lat);
        QFETCH(bool, autoPlace);
        QFETCH(bool, macro);
        Node node("A", "", 0, 0, lat, lat.isEmpty() ? QString() : QStringLiteral("15.00000000"));
        openTour({node}, planXml("FloorPlan01", QSize(1000, 600),
                                 "<floorplanlatitude>48.2</floorplanlatitude><floorplanlongitude>16.37"
                                 "</floorplanlongitude><floorplanscale>50</floorplanscale>"));
        waitForImage();
        canvas()->setFloorplanZoomLevel(2);
        canvas()->setFloorplanScroll(0, 0);
        std::unique_ptr<QMimeData> mime(nodeDrag({"A"}));
        QVERIFY(dropOn(canvas(), mime.get(), QPoint(300, 200)));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->text(0), QStringLiteral("Place Node on Map"));
        // On a plan with a geographic position the placement is a step with child commands in both
        // rows, and still one entry for the user to undo. Compare the plain plan in the next test,
        // whose step has no children.
        QVERIFY(macro == (stack()->command(0)->childCount() > 0));
        HlvConfigPanoramaFloorplanCoordinates *c = coordinates("A", "FloorPlan01");
        QVERIFY(c);
        QCOMPARE(QPoint(c->x(), c->y()), QPoint(300, 200));
        // A node that takes its position from the plan is marked as placed automatically; one that
        // brought its own GPS position is not, and its texts stay as they were.
        QCOMPARE(bool(c->autoPlace()), autoPlace);
        // The plan is only 50 m wide and lies at 48.2, so a latitude above 48 can only have come
        // from the plan; the node had none.
        if (lat.isEmpty())
            QVERIFY(latitude("A").toDouble() > 48.0);
        else
            QCOMPARE(latitude("A"), lat);
        stack()->undo();
        QVERIFY(!coordinates("A", "FloorPlan01"));
        QCOMPARE(latitude("A"), lat);
    }

    void placingOnAPlanWithoutGeoReferenceIsOneCommand()
    {
        // The latitude x is no number, so the plan has no usable position although both texts are
        // filled. It must behave like a plain plan: the node is placed and gets no GPS position.
        openTour({{"A"}}, planXml("FloorPlan01", QSize(1000, 600), "<floorplanlatitude>x</floorplanlatitude>"
                                                                  "<floorplanlongitude>16</floorplanlongitude>"));
        waitForImage();
        std::unique_ptr<QMimeData> mime(nodeDrag({"A"}));
        QVERIFY(dropOn(canvas(), mime.get(), QPoint(300, 200)));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->command(0)->childCount(), 0);
        QVERIFY(latitude("A").isEmpty());
    }

    void movedBoxMovesEveryMarkerInOneMacro()
    {
        openTour({{"A", "FloorPlan01", 100, 100}, {"B", "FloorPlan01", 150, 120}, {"C", "FloorPlan01", 300, 250}},
                 planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        canvas()->setFloorplanZoomLevel(2);
        canvas()->setFloorplanScroll(0, 0);
        QCOMPARE(canvas()->floorplanZoom(), 2.0);
        canvas()->rebuildMarkers();
        project()->nodeById("A")->setSelected(true);
        project()->nodeById("B")->setSelected(true);
        canvas()->setFocus();
        // Holding Control shows the box around the selected markers. It is sent to the dock, and
        // the release further down ends the edit and hides the box.
        sendKey(m_dock.get(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(canvas()->selectionBoxShown());
        const QRectF box = canvas()->selectionBox();
        // The box spans the marker points at zoom 2: A at 100, 100 gives 200, 200 and B at 150,
        // 120 gives 300, 240. C is not selected and stays outside.
        QCOMPARE(box, QRectF(QPointF(200, 200), QPointF(300, 240)));
        const QPoint inside = box.center().toPoint() + QPoint(40, 0); // away from the turning ring
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::ControlModifier, inside);
        QTest::mouseMove(canvas(), inside + QPoint(20, 0));
        QTest::mouseMove(canvas(), inside + QPoint(40, 0));
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::ControlModifier, inside + QPoint(40, 0));
        sendKey(m_dock.get(), QEvent::KeyRelease, Qt::Key_Control);
        QVERIFY(!canvas()->selectionBoxShown());
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->text(0), QStringLiteral("Move Nodes on Floorplan"));
        // The drag covers 40 screen pixels, which at zoom 2 are 20 image pixels: 100 becomes 120
        // and 150 becomes 170. C keeps its 300.
        QCOMPARE(coordinates("A", "FloorPlan01")->x(), 120);
        QCOMPARE(coordinates("B", "FloorPlan01")->x(), 170);
        QCOMPARE(coordinates("C", "FloorPlan01")->x(), 300);
        stack()->undo();
        QCOMPARE(coordinates("A", "FloorPlan01")->x(), 100);
        QCOMPARE(coordinates("B", "FloorPlan01")->x(), 150);
    }

    void turnedBoxTurnsNorthAndHotspots()
    {
        openTour({{"A", "FloorPlan01", 100, 100}, {"B", "FloorPlan01", 150, 120}, {"C", "FloorPlan01", 300, 250}},
                 planXml("FloorPlan01", QSize(400, 300)));
        FhPanoramaNodeSPtr a = project()->nodeById("A");
        // Two links from A, both at pan 50: one to B, which is turned along with A, and one to C,
        // which stays. The order matters for the list of pans compared below.
        for (const char *target : {"{B}", "{C}"}) {
            auto *hotspot = new FhPanoramaElementPointHotspot;
            hotspot->setUrl(QString::fromLatin1(target), project().data());
            hotspot->setLinkType(HotspotLinkNode);
            hotspot->setPan(50);
            m_controller->slotCreatePanoramaElement(a, QStringLiteral("Add"), hotspot);
        }
        // Creating the hotspots pushes commands of its own; without this the count below would not
        // be 1.
        m_controller->clearUndoStack();
        waitForImage();
        canvas()->setFloorplanZoomLevel(2);
        canvas()->setFloorplanScroll(0, 0);
        canvas()->rebuildMarkers();
        a->setSelected(true);
        project()->nodeById("B")->setSelected(true);
        sendKey(m_dock.get(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        // A press 21 px from the box's centre meets the turning ring, while the 40 px used in the
        // moving test lie beyond it and drag the box.
        const QPoint ring = canvas()->selectionBox().center().toPoint() + QPoint(21, 0);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::ControlModifier, ring);
        QTest::mouseMove(canvas(), ring + QPoint(0, -10));
        QTest::mouseMove(canvas(), ring + QPoint(0, -20));
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::ControlModifier, ring + QPoint(0, -20));
        sendKey(m_dock.get(), QEvent::KeyRelease, Qt::Key_Control);
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->text(0), QStringLiteral("Move Nodes on Floorplan"));
        // Dragging 20 px along the ring turns by 10 degrees, half a degree per pixel. The north of
        // both selected nodes follows, and C keeps 0.
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(a->config()->viewingparameter()), 10.0);
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(project()->nodeById("B")->config()->viewingparameter()), 10.0);
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(project()->nodeById("C")->config()->viewingparameter()), 0.0);
        QList<double> pans;
        for (FhPanoramaElement *element : a->elements())
            if (auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element))
                pans << hotspot->pan();
        // The selected target turns twice as far: both ends of that link turned.
        QCOMPARE(pans, (QList<double>{30, 40}));
        // Turning the box also moves the markers around its centre, so positions, north and
        // hotspots all belong to the one step that the undo takes back.
        QVERIFY(coordinates("A", "FloorPlan01")->x() != 100);
        stack()->undo();
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(a->config()->viewingparameter()), 0.0);
        QCOMPARE(coordinates("A", "FloorPlan01")->x(), 100);
    }

    void rubberBandSelectsTheCoveredMarkers()
    {
        openTour({{"A", "FloorPlan01", 100, 100}, {"B", "FloorPlan01", 150, 120}, {"C", "FloorPlan01", 300, 250}},
                 planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        canvas()->setFloorplanZoomLevel(2);
        canvas()->setFloorplanScroll(0, 0);
        canvas()->rebuildMarkers();
        project()->nodeById("C")->setSelected(true);
        // At zoom 2 the markers stand at 200, 200 for A, 300, 240 for B and 600, 500 for C. The
        // band from 150, 150 to 320, 260 covers the first two. The press alone already clears the
        // earlier selection.
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 150));
        QVERIFY(!project()->nodeById("C")->isSelected());
        QTest::mouseMove(canvas(), QPoint(250, 220));
        QTest::mouseMove(canvas(), QPoint(320, 260));
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(320, 260));
        QVERIFY(project()->nodeById("A")->isSelected());
        QVERIFY(project()->nodeById("B")->isSelected());
        QVERIFY(!project()->nodeById("C")->isSelected());
        QCOMPARE(project()->currentNode()->nodeId(), QStringLiteral("A"));
        // Selecting is not an edit of the project, so it leaves no step to undo.
        QCOMPARE(stack()->count(), 0);
    }

    void linkingBothWaysIsOneStep()
    {
        openTour({{"A", "FloorPlan01", 100, 100}, {"B", "FloorPlan01", 300, 200}},
                 planXml("FloorPlan01", QSize(400, 300)));
        waitForImage();
        canvas()->rebuildMarkers();
        // The signal is sent directly, as the canvas does at the end of a link gesture; the test
        // is about what the dock makes of it. Link both ways is on by default, so one signal
        // creates two hotspots in one step.
        emit canvas()->markersLinked(canvas()->markerByNodeId("A"), canvas()->markerByNodeId("B"),
                                     FloorplanItemType::Floorplan);
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->text(0), QStringLiteral("Link Nodes"));
        const QString xml = project()->projectToString();
        QVERIFY(xml.contains("<url>{B}</url>"));
        QVERIFY(xml.contains("<url>{A}</url>"));
        // Linking again does nothing.
        emit canvas()->markersLinked(canvas()->markerByNodeId("A"), canvas()->markerByNodeId("B"),
                                     FloorplanItemType::Floorplan);
        QCOMPARE(stack()->count(), 1);
        emit canvas()->markersUnlinked(canvas()->markerByNodeId("A"), canvas()->markerByNodeId("B"));
        QCOMPARE(stack()->text(1), QStringLiteral("Unlink Nodes"));
        // Unlinking takes away both directions, not just the one from the first marker: no node
        // address may be left in the project.
        QVERIFY(!project()->projectToString().contains("<url>{"));
    }

    // ---- address search -----------------------------------------------------------

    void addressSearch_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QPointF>("result");
        QTest::addColumn<QString>("warning");
        const QByteArray ok = "<GeocodeResponse><status>OK</status><result><formatted_address>Ring 1, Wien"
                              "</formatted_address><geometry><location><lat>48.2</lat><lng>16.37</lng></location>"
                              "</geometry></result></GeocodeResponse>";
        QTest::newRow("found-centres-and-flags") << ok << QPointF(48.2, 16.37) << "";
        // The position 0, 0 is also the value for no result, so an answer with it is treated as
        // nothing found, without a warning and without moving the map.
        QTest::newRow("result-at-0-0-counts-as-none")
            << QByteArray("<GeocodeResponse><status>OK</status><result><geometry><location><lat>0</lat><lng>0</lng>"
                          "</location></geometry></result></GeocodeResponse>")
            << QPointF(0, 0) << "";
        QTest::newRow("zero-results-warns") << QByteArray("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>")
                                           << QPointF(0, 0) << "Address not found";
        QTest::newRow("denied-warns") << QByteArray("<GeocodeResponse><status>REQUEST_DENIED</status></GeocodeResponse>")
                                     << QPointF(0, 0) << "Request denied";
        QTest::newRow("other-status-shows-nothing")
            << QByteArray("<GeocodeResponse><status>OVER_QUERY_LIMIT</status></GeocodeResponse>") << QPointF(0, 0) << "";
    }
    void addressSearch()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QPointF, result);
        QFETCH(QString, warning);
        TileServer geocoder;
        // The request carries a query, but the answer is stored under the bare path: the server
        // looks for the full target first and then for the part before the question mark.
        geocoder.answer(QStringLiteral("/maps/api/geocode/xml"), TileServer::Answer{200, answer, "text/xml"});
        QSettings().setValue(QStringLiteral("maps/geocodinghost"), geocoder.base());
        // The key contains an ampersand on purpose. If it were put into the address unencoded, it
        // would end the value there and split the query into an extra item.
        QSettings().setValue(QStringLiteral("general/google_api_key"), QStringLiteral("k&y"));
        openTour({{"A"}}, webMapXml("Map01"));
        QVERIFY(m_dock->addressPanel()->isVisible());
        // An empty field sends nothing.
        QTest::keyClick(m_dock->addressEdit(), Qt::Key_Return);
        QTest::qWait(100);
        QCOMPARE(geocoder.paths.size(), 0);

        // Each special character would damage the address if sent as it is: & starts a new item, #
        // cuts the rest off, and + may be read as a space. The text must come back unchanged from
        // the decoded query.
        const QString typed = QStringLiteral("Main St & 5th #2 + 1/2");
        m_dock->addressEdit()->setText(typed);
        QTest::keyClick(m_dock->addressEdit(), Qt::Key_Return);
        QTRY_COMPARE(geocoder.paths.size(), 1);
        const QUrl asked(geocoder.base() + geocoder.paths.first());
        QCOMPARE(asked.path(), QStringLiteral("/maps/api/geocode/xml"));
        const QUrlQuery query(asked);
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first;
        QCOMPARE(keys.mid(0, 4), (QStringList{"key", "address", "bounds", "sensor"}));
        QCOMPARE(query.queryItemValue("address", QUrl::FullyDecoded), typed);
        QCOMPARE(query.queryItemValue("key", QUrl::FullyDecoded), QStringLiteral("k&y"));
        QCOMPARE(query.queryItemValue("sensor"), QStringLiteral("false"));
        QVERIFY(query.queryItemValue("bounds", QUrl::FullyDecoded).contains('|'));
        // The reply may already be gone or just be finished; either means the network part is
        // over. The short wait after it lets the dock handle the answer before the result is
        // compared.
        QTRY_VERIFY(!m_dock->addressReply() || m_dock->addressReply()->isFinished());
        QTest::qWait(50);
        QCOMPARE(canvas()->searchResult(), result);
        // A found address moves the map to zoom 15 with the result near its centre and shows the
        // formatted address as the label. In the rows without a result these values are not looked
        // at.
        if (!result.isNull()) {
            QCOMPARE(canvas()->webZoom(), 15);
            QCOMPARE(canvas()->searchLabel, QStringLiteral("Ring 1, Wien"));
            const QPointF centre = MapGeometry::worldToLatLng(canvas()->webCenter().x(), canvas()->webCenter().y(), 15);
            QVERIFY(std::abs(centre.x() - 48.2) < 0.01);
        }
        // The tile server is refused in these tests; only the search's own boxes count.
        const QStringList searchTitles{"Address not found", "Request denied", "Unknown error", "Network error"};
        QStringList titles;
        for (const FhAsker::Request &r : FhAsker::recorded())
            if (searchTitles.contains(r.title))
                titles << r.title;
        QCOMPARE(titles, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    void boundsOfTheVisibleMap_data()
    {
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<QString>("bounds");
        // At zoom 2 the world is 1024 px wide. Around 512, a 400 x 300 view covers x 312 to 712
        // and y 362 to 662; 312 / 1024 * 360 - 180 is -70.3125. The text lists south, west, then
        // north, east.
        QTest::newRow("zoom-2-400x300-at-512") << 512 << 512 << "-46.558860,-70.312500|46.558860,70.312500";
        // Around 100, 100 the view would begin at -100, -50. It is moved to 0, 0 and keeps its
        // size, so its right edge is at 400, which is 400 / 1024 * 360 - 180 = -39.375, and not at
        // 300.
        QTest::newRow("top-left-corner") << 100 << 100 << "59.534318,-180.000000|85.051129,-39.375000";
    }
    void boundsOfTheVisibleMap()
    {
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(QString, bounds);
        QCOMPARE(DockWidgetFloorplan::boundsText(cx, cy, 2, 400, 300), bounds);
    }
};

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application, so the test object and any widget it still holds are
    // destroyed before it. The result of qExec becomes the exit code, which is not zero when a
    // test fails.
    tst_DockWidgetFloorplan test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dockwidgetfloorplan.moc"

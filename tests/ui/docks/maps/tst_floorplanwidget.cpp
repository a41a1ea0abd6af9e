// The map canvas as a user meets it: the real widget on a real project and
// controller, shown offscreen. A floor plan image made by the test and an
// OpenStreetMap-style web map whose tiles come from a stand-in server on
// 127.0.0.1; grabbed pixels show the image, tiles, pins and radar; QTest
// presses, drags, clicks and wheel turns produce the canvas's signals, and
// the controller's link and placement slots land in the undo stack and
// the project XML.

#include "fhmapedits.h"
#include "floorplanwidget.h"
#include "mapsfixture.h"
#include "uitestsupport.h"

#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramaprojectfilter.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "tilesmanager.h"

#include <QPixmapCache>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace MapsFixture;

namespace {
// Stands in for the panorama image backend: it reports each node as null and not loaded and hands
// out an empty panorama pointer, so the map tests need no panorama images on disk.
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

// The three colours differ from each other by more than the 12 per channel that near() allows, so
// one grabbed pixel tells left half, right half and tile apart.
const QColor planLeft(230, 140, 40);   // the plan image: orange left half
const QColor planRight(40, 170, 160);  // teal right half
const QColor tileColour(200, 60, 200); // every tile of the stand-in server

// A node to be put on the test plan. x and y are image pixels of the 1000 x 500 plan, not screen
// pixels, and each entry of hotspotUrls becomes the url of one point hotspot, taken as it stands
// ("{B}" points to node B).
struct Placed
{
    QString id;
    int x;
    int y;
    QStringList hotspotUrls;
};

QString nodeBody(const Placed &n, const QString &planId)
{
    // The two strings go in through one arg() call, which fills %1 (used twice) and %2 together,
    // so a percent sign in an id is not taken for a place marker. The numbers then fill %3 and %4
    // in turn. autoplace 0 makes the stored x and y count.
    QString body = QStringLiteral("<id>%1</id><userdata><title>%1</title><floorplancoordinates><floorplanid>%2"
                                  "</floorplanid><x>%3</x><y>%4</y><autoplace>0</autoplace></floorplancoordinates>"
                                  "</userdata>")
                       .arg(n.id, planId)
                       .arg(n.x)
                       .arg(n.y);
    // Hotspots are numbered from Point1, so two with the same url still have different ids. A node
    // without hotspots gets no hotspots element at all.
    int i = 0;
    QString hotspots;
    for (const QString &url : n.hotspotUrls)
        hotspots += QStringLiteral("<hotspot><type>point</type><id>Point%1</id><url>%2</url><linktype>node</linktype>"
                                   "</hotspot>")
                        .arg(++i)
                        .arg(url);
    return hotspots.isEmpty() ? body : body + QStringLiteral("<hotspots>%1</hotspots>").arg(hotspots);
}

QString geoNodeBody(const QString &id, double lat, double lng)
{
    // Eight fixed decimals keep the position to about a millimetre of latitude (0.00000001 degrees
    // x 111 km), so that rounding in the XML does not move a marker at zoom 19.
    return QStringLiteral("<id>%1</id><userdata><title>%1</title><latitude>%2</latitude><longitude>%3</longitude>"
                          "</userdata>")
        .arg(id)
        .arg(lat, 0, 'f', 8)
        .arg(lng, 0, 'f', 8);
}

// Wraps the node bodies in a tour and puts the maps into a separate panorama with the id "master"
// after it. maps may be empty, as in the tests that show a built-in background instead of a map of
// the project.
QString tourXml(const QStringList &bodies, const QString &maps)
{
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (const QString &b : bodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(b);
    return xml + QStringLiteral("</tour><panorama><id>master</id><floorplans>%1</floorplans></panorama></halvoraconfig>")
                     .arg(maps);
}

// Compares channel by channel and ignores alpha: for a red of 230 and the default tolerance, 218
// to 242 pass. Pin heads and blended areas are checked with a wider tolerance than flat colours.
bool near(QRgb pixel, const QColor &colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// A delta of 120 is one notch of a usual wheel; positive values zoom in here, negative ones out.
// sendEvent returns after the widget has handled the event, so callers can check the zoom on the
// next line.
void sendWheel(QWidget *w, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}
} // namespace

// Each test, and each row of a data-driven test, gets a new temporary directory and controller
// from init(). It then loads a project and opens a canvas through openFloorplan() or showCanvas(),
// acts on it, and compares signals, pixels or project data. The canvas works on the controller's
// project, so m_canvas is declared after m_controller and would also be destroyed before it.
class tst_FloorplanWidget : public QObject
{
    Q_OBJECT

    FhTest::IsolatedSettings m_settings;
    // Registered by address in initTestCase(), so it has to live as long as the test object.
    NoImages m_images;
    std::unique_ptr<PrivateTemp> m_temp;
    QSharedPointer<FhPanoProjectController> m_controller;
    std::unique_ptr<FloorplanWidget> m_canvas;
    // Path of the plan image written last; the missing-image test deletes this file and looks for
    // its name in the warning.
    QString m_planFile;

    // Reads through m_controller, so it can be used only between init() and cleanup().
    HlvPanoramaProjectSPtr project() const { return m_controller->project(); }

    // A 1000 x 500 plan: at 800 x 600 it fits at level 1 (zoom 0.5, 500 x 250 on screen).
    void openFloorplan(const QList<Placed> &nodes, const QString &extraPlan = QString(), QSize size = QSize(800, 600))
    {
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(planLeft);
        // The temporary painter ends with this statement, so nothing is painting on the image when
        // it is saved.
        QPainter(&image).fillRect(500, 0, 500, 500, planRight);
        m_planFile = m_temp->path() + QStringLiteral("/plan.png");
        QVERIFY(image.save(m_planFile));
        QStringList bodies;
        for (const Placed &n : nodes)
            bodies << nodeBody(n, QStringLiteral("FloorPlan01"));
        const QString plan = QStringLiteral("<floorplan><id>FloorPlan01</id><type>file</type><floorplanfilename>%1"
                                            "</floorplanfilename>%2</floorplan>")
                                 .arg(m_planFile, extraPlan);
        // A return value of 0 means that the project was loaded. As with the other checks in these
        // helpers, a failure leaves openFloorplan() but not the test that called it.
        QCOMPARE(project()->loadProjectXml(tourXml(bodies, plan), FhProgressSPtr()), 0);
        // Starts the undo count at zero, so a later count of 1 stands for the one edit made by the
        // test.
        m_controller->clearUndoStack();
        // The map pointer is fetched after loading, because the item belongs to the project just
        // read.
        showCanvas(project()->floorplanById(QStringLiteral("FloorPlan01")), QString(), size);
    }

    // Replaces the canvas of an earlier call, so signal spies and connections must be made after
    // it. With a null map the backgroundKey picks a built-in web background. The size is set
    // before the map is selected, since the fitted zoom depends on it.
    void showCanvas(HlvConfigPanoramaFloorplanItem *map, const QString &backgroundKey = QString(),
                    QSize size = QSize(800, 600))
    {
        m_canvas = std::make_unique<FloorplanWidget>(m_controller);
        m_canvas->resize(size);
        m_canvas->applyTourFilter();
        m_canvas->selectMap(map, false, backgroundKey);
        m_canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_canvas.get()));
    }

    // Widget point of a floor-plan image point at the fitted zoom.
    QPoint onScreen(double x, double y) const
    {
        // int() cuts off the fraction. At 800 x 600 the plan lies in the top left corner at zoom
        // 0.5, so image point (300, 300) becomes (150, 150) and the plan covers x 0 to 500 and y 0
        // to 250.
        const QPointF p = m_canvas->imageToWidget(QPointF(x, y));
        return QPoint(int(p.x()), int(p.y()));
    }

    QImage grab()
    {
        // One fixed pixel format, so pixel() gives plain RGB values that near() can compare.
        return m_canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void waitForPlanPixels()
    {
        // Grabs anew on each try, until the plan has been painted. Image point (10, 490) is near
        // the lower left corner, at (5, 245) on an 800 x 600 canvas, away from the markers of
        // these tests.
        QTRY_VERIFY_WITH_TIMEOUT(near(grab().pixel(onScreen(10, 490)), planLeft), 5000);
    }

private slots:
    void initTestCase()
    {
        // The built-in background sends this version in its user agent, which
        // builtInBackgroundOpensOnTheWorld() compares with "Halvora 7.0.7".
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
        initEnumTables();
        FhPanoramaImageBackend::setInstance(&m_images);
    }
    void init()
    {
        // Tests write label, filter and radar settings; without this they would carry over into
        // the next one.
        m_settings.clear();
        // A new directory also means an empty tile cache on disk, so tiles fetched by one test
        // cannot paint the next.
        m_temp = std::make_unique<PrivateTemp>();
        FhAsker::setHandler({});
        FhAsker::clearRecorded();
        m_controller.reset(new FhPanoProjectController);
        // The pixmap cache is shared by the whole process and would otherwise keep images of the
        // test before.
        QPixmapCache::clear();
        // No test reaches a real tile server: unless it names its own, tiles are refused.
        pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
    }
    void cleanup()
    {
        // The canvas goes first because it uses the controller and its project. The directory goes
        // last, since the plan image and the cached tiles lie in it.
        m_canvas.reset();
        m_controller.reset();
        MapTileConfig::setSource({});
        m_temp.reset();
    }

    void linksFollowHotspots_data()
    {
        QTest::addColumn<QStringList>("urlsOfA");
        QTest::addColumn<QStringList>("urlsOfB");
        QTest::addColumn<QStringList>("links");
        // Expected links are written source>target. A link needs the braces around the id and a
        // marker for the target on this plan, and there is one link for each direction between two
        // nodes, however many hotspots point the same way.
        QTest::newRow("braced-id-links") << QStringList{"{B}"} << QStringList() << QStringList{"A>B"};
        QTest::newRow("bare-id-does-not-link") << QStringList{"B"} << QStringList() << QStringList();
        QTest::newRow("two-hotspots-one-link") << QStringList{"{B}", "{B}"} << QStringList() << QStringList{"A>B"};
        QTest::newRow("both-ways-two-links") << QStringList{"{B}"} << QStringList{"{A}"} << QStringList{"A>B", "B>A"};
        QTest::newRow("target-not-on-this-plan") << QStringList{"{Z}"} << QStringList() << QStringList();
    }
    void linksFollowHotspots()
    {
        QFETCH(QStringList, urlsOfA);
        QFETCH(QStringList, urlsOfB);
        QFETCH(QStringList, links);
        openFloorplan({{"A", 200, 100, urlsOfA}, {"B", 800, 400, urlsOfB}});
        // Called directly, so the test need not wait for the canvas to notice the new project.
        m_canvas->rebuildMarkers();
        QCOMPARE(m_canvas->markers().size(), 2);
        QStringList found;
        for (const LinkItemSPtr &l : m_canvas->links())
            found << l->source->nodeId + ">" + l->target->nodeId;
        // Compares the order as well: A's link comes before B's.
        QCOMPARE(found, links);
        if (links.size() == 2)
            QCOMPARE(m_canvas->reverseLink(m_canvas->links().first()), m_canvas->links().last());
    }

    void deletedHotspotKeepsLinkOnTheRemainingOne()
    {
        openFloorplan({{"A", 200, 100, {"{B}", "{B}"}}, {"B", 800, 400, {}}});
        m_canvas->rebuildMarkers();
        // value(0) gives a null link if the list is empty, so the next check fails cleanly instead
        // of reading past the end.
        const LinkItemSPtr link = m_canvas->links().value(0);
        QVERIFY(link);
        FhPanoramaNodeSPtr a = project()->nodeById("A");
        auto *first = qobject_cast<FhPanoramaElementPointHotspot *>(a->elements().value(0));
        QVERIFY(first && link->hotspot == first);
        // Taken out of the node's list before it is deleted, so that rebuildLinks() does not walk
        // over a dangling pointer.
        a->elements().removeAll(first);
        delete first;
        m_canvas->rebuildLinks();
        QCOMPARE(m_canvas->links().size(), 1);
        QCOMPARE(m_canvas->links().first(), link); // the same record, now on the second hotspot
        // With the first hotspot gone, element 0 is the former second one, and the link must have
        // moved to it.
        QCOMPARE(link->hotspot.data(), qobject_cast<FhPanoramaElementPointHotspot *>(a->elements().value(0)));
    }

    void removedNodeDropsActiveMarkerAndLinkMode()
    {
        openFloorplan({{"A", 200, 100, {"{B}"}}, {"B", 800, 400, {}}});
        project()->setCurrentNodeById("A");
        // The marker becomes active some time after the current node is set, so the test lets
        // events run until it is there.
        QTRY_VERIFY(m_canvas->activeMarker());
        m_canvas->setToolMode(MapToolMode::Link);
        // Set up after A became active, so the single signal expected below is the one for losing
        // the marker.
        QSignalSpy active(m_canvas.get(), &FloorplanWidget::activeMarkerChanged);
        QVERIFY(project()->removeNode(project()->nodeById("A"), true));
        m_canvas->rebuildMarkers();
        QCOMPARE(active.count(), 1);
        // The signal carries a null marker, which receivers must be able to take.
        QVERIFY(!active.at(0).at(0).value<MarkerItemSPtr>());
        // Link mode needs an active marker as its source, so it ends together with that marker.
        QCOMPARE(m_canvas->toolMode(), MapToolMode::None);
        QCOMPARE(m_canvas->markers().size(), 1);
        QVERIFY(m_canvas->links().isEmpty());
    }

    // The checked labels fit a run of 26 capitals, 26 small letters and 10 digits: n0 is A, n26 is
    // a, n61 is 0 as the last digit, and n62 starts again with A. Labels are therefore not unique
    // beyond 62 nodes.
    void labelsWrapAfterSixtyTwo()
    {
        QSettings().setValue("tourbrowser/maplabels", true);
        QList<Placed> nodes;
        // The last node stands at x = 10 + 62 * 15 = 940, still inside the 1000 pixel wide image.
        for (int i = 0; i < 63; ++i)
            nodes << Placed{QStringLiteral("n%1").arg(i), 10 + i * 15, 250, {}};
        openFloorplan(nodes);
        // The flag only asks for new labels; they are made later, which is why the next line
        // waits. Further down updateNodeLabels() is called directly and can be checked at once.
        m_canvas->labelsDirty = true;
        QTRY_COMPARE(m_canvas->mapLabel("n62"), QStringLiteral("A"));
        QCOMPARE(m_canvas->mapLabel("n0"), QStringLiteral("A"));
        QCOMPARE(m_canvas->mapLabel("n26"), QStringLiteral("a"));
        QCOMPARE(m_canvas->mapLabel("n61"), QStringLiteral("0"));
        QSettings().setValue("tourbrowser/maplabels", false);
        m_canvas->updateNodeLabels();
        // With the setting off, the label is an empty string, not the old letter.
        QCOMPARE(m_canvas->mapLabel("n0"), QString());
    }

    void floorplanShowsImagePinsAndRadar()
    {
        // Pure green is chosen because it shows clearly in the green channel over the orange half.
        // It is set before the canvas is created.
        QSettings().setValue("floorplaneditor/radarcolor", "#00ff00");
        openFloorplan({{"A", 300, 300, {"{B}"}}, {"B", 800, 200, {"{A}"}}});
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        QCOMPARE(m_canvas->floorplanZoomLevel(), 1);
        QCOMPARE(m_canvas->floorplanZoom(), 0.5);
        waitForPlanPixels();
        const QImage shot = grab();
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-floorplan-canvas"));
        // Image halves, the grey outside the image, B's blue pin head, A's red pin head.
        QVERIFY2(near(shot.pixel(onScreen(700, 450)), planRight), qPrintable(describe(shot.pixel(onScreen(700, 450)))));
        // The point (700, 500) is right of and below the plan, which ends at (500, 250) on screen.
        QVERIFY(near(shot.pixel(700, 500), QColor(192, 192, 192)));
        // onScreen() gives the tip of a pin. The head of an ordinary pin is sampled 15 pixels
        // above it, that of the larger active pin 27 pixels above.
        const QPoint b = onScreen(800, 200);
        QVERIFY2(near(shot.pixel(b + QPoint(0, -15)), QColor(52, 112, 214), 30), qPrintable(describe(shot.pixel(b + QPoint(0, -15)))));
        const QPoint a = onScreen(300, 300);
        // Sampled 7 pixels left of the axis: the web map test finds black in the middle of this
        // large pin.
        QVERIFY2(near(shot.pixel(a + QPoint(-7, -27)), QColor(214, 40, 40), 30), qPrintable(describe(shot.pixel(a + QPoint(-7, -27)))));
        // The radar looks up (pan 0, north 0): green over the orange image above A.
        const QRgb radar = shot.pixel(a + QPoint(20, -90));
        // The translucent radar lifts the green channel of the plan from 140 to above 155 without
        // hiding the image, so a rise is tested and not an exact colour.
        QVERIFY2(qGreen(radar) > planLeft.green() + 15, qPrintable(describe(radar)));
        // Below and to the right of the marker lies outside the cone, so the plain plan colour
        // must remain.
        QVERIFY(near(shot.pixel(a + QPoint(60, 60)), planLeft));
    }

    void missingImageShowsHintAndWarning()
    {
        openFloorplan({{"A", 300, 300, {}}});
        QFile::remove(m_planFile);
        // A second plan that names a missing file.
        m_canvas->selectMap(nullptr, false, QStringLiteral("default/roadmap"));
        // The detour over the web map is needed: selecting the plan that is already shown does
        // nothing, so the deleted file would not be noticed. Messages recorded up to here do not
        // count.
        FhAsker::clearRecorded();
        m_canvas->selectMap(project()->floorplanById("FloorPlan01"), false, QString());
        // One message for one failed load, recorded by FhAsker and not shown as a box that would
        // block the test.
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Error loading floor plan image '%1'!").arg(m_planFile));
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
        QTest::qWait(60);
        const QImage shot = grab();
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-floorplan-missing-image"));
        // Counts greyish pixels on two rows close to the middle of the canvas. Only a few are
        // asked for, because the shape of the letters depends on the font.
        int dark = 0;
        for (int x = 200; x < 600; ++x)
            if (near(shot.pixel(x, 290), QColor(128, 128, 128), 30) || near(shot.pixel(x, 310), QColor(128, 128, 128), 30))
                ++dark;
        QVERIFY2(dark > 5, "the hint text is drawn");
        QVERIFY(near(shot.pixel(5, 5), QColor(192, 192, 192)));
    }

    // Pins the limit from both sides: 199 markers are still drawn in full, 200 are not.
    void detailedMarkersBelowTwoHundred_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("detailed");
        QTest::newRow("199-full-markers-and-links") << 199 << true;
        QTest::newRow("200-small-pins-no-links") << 200 << false;
    }
    void detailedMarkersBelowTwoHundred()
    {
        QFETCH(int, count);
        QFETCH(bool, detailed);
        QList<Placed> nodes;
        // The two linked nodes stand at y = 450, well below the filler nodes, whose last row is at
        // 20 + 4 * 60 = 260. No other pin can take the click on the link.
        nodes << Placed{"L0", 100, 450, {"{L1}"}} << Placed{"L1", 900, 450, {}};
        for (int i = 2; i < count; ++i)
            nodes << Placed{QStringLiteral("n%1").arg(i), 20 + (i % 40) * 24, 20 + (i / 40) * 60, {}};
        openFloorplan(nodes);
        waitForPlanPixels();
        QTRY_COMPARE(m_canvas->markers().size(), count);
        // repaint() paints at once, so the flag is read after a paint with the full number of
        // markers.
        m_canvas->repaint();
        QCOMPARE(m_canvas->detailedMarkers(), detailed);
        // A click on the middle of the link between L0 and L1 selects it only with detailed markers.
        const LinkItemSPtr link = m_canvas->links().value(0);
        // The link record exists for 200 markers too; what changes is that it can no longer be
        // clicked.
        QVERIFY(link);
        // With a null painter, paintLink() is used just for the path it returns, so the click
        // lands on the same curve that the canvas works with.
        const QPointF middle = m_canvas->paintLink(link, true, nullptr).pointAtPercent(0.25);
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, middle.toPoint());
        QCOMPARE(bool(m_canvas->activeLink()), detailed);
    }

    void markerDragEmitsImagePosition_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QPointF>("position");
        // At zoom 0.5 one screen pixel is two image pixels: 40 right and 20 down turn (300, 300)
        // into (380, 340). One pixel is already a move, as there is no drag threshold, and 400 to
        // the left would give x = -500, which is held at 0.
        QTest::newRow("drag-40-right-20-down") << QPoint(40, 20) << true << QPointF(380, 340);
        QTest::newRow("one-pixel-counts") << QPoint(1, 0) << true << QPointF(302, 300);
        QTest::newRow("back-to-the-press-point-emits-nothing") << QPoint(0, 0) << false << QPointF();
        QTest::newRow("clamped-to-the-image") << QPoint(-400, 0) << true << QPointF(0, 300);
    }
    void markerDragEmitsImagePosition()
    {
        QFETCH(QPoint, move);
        QFETCH(bool, emitted);
        QFETCH(QPointF, position);
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}});
        // The canvas only reports where the marker was dropped; this connection does what the
        // signal is for, rounding to whole image pixels and making the undoable edit.
        connect(m_canvas.get(), &FloorplanWidget::floorplanMarkerMoved, m_controller.data(),
                [this](QString node, QString plan, double x, double y) {
                    m_controller->mapEdits().slotMoveNodeOnFloorplan(node, plan, int(std::lround(x)),
                                                                     int(std::lround(y)));
                });
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        QSignalSpy moved(m_canvas.get(), &FloorplanWidget::floorplanMarkerMoved);
        // 20 pixels above the tip, on the head of the active pin. The marker moves by the dragged
        // distance, so the offset of the press from the tip must not show up in the result.
        const QPoint pin = onScreen(300, 300) + QPoint(0, -20);
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, pin);
        QTest::mouseMove(m_canvas.get(), pin + QPoint(move.x() / 2, move.y() / 2));
        QTest::mouseMove(m_canvas.get(), pin + move);
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, {}, pin + move);
        // Two mouse moves but one signal: the position is reported for the whole drag, not for
        // each move.
        QCOMPARE(moved.count(), emitted ? 1 : 0);
        // Ends this row here, because reading the first signal of an empty spy below would fail.
        if (!emitted) {
            QCOMPARE(m_controller->undoStack()->count(), 0);
            return;
        }
        QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("A"));
        QCOMPARE(moved.at(0).at(1).toString(), QStringLiteral("FloorPlan01"));
        QCOMPARE(moved.at(0).at(2).toDouble(), position.x());
        QCOMPARE(moved.at(0).at(3).toDouble(), position.y());
        QCOMPARE(m_controller->undoStack()->count(), 1);
        // Reads the place back from the project, so the test covers the whole way from the drag
        // through the signal to the stored coordinates.
        const auto *place = project()->nodeById("A")->config()->userdata()->floorplanCoordinates("FloorPlan01");
        QCOMPARE(place->x(), int(position.x()));
        QVERIFY(project()->projectToString().contains(QStringLiteral("<x>%1</x>").arg(int(position.x()))));
    }

    void pointerGestures()
    {
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}});
        waitForPlanPixels();
        // A right press cancels the tool.
        m_canvas->setToolMode(MapToolMode::Measure);
        QSignalSpy cancelled(m_canvas.get(), &FloorplanWidget::mapToolCancelled);
        QTest::mousePress(m_canvas.get(), Qt::RightButton, {}, QPoint(400, 300));
        QTest::mouseRelease(m_canvas.get(), Qt::RightButton, {}, QPoint(400, 300));
        // The tool ends with the right button, and the signal tells others, such as a tool button,
        // exactly once.
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(m_canvas->toolMode(), MapToolMode::None);

        // The compass dragged 90 px to the right turns north by 30 degrees.
        QSignalSpy north(m_canvas.get(), &FloorplanWidget::floorplanNorthChanged);
        // The compass is near the top right corner of the 800 pixel wide canvas. Three pixels of
        // sideways drag are one degree, so 90 pixels give 30.
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, QPoint(705, 60));
        QTest::mouseMove(m_canvas.get(), QPoint(750, 60));
        QTest::mouseMove(m_canvas.get(), QPoint(795, 60));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, {}, QPoint(795, 60));
        QCOMPARE(north.count(), 1);
        QCOMPARE(north.at(0).at(0).toDouble(), 30.0);
        // ... and 90 px to the left wraps into [0, 360].
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, QPoint(775, 60));
        QTest::mouseMove(m_canvas.get(), QPoint(685, 60));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, {}, QPoint(685, 60));
        // This drag starts from the 30 degrees reached before: 30 - 90 / 3 = 0. The spy now holds
        // a second signal, hence index 1.
        QCOMPARE(north.at(1).at(0).toDouble(), 0.0);

        // The wheel zooms in one level, keeping the image column under the
        // pointer (the image is then lower than the canvas, so it stays at the top).
        const QPoint pointer(150, 50);
        const QPointF before = m_canvas->widgetToImage(pointer);
        QSignalSpy zoom(m_canvas.get(), &FloorplanWidget::zoomChanged);
        sendWheel(m_canvas.get(), pointer, 120);
        sendWheel(m_canvas.get(), pointer, 120); // within 200 ms: ignored
        // Level 2, not 3, shows that the second turn was dropped. Tests that turn the wheel twice
        // on purpose must wait longer than 200 ms in between.
        QCOMPARE(m_canvas->floorplanZoomLevel(), 2);
        QCOMPARE(zoom.last().at(0).toInt(), 2);
        const QPointF after = m_canvas->widgetToImage(pointer);
        QVERIFY2(std::abs(after.x() - before.x()) <= 1, qPrintable(QStringLiteral("%1 -> %2").arg(before.x()).arg(after.x())));
        // At zoom 0.5 the pointer is over image column 300. At level 2 the zoom is 1, so that
        // column stays at x = 150 if the view is scrolled by 300 - 150 = 150. The image is 500
        // high in a 600 high canvas, which leaves no vertical scroll.
        QCOMPARE(m_canvas->floorplanScroll(), QPoint(150, 0));

        // Panning drags the image with the pointer.
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, QPoint(400, 400));
        QTest::mouseMove(m_canvas.get(), QPoint(415, 400));
        QTest::mouseMove(m_canvas.get(), QPoint(430, 410));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, {}, QPoint(430, 410));
        // 30 pixels to the right take the scroll from 150 to 120. The 10 pixels down have no
        // effect, as the whole height is already visible.
        QCOMPARE(m_canvas->floorplanScroll(), QPoint(120, 0));
    }

    void linkModeLinksThroughTheController()
    {
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}});
        // Passes the two markers on to the controller, which adds the hotspot; the item type in
        // the signal is not needed there.
        connect(m_canvas.get(), &FloorplanWidget::markersLinked, m_controller.data(),
                [this](MarkerItemSPtr source, MarkerItemSPtr target, FloorplanItemType) {
                    m_controller->slotLinkNodesOnFloorplan(source.data(), target.data());
                });
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        const QPoint a = onScreen(300, 300);
        // Hovering the active marker shows its buttons; the link button enters link mode.
        QTest::mouseMove(m_canvas.get(), a + QPoint(0, -20));
        QTest::mouseMove(m_canvas.get(), a + QPoint(0, 10));
        QVERIFY(m_canvas->markerButtonsShown());
        // The link button is 15 pixels below the tip; the GPS button tested further down is at 35
        // pixels.
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, a + QPoint(0, 15));
        QCOMPARE(m_canvas->toolMode(), MapToolMode::Link);
        QSignalSpy linked(m_canvas.get(), &FloorplanWidget::markersLinked);
        // A click on the active marker itself links nothing.
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, a + QPoint(0, -20));
        QCOMPARE(linked.count(), 0);
        // The inactive pin is smaller, so it is hit 12 pixels above its tip and not 20.
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, onScreen(800, 200) + QPoint(0, -12));
        QCOMPARE(linked.count(), 1);
        QCOMPARE(linked.at(0).at(0).value<MarkerItemSPtr>()->nodeId, QStringLiteral("A"));
        QCOMPARE(linked.at(0).at(1).value<MarkerItemSPtr>()->nodeId, QStringLiteral("B"));
        QCOMPARE(linked.at(0).at(2).value<FloorplanItemType>(), FloorplanItemType::Floorplan);
        QCOMPARE(m_controller->undoStack()->count(), 1);
        // The url is written with braces, the form that linksFollowHotspots() shows to be a link.
        QVERIFY(project()->projectToString().contains(QStringLiteral("<url>{B}</url>")));
        // The new hotspot is in the project by now; rebuilding makes the canvas find it as a link.
        m_canvas->rebuildLinks();
        QCOMPARE(m_canvas->links().size(), 1);
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-floorplan-link"));
    }

    void linkModeWithoutActiveMarkerEmitsNothing()
    {
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}});
        waitForPlanPixels();
        // As right after the current node changed to one without a marker.
        m_canvas->setToolMode(MapToolMode::Link);
        // Cleared after the mode is set, so link mode is on with no source marker to link from.
        m_canvas->setActiveMarker(MarkerItemSPtr());
        QSignalSpy linked(m_canvas.get(), &FloorplanWidget::markersLinked);
        QSignalSpy unlinked(m_canvas.get(), &FloorplanWidget::markersUnlinked);
        const QPoint b = onScreen(800, 200) + QPoint(0, -12);
        // Clicked with and without Alt on a marker that exists, so neither linking nor unlinking
        // may send a null source.
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, b);
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, Qt::AltModifier, b);
        QCOMPARE(linked.count(), 0);
        QCOMPARE(unlinked.count(), 0);
    }

    void doubleClickPlacesTheCurrentNode()
    {
        openFloorplan({{"A", 300, 300, {}}});
        // A second node, not yet on the plan.
        const QString xml = project()->projectToString().replace(
            "</tour>", "<panorama><id>C</id><userdata><title>C</title></userdata></panorama></tour>");
        QCOMPARE(project()->loadProjectXml(xml, FhProgressSPtr()), 0);
        // Loading replaced the project's content, so the map is looked up again and a new canvas
        // is opened on it. The connection and the spy below belong to that new canvas.
        showCanvas(project()->floorplanById("FloorPlan01"));
        waitForPlanPixels();
        connect(m_canvas.get(), &FloorplanWidget::floorplanMarkerPlaced, m_controller.data(),
                &FhPanoProjectController::slotPutNodeOnFloorplan);
        project()->setCurrentNodeById("C");
        QSignalSpy placed(m_canvas.get(), &FloorplanWidget::floorplanMarkerPlaced);
        // Even image coordinates survive the half zoom without loss: (600, 100) is screen point
        // (300, 50) and comes back as the same whole numbers.
        QTest::mouseDClick(m_canvas.get(), Qt::LeftButton, {}, onScreen(600, 100));
        QCOMPARE(placed.count(), 1);
        QCOMPARE(placed.at(0).at(2).toInt(), 600);
        QCOMPARE(placed.at(0).at(3).toInt(), 100);
        QCOMPARE(m_controller->undoStack()->count(), 1);
        // The marker appears because the controller stored the place, not because of the double
        // click itself.
        m_canvas->rebuildMarkers();
        QVERIFY(m_canvas->markerByNodeId("C"));
    }

    void gridSnapsDraggedMarker_data()
    {
        QTest::addColumn<bool>("control");
        // The drag ends at image point (346, 304). Its y is 4 from the line at 300 and snaps to
        // it, while Control keeps 304. Each axis snaps on its own, so x stays 346 in both rows.
        QTest::addColumn<double>("y");
        QTest::newRow("near-a-line-snaps") << false << 300.0;
        QTest::newRow("control-held-does-not-snap") << true << 304.0;
    }
    void gridSnapsDraggedMarker()
    {
        QFETCH(bool, control);
        QFETCH(double, y);
        // 1000 px across 100 m: a 10 m grid has lines 100 image pixels (50 screen pixels) apart.
        openFloorplan({{"A", 300, 300, {}}}, "<floorplanscale>100</floorplanscale>");
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        // Spacing is in metres and becomes image pixels through the plan's scale, so a grid needs
        // the floorplanscale given above. The origin (0, 0) puts lines at multiples of 100 image
        // pixels.
        m_canvas->setGrid(true, 10.0, 0.0, Qt::black, QPointF(0, 0));
        QSignalSpy moved(m_canvas.get(), &FloorplanWidget::floorplanMarkerMoved);
        const Qt::KeyboardModifiers mods = control ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint pin = onScreen(300, 300) + QPoint(0, -20);
        // mouseMove() takes no modifiers, so Control is passed with the press and the release.
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, mods, pin);
        QTest::mouseMove(m_canvas.get(), pin + QPoint(23, 2));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, mods, pin + QPoint(23, 2)); // image +46, +4
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(2).toDouble(), 346.0); // 46 from the line at 300, 54 from 400: neither within 20
        QCOMPARE(moved.at(0).at(3).toDouble(), y);     // 4 below the line at 300
        if (!control)
            FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-floorplan-grid"));
    }

    void gridLinesOnlyWhenWideEnough_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<bool>("drawn");
        // The two rows stand on either side of the smallest line distance, which is measured on
        // screen and so depends on the zoom: 10 m is 100 image pixels or 50 on screen, 5 m is 25.
        QTest::newRow("10-m-is-50-screen-px") << 10.0 << true;
        QTest::newRow("5-m-is-25-screen-px-not-drawn") << 5.0 << false;
    }
    void gridLinesOnlyWhenWideEnough()
    {
        QFETCH(double, spacing);
        QFETCH(bool, drawn);
        openFloorplan({}, "<floorplanscale>100</floorplanscale>");
        waitForPlanPixels();
        m_canvas->setGrid(true, spacing, 0.0, Qt::black, QPointF(0, 0));
        QTest::qWait(40);
        const QImage shot = grab();
        // Vertical lines at image x = 200 and 300 (screen 100 and 150), on the orange half.
        int darker = 0;
        // Looks at 60 rows on each of two lines, up to 120 hits, and takes more than half as
        // drawn. The pixel to the left is tested as well, because a line at a whole coordinate may
        // be painted on either side of it.
        for (int x : {100, 150})
            for (int y = 180; y < 240; ++y)
                if (qRed(shot.pixel(x, y)) < planLeft.red() - 40 || qRed(shot.pixel(x - 1, y)) < planLeft.red() - 40)
                    ++darker;
        QCOMPARE(darker > 60, drawn);
        // Screen x = 125 is image x = 250. That lies halfway between the 10 m lines but right on a
        // 5 m line, so this pixel also shows that the narrow grid was left out.
        QVERIFY(near(shot.pixel(125, 210), planLeft));
    }

    void webMapTilesFromServerThenFromDisk()
    {
        TileServer server;
        // The same tile answers whatever path is asked for, so the test does not depend on which
        // tiles the view needs.
        server.fallback = {200, pngBytes(solidTile(tileColour))};
        pointTileConfigAt(server.base());
        const QString map = QStringLiteral("<floorplan><id>Map01</id><type>web</type><mapprovider>openstreetmap"
                                           "</mapprovider><mapstyle>streets</mapstyle></floorplan>");
        QCOMPARE(project()->loadProjectXml(tourXml({geoNodeBody("G", 48.137, 11.575)}, map), FhProgressSPtr()), 0);
        showCanvas(project()->floorplanById("Map01"));
        // A single node has no extent to fit, so the view opens at zoom 19.
        QCOMPARE(m_canvas->webZoom(), 19);
        // Opposite corners are checked, since tiles arrive one by one and one corner says nothing
        // about the rest.
        QTRY_VERIFY_WITH_TIMEOUT(near(grab().pixel(5, 5), tileColour), 5000);
        QTRY_VERIFY(near(grab().pixel(795, 595), tileColour));
        // The node (the current one: a large red pin) stands 12 pixels below the view centre.
        const QImage shot = grab();
        // The red of the pin is sampled beside its axis, and the next check finds the black in its
        // middle.
        QVERIFY2(near(shot.pixel(393, 287), QColor(214, 40, 40), 30), qPrintable(describe(shot.pixel(393, 287))));
        QVERIFY(near(shot.pixel(400, 286), Qt::black, 30));
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-web-map-canvas"));
        QVERIFY(!server.paths.isEmpty());
        // This map's tile requests carry a fixed agent, unlike those of the built-in background,
        // which name the application and its version.
        for (const QByteArray &agent : server.userAgents)
            QCOMPARE(agent, QByteArray("Mozilla Firefox"));
        const QStringList cached = QDir(m_temp->cachePath() + "/openstreetmap/streets").entryList({"19_*.png"});
        // An 800 x 600 view touches at least 4 x 3 tiles of 256 pixels, so six files is a modest
        // lower bound. The names start with the zoom level.
        QVERIFY(cached.size() >= 6);

        // A second run with the server gone paints from the disk cache.
        m_canvas.reset();
        // The canvas is closed before the server, so it has no requests running when the server
        // goes. The pixmap cache is emptied below and the new address refuses connections, which
        // leaves the files in the temporary directory as the source of tiles.
        server.close();
        pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
        QPixmapCache::clear();
        showCanvas(project()->floorplanById("Map01"));
        QTRY_VERIFY(near(grab().pixel(5, 5), tileColour));
        QVERIFY(near(grab().pixel(795, 595), tileColour));
    }

    void builtInBackgroundOpensOnTheWorld_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("centre");
        // At zoom 2 the world is 256 * 4 = 1024 pixels wide, so its middle is 512, and the centre
        // of the view is 12 less in y: 500. At zoom 19 it is 256 * 2^19 = 134217728 pixels, half
        // of which is 67108864, again less 12 in y.
        QTest::newRow("no-gps-zoom-2-equator-12-px-below-centre") << QStringList() << 2 << QPoint(512, 500);
        QTest::newRow("one-gps-node-zoom-19") << QStringList{geoNodeBody("G", 0.0, 0.0)} << 19 << QPoint(67108864, 67108852);
    }
    void builtInBackgroundOpensOnTheWorld()
    {
        QFETCH(QStringList, nodes);
        QFETCH(int, zoom);
        QFETCH(QPoint, centre);
        TileServer server;
        server.fallback = {200, pngBytes(solidTile(tileColour))};
        pointTileConfigAt(server.base());
        QCOMPARE(project()->loadProjectXml(tourXml(nodes, QString()), FhProgressSPtr()), 0);
        // No map is given, so the key alone decides what is shown.
        showCanvas(nullptr, QStringLiteral("default/roadmap"));
        QCOMPARE(m_canvas->webZoom(), zoom);
        QCOMPARE(m_canvas->webCenter(), centre);
        QTRY_VERIFY(!server.paths.isEmpty());
        // The zoom level is the first part of the tile path after the name of the background, so
        // the first request already proves the opening zoom.
        QVERIFY(server.paths.first().startsWith(QStringLiteral("/world/%1/").arg(zoom)));
        QCOMPARE(server.userAgents.first(), QByteArray("Halvora 7.0.7"));
    }

    void zoomWarningAboveNineteen()
    {
        TileServer server;
        server.fallback = {200, pngBytes(solidTile(tileColour))};
        pointTileConfigAt(server.base());
        QCOMPARE(project()->loadProjectXml(tourXml({geoNodeBody("G", 10.0, 10.0)}, QString()), FhProgressSPtr()), 0);
        showCanvas(nullptr, QStringLiteral("default/roadmap"));
        QTRY_VERIFY(near(grab().pixel(5, 5), tileColour));
        // The place of the sign must show a plain tile first; otherwise the change at the end of
        // the test would prove nothing.
        QTRY_VERIFY(near(grab().pixel(width() - 26, 26), tileColour));
        sendWheel(m_canvas.get(), QPoint(400, 300), 120);
        QCOMPARE(m_canvas->webZoom(), 20);
        // Leaves time for requests that should not come, before the list of paths is searched for
        // them.
        QTest::qWait(300);
        for (const QString &path : server.paths)
            QVERIFY2(!path.startsWith("/world/20/"), qPrintable(path));
        // The warning sign sits 10 px from the top and right edges.
        QTRY_VERIFY(!near(grab().pixel(width() - 26, 26), tileColour, 40));
    }

    void removingNodesIsOneUndoStep_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("undoText");
        // The removal starts at marker A in both rows. If A is selected, the whole selection goes;
        // if it is not, A goes alone and the selected B and C stay. The undo text follows the
        // number of nodes.
        QTest::newRow("marker-among-the-selection-removes-all-selected")
            << QStringList{"A", "B"} << QStringList{"A", "B"} << "Remove nodes from map";
        QTest::newRow("marker-outside-the-selection-removes-itself")
            << QStringList{"B", "C"} << QStringList{"A"} << "Remove node from map";
    }
    void removingNodesIsOneUndoStep()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, removed);
        QFETCH(QString, undoText);
        openFloorplan({{"A", 300, 300, {"{B}"}}, {"B", 800, 200, {}}, {"C", 600, 400, {}}});
        QTRY_COMPARE(m_canvas->markers().size(), 3);
        connect(m_canvas.get(), &FloorplanWidget::floorplanMarkerDeleted, m_controller.data(),
                &FhPanoProjectController::slotRemoveNodeFromFloorplan);
        // Starts from an empty selection, because loading the project or its current node may have
        // selected something.
        project()->deselectAllNodes();
        for (const QString &id : selected)
            project()->nodeById(id)->setSelected(true);
        QSignalSpy deleted(m_canvas.get(), &FloorplanWidget::floorplanMarkerDeleted);
        m_canvas->removeNodesFromMap(m_canvas->markerByNodeId("A"));
        QStringList ids;
        for (const QList<QVariant> &args : deleted)
            ids << args.at(0).toString();
        // One signal for each removed node, in this order, although the undo stack gets a single
        // step for them.
        QCOMPARE(ids, removed);
        QCOMPARE(m_controller->undoStack()->count(), 1);
        QCOMPARE(m_controller->undoStack()->text(0), undoText);
        // Checks the three nodes against the list, so it also catches a node that was removed
        // without being asked for.
        for (const QString &id : QStringList{"A", "B", "C"})
            QCOMPARE(bool(project()->nodeById(id)->config()->userdata()->floorplanCoordinates("FloorPlan01")),
                     !removed.contains(id));
        m_canvas->rebuildMarkers();
        QCOMPARE(m_canvas->markers().size(), 3 - removed.size());
        // One undo must bring back both nodes of the first row, which shows that their removals
        // were joined into one step.
        m_controller->undoStack()->undo();
        m_canvas->rebuildMarkers();
        QCOMPARE(m_canvas->markers().size(), 3);
    }

    void gpsButtonTogglesPlacementFromMap()
    {
        // The plan gets a latitude, a longitude and a scale, which placing a marker from GPS data
        // needs.
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}},
                      "<floorplanlatitude>48.1</floorplanlatitude><floorplanlongitude>11.5</floorplanlongitude>"
                      "<floorplanscale>100</floorplanscale>");
        connect(m_canvas.get(), &FloorplanWidget::floorplanMarkerAutoPlace, m_controller.data(),
                &FhPanoProjectController::slotSetNodeAutoPlaceOnFloorplan);
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        const QPoint a = onScreen(300, 300);
        QTest::mouseMove(m_canvas.get(), a + QPoint(0, -20));
        // Moves from the pin to the lower part of the button area; the buttons must still be shown
        // 30 pixels below the tip.
        QTest::mouseMove(m_canvas.get(), a + QPoint(0, 30));
        QVERIFY(m_canvas->markerButtonsShown());
        QSignalSpy autoPlace(m_canvas.get(), &FloorplanWidget::floorplanMarkerAutoPlace);
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, a + QPoint(0, 35));
        QCOMPARE(autoPlace.count(), 1);
        QCOMPARE(autoPlace.at(0).at(0).toString(), QStringLiteral("A"));
        // The third value is the new state of the switch. A starts with autoplace 0, so the click
        // turns it on.
        QCOMPARE(autoPlace.at(0).at(2).toBool(), true);
        // The flag is stored although node A has no GPS position of its own in this project.
        QVERIFY(project()->nodeById("A")->config()->userdata()->floorplanCoordinates("FloorPlan01")->autoPlace());
        QCOMPARE(m_controller->undoStack()->count(), 1);
    }

    void radarDragTurnsViewOrNorth_data()
    {
        QTest::addColumn<bool>("northKey");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("turns");
        QTest::newRow("drag-turns-the-editor-view") << false << QSize(800, 600) << 200 << true;
        QTest::newRow("with-the-north-key-turns-the-node-north") << true << QSize(800, 600) << 200 << true;
        // On the small canvas a press 200 pixels from the marker is too far away to take hold of
        // the radar, while 150 is near enough. The same 200 pixels work at 800 x 600, so the reach
        // depends on the canvas size.
        QTest::newRow("compact-canvas-ignores-200-px") << false << QSize(390, 390) << 200 << false;
        QTest::newRow("compact-canvas-reacts-within-170-px") << false << QSize(390, 390) << 150 << true;
    }
    void radarDragTurnsViewOrNorth()
    {
        QFETCH(bool, northKey);
        QFETCH(QSize, size);
        QFETCH(int, distance);
        QFETCH(bool, turns);
        openFloorplan({{"A", 300, 300, {}}}, QString(), size);
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        // The editor looks south: the cone opens below the marker.
        project()->setCurrentView(180, 0, 70);
        // The canvas is told the direction as well, since the drag can only start inside the cone
        // that it draws.
        m_canvas->setViewDirection(180, 70);
        m_canvas->setNorthKeyHeld(northKey);
        QSignalSpy north(m_canvas.get(), &FloorplanWidget::nodeNorthSet);
        // Made after the view was set to 180, so that change is not counted.
        QSignalSpy view(project().data(), &HlvPanoramaProject::currentViewChanged);
        const QPoint a = onScreen(300, 300);
        // From straight below the marker to below-right: 45 degrees counter-clockwise.
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, a + QPoint(0, distance));
        // The end point has equal steps right and down, which is 45 degrees from the start
        // whatever the distance.
        QTest::mouseMove(m_canvas.get(), a + QPoint(distance / 2, distance / 2));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, {}, a + QPoint(distance / 2, distance / 2));
        if (!turns) {
            QCOMPARE(north.count() + view.count(), 0);
            // A press out of reach must leave the view where it was.
            QCOMPARE(project()->currentPan(), 180.0);
        } else if (northKey) {
            QCOMPARE(north.count(), 1);
            QCOMPARE(north.at(0).at(0).toString(), QStringLiteral("A"));
            // Turning the north gives the change with its sign, -45, and not a value wrapped to
            // 315. The editor's view must stay as it is.
            QCOMPARE(north.at(0).at(1).toDouble(), -45.0);
            QCOMPARE(view.count(), 0);
        } else {
            QCOMPARE(north.count(), 0);
            QCOMPARE(view.count(), 1);
            // The pan grows when the cone is dragged counter-clockwise: 180 + 45 = 225.
            QCOMPARE(project()->currentPan(), 225.0);
        }
    }

    void autoPlacedMarkerFollowsItsGpsPosition_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QPointF>("position");
        // The plan's centre is at 48.1, 11.5; 1000 px across 100 m, north up.
        QTest::newRow("at-the-centre") << 48.1 << 11.5 << QPointF(500, 250);
        // 111194.93 is the length of one degree in metres on a sphere of radius 6371 km. Ten
        // metres are 100 image pixels, and north is up, so y goes from 250 to 150.
        QTest::newRow("10-m-north") << 48.1 + 10.0 / 111194.93 << 11.5 << QPointF(500, 150);
        // Far to the north and east of the plan, so the marker is held at the top right corner of
        // the image.
        QTest::newRow("far-away-clamped-to-the-corner") << 49.0 << 12.0 << QPointF(1000, 0);
    }
    void autoPlacedMarkerFollowsItsGpsPosition()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QPointF, position);
        openFloorplan({{"A", 30, 40, {}}}, "<floorplanlatitude>48.1</floorplanlatitude><floorplanlongitude>11.5"
                                           "</floorplanlongitude><floorplanscale>100</floorplanscale>");
        FhPanoramaNodeSPtr a = project()->nodeById("A");
        auto *userdata = a->config()->userdata();
        // Written straight into the node's data, without the controller, so rebuildMarkers() is
        // needed for the canvas to see it. The stored place stays at (30, 40).
        userdata->floorplanCoordinates("FloorPlan01")->setAutoPlace(true);
        userdata->setLatitude(QString::number(lat, 'f', 8));
        userdata->setLongitude(QString::number(lng, 'f', 8));
        m_canvas->rebuildMarkers();
        const MarkerItemSPtr m = m_canvas->markerByNodeId("A");
        QVERIFY(m && m->autoPlace);
        // Half a pixel is allowed for the eight decimals and the conversion from degrees to
        // metres.
        QVERIFY2(std::abs(m->x - position.x()) < 0.5 && std::abs(m->y - position.y()) < 0.5,
                 qPrintable(QStringLiteral("%1, %2").arg(m->x).arg(m->y)));
        // Without the geo-reference the stored place holds.
        project()->floorplanById("FloorPlan01")->setFloorplanLatitude(QString());
        m_canvas->rebuildMarkers();
        // m was fetched before the second rebuild, so this also shows that a marker's record is
        // kept and updated, not replaced. Taking away the latitude alone is enough to fall back to
        // the stored place.
        QCOMPARE(QPointF(m->x, m->y), QPointF(30, 40));
    }

    void altDragMovesAnotherMarkerAndHoverHighlights()
    {
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}});
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        waitForPlanPixels();
        const QPoint b = onScreen(800, 200) + QPoint(0, -12);
        QTest::mouseMove(m_canvas.get(), b);
        // The highlight is kept in the project, not in the canvas, so other views of the project
        // can read it.
        QCOMPARE(project()->highlightNode(), project()->nodeById("B"));
        // An empty spot below the plan; leaving the marker has to clear the highlight.
        QTest::mouseMove(m_canvas.get(), QPoint(700, 500));
        QVERIFY(!project()->highlightNode());
        QSignalSpy moved(m_canvas.get(), &FloorplanWidget::floorplanMarkerMoved);
        // Alt lets the drag take hold of a marker that is not active.
        QTest::mousePress(m_canvas.get(), Qt::LeftButton, Qt::AltModifier, b);
        QTest::mouseMove(m_canvas.get(), b + QPoint(-50, 25));
        QTest::mouseRelease(m_canvas.get(), Qt::LeftButton, Qt::AltModifier, b + QPoint(-50, 25));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("B"));
        // At zoom 0.5, 50 pixels left and 25 down are 100 and 50 image pixels: (800, 200) becomes
        // (700, 250).
        QCOMPARE(moved.at(0).at(2).toDouble(), 700.0);
        QCOMPARE(moved.at(0).at(3).toDouble(), 250.0);
        // Dragging B must not make it the active marker.
        QCOMPARE(m_canvas->activeMarker()->nodeId, QStringLiteral("A"));
    }

    void webMapLimitsAndSearchPin()
    {
        TileServer server;
        server.fallback = {200, pngBytes(solidTile(tileColour))};
        pointTileConfigAt(server.base());
        const QString map = QStringLiteral("<floorplan><id>Map01</id><type>web</type><mapprovider>openstreetmap"
                                           "</mapprovider><mapstyle>streets</mapstyle>"
                                           "<maplimits>48.11|11.56|48.09|11.54</maplimits></floorplan>");
        QCOMPARE(project()->loadProjectXml(tourXml({geoNodeBody("G", 48.1, 11.55), geoNodeBody("H", 48.05, 11.5)}, map),
                                           FhProgressSPtr()),
                 0);
        showCanvas(project()->floorplanById("Map01"));
        QTRY_VERIFY_WITH_TIMEOUT(near(grab().pixel(5, 5), tileColour), 5000);
        m_canvas->setToolMode(MapToolMode::Limits);
        QTest::qWait(50);
        // limitsRect() is in world pixels of the current zoom; taking off the origin of the view
        // gives widget coordinates.
        const QRectF limits = m_canvas->limitsRect().translated(-QPointF(m_canvas->webOrigin()));
        QVERIFY(limits.width() > 50 && limits.height() > 50);
        // The opening view has to show the whole limits rectangle, which is far too large for the
        // canvas at zoom 19.
        QVERIFY(QRectF(m_canvas->rect()).contains(limits));
        // Node G stands at the centre of the limits, so the sample is taken a third of the width
        // to the right, clear of its pin.
        const QPoint inside = limits.center().toPoint() + QPoint(limits.width() / 3, 0);
        // Tiles come one by one, later on a loaded machine: the one inside is there before the shot.
        QTRY_VERIFY_WITH_TIMEOUT(near(grab().pixel(inside), tileColour), 5000);
        const QImage shot = grab();
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-web-map-limits"));
        QVERIFY2(near(shot.pixel(inside), tileColour), qPrintable(describe(shot.pixel(inside))));
        const QRgb outside = shot.pixel(2, 2);
        // Outside the limits the tiles are darkened: red and blue are 200 in a tile and must be
        // below 80 here.
        QVERIFY2(qRed(outside) < 80 && qBlue(outside) < 80, qPrintable(describe(outside)));

        // A press on the search pin puts the current node there.
        m_canvas->setToolMode(MapToolMode::None);
        connect(m_canvas.get(), &FloorplanWidget::mapMarkerMoved, this, [] {});
        project()->setCurrentNodeById("H");
        m_canvas->setSearchResult(48.15, 11.45);
        // Worked out after setSearchResult(), so it uses the view as it is then. The click is 20
        // pixels above the tip, on the pin.
        const QPointF pin = m_canvas->latLngToWorld(48.15, 11.45) - QPointF(m_canvas->webOrigin());
        QSignalSpy moved(m_canvas.get(), &FloorplanWidget::mapMarkerMoved);
        QTest::mouseClick(m_canvas.get(), Qt::LeftButton, {}, pin.toPoint() + QPoint(0, -20));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("H"));
        // The reported position is that of the search result, with a small tolerance, and not that
        // of the click above it.
        QVERIFY(std::abs(moved.at(0).at(1).toDouble() - 48.15) < 0.01);
        QVERIFY(std::abs(moved.at(0).at(2).toDouble() - 11.45) < 0.01);
    }

    void selectingMapsAgain()
    {
        openFloorplan({{"A", 300, 300, {}}});
        waitForPlanPixels();
        QSignalSpy zoom(m_canvas.get(), &FloorplanWidget::zoomChanged);
        QSignalSpy range(m_canvas.get(), &FloorplanWidget::setZoomMinMax);
        m_canvas->selectMap(project()->floorplanById("FloorPlan01"), false, QString());
        // Selecting the map already shown must do nothing, so the zoom and scroll the user has set
        // are kept.
        QCOMPARE(zoom.count(), 0);
        QCOMPARE(range.count(), 0);
        m_canvas->selectMap(nullptr, false, QStringLiteral("default/roadmap"));
        QCOMPARE(m_canvas->displayKind(), CanvasDisplayKind::WebMap);
        // The web zoom was never set: the range comes first with 0, the fitted zoom follows.
        QCOMPARE(range.last(), (QList<QVariant>{2, 22, 0}));
        QCOMPARE(zoom.last().at(0).toInt(), m_canvas->webZoom());
        // Remembers the count, because the switch to the first background has already sent zoom
        // signals.
        const int before = zoom.count();
        m_canvas->selectMap(nullptr, false, QStringLiteral("default/topo"));
        // Another background is a real change even though both are web maps, and it reports the
        // zoom once.
        QCOMPARE(zoom.count(), before + 1);
        QCOMPARE(zoom.last().at(0).toInt(), m_canvas->webZoom());
        QCOMPARE(m_canvas->backgroundKey(), QStringLiteral("default/topo"));
        // Back on the plan the view is fitted again and the grid is hidden.
        m_canvas->setGrid(true, 10, 0, Qt::black, QPointF());
        m_canvas->selectMap(project()->floorplanById("FloorPlan01"), false, QString());
        QCOMPARE(m_canvas->displayKind(), CanvasDisplayKind::Floorplan);
        // The grid belongs to the plan as it was shown before, so a new selection hides it.
        QVERIFY(!m_canvas->gridVisible());
        QCOMPARE(zoom.last().at(0).toInt(), 1);
    }

    void webWheelKeepsThePointUnderThePointer()
    {
        // No tile is set up on this server: the test is about positions, not about pixels.
        TileServer server;
        pointTileConfigAt(server.base());
        QCOMPARE(project()->loadProjectXml(tourXml({geoNodeBody("G", 48.1, 11.5)}, QString()), FhProgressSPtr()), 0);
        showCanvas(nullptr, QStringLiteral("default/roadmap"));
        sendWheel(m_canvas.get(), QPoint(400, 300), -120); // zoom 18: room around the node
        // Longer than the 200 ms in which a second turn of the wheel would be ignored.
        QTest::qWait(210);
        const QPoint pointer(600, 150);
        // Turns a widget point back into longitude and latitude by the inverse Web Mercator
        // formulas. It reads origin and zoom at each call, so the same function serves before and
        // after the wheel. The middle of the world, at half of s in x and y, gives 0 and 0.
        auto geoUnder = [this](QPoint p) {
            const QPointF world = QPointF(p) + QPointF(m_canvas->webOrigin());
            const double s = 256.0 * std::pow(2.0, m_canvas->webZoom());
            return QPointF(world.x() / s * 360 - 180, std::atan(std::sinh((1 - 2 * world.y() / s) * M_PI)) * 180 / M_PI);
        };
        const QPointF before = geoUnder(pointer);
        QSignalSpy zoom(m_canvas.get(), &FloorplanWidget::zoomChanged);
        sendWheel(m_canvas.get(), pointer, -120);
        QCOMPARE(m_canvas->webZoom(), 17);
        QCOMPARE(zoom.last().at(0).toInt(), 17);
        const QPointF after = geoUnder(pointer);
        // 156543 m is the width of one pixel at zoom 0 on the equator. At 48.1 degrees and zoom 17
        // this makes about 0.8 m, so the two pixels allowed below are about 1.6 m.
        const double metresPerPixel = 156543.0 * std::cos(48.1 * M_PI / 180) / std::pow(2.0, 17);
        // One degree is about 111320 m; for longitude it shrinks with the cosine of the latitude,
        // for latitude it does not.
        QVERIFY2(std::abs(after.x() - before.x()) * 111320 * std::cos(48.1 * M_PI / 180) < 2 * metresPerPixel,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before.x(), 0, 'f', 7).arg(after.x(), 0, 'f', 7)));
        QVERIFY(std::abs(after.y() - before.y()) * 111320 < 2 * metresPerPixel);
        // The node's marker moved with the zoom.
        const MarkerItemSPtr g = m_canvas->markerByNodeId("G");
        const QPointF expected = m_canvas->latLngToWorld(48.1, 11.5);
        // Marker positions on a web map are world pixels of the current zoom, so they have to be
        // computed again when it changes.
        QCOMPARE(QPointF(g->x, g->y), expected);
    }

    void geolocateShowsThePlanOverTheWebMap()
    {
        TileServer server;
        server.fallback = {200, pngBytes(solidTile(tileColour))};
        pointTileConfigAt(server.base());
        openFloorplan({{"A", 300, 300, {}}}, "<floorplanlatitude>48.1</floorplanlatitude><floorplanlongitude>11.5"
                                             "</floorplanlongitude><floorplanscale>100</floorplanscale>");
        waitForPlanPixels();
        // Set before the background is selected: in this mode a web map goes under the plan
        // instead of replacing it, and the plan stays the current map.
        m_canvas->setToolMode(MapToolMode::Geolocate);
        m_canvas->selectMap(nullptr, false, QStringLiteral("default/roadmap")); // the web map under the plan
        QCOMPARE(m_canvas->displayKind(), CanvasDisplayKind::Floorplan);
        QCOMPARE(m_canvas->currentMap(), project()->floorplanById("FloorPlan01"));
        QSignalSpy zoom(m_canvas.get(), &FloorplanWidget::zoomChanged);
        m_canvas->fitGeolocate();
        QCOMPARE(m_canvas->webZoom(), 19);
        QCOMPARE(zoom.last().at(0).toInt(), 19);
        const QPointF centre = m_canvas->latLngToWorld(48.1, 11.5);
        // The view is centred on the plan's own position, to within a pixel of rounding.
        QVERIFY(std::abs(m_canvas->webCenter().x() - centre.x()) <= 1);
        QVERIFY(std::abs(m_canvas->webCenter().y() - centre.y()) <= 1);
        // 100 m at zoom 19 is about 500 pixels: the plan covers the middle of
        // the view at three quarters opacity, tiles show around it.
        const QColor blend(int(0.75 * planLeft.red() + 0.25 * tileColour.red()),
                           int(0.75 * planLeft.green() + 0.25 * tileColour.green()),
                           int(0.75 * planLeft.blue() + 0.25 * tileColour.blue()));
        // The corner is outside the plan, so it shows that the tiles are there before the blended
        // colour is checked.
        QTRY_VERIFY_WITH_TIMEOUT(near(grab().pixel(5, 5), tileColour), 5000);
        // The plan covers about x 150 to 650 and y 175 to 425, so x = 280 is in its orange half.
        // The blend comes to about (222, 120, 80), clearly different from plan and tile alone.
        QTRY_VERIFY2(near(grab().pixel(280, 300), blend, 16), qPrintable(describe(grab().pixel(280, 300))));
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-geolocate-overlay"));
        // The point (400, 100) is above the plan, where the tile must show unmixed.
        QTRY_VERIFY2(near(grab().pixel(400, 100), tileColour), qPrintable(describe(grab().pixel(400, 100))));
    }

    void tourFilterHidesMarkersButNotTheActiveOne()
    {
        QSettings().setValue("tourbrowser/filterhotspots", true);
        openFloorplan({{"A", 300, 300, {}}, {"B", 800, 200, {}}, {"C", 600, 400, {}}});
        project()->setCurrentNodeById("A");
        QTRY_VERIFY(m_canvas->activeMarker());
        project()->filter()->setLiveText(QStringLiteral("B"));
        // Asks the canvas to apply the filter again; that happens later, so the next line waits
        // until C is rejected.
        m_canvas->filterDirty = true;
        QTRY_VERIFY(!project()->filter()->acceptsNode(project()->nodeById("C")));
        waitForPlanPixels();
        QTest::qWait(60);
        const QImage shot = grab();
        FhTest::saveScreenshot(m_canvas.get(), QStringLiteral("maps-floorplan-filtered"));
        const QPoint a = onScreen(300, 300), b = onScreen(800, 200), c = onScreen(600, 400);
        // A does not match the text "B" either, but the active marker has to stay visible so that
        // it can still be worked with.
        QVERIFY2(near(shot.pixel(a + QPoint(-7, -27)), QColor(214, 40, 40), 30), "the active marker stays");
        QVERIFY2(near(shot.pixel(b + QPoint(0, -15)), QColor(52, 112, 214), 30), "a passing node is drawn");
        // Where the head of C's pin would be, the teal half of the plan shows through.
        QVERIFY2(near(shot.pixel(c + QPoint(0, -15)), planRight), qPrintable(describe(shot.pixel(c + QPoint(0, -15)))));
        // A filtered-out marker cannot be hit either.
        QTest::mouseMove(m_canvas.get(), c + QPoint(0, -12));
        QVERIFY(!project()->highlightNode());
        QCOMPARE(m_canvas->markers().size(), 3); // markers exist whether or not they pass
    }

    void networkErrorIsReportedOnceWithoutABox()
    {
        openFloorplan({{"A", 300, 300, {}}});
        FhAsker::clearRecorded();
        QSignalSpy reported(m_canvas.get(), &FloorplanWidget::networkErrorReported);
        // The slot is called directly, so no real network failure is needed. The first error is
        // reported; the later ones are dropped even when they are of another kind.
        m_canvas->slotNetworkError(QNetworkReply::TimeoutError);
        m_canvas->slotNetworkError(QNetworkReply::HostNotFoundError);
        m_canvas->slotNetworkError(QNetworkReply::TimeoutError);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().first().toString(),
                 QStringLiteral("Maps/Floorplan - There has been a network error!\n"
                                "The connection to the remote server timed out."));
        // The error goes out as a signal only; a box would interrupt the user for each failed
        // tile.
        QVERIFY(FhAsker::recorded().isEmpty());
    }

    void networkErrorLines_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("text");
        const QString prefix = QStringLiteral("Maps/Floorplan - There has been a network error!\n");
        const QString offline = QStringLiteral("There is no connection to the map server, so web maps cannot be shown.");
        // The provider matters here: the same error means a wrong URL template for provider 99 and
        // a missing connection for provider 2. The offline text stands alone, without the common
        // first line.
        QTest::newRow("host-not-found-custom") << int(QNetworkReply::HostNotFoundError) << 99
                                               << prefix + "Make sure the URL template is correct.";
        QTest::newRow("host-not-found-other-is-offline") << int(QNetworkReply::HostNotFoundError) << 2 << offline;
        QTest::newRow("refused-is-offline") << int(QNetworkReply::ConnectionRefusedError) << 2 << offline;
        QTest::newRow("authentication") << int(QNetworkReply::AuthenticationRequiredError) << 5
                                        << prefix + "Authentication Error. Please make sure that your access token is correct.";
        // Errors without a text of their own show their number: 499 with a name for the unknown
        // server error, 203 alone for content that was not found.
        QTest::newRow("unknown-server") << int(QNetworkReply::UnknownServerError) << 2 << prefix + "Unknown Server Error (499)";
        QTest::newRow("other") << int(QNetworkReply::ContentNotFoundError) << 2 << prefix + "Error Number: 203";
    }
    void networkErrorLines()
    {
        QFETCH(int, error);
        QFETCH(int, provider);
        QFETCH(QString, text);
        // Called without an object, so the texts can be checked without opening a canvas.
        QCOMPARE(FloorplanWidget::networkErrorText(QNetworkReply::NetworkError(error), provider), text);
    }

private:
    // Taken from the canvas, so the sample points near its right edge follow the size it was
    // opened with.
    int width() const { return m_canvas->width(); }
};

QTEST_MAIN(tst_FloorplanWidget)
#include "tst_floorplanwidget.moc"

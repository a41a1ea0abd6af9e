// The Animation dock as the project window shows it: a main window with the
// editor view in the middle and the dock below, on a real controller and
// project. Keyframes are dragged with the mouse at the painters' own time
// mapping, clips are played with the playback timer, magic keyframes come
// from the viewer's view, and the undo stack and stored clip are checked.

#include "dockwidgetanimation.h"
#include "fhanimatepainter2.h"
#include "fhanimateproperties2.h"
#include "fhanimateproperty2.h"
#include "fhanimatepropertygraph2.h"
#include "fhanimatepropertyprojection2.h"
#include "fhanimationkeyframecurve.h"
#include "fhasker.h"
#include "fhfilelabel.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramaviewer.h"
#include "fhpropertiesheader2.h"
#include "fhscalescrollbar2.h"
#include "fhtiledimage.h"
#include "fhvideopanoramaqt6.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanorama.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "timelinefixture.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace TimelineFixture;

namespace {

// A video whose clock the test sets; it records what playback asks of it.
class FakeVideo : public FhAnimationVideo
{
public:
    bool hasVideo() const override { return true; }
    bool isLoaded() const override { return true; }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    qint64 durationMs() const override { return duration; }
    void setTime(double seconds) override { times << seconds; }
    qint64 duration = 10000;
    int plays = 0;
    int pauses = 0;
    QList<double> times;
};

const QString kNode = QStringLiteral("node1");

// Gives every node an empty panorama of one type, as the image loader
// gives a node of that input.
class TypedPanoramas : public FhPanoramaImageBackend
{
public:
    explicit TypedPanoramas(int type)
        : type(type)
    {
    }
    QSharedPointer<HlvPanorama> createPanorama() override
    {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        panorama->setPanoramaType(type);
        if (!image.isNull()) {
            auto tiled = QSharedPointer<FhTiledImage>::create();
            tiled->fromQImage(image, 1);
            panorama->setPrimaryImage(tiled);
        }
        return panorama;
    }
    bool isNull(const FhPanoramaNode &) const override { return true; }
    bool isFullyLoaded(const FhPanoramaNode &) const override { return false; }
    int panoramaType(const FhPanoramaNode &) const override { return type; }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }
    int type;
    QImage image;
};

// Four colours around the horizon, each a quarter turn wide and centred on
// a multiple of 90 degrees, so a view half a turn away shows another colour.
QImage quarterTurns()
{
    QImage image(256, 128, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = colours[((x + 32) / 64) % 4];
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, c.rgb());
    }
    return image;
}

// The colour below the centre of the view as drawn (clear of the cross hair).
QColor viewColour(FhPanoramaViewer *viewer)
{
    viewer->markDirty();
    viewer->update();
    QTest::qWait(30);
    const QImage frame = viewer->grabFramebuffer();
    return QColor(frame.pixel(frame.width() / 2, frame.height() / 2 + frame.height() / 8));
}

} // namespace

class TstDockWidgetAnimation : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    QSharedPointer<FhPanoProjectController> controller;
    std::unique_ptr<QMainWindow> window;
    FhPanoramaViewer *viewer = nullptr;
    DockWidgetAnimation *dock = nullptr;

    // otherNode: the body of a second node "node2" after the clip's node.
    bool open(const QString &clips, const QString &nodeExtra = QString(), const QString &master = QString(),
              const QString &otherNode = QString())
    {
        close();
        FhAsker::clearRecorded();
        controller = QSharedPointer<FhPanoProjectController>::create();
        QStringList bodies{node(kNode, clips) + nodeExtra};
        if (!otherNode.isEmpty())
            bodies << node(QStringLiteral("node2"), QString()) + otherNode;
        if (controller->project()->loadProjectXml(tourXml(bodies, master), FhProgressSPtr()) != 0)
            return false;
        window = std::make_unique<QMainWindow>();
        viewer = new FhPanoramaViewer(controller->project(), window.get());
        window->setCentralWidget(viewer);
        controller->project()->setCurrentNodeById(kNode);
        viewer->currentNodeChanged();
        dock = new DockWidgetAnimation(controller, viewer, controller->project(), window.get());
        window->addDockWidget(Qt::BottomDockWidgetArea, dock);
        window->resize(1500, 900);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        dock->currentNodeChanged();
        controller->clearUndoStack();
        return true;
    }
    void close()
    {
        dock = nullptr;
        viewer = nullptr;
        window.reset();
        controller.reset();
    }
    FhAnimateProperties2 *area() const { return dock->trackArea(); }
    FhAnimateGraphPainter2 *panPainter() const { return area()->panRow()->graphPainter(); }
    HlvConfigPanoramaAnimationClip *stored(const QString &title = QStringLiteral("Clip01")) const
    {
        return controller->project()->nodeById(kNode)->config()->clipByTitle(title);
    }
    int storedKeyframes(int property, int time) const
    {
        int n = 0;
        for (const HlvConfigPanoramaAnimationKeyframe *k : stored()->keyframes())
            n += (k->keyframeProperty() == property && k->time() == time) ? 1 : 0;
        return n;
    }
    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < controller->undoStack()->count(); ++i)
            texts << controller->undoStack()->text(i);
        return texts;
    }
    QStringList warnings() const
    {
        QStringList texts;
        for (const FhAsker::Request &r : FhAsker::recorded())
            texts << r.text;
        return texts;
    }
    static void moveTo(QWidget *w, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    FhAnimatePropertyGraph2 *graphRow(const QString &name) const
    {
        return name == QLatin1String("tilt") ? area()->tiltRow() : area()->panRow();
    }
    // Drags the lower end of a vertical zoom bar up, as the user zooms into the value axis.
    static void zoomBarTo(FhScaleScrollbar2 *bar, float scale)
    {
        const int track = bar->height() - 24;
        const QPoint from(bar->width() / 2, bar->height() - 6);
        const QPoint to = from - QPoint(0, qRound(track * (100 - scale) / 100));
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        moveTo(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    }
    static QString panTilFov(int time, double pan, double tilt, double fov)
    {
        return kf("pan", time, pan) + kf("tilt", time, tilt) + kf("fov", time, fov);
    }

private slots:
    void initTestCase()
    {
        initEnvironment();
    }
    void init()
    {
        settings.clear();
    }
    void cleanup()
    {
        close();
    }

    void painterMapsTimeToX_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("time");
        QTest::addColumn<double>("x");
        QTest::newRow("whole clip") << 100.0f << 0.0f << 50 << 512.0;
        QTest::newRow("zoomed and scrolled") << 50.0f << 25.0f << 50 << 512.0;
        QTest::newRow("clip start") << 100.0f << 0.0f << 0 << 12.0;
    }
    void painterMapsTimeToX()
    {
        QFETCH(float, scale);
        QFETCH(float, position);
        QFETCH(int, time);
        QFETCH(double, x);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimateGraphPainter2 *p = panPainter();
        p->resize(1024, 100);
        p->horizontalScale = scale;
        p->horizontalPosition = position;
        QCOMPARE(p->timeToX(time), x);
        QCOMPARE(qRound(p->xToTime(x)), time);
    }

    void projectionBoxSpansItsTransition()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("projection", 20, 9, "linear",
                                                      QStringLiteral("<transitiontime>10</transitiontime>")))));
        FhAnimateProjectionPainter2 *p = area()->projectionRow()->projectionPainter();
        p->resize(1024, 40);
        FhKeyframe *k = p->paintedTrack()->values().value(0);
        QVERIFY(k);
        QCOMPARE(p->timeToContentX(k->time), 212.0);
        QCOMPARE(p->timeToContentX(k->time) + p->boxWidth(k), 312.0);
        QCOMPARE(p->keyframeAt(250, 10), k);
        QCOMPARE(p->transitionEdgeAt(314), k);
        QCOMPARE(p->keyframeAt(320, 10), nullptr);
    }

    void rowsComeInTrackOrder()
    {
        const QString titles = QStringLiteral(
            "<additionaltracktitles><value id=\"b\">b</value><value id=\"a\">a</value>"
            "<value id=\"h1|tilt\">HotspotTilt</value><value id=\"h1|pan\">HotspotPan</value></additionaltracktitles>"
            "<additionaltracktypes><value id=\"b\">0</value><value id=\"a\">1</value>"
            "<value id=\"h1|tilt\">3</value><value id=\"h1|pan\">3</value></additionaltracktypes>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90), titles)));
        QStringList rows;
        for (FhAnimateProperty2 *row : area()->rows())
            rows << row->title() + QLatin1Char('=') + row->trackId;
        QCOMPARE(rows, QStringList({QStringLiteral("Pan:="), QStringLiteral("Tilt:="), QStringLiteral("FoV:="),
                                    QStringLiteral("Projection:="), QStringLiteral("a:=a"), QStringLiteral("b:=b"),
                                    QStringLiteral("h1:=h1"), QStringLiteral("Pan:=h1|pan"),
                                    QStringLiteral("Tilt:=h1|tilt")}));
        dock->resize(1400, 700);
        QTest::qWait(50);
        QVERIFY(!FhTest::saveScreenshot(area(), QStringLiteral("animation_track_area")).isEmpty());
    }

    // The project window's Animation menu reads the shown clip through the
    // dock's typed calls: the project's clip of the current clip, none without.
    void windowSeesTheCurrentClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimationDockCalls *calls = dock;
        dock->setCurrentClip(QStringLiteral("Clip02"));
        QCOMPARE(calls->currentClipView(), stored(QStringLiteral("Clip02")));
        dock->setCurrentClip(QStringLiteral("Clip01"));
        QCOMPARE(calls->currentClipView(), stored(QStringLiteral("Clip01")));
        QVERIFY(open(QString()));
        QCOMPARE(static_cast<FhAnimationDockCalls *>(dock)->currentClipView(), nullptr);
    }

    void fitGraphPicksTheGridStep()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + kf("pan", 50, 90))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        row->setMinimumHeight(224);
        row->setMaximumHeight(224);
        row->resize(row->width(), 224);
        row->fitGraph(true);
        QCOMPARE(row->graphPainter()->rangeMin, -10);
        QCOMPARE(row->graphPainter()->rangeMax, 100);
    }

    void zoomBarMenuResetsOrFits_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("rangeMin");
        QTest::addColumn<int>("rangeMax");
        QTest::newRow("pan fit") << "pan" << "Fit Graph" << -10 << 100;
        QTest::newRow("pan reset") << "pan" << "Reset Scrollbar" << -360 << 360;
        QTest::newRow("tilt fit") << "tilt" << "Fit Graph" << -5 << 45;
        QTest::newRow("tilt reset") << "tilt" << "Reset Scrollbar" << -90 << 90;
    }
    void zoomBarMenuResetsOrFits()
    {
        QFETCH(QString, track);
        QFETCH(QString, entry);
        QFETCH(int, rangeMin);
        QFETCH(int, rangeMax);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 90) + kf("tilt", 50, 40))));
        FhAnimatePropertyGraph2 *row = graphRow(track);
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        QVERIFY(bar->isVisible());
        FhAnimateGraphPainter2 *p = row->graphPainter();
        // A range a drag past the edge has widened, zoomed in and scrolled.
        p->rangeMin = -180;
        p->rangeMax = 540;
        zoomBarTo(bar, 50);
        QVERIFY(qAbs(p->verticalScale - 50) < 2);
        bar->setPosition(30);
        QCOMPARE(p->verticalPosition, 30.0f);

        QStringList entries;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            for (QAction *a : menu->actions()) {
                entries << a->text();
                if (a->text() == entry)
                    menu->setActiveAction(a);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at(bar->width() / 2, bar->height() / 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &menuEvent);
        QVERIFY(watch.fired());
        QCOMPARE(entries, QStringList({QStringLiteral("Reset Scrollbar"), QStringLiteral("Fit Graph")}));
        QCOMPARE(p->rangeMin, rangeMin);
        QCOMPARE(p->rangeMax, rangeMax);
        QCOMPARE(bar->scale(), 100.0f);
        QCOMPARE(p->verticalScale, 100.0f);
        QCOMPARE(p->verticalPosition, 0.0f);
        QVERIFY(undoTexts().isEmpty());
    }

    void wheelScrollsTheValueAxis_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("delta");
        QTest::addColumn<float>("position");
        QTest::newRow("one notch down the axis") << 50.0f << 120 << 13.0f;
        QTest::newRow("one notch back") << 50.0f << -120 << 7.0f;
        QTest::newRow("too small a turn") << 50.0f << 39 << 10.0f;
        QTest::newRow("nothing to scroll unzoomed") << 100.0f << 120 << 0.0f;
    }
    void wheelScrollsTheValueAxis()
    {
        QFETCH(float, scale);
        QFETCH(int, delta);
        QFETCH(float, position);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + kf("pan", 50, 90))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        bar->setScale(scale);
        bar->setPosition(10);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPointF at(p->width() / 2, p->height() / 2);
        QWheelEvent wheel(at, p->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(p, &wheel);
        QCOMPARE(p->verticalPosition, position);
        QCOMPARE(bar->position(), position);
    }

    void draggingPastTheEdgeScrollsTheAxis_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("last");
        QTest::newRow("above the top scrolls up to 0") << true << 20.0f << 18.0f << 0.0f;
        QTest::newRow("below the bottom scrolls down to the end") << false << 44.0f << 46.0f << 50.0f;
    }
    void draggingPastTheEdgeScrollsTheAxis()
    {
        QFETCH(bool, up);
        QFETCH(float, start);
        QFETCH(float, first);
        QFETCH(float, last);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 0) + kf("pan", 100, 0))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        bar->setScale(50);
        bar->setPosition(start);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPoint from = p->timeValueToPoint(50, 0).toPoint();
        QVERIFY(p->rect().contains(from));
        const int rangeMax = p->rangeMax;
        const int rangeMin = p->rangeMin;
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        const QPoint outside(from.x(), up ? -3 : p->height() + 3);
        moveTo(p, outside);
        QCOMPARE(p->verticalPosition, first);
        QTRY_COMPARE_WITH_TIMEOUT(p->verticalPosition, last, 5000);
        QCOMPARE(bar->position(), last);
        // Scrolling is not widening: the range stays.
        QCOMPARE(p->rangeMax, rangeMax);
        QCOMPARE(p->rangeMin, rangeMin);
        QTest::mouseRelease(p, Qt::LeftButton, {}, outside);
        QVERIFY(!p->verticalScrollTimer->isActive());
        QVERIFY(!p->scrollingUp && !p->scrollingDown);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Move Keyframe")));
    }

    void draggingPastTheTopWidensTheRange_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<bool>("widens");
        QTest::newRow("pan widens by a grid step") << "pan" << true;
        QTest::newRow("tilt stops at its limit") << "tilt" << false;
    }
    void draggingPastTheTopWidensTheRange()
    {
        QFETCH(QString, track);
        QFETCH(bool, widens);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 0) + kf("tilt", 50, 0) + kf("pan", 100, 0))));
        FhAnimatePropertyGraph2 *row = graphRow(track);
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPoint from = p->timeValueToPoint(50, 0).toPoint();
        const int step = p->rangeStep;
        const int before = p->rangeMax;
        const int once = widens ? qMin(before + step, p->highestValue) : before;
        QVERIFY(!widens || once > before);
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        moveTo(p, QPoint(from.x(), -3));
        QCOMPARE(p->rangeMax, once);
        // Staying outside widens no further; each new exit widens once more.
        moveTo(p, QPoint(from.x(), -20));
        QCOMPARE(p->rangeMax, once);
        moveTo(p, QPoint(from.x(), p->height() / 2));
        QVERIFY(!p->verticalScrollTimer->isActive());
        moveTo(p, QPoint(from.x(), -3));
        QCOMPARE(p->rangeMax, widens ? qMin(once + step, p->highestValue) : before);
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(from.x(), -3));
        QVERIFY(!p->verticalScrollTimer->isActive());
    }

    void collapsedRowHidesItsZoomBar()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimatePropertyGraph2 *row = area()->tiltRow();
        QVERIFY(row->scrollBar()->isVisible());
        QVERIFY(area()->projectionRow()->scrollBar()->isHidden());
        QTest::mouseClick(row->collapseButton(), Qt::LeftButton);
        QVERIFY(row->collapsed);
        QVERIFY(row->scrollBar()->isHidden());
        QTest::mouseClick(row->collapseButton(), Qt::LeftButton);
        QVERIFY(!row->collapsed);
        QVERIFY(row->scrollBar()->isVisible());
    }

    void draggingAKeyframeMovesItInOneUndoStep()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        const QPoint from = p->timeValueToPoint(50, 40).toPoint();
        const QPoint to = p->timeValueToPoint(60, 40).toPoint();
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, p->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, {}, to);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Move Keyframe")));
        QCOMPARE(storedKeyframes(0, 60), 1);
        QCOMPARE(storedKeyframes(0, 50), 0);

        area()->setCurrentTime(55);
        const double expected = keyframeValueAtTime(dock->currentClip()->track(KeyframePropertyPan), 55, 0, 100, false);
        QCOMPARE(dock->viewPan(), expected);
        QCOMPARE(viewer->pan(), expected);

        controller->undoStack()->undo();
        QCOMPARE(storedKeyframes(0, 50), 1);
        QCOMPARE(storedKeyframes(0, 60), 0);
    }

    void draggingAHandleRecordsIt()
    {
        const QString handles = TimelineFixture::handles(40, 40, 60, 40);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40, "bezier", handles) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        QTest::mouseClick(p, Qt::LeftButton, {}, p->timeValueToPoint(50, 40).toPoint());
        FhKeyframe *k = dock->currentClip()->keyframeAt(KeyframePropertyPan, 50);
        QVERIFY(k && k->isSelected);
        const QPoint from = p->timeValueToPoint(k->outTime, k->outValue).toPoint();
        const QPoint to = from + QPoint(0, -20);
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, p->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, {}, to);
        QCOMPARE(undoTexts().value(0), QStringLiteral("Move Bezier Handle"));
        HlvConfigPanoramaAnimationKeyframe *view = stored()->keyframeAt(50, 0, QString());
        QVERIFY(view && view->valueOut());
        QVERIFY(view->valueOut()->value() > 40.5);
    }

    void removingAllClipsLeavesNoCurrentClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        dock->setCurrentClip(QStringLiteral("Clip02"));
        controller->slotAnimationRemoveClip(kNode, QStringLiteral("Clip02"));
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip01"));
        controller->slotAnimationRemoveClip(kNode, QStringLiteral("Clip01"));
        QVERIFY(!dock->currentClip());
        QVERIFY(!dock->playPauseButton()->isEnabled());
        QVERIFY(!dock->backwardButton()->isEnabled());
    }

    void playbackWithRepeatOffStopsAtTheEnd()
    {
        QSettings().setValue(QStringLiteral("animation/repeat"), 2);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 90) + kf("pan", 10, 30))));
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(dock->isPlaying());
        QVERIFY(viewer->animationPlaying);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->isPlaying(), 10000);
        QCOMPARE(area()->currentTime(), 10);
        QVERIFY(!viewer->animationPlaying);
        QCOMPARE(dock->viewPan(), 30.0);
        QVERIFY(qAbs(viewer->pan() - 30.0) < 1e-6);
    }

    void playbackTurnsTheViewToTheClipsEnd()
    {
        QSettings().setValue(QStringLiteral("animation/repeat"), 2);
        TypedPanoramas panoramas(HlvPanorama::TypeEquirectangular);
        panoramas.image = quarterTurns();
        FhPanoramaImageBackend *before = FhPanoramaImageBackend::instance();
        FhPanoramaImageBackend::setInstance(&panoramas);
        const auto restore = qScopeGuard([&] {
            close();
            FhPanoramaImageBackend::setInstance(before);
        });
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 60) + kf("pan", 10, 180))));
        // What the view shows looking at either end of the move.
        viewer->setCurrentView(180, 0, 60);
        const QColor atEnd = viewColour(viewer);
        // Moving the play head away and back turns the view to the clip's start again.
        area()->setCurrentTime(5);
        area()->setCurrentTime(0);
        QCOMPARE(viewer->pan(), 0.0);
        const QColor atStart = viewColour(viewer);
        QVERIFY2(atStart != atEnd, qPrintable(atStart.name()));

        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->isPlaying(), 10000);
        QCOMPARE(area()->currentTime(), 10);
        QCOMPARE(viewColour(viewer), atEnd);
        QVERIFY(!FhTest::saveScreenshot(viewer, QStringLiteral("animation_view_after_playback")).isEmpty());
    }

    void playbackWithRepeatCurrentClipWraps()
    {
        QSettings().setValue(QStringLiteral("animation/repeat"), 0);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 90) + kf("pan", 10, 30))));
        dock->playPausePlayback();
        double highest = 0;
        bool wrapped = false;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const double t = area()->playheadTime();
                                     if (t + 2 < highest)
                                         wrapped = true;
                                     highest = qMax(highest, t);
                                     return wrapped;
                                 }()),
                                 10000);
        QVERIFY(dock->isPlaying());
        dock->playPausePlayback();
        QVERIFY(area()->currentTime() >= 0 && area()->currentTime() <= 10);
    }

    void pausingSnapsToAWholeUnit_data()
    {
        QTest::addColumn<float>("playhead");
        QTest::addColumn<int>("time");
        QTest::newRow("half rounds up") << 4.5f << 5;
        QTest::newRow("below half rounds down") << 4.4f << 4;
    }
    void pausingSnapsToAWholeUnit()
    {
        QFETCH(float, playhead);
        QFETCH(int, time);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        dock->playPausePlayback();
        area()->setDragTime(playhead);
        dock->playPausePlayback();
        QVERIFY(!dock->isPlaying());
        QCOMPARE(area()->currentTime(), time);
    }

    void videoTimeLoopsAlongTheClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 400, panTilFov(0, 0, 0, 90))));
        auto video = std::make_unique<FakeVideo>();
        FakeVideo *v = video.get();
        dock->setVideo(std::move(video));
        QMetaObject::invokeMethod(dock, "slotVideoDurationAvailable");
        QCOMPARE(dock->videoDuration(), 10.0);
        area()->setCurrentTime(250);
        v->times.clear();
        dock->playPausePlayback();
        QCOMPARE(v->times.value(0), 5.0);
        QCOMPARE(dock->videoLoopOffset(), 20.0);
        QCOMPARE(v->plays, 1);
        QMetaObject::invokeMethod(dock, "videoPanoTimeChanged", Q_ARG(double, 6.0));
        QCOMPARE(qRound(area()->playheadTime()), 260);
        dock->playPausePlayback();
    }

    void videoPanoramaPlaysFromItsLoop()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            QSKIP("FFmpeg is not installed");
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("loop.mp4"));
        QProcess make;
        make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                            QStringLiteral("-i"), QStringLiteral("testsrc=size=256x128:rate=25:duration=2"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2"),
                            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), movie});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        // An 8 s clip over a 2 s video: the video plays four times.
        const QString input =
            QStringLiteral("<input><type>equirectangular</type><videofile>%1</videofile></input>").arg(movie);
        QVERIFY(open(clip(QStringLiteral("Video"), 80, QString(), QStringLiteral("<videopano>1</videopano>")), input,
                     QString(), QStringLiteral("<input><type>equirectangular</type></input>")));
        FhVideoPanoramaQt6 *media = viewer->video();
        QVERIFY(media && viewer->hasVideoPanorama());
        QTRY_VERIFY_WITH_TIMEOUT(dock->videoDuration() > 0, 15000);
        QVERIFY2(qAbs(dock->videoDuration() - 2.0) < 0.1, qPrintable(QString::number(dock->videoDuration())));
        QVERIFY(media->isPaused());

        // Play from 3 s: one whole loop lies before it, the video starts 1 s in.
        area()->setCurrentTime(30);
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(dock->isPlaying());
        QCOMPARE(dock->videoLoopOffset(), dock->videoDuration());
        QVERIFY(!media->isPaused());
        QTRY_COMPARE_WITH_TIMEOUT(media->player()->playbackState(), QMediaPlayer::PlayingState, 5000);
        // The video's clock drives the play head: its time plus the loop before it.
        QTRY_VERIFY_WITH_TIMEOUT(area()->playheadTime() > 32 && media->position() > 1100, 10000);
        // (A busy machine may look only once the next loop has begun: the
        // play head then counts that loop too.)
        const double playingAt = (media->position() / 1000.0 + dock->videoLoopOffset()) * 10;
        QVERIFY2(qAbs(area()->playheadTime() - playingAt) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(area()->playheadTime()).arg(playingAt)));

        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(!dock->isPlaying());
        QVERIFY(media->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(media->player()->playbackState() != QMediaPlayer::PlayingState, 5000);
        const double videoAt = (media->position() / 1000.0 + dock->videoLoopOffset()) * 10;
        QVERIFY2(qAbs(area()->currentTime() - videoAt) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(area()->currentTime()).arg(videoAt)));

        // Playing on, the video reaches its end, starts again, and the loop counts.
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        const double offset = dock->videoLoopOffset();
        QTRY_VERIFY_WITH_TIMEOUT(dock->videoLoopOffset() > offset, 10000);
        QCOMPARE(dock->videoLoopOffset(), offset + dock->videoDuration());
        QTRY_VERIFY_WITH_TIMEOUT(media->position() > 200 && media->position() < 1500, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(area()->playheadTime() > (dock->videoLoopOffset() + 0.2) * 10, 5000);
        QVERIFY(dock->isPlaying());

        // Going to a node without video while playing closes the video; that is no loop.
        const double looped = dock->videoLoopOffset();
        controller->project()->setCurrentNodeById(QStringLiteral("node2"));
        viewer->currentNodeChanged();
        dock->currentNodeChanged();
        QVERIFY(!viewer->hasVideoPanorama());
        QTest::qWait(300);
        QCOMPARE(dock->videoLoopOffset(), looped);
        // Without a clip on that node the button is off; the window's play/pause pauses.
        dock->playPausePlayback();
        QVERIFY(!dock->isPlaying());
        QVERIFY2(FhAsker::recorded().isEmpty(), qPrintable(warnings().join(QLatin1Char(','))));
    }

    void returnAddsMagicKeyframes()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + panTilFov(100, 0, 0, 90))));
        viewer->setCurrentView(30, 0, 90);
        QCOMPARE(viewer->pan(), 30.0);
        QCOMPARE(viewer->fov(), 90.0);
        dock->setFocus();
        QTest::keyClick(dock, Qt::Key_Return);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Create Automatic Keyframes")));
        QCOMPARE(storedKeyframes(0, 130), 1);
        QCOMPARE(storedKeyframes(1, 130), 1);
        QCOMPARE(storedKeyframes(2, 130), 1);
        QCOMPARE(stored()->length(), 130);
        QCOMPARE(area()->currentTime(), 130);
    }

    void keyframeButtonSetsThenClears()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 10, 5, 80))));
        area()->setCurrentTime(50);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 50), 1);
        QCOMPARE(storedKeyframes(2, 50), 1);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 50), 0);
        QCOMPARE(storedKeyframes(1, 50), 0);
        QCOMPARE(undoTexts(), QStringList({QStringLiteral("Create Keyframes"), QStringLiteral("Delete Keyframes")}));
        // The first keyframes of a clip are never cleared.
        area()->setCurrentTime(0);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 0), 1);
    }

    void clippingMarksTimesOutsideTheLimits()
    {
        const QString limits =
            QStringLiteral("<viewingparameter><tilt><min>-45</min><max>45</max></tilt></viewingparameter>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 40,
                          panTilFov(0, 0, 0, 60) + kf("tilt", 20, 80) + kf("tilt", 40, 0)),
                     limits));
        dock->calculateClipping();
        QTRY_VERIFY(!dock->isClippingDirty() && !dock->isClippingRunning());
        QVERIFY(!dock->isClippedAt(1, 0));
        QVERIFY(dock->isClippedAt(1, 20));
        QVERIFY(dock->isTrackClipped(1));
        QVERIFY(!dock->isTrackClipped(0));
    }

    void clippingPassEndsWhenTheClipGoesAway()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 6000, panTilFov(0, 0, 0, 90) + kf("pan", 6000, 300))));
        bool removed = false;
        QTimer::singleShot(0, controller.data(), [&] {
            controller->slotAnimationRemoveClip(kNode, QStringLiteral("Clip01"));
            removed = true;
        });
        QMetaObject::invokeMethod(dock, "clippingCalculationAsync");
        QVERIFY(removed);
        QVERIFY(!dock->currentClip());
        QVERIFY(!dock->isClippingRunning());
        QVERIFY(!dock->isTrackClipped(0));
    }

    void durationDragAsksForLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("expected");
        QTest::newRow("40 px right, one tick") << 100 << 40 << 1 << 102;
        QTest::newRow("10 px right, three ticks") << 100 << 10 << 3 << 101;
        QTest::newRow("far left never below 1") << 2 << -100 << 60 << 1;
    }
    void durationDragAsksForLengths()
    {
        QFETCH(int, length);
        QFETCH(int, dx);
        QFETCH(int, ticks);
        QFETCH(int, expected);
        QVERIFY(open(clip(QStringLiteral("Clip01"), length, panTilFov(0, 0, 0, 90))));
        FhAnimateProperties2 *a = area();
        const QPoint press(a->width() - 6, a->header()->height() + 30);
        QTest::mousePress(a, Qt::LeftButton, {}, press);
        const QPoint to = press + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, a->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a, &move);
        for (int i = 0; i < ticks; ++i)
            QMetaObject::invokeMethod(a, "slotDragClipDuration");
        QTest::mouseRelease(a, Qt::LeftButton, {}, to);
        QCOMPARE(stored()->length(), expected);
        QCOMPARE(a->animLength(), expected);
    }

    void repaintsAreThrottled()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        QTest::qWait(30);
        const int before = dock->viewRefreshCount();
        QMetaObject::invokeMethod(dock, "updateGLView");
        QMetaObject::invokeMethod(dock, "updateGLView");
        QMetaObject::invokeMethod(dock, "updateGLView");
        QCOMPARE(dock->viewRefreshCount(), before + 1);
        QTRY_COMPARE(dock->viewRefreshCount(), before + 2);
        QTest::qWait(60);
        QCOMPARE(dock->viewRefreshCount(), before + 2);
    }

    void addTrackRefusesATrackTwice()
    {
        const QString titles = QStringLiteral("<additionaltracktitles><value id=\"speed\">Speed</value>"
                                              "</additionaltracktitles><additionaltracktypes><value id=\"speed\">1"
                                              "</value></additionaltracktypes>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90), titles)));
        bool stayedOpen = false;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Track"));
            auto *type = dialog->findChildren<QComboBox *>().value(0);
            QCOMPARE(type->count(), 2); // no subtitle track outside video panorama clips
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        dock->addEditAdditionalTrack(QStringLiteral("Speed again"), QStringLiteral("speed"), 1);
        QVERIFY(watch.fired());
        QVERIFY(stayedOpen);
        QVERIFY(warnings().contains(QStringLiteral("There is already a track for variable 'speed' in the current clip!")));
        QVERIFY(undoTexts().isEmpty());
    }

    void pastingKeyframesOfAMissingTrackAddsItOnce()
    {
        const QString titles = QStringLiteral("<additionaltracktitles><value id=\"speed\">Speed</value>"
                                              "</additionaltracktitles><additionaltracktypes><value id=\"speed\">1"
                                              "</value></additionaltracktypes>");
        const QString speed = QStringLiteral("<additionaltrackid>speed</additionaltrackid>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("additional", 10, 1, "linear", speed)
                              + kf("additional", 20, 3, "linear", speed),
                          titles)
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        dock->setCurrentClip(QStringLiteral("Clip01"));
        int selected = 0;
        for (FhKeyframe *k : dock->currentClip()->keyframes) {
            k->isSelected = k->additionalTrackId == QLatin1String("speed");
            selected += k->isSelected ? 1 : 0;
        }
        QCOMPARE(selected, 2);
        QTest::keySequence(dock, QKeySequence::Copy);
        dock->setCurrentClip(QStringLiteral("Clip02"));
        controller->clearUndoStack();
        QStringList questions;
        FhAsker::setHandler([&](const FhAsker::Request &r) {
            questions << r.text;
            return FhAsker::Yes;
        });
        auto restore = qScopeGuard([] { FhAsker::setHandler(FhAsker::Handler()); });
        QTest::keySequence(dock, QKeySequence::Paste);
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.value(0).contains(QLatin1String("('speed')")));
        QCOMPARE(undoTexts().count(QStringLiteral("Add Animation Track")), 1);
        QCOMPARE(stored(QStringLiteral("Clip02"))->additionalTrackTitles().value(QStringLiteral("speed")).toString(),
                 QStringLiteral("Speed"));
        QList<int> times;
        for (const HlvConfigPanoramaAnimationKeyframe *k : stored(QStringLiteral("Clip02"))->keyframes())
            if (k->additionalTrackId() == QLatin1String("speed"))
                times << k->time();
        std::sort(times.begin(), times.end());
        QCOMPARE(times.size(), 2);
        QCOMPARE(times.value(1) - times.value(0), 10);
    }

    void addTrackMenuListsVariablesByText()
    {
        auto property = [](const char *name, const char *type, const char *description, const char *kind) {
            return QStringLiteral("<customproperty><variablename>%1</variablename><type>%2</type>"
                                  "<description>%3</description><propertytype>%4</propertytype></customproperty>")
                .arg(QLatin1String(name), QLatin1String(type), QLatin1String(description), QLatin1String(kind));
        };
        const QString master = property("zoom", "number", "Zoom level", "animation")
            + property("Banner", "text", "", "animation") + property("alpha", "boolean", "Fade in", "animation")
            + property("price", "number", "Price", "hotspot") + property("Caption", "text", "Caption", "animation");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90)), QString(), master));
        QStringList entries;
        QString picked;
        int pickedType = -1;
        std::optional<FhTest::ModalWatcher> dialogWatch;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            QAction *addEntry = nullptr;
            for (QAction *a : menu->actions())
                if (a->menu() && a->text() == QLatin1String("Add Track"))
                    addEntry = a;
            QVERIFY(addEntry);
            QMenu *add = addEntry->menu();
            QAction *choice = nullptr;
            for (QAction *a : add->actions()) {
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (a->data().toString() == QLatin1String("alpha"))
                    choice = a;
            }
            QVERIFY(choice);
            // The entry opens the Add Track dialog with the variable preset.
            dialogWatch = FhTest::onNextModal([&](QWidget *d) {
                auto *dialog = qobject_cast<QDialog *>(d);
                QVERIFY(dialog);
                const auto edits = dialog->findChildren<QLineEdit *>();
                picked = edits.value(0)->text() + QLatin1Char('/') + edits.value(1)->text();
                for (QComboBox *box : dialog->findChildren<QComboBox *>())
                    if (box->count() == 3 && box->itemText(0) == QLatin1String("Number"))
                        pickedType = box->currentData().toInt();
                dialog->reject();
            });
            menu->setActiveAction(addEntry);
            QTest::keyClick(menu, Qt::Key_Right);
            QTRY_VERIFY(add->isVisible());
            add->setActiveAction(choice);
            QTest::keyClick(add, Qt::Key_Return);
        });
        const QPoint at(40, area()->header()->height() + area()->panRow()->height() / 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, area()->mapToGlobal(at));
        QApplication::sendEvent(area(), &menuEvent);
        QVERIFY(watch.fired());
        QVERIFY(dialogWatch && dialogWatch->fired());
        QCOMPARE(entries, QStringList({QStringLiteral("New"), QStringLiteral("-"), QStringLiteral("Banner"),
                                       QStringLiteral("Caption (Caption)"), QStringLiteral("alpha (Fade in)"),
                                       QStringLiteral("zoom (Zoom level)")}));
        QCOMPARE(picked, QStringLiteral("Fade in/alpha"));
        QCOMPARE(pickedType, 2);
        QVERIFY(undoTexts().isEmpty());
    }

    void subtitleTrackReadsThePickedFile()
    {
        QTemporaryDir dir;
        const QString srt = dir.filePath(QStringLiteral("sub/titles.srt"));
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n\n");
        file.close();
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, QString(), QStringLiteral("<videopano>1</videopano>"))));
        QVERIFY(dock->currentClip() && dock->currentClip()->videoPano);
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            auto *type = dialog->findChildren<QComboBox *>().value(0);
            QCOMPARE(type->itemText(2), QStringLiteral("Subtitle Track"));
            type->setCurrentIndex(2);
            const auto edits = dialog->findChildren<QLineEdit *>();
            edits.value(0)->setText(QStringLiteral("Subtitles"));
            edits.value(1)->setText(QStringLiteral("sub titles"));
            dialog->findChild<FhFileLabelEdit *>()->filePath = srt;
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        dock->addEditAdditionalTrack();
        QVERIFY(watch.fired());
        QVERIFY(!warnings().contains(QStringLiteral("Error opening SRT file.")));
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Add Animation Track")));
        QCOMPARE(stored()->additionalTrackTitles().value(QStringLiteral("subtitles")).toString(),
                 QStringLiteral("Subtitles"));
        QStringList texts;
        for (const HlvConfigPanoramaAnimationKeyframe *k : stored()->keyframes())
            if (k->additionalTrackId() == QLatin1String("subtitles") && !k->valueString().isEmpty())
                texts << k->valueString();
        QVERIFY2(texts.contains(QStringLiteral("Hello")) && texts.contains(QStringLiteral("World")),
                 qPrintable(texts.join(QLatin1Char(','))));
    }
    void numberTrackStartsAtTheSkinsInitialValue()
    {
        QTemporaryDir dir;
        const QString skinPath = dir.filePath(QStringLiteral("tour.fhsk"));
        {
            auto skin = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
            skin->resetSkin(skin);
            auto *variable = new SkinVariable;
            variable->name = QStringLiteral("level");
            variable->variableType = 1;
            variable->initValue = QStringLiteral("2.5");
            skin->variables.append(variable);
            QCOMPARE(skin->save(skinPath, false), 0);
        }
        const QString master =
            QStringLiteral("<output><htmlcss><skinfile>%1</skinfile></htmlcss></output>").arg(skinPath);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90)), QString(), master));
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            const auto edits = dialog->findChildren<QLineEdit *>();
            edits.value(0)->setText(QStringLiteral("Level"));
            edits.value(1)->setText(QStringLiteral("level"));
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        dock->addEditAdditionalTrack();
        QVERIFY(watch.fired());
        HlvConfigPanoramaAnimationKeyframe *first = stored()->keyframeAt(0, 4, QStringLiteral("level"));
        QVERIFY(first);
        QCOMPARE(first->value(), 2.5);
        QCOMPARE(stored()->additionalTrackTypes().value(QStringLiteral("level")).toInt(), 1);
    }
    void projectionRowFollowsThePanoramaType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("flat image never shows it") << int(HlvPanorama::TypeFlat) << false;
        QTest::newRow("equirectangular shows it") << int(HlvPanorama::TypeEquirectangular) << true;
    }
    void projectionRowFollowsThePanoramaType()
    {
        QFETCH(int, type);
        QFETCH(bool, shown);
        TypedPanoramas panoramas(type);
        FhPanoramaImageBackend *before = FhPanoramaImageBackend::instance();
        FhPanoramaImageBackend::setInstance(&panoramas);
        const auto restore = qScopeGuard([&] {
            close();
            FhPanoramaImageBackend::setInstance(before);
        });
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        QCOMPARE(controller->project()->currentNode()->panorama()->panoramaType(), type);
        FhAnimatePropertyProjection2 *row = area()->projectionRow();
        QCOMPARE(row->isVisible(), shown);

        // Another clip of the node, picked in the clip selector.
        QComboBox *selector = area()->header()->clipSelector();
        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip02"));
        QCOMPARE(row->isVisible(), shown);

        // A new clip from the clip header becomes current.
        emit area()->createClip(QStringLiteral("Clip03"), AnimationKeyframe, false, false);
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip03"));
        QCOMPARE(row->isVisible(), shown);

        // The window's toggle: a flat image neither shows the row nor stores the choice.
        dock->toggleProjectionsTrack(false);
        QVERIFY(row->isHidden());
        QCOMPARE(QSettings().contains(QStringLiteral("animation/showprojections")), shown);
        dock->toggleProjectionsTrack(true);
        QCOMPARE(row->isVisible(), shown);
        QCOMPARE(QSettings().value(QStringLiteral("animation/showprojections"), true).toBool(), true);
    }

    void videoPanoramaClipShowsOnlyItsTracks()
    {
        QVERIFY(open(clip(QStringLiteral("Video"), 100, QString(), QStringLiteral("<videopano>1</videopano>"))));
        QVERIFY(dock->currentClip()->videoPano);
        for (FhAnimateProperty2 *row : {static_cast<FhAnimateProperty2 *>(area()->panRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->tiltRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->fovRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->projectionRow())})
            QVERIFY2(row->isHidden(), qPrintable(row->title()));
    }

    void arrowKeysStepWithinTheClip_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("left at 0 stays") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("left steps back") << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("right at the end stays") << 100 << int(Qt::Key_Right) << 100;
        QTest::newRow("right steps on") << 5 << int(Qt::Key_Right) << 6;
    }
    void arrowKeysStepWithinTheClip()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        area()->setCurrentTime(start);
        dock->playPausePlayback();
        dock->setFocus();
        QTest::keyClick(dock, Qt::Key(key));
        QVERIFY(!dock->isPlaying());
        QCOMPARE(area()->currentTime(), expected);
    }
    void doubleClickAddsAProjectionKeyframe()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimateProjectionPainter2 *p = area()->projectionRow()->projectionPainter();
        const QPoint at(qRound(p->timeToX(40)), p->height() / 2);
        QString shown;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Projection Value"));
            shown = dialog->findChild<QComboBox *>()->currentText();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseDClick(p, Qt::LeftButton, {}, at);
        QVERIFY(watch.fired());
        QCOMPARE(shown, QStringLiteral("Rectilinear"));
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(40, 3, QString());
        QVERIFY(k);
        QCOMPARE(int(k->value()), 4);
        QCOMPARE(k->transitionTime(), 10.0);
    }
    // A double click on a keyframe of the projection row or of a variable's
    // row opens that row's value dialog: an accepted change is one undo step
    // under the row's name, written to the stored keyframe; Cancel, or Ok
    // with nothing changed, records nothing.
    void doubleClickEditsTheKeyframesValue_data()
    {
        QTest::addColumn<QString>("track");   // "projection" or a variable track's id
        QTest::addColumn<QString>("entered"); // "code/seconds" for the projection, else the value given
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("undo");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("valueString");
        QTest::addColumn<double>("transition");
        const QStringList projection{QStringLiteral("Edit Projection Values")};
        const QStringList keyframe{QStringLiteral("Edit Keyframe Value")};
        QTest::newRow("projection-type-and-transition")
            << "projection" << "9/2.5" << true << projection << 9.0 << "" << 25.0;
        QTest::newRow("projection-cancel") << "projection" << "9/2.5" << false << QStringList() << 4.0 << "" << 10.0;
        QTest::newRow("projection-ok-unchanged") << "projection" << "4/1" << true << QStringList() << 4.0 << "" << 10.0;
        QTest::newRow("number-track") << "speed" << "4.5" << true << keyframe << 4.5 << "" << 0.0;
        QTest::newRow("number-track-cancel") << "speed" << "4.5" << false << QStringList() << 1.0 << "" << 0.0;
        QTest::newRow("text-track") << "note" << "hello" << true << keyframe << 0.0 << "hello" << 0.0;
        QTest::newRow("text-track-ok-unchanged") << "note" << "hi" << true << QStringList() << 0.0 << "hi" << 0.0;
        QTest::newRow("boolean-track") << "flag" << "true" << true << keyframe << 0.0 << "true" << 0.0;
    }
    void doubleClickEditsTheKeyframesValue()
    {
        QFETCH(QString, track);
        QFETCH(QString, entered);
        QFETCH(bool, ok);
        QFETCH(QStringList, undo);
        QFETCH(double, value);
        QFETCH(QString, valueString);
        QFETCH(double, transition);
        const QString titles = QStringLiteral(
            "<additionaltracktitles><value id=\"speed\">Speed</value><value id=\"note\">Note</value>"
            "<value id=\"flag\">Flag</value></additionaltracktitles><additionaltracktypes>"
            "<value id=\"speed\">1</value><value id=\"note\">0</value><value id=\"flag\">2</value>"
            "</additionaltracktypes>");
        const auto onTrack = [](const char *id, const char *text) {
            return QStringLiteral("<additionaltrackid>%1</additionaltrackid><valuestring>%2</valuestring>")
                .arg(QLatin1String(id), QLatin1String(text));
        };
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90)
                              + kf("projection", 20, 4, "linear", QStringLiteral("<transitiontime>10</transitiontime>"))
                              + kf("additional", 20, 1, "linear", onTrack("speed", ""))
                              + kf("additional", 20, 0, "linear", onTrack("note", "hi"))
                              + kf("additional", 20, 0, "linear", onTrack("flag", "false")),
                          titles)));
        const bool projectionRow = track == QLatin1String("projection");
        FhAnimatePainter2 *p = projectionRow ? area()->projectionRow()->painter() : nullptr;
        for (FhAnimateProperty2 *row : area()->additionalRows())
            if (!projectionRow && row->trackId == track)
                p = row->painter();
        QVERIFY(p);
        bool shown = false;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            auto *combo = dialog->findChild<QComboBox *>();
            auto *spin = dialog->findChild<QDoubleSpinBox *>();
            if (projectionRow) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Projection Value"));
                QCOMPARE(combo->currentData().toInt(), 4);
                QCOMPARE(spin->value(), 1.0);
                combo->setCurrentIndex(combo->findData(entered.section(QLatin1Char('/'), 0, 0).toInt()));
                spin->setValue(entered.section(QLatin1Char('/'), 1, 1).toDouble());
            } else if (auto *line = dialog->findChild<QLineEdit *>(); line && !spin && !combo) {
                QCOMPARE(line->text(), QStringLiteral("hi"));
                line->setText(entered);
            } else if (spin) {
                QCOMPARE(spin->value(), 1.0);
                spin->setValue(entered.toDouble());
            } else {
                QCOMPARE(combo->currentData().toString(), QStringLiteral("false"));
                combo->setCurrentIndex(combo->findData(entered));
            }
            FhTest::saveScreenshot(dialog, QStringLiteral("animation_keyframe_value_%1").arg(track));
            shown = true;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(qRound(p->timeToX(20)) + 2, p->height() / 2));
        QVERIFY(watch.fired());
        QVERIFY(shown);
        QCOMPARE(undoTexts(), undo);
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(20, projectionRow ? 3 : 4,
                                                                     projectionRow ? QString() : track);
        QVERIFY(k);
        QCOMPARE(k->value(), value);
        QCOMPARE(k->valueString(), valueString);
        QCOMPARE(k->transitionTime(), transition);
    }
    void keyframeMenuChangesTheType()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        QStringList entries;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    entries << a->text();
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("Hold Keyframe"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit p->customContextMenuRequested(p->timeValueToPoint(50, 40).toPoint());
        QVERIFY(watch.fired());
        QVERIFY2(entries.contains(QStringLiteral("Delete Keyframe")), qPrintable(entries.join(QLatin1Char(','))));
        QVERIFY(entries.contains(QStringLiteral("Invert Keyframes")));
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(50, 0, QString());
        QVERIFY(k);
        QCOMPARE(int(k->keyframeType()), 3);
    }
    void rubberBandSelectsAcrossRows()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("tilt", 50, 10) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *pan = panPainter();
        FhAnimateGraphPainter2 *tilt = area()->tiltRow()->graphPainter();
        const QPoint from = pan->timeValueToPoint(40, 40).toPoint() + QPoint(0, -15);
        // The band reaches from the pan row down to the tilt keyframe.
        const QPoint tiltPoint = tilt->timeValueToPoint(60, 10).toPoint();
        const QPoint to = pan->mapFromGlobal(tilt->mapToGlobal(tiltPoint)) + QPoint(0, 15);
        QTest::mousePress(pan, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, pan->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pan, &move);
        QTest::mouseRelease(pan, Qt::LeftButton, {}, to);
        FhAnimationClip *c = dock->currentClip();
        QVERIFY(c->keyframeAt(KeyframePropertyPan, 50)->isSelected);
        QVERIFY(c->keyframeAt(KeyframePropertyTilt, 50)->isSelected);
        QVERIFY(!c->keyframeAt(KeyframePropertyPan, 100)->isSelected);
        QCOMPARE(c->selectedKeyframeCount(), 2);
        QVERIFY(undoTexts().isEmpty());
    }
};

QTEST_MAIN(TstDockWidgetAnimation)
#include "tst_dockwidgetanimation.moc"

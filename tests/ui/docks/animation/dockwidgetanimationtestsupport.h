#pragma once
// Shared set-up of the Animation dock tests: the dock on a real controller and
// editor view in a main window, and the stand-in videos and pictures it shows.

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

inline const QString kNode = QStringLiteral("node1");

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
inline QImage quarterTurns()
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
inline QColor viewColour(FhPanoramaViewer *viewer)
{
    viewer->markDirty();
    viewer->update();
    QTest::qWait(30);
    const QImage frame = viewer->grabFramebuffer();
    return QColor(frame.pixel(frame.width() / 2, frame.height() / 2 + frame.height() / 8));
}

class DockWidgetAnimationTest : public QObject
{
protected:
    // The set-up and clean-up every part of the suite runs alike.
    void setUpSuite()
    {
        initEnvironment();
    }

    void setUpTest()
    {
        settings.clear();
    }

    void tearDownTest()
    {
        close();
    }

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
};

// The editor view's overlays read back from its framebuffer: a node with a
// point hotspot, polygons, a patch, pinned sound and image and a lens flare
// at known directions; the icons and fills are found at the pixels the
// screen mapping gives, in the colours of their state. Map tool mode hides
// them, a self-intersecting polygon fills by the even-odd rule and a polygon
// linking to the highlighted node is drawn in its own colour. A screenshot
// with every overlay kind is kept in test-artifacts/.

#include "editorviewfixture.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhprogress.h"
#include "uitestsupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSettings>

using namespace EditorFixture;

namespace {

QString polygon(const QString &id, const QList<QPointF> &vertices, const QString &url = QString())
{
    QString body;
    for (const QPointF &v : vertices)
        body += QStringLiteral("<vertex><pan>%1</pan><tilt>%2</tilt></vertex>").arg(v.x()).arg(v.y());
    const QString link = url.isEmpty() ? QString() : QStringLiteral("<url>%1</url><linktype>node</linktype>").arg(url);
    return QStringLiteral("<hotspot><type>poly</type><id>%1</id>%2<polygon>%3</polygon></hotspot>").arg(id, link, body);
}

QString pointAt(const QString &id, double pan, double tilt)
{
    return QStringLiteral("<hotspot><type>point</type><id>%1</id><position><pan>%2</pan><tilt>%3</tilt></position></hotspot>")
        .arg(id)
        .arg(pan)
        .arg(tilt);
}

// A pentagram: the centre is covered twice and stays empty under even-odd.
QList<QPointF> star(double cp, double ct, double r)
{
    QList<QPointF> points;
    for (int i = 0; i < 5; ++i) {
        const double a = (90 + i * 144) * M_PI / 180.0;
        points << QPointF(cp + r * std::cos(a), ct + r * std::sin(a));
    }
    return points;
}

struct Overlays
{
    Scene scene;
    QImage frame;
    // The same view without element overlays (map tool mode).
    QImage base;

    bool open(const QString &extraHotspots = QString())
    {
        const QString hotspots = pointAt(QStringLiteral("Point01"), 25, 0) +
                                 polygon(QStringLiteral("Poly01"), {{-20, 5}, {-30, 5}, {-30, -5}, {-20, -5}}) +
                                 extraHotspots;
        if (!scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type></input><hotspots>%1</hotspots>")
                             .arg(hotspots),
                         QStringLiteral("<id>node2</id><input><type>equirectangular</type></input>")},
                        QStringLiteral("node1")))
            return false;
        auto *patch = new FhPanoramaElementPatch;
        patch->setPan(0);
        patch->setTilt(20);
        patch->setFov(10);
        scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), patch, false);
        auto *sound = new FhPanoramaElementPinnedMedia;
        sound->setId(QStringLiteral("Sound01"));
        sound->setMediaKind(0);
        sound->setPan(-25);
        sound->setTilt(-20);
        scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), sound, false);
        auto *image = new FhPanoramaElementPinnedMedia;
        image->setId(QStringLiteral("Image01"));
        image->setMediaKind(2);
        image->setPan(0);
        image->setTilt(-20);
        image->setFov(20);
        image->setSize(QSize(200, 100));
        scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), image, false);
        auto *flare = new FhPanoramaElementPinnedLensflare;
        flare->setId(QStringLiteral("Lensflare01"));
        flare->setPan(25);
        flare->setTilt(-20);
        scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), flare, false);
        scene.project()->setActivePanoramaElement(scene.element(QStringLiteral("Image01")), true);
        scene.controller.clearUndoStack();
        scene.viewer->toggleMapToolMode(true, QString());
        if (!grab())
            return false;
        base = frame;
        scene.viewer->toggleMapToolMode(false, QString());
        return grab();
    }
    // Until a frame is drawn with every tile the view wants uploaded as it
    // now stands, and agrees with the frame before it. The viewer uploads
    // tiles after it has drawn a frame (a new one at random, a changed one on
    // one frame in five), so a frame read back right after the paint that
    // brought a tile still lacks it: on a slow machine with no paint between
    // two reads such a frame, a coarser level under part of the view, was
    // taken for the settled one. Between reads the view paints a frame of
    // its own, in which the loader's tiles arrive.
    bool grab()
    {
        QImage previous;
        for (int i = 0; i < 100; ++i) {
            const bool uploaded = tilesCurrent();
            frame = scene.viewer->grabFramebuffer();
            if (uploaded && tilesCurrent() && frame == previous)
                return true;
            previous = frame;
            nextFrame();
        }
        return false;
    }
    void nextFrame()
    {
        QSignalSpy swapped(scene.viewer.get(), &QOpenGLWidget::frameSwapped);
        scene.viewer->markDirty();
        scene.viewer->update();
        swapped.wait(1000);
    }
    bool tilesCurrent()
    {
        for (FaceTextureCache &cache : scene.viewer->faceCaches) {
            QMutexLocker lock(&cache.mutex);
            for (const TileTextureEntry *e : std::as_const(cache.entries))
                if (e->wanted && e->tile && (e->texture == 0 || e->uploadedVersion != e->tile->changeStamp()))
                    return false;
        }
        return true;
    }
    QColor at(double pan, double tilt, int dx = 0, int dy = 0) const
    {
        const QPoint p = scene.at(pan, tilt) + QPoint(dx, dy);
        return QColor(frame.pixel(p));
    }
    QColor under(double pan, double tilt) const { return QColor(base.pixel(scene.at(pan, tilt))); }
    // A colour at the alpha over what the panorama shows there.
    QColor over(double pan, double tilt, const QColor &c, double alpha) const
    {
        const QColor b = under(pan, tilt);
        return QColor(int(b.red() * (1 - alpha) + c.red() * alpha), int(b.green() * (1 - alpha) + c.green() * alpha),
                      int(b.blue() * (1 - alpha) + c.blue() * alpha));
    }
};

bool near(const QColor &got, const QColor &want, int tolerance = 40)
{
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance;
}

QString text(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

const QColor blue(69, 112, 173);
const QColor red(228, 77, 38);

} // namespace

class TestFhPanoramaViewerOverlays : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }
    void everyKindAtItsPixels_data();
    void everyKindAtItsPixels();
    void mapToolModeHidesElements();
    void hiddenKindsAndTheCurrentTool();
    void evenOddFillAndHighlightedLink();
    void progressLabelIsElided();
    void setNorthKeyShowsOnlyAutoPlacedMarkers();
    void noToolPanelWhileAVideoPlays();
    void loadProgressBand();
    void activeMediaFrameAndHandles();
    void backgroundSoundIsNeverDrawn();
    void vertexHandlesFollowTheViewerColours();
};

void TestFhPanoramaViewerOverlays::everyKindAtItsPixels_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<int>("dx");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("alpha");
    QTest::newRow("point hotspot, blue") << 25.0 << 0.0 << 0 << blue << 1.0;
    QTest::newRow("patch, blue") << 0.0 << 20.0 << 0 << blue << 1.0;
    // Beside the letter of the badge.
    QTest::newRow("active image, red") << 0.0 << -20.0 << -13 << red << 1.0;
    QTest::newRow("sound, blue") << -25.0 << -20.0 << -13 << blue << 1.0;
    QTest::newRow("lens flare, blue") << 25.0 << -20.0 << 0 << blue << 1.0;
    // The polygon's fill: the inactive colour at its own alpha (127).
    QTest::newRow("polygon fill") << -25.0 << 2.5 << 0 << blue << 127 / 255.0;
    QTest::newRow("empty sky") << -10.0 << 15.0 << 0 << blue << 0.0;
}

void TestFhPanoramaViewerOverlays::everyKindAtItsPixels()
{
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(int, dx);
    QFETCH(QColor, colour);
    QFETCH(double, alpha);
    Overlays view;
    QVERIFY(view.open());
    if (QByteArray(QTest::currentDataTag()) == "point hotspot, blue")
        QVERIFY(!FhTest::saveScreenshot(view.scene.viewer.get(), QStringLiteral("editor-view-every-overlay")).isEmpty());
    const QColor got = view.at(pan, tilt, dx);
    QColor want = colour;
    if (alpha < 1.0) {
        const QPoint p = view.scene.at(pan, tilt) + QPoint(dx, 0);
        const QColor b(view.base.pixel(p));
        want = QColor(int(b.red() * (1 - alpha) + colour.red() * alpha), int(b.green() * (1 - alpha) + colour.green() * alpha),
                      int(b.blue() * (1 - alpha) + colour.blue() * alpha));
    }
    QVERIFY2(near(got, want, 25), qPrintable(text(got) + QStringLiteral(" want ") + text(want)));
}

void TestFhPanoramaViewerOverlays::mapToolModeHidesElements()
{
    Overlays view;
    QVERIFY(view.open());
    QSettings().setValue(QStringLiteral("viewer/settings"), 2);
    view.scene.viewer->viewerSettingsChanged(2); // centre marker on
    view.scene.viewer->toggleMapToolMode(true, QStringLiteral("Click to place the node"));
    QCOMPARE(view.scene.viewer->toolTip(), QStringLiteral("Click to place the node"));
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(25, 0), view.under(25, 0), 10), qPrintable(text(view.at(25, 0))));
    QVERIFY2(near(view.at(-25, 2.5), view.under(-25, 2.5), 10), qPrintable(text(view.at(-25, 2.5))));
    view.scene.viewer->toggleMapToolMode(false, QStringLiteral("ignored"));
    QCOMPARE(view.scene.viewer->toolTip(), QString());
    QVERIFY(view.grab());
    QVERIFY(near(view.at(25, 0), blue, 25));
}

void TestFhPanoramaViewerOverlays::hiddenKindsAndTheCurrentTool()
{
    Overlays view;
    QVERIFY(view.open());
    view.scene.viewer->setShownInAllTools(ToolPointHotspots, false);
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(25, 0), view.under(25, 0), 10), qPrintable(text(view.at(25, 0))));
    view.scene.viewer->setViewerTool(ToolPointHotspots);
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(25, 0), blue, 25), qPrintable(text(view.at(25, 0))));
}

void TestFhPanoramaViewerOverlays::evenOddFillAndHighlightedLink()
{
    Overlays view;
    QVERIFY(view.open(polygon(QStringLiteral("Star"), star(0, 0, 12)) +
                      polygon(QStringLiteral("Link"), {{-12, 16}, {-18, 16}, {-18, 8}, {-12, 8}}, QStringLiteral("{node2}")) +
                      QStringLiteral("<hotspot><type>point</type><id>LinkPoint</id><url>{node2}</url><linktype>node</linktype>"
                                     "<position><pan>12</pan><tilt>-14</tilt></position></hotspot>")));
    QVERIFY2(near(view.at(12, -14), blue, 25), qPrintable(text(view.at(12, -14))));
    // The point hotspot sits at the star's centre: look just beside it.
    const QPoint beside(0, -24);
    const QColor centre = view.at(0, 0, beside.x(), beside.y());
    QVERIFY2(near(centre, QColor(view.base.pixel(view.scene.at(0, 0) + beside)), 10), qPrintable(text(centre)));
    const QColor tip = view.at(0, 10);
    QVERIFY2(near(tip, view.over(0, 10, blue, 127 / 255.0), 25), qPrintable(text(tip)));
    QVERIFY2(near(view.at(-15, 12), view.over(-15, 12, blue, 127 / 255.0), 25), qPrintable(text(view.at(-15, 12))));
    view.scene.project()->setHighlightNode(view.scene.project()->nodeById(QStringLiteral("node2")));
    QVERIFY(view.grab());
    // "#E8BF54" at alpha 127.
    QVERIFY2(near(view.at(-15, 12), view.over(-15, 12, QColor(0xE8, 0xBF, 0x54), 127 / 255.0), 25),
             qPrintable(text(view.at(-15, 12))));
    // The point hotspot linking there turns yellow; once active it is red whatever it links to.
    QVERIFY2(near(view.at(12, -14), QColor(232, 191, 84), 25), qPrintable(text(view.at(12, -14))));
    view.scene.project()->setActivePanoramaElement(view.scene.element(QStringLiteral("LinkPoint")), true);
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(12, -14), red, 25), qPrintable(text(view.at(12, -14))));
}

void TestFhPanoramaViewerOverlays::progressLabelIsElided()
{
    const QImage shortLabel = FhPanoramaViewer::progressLabelImage(QStringLiteral("Loading"), 640);
    QCOMPARE(shortLabel.size(), QSize(1024, 40));
    const QString longText = QStringLiteral("Loading a very long file name ").repeated(20);
    // A narrow view leaves 2 x 200 - 30 pixels: the text starts right of x 600.
    const QImage cut = FhPanoramaViewer::progressLabelImage(longText, 200);
    int leftmost = cut.width();
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x)
            if (qAlpha(cut.pixel(x, y)) > 0)
                leftmost = std::min(leftmost, x);
    QVERIFY2(leftmost >= 1024 - 2 - 370 - 2, qPrintable(QString::number(leftmost)));
    QVERIFY(leftmost < 1024);
}

void TestFhPanoramaViewerOverlays::setNorthKeyShowsOnlyAutoPlacedMarkers()
{
    Overlays view;
    QVERIFY(view.open());
    QVERIFY(!view.scene.viewer->showCompass());
    const int key = view.scene.viewer->keyOf(QStringLiteral("Viewer_SetNorth"));
    QVERIFY(key != 0);
    QTest::keyPress(view.scene.viewer.get(), Qt::Key(key));
    QVERIFY(view.scene.viewer->gestures().setNorthKeyDown);
    QVERIFY(view.grab());
    // The hotspot (not auto-placed) and the polygon give way to the compass aids.
    QVERIFY2(near(view.at(25, 0), view.under(25, 0), 10), qPrintable(text(view.at(25, 0))));
    QVERIFY2(near(view.at(-25, 2.5), view.under(-25, 2.5), 10), qPrintable(text(view.at(-25, 2.5))));
    // The north label is drawn on the horizon although the compass is off.
    int changed = 0;
    const QPoint north = view.scene.at(view.scene.viewer->panNorth(), 0);
    for (int dy = -40; dy <= 40; dy += 4)
        for (int dx = -40; dx <= 40; dx += 4)
            changed += near(QColor(view.frame.pixel(north + QPoint(dx, dy))), QColor(view.base.pixel(north + QPoint(dx, dy))), 10)
                           ? 0
                           : 1;
    QVERIFY2(changed > 5, qPrintable(QString::number(changed)));
    QTest::keyRelease(view.scene.viewer.get(), Qt::Key(key));
    QVERIFY(view.grab());
    QVERIFY(near(view.at(25, 0), blue, 25));
}

void TestFhPanoramaViewerOverlays::noToolPanelWhileAVideoPlays()
{
    Overlays view;
    QVERIFY(view.open());
    const QPoint icon(30, 52);
    QVERIFY2(!near(QColor(view.frame.pixel(icon)), QColor(view.base.pixel(icon)) , 10) ||
                 view.scene.viewer->mapToolMode(),
             "");
    const QColor shown(view.frame.pixel(icon));
    view.scene.viewer->setVideoPlaying(true);
    QVERIFY(view.grab());
    const QColor playing(view.frame.pixel(icon));
    QVERIFY2(!near(playing, shown, 10), qPrintable(text(playing) + text(shown)));
    view.scene.viewer->setVideoPlaying(false);
    QVERIFY(view.grab());
    QVERIFY(near(QColor(view.frame.pixel(icon)), shown, 10));
}

void TestFhPanoramaViewerOverlays::loadProgressBand()
{
    Overlays view;
    QVERIFY(view.open());
    const FhProgressSPtr progress = view.scene.node()->progress();
    if (!progress)
        QSKIP("The node has no load progress");
    progress->setMaximum(10);
    progress->setValue(5);
    progress->setLabel(QStringLiteral("L"));
    progress->start();
    QVERIFY(view.grab());
    const int h = view.scene.viewer->height();
    // Bottom band from y 20 to 40 (counted upwards): white over its left half, black beyond.
    const QColor done(view.frame.pixel(100, h - 30));
    const QColor todo(view.frame.pixel(400, h - 30));
    const QColor below(view.frame.pixel(100, h - 10));
    QVERIFY2(qGray(done.rgb()) > qGray(todo.rgb()) + 40, qPrintable(text(done) + text(todo)));
    QVERIFY(near(below, QColor(view.base.pixel(100, h - 10)), 10));
    progress->stop();
    // The view hears of the stop on its next event pass, then repaints without the band.
    QTRY_VERIFY_WITH_TIMEOUT((view.grab(), near(QColor(view.frame.pixel(100, h - 30)), QColor(view.base.pixel(100, h - 30)), 10)),
                             5000);
}

void TestFhPanoramaViewerOverlays::activeMediaFrameAndHandles()
{
    Overlays view;
    QVERIFY(view.open());
    auto *image = qobject_cast<FhPanoramaElementPinnedMedia *>(view.scene.element(QStringLiteral("Image01")));
    QVERIFY(image);
    // Drawing the frame filled in the corner directions the mouse handlers use.
    QCOMPARE(image->corners().size(), 4);
    const QPointF centre = view.scene.at(image->pan(), image->tilt());
    QList<QPoint> outside;
    for (const FhPanoramaVertexSPtr &c : image->corners()) {
        QVERIFY(c->tilt != -10000.0);
        const QPointF corner = view.scene.at(c->pan, c->tilt);
        const QPointF out = corner - centre;
        const QPoint p = (corner + out / std::hypot(out.x(), out.y()) * 4.0).toPoint();
        // The bottom of the image lies below the view.
        if (view.frame.rect().adjusted(2, 2, -2, -2).contains(p))
            outside << p;
    }
    QCOMPARE(outside.size(), 2);
    // The corner handles reach beyond the frame's corners.
    for (const QPoint &p : std::as_const(outside))
        QVERIFY2(!near(QColor(view.frame.pixel(p)), QColor(view.base.pixel(p)), 10),
                 qPrintable(QStringLiteral("no handle near (%1, %2)").arg(p.x()).arg(p.y())));
    // Locked: the frame stays, its handles go.
    const QPoint onTopEdge = ((view.scene.at(image->corners().at(0)->pan, image->corners().at(0)->tilt) * 3 +
                               view.scene.at(image->corners().at(1)->pan, image->corners().at(1)->tilt)) /
                              4);
    image->setLocked(true);
    QVERIFY(view.grab());
    for (const QPoint &p : std::as_const(outside))
        QVERIFY2(near(QColor(view.frame.pixel(p)), QColor(view.base.pixel(p)), 10),
                 qPrintable(QStringLiteral("handle left near (%1, %2)").arg(p.x()).arg(p.y())));
    // The selection blue of the outline, blended by the line's smoothing.
    bool outline = false;
    QString seen;
    for (int dy = -3; dy <= 3; ++dy) {
        const QColor c(view.frame.pixel(onTopEdge + QPoint(0, dy)));
        seen += text(c);
        outline = outline || (c.blue() > c.red() + 40 && c.blue() > 90);
    }
    QVERIFY2(outline, qPrintable(seen));
}

void TestFhPanoramaViewerOverlays::backgroundSoundIsNeverDrawn()
{
    Overlays view;
    QVERIFY(view.open());
    auto *sound = new FhPanoramaElementPinnedMedia;
    sound->setId(QStringLiteral("_background"));
    sound->setMediaKind(0);
    // The background sound is the one named so at pan and tilt -1.
    sound->setPan(-1);
    sound->setTilt(-1);
    QVERIFY(sound->isBackgroundSound());
    view.scene.controller.slotCreatePanoramaElement(view.scene.node(), QStringLiteral("Add"), sound, false);
    view.scene.viewer->setViewerTool(ToolSounds);
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(-1, -1), view.under(-1, -1), 10), qPrintable(text(view.at(-1, -1))));
    view.scene.project()->setActivePanoramaElement(view.scene.element(QStringLiteral("_background")), true);
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(-1, -1), view.under(-1, -1), 10), qPrintable(text(view.at(-1, -1))));
    // An ordinary sound at the same place is drawn.
    auto *other = qobject_cast<FhPanoramaElementPinnedMedia *>(view.scene.element(QStringLiteral("Sound01")));
    other->setPan(-1);
    other->setTilt(-1);
    QVERIFY(view.grab());
    QVERIFY2(!near(view.at(-1, -1), view.under(-1, -1), 10), qPrintable(text(view.at(-1, -1))));
}

void TestFhPanoramaViewerOverlays::vertexHandlesFollowTheViewerColours()
{
    Overlays view;
    QVERIFY(view.open());
    view.scene.project()->setActivePanoramaElement(view.scene.element(QStringLiteral("Poly01")), true);
    QVERIFY(view.grab());
    // The handle on each vertex is an opaque disc of the active colour.
    QVERIFY2(near(view.at(-20, 5), red, 30), qPrintable(text(view.at(-20, 5))));
    FhPanoramaViewer &viewer = *view.scene.viewer;
    viewer.setViewerColors(viewer.inactivePolyHsColor(), QColor(0, 200, 0, 60), viewer.soundCenterColor(),
                           viewer.soundFalloffColor());
    QVERIFY(view.grab());
    QVERIFY2(near(view.at(-20, 5), QColor(0, 200, 0), 30), qPrintable(text(view.at(-20, 5))));
    QVERIFY2(near(view.at(-20, -5), QColor(0, 200, 0), 30), qPrintable(text(view.at(-20, -5))));
}

QTEST_MAIN(TestFhPanoramaViewerOverlays)
#include "tst_fhpanoramavieweroverlays.moc"

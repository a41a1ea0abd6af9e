// The hotspot panel's target viewing dialog on a real tour, controller and
// OpenGL viewer (Mesa's software renderer on a virtual X display): the view
// it opens on for each kind of target text, the limits it takes from the
// target node (a cylinder bounds the tilt), OK storing the view as the
// hotspot's target in one undo step, Cancel and Escape storing nothing.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhdialog.h"
#include "fhnodeimagebackend.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhtargetviewer.h"
#include "fhtiledimage.h"
#include "fhtourtargetcombobox.h"
#include "hlvpanorama.h"
#include "hotspotpropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds the viewing parameters of a node. North, start view, pan range and largest fov are fixed,
// so the expected numbers in the data tables rest on them. The smallest fov is present in both
// forms, 30 degrees and 4 pixels, and fovUnit selects which one counts.
QString viewingParameters(double tiltMin, double tiltMax, const QString &fovUnit)
{
    return QStringLiteral("<viewingparameter><pannorth>20</pannorth>"
                          "<pan><start>15</start><min>-180</min><max>180</max></pan>"
                          "<tilt><start>5</start><min>%1</min><max>%2</max></tilt>"
                          "<fov><start>60</start><min>30</min><max>120</max><minpixels>4</minpixels>"
                          "<minunit>%3</minunit></fov></viewingparameter>")
        .arg(tiltMin)
        .arg(tiltMax)
        .arg(fovUnit);
}

// The three texts go in through one arg() call, which replaces all markers in a single pass, so a
// percent sign inside geo or more is not taken for a marker. The id doubles as the title.
QString tourNode(const QString &id, const QString &geo, const QString &more)
{
    return QStringLiteral("<id>%1</id><userdata><title>%1</title>%2</userdata>%3").arg(id, geo, more);
}

QString geo(double latitude, double longitude)
{
    return QStringLiteral("<latitude>%1</latitude><longitude>%2</longitude>").arg(latitude).arg(longitude);
}

// Gives a node a plain one-colour image, since the viewer needs a panorama of known type and size.
// Call it after load(), which creates the nodes. A failing QVERIFY here leaves only this helper;
// the calling test carries on to its own checks.
void givePanorama(const FhPanoramaNodeSPtr &node, int type, int width, int height)
{
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    QVERIFY(panorama);
    panorama->setPanoramaType(type);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    FhTiledImageSPtr tiled(new FhTiledImage);
    tiled->fromQImage(image, 1);
    panorama->setPrimaryImage(tiled);
}

} // namespace

// Each test loads a three-node tour with load(), clicks a button of the hotspot panel and compares
// what the project holds afterwards. The dialog is modal, so its checks sit in a callback that is
// registered before the click and closes the dialog itself.
class TstHotspotTargetViewing : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs initTestCase() once, but init() and cleanup() around every data row. All rows
    // share this one object, so members must be back in their initial state after each row. A slot
    // ending in _data fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void startViewAndAcceptedTarget_data();
    void startViewAndAcceptedTarget();
    void limitsOfTheTargetNode_data();
    void limitsOfTheTargetNode();
    void cancelAndEscapeStoreNothing_data();
    void cancelAndEscapeStoreNothing();
    void followLinkNamesTheTargetNode();

private:
    HotspotPropertiesWidget *load(const QString &url, const QString &target, const QString &targetMore);
    QString storedTarget() const;

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created in load() as a child of the tour's window, yet deleted explicitly in cleanup().
    // Stays null when load() fails early.
    DockWidgetProperties *m_dock = nullptr;
};

void TstHotspotTargetViewing::initTestCase()
{
    // Nodes get their panorama objects from the image backend.
    FhNodeImageBackend::install();
}

void TstHotspotTargetViewing::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstHotspotTargetViewing::cleanup()
{
    // The dock goes first, while the controller and window it was built with still exist. Deleting
    // a child widget also removes it from its parent, so the window does not delete it again.
    // Deleting null is harmless if load() never got as far as the dock.
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

// n1 holds the hotspot; n2 lies due east of it, n3 has no geo data. The
// target node's extra XML replaces the default viewing parameters.
HotspotPropertiesWidget *TstHotspotTargetViewing::load(const QString &url, const QString &target,
                                                       const QString &targetMore)
{
    using namespace DockFixture;
    // The only hotspot in the tour, hence element 0 of n1 throughout. Its pan of 30 is what the
    // forward view falls back on when the target has no geo data.
    const QString hotspot = QStringLiteral("<hotspots><hotspot><type>point</type><id>t1</id><url>%1</url>"
                                           "<linktype>node</linktype><target>%2</target>"
                                           "<position><pan>30</pan></position></hotspot></hotspots>")
                                .arg(url, target);
    const QString vp = viewingParameters(-90, 90, QStringLiteral("degrees"));
    const QString more = targetMore.isEmpty() ? vp : targetMore;
    // Only the node named by url receives the extra XML; the other one keeps the defaults. n1 has
    // no viewing parameters, so no north offset of its own enters the expected views.
    const QStringList nodes{tourNode(QStringLiteral("n1"), geo(0, 0), hotspot),
                            tourNode(QStringLiteral("n2"), geo(0, 1), url == QLatin1String("{n2}") ? more : vp),
                            tourNode(QStringLiteral("n3"), QString(), url == QLatin1String("{n3}") ? more : vp)};
    if (!m_tour->load(tourXml(nodes)))
        return nullptr;
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 820);
    m_tour->window.show();
    // The tests send mouse clicks to the panel's buttons, so the window has to be on screen first.
    // A null return makes the caller's QVERIFY(panel) fail.
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    // Activating the hotspot is what brings its panel to the front of the dock. The return below
    // insists on that: a panel that exists but is not the current widget counts as a failure.
    m_tour->project()->setActivePanoramaElement(m_tour->element(QStringLiteral("n1"), 0), true);
    auto *panel = qobject_cast<HotspotPropertiesWidget *>(m_dock->panel(PropertiesPanelHotspot));
    return panel && m_dock->currentWidget() == panel ? panel : nullptr;
}

// Elements live as objects, so they are written to the XML document before the target is read back
// from it. The method is const but does change the project's document. Without a hotspot the
// lookup yields a null element and an empty text, not a crash.
QString TstHotspotTargetViewing::storedTarget() const
{
    m_tour->project()->writeElementsToConfig();
    const QDomElement h = m_tour->project()->document().elementsByTagName(QStringLiteral("hotspot")).at(0).toElement();
    return h.firstChildElement(QStringLiteral("target")).text();
}

void TstHotspotTargetViewing::startViewAndAcceptedTarget_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<double>>("view");
    QTest::addColumn<QString>("after");

    // Due east is a bearing of -90; the target's north lies at pan 20.
    QTest::newRow("forward, by the bearing") << "{n2}" << "$fwd" << QList<double>{-70, 0, 60} << "-70.0/0.0/60.0";
    // The forward view is -90 + 20 = -70; half a turn further gives 110.
    QTest::newRow("backward turns the bearing round")
        << "{n2}" << "$bwd" << QList<double>{110, 0, 60} << "110.0/0.0/60.0";
    // The hotspot's pan of 30 plus the target's north at 20 gives 50.
    QTest::newRow("forward without geo data, by the hotspot's pan")
        << "{n3}" << "$fwd" << QList<double>{50, 0, 60} << "50.0/0.0/60.0";
    // The target is already written with one decimal per value, the form in which OK stores a
    // view, so accepting it yields the identical text and no undo step.
    QTest::newRow("a target view opens on itself, unchanged sends nothing")
        << "{n3}" << "12.5/-3.0/45.0" << QList<double>{12.5, -3, 45} << "12.5/-3.0/45.0";
    QTest::newRow("a text that is no view: the node's start view")
        << "{n3}" << "hall" << QList<double>{15, 5, 60} << "15.0/5.0/60.0";
}

void TstHotspotTargetViewing::startViewAndAcceptedTarget()
{
    QFETCH(QString, url);
    QFETCH(QString, target);
    QFETCH(QList<double>, view);
    QFETCH(QString, after);
    HotspotPropertiesWidget *panel = load(url, target, QString());
    QVERIFY(panel);
    // The url is the id in braces, so mid(1, 2) turns "{n2}" into "n2". This works for
    // two-character ids only.
    givePanorama(m_tour->project()->nodeById(url.mid(1, 2)), HlvPanorama::TypeEquirectangular, 256, 128);
    QVERIFY(panel->targetViewButton()->isEnabled());

    QList<double> shown;
    // The callback runs while the dialog is open, inside the mouse click further down. It copies
    // the view into shown because the viewer is only looked at here, before OK closes the dialog.
    auto watch = FhTest::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<FhDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog, panel->targetViewingDialog());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Target Viewing Parameters"));
        QCOMPARE(dialog->findChild<QGroupBox *>()->title(), QStringLiteral("Target Panorama"));
        FhTargetViewer *viewer = panel->targetViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->boundPanorama(), m_tour->project()->nodeById(url.mid(1, 2))->panorama());
        shown = {viewer->pan(), viewer->tilt(), viewer->fov()};
        if (target == QLatin1String("$fwd") && url == QLatin1String("{n2}")) {
            // The tiles reach the view over a few frames.
            for (int i = 0; i < 30; ++i)
                viewer->grabFramebuffer();
            FhTest::saveScreenshot(dialog, QStringLiteral("hotspottargetviewingdialog"));
        }
        QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::mouseClick(panel->targetViewButton(), Qt::LeftButton);
    QVERIFY(watch.fired());
    // A failed check inside the callback returns from the callback alone, so shown may still be
    // empty. The size check keeps the at() calls below within range.
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(shown.at(i) - view.at(i)) < 0.01,
                 qPrintable(QStringLiteral("%1: %2 != %3").arg(i).arg(shown.at(i)).arg(view.at(i))));

    QCOMPARE(storedTarget(), after);
    QCOMPARE(comboCurrentDataOrText(panel->targetBox()), after);
    if (after == target) {
        QVERIFY(m_tour->undoTexts().isEmpty());
    } else {
        // Exactly one step may appear, although pan, tilt and fov all change. Undoing it must
        // bring back the original text, for instance "$fwd" in place of "-70.0/0.0/60.0".
        QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
        QCOMPARE(m_tour->undo()->command(0)->id(), 31);
        auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE((QList<double>{h->nextPan(), h->nextTilt(), h->nextFov()}), view);
        m_tour->undo()->undo();
        QCOMPARE(storedTarget(), target);
    }
    // Lets the event loop run, including deferred deletions, before the panel is expected to have
    // no dialog any more.
    QTest::qWait(1);
    QVERIFY(!panel->targetViewingDialog());
}

void TstHotspotTargetViewing::limitsOfTheTargetNode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<double>("storedMax");
    QTest::addColumn<QString>("fovUnit");
    QTest::addColumn<double>("tiltMin");
    QTest::addColumn<double>("tiltMax");
    QTest::addColumn<double>("fovMin");
    QTest::addColumn<bool>("pixels");
    // 800 x 200 is 8000 x 2000 at a tenth: atan(2000 pi / 8000) = 38.15 degrees.
    QTest::newRow("full cylinder") << int(HlvPanorama::TypeCylindrical) << 360.0 << 90.0 << "degrees" << -38.15
                                   << 38.15 << 30.0 << false;
    // Each side takes the tighter bound on its own: the stored 20 beats 38.15 at the top, while at
    // the bottom the image's -38.15 beats the stored -90.
    QTest::newRow("narrower stored limit holds")
        << int(HlvPanorama::TypeCylindrical) << 360.0 << 20.0 << "degrees" << -38.15 << 20.0 << 30.0 << false;
    // With 800 pixels over 180 degrees the radius is 800 / pi = 254.6 pixels. Half the height is
    // 100, and atan(100 / 254.6) = 21.44 degrees. The unit "pixels" makes the smallest fov 4
    // instead of 30.
    QTest::newRow("half cylinder") << int(HlvPanorama::TypeCylindrical) << 180.0 << 90.0 << "pixels" << -21.44
                                   << 21.44 << 4.0 << true;
    QTest::newRow("sphere keeps the stored tilt")
        << int(HlvPanorama::TypeEquirectangular) << 360.0 << 70.0 << "pixels" << -90.0 << 70.0 << 4.0 << true;
}

void TstHotspotTargetViewing::limitsOfTheTargetNode()
{
    QFETCH(int, type);
    QFETCH(double, hfov);
    QFETCH(double, storedMax);
    QFETCH(QString, fovUnit);
    QFETCH(double, tiltMin);
    QFETCH(double, tiltMax);
    QFETCH(double, fovMin);
    QFETCH(bool, pixels);
    // This text is not empty, so load() uses it in place of the default parameters and must find
    // the viewing parameters in it as well as the horizontal field of view.
    const QString more = viewingParameters(-90, storedMax, fovUnit)
                         + QStringLiteral("<input><hfov>%1</hfov></input>").arg(hfov);
    HotspotPropertiesWidget *panel = load(QStringLiteral("{n3}"), QStringLiteral("0.0/0.0/60.0"), more);
    QVERIFY(panel);
    givePanorama(m_tour->project()->nodeById(QStringLiteral("n3")), type, 800, 200);
    QList<double> limits;
    bool inPixels = false;
    auto watch = FhTest::onNextModal([&](QWidget *modal) {
        FhTargetViewer *viewer = panel->targetViewer();
        QVERIFY(viewer);
        QVERIFY(viewer->checkLimits);
        // The order matters, as the checks below go by index: tilt, fov, then pan, each as minimum
        // and maximum.
        limits = {viewer->limitMin.tilt, viewer->limitMax.tilt, viewer->limitMin.fov, viewer->limitMax.fov,
                  viewer->limitMin.pan, viewer->limitMax.pan};
        inPixels = viewer->minFovInPixels;
        QVERIFY(FhTest::clickButton(modal, QStringLiteral("Cancel")));
    });
    QTest::mouseClick(panel->targetViewButton(), Qt::LeftButton);
    QVERIFY(watch.fired());
    QCOMPARE(limits.size(), 6);
    // The tilts get a tolerance because the table holds them rounded to two decimals; the other
    // limits come straight from the XML and are compared directly.
    QVERIFY2(qAbs(limits.at(0) - tiltMin) < 0.01, qPrintable(QString::number(limits.at(0))));
    QVERIFY2(qAbs(limits.at(1) - tiltMax) < 0.01, qPrintable(QString::number(limits.at(1))));
    QCOMPARE(limits.at(2), fovMin);
    QCOMPARE(limits.at(3), 120.0);
    QCOMPARE(limits.at(4), -180.0);
    QCOMPARE(limits.at(5), 180.0);
    QCOMPARE(inPixels, pixels);
}

void TstHotspotTargetViewing::cancelAndEscapeStoreNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel keeps the dialog's size") << false;
    QTest::newRow("Escape forgets it") << true;
}

void TstHotspotTargetViewing::cancelAndEscapeStoreNothing()
{
    QFETCH(bool, escape);
    const QString sizeKey = QStringLiteral("general/targetviewersize");
    // Written after init() has cleared the settings and before the dialog opens, so the opening
    // size shows that the stored value is used.
    QSettings().setValue(sizeKey, QSize(500, 380));
    HotspotPropertiesWidget *panel = load(QStringLiteral("{n3}"), QStringLiteral("$fwd"), QString());
    QVERIFY(panel);
    givePanorama(m_tour->project()->nodeById(QStringLiteral("n3")), HlvPanorama::TypeEquirectangular, 256, 128);
    QSize opened;
    auto watch = FhTest::onNextModal([&](QWidget *modal) {
        opened = modal->size();
        // A size different from the stored one tells the two ways out apart: Cancel leaves 520 x
        // 400 in the settings, Escape leaves 500 x 380.
        modal->resize(520, 400);
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QVERIFY(FhTest::clickButton(modal, QStringLiteral("Cancel")));
    });
    QTest::mouseClick(panel->targetViewButton(), Qt::LeftButton);
    QVERIFY(watch.fired());
    QCOMPARE(opened, QSize(500, 380));
    QCOMPARE(QSettings().value(sizeKey).toSize(), escape ? QSize(500, 380) : QSize(520, 400));
    QVERIFY(m_tour->undoTexts().isEmpty());
    QCOMPARE(storedTarget(), QStringLiteral("$fwd"));
    QTest::qWait(1);
    QVERIFY(!panel->targetViewingDialog());
}

void TstHotspotTargetViewing::followLinkNamesTheTargetNode()
{
    HotspotPropertiesWidget *panel = load(QStringLiteral("{n3}"), QStringLiteral("$fwd"), QString());
    QVERIFY(panel);
    QSignalSpy follow(m_dock, &DockWidgetProperties::signalFollowLink);
    QPushButton *button = nullptr;
    // The button is found by its tooltip, searching all levels below the panel. There is no break,
    // so the last match would win; with no match the pointer stays null and the check below fails.
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->toolTip() == QLatin1String("Follow Hotspot Link"))
            button = b;
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(follow.count(), 1);
    // The window looks the node up by its bare id.
    QCOMPARE(follow.at(0).at(0).toString(), QStringLiteral("n3"));
    // Shows that the emitted text really resolves to a node, which "{n3}" with its braces is not
    // meant to do here.
    QVERIFY(m_tour->project()->nodeById(follow.at(0).at(0).toString()));
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstHotspotTargetViewing)
#include "tst_hotspottargetviewing.moc"

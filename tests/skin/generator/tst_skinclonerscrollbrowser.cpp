// In headless Chromium with the real player, on a three-node tour written
// by the HTML5 writer: a node cloner shows the three rendered node images in
// a row and a click on one opens its node; a scroll area scrolls by the
// wheel (its direction only) and by drags, a 10-pixel drag is no drag and
// an 11-pixel one is, and a release glides on in decaying steps; an SVG
// button shows its colours; an external image is fitted by its scaling.
// Pixels are read from the screenshots, kept under test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// How far a screenshot's pixel may stray from its colour.
constexpr int tolerance = 14;

QByteArray svgOf(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\" viewBox=\"0 0 60 40\"><rect width=\"60\" height=\"40\" fill=\"")
        + colour + "\"/></svg>";
}

const QColor nodeColours[] = {QColor(220, 40, 40), QColor(40, 200, 40), QColor(40, 40, 220)};
} // namespace

class TestSkinClonerScrollBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elementsInTheTour();

private:
    HlvPanoramaProjectSPtr writeTour(const QString &folder);
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

void TestSkinClonerScrollBrowser::initTestCase()
{
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

HlvPanoramaProjectSPtr TestSkinClonerScrollBrowser::writeTour(const QString &folder)
{
    QStringList nodes;
    for (int i = 0; i < 3; ++i) {
        const QString image = m_sources.filePath(QStringLiteral("n%1.png").arg(i + 1));
        solidImage(1024, 512, nodeColours[i]).save(image);
        nodes << SkinTourTest::nodeXml(QStringLiteral("n%1").arg(i + 1), image,
                                       QStringLiteral("<userdata><title>Node %1</title></userdata>").arg(i + 1) + SkinTourTest::frontView());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(nodes, SkinTourTest::verticalFov());
    return SkinTourTest::writeHtmlTour(project, folder) ? project : HlvPanoramaProjectSPtr();
}

void TestSkinClonerScrollBrowser::elementsInTheTour()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    const HlvPanoramaProjectSPtr project = writeTour(folder);
    QVERIFY(project);

    const SkinSPtr skin = newSkin();
    // A black backdrop, so the first thumbnail does not vanish in its own panorama.
    auto backdrop = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("backdrop"));
    backdrop->width = 320;
    backdrop->height = 80;
    backdrop->borderWidth = 0;
    backdrop->backgroundColor = Qt::black;
    auto list = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    list->x = 10;
    list->y = 10;
    list->width = 100;
    list->height = 60;
    list->clonerDirection = 1;                  // rows of a fixed column count
    list->clonerRepeatUnit = SkinUnit::Columns;
    list->clonerRepeat = 3;
    auto thumb = add<SkinElementNodeImage>(list, SkinKind::NodeImage, QStringLiteral("thumb"));
    thumb->x = 5;
    thumb->y = 5;
    thumb->width = 90;
    thumb->height = 50;
    auto open = SkinElementActionSPtr::create(thumb);
    open->actionSource = 3; // click
    open->actionType = 8;   // open a node link
    open->actionValue = QStringLiteral("{$(cnode)}");
    thumb->actions.append(open);

    auto svg = add<SkinElementSvg>(skin->root, SkinKind::Svg, QStringLiteral("svg"));
    svg->x = 330;
    svg->y = 10;
    svg->width = 60;
    svg->height = 40;
    svg->svgNormal = svgOf("red");
    svg->svgOver = svgOf("blue");

    auto ext = add<SkinElementExternal>(skin->root, SkinKind::External, QStringLiteral("ext"));
    ext->x = 330;
    ext->y = 70;
    ext->width = 100;
    ext->height = 50;
    ext->borderWidth = 0;
    ext->backgroundEnabled = false;
    ext->url = QStringLiteral("images/ext.png");
    ext->externalScaling = 1; // fit inside
    ext->externalEnlarge = false;

    auto sb = add<SkinElementScrollarea>(skin->root, SkinKind::Scrollarea, QStringLiteral("sb"));
    sb->x = 10;
    sb->y = 150;
    sb->width = 200;
    sb->height = 100;
    sb->borderWidth = 0;
    auto tall = add<SkinElementRectangle>(sb, SkinKind::Rectangle, QStringLiteral("tall"));
    tall->width = 180;
    tall->height = 400;
    tall->borderWidth = 0;
    tall->backgroundColor = QColor(255, 255, 0);

    auto generator = prepared(skin);
    generator->outputFolder = folder;
    generator->project = project.staticCast<QObject>();
    const QStringList lines = generator->generate();
    generator->generateNodeImages(FhProgressSPtr());
    QVERIFY(generator->outputFiles(nullptr));
    QCOMPARE(generator->files.keys(), (QStringList{"images/thumb_n1.png", "images/thumb_n2.png", "images/thumb_n3.png"}));
    const QDir tour(folder);
    QVERIFY(solidImage(25, 25, QColor(255, 0, 255)).save(tour.filePath(QStringLiteral("images/ext.png"))));
    QVERIFY(SkinScriptRunner::writeSkinnedTour(tour, lines));

    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_CLONERSCROLL_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"),
         SkinScriptRunner::artifact(QStringLiteral("skin_generator_clonerscroll_"))});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;
    const auto load = [&](const char *name) { return run.shot(name); };

    // Three thumbnails in a row, each showing its node.
    const QImage start = load("start");
    QVERIFY(!start.isNull());
    const QJsonArray thumbs = report.value("thumbs").toArray();
    QCOMPARE(thumbs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject t = thumbs.at(i).toObject();
        QCOMPARE(t.value("node").toString(), QStringLiteral("n%1").arg(i + 1));
        QCOMPARE(t.value("x").toInt(), 10 + 100 * i + 50);
        QCOMPARE(t.value("y").toInt(), 40);
        QVERIFY2(near(start, t.value("x").toInt(), t.value("y").toInt(), nodeColours[i], tolerance), qPrintable(start.pixelColor(t.value("x").toInt(), 40).name()));
        // Between the cells lies the backdrop: each picture sits in its own cell.
        QVERIFY(near(start, 10 + 100 * i + 2, 40, Qt::black, tolerance));
    }
    QCOMPARE(report.value("opened").toString(), QStringLiteral("n2"));
    QVERIFY(near(load("opened"), 600, 400, nodeColours[1], tolerance));

    // The SVG button in its colours.
    QVERIFY(near(start, 360, 30, Qt::red, tolerance));
    QVERIFY(near(load("svghover"), 360, 30, Qt::blue, tolerance));

    // The 25-pixel picture fitted into 100 x 50: 50 x 50 at the left.
    QCOMPARE(report.value("external").toObject().value("height").toString(), QStringLiteral("50px"));
    QVERIFY(near(start, 355, 95, QColor(255, 0, 255), tolerance));
    QVERIFY(!near(start, 405, 95, QColor(255, 0, 255), tolerance));

    // The scroll area: a quarter of the content visible, the thumb a quarter of the track.
    const QJsonObject scrollStart = report.value("scrollStart").toObject();
    QCOMPARE(scrollStart.value("percent").toDouble(), 0.25);
    QCOMPARE(scrollStart.value("thumbHeight").toInt(), 25);
    QVERIFY(near(start, 202, 155, QColor(192, 192, 192), tolerance));
    // One wheel notch of any size: 30 x 0.25 track pixels, about 30 content pixels.
    // The smooth move sums 25 steps of 0.3 in floating point, falls just short and takes a 26th.
    double covered = 0, expectedPos = 0;
    int ticks = 0;
    while (covered < 7.5 && ticks < 100) {
        covered += 7.5 / 25;
        expectedPos += 7.5 / 25;
        ++ticks;
    }
    QCOMPARE(ticks, 26);
    const QJsonObject wheel = report.value("wheel").toObject();
    QVERIFY2(std::abs(wheel.value("posY").toDouble() - expectedPos) < 1e-9, qPrintable(QString::number(wheel.value("posY").toDouble(), 'g', 15)));
    QCOMPARE(wheel.value("contentTop").toString(), QStringLiteral("-%1px").arg(qRound(300 * expectedPos / 75)));
    QVERIFY(near(load("wheel"), 202, 152, QColor(128, 128, 128), tolerance));
    QVERIFY(near(load("wheel"), 202, 160, QColor(192, 192, 192), tolerance));

    // More than 10 pixels make a drag.
    QCOMPARE(report.value("drag10").toObject().value("dragging").toBool(), false);
    QCOMPARE(report.value("drag11").toObject().value("dragging").toBool(), true);
    QCOMPARE(report.value("drag10").toObject().value("posY").toDouble(), 2.5);

    // The glide: 0.65 of the last step every 50 ms until below one pixel.
    QCOMPARE(report.value("beforeGlide").toObject().value("posY").toDouble(), 10.0);
    const QJsonArray glide = report.value("glide").toArray();
    const double steps[] = {6.5, 4.225, 2.74625, 1.7850625, 1.160290625, 0.75418890625};
    QCOMPARE(glide.size(), 6);
    double previous = 10.0;
    for (int i = 0; i < 6; ++i) {
        const QJsonObject tick = glide.at(i).toObject();
        QVERIFY2(std::abs(tick.value("step").toDouble() - steps[i]) < 1e-9, qPrintable(QString::number(tick.value("step").toDouble(), 'g', 15)));
        // Each step starts from the thumb's rendered (whole pixel) place.
        const double pos = tick.value("posY").toDouble();
        const double from = pos - steps[i];
        QVERIFY2(std::abs(from - std::round(from)) < 1e-9 && std::abs(from - previous) <= 1.0, qPrintable(QString::number(pos, 'g', 15)));
        previous = pos;
        // The content follows the thumb: 300 hidden pixels over 75 pixels of track.
        QCOMPARE(tick.value("contentTop").toString(), QStringLiteral("-%1px").arg(std::floor(300.0 * (pos / 75.0) + 0.5)));
        if (i > 0) {
            const double gap = tick.value("at").toDouble() - glide.at(i - 1).toObject().value("at").toDouble();
            QVERIFY2(gap > 0, qPrintable(QString::number(gap)));
        }
    }
    // An interval timer drives the glide. A busy browser runs a late tick and
    // the next one close together, so single gaps say little; the six ticks
    // as a whole still span several intervals.
    const double span = glide.at(5).toObject().value("at").toDouble() - glide.at(0).toObject().value("at").toDouble();
    QVERIFY2(span > 150, qPrintable(QString::number(span)));
    QVERIFY(report.value("afterGlide").toObject().value("dragging").toBool() == false);
}

QTEST_GUILESS_MAIN(TestSkinClonerScrollBrowser)
#include "tst_skinclonerscrollbrowser.moc"

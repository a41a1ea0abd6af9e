// A VR skin in a tour, end to end: a three-node project written by the HTML5
// writer, its VR skin (a fixed node image, an image, a button with a hover
// picture that fades a panel) generated with its pictures and node images,
// and the page opened in headless Chromium with the real player and a WebXR
// device stand-in. Entering VR builds the skin, every picture request is
// served, hovering swaps the button's picture and clicking fades the panel:
// read from the pixels of the skin group drawn head on. The drawings are
// kept under test-artifacts.

#include "vrskintestsupport.h"

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "skinelementimage.h"
#include "skinrecords.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;
using SkinGenTest::near;
using SkinGenTest::solidImage;

class TestVrSkinBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void skinInTheTour();

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

void TestVrSkinBrowser::initTestCase()
{
    initEnumTables();
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

namespace {
FhSkinImageSPtr picture(const QImage &image)
{
    auto record = FhSkinImageSPtr::create();
    record->image = image;
    return record;
}
} // namespace

void TestVrSkinBrowser::skinInTheTour()
{
    if (!SkinScriptRunner::browserPresent() || !QFile::exists(QStringLiteral(HALVORA_THREE_JS)))
        QSKIP("needs Chromium, the player's browser tools and the tours' three.js");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200)};
    QStringList nodes;
    for (int i = 0; i < 3; ++i) {
        const QString image = m_sources.filePath(QStringLiteral("n%1.png").arg(i + 1));
        solidImage(512, 256, colours[i]).save(image);
        nodes << SkinTourTest::nodeXml(QStringLiteral("n%1").arg(i + 1), image, SkinTourTest::frontView());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(nodes, SkinTourTest::verticalFov());
    QCOMPARE(project->nodeCount(), 3);
    QVERIFY(SkinTourTest::writeHtmlTour(project, folder));

    // Placed on the 800 x 600 VR canvas, top left anchored.
    const SkinSPtr skin = newSkin();
    auto ni = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("ni"), 20, 20, 100, 50);
    ni->nodeImageNodeId = QStringLiteral("{n2}");
    ni->nodeImageThumbnailType = 7; // half as high as wide
    auto logo = sized<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("logo"), 200, 20, 100, 50);
    logo->images = {picture(solidImage(100, 50, QColor(250, 250, 0)))};
    auto btn = sized<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("btn"), 20, 200, 100, 50);
    btn->images = {picture(solidImage(100, 50, QColor(0, 220, 220))), picture(solidImage(100, 50, QColor(255, 0, 255))), FhSkinImageSPtr()};
    auto panel = sized<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("panel"), 200, 200, 100, 50);
    panel->images = {picture(solidImage(100, 50, QColor(255, 255, 255)))};
    auto fade = SkinElementActionSPtr::create(btn);
    fade->actionType = 32; // change alpha
    fade->actionSource = 3;
    fade->actionTarget = QStringLiteral("panel");
    fade->actionValue = QStringLiteral("0");
    fade->actionTransitionTime = 500;
    fade->actionTransitionTimingFunction = 1;
    btn->actions << fade;

    VrSkin generator(skin, QStringLiteral("images_vr"), false);
    generator.maxInlineSize = 1; // every picture a file, so that the page asks the server
    generator.outputFolder = folder;
    generator.project = project.staticCast<QObject>();
    generator.generateFiles();
    const QStringList lines = generator.generate();
    QVERIFY(generator.generateNodeImages(FhProgressSPtr()));
    QVERIFY(generator.outputFiles(nullptr));
    QCOMPARE(generator.files.keys(), (QStringList{"images_vr/btn.png", "images_vr/btn__o.png", "images_vr/logo.png", "images_vr/ni.png",
                                                  "images_vr/panel.png"}));
    const QDir tour(folder);
    SkinScriptRunner::writeFile(tour, QStringLiteral("skin_vr.js"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QVERIFY(SkinScriptRunner::syntaxOk(tour.filePath(QStringLiteral("skin_vr.js"))));
    QFile::remove(tour.filePath(QStringLiteral("three.min.js")));
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_THREE_JS), tour.filePath(QStringLiteral("three.min.js"))));
    // The names the skin script uses, as the tours' compatibility shim gives them.
    SkinScriptRunner::writeFile(tour, QStringLiteral("vr.html"),
                                QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;background:#000}</style></head><body>"
                                               "<script src=\"three.min.js\"></script>"
                                               "<script>THREE.Math=THREE.Math||{degToRad:THREE.MathUtils.degToRad};"
                                               "THREE.PlaneBufferGeometry=THREE.PlaneBufferGeometry||THREE.PlaneGeometry;</script>"
                                               "<script src=\"halvora_player.js\"></script><script src=\"skin_vr.js\"></script>"
                                               "<div id=\"container\" style=\"width:800px;height:600px\"></div>"
                                               "<script>pano=new halvoraPlayer(\"container\");vrSkin=new halvoraVrSkin(pano);"
                                               "pano.readConfigUrl(\"tour.xml\");</script></body></html>"));

    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_vr_tour_"));
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_VR_BROWSER), {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("vr.html"), QStringLiteral("--shots"), prefix});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;
    QCOMPARE(report.value("builtBeforeVr").toInt(), 0);
    QCOMPARE(report.value("names").toArray(), (QJsonArray{"ni", "logo", "btn", "panel"}));
    QCOMPARE(report.value("nodeId").toString(), QStringLiteral("n2"));
    // Every picture was asked for once and served.
    QStringList requested;
    for (const QJsonValue &v : report.value("requested").toArray())
        requested << v.toString();
    requested.sort();
    QCOMPARE(requested, (QStringList{"/images_vr/btn.png 200", "/images_vr/btn__o.png 200", "/images_vr/logo.png 200", "/images_vr/ni.png 200",
                                     "/images_vr/panel.png 200"}));
    QCOMPARE(report.value("panelOpacity").toDouble(), 0.0);

    // Canvas pixel (x, y) of an element's middle: skin pixels map one to one.
    const QImage start = run.shot("start");
    QVERIFY(!start.isNull());
    QVERIFY2(near(start, 70, 45, colours[1], 24), qPrintable(start.pixelColor(70, 45).name())); // node n2's preview
    QVERIFY(near(start, 250, 45, QColor(250, 250, 0)));
    QVERIFY(near(start, 70, 225, QColor(0, 220, 220)));
    QVERIFY(near(start, 250, 225, QColor(255, 255, 255)));
    QVERIFY(near(start, 500, 400, QColor(0, 0, 0)));
    QVERIFY(near(run.shot("hover"), 70, 225, QColor(255, 0, 255)));
    const QImage faded = run.shot("faded");
    QVERIFY(near(faded, 70, 225, QColor(0, 220, 220)));
    QVERIFY2(near(faded, 250, 225, QColor(0, 0, 0)), qPrintable(faded.pixelColor(250, 225).name()));
}

QTEST_GUILESS_MAIN(TestVrSkinBrowser)
#include "tst_vrskinbrowser.moc"

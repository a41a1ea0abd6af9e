// A VR skin in a tour, end to end: a three-node project written by the HTML5
// writer, its VR skin (a fixed node image, an image, a button with a hover
// picture that fades a panel) generated with its pictures and node images,
// and the page opened in headless Chromium with the real player and a WebXR
// device stand-in. Entering VR builds the skin, every picture request is
// served, hovering swaps the button's picture and clicking fades the panel:
// read from the pixels of the skin group drawn head on. A second tour is
// exported by the writer with a VR skin file of panels, text, a cloner, a
// marker, a video and a timer, and played the same way. The drawings are
// kept under test-artifacts.

#include "fhfolderoptions.h"
#include "vrskintestsupport.h"

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "fhskinimage.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "htmltemplatenames.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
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
    void elementsInTheTour();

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
    record->setPicture(image);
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
    // The player's hide and show button over the VR skin loads the two icons a written tour carries.
    const QString icon = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>\n");
    QVERIFY(tour.mkpath(QStringLiteral("webxr")));
    SkinScriptRunner::writeFile(tour, QStringLiteral("webxr/vrSkinHide.svg"), icon);
    SkinScriptRunner::writeFile(tour, QStringLiteral("webxr/vrSkinShow.svg"), icon);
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

namespace {
// The page that loads three.js with the names the skin script uses, the
// player and the VR skin.
QString vrPage()
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;background:#000}</style></head><body>"
                          "<script src=\"three.min.js\"></script>"
                          "<script>THREE.Math=THREE.Math||{degToRad:THREE.MathUtils.degToRad};"
                          "THREE.PlaneBufferGeometry=THREE.PlaneBufferGeometry||THREE.PlaneGeometry;"
                          // The skin converts its colours to linear light itself, as
                          // three.js did before it managed colours.
                          "THREE.ColorManagement.enabled=false;</script>"
                          "<script src=\"halvora_player.js\"></script><script src=\"skin_vr.js\"></script>"
                          "<div id=\"container\" style=\"width:800px;height:600px\"></div>"
                          "<script>pano=new halvoraPlayer(\"container\");vrSkin=new halvoraVrSkin(pano);"
                          "pano.readConfigUrl(\"tour.xml\");</script></body></html>");
}

QSharedPointer<SkinElementRectangle> block(const SkinElementSPtr &parent, const QString &id, double x, double y, float w, float h, const QColor &c)
{
    auto r = sized<SkinElementRectangle>(parent, SkinKind::Rectangle, id, x, y, w, h);
    r->borderWidth = 0;
    r->backgroundColor = c;
    return r;
}

// The rows of the box that hold a bright pixel: where text lines are drawn.
QList<int> brightRows(const QImage &image, const QRect &box)
{
    QList<int> rows;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) > 160) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// A tour written by the HTML5 writer with WebVR on and the VR skin saved at
// `vrSkinFile`: the writer generates "skin_vr.js" and copies its media.
bool writeVrTour(const HlvPanoramaProjectSPtr &project, const QString &folder, const QString &vrSkinFile, const QString &templates)
{
    FhFolderOptions folders = FhFolderOptions::current();
    folders.chosen.insert(HtmlTemplateNames::templateDirKey(), templates);
    FhFolderOptions::setCurrent(folders);
    const QString libraries = templates + QStringLiteral("/3rdparty/");
    QDir().mkpath(libraries + QStringLiteral("threejs"));
    QDir().mkpath(libraries + QStringLiteral("webxr-polyfill"));
    QFile::remove(libraries + QStringLiteral("threejs/three.min.js"));
    QFile::copy(QStringLiteral(HALVORA_THREE_JS), libraries + QStringLiteral("threejs/three.min.js"));
    SkinScriptRunner::writeFile(QDir(libraries), QStringLiteral("webxr-polyfill/webxr-polyfill.min.js"), QStringLiteral("/* not needed */\n"));
    QDomDocument document;
    document.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename><masssimulation>0</masssimulation>"
                                       "<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                       "<html><filename>%1/index.html</filename></html><vrskinfile>%2</vrskinfile>"
                                       "<webvr><enabled>1</enabled></webvr></output>")
                            .arg(folder, vrSkinFile));
    HlvConfigPanoramaOutputHtmlCss output(document.documentElement());
    QVariantMap variables;
    FhHtmlPanorama writer(project, &output, &variables);
    writer.skinDocuments.append(SkinTest::newSkin());
    const int result = writer.write(FhProgressSPtr());
    if (result != 0 || !writer.errors().isEmpty()) {
        qWarning() << "the writer answered" << result << writer.errors();
        return false;
    }
    return true;
}

bool anyBright(const QImage &image, const QRect &box)
{
    return !brightRows(image, box).isEmpty();
}
} // namespace

void TestVrSkinBrowser::elementsInTheTour()
{
    if (!SkinScriptRunner::browserPresent() || !QFile::exists(QStringLiteral(HALVORA_THREE_JS)))
        QSKIP("needs Chromium, the player's browser tools and the tours' three.js");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    QStringList nodes;
    for (int i = 0; i < 3; ++i) {
        const QString image = m_sources.filePath(QStringLiteral("e%1.png").arg(i + 1));
        solidImage(512, 256, QColor(30, 30, 30)).save(image);
        nodes << SkinTourTest::nodeXml(QStringLiteral("n%1").arg(i + 1), image, SkinTourTest::frontView());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(nodes, SkinTourTest::verticalFov());
    // A solid green video, which the writer copies where the VR skin looks for it.
    const QString green = m_sources.filePath(QStringLiteral("green.webm"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                                            QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=0x00c800:s=64x36:d=3"),
                                            QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("200k"), green});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        QSKIP("needs ffmpeg with VP8");

    const SkinSPtr skin = newSkin();
    const SkinElementSPtr root = skin->root;
    auto txt = sized<SkinElementText>(root, SkinKind::Text, QStringLiteral("txt"), 20, 20, 200, 60);
    txt->text = QStringLiteral("Hi");
    txt->textAlign = 0;
    txt->defaultFont = false;
    txt->fontSize = 20;
    txt->borderWidth = 4;
    txt->borderColor = QColor(250, 250, 0);
    txt->backgroundColor = QColor(0, 0, 200);
    txt->textColor = QColor(255, 255, 255);
    auto longText = sized<SkinElementText>(root, SkinKind::Text, QStringLiteral("long"), 300, 20, 150, 60);
    longText->text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    longText->textAlign = 0;
    longText->wordWrap = true;
    longText->scrollBar = true;
    longText->borderWidth = 0;
    longText->backgroundColor = QColor(60, 60, 60);
    longText->textColor = QColor(255, 255, 255);
    auto frame = sized(root, SkinKind::Container, QStringLiteral("frame"), 20, 300, 200, 50);
    auto strip = sized<SkinElementCloner>(frame, SkinKind::Cloner, QStringLiteral("strip"), 0, 0, 100, 50);
    strip->clonerDirection = 2; // single row
    block(strip, QStringLiteral("cell"), 0, 0, 90, 50, QColor(200, 100, 0));
    auto mk = add<SkinElementMarker>(root, SkinKind::Mark, QStringLiteral("mk"));
    mk->x = 500;
    mk->y = 300;
    mk->nodeId = QStringLiteral("{n2}");
    mk->normalCloneId = QStringLiteral("mlook");
    mk->activeCloneId = QStringLiteral("alook");
    block(root, QStringLiteral("mlook"), 0, 0, 50, 50, QColor(220, 0, 0));
    block(root, QStringLiteral("alook"), 0, 0, 50, 50, QColor(0, 0, 220));
    auto vid = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("vid"), 500, 420, 160, 90);
    vid->fileOrUrl = green;
    vid->muted = true;
    vid->loop = true;
    auto tm = sized<SkinElementTimer>(root, SkinKind::Timer, QStringLiteral("tm"), 0, 0, 10, 10);
    tm->timerStart = 1; // with the skin
    // Long enough to be seen active after entering VR on a loaded machine.
    tm->timeout = 8000;

    // Exported as an HTML5 tour: the writer generates the VR skin from its file.
    const QString skinFile = m_sources.filePath(QStringLiteral("elements_vr.fhsk"));
    QCOMPARE(skin->save(skinFile, false), 0);
    QVERIFY(writeVrTour(project, folder, skinFile, m_sources.filePath(QStringLiteral("templates"))));
    const QDir tour(folder);
    QVERIFY2(QFile::exists(tour.filePath(QStringLiteral("media_vr/green.webm"))), qPrintable(tour.entryList().join(' ')));
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("webxr/three.min.js"))));
    QVERIFY(SkinScriptRunner::syntaxOk(tour.filePath(QStringLiteral("skin_vr.js"))));
    QFile::remove(tour.filePath(QStringLiteral("three.min.js")));
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_THREE_JS), tour.filePath(QStringLiteral("three.min.js"))));
    SkinScriptRunner::writeFile(tour, QStringLiteral("vr.html"), vrPage());

    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_vr_elements_"));
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_VR_BROWSER_ELEMENTS),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("vr.html"), QStringLiteral("--shots"), prefix});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;

    const QImage start = run.shot("start");
    QVERIFY(!start.isNull());
    // The text panel: background inside, border just outside, the glyphs at
    // the left and none at the right.
    QVERIFY2(near(start, 200, 75, QColor(0, 0, 200)), qPrintable(start.pixelColor(200, 75).name()));
    QVERIFY2(near(start, 22, 50, QColor(250, 250, 0), 30), qPrintable(start.pixelColor(22, 50).name()));
    QVERIFY2(near(start, 226, 50, QColor(250, 250, 0), 30), qPrintable(start.pixelColor(226, 50).name()));
    QVERIFY(anyBright(start, QRect(24, 24, 40, 30)));
    QVERIFY(!anyBright(start, QRect(120, 24, 100, 58)));
    // A page click moves the long text's lines.
    const QRect longBox(302, 24, 110, 54);
    const QList<int> before = brightRows(start, longBox);
    QVERIFY(!before.isEmpty());
    QVERIFY(brightRows(run.shot("paged"), longBox) != before);
    // A new text colour: red glyphs, the border kept.
    const QImage recoloured = run.shot("recoloured");
    QVERIFY2(near(recoloured, 22, 50, QColor(250, 250, 0), 30), qPrintable(recoloured.pixelColor(22, 50).name()));
    QVERIFY(!anyBright(recoloured, QRect(24, 24, 40, 30)));

    // The cloner pages both ways.
    QCOMPARE(report.value("stripFirst").toArray(), (QJsonArray{"n1", "n2"}));
    QCOMPARE(report.value("stripSecond").toArray(), (QJsonArray{"n3"}));
    QCOMPARE(report.value("stripBack").toArray(), (QJsonArray{"n1", "n2"}));
    QVERIFY2(near(start, 65, 325, QColor(200, 100, 0), 20), qPrintable(start.pixelColor(65, 325).name()));
    QVERIFY(near(start, 165, 325, QColor(200, 100, 0), 20));
    const QImage page2 = run.shot("page2");
    QVERIFY(near(page2, 65, 325, QColor(200, 100, 0), 20));
    QVERIFY2(near(page2, 165, 325, QColor(0, 0, 0)), qPrintable(page2.pixelColor(165, 325).name()));

    // The marker swaps its look when its node is opened.
    QCOMPARE(report.value("markerBefore").toBool(), false);
    QVERIFY2(near(start, 525, 325, QColor(220, 0, 0), 20), qPrintable(start.pixelColor(525, 325).name()));
    const QImage marked = run.shot("marked");
    QVERIFY2(near(marked, 525, 325, QColor(0, 0, 220), 20), qPrintable(marked.pixelColor(525, 325).name()));

    // The video's colour on its mesh.
    const QJsonObject video = report.value("videoState").toObject();
    QCOMPARE(video.value("src").toString(), QStringLiteral("media_vr/green.webm"));
    QVERIFY(video.value("active").toBool());
    QVERIFY2(near(start, 580, 465, QColor(0, 200, 0), 40), qPrintable(start.pixelColor(580, 465).name()));

    // The timer: active from the start, run out after its eight seconds.
    QVERIFY(report.value("timerAtStart").toBool());
    QVERIFY(!report.value("timerAtEnd").toBool());
}

QTEST_GUILESS_MAIN(TestVrSkinBrowser)
#include "tst_vrskinbrowser.moc"

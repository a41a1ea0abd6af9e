// In headless Chromium with the real player, on a two-node tour written by
// the HTML5 writer: an image shows at its place, a button swaps to its
// mouse-over and pressed pictures, a text follows the node's title, a timer
// shows an element after its period, node markers show their active look
// on the current node, and the hotspot template receives the tour's
// hotspot. Pixels are read from the screenshots, which are kept under
// test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

SkinElementSPtr box(const SkinElementSPtr &parent, const QString &id, int x, int y, int w, int h, QColor colour)
{
    auto r = add<SkinElementRectangle>(parent, SkinKind::Rectangle, id);
    r->x = x;
    r->y = y;
    r->width = w;
    r->height = h;
    r->backgroundColor = colour;
    r->borderWidth = 0;
    return r;
}
} // namespace

class TestSkinElementsBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elementsInTheTour();

private:
    bool writeTour(const QString &folder);
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

void TestSkinElementsBrowser::initTestCase()
{
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

bool TestSkinElementsBrowser::writeTour(const QString &folder)
{
    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    solidImage(1024, 512, QColor(60, 60, 60)).save(image);
    const auto node = [&](const QString &id, const QString &title, const QString &target, double pan) {
        return SkinTourTest::nodeXml(id, image,
                                     QStringLiteral("<userdata><title>%1</title></userdata>").arg(title) + SkinTourTest::frontView()
                                         + QStringLiteral("<hotspots><hotspot><id>to%1</id><type>point</type><linktype>node</linktype><url>{%1}</url>"
                                                          "<skinid>ht_node</skinid><title>Go</title><position><pan>%2</pan><tilt>0</tilt></position></hotspot></hotspots>")
                                               .arg(target)
                                               .arg(pan));
    };
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {node(QStringLiteral("n1"), QStringLiteral("One"), QStringLiteral("n2"), 0), node(QStringLiteral("n2"), QStringLiteral("Two"), QStringLiteral("n1"), 90)},
        SkinTourTest::verticalFov());
    return SkinTourTest::writeHtmlTour(project, folder);
}

void TestSkinElementsBrowser::elementsInTheTour()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));
    QVERIFY(writeTour(folder));

    const SkinSPtr skin = newSkin();
    auto pic = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("pic"));
    pic->x = 10;
    pic->y = 10;
    pic->width = 40;
    pic->height = 30;
    pic->images[0]->setImage(solidImage(40, 30, QColor(255, 0, 0)));
    auto btn = add<SkinElementImage>(skin->root, SkinKind::Button, QStringLiteral("btn"));
    btn->x = 70;
    btn->y = 10;
    btn->width = 40;
    btn->height = 30;
    btn->images[0]->setImage(solidImage(40, 30, QColor(0, 200, 0)));
    btn->images[1]->setImage(solidImage(40, 30, QColor(0, 0, 255)));
    btn->images[2]->setImage(solidImage(40, 30, QColor(255, 255, 0)));
    auto late = box(skin->root, QStringLiteral("late"), 130, 10, 40, 30, QColor(255, 140, 0));
    late->visible = false;
    auto timer = add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("tmr"));
    timer->timerStart = 1; // started with the skin
    timer->timeout = 4000;
    auto title = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("title"));
    title->x = 10;
    title->y = 60;
    title->width = 200;
    title->height = 30;
    title->text = QStringLiteral("Node $title");
    for (const auto &[id, node, x] : {std::tuple{"m1", "{n1}", 200}, std::tuple{"m2", "{n2}", 250}}) {
        auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QLatin1StringView(id));
        marker->nodeId = QLatin1StringView(node);
        marker->normalCloneId = QStringLiteral("dot");
        marker->activeCloneId = QStringLiteral("dot_on");
        marker->x = x;
        marker->y = 10;
    }
    box(skin->root, QStringLiteral("dot"), 0, 0, 20, 20, QColor(128, 128, 128));
    box(skin->root, QStringLiteral("dot_on"), 0, 0, 20, 20, QColor(255, 0, 255));
    auto hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
    box(hotspot, QStringLiteral("spot"), -15, -15, 30, 30, QColor(0, 255, 255));
    // A node image without its node and a video without its file asked the
    // tour for a picture never written and for the media folder.
    auto lost = add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("lost"));
    lost->x = 700;
    lost->y = 500;
    lost->width = 40;
    lost->height = 30;
    auto silent = add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("silent"));
    silent->x = 700;
    silent->y = 540;
    silent->width = 40;
    silent->height = 30;

    auto generator = prepared(skin);
    // Every picture as a file, so the images folder is served too.
    generator->maxInlineSize = 1;
    generator->outputFolder = folder;
    TitleScope titleScope(generator.get());
    generator->emitters.value(title)->scope = &titleScope;
    // What a "show" action on the timer's deactivation would write.
    generator->emitters.value(timer)->addDeactivateCode({QStringLiteral("me._late.style.visibility='inherit';"), QStringLiteral("window.lateShownAt=Date.now();")});
    const QStringList lines = generator->generate();
    QVERIFY(generator->outputFiles(nullptr));
    QCOMPARE(generator->files.keys(), (QStringList{"images/btn.png", "images/btn__a.png", "images/btn__o.png", "images/pic.png"}));
    const QDir tour(folder);
    QVERIFY(SkinScriptRunner::writeSkinnedTour(tour, lines, QStringLiteral("window.skinBuiltAt=Date.now();")));
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("halvora_player.js"))));

    const QString prefix = SkinScriptRunner::artifact(QStringLiteral("skin_generator_elements_"));
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_ELEMENTS_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"), prefix});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;
    QCOMPARE(report.value("requested").toArray().size() >= 3, true);
    QVERIFY(!report.value("requested").toArray().contains(QStringLiteral("/images/lost.png")));
    QVERIFY(!report.value("requested").toArray().contains(QStringLiteral("/images/lost.jpg")));
    QCOMPARE(report.value("failedRequests").toArray(), QJsonArray());

    const auto load = [&](const char *name) { return run.shot(name); };
    const QColor red(255, 0, 0), green(0, 200, 0), blue(0, 0, 255), yellow(255, 255, 0), orange(255, 140, 0), grey(128, 128, 128),
        magenta(255, 0, 255), cyan(0, 255, 255);
    const QImage start = load("start");
    QVERIFY(!start.isNull());
    QVERIFY(near(start, 30, 25, red));   // the image at its place
    QVERIFY(!near(start, 5, 5, red));    // and not beyond it
    QVERIFY(near(start, 90, 25, green)); // the button's normal picture
    QCOMPARE(report.value("timing").toObject().value("lateAtStart").toString(), QStringLiteral("hidden"));
    QVERIFY(near(start, 210, 20, magenta)); // the marker of the current node shows its active look
    QVERIFY(near(start, 260, 20, grey));
    QVERIFY(near(start, 400, 300, cyan));   // the template at the hotspot in the view's centre
    QCOMPARE(report.value("hotspots").toArray(), QJsonArray{"n2"});
    QCOMPARE(report.value("texts").toObject().value("start").toString(), QStringLiteral("Node One"));
    QVERIFY(near(load("hover"), 90, 25, blue));
    QVERIFY(near(load("pressed"), 90, 25, yellow));
    const QImage timerShot = load("timer");
    QVERIFY(near(timerShot, 150, 25, orange));
    // Shown at the first timer tick after the period, not before.
    const double shownAfter = report.value("timing").toObject().value("shownAfterMs").toDouble();
    QVERIFY2(shownAfter >= 3950 && shownAfter < 20000, qPrintable(QString::number(shownAfter)));
    const QImage second = load("second");
    QVERIFY(near(second, 210, 20, grey));
    QVERIFY(near(second, 260, 20, magenta));
    QCOMPARE(report.value("texts").toObject().value("second").toString(), QStringLiteral("Node Two"));
}

QTEST_GUILESS_MAIN(TestSkinElementsBrowser)
#include "tst_skinelementsbrowser.moc"

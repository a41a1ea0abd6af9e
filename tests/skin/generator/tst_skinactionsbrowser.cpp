// Element actions in headless Chromium with the real player, on a tour
// written by the HTML5 writer with the skin's sound: a button hides a text,
// one moves a rectangle over 200 ms, one toggles a rectangle's visibility,
// one resizes a rectangle and one plays the skin's sound. Pixels and boxes
// are read after each click; the screenshots stay under test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinsound.h"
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

template<class Kind = SkinElementRectangle>
QSharedPointer<Kind> box(const SkinElementSPtr &parent, int kind, const QString &id, int x, int y, int w, int h, QColor colour)
{
    auto r = add<Kind>(parent, kind, id);
    r->x = x;
    r->y = y;
    r->width = w;
    r->height = h;
    r->backgroundColor = colour;
    r->borderWidth = 0;
    return r;
}

// A grey button at (x, 500) whose click runs one action.
void button(const SkinElementSPtr &root, const QString &id, int x, int type, const QString &value, const QString &target, int time = -1)
{
    const SkinElementSPtr b = box(root, SkinKind::Rectangle, id, x, 500, 40, 40, QColor(90, 90, 90));
    auto action = SkinElementActionSPtr::create(b);
    action->actionSource = 3;
    action->actionType = type;
    action->actionValue = value;
    action->actionTarget = target;
    action->actionTransitionTime = time;
    b->actions << action;
}

} // namespace

// The output library's bundled silent sound (its resources registered here,
// outside any namespace, as the resource function lives in the global one).
static QByteArray testSound()
{
    Q_INIT_RESOURCE(halvora_output);
    QFile file(QStringLiteral(":/resources/testsound.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TestSkinActionsBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionsInTheTour();

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
};

void TestSkinActionsBrowser::initTestCase()
{
    initEnumTables();
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

void TestSkinActionsBrowser::actionsInTheTour()
{
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));

    const QColor red(255, 0, 0), green(0, 200, 0), blue(0, 0, 255), yellow(255, 255, 0);
    const SkinSPtr skin = newSkin();
    auto label = box<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("label"), 10, 10, 200, 30, red);
    label->text = QStringLiteral("Label");
    box(skin->root, SkinKind::Rectangle, QStringLiteral("mover"), 300, 10, 40, 40, green);
    box(skin->root, SkinKind::Rectangle, QStringLiteral("blinker"), 10, 100, 40, 40, blue);
    box(skin->root, SkinKind::Rectangle, QStringLiteral("grower"), 100, 100, 40, 40, yellow);
    button(skin->root, QStringLiteral("hide_btn"), 10, 34, QString(), QStringLiteral("label"));
    button(skin->root, QStringLiteral("move_btn"), 60, 17, QStringLiteral("100/50"), QStringLiteral("mover"), 200);
    button(skin->root, QStringLiteral("toggle_btn"), 110, 43, QString(), QStringLiteral("blinker"));
    button(skin->root, QStringLiteral("size_btn"), 160, 81, QStringLiteral("120/60"), QStringLiteral("grower"));
    // Loops for ever (0), so it is still playing when the page is asked.
    button(skin->root, QStringLiteral("sound_btn"), 210, 46, QStringLiteral("0"), QStringLiteral("click"));
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->data = testSound();
    QVERIFY(!sound->data.isEmpty());
    skin->sounds.append(sound);
    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    QVERIFY(solidImage(1024, 512, QColor(60, 60, 60)).save(image));
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {SkinTourTest::nodeXml(QStringLiteral("n1"), image, QStringLiteral("<userdata><title>One</title></userdata>"))}, SkinTourTest::verticalFov());
    // The writer announces the skin's sounds in the document and writes their files.
    QVERIFY(SkinTourTest::writeHtmlTour(project, folder, {skin}));
    const QDir tour(folder);
    QVERIFY(QFile::exists(tour.filePath(QStringLiteral("media/skin_snd_click.mp3"))));

    auto generator = prepared(skin);
    const QStringList lines = generator->generate();
    QVERIFY(SkinScriptRunner::writeSkinnedTour(tour, lines));

    const QString buttons = QStringLiteral("{\"hide\":[30,520],\"move\":[80,520],\"toggle\":[130,520],\"size\":[180,520],\"sound\":[230,520]}");
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_ACTIONS_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"),
         SkinScriptRunner::artifact(QStringLiteral("skin_generator_actions_")), QStringLiteral("--buttons"), buttons});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;
    const auto load = [&](const char *name) { return run.shot(name); };
    const QImage before = load("before");
    QVERIFY(!before.isNull());
    QVERIFY(near(before, 180, 25, red));
    QVERIFY(near(before, 320, 30, green));
    QVERIFY(near(before, 30, 120, blue));
    QVERIFY(near(before, 120, 120, yellow));

    // Hidden, the text's pixels are gone.
    QVERIFY(!near(load("hidden"), 180, 25, red));

    // Moved by 100/50 once the 200 ms are over.
    const QImage moved = load("moved");
    QVERIFY(!near(moved, 320, 30, green));
    QVERIFY(near(moved, 420, 80, green));
    const QJsonObject boxes = report.value("boxes").toObject();
    QCOMPARE(boxes.value("moverAfter").toObject().value("left").toDouble() - boxes.value("moverBefore").toObject().value("left").toDouble(), 100.0);
    QCOMPARE(boxes.value("moverAfter").toObject().value("top").toDouble() - boxes.value("moverBefore").toObject().value("top").toDouble(), 50.0);

    // Toggled once it hides, toggled twice it is back.
    QVERIFY(!near(load("toggled"), 30, 120, blue));
    QVERIFY(near(load("restored"), 30, 120, blue));

    // The new size is the element's box.
    const QJsonObject grown = boxes.value("growerAfter").toObject();
    QCOMPARE(boxes.value("growerBefore").toObject().value("width").toDouble(), 40.0);
    QCOMPARE(grown.value("width").toDouble(), 120.0);
    QCOMPARE(grown.value("height").toDouble(), 60.0);
    QVERIFY(near(load("sized"), 210, 150, yellow));

    // The skin's sound is known to the player from the start as a buffer
    // sound, fetched only when played, plays on the button and raises the
    // player's "mediaended" when it ends.
    const QJsonObject played = report.value("sound").toObject();
    QCOMPARE(played.value("before").toObject().value("known").toBool(), true);
    QCOMPARE(played.value("before").toObject().value("has").toBool(), true);
    QCOMPARE(played.value("before").toObject().value("playing").toBool(), false);
    QCOMPARE(played.value("before").toObject().value("buffer").toBool(), true);
    QCOMPARE(played.value("requestedBefore").toBool(), false);
    QCOMPARE(played.value("after").toObject().value("playing").toBool(), true);
    QCOMPARE(played.value("after").toObject().value("loop").toBool(), true);
    QCOMPARE(played.value("stopped").toBool(), false);
    QCOMPARE(played.value("ended").toObject().value("ids").toArray(), QJsonArray{"click"});
    QCOMPARE(played.value("ended").toObject().value("playing").toBool(), false);
}

QTEST_GUILESS_MAIN(TestSkinActionsBrowser)
#include "tst_skinactionsbrowser.moc"

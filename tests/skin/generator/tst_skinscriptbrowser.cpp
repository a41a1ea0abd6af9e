// In headless Chromium with the real player: hovering and double-clicking a
// polygon hotspot reaches the skin elements whose proxy pattern matches the
// polygon's id, and no other. The screenshot is kept under test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "skin.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Runs one skin end to end: two containers get logging handlers, the generated script goes into a
// temporary folder beside the player, a page and a one-panorama tour, and an external tool drives
// the browser there. The handlers append to a list on the page's window, which comes back in the
// tool's JSON report. The assertions read that report after the process has ended, so the test
// itself never waits for page events. Handlers have to be added between prepared() and generate().
class TestSkinScriptBrowser : public QObject
{
    Q_OBJECT

private slots:
    void polygonReachesProxy();
};

void TestSkinScriptBrowser::polygonReachesProxy()
{
    // QSKIP leaves the function at once, so a machine without the tools reports a skip instead of
    // a failure.
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir tour(dir.path());

    const SkinSPtr skin = newSkin();
    auto matching = add<SkinElementResizable>(skin->root, SkinKind::Container, QStringLiteral("Matching"));
    // The leading # makes the rest a regular expression on the polygon's id, so ^poly accepts
    // poly1; the other container's pattern is compared as a whole id and differs.
    matching->hotspotProxy = QStringLiteral("#^poly");
    matching->width = 120;
    matching->height = 80;
    matching->x = 20;
    matching->y = 20;
    auto other = add<SkinElementResizable>(skin->root, SkinKind::Container, QStringLiteral("Other"));
    other->hotspotProxy = QStringLiteral("elsewhere");
    auto generator = prepared(skin);
    for (const SkinElementSPtr &e : {SkinElementSPtr(matching), SkinElementSPtr(other)}) {
        // The code name is joined with + so that %1 stays open for the event name; "Matching" ends
        // up pushing 'over matching' and 'dbl matching'.
        const QString log = QStringLiteral("(window.hits=window.hits||[]).push('%1 ") + e->codeName + QStringLiteral("');");
        JsSkinElement *emitter = generator->emitters.value(e);
        emitter->addMouseOverCode(log.arg(QStringLiteral("over")));
        emitter->addDblClickCode({log.arg(QStringLiteral("dbl")), QStringLiteral("me._%1.style.background='rgb(255,0,0)';").arg(e->codeName)});
    }
    const QStringList lines = generator->generate();
    SkinScriptRunner::writeFile(tour, QStringLiteral("skin.js"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // A parse error stops the test here, where it is easier to place than in a browser report.
    QVERIFY(SkinScriptRunner::syntaxOk(tour.filePath(QStringLiteral("skin.js"))));
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_PLAYER_SCRIPT), tour.filePath(QStringLiteral("halvora_player.js"))));
    SkinScriptRunner::writeFile(tour, QStringLiteral("index.html"), SkinScriptRunner::skinnedPage(QStringLiteral("pano.xml")));
    SkinScriptRunner::writeFile(tour, QStringLiteral("pano.xml"), QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tour start=\"n1\"><panorama id=\"n1\"><userdata title=\"One\"/><hotspots>"
        "<polyhotspot id=\"poly1\" url=\"\"><vertex pan=\"-20\" tilt=\"-15\"/><vertex pan=\"20\" tilt=\"-15\"/>"
        "<vertex pan=\"20\" tilt=\"15\"/><vertex pan=\"-20\" tilt=\"15\"/></polyhotspot></hotspots></panorama></tour>"));

    const QString artifacts = QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts");
    QDir().mkpath(artifacts);
    const QString shot = artifacts + QStringLiteral("/skin_generator_polygon_proxy.png");
    // An old screenshot would satisfy the exists() check at the end even if this run wrote none.
    QFile::remove(shot);
    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_JS_BROWSER), {QStringLiteral("--dir"), tour.path(), QStringLiteral("--shot"), shot});
    QVERIFY(run.finished);
    const QByteArray out = run.output;
    const QJsonObject report = run.report;
    // This has to come before the checks on single fields: an empty object would also yield an
    // empty error list.
    QVERIFY2(!report.isEmpty(), out.constData() + run.errors);
    QVERIFY2(report.value("errors").toArray().isEmpty(), out.constData());
    QCOMPARE(report.value("polygons").toInt(), 1);
    // Array comparison respects order and length, so a repeated event or one entry from the second
    // container fails too.
    QCOMPARE(report.value("hits").toArray(), (QJsonArray{"over matching", "dbl matching"}));
    QVERIFY(QFile::exists(shot));
}

QTEST_GUILESS_MAIN(TestSkinScriptBrowser)
#include "tst_skinscriptbrowser.moc"

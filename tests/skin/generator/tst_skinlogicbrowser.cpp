// Logic blocks and modifiers in headless Chromium with the real player, on
// a tour written by the HTML5 writer: a needle moved by a pan modifier
// follows a drag of the view, and a swatch whose background colour block
// reads a skin variable shows its new colour once its CSS transition is
// over. The screenshots stay under test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// A single page run covers both features: the driver script drags the view and recolours the
// swatch, and the test judges its report and screenshots.
class TestSkinLogicBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logicInTheTour();

private:
    QTemporaryDir m_settings;
    // Holds the panorama's source picture, apart from the tour folder that the writer fills.
    QTemporaryDir m_sources;
};

void TestSkinLogicBrowser::initTestCase()
{
    initEnumTables();
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

void TestSkinLogicBrowser::logicInTheTour()
{
    // Without a browser the test is skipped, not failed.
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tour"));

    const QColor blue(0, 0, 255), white(255, 255, 255), red(255, 0, 0);
    const SkinSPtr skin = newSkin();
    // The variable starts as false, so the swatch's block does not hold at first and the first
    // screenshot shows the designed white.
    addVariable(skin, QStringLiteral("v"), 2, QStringLiteral("false"));
    // Without a border a square is filled with its colour up to the edge. Its centre lies at x +
    // 20 and y 120, which gives the sample points 220 for the needle and 620 for the swatch.
    const auto square = [&](const QString &id, int x, QColor colour) {
        auto r = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, id);
        r->x = x;
        r->y = 100;
        r->width = 40;
        r->height = 40;
        r->borderWidth = 0;
        r->backgroundColor = colour;
        return r;
    };
    const auto needle = square(QStringLiteral("needle"), 200, blue);
    auto modifier = SkinElementModifierSPtr::create(needle);
    modifier->modifierSource = 1; // pan
    modifier->modifierType = 5;   // move x
    // Two pixels of movement for one degree of pan.
    modifier->factor = 2;
    needle->modifiers << modifier;
    const auto swatch = square(QStringLiteral("swatch"), 600, white);
    const SkinElementLogicBlockSPtr colour = addLogicBlock(swatch, SkinLogicProperty::BackgroundColor);
    // These three settings must come out as the CSS transition "background-color 300ms linear"
    // that is checked at the end.
    colour->transitionEnabled = true;
    colour->transitionTime = 300;
    colour->transitionTimingFunction = 1;
    addExpression(colour, QStringLiteral("255/0/0"), {{18, 0, QStringLiteral("true"), 0, QStringLiteral("v")}});

    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    QVERIFY(solidImage(1024, 512, QColor(60, 60, 60)).save(image));
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {SkinTourTest::nodeXml(QStringLiteral("n1"), image, SkinTourTest::frontView())}, SkinTourTest::verticalFov());
    // The tour is written first, because the skinned page is then added to the same folder and
    // uses the player found there.
    QVERIFY(SkinTourTest::writeHtmlTour(project, folder, {skin}));
    const QDir tour(folder);
    QVERIFY(SkinScriptRunner::writeSkinnedTour(tour, script(skin)));

    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_LOGIC_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"),
         SkinScriptRunner::artifact(QStringLiteral("skin_generator_logic_"))});
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonObject report = run.report;

    const QImage before = run.shot("before");
    QVERIFY(!before.isNull());
    QVERIFY(near(before, 220, 120, blue));
    QVERIFY(near(before, 620, 120, white));

    // The needle moves by twice the change of the pan.
    const QJsonObject view = report.value("view").toObject();
    const double panChange = view.value("panAfter").toDouble() - view.value("panBefore").toDouble();
    // Guards the next check: if the drag had no effect, both changes would be zero and the
    // comparison would pass without proving anything.
    QVERIFY2(std::abs(panChange) > 5, qPrintable(QStringLiteral("the drag changed the pan by %1").arg(panChange)));
    const QJsonObject boxes = report.value("boxes").toObject();
    const double moved = boxes.value("needleAfter").toObject().value("left").toDouble() - boxes.value("needleBefore").toObject().value("left").toDouble();
    // The tolerance allows for rounding to pixels. A pan change of 10 asks for 20 pixels, and
    // anything between 18.5 and 21.5 passes.
    QVERIFY2(std::abs(moved - 2 * panChange) < 1.5, qPrintable(QStringLiteral("moved %1 for a pan change of %2").arg(moved).arg(panChange)));
    // Follows the centre of the needle. Being 40 pixels wide, it still covers the sampled point
    // when the rounded distance is off by a pixel.
    const int needleX = 220 + int(std::lround(moved));
    QVERIFY(near(run.shot("dragged"), needleX, 120, blue));

    // The swatch animates to the new colour.
    const QJsonObject swatchReport = report.value("swatch").toObject();
    // The computed style proves that the transition was set and that the final colour was reached,
    // and the screenshot below proves that it was painted.
    QCOMPARE(swatchReport.value("transition").toString(), QStringLiteral("background-color 300ms linear"));
    QCOMPARE(swatchReport.value("colour").toString(), QStringLiteral("rgb(255, 0, 0)"));
    QVERIFY(near(run.shot("coloured"), 620, 120, red));
}

QTEST_GUILESS_MAIN(TestSkinLogicBrowser)
#include "tst_skinlogicbrowser.moc"

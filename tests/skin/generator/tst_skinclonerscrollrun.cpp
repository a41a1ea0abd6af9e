// Cloners, scroll areas, SVG and external images in their settings'
// variants pass `node --check` and run with the real player runtime in
// jsdom on a three-node tour with a hotspot: built, laid out, through a
// node change and a size change, without a script error, and each reports
// the state its settings give (jsdom lays nothing out, so sizes that come
// from the layout are the browser test's).

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
const char tour[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tour start=\"n1\">"
    "<panorama id=\"n1\"><userdata title=\"One\" tags=\"hall\"/><hotspots>"
    "<hotspot id=\"h1\" skinid=\"ht\" url=\"{n2}\" pan=\"10\" tilt=\"0\"/><hotspot id=\"h2\" skinid=\"other\" url=\"{n3}\" pan=\"20\" tilt=\"0\"/></hotspots></panorama>"
    "<panorama id=\"n2\"><userdata title=\"Two\"/></panorama><panorama id=\"n3\"><userdata title=\"Three\" tags=\"hall\"/></panorama></tour>";

// What every probe does before its own report: a node change and a size change.
const char prelude[] = "pano.openNext('{n3}'); pano.triggerEvent('sizechanged'); pano.openNext('{n1}');";
} // namespace

class TestSkinClonerScrollRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void variants_data();
    void variants();

private:
    QTemporaryDir m_dir;
};

void TestSkinClonerScrollRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    initEnumTables();
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

void TestSkinClonerScrollRun::variants_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cloner-hotspots-by-skin-id") << "hotspots" << "skin._c.fhUpdate(); return { spots: skin._c.fhInstances.map((i) => i.fhTag) };" << R"j({"spots":["h1"]})j";
    QTest::newRow("cloner-translations-empty") << "translations" << "return { n: skin._c.fhInstances.length, passed: skin._c.fhNumFilterPassed };"
                                               << R"j({"n":0,"passed":0})j";
    QTest::newRow("cloner-floorplans-empty") << "floorplans" << "return { n: skin._c.fhInstances.length };" << R"j({"n":0})j";
    QTest::newRow("cloner-single-row-centred-autosize") << "singlerow"
        << "return { down: pano.getVariableValue('c_hasDown'), auto: typeof skin._c.fhAutoPosition, nodes: skin._c.fhNodeCount };"
        << R"j({"auto":"function","down":false,"nodes":3})j";
    QTest::newRow("cloner-in-scrollarea") << "clonerinscroll" << "return { n: skin._c.fhInstances.length, parent: skin._c.parentNode === skin._s__content };"
                                          << R"j({"n":3,"parent":true})j";
    QTest::newRow("scrollarea-no-bars") << "scrollnobars"
        << "skin._s.fhScrollByX(20); skin._s.fhScrollByYSmooth(20); return { bars: !!skin._s__horScrollBg || !!skin._s__cornerBg, posX: skin._s.fhScrollPosX === undefined };"
        << R"j({"bars":false,"posX":true})j";
    QTest::newRow("scrollarea-vertical-only-centred") << "scrollvertical"
        << "skin._s.fhUpdatePosition(); return { hor: !!skin._s__horScrollBg, vert: !!skin._s__vertScrollBg, corner: !!skin._s__cornerBg, width: skin._s__content.style.width };"
        << R"j({"corner":true,"hor":false,"vert":true,"width":"100px"})j";
    QTest::newRow("scrollarea-rows-unit") << "scrollrows" << "skin._s.fhUpdatePosition(); return { width: skin._s__content.style.width };" << R"j({"width":"250px"})j";
    QTest::newRow("external-placeholder-follows-node") << "extplaceholder"
        << "return { src: skin._x.fhText, loads: pano.checkLoaded.indexOf(skin._x__img) >= 0 };"
        << R"j({"loads":true,"src":"pics/One.png"})j";
    QTest::newRow("external-custom-in-hotspot") << "extcustom"
        << "const x = document.querySelector('.fhskin_external'); return { has: !!x, text: x.fhText === undefined || typeof x.fhText === 'string' };"
        << R"j({"has":true,"text":true})j";
    QTest::newRow("svg-variants") << "svg"
        << "const s = skin._v; s.onmouseover(); const over = skin._v__imgo.style.visibility; s.onmousedown(); const down = skin._v__imga.style.visibility;"
           "s.onmouseout(); return { over, down, out: skin._v__img.style.visibility, alt: skin._v__img.getAttribute('alt') };"
        << R"j({"alt":"It's","down":"inherit","out":"inherit","over":"inherit"})j";
}

void TestSkinClonerScrollRun::variants()
{
    QFETCH(QString, variant);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    const SkinSPtr skin = newSkin();
    const auto cloner = [&](const SkinElementSPtr &parent, int source) {
        auto c = add<SkinElementCloner>(parent, SkinKind::Cloner, QStringLiteral("c"));
        c->width = 80;
        c->height = 40;
        c->clonerSource = source;
        c->clonerDirection = 1;
        c->clonerRepeatUnit = SkinUnit::Columns;
        c->clonerRepeat = 3;
        auto cell = add<SkinElementRectangle>(c, SkinKind::Rectangle, QStringLiteral("cell"));
        cell->width = 70;
        cell->height = 30;
        return c;
    };
    const auto area = [&](int horizontal, int vertical) {
        auto s = add<SkinElementScrollarea>(skin->root, SkinKind::Scrollarea, QStringLiteral("s"));
        s->width = 300;
        s->height = 200;
        s->horizontalScrollbar = horizontal;
        s->verticalScrollbar = vertical;
        return s;
    };
    if (variant == "hotspots") {
        cloner(skin->root, 3)->clonerFilterHsSkinId = QStringLiteral("ht");
    } else if (variant == "translations") {
        cloner(skin->root, 2)->clonerInvertOrder = true;
    } else if (variant == "floorplans") {
        cloner(skin->root, 4);
    } else if (variant == "singlerow") {
        auto c = cloner(skin->root, 0);
        c->clonerDirection = 2;
        c->clonerCenter = true;
        c->clonerAutoSize = true;
        c->clonerTransition = true;
    } else if (variant == "clonerinscroll") {
        cloner(area(2, 2), 0);
    } else if (variant == "scrollnobars") {
        area(0, 0);
    } else if (variant == "scrollvertical") {
        auto s = area(0, 2);
        s->alignment = 4;
        s->innerWidthUnit = SkinUnit::Pixels;
        s->innerWidth = 100;
    } else if (variant == "scrollrows") {
        auto s = area(2, 2);
        s->innerWidthUnit = SkinUnit::Rows;
        s->innerWidth = 250;
    } else if (variant == "extplaceholder") {
        auto x = add<SkinElementExternal>(skin->root, SkinKind::External, QStringLiteral("x"));
        x->url = QStringLiteral("pics/$(ut).png");
    } else if (variant == "extcustom") {
        auto hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
        auto x = add<SkinElementExternal>(hotspot, SkinKind::External, QStringLiteral("x"));
        x->url = QStringLiteral("_custom");
        x->anchor = 4;
    } else if (variant == "svg") {
        auto v = add<SkinElementSvg>(skin->root, SkinKind::Svg, QStringLiteral("v"));
        v->svgNormal = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
        v->svgOver = v->svgNormal;
        v->svgActive = v->svgNormal;
        v->altText = QStringLiteral("It's");
    }
    auto generator = prepared(skin);
    const QJsonObject result =
        SkinScriptRunner::runProbe(QDir(m_dir.path()), variant, generator->generate(), QLatin1String(tour), QLatin1String(prelude) + probe);
    const QByteArray problem = SkinScriptRunner::runProblem(result);
    QVERIFY2(problem.isEmpty(), problem.constData());
    QCOMPARE(QString::fromUtf8(QJsonDocument(result.value("probe").toObject()).toJson(QJsonDocument::Compact)), expected);
}

QTEST_GUILESS_MAIN(TestSkinClonerScrollRun)
#include "tst_skinclonerscrollrun.moc"

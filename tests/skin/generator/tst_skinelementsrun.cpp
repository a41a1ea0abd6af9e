// Every element kind of this set passes `node --check` and runs with the
// real player runtime in jsdom on a two-node tour: one fixture skin per
// kind, a probe that acts on the page and reads what it shows.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhskinimage.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementcode.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmarker.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// The probes depend on this data: the titles One and Two feed the text row, the tag hall matches
// the second marker, and the skinid ht_node picks the hotspot template. The tour starts on n1,
// which holds the single hotspot, so the hotspot row counts one instance, linked to n2.
const char tour[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tour start=\"n1\">"
    "<panorama id=\"n1\"><userdata title=\"One\" tags=\"hall\"/><hotspots>"
    "<hotspot id=\"h1\" skinid=\"ht_node\" url=\"{n2}\" pan=\"10\" tilt=\"0\"/></hotspots></panorama>"
    "<panorama id=\"n2\"><userdata title=\"Two\"/></panorama></tour>";

} // namespace

// One test function runs once per row of its data table. A row names a fixture, a script that acts
// on the page and the JSON that script must return, so a new kind needs a row in kinds_data() and
// a branch of the same name in kinds().
class TestSkinElementsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();

private:
    QTemporaryDir m_dir;
    // Numbers the generated skins skin1, skin2 and so on, because the rows share one folder and
    // each run needs names of its own.
    int m_count = 0;
};

void TestSkinElementsRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Missing tools fail the test instead of skipping it, and after a failure here Qt Test runs
    // none of the rows.
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

// The probe is the body of a script function, so it has to return its answer. The expected text is
// parsed as JSON before the comparison, so spacing and the order of object keys do not matter,
// while the order inside arrays does.
void TestSkinElementsRun::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // The first 22 characters of src are exactly "data:image/png;base64,", which shows that the
    // picture is embedded in the script and not loaded from a file.
    QTest::newRow("image") << "image"
        << "const img = skin._pic__img; return { src: img.getAttribute('src').slice(0, 22), sub: skin._pic.fhSubElement === img,"
           " alt: img.getAttribute('alt'), parent: img.parentNode === skin._pic, active: skin._pic.fhIsActive(),"
           " node: skin._pic.fhElementNodeId() };"
        // The alternative text is the text its markup shows: the quote survives the script, the tag is none.
        << R"j({"src":"data:image/png;base64,","sub":true,"alt":"It's","parent":true,"active":false,"node":"n1"})j";
    // The handlers are called directly, in the order enter, press, leave, and leaving from the
    // pressed state must bring back the normal picture. The distinct flag is needed because the
    // three comparisons would also hold if the pictures shared one address.
    QTest::newRow("button") << "button"
        << "const b = skin._b, img = skin._b__img, r = {};"
           "b.onmouseover(); r.over = img.src === img.fhOverSrc;"
           "b.onmousedown(); r.down = img.src === img.fhDownSrc;"
           "b.onmouseout(); r.out = img.src === img.fhNormalSrc;"
           "r.distinct = img.fhOverSrc !== img.fhNormalSrc && img.fhDownSrc !== img.fhNormalSrc; return r;"
        << R"j({"over":true,"down":true,"out":true,"distinct":true})j";
    // textContent gives the decoded characters, so the entities of the plain text come back as &
    // and </b>. The title is read before and after openNext() to show that it is rewritten on a
    // node change.
    QTest::newRow("text") << "text"
        << "const r = { plain: skin._plain__text.textContent, script: skin._code__text.innerHTML, first: skin._title__text.textContent };"
           "pano.openNext('{n2}'); r.second = skin._title__text.textContent;"
           "r.div = skin._plain.fhTextDiv === skin._plain__text; return r;"
        << R"j({"plain":"Tom & \"Jerry\" </b>","script":"ab","first":"Node One","second":"Node Two","div":true})j";
    QTest::newRow("rectangle") << "rectangle"
        << "const cs = window.getComputedStyle(skin._box);"
           "return { bg: cs.getPropertyValue('background-color'), border: cs.getPropertyValue('border-top-width'),"
           " radius: skin._box.style.borderRadius, cursor: cs.getPropertyValue('cursor') };"
        << R"j({"bg":"rgb(255, 0, 0)","border":"2px","radius":"5px","cursor":"default"})j";
    // A container with permeable switched off carries an explicit false, while one left at its
    // default has no such property at all, hence the comparison with undefined.
    QTest::newRow("container") << "container"
        << "return { closed: skin._closed.fhPermeable, open: skin._open.fhPermeable === undefined, type: skin._open.fhType,"
           " childActive: skin._inner.fhIsActive() };"
        << R"j({"closed":false,"open":true,"type":"container","childActive":false})j";
    // The probe sets the clock itself, so no real time passes. The repeating timer starts at 1000
    // with a period of 100: 1050 lies in the first period and is active, 1150 in the second and is
    // not, 1250 in the third and is active again. The one-shot timer runs from 500 for 2500 ms, so
    // 3000 still counts as active and 3001 does not.
    QTest::newRow("timer") << "timer"
        << "const t = skin._tog, r = {}; r.unstarted = t.fhIsActive();"
           "t.fhTimestamp = 1000; t.fhTimeout = 100; const at = (ms) => { skin.fhCurrentTime = ms; return t.fhIsActive(); };"
           "r.periods = [at(1050), at(1150), at(1250)];"
           "const l = skin._loaded; r.loadedTimeout = l.fhTimeout; l.fhTimestamp = 500;"
           "r.oneshot = [2999, 3000, 3001].map((ms) => { skin.fhCurrentTime = ms; return l.fhIsActive(); });"
           "return r;"
        << R"j({"unstarted":false,"periods":[true,false,true],"loadedTimeout":2500,"oneshot":[true,true,false]})j";
    // Both the template instance and the element inside it must answer with the link target n2,
    // not with the current node n1. The instance is inactive because n2 is not open.
    QTest::newRow("hotspot") << "hotspot"
        << "const roots = [...window.document.querySelectorAll('.fhskin_hotspot')];"
           "return { count: roots.length, node: roots[0].fhElementNodeId(), active: roots[0].fhIsActive(),"
           " label: roots[0].querySelector('.fhskin_element').fhElementNodeId() };"
        << R"j({"count":1,"node":"n2","active":false,"label":"n2"})j";
    // The answers come in the order of the array in the fixture's code: el is the element itself,
    // the text property keeps its quote and closing tag, the speed is still a number, and the
    // element added later already exists.
    QTest::newRow("code") << "code" << "return window.codeRan;"
        << R"j([true,"It's </script>",1.5,true])j";
    // On n1 the active clone shows and the normal one is hidden, and opening n2 swaps them. The
    // marker keeps six instance slots, of which the probe checks that the first two are filled.
    // The second marker is active on n1 through its tag.
    QTest::newRow("marker") << "marker"
        << "const m = skin._m, vis = () => [m.fhMarkerNormal.style.visibility, m.fhMarkerActive.style.visibility];"
           "const r = { first: m.fhMarkerInstances.slice(0, 2).map((x) => x !== null), count: m.fhMarkerInstances.length,"
           " order: m.childNodes[0] === m.fhMarkerNormal && m.childNodes[1] === m.fhMarkerActive,"
           " onOne: vis(), active: m.fhIsActive(), node: m.fhElementNodeId(), tag: skin._tagged.fhIsActive() };"
           "pano.openNext('{n2}'); r.onTwo = vis(); r.activeTwo = m.fhIsActive(); return r;"
        << R"j({"first":[true,true],"count":6,"order":true,"onOne":["hidden","inherit"],"active":true,"node":"n1","tag":true,)j"
           R"j("onTwo":["inherit","hidden"],"activeTwo":false})j";
}

// Builds the fixture for the row's kind, generates its script, runs that with the probe in the
// page and compares the answer as JSON. A kind that matches no branch would leave the skin without
// elements.
void TestSkinElementsRun::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    const SkinSPtr skin = newSkin();
    // Set by the text fixture alone. Its title element needs a scope on its emitter, and the
    // emitters are reached through the generator, which is created further down.
    SkinElementSPtr titled;
    if (kind == "image") {
        auto pic = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("pic"));
        pic->images[0]->setImage(solidImage(30, 20, Qt::red));
        pic->altText = QStringLiteral("It's </script>");
    } else if (kind == "button") {
        auto b = add<SkinElementImage>(skin->root, SkinKind::Button, QStringLiteral("b"));
        b->images[0]->setImage(solidImage(30, 20, Qt::green));
        b->images[1]->setImage(solidImage(30, 20, Qt::blue));
        b->images[2]->setImage(solidImage(30, 20, Qt::yellow));
    } else if (kind == "text") {
        add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("plain"))->text = QStringLiteral("Tom &amp; \"Jerry\" &lt;/b&gt;");
        // The prefix marks the rest as an expression to evaluate, so the page must show ab and not
        // the source text.
        add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("code"))->text = QStringLiteral("JAVASCRIPT: 'a'+'b'");
        auto title = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("title"));
        title->text = QStringLiteral("Node $title");
        titled = title;
    } else if (kind == "rectangle") {
        auto box = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
        box->backgroundColor = QColor(255, 0, 0);
        box->borderWidth = 2;
        box->borderColor = QColor(0, 0, 255);
        box->borderRadius = 5;
    } else if (kind == "container") {
        add(skin->root, SkinKind::Container, QStringLiteral("closed"))->permeable = false;
        auto open = add(skin->root, SkinKind::Container, QStringLiteral("open"));
        add(open, SkinKind::Element, QStringLiteral("inner"));
    } else if (kind == "timer") {
        auto toggle = add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("tog"));
        toggle->timerStart = 3;
        toggle->timerRepeat = 1;
        // The timeout must reach the page unchanged, as the probe reads 2500 back before it moves
        // the clock.
        add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("loaded"))->timeout = 2500;
    } else if (kind == "hotspot") {
        // The id has to equal the skinid of the tour's hotspot, otherwise the hotspot would not
        // use this template.
        auto ht = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
        add(ht, SkinKind::Element, QStringLiteral("label"));
    } else if (kind == "code") {
        auto code = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("c"));
        code->codeProps = {{"title", "It's </script>"}, {"speed", 1.5}};
        code->codePropsTypes = {{"title", "text"}, {"speed", "doublespinbox"}};
        // The result is left on window because the probe runs separately and has no other access
        // to what the element's code saw.
        code->code = QStringLiteral("window.codeRan = [el === me._c, me._c.fhproperties.title, me._c.fhproperties.speed, !!me._late]");
        // Added after the code element on purpose: me._late is found only if the code runs once
        // its later siblings have been created.
        add(skin->root, SkinKind::Element, QStringLiteral("late"));
    } else if (kind == "marker") {
        auto m = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
        // An id in braces names one node, while the plain word given to the second marker below
        // matches by tag.
        m->nodeId = QStringLiteral("{n1}");
        m->normalCloneId = QStringLiteral("dot");
        m->activeCloneId = QStringLiteral("dot_on");
        add(m, SkinKind::Element, QStringLiteral("own one"));
        add(m, SkinKind::Element, QStringLiteral("own two"));
        auto tagged = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("tagged"));
        tagged->nodeId = QStringLiteral("hall");
        // The markers refer to these two containers by id although they are added after them, so
        // the row also covers a clone source that comes later in the skin.
        add(skin->root, SkinKind::Container, QStringLiteral("dot"));
        add(skin->root, SkinKind::Container, QStringLiteral("dot_on"));
    }
    auto generator = prepared(skin);
    // The emitter keeps a plain pointer to this scope, so it has to stay alive until generate()
    // has returned.
    TitleScope titleScope(generator.get());
    if (titled)
        generator->emitters.value(titled)->scope = &titleScope;
    const QJsonObject report = SkinScriptRunner::runProbe(QDir(m_dir.path()), QStringLiteral("skin%1").arg(++m_count), generator->generate(),
                                                          QString::fromLatin1(tour), probe);
    // Checked before the answer, so that a script error is reported as such and not as a puzzling
    // mismatch.
    const QByteArray problem = SkinScriptRunner::runProblem(report);
    QVERIFY2(problem.isEmpty(), problem.constData());
    const QJsonValue got = report.value("probe");
    const QJsonDocument want = QJsonDocument::fromJson(expected.toUtf8());
    // Catches a typing error in the row itself: malformed JSON parses to a null document.
    QVERIFY2(!want.isNull(), qPrintable(expected));
    // The code row expects an array and the other rows an object, and both are wrapped into a
    // QJsonValue so one comparison serves them.
    const QJsonValue wanted = want.isArray() ? QJsonValue(want.array()) : QJsonValue(want.object());
    QVERIFY2(got == wanted, qPrintable(QString::fromUtf8(QJsonDocument::fromVariant(got.toVariant()).toJson(QJsonDocument::Compact))));
}

QTEST_GUILESS_MAIN(TestSkinElementsRun)
#include "tst_skinelementsrun.moc"

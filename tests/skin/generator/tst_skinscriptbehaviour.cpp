// The handler code at work in a page with the real player: keys reach the
// clicks of focused and keyed elements, the hotspot dispatcher picks the
// template by skin id, player events reach template instances, and hotspot
// proxies answer the player's polygon events.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Generates skins with marker code in their event handlers, loads them in a page, and lets a probe
// send DOM or player events and report which markers ran. Each test prepares a generator, adds
// lines through its emitters, and passes the generated script to run(). The tests share one
// temporary directory and a run counter, which keeps their file names apart. Two of them also
// supply a tour with hotspots.
class TestSkinScriptBehaviour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysReachClicks();
    void hotspotTemplatesBySkinId();
    void proxyAnswersPolygonEvents();

private:
    QJsonObject run(const QStringList &lines, const QString &probe, const QString &tour = QString());
    QTemporaryDir m_dir;
    int m_count = 0;
};

// The hotspots sit in the start node, so they exist once the page has loaded. h1 names a template
// the skin has, h2 one it lacks, and poly1 is the polygon the proxies refer to.
static const char tourWithHotspots[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tour start=\"n1\">"
    "<panorama id=\"n1\"><userdata title=\"One\"/><hotspots>"
    "<hotspot id=\"h1\" skinid=\"ht_node\" url=\"{n2}\" pan=\"10\" tilt=\"0\"/>"
    "<hotspot id=\"h2\" skinid=\"unknown\" url=\"\" pan=\"20\" tilt=\"0\"/>"
    "<polyhotspot id=\"poly1\" url=\"{n2}\"><vertex pan=\"0\" tilt=\"0\"/><vertex pan=\"10\" tilt=\"0\"/><vertex pan=\"5\" tilt=\"10\"/></polyhotspot>"
    "</hotspots></panorama><panorama id=\"n2\"><userdata title=\"Two\"/></panorama></tour>";

void TestSkinScriptBehaviour::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

// Writes the probe, and the tour if there is one, under numbered names and passes their paths as
// options; an empty tour leaves out --tour. The counter is raised first, so the first run uses
// probe1.js and skin1.
QJsonObject TestSkinScriptBehaviour::run(const QStringList &lines, const QString &probe, const QString &tour)
{
    const QDir dir(m_dir.path());
    const QString n = QString::number(++m_count);
    QStringList extra{QStringLiteral("--probe"), SkinScriptRunner::writeFile(dir, QStringLiteral("probe%1.js").arg(n), probe)};
    if (!tour.isEmpty())
        extra << QStringLiteral("--tour") << SkinScriptRunner::writeFile(dir, QStringLiteral("tour%1.xml").arg(n), tour);
    return SkinScriptRunner::run(dir, QStringLiteral("skin%1").arg(n), lines, extra);
}

void TestSkinScriptBehaviour::keysReachClicks()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr go = add(skin->root, SkinKind::Element, QStringLiteral("Go"));
    // Qt::Key_Return has its own Qt value, while the browser event carries keyCode 13, so the
    // second key press in the probe also checks the translation between the two.
    go->keyCode = Qt::Key_Return;
    // Without a tab index the element could not take focus, and the Enter part of the probe
    // depends on it being the active element.
    go->tabIndex = 0;
    auto click = SkinElementActionSPtr::create(go);
    click->actionSource = 3;
    go->actions.append(click);
    auto generator = prepared(skin);
    // Must come between prepared() and generate(): the emitters exist only after the first, and
    // the second writes out what they hold.
    generator->emitters.value(go)->addClickCode({QStringLiteral("window.clicks=(window.clicks||0)+1;")});
    // The two events separate the two paths. The keyup has key 'Enter' but no key code, so it
    // tests the focused element. The keydown has key 'x' with code 13, so it can match only by
    // code. The counter goes from 1 to 2.
    const QJsonObject report = run(generator->generate(), QStringLiteral(
        "const d = window.document;"
        "skin._go.focus();"
        "const focused = d.activeElement === skin._go;"
        "d.dispatchEvent(new window.KeyboardEvent('keyup', { key: 'Enter', bubbles: true }));"
        "const afterEnter = window.clicks || 0;"
        "d.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'x', keyCode: 13, which: 13, bubbles: true }));"
        "return { focused, afterEnter, afterKey: window.clicks || 0 };"));
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    QVERIFY(probe.value("focused").toBool());
    // Return on the focused element fires its click ...
    QCOMPARE(probe.value("afterEnter").toInt(), 1);
    // ... and the element's own key does too, from the key map.
    QCOMPARE(probe.value("afterKey").toInt(), 2);
}

void TestSkinScriptBehaviour::hotspotTemplatesBySkinId()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr node = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
    const SkinElementSPtr label = add(node, SkinKind::Element, QStringLiteral("label"));
    // Added last on purpose: an unknown skin id falls back to the last template, so swapping the
    // two would change what h2 gets.
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_info"));
    auto generator = prepared(skin);
    // Only ht_node contains this label, so the h2 instance, made from ht_info, adds nothing to the
    // list.
    generator->emitters.value(label)->addChangeNodeCode({QStringLiteral("(window.reached=window.reached||[]).push(me.hotspot.id);")});
    // The list is emptied after loading, which drops entries from the initial node change and
    // leaves just those caused by triggerEvent.
    const QJsonObject report = run(generator->generate(), QStringLiteral(
        "const nodes = [...window.document.querySelectorAll('.fhskin_hotspot')];"
        "window.reached = [];"
        "pano.triggerEvent('changenode');"
        "return { templates: nodes.map((n) => n.fhId), reached: window.reached,"
        "  label: nodes[0] && nodes[0].querySelector('.fhskin_element') ? true : false };"),
        QString::fromLatin1(tourWithHotspots));
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    // h1 asks for ht_node and gets it; h2's unknown id falls to the last template.
    QCOMPARE(probe.value("templates").toArray(), (QJsonArray{"ht_node", "ht_info"}));
    // The template's child must be present inside the instance, not just the outer hotspot
    // element.
    QVERIFY(probe.value("label").toBool());
    // The player's node change reaches the instance through its event function.
    QCOMPARE(probe.value("reached").toArray(), QJsonArray{"h1"});
}

void TestSkinScriptBehaviour::proxyAnswersPolygonEvents()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr exact = add(skin->root, SkinKind::Element, QStringLiteral("exact"));
    exact->hotspotProxy = QStringLiteral("poly1");
    const SkinElementSPtr pattern = add(skin->root, SkinKind::Element, QStringLiteral("pattern"));
    // The leading # marks the rest as a pattern: ^pol matches the id poly1.
    pattern->hotspotProxy = QStringLiteral("#^pol");
    const SkinElementSPtr url = add(skin->root, SkinKind::Element, QStringLiteral("url"));
    // No hotspot in the tour links to {n3}, so this element has to stay silent; poly1 links to
    // {n2}.
    url->hotspotProxy = QStringLiteral("{n3}");
    const SkinElementSPtr quoted = add(skin->root, SkinKind::Element, QStringLiteral("quoted"));
    // The quote and bracket would end a script string and its call early, and the rest would then
    // set the injected flag.
    quoted->hotspotProxy = QStringLiteral("x');window.injected=1;//");
    auto generator = prepared(skin);
    for (const SkinElementSPtr &e : {exact, pattern, url, quoted}) {
        // The marker carries the element's code name, so each entry tells both the event and the
        // element. The probe sends no click, so a "click" entry would mean that an event had
        // reached the wrong handler.
        generator->emitters.value(e)->addClickCode({QStringLiteral("(window.hits=window.hits||[]).push('click %1');").arg(e->codeName)});
        generator->emitters.value(e)->addDblClickCode({QStringLiteral("(window.hits=window.hits||[]).push('dbl %1');").arg(e->codeName)});
        generator->emitters.value(e)->addMouseOverCode(QStringLiteral("(window.hits=window.hits||[]).push('over %1');").arg(e->codeName));
    }
    // pointerenter on the polygon stands for the mouse-over case, followed by a double click. Both
    // go to the polygon itself, not to the proxy elements, so any entry must have been passed on
    // by the player's events.
    const QJsonObject report = run(generator->generate(), QStringLiteral(
        "window.hits = [];"
        "const poly = window.document.querySelector('[data-fh-poly=\"poly1\"]');"
        "poly.dispatchEvent(new window.Event('pointerenter'));"
        "poly.dispatchEvent(new window.MouseEvent('dblclick', { bubbles: true }));"
        "return { hits: window.hits, injected: window.injected || 0 };"),
        QString::fromLatin1(tourWithHotspots));
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    // Order matters in this comparison: events in the order sent and, within each, the exact proxy
    // before the pattern one, as they were added to the skin.
    QCOMPARE(probe.value("hits").toArray(), (QJsonArray{"over exact", "over pattern", "dbl exact", "dbl pattern"}));
    QCOMPARE(probe.value("injected").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestSkinScriptBehaviour)
#include "tst_skinscriptbehaviour.moc"

// Actions and placeholder texts at work in a page with the real player and a
// two-node tour: node links open nodes, view steps move the view, variable
// assignments raise their change events, URLs reach the browser exactly as
// typed, and a text with a node placeholder follows the node.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinrecords.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

class TestSkinScriptActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionsCommandThePlayer();
    void textFollowsTheNode();
};

namespace {

// A user text with everything that could end a script string or the page's
// script element.
const QString trickyUrl = QStringLiteral("https://x.org/?q=\"a'\\b\nc</script><script>window.injected=1</script>");

SkinElementActionSPtr click(const SkinElementSPtr &e, int type, const QString &value, const QString &value2 = QString(),
                            const QString &target = QString())
{
    auto action = SkinElementActionSPtr::create(e);
    action->actionSource = 3;
    action->actionType = type;
    action->actionValue = value;
    action->actionValue2 = value2;
    action->actionTarget = target;
    e->actions.append(action);
    return action;
}

} // namespace

void TestSkinScriptActions::initTestCase()
{
    initEnumTables();
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

void TestSkinScriptActions::actionsCommandThePlayer()
{
    const SkinSPtr skin = newSkin();
    auto *count = new SkinVariable;
    count->name = QStringLiteral("count");
    count->variableType = 1;
    skin->variables.append(count);
    click(add(skin->root, SkinKind::Element, QStringLiteral("go")), 8, QStringLiteral("{n2}"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("back")), 8, QStringLiteral("{$(goback)}"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("pan")), 1, QStringLiteral("5"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("url")), 7, trickyUrl, QStringLiteral("_self"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("code")), 7, QStringLiteral("JavaScript: window.ran = (window.ran||0) + 1;"));
    const SkinElementSPtr setvar = add(skin->root, SkinKind::Element, QStringLiteral("setvar"));
    click(setvar, 62, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("count"));
    const QStringList lines = script(skin);
    // The action lines land unfiltered in the click handler.
    const qsizetype handler = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*me\\._pan\\.onclick=function \\(e\\) \\{$")));
    QVERIFY(handler >= 0);
    QCOMPARE(lines.value(handler + 1).trimmed(), QStringLiteral("player.changePanLog(5,true);"));
    QCOMPARE(lines.value(handler + 2).trimmed(), QStringLiteral("}"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QJsonObject report = SkinScriptRunner::run(QDir(dir.path()), QStringLiteral("skin"), lines,
        {QStringLiteral("--probe"), SkinScriptRunner::writeFile(QDir(dir.path()), QStringLiteral("probe.js"), QStringLiteral(
            "const opened = [];"
            "window.open = (u, t) => { opened.push([u, t]); };"
            "const changes = [];"
            "pano.addVariable('count', 1, 1);"
            "pano.addListener('varchanged_count', (v) => changes.push(v));"
            "const start = pano.getCurrentNode();"
            "skin._go.onclick();"
            "const afterGo = pano.getCurrentNode();"
            "skin._back.onclick();"
            "const afterBack = pano.getCurrentNode();"
            "const panBefore = pano.getPan();"
            "skin._pan.onclick();"
            "const panAfter = pano.getPan();"
            "skin._url.onclick();"
            "skin._code.onclick();"
            "skin._setvar.onclick();"
            "skin._setvar.onclick();"
            "return { start, afterGo, afterBack, panMoved: panAfter !== panBefore, opened, ran: window.ran || 0,"
            "  changes, count: pano.getVariableValue('count'), injected: window.injected || 0 };"))});
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    QCOMPARE(report.value("missing").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    QCOMPARE(probe.value("start").toString(), QStringLiteral("n1"));
    QCOMPARE(probe.value("afterGo").toString(), QStringLiteral("n2"));
    QCOMPARE(probe.value("afterBack").toString(), QStringLiteral("n1"));
    QVERIFY(probe.value("panMoved").toBool());
    // The URL reaches the browser character for character.
    QCOMPARE(probe.value("opened").toArray(), (QJsonArray{QJsonArray{trickyUrl, QStringLiteral("_self")}}));
    QCOMPARE(probe.value("injected").toInt(), 0);
    QCOMPARE(probe.value("ran").toInt(), 1);
    QCOMPARE(probe.value("changes").toArray(), (QJsonArray{3, 5}));
    QCOMPARE(probe.value("count").toInt(), 5);
}

void TestSkinScriptActions::textFollowsTheNode()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr label = add(skin->root, SkinKind::Element, QStringLiteral("label"));
    auto generator = prepared(skin);
    JsPlaceholderExpression text(QStringLiteral("Node $(node): \"$ut\""));
    generator->mainScope->textExpressionCode(text, false);
    // Recomputed on the events the expression names.
    QCOMPARE(text.updateEvents, QList<int>{10});
    generator->emitters.value(label)->addChangeNodeCode({QStringLiteral("me._label.textContent=") + text.expression + QLatin1Char(';')});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QJsonObject report = SkinScriptRunner::run(QDir(dir.path()), QStringLiteral("skin"), generator->generate(),
        {QStringLiteral("--probe"), SkinScriptRunner::writeFile(QDir(dir.path()), QStringLiteral("probe.js"), QStringLiteral(
            "const first = skin._label.textContent;"
            "pano.openNext('{n2}', '');"
            "return { first, second: skin._label.textContent };"))});
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    QCOMPARE(probe.value("first").toString(), QStringLiteral("Node n1: \"One\""));
    QCOMPARE(probe.value("second").toString(), QStringLiteral("Node n2: \"Two\""));
}

QTEST_GUILESS_MAIN(TestSkinScriptActions)
#include "tst_skinscriptactions.moc"

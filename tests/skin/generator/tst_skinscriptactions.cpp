// Actions and placeholder texts at work in a page with the real player and a
// two-node tour: node links open nodes, view steps move the view, variable
// assignments raise their change events, URLs reach the browser exactly as
// typed, and a text with a node placeholder follows the node.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Builds small skins in memory, turns them into script lines, and runs those lines in a page where
// a JavaScript probe clicks elements and returns what it saw. Each test makes its own skin and
// temporary directory, so they share no state and can run in any order. Two tests attach actions
// with click() and generate with script(). The text test instead works on a prepared generator, so
// that it can add handler code before calling generate(). The results come back as a JSON report
// whose "probe" entry holds the object the probe returned.
class TestSkinScriptActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionsCommandThePlayer();
    void textFollowsTheNode();
    void everyCommandRuns();
};

namespace {

// A user text with everything that could end a script string or the page's
// script element.
const QString trickyUrl = QStringLiteral("https://x.org/?q=\"a'\\b\nc</script><script>window.injected=1</script>");

// Appends one action to the element and returns it. Source 3 puts the action's code in the
// element's onclick handler, which is where the probes trigger it. Repeated calls on one element
// add further actions rather than replacing the first.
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
    // A failure in initTestCase makes Qt Test skip the test functions, so a build lacking the
    // runtime reports this one message rather than a series of empty reports.
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

void TestSkinScriptActions::actionsCommandThePlayer()
{
    const SkinSPtr skin = newSkin();
    auto *count = new SkinVariable;
    count->name = QStringLiteral("count");
    count->variableType = 1;
    skin->variables.append(count);
    // The probe clicks this before "back", which needs a visited node to return to: n1 to n2, then
    // back to n1.
    click(add(skin->root, SkinKind::Element, QStringLiteral("go")), 8, QStringLiteral("{n2}"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("back")), 8, QStringLiteral("{$(goback)}"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("pan")), 1, QStringLiteral("5"));
    click(add(skin->root, SkinKind::Element, QStringLiteral("url")), 7, trickyUrl, QStringLiteral("_self"));
    // The mixed-case prefix and the space after the colon are deliberate input: the value has to
    // run as code, not open as a URL. The probe checks both sides, with ran at 1 and only the
    // tricky URL in the opened list.
    click(add(skin->root, SkinKind::Element, QStringLiteral("code")), 7, QStringLiteral("JavaScript: window.ran = (window.ran||0) + 1;"));
    const SkinElementSPtr setvar = add(skin->root, SkinKind::Element, QStringLiteral("setvar"));
    // Value 1 with second value 2 adds 2 to the target variable, so two clicks take count from 1
    // to 3 and then to 5.
    click(setvar, 62, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("count"));
    const QStringList lines = script(skin);
    // The action lines land unfiltered in the click handler.
    const qsizetype handler = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*me\\._pan\\.onclick=function \\(e\\) \\{$")));
    // indexOf gives -1 when no line matches, and the next two checks count from this index.
    QVERIFY(handler >= 0);
    // The action value "5" becomes the first argument of the call. value() returns an empty string
    // past the end of the list, so a truncated script fails the comparison instead of reading out
    // of range.
    QCOMPARE(lines.value(handler + 1).trimmed(), QStringLiteral("player.changePanLog(5,true);"));
    // The closing brace right after the call shows that the handler holds this one statement and
    // nothing else.
    QCOMPARE(lines.value(handler + 2).trimmed(), QStringLiteral("}"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The adjacent literals join into a single line of JavaScript, so each statement needs its
    // semicolon and a // comment would swallow the rest. window.open is replaced before any click
    // so that the URL is recorded instead of opened, and the listener is added before the setvar
    // clicks so that it sees both changes.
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
    // This has to come first: a missing key in an empty report reads as an empty array, so the
    // error checks below would pass even if the run had produced nothing.
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    QCOMPARE(report.value("missing").toArray(), QJsonArray());
    const QJsonObject probe = report.value("probe").toObject();
    QCOMPARE(probe.value("start").toString(), QStringLiteral("n1"));
    QCOMPARE(probe.value("afterGo").toString(), QStringLiteral("n2"));
    QCOMPARE(probe.value("afterBack").toString(), QStringLiteral("n1"));
    QVERIFY(probe.value("panMoved").toBool());
    // The URL reaches the browser character for character.
    QCOMPARE(probe.value("opened").toArray(), (QJsonArray{QJsonValue(QJsonArray{trickyUrl, QStringLiteral("_self")})}));
    // The script element inside the URL would set this flag to 1 if the text had closed the page's
    // own script.
    QCOMPARE(probe.value("injected").toInt(), 0);
    QCOMPARE(probe.value("ran").toInt(), 1);
    // The listener receives the new value, once per click: 1+2=3, then 3+2=5.
    QCOMPARE(probe.value("changes").toArray(), (QJsonArray{3, 5}));
    QCOMPARE(probe.value("count").toInt(), 5);
}

// Generation is split here: prepared() sets up the emitters, the test adds its line to the label's
// node change handler, and only then does generate() write the script. Code added after generate()
// would be absent from the lines that run.
void TestSkinScriptActions::textFollowsTheNode()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr label = add(skin->root, SkinKind::Element, QStringLiteral("label"));
    auto generator = prepared(skin);
    // The literal double quotes have to survive being placed in a script string, while $(node) and
    // $ut are replaced by the node's id and title, giving Node n1: "One" for the first node.
    JsPlaceholderExpression text(QStringLiteral("Node $(node): \"$ut\""));
    // Fills in both the script expression and the list of events, so it has to run before either
    // is read below.
    generator->mainScope->textExpressionCode(text, false);
    // Recomputed on the events the expression names.
    QCOMPARE(text.updateEvents, QList<int>{10});
    generator->emitters.value(label)->addChangeNodeCode({QStringLiteral("me._label.textContent=") + text.expression + QLatin1Char(';')});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first text is read before the probe navigates, so the handler must already have run for
    // the starting node. openNext then changes the node directly, without a click, and the text is
    // read again.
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

void TestSkinScriptActions::everyCommandRuns()
{
    // One button per player command, each clicked once in the page. VR, the
    // gyroscope, video panoramas, animations and lens flares are generated and
    // checked for syntax but not clicked: the runtime has nothing behind them
    // here (no VR or gyroscope headless, no video panorama or animation in
    // the tour).
    const struct {
        // Becomes the action's type. A type may take several rows to cover different forms of its
        // values, such as 8 for a link to a node and for going back.
        int type;
        const char *value;
        const char *value2;
        const char *target;
        // False keeps the button out of the probe's click list, but its code is still generated
        // and loaded with the page, so a syntax error in it would still show.
        bool click;
    } commands[] = {
        {1, "2", "", "", true}, {2, "", "", "", true}, {3, "", "", "", true}, {4, "", "", "", true},
        {5, "", "", "", true}, {6, "", "", "", true}, {7, "https://x.org", "_blank", "", true},
        {8, "{n2}", "0/0/90", "", true}, {8, "{$(goback)}", "", "", true}, {9, "", "", "", true}, {10, "1", "", "", true},
        {11, "10/5/70", "-1", "", true}, {11, "10/5/70", "", "", true}, {12, "20/0/60", "1", "", true},
        {12, "javascript:player.getPan()+5/0/60/4/1", "1", "", true}, {13, "", "", "", true}, {14, "", "", "", true},
        {15, "", "", "", true}, {25, "0.5/10/1", "", "", true}, {26, "", "", "", true}, {27, "", "", "", true},
        {88, "", "", "", true}, {89, "", "", "", true}, {90, "", "", "", true}, {54, "0.5", "", "_all", true},
        {55, "0.1", "", "_all", true}, {56, "", "", "_all", true}, {57, "", "", "_all", true}, {58, "", "", "_all", true},
        {59, "1", "0.5", "", true}, {60, "1", "", "", true}, {61, "1", "", "", true}, {61, "1/2", "", "", true},
        {61, "4", "poly1", "", true}, {61, "5", "poly1", "", true}, {61, "6", "poly1", "", true},
        {62, "0", "7", "count", true}, {62, "10", "", "flag", true}, {64, "4", "1", "", true},
        {67, "poly1", "#80FF0000/#00ff00", "", true}, {73, "fade/1/2", "", "", true}, {73, "zoom/0/1/2/true/60", "", "", true},
        {83, "de", "", "", true}, {84, "tag", "", "", true},
        {36, "", "", "", false}, {37, "", "", "", false}, {38, "", "", "", false}, {39, "", "", "", false},
        {40, "", "", "", false}, {41, "", "", "", false}, {42, "", "", "", false}, {65, "seq", "", "", false},
        {87, "", "", "", false}, {66, "1", "", "", false}, {74, "2", "", "", false}, {76, "", "", "", false},
        {77, "", "", "", false}, {78, "", "", "", false},
    };
    const SkinSPtr skin = newSkin();
    for (const char *name : {"count", "flag"}) {
        auto *v = new SkinVariable;
        v->name = QLatin1String(name);
        // The two variables differ in type so that the rows of type 62 cover an assignment to
        // each; their names must match the targets in those rows.
        v->variableType = QLatin1String(name) == QLatin1String("flag") ? 2 : 1;
        skin->variables.append(v);
    }
    QStringList clicked;
    int n = 0;
    for (const auto &c : commands) {
        // Numbering starts at 1 and counts unclicked rows too, so an id in the failure list gives
        // the row's position: cmd8 is the link to {n2}.
        const QString id = QStringLiteral("cmd%1").arg(++n);
        click(add(skin->root, SkinKind::Element, id), c.type, QLatin1String(c.value), QLatin1String(c.value2), QLatin1String(c.target));
        // The quotes make each id a JavaScript string, and the joined list becomes the array the
        // probe loops over, as in ['cmd1','cmd2'].
        if (c.click)
            clicked << QStringLiteral("'") + id + QStringLiteral("'");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The clicks share one page and follow the table's order, so each command meets the state left
    // by those before it. Catching per click lets the loop go on after an exception and report
    // each failing id. The %1 is filled by arg(), so another %1 in the probe text would be
    // replaced as well.
    const QJsonObject report = SkinScriptRunner::run(QDir(dir.path()), QStringLiteral("skin"), script(skin),
        {QStringLiteral("--probe"), SkinScriptRunner::writeFile(QDir(dir.path()), QStringLiteral("probe.js"), QStringLiteral(
            "window.open = () => {};"
            "const failed = [];"
            "for (const id of [%1]) {"
            "  try { skin['_' + id].onclick(); } catch (e) { failed.push(id + ': ' + e); }"
            "}"
            "return { failed, node: pano.getCurrentNode() };").arg(clicked.join(QLatin1Char(','))))});
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    QCOMPARE(report.value("missing").toArray(), QJsonArray());
    // Entries have the form "cmd8: error", so a mismatch names the command that threw.
    QCOMPARE(report.value("probe").toObject().value("failed").toArray(), QJsonArray());
}

// Supplies a main() without a GUI application, which suffices because the page runs outside this
// process's widgets. The moc include below is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSkinScriptActions)
#include "tst_skinscriptactions.moc"

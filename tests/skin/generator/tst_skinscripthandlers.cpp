// Element handler code: actions filed by source, key maps, mouse state,
// hotspot proxies, condition updates and timer elements.

#include "skingeneratortestsupport.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementresizable.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Checks how code filed at an element reaches the script: as the element's own mouse functions, as
// listeners of its scope, as key cases, or as calls from the skin's timer. Code is added to the
// element's emitter after prepared() and before generate(), while elements, actions and logic
// blocks must be in the tree before prepared(). The expected text also fixes who calls whom, since
// shared code stays in one function of the element and listeners or the timer call that function.
// Pattern matching for hotspot proxies is a free function and is tested without a skin.
class TestSkinScriptHandlers : public QObject
{
    Q_OBJECT

private slots:
    void keyMaps_data();
    void keyMaps();
    void actionSectionsReachTheScope();
    void mouseStateBookkeeping();
    void childLogicBlocksFollowParentMouse();
    void proxyMatch_data();
    void proxyMatch();
    void proxyAnswers();
    void conditionUpdates();
    void timerElement();
};

// Appends an action that has a source but no action code. The source decides which event it is
// filed under; the variable name matters for source 19 here and stays empty otherwise.
static SkinElementActionSPtr addAction(const SkinElementSPtr &e, int source, const QString &variable = QString())
{
    auto action = SkinElementActionSPtr::create(e);
    action->actionSource = source;
    action->actionVariableName = variable;
    e->actions.append(action);
    return action;
}

void TestSkinScriptHandlers::keyMaps_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("jsKey");
    // Qt and JavaScript number special keys differently: Key_Return is 0x01000004 in Qt but 13 in
    // the browser. Letters agree, as 65 for A shows, so a plain pass-through would get only those
    // right.
    QTest::newRow("return-13") << int(Qt::Key_Return) << 13;
    QTest::newRow("escape-27") << int(Qt::Key_Escape) << 27;
    QTest::newRow("letter-a-65") << int(Qt::Key_A) << 65;
    QTest::newRow("no-key") << -1 << -1;
}

void TestSkinScriptHandlers::keyMaps()
{
    QFETCH(int, qtKey);
    QFETCH(int, jsKey);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("Go"));
    e->keyCode = qtKey;
    // Source 3 ends up in the click map, 6 in the down map and 7 in the up map, as the checks
    // below show.
    addAction(e, 3);
    addAction(e, 3);
    addAction(e, 6);
    addAction(e, 7);
    auto generator = prepared(skin);
    generator->generate();
    // An element without a key leaves the maps empty although it has actions; an entry under -1
    // would fail as well.
    if (jsKey < 0) {
        QVERIFY(generator->keyClickLines.isEmpty());
        QVERIFY(generator->keyDownLines.isEmpty());
        QVERIFY(generator->keyUpLines.isEmpty());
        return;
    }
    // Two click actions give one call line.
    QCOMPARE(generator->keyClickLines.value(jsKey), QStringList{"me._go.onclick.call(me._go);"});
    QCOMPARE(generator->keyDownLines.value(jsKey), QStringList{"me._go.onmousedown.call(me._go);"});
    QCOMPARE(generator->keyUpLines.value(jsKey), QStringList{"me._go.onmouseup.call(me._go);"});
    // One entry in the whole map means that nothing was filed under the Qt number beside the
    // JavaScript one.
    QCOMPARE(generator->keyClickLines.size(), 1);
}

void TestSkinScriptHandlers::actionSectionsReachTheScope()
{
    // Player-event sections of an element become the scope's listeners;
    // "variablechanged" actions land under "varchanged_" + the variable.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    addAction(e, 19, QStringLiteral("open"));
    auto generator = prepared(skin);
    // The action carries no code of its own, so the lines are put straight into the section that
    // becomes the listener's body.
    generator->emitters.value(e)->sections[QStringLiteral("varchanged_open")] << QStringLiteral("v();");
    generator->emitters.value(e)->sections[JsSection::PositionChanged] << QStringLiteral("p();");
    const QStringList lines = generator->generate();
    QVERIFY(lines.contains("\t\tplayer.addListener('varchanged_open', function(event) {"));
    QVERIFY(lines.contains("\t\tplayer.addListener('positionchanged', function(event) {"));
    // Only the active-state and position functions, the latter with an empty
    // body, for an element without code.
    const SkinSPtr plain = newSkin();
    add(plain->root, SkinKind::Element, QStringLiteral("quiet"));
    QStringList quiet;
    // The prefix has exactly two tabs, so lines inside a function, indented further, are passed
    // over and just the opening lines are collected.
    for (const QString &line : script(plain)) {
        if (line.startsWith("\t\tme._quiet."))
            quiet << line;
    }
    QCOMPARE(quiet, (QStringList{"\t\tme._quiet.fhIsActive=function() {", "\t\tme._quiet.fhUpdatePosition=function (useTransition) {"}));
}

void TestSkinScriptHandlers::mouseStateBookkeeping()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    e->keyCode = Qt::Key_Return;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(e);
    // Neither string may end up in a mouse handler: handlers record the state and the condition
    // timer runs the code for as long as that state lasts.
    emitter->addMouseMoveCode({QStringLiteral("hover();")});
    emitter->addPressedCode({QStringLiteral("held();")});
    const QStringList lines = generator->generate();
    QCOMPARE(block(lines, "\t\tme._e.onmousedown=function (e) {", "\t\t}"),
             (QStringList{"\t\tme._e.onmousedown=function (e) {", "\t\t\tme.elementMouseDown['e']=true;", "\t\t}"}));
    // Leaving the element clears the pressed state too. Otherwise a button released outside would
    // leave the flag set, and held() would go on running from the timer.
    QCOMPARE(block(lines, "\t\tme._e.onmouseout=function (e) {", "\t\t}"),
             (QStringList{"\t\tme._e.onmouseout=function (e) {", "\t\t\tme.elementMouseDown['e']=false;",
                          "\t\t\tme.elementMouseOver['e']=false;", "\t\t}"}));
    QCOMPARE(block(lines, "\t\tme._e.fhUpdateConditionTimer=function () {", "\t\t}"),
             (QStringList{"\t\tme._e.fhUpdateConditionTimer=function () {", "\t\t\tif (me.elementMouseDown['e']) {", "\t\t\t\theld();",
                          "\t\t\t}", "\t\t\tif (me.elementMouseOver['e']) {", "\t\t\t\thover();", "\t\t\t}", "\t\t}"}));
    // The opening line, one body line and the closing brace; hover() itself is expected in the
    // condition timer, not here.
    QCOMPARE(block(lines, "\t\tme._e.onmousemove=function (e) {", "\t\t}").size(), 3);
    // The condition timer runs from the skin's timer.
    QVERIFY(block(lines, "\tme.skinTimerEvent=function() {", "\t};").contains("\t\tme._e.fhUpdateConditionTimer();"));
    // Both tables start empty. An element no event has touched reads as undefined, which counts as
    // false, so neither branch of its condition timer runs.
    QVERIFY(lines.contains("\tthis.elementMouseDown={};"));
    QVERIFY(lines.contains("\tthis.elementMouseOver={};"));
}

void TestSkinScriptHandlers::childLogicBlocksFollowParentMouse()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr parent = add(skin->root, SkinKind::Container, QStringLiteral("parent"));
    const SkinElementSPtr child = add(parent, SkinKind::Element, QStringLiteral("Child"));
    // The chain is child, block, expression, condition. It has to hang on the child before
    // script() is called, because the parent's handlers are derived from the conditions of its
    // children.
    auto block6 = SkinElementLogicBlockSPtr::create(child, int(SkinLogicProperty::Alpha));
    auto expression = SkinElementLogicExpressionSPtr::create(block6.data(), int(SkinLogicProperty::Alpha));
    auto condition = SkinElementLogicConditionSPtr::create(expression);
    condition->logicTrigger = 6; // mouse down on the parent
    expression->conditions.append(condition);
    block6->expressions.append(expression);
    child->logicBlocks.append(block6);
    const QStringList lines = script(skin);
    // The flag is set before the child's logic block is called, so the block already finds the new
    // state when it evaluates the condition.
    QCOMPARE(block(lines, "\t\tme._parent.onmousedown=function (e) {", "\t\t}"),
             (QStringList{"\t\tme._parent.onmousedown=function (e) {", "\t\t\tme.elementMouseDown['parent']=true;",
                          "\t\t\tme._child.logicBlock_alpha();", "\t\t}"}));
    // A condition on mouse down changes on release as well, so the block must be evaluated again
    // there or the child would stay in its pressed look.
    QVERIFY(block(lines, "\t\tme._parent.onmouseup=function (e) {", "\t\t}").contains("\t\t\tme._child.logicBlock_alpha();"));
}

void TestSkinScriptHandlers::proxyMatch_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // The first character picks the form: a star matches everything without a test, a brace
    // compares the URL, a hash tests the id as a regular expression, and anything else compares
    // the whole id.
    QTest::newRow("star-bare-call") << "*" << QStringList{"call();"};
    // The braces belong to the compared URL and stay in it, whereas the hash of a regular
    // expression is cut off: #^poly.* gives the source ^poly.* and matches poly1.
    QTest::newRow("braces-compare-url") << "{n2}" << QStringList{"if (event.url=='{n2}') {", "\tcall();", "}"};
    QTest::newRow("hash-regexp-on-id") << "#^poly.*" << QStringList{"var pat=new RegExp('^poly.*', '');", "if (pat.test(event.id)) {", "\tcall();", "}"};
    QTest::newRow("plain-compare-id") << "poly1" << QStringList{"if (event.id=='poly1') {", "\tcall();", "}"};
    // The quote would end the string literal and the tag an inline script; both are escaped so
    // that the comparison still sees the original text.
    QTest::newRow("quote-escaped") << "a'b</script>" << QStringList{"if (event.id=='a\\'b<\\/script>') {", "\tcall();", "}"};
    // The RegExp source keeps its backslashes: the string literal yields them back.
    QTest::newRow("regexp-escaped") << "#a\\.b'" << QStringList{"var pat=new RegExp('a\\\\.b\\'', '');", "if (pat.test(event.id)) {", "\tcall();", "}"};
}

void TestSkinScriptHandlers::proxyMatch()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    // The call is passed in ready-made and indented by one tab when a test surrounds it.
    QCOMPARE(hotspotProxyMatchCode(pattern, QStringLiteral("call();")), expected);
}

void TestSkinScriptHandlers::proxyAnswers()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("proxy"));
    e->hotspotProxy = QStringLiteral("poly1");
    auto generator = prepared(skin);
    generator->emitters.value(e)->addClickCode({QStringLiteral("c();")});
    generator->emitters.value(e)->addDblClickCode({QStringLiteral("d();")});
    const QStringList lines = generator->generate();
    // The listener calls the element's own onclick() and does not repeat c();, so a click on the
    // polygon and one on the element run the same code.
    QCOMPARE(block(lines, "\t\tplayer.addListener('hsproxyclick', function(event) {", "\t\t});"),
             (QStringList{"\t\tplayer.addListener('hsproxyclick', function(event) {", "\t\t\tif (event.id=='poly1') {",
                          "\t\t\t\tme._proxy.onclick();", "\t\t\t}", "\t\t});"}));
    QVERIFY(lines.contains("\t\tplayer.addListener('hsproxydblclick', function(event) {"));
    // A proxy listener is created only for events the element has code for; this one has click and
    // double-click code but none for hovering.
    QVERIFY(!lines.contains("\t\tplayer.addListener('hsproxyover', function(event) {"));
}

void TestSkinScriptHandlers::conditionUpdates()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    auto generator = prepared(skin);
    // The code goes into a function of the element, fhUpdateConditionResize, and each position
    // update calls it.
    generator->emitters.value(e)->addCSizeChangedCode({QStringLiteral("resize();")});
    generator->emitters.value(e)->sections[JsSection::CChangeNode] << QStringLiteral("node();");
    const QStringList lines = generator->generate();
    QCOMPARE(block(lines, "\t\tme._e.fhUpdatePosition=function (useTransition) {", "\t\t}"),
             (QStringList{"\t\tme._e.fhUpdatePosition=function (useTransition) {", "\t\t\tme._e.fhUpdateConditionResize();", "\t\t}"}));
    // This listener has two tabs and belongs to the scope; the one that refreshes the user data
    // has a single tab and is separate.
    QVERIFY(block(lines, "\t\tplayer.addListener('changenode', function(event) {", "\t\t});").contains("\t\t\tme._e.fhUpdateConditionNodeChange();"));
}

void TestSkinScriptHandlers::timerElement()
{
    const SkinSPtr skin = newSkin();
    auto timer = add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("idle"));
    // With this start mode the timer's time stamp is read anew from the player's last activity on
    // each timer event, so user input starts the wait again.
    timer->timerStart = 2;
    auto generator = prepared(skin);
    generator->emitters.value(timer)->addActivateCode({QStringLiteral("on();")});
    const QStringList lines = generator->generate();
    // Nine lines after the clock, closing brace included, so nothing may follow the timer's block.
    // on(); runs when the active state changes to true and not on every event: once fhLastIsActive
    // is updated, the next call finds no difference. The else branch stays empty because no code
    // for deactivation was added.
    QCOMPARE(block(lines, "\tme.skinTimerEvent=function() {", "\t};").mid(3, 9),
             (QStringList{"\t\tme._idle.fhTimestamp=player.getLastActivity();", "\t\tif (me._idle.fhLastIsActive!=me._idle.fhIsActive()) {",
                          "\t\t\tme._idle.fhLastIsActive=me._idle.fhIsActive();", "\t\t\tif (me._idle.fhLastIsActive) {", "\t\t\t\ton();",
                          "\t\t\t} else {", "\t\t\t}", "\t\t}", "\t};"}));
}

QTEST_GUILESS_MAIN(TestSkinScriptHandlers)
#include "tst_skinscripthandlers.moc"

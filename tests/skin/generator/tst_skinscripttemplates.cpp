// Template classes of cloners, marker looks and hotspot templates, the
// listeners of the main scope, the hotspot dispatcher and the element tree.

#include "skingeneratortestsupport.h"

#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Builds small skins in memory, turns them into the generator's script and compares its lines,
// tabs included. Tests that only need a skin call script(); those that must inject event or timer
// code call prepared(), add code to the emitters or sections, then call generate(), because code
// added after that would miss the output. block() cuts one function or class out of the lines,
// first and last line included, so a check can tell in which scope a line stands. On such a list
// contains() matches a whole line, while on joined text it matches any part of it.
class TestSkinScriptTemplates : public QObject
{
    Q_OBJECT

private slots:
    void clonerClassHead_data();
    void clonerClassHead();
    void clonerPositioning_data();
    void clonerPositioning();
    void clonerForwardsEventsAndTimer();
    void markerLookClass();
    void hotspotClass();
    void listenerOrder();
    void dispatcher();
    void dispatcherEscapesIds();
    void noHotspotNoDispatcher();
    void innerTemplatePrecedesOuter();
    void elementTreeOrder();
    void elementRect_data();
    void elementRect();
};

// The source number goes straight into clonerSource, and each value picks its own first
// constructor argument: nodeId for 0, item for 1 and 2, hotspotId for 3. The expected members and
// isActive lines carry one tab less than the script, since the test adds the tab that the whole
// class is indented by.
void TestSkinScriptTemplates::clonerClassHead_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("isActive");
    QTest::newRow("nodes") << 0 << "function SkinCloner_list_Class(nodeId, parentScope, fhParent, parameter) {"
                           << QStringList{"\tme.fhNodeId=nodeId;", "\tme.fhTitle=parameter.title;"} << "\t\t\treturn player.getCurrentNode()==me.fhNodeId;";
    QTest::newRow("hotspots") << 3 << "function SkinCloner_list_Class(hotspotId, parentScope, fhParent, parameter) {"
                              << QStringList{"\tme.hotspot = player.getHotspot(hotspotId);", "\tme.fhTag = me.hotspot.id;"} << "\t\t\treturn true;";
    QTest::newRow("table") << 1 << "function SkinCloner_list_Class(item, parentScope, fhParent, parameter) {"
                           << QStringList{"\tme.fhNodeCount = item['nodecount'];", "\tlet nodeId=item['firstnode'];"}
                           << "\t\t\tvar tags = player.userdata.tags;";
    QTest::newRow("translations") << 2 << "function SkinCloner_list_Class(item, parentScope, fhParent, parameter) {"
                                  << QStringList{"\tme.fhTag = item['tag'];", "\tme.fhTitle = item['title'];"} << "\t\t\treturn true;";
}

// Checks the parts of a cloner class that depend on its source, then the parts that must be the
// same for every source.
void TestSkinScriptTemplates::clonerClassHead()
{
    QFETCH(int, source);
    QFETCH(QString, head);
    QFETCH(QStringList, members);
    QFETCH(QString, isActive);
    const SkinSPtr skin = newSkin();
    // The id has a capital letter on purpose: the class name and the me._list member are expected
    // in lower case.
    auto cloner = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("List"));
    cloner->clonerSource = source;
    // The child gives the class something to append, so the last checks can tell the clone's own
    // node from the main skin div.
    add(cloner, SkinKind::Element, QStringLiteral("item"));
    const QStringList lines = script(skin);
    const QStringList cls = block(lines, QStringLiteral("\t") + head, QStringLiteral("\t};"));
    QVERIFY2(!cls.isEmpty(), qPrintable(lines.join('\n')));
    for (const QString &m : members)
        QVERIFY2(cls.contains(QStringLiteral("\t") + m), qPrintable(m));
    QVERIFY(cls.contains(QStringLiteral("\t\tme.elementMouseDown={};")));
    QVERIFY(cls.contains(QStringLiteral("\t\tme.elementMouseOver={};")));
    // Index 0 is the class head, and a missing line gives -1, so only a position above 0 is a real
    // hit. The line after it is the first of the function body; for the table source, whose body
    // starts by reading the tags, that is the only body line compared.
    const qsizetype at = cls.indexOf(QStringLiteral("\t\t\tme.__div.fhIsActive = function() {"));
    QVERIFY(at > 0);
    QCOMPARE(cls.at(at + 1), QStringLiteral("\t") + isActive);
    // The clone's children are attached to its own node; none stand in addSkin.
    QVERIFY(cls.contains(QStringLiteral("\t\tme.__div.appendChild(me._item);")));
    // Joined text is used here because any mention of the child inside addSkin is wrong, whatever
    // line it stands in.
    QVERIFY(!block(lines, "\tthis.addSkin=function() {", "\t};").join('\n').contains("me._item"));
    // The cloner itself is still an ordinary element of the main scope and has to be attached
    // there.
    QVERIFY(block(lines, "\tthis.addSkin=function() {", "\t};").contains("\t\tme.divSkin.appendChild(me._list);"));
}

// Both CSS switches are on in every row, so only the texts decide. With both empty no positioning
// lines are written; a single text such as 50% for the width is enough to bring the height line
// too.
void TestSkinScriptTemplates::clonerPositioning_data()
{
    QTest::addColumn<QString>("widthCss");
    QTest::addColumn<QString>("heightCss");
    QTest::addColumn<bool>("positioned");
    QTest::newRow("both-css-empty-no-lines") << "" << "" << false;
    QTest::newRow("one-text-given-all-seven") << "50%" << "" << true;
    QTest::newRow("quote-escaped") << "calc(1px');alert(1);//" << "</script>" << true;
}

// Covers when a clone gets positioning lines and how CSS texts are quoted in the script.
void TestSkinScriptTemplates::clonerPositioning()
{
    QFETCH(QString, widthCss);
    QFETCH(QString, heightCss);
    QFETCH(bool, positioned);
    const SkinSPtr skin = newSkin();
    auto cloner = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    cloner->useWidthCSS = true;
    cloner->useHeightCSS = true;
    cloner->widthCSS = widthCss;
    cloner->heightCSS = heightCss;
    const QStringList lines = script(skin);
    const QString text = lines.join('\n');
    // Comparing with the flag checks both directions: the line must be present when positioned is
    // true and absent when it is false.
    QCOMPARE(text.contains("\t\t\tme.__div.style.position='absolute';"), positioned);
    QCOMPARE(text.contains("\t\t\tme.__div.style.height=parameter.height;"), positioned);
    // Only the row with a quote gets the exact check. The quote becomes \' because it would
    // otherwise end the script string early, and each slash becomes \/ so that a closing script
    // tag inside the text can't end the script element of a page.
    if (widthCss.contains('\'')) {
        QVERIFY(lines.contains("\t\t\tme.__div.style.width='calc(1px\\');alert(1);\\/\\/';"));
        QVERIFY(lines.contains("\t\t\tme.__div.style.height='<\\/script>';"));
    }
}

// Nests one cloner in another and follows an event from the main scope through the outer instances
// to the inner ones, where the element's code runs.
void TestSkinScriptTemplates::clonerForwardsEventsAndTimer()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr outer = add(skin->root, SkinKind::Cloner, QStringLiteral("outer"));
    const SkinElementSPtr inner = add(outer, SkinKind::Cloner, QStringLiteral("inner"));
    const SkinElementSPtr item = add(inner, SkinKind::Element, QStringLiteral("item"));
    // prepared() has to come first, since the emitters looked up below exist per element before
    // any text is generated.
    auto generator = prepared(skin);
    generator->emitters.value(item)->addChangeNodeCode({QStringLiteral("moved();")});
    generator->emitters.value(item)->addTimerCode({QStringLiteral("tick();")});
    const QStringList lines = generator->generate();
    const QStringList innerClass = block(lines, "\tfunction SkinCloner_inner_Class(nodeId, parentScope, fhParent, parameter) {", "\t};");
    // The element's code lands in the class of the nearest cloner around it, here inner, as the
    // body of a function that the outer class calls on each instance.
    QVERIFY(innerClass.contains("\t\t\tme.fhEvent_changenode=function(event) {"));
    QVERIFY(innerClass.contains("\t\t\t\tmoved();"));
    // Timer code of clones runs on the instance's timer function.
    QVERIFY(innerClass.contains("\t\t\tme.fhTimerEvent=function() {"));
    QVERIFY(innerClass.contains("\t\t\t\ttick();"));
    const QStringList outerClass = block(lines, "\tfunction SkinCloner_outer_Class(nodeId, parentScope, fhParent, parameter) {", "\t};");
    // The outer class has no code of its own, but it needs this loop; without it the event would
    // stop at the outer instances and moved() would never run.
    QVERIFY(outerClass.contains("\t\t\t\tfor(var i = 0; i < me._inner.fhInstances.length; i++) {"));
    QVERIFY(outerClass.contains("\t\t\t\t\tme._inner.fhInstances[i].fhEvent_changenode(event);"));
    QVERIFY(outerClass.contains("\t\t\t\t\t\tme._inner.fhInstances[i].fhTimerEvent();"));
    // The outer class forwards to its own parent, the main scope.
    const QStringList addSkin = block(lines, "\tthis.addSkin=function() {", "\t};");
    // The same call as in the class, with one tab less because addSkin is not nested in a template
    // class.
    QVERIFY(addSkin.contains("\t\t\t\tme._outer.fhInstances[i].fhEvent_changenode(event);"));
    // Timer calls take another route than events: the main scope forwards them from
    // skinTimerEvent, not from addSkin.
    const QStringList timer = block(lines, "\tme.skinTimerEvent=function() {", "\t};");
    QVERIFY(timer.contains("\t\t\t\tme._outer.fhInstances[i].fhTimerEvent();"));
}

// A container that a marker names as its look is written as a class of its own, with its children
// attached inside it.
void TestSkinScriptTemplates::markerLookClass()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr look = add(skin->root, SkinKind::Container, QStringLiteral("Look"));
    const SkinElementSPtr dot = add(look, SkinKind::Element, QStringLiteral("dot"));
    auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("marker"));
    // This id is the link between marker and look. It is written as in the container's id, while
    // the class name uses the lower case form.
    marker->normalCloneId = QStringLiteral("Look");
    auto generator = prepared(skin);
    generator->emitters.value(dot)->addTimerCode({QStringLiteral("spin();")});
    const QStringList lines = generator->generate();
    const QStringList cls = block(lines, "\tfunction SkinElement_look_Class(parentScope,fhParent) {", "\t};");
    QVERIFY(!cls.isEmpty());
    // A fixed index, counted from the class head at 0, pins the place of the line as well as its
    // text.
    QCOMPARE(cls.at(5), QStringLiteral("\t\tvar nodeId=fhParent.fhElementNodeId();"));
    QVERIFY(cls.contains("\t\tel=me._look=document.createElement('div');"));
    QVERIFY(cls.contains("\t\tme._look.appendChild(me._dot);"));
    // Unlike a cloner's instance function, timer code in a look is registered with the player
    // directly, all on one line.
    QVERIFY(cls.contains("\tplayer.addListener('timer', function() { spin(); });"));
}

// Walks through the class of a hotspot template: its elements, 3D settings, event and timer
// functions and the root's mouse handlers.
void TestSkinScriptTemplates::hotspotClass()
{
    const SkinSPtr skin = newSkin();
    auto ht = add<SkinElementHotspot>(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
    ht->distort = true;
    // 512.5 has an exact float value, so the number in the script can be compared as text without
    // rounding digits.
    ht->distortDistance = 512.5f;
    const SkinElementSPtr title = add(ht, SkinKind::Element, QStringLiteral("title"));
    auto generator = prepared(skin);
    generator->emitters.value(title)->addChangeNodeCode({QStringLiteral("update();")});
    generator->emitters.value(title)->addTimerCode({QStringLiteral("tick();")});
    const QStringList lines = generator->generate();
    const QStringList cls = block(lines, "\tfunction SkinHotspotClass_ht_node(parentScope,hotspot) {", "\t};");
    QVERIFY(!cls.isEmpty());
    QVERIFY(cls.contains("\t\tel=me._ht_node=document.createElement('div');"));
    QVERIFY(cls.contains("\t\tme._ht_node.appendChild(me._title);"));
    QVERIFY(cls.contains("\t\t\tme.fhEvent_changenode=function() {"));
    QVERIFY(cls.contains("\t\tme.fhUse3d=true;"));
    QVERIFY(cls.contains("\t\tme.fh3dDistance=512.5;"));
    // Timer lines gain three tabs in the class, the function head two (one more each in the document).
    QVERIFY(cls.contains("\t\t\tme.hotspotTimerEvent=function() {"));
    QVERIFY(cls.contains("\t\t\t\ttick();"));
    // The last line of the block is the closing brace of the class, so size minus 2 is the final
    // statement: __div is set after everything else has been built.
    QCOMPARE(cls.at(cls.size() - 2), QStringLiteral("\t\t\tme.__div = me._ht_node;"));
    // The root reports the active hotspot and raises the proxy events.
    const QStringList over = block(cls, "\t\tme._ht_node.onmouseover=function (e) {", "\t\t}");
    // The full list also fixes the order: the active hotspot is set before the proxy event is
    // triggered, so a listener of that event already finds it.
    QCOMPARE(over, (QStringList{"\t\tme._ht_node.onmouseover=function (e) {", "\t\t\tplayer.setActiveHotspot(me.hotspot);",
                                "\t\t\tme.elementMouseOver['ht_node']=true;",
                                "\t\t\tplayer.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});", "\t\t}"}));
    // For the other three events only the call is checked, with the same id and url payload, and
    // not the handler around it.
    for (const char *event : {"hsproxyclick", "hsproxydblclick", "hsproxyout"})
        QVERIFY(cls.join('\n').contains(QStringLiteral("player.triggerEvent('%1', {'id': me.hotspot.id, 'url': me.hotspot.url});").arg(event)));
    // The main scope passes the event on to every instance.
    QVERIFY(lines.contains("\t\t\t\t\thotspotTemplates['ht_node'][i].fhEvent_changenode();"));
}

// Listeners follow a fixed order that does not depend on the order in which code was added.
void TestSkinScriptTemplates::listenerOrder()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    auto generator = prepared(skin);
    // The variable code is added first on purpose, yet its listener is expected last.
    generator->emitters.value(e)->addVarChangedCode(QStringLiteral("open"), {QStringLiteral("v();")});
    generator->emitters.value(e)->addChangeNodeCode({QStringLiteral("n();")});
    generator->mainScope->sections[JsSection::MouseOver] << QStringLiteral("o();");
    generator->mainScope->sections[JsSection::Click]; // exists but empty: no listener
    const QStringList lines = generator->generate();
    const qsizetype changenode = lines.indexOf("\t\tplayer.addListener('changenode', function(event) {");
    const qsizetype mouseover = lines.indexOf("\t\tplayer.addListener('mouseover', function(event) {");
    const qsizetype varchanged = lines.indexOf("\t\tplayer.addListener('varchanged_open', function(event) {");
    QVERIFY(changenode > 0);
    // A missing listener has index -1, so these two comparisons also fail when mouseover or
    // varchanged_open was not written at all.
    QVERIFY(changenode < mouseover);
    QVERIFY(mouseover < varchanged);
    QVERIFY(!lines.contains("\t\tplayer.addListener('click', function(event) {"));
    // The text stops after the event name, so a listener of that name would be caught whatever its
    // handler looks like.
    QVERIFY(!lines.join('\n').contains("player.addListener('_timer'"));
}

// Two templates are the smallest skin that shows both branch forms: a comparison for the first and
// a plain else for the last.
void TestSkinScriptTemplates::dispatcher()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_info"));
    const QStringList lines = script(skin);
    // The last template also serves as the fallback. A hotspot with skinid 'foo' fails the
    // comparison with 'ht_node', has its skinid set to 'ht_info', gets that class and is filed
    // under hotspotTemplates['ht_info']. Setting skinid before the push matters, because the list
    // is chosen by it.
    QCOMPARE(block(lines, "\tme.addSkinHotspot=function(hotspot) {", "\t}"), (QStringList{
        "\tme.addSkinHotspot=function(hotspot) {", "\t\tvar hsinst = null;",
        "\t\t\tif (hotspot.skinid=='ht_node') {", "\t\t\t\thotspot.skinid = 'ht_node';", "\t\t\t\thsinst = new SkinHotspotClass_ht_node(me, hotspot);",
        "\t\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {", "\t\t\t\thotspotTemplates[hotspot.skinid] = [];", "\t\t\t}",
        "\t\t\thotspotTemplates[hotspot.skinid].push(hsinst);",
        "\t\t} else", "\t\t{", "\t\t\t\thotspot.skinid = 'ht_info';", "\t\t\t\thsinst = new SkinHotspotClass_ht_info(me, hotspot);",
        "\t\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {", "\t\t\t\thotspotTemplates[hotspot.skinid] = [];", "\t\t\t}",
        "\t\t\thotspotTemplates[hotspot.skinid].push(hsinst);",
        "\t\t}", "\t\treturn hsinst;", "\t}"}));
    QVERIFY(lines.contains("\tme.removeSkinHotspots=function() {"));
    QVERIFY(lines.contains("\tplayer.addListener('hotspotsremoved',function() {"));
    QVERIFY(lines.contains("\tvar hotspotTemplates={};"));
}

// The id a'b\</script> holds the three characters that need escaping in a script string: quote,
// backslash and slash.
void TestSkinScriptTemplates::dispatcherEscapesIds()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Hotspot, QStringLiteral("a'b\\</script>"));
    // The last template is written without a comparison, so a second one is needed for the odd id
    // to appear in an if line.
    add(skin->root, SkinKind::Hotspot, QStringLiteral("last"));
    const QStringList lines = script(skin);
    QVERIFY(lines.contains("\t\t\tif (hotspot.skinid=='a\\'b\\\\<\\/script>') {"));
    QVERIFY(lines.contains("\t\t\t\thotspot.skinid = 'a\\'b\\\\<\\/script>';"));
}

// A cloner also produces a template class, so this shows that the dispatcher depends on hotspots
// and not on templates in general.
void TestSkinScriptTemplates::noHotspotNoDispatcher()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    const QString text = script(skin).join('\n');
    QVERIFY(!text.contains("addSkinHotspot"));
    QVERIFY(!text.contains("removeSkinHotspots"));
    QVERIFY(!text.contains("hotspotsremoved"));
}

// The hotspot sits inside the cloner, and its class has to be written before the class of the
// cloner that contains it.
void TestSkinScriptTemplates::innerTemplatePrecedesOuter()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr a = add(skin->root, SkinKind::Cloner, QStringLiteral("A"));
    add(a, SkinKind::Hotspot, QStringLiteral("B"));
    const QStringList lines = script(skin);
    const qsizetype b = lines.indexOf("\tfunction SkinHotspotClass_b(parentScope,hotspot) {");
    const qsizetype c = lines.indexOf("\tfunction SkinCloner_a_Class(nodeId, parentScope, fhParent, parameter) {");
    QVERIFY(b > 0);
    QVERIFY(b < c);
    // The classes follow the addSkin function.
    QVERIFY(lines.indexOf("\tthis.addSkin=function() {") < b);
}

void TestSkinScriptTemplates::elementTreeOrder()
{
    // Root with A (child A1) and B: A, A1, A1 attached, A attached, B, B attached.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr a = add(skin->root, SkinKind::Container, QStringLiteral("A"));
    add(a, SkinKind::Element, QStringLiteral("A1"));
    add(skin->root, SkinKind::Element, QStringLiteral("B"));
    // The flag is set on the parent only. Since the comparison below is exact, it also proves that
    // the child is left out along with it.
    const SkinElementSPtr hidden = add(skin->root, SkinKind::Container, QStringLiteral("hidden"));
    hidden->notInHTML5 = true;
    add(hidden, SkinKind::Element, QStringLiteral("hiddenchild"));
    const QStringList lines = script(skin);
    QStringList order;
    // Keeps just the lines that create or attach an element; trimming drops the indentation, which
    // is of no interest here.
    for (const QString &line : lines) {
        if (line.contains("=document.createElement('div');") || line.contains(".appendChild(me._"))
            order << line.trimmed();
    }
    QCOMPARE(order, (QStringList{"el=me._a=document.createElement('div');", "el=me._a1=document.createElement('div');",
                                 "me._a.appendChild(me._a1);", "me.divSkin.appendChild(me._a);",
                                 "el=me._b=document.createElement('div');", "me.divSkin.appendChild(me._b);"}));
}

// The shift is (border + 1) / 2 in whole numbers, taken from x = 10.7 before the fraction is cut:
// border 3 gives 10.7 - 2 = 8.7, so 8, and border 4 gives 5 / 2 = 2, so 8 again.
void TestSkinScriptTemplates::elementRect_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("x");
    QTest::newRow("border-3-shifts-2") << 3 << 8;
    QTest::newRow("border-0") << 0 << 10;
    QTest::newRow("border-1-shifts-1") << 1 << 9;
    QTest::newRow("border-4-shifts-2") << 4 << 8;
}

void TestSkinScriptTemplates::elementRect()
{
    QFETCH(int, border);
    QFETCH(int, x);
    const SkinSPtr skin = newSkin();
    auto box = add<SkinElementAbstractRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
    box->borderWidth = border;
    const SkinElementSPtr child = add(box, SkinKind::Image, QStringLiteral("child"));
    // The fractions tell cutting from rounding: with border 0 the result is 10, where rounding
    // would give 11.
    child->setCachedX(10.7f);
    child->setCachedY(4.2f);
    auto generator = prepared(skin);
    // Asks the scope directly, so prepared() is enough and no script has to be generated.
    const QRect r = generator->mainScope->elementRectCode(child);
    QCOMPARE(r.x(), x);
    // The y value is worked out with the same rule: border 3 gives 4.2 - 2 = 2.2, so 2.
    QCOMPARE(r.y(), int(4.2f - float((border + 1) / 2)));
}

QTEST_GUILESS_MAIN(TestSkinScriptTemplates)
#include "tst_skinscripttemplates.moc"

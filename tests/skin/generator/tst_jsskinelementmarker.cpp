// Node markers: the node binding and registration lines (the node id
// escaped for its strings), the two clones built at late initialisation with
// their event forwarding, and the default click.

#include "skingeneratortestsupport.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementmarker.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Builds small skins in memory, runs them through the generator and compares the JavaScript a
// marker element yields, line by line. Each test adds a marker to the skin's root, gets a
// generator from prepared(), and looks up the marker's emitter in the generator's emitters map.
// Marker and clone settings have to be in place before prepared() is called, because the emitters
// are read straight after it. One data-driven test covers creation and click code; the other two
// cover late initialisation with both clones present and with one missing.
class TestJsSkinElementMarker : public QObject
{
    Q_OBJECT

private slots:
    void creationAndClick_data();
    void creationAndClick();
    void clones();
    void missingClone();
};

void TestJsSkinElementMarker::creationAndClick_data()
{
    // Column names and types must match the QFETCH calls in the test function, since Qt Test looks
    // them up by name at run time.
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("clickAction");
    QTest::addColumn<QString>("idLine");
    QTest::addColumn<QStringList>("click");
    QTest::newRow("node-link") << "{node3}" << false << "el.fhMarkerNodeId='{node3}';" << QStringList{"player.openNext('{node3}');"};
    // An empty node id still yields the id line, but no default click.
    QTest::newRow("empty-no-click") << "" << false << "el.fhMarkerNodeId='';" << QStringList{};
    QTest::newRow("click-action-replaces") << "{n1}" << true << "el.fhMarkerNodeId='{n1}';" << QStringList{};
    // The id lands inside a single-quoted JavaScript string within a script block, so the quote
    // becomes \' and </script> becomes <\/script>. The backslashes are doubled here only for C++.
    QTest::newRow("quote-and-script-end-escaped") << "{a'b</script>}" << false << "el.fhMarkerNodeId='{a\\'b<\\/script>}';"
        << QStringList{"player.openNext('{a\\'b<\\/script>}');"};
}

void TestJsSkinElementMarker::creationAndClick()
{
    QFETCH(QString, nodeId);
    QFETCH(bool, clickAction);
    QFETCH(QString, idLine);
    QFETCH(QStringList, click);
    const SkinSPtr skin = newSkin();
    auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
    marker->nodeId = nodeId;
    // The marker has a node id here, so the empty click list expected for this row shows that the
    // action suppresses the default openNext call.
    if (clickAction) {
        auto action = SkinElementActionSPtr::create(SkinElementSPtr(marker));
        action->actionSource = 3;
        marker->actions.append(action);
    }
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(marker);
    const QStringList lines = emitter->creationCode();
    // Only the last three lines are compared, so code shared with other elements can change ahead
    // of them without breaking this test.
    QCOMPARE(lines.mid(lines.size() - 3), (QStringList{idLine, "el.fhMarkerInstances = [];", "nodeMarker.push(el);"}));
    // Called for its side effect: it fills the sections map that the next check reads.
    emitter->eventHandlerCode();
    QCOMPARE(emitter->sections.value(JsSection::Click), click);
    QCOMPARE(emitter->isActiveCode(), (QStringList{"me._m.fhIsActive=function() {", "\treturn this.fhIsMarkerActive==true;", "}"}));
    // The generated function strips the outer braces: '{n1}' has length 4, so substr(1, 2) gives
    // 'n1'. An id that does not start with a brace, including the empty one, gives an empty
    // string.
    QCOMPARE(emitter->elementNodeIdCode(),
             (QStringList{"el.fhElementNodeId=function() {", "\tvar hs=String(this.fhMarkerNodeId);", "\tif (hs.charAt(0)=='{') { // }",
                          "\t\treturn hs.substr(1, hs.length - 2);", "\t}", "\treturn '';", "}"}));
}

void TestJsSkinElementMarker::clones()
{
    const SkinSPtr skin = newSkin();
    auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
    marker->nodeId = QStringLiteral("{n1}");
    marker->normalCloneId = QStringLiteral("Dot");
    marker->activeCloneId = QStringLiteral("Dot Active");
    auto dot = add<SkinElementResizable>(skin->root, SkinKind::Container, QStringLiteral("Dot"));
    dot->width = 20;
    dot->height = 10;
    // Anchor 4 centres the clone on the marker: 20 by 10 gives left -10px and top -5px.
    dot->anchor = 4;
    auto active = add<SkinElementResizable>(skin->root, SkinKind::Container, QStringLiteral("Dot Active"));
    active->width = 30;
    active->height = 30;
    // Anchor 8 puts the clone's bottom right corner on the marker, so 30 by 30 shifts it by the
    // full size, -30px both ways.
    active->anchor = 8;
    auto generator = prepared(skin);
    // The active look has code for node changes, the normal one none.
    generator->emitters.value(active)->addChangeNodeCode({QStringLiteral("changed();")});
    // The test never sets these flags itself; they follow from the marker naming both elements as
    // its clones.
    QVERIFY(dot->isCloneTemplate && active->isCloneTemplate);
    const QStringList script = generator->generate();
    JsSkinElement *emitter = generator->emitters.value(marker);
    const QStringList lines = emitter->lateInitCode();
    // Order matters in this list. The active clone is inserted before the first child, then the
    // normal one before that, so the normal clone ends up first and the active one follows it. The
    // closing loop runs after both insertions and therefore picks up the clones' elements too.
    // Class names use the lowercased id with spaces as underscores, as in "Dot Active" to
    // dot_active.
    const QStringList expected{
        "var clonedNormalElement = new SkinElement_dot_Class(this,me._m);", "me._m__normal = clonedNormalElement._dot;",
        "me._m__normalInst = clonedNormalElement;", "me._m__normal.style.visibility='inherit';", "me._m__normal.style.left='-10px';",
        "me._m__normal.style.top='-5px';", "me._m.fhMarkerNormal=me._m__normal;", "me._m.fhMarkerInstances.push(clonedNormalElement);",
        "var clonedActiveElement = new SkinElement_dot_active_Class(this,me._m);", "me._m__active = clonedActiveElement._dot_active;",
        "me._m__activeInst = clonedActiveElement;", "me._m__active.style.visibility='hidden';", "me._m__active.style.left='-30px';",
        "me._m__active.style.top='-30px';", "me._m.fhMarkerActive=me._m__active;", "me._m.fhMarkerInstances.push(clonedActiveElement);",
        "if (me._m.firstChild) {", "\tme._m.insertBefore(me._m__active,me._m.firstChild);", "} else {", "\tme._m.appendChild(me._m__active);",
        "}", "if (me._m.firstChild) {", "\tme._m.insertBefore(me._m__normal,me._m.firstChild);", "} else {",
        "\tme._m.appendChild(me._m__normal);", "}", "for (var i = 0; i < me._m.childNodes.length; i++) {",
        "\tme._m.fhMarkerInstances.push(me._m.childNodes[i]);", "}"};
    QCOMPARE(lines, expected);
    // The script holds the same lines, and the active look's node changes
    // are passed on from the marker's scope.
    QVERIFY(script.contains(QStringLiteral("\t\tvar clonedActiveElement = new SkinElement_dot_active_Class(this,me._m);")));
    // QStringList::contains matches whole entries, so the leading tabs are part of the check.
    QVERIFY(script.contains(QStringLiteral("\t\t\tme._m__activeInst.fhEvent_changenode();")));
    // Joining the script turns this into a substring search, which rules out a forwarded event of
    // any name for the normal clone.
    QVERIFY(!script.join('\n').contains(QStringLiteral("__normalInst.fhEvent_")));
}

void TestJsSkinElementMarker::missingClone()
{
    const SkinSPtr skin = newSkin();
    auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
    marker->normalCloneId = QStringLiteral("nowhere");
    marker->activeCloneId = QStringLiteral("Dot");
    add(skin->root, SkinKind::Container, QStringLiteral("Dot"));
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(marker)->lateInitCode();
    // A clone id that matches no element gives null for the normal look, and a null is still
    // pushed to the instances list.
    QCOMPARE(lines.mid(0, 2), (QStringList{"me._m.fhMarkerNormal=null;", "me._m.fhMarkerInstances.push(null);"}));
    QCOMPARE(lines.at(2), QStringLiteral("var clonedActiveElement = new SkinElement_dot_Class(this,me._m);"));
    // One insertion block means that only the clone that was found is put into the marker.
    QCOMPARE(lines.count(QStringLiteral("if (me._m.firstChild) {")), 1);
}

QTEST_GUILESS_MAIN(TestJsSkinElementMarker)
#include "tst_jsskinelementmarker.moc"

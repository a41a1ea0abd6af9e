// The functions every element's node gets: fhIsActive and fhElementNodeId
// by place in the tree (main skin, clone source, hotspot template), the
// change check that calls fhActivate and fhDeactivate, the container's
// permeability line and the hotspot template's link target.

#include "skingeneratortestsupport.h"

#include "jsskinelementresizable.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementmarker.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Checks the state functions of a skin element as text. Each test builds a small skin, has the
// generator prepared and asks the element's emitter for its lines. The tree must be complete
// before preparation, since the expected lines depend on the parents and on which elements are
// named as clone sources.
class TestJsSkinElementState : public QObject
{
    Q_OBJECT

private slots:
    void activeAndNodeId_data();
    void activeAndNodeId();
    void activeChange_data();
    void activeChange();
    void containerPermeable();
    void hotspotNodeId();
};

// Sets only the source and leaves type and target at their defaults, because the source is what
// the activeChange rows vary.
static void addAction(const SkinElementSPtr &e, int source)
{
    auto action = SkinElementActionSPtr::create(e);
    action->actionSource = source;
    e->actions.append(action);
}

void TestJsSkinElementState::activeAndNodeId_data()
{
    // A keyword that activeAndNodeId turns into a tree; a word it doesn't know would silently
    // build the top-level case.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("isActive");
    QTest::addColumn<QStringList>("nodeId");
    // The element hands the question to its parent when the script runs. The guard covers a node
    // that is detached or whose parent lacks the function; it then counts as inactive.
    const QStringList delegateActive{"me._e.fhIsActive=function() {", "\tif ((this.parentNode) && (this.parentNode.fhIsActive)) {",
                                     "\t\treturn this.parentNode.fhIsActive();", "\t}", "\treturn false;", "}"};
    const QString ask = QStringLiteral("\tif ((this.parentNode) && (this.parentNode.fhElementNodeId)) {");
    // Directly under the root there is no parent to ask, so the element is never active and its
    // node is the one being shown.
    QTest::newRow("top-level") << "top" << QStringList{"me._e.fhIsActive=function() {", "\treturn false;", "}"}
        << QStringList{"el.fhElementNodeId=function() {", "\treturn player.getCurrentNode();", "}"};
    // Each level asks the next one up, so an element deep in the tree gets the answer of the
    // nearest ancestor that decides for itself.
    QTest::newRow("two-levels-deep-delegates") << "nested" << delegateActive
        << QStringList{"el.fhElementNodeId=function() {", ask, "\t\treturn this.parentNode.fhElementNodeId();", "\t}",
                       "\treturn player.getCurrentNode();", "}"};
    // Each clone carries its own fhNodeId, and it is active while that node is the current one.
    QTest::newRow("clone-source-root") << "clonesource"
        << QStringList{"me._e.fhIsActive=function() {", "\treturn player.getCurrentNode()==this.fhElementNodeId();", "}"}
        << QStringList{"el.fhElementNodeId=function() {", "\treturn me.fhNodeId;", "}"};
    // Differs from the nested case only in the last fallback: the clone's own node instead of the
    // player's current node.
    QTest::newRow("inside-clone-source") << "inclonesource" << delegateActive
        << QStringList{"el.fhElementNodeId=function() {", ask, "\t\treturn this.parentNode.fhElementNodeId();", "\t}",
                       "\treturn me.fhNodeId;", "}"};
    // Being a child of a cloner isn't enough to be treated as cloned; as no element names it as a
    // source, the fallback stays the current node.
    QTest::newRow("inside-cloner-only") << "incloner" << delegateActive
        << QStringList{"el.fhElementNodeId=function() {", ask, "\t\treturn this.parentNode.fhElementNodeId();", "\t}",
                       "\treturn player.getCurrentNode();", "}"};
}

void TestJsSkinElementState::activeAndNodeId()
{
    QFETCH(QString, place);
    QFETCH(QStringList, isActive);
    QFETCH(QStringList, nodeId);
    const SkinSPtr skin = newSkin();
    SkinElementSPtr parent = skin->root;
    if (place == "nested")
        parent = add(skin->root, SkinKind::Container, QStringLiteral("box"));
    if (place == "incloner")
        parent = add(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    if (place == "clonesource" || place == "inclonesource") {
        auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
        // The marker refers to its clone by id, so the element may be created afterwards. For
        // "clonesource" the tested element is itself the source; otherwise it is a child of the
        // container "look".
        marker->normalCloneId = place == "clonesource" ? QStringLiteral("e") : QStringLiteral("look");
        if (place == "inclonesource")
            parent = add(skin->root, SkinKind::Container, QStringLiteral("look"));
    }
    const SkinElementSPtr e = add(parent, SkinKind::Element, QStringLiteral("e"));
    auto generator = prepared(skin);
    // value() gives a null pointer for an element without an emitter, so a missing one would crash
    // here rather than fail a comparison.
    JsSkinElement *emitter = generator->emitters.value(e);
    QCOMPARE(emitter->isActiveCode(), isActive);
    QCOMPARE(emitter->elementNodeIdCode(), nodeId);
}

void TestJsSkinElementState::activeChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<bool>("check");
    // One activation source is enough for the full check, including the branch for fhDeactivate,
    // which is harmless because the hook is tested before it is called.
    QTest::newRow("activate-only-gets-all-eight") << int(SkinKind::Element) << QList<int>{17} << true;
    // Source 18 alone also brings the check in; source 3 beside it makes no difference, as the
    // next row shows.
    QTest::newRow("deactivate") << int(SkinKind::Rectangle) << QList<int>{3, 18} << true;
    QTest::newRow("other-sources-none") << int(SkinKind::Element) << QList<int>{3, 8, 9} << false;
    // Timers and markers get no check even with both sources that trigger it elsewhere.
    QTest::newRow("timer-never") << int(SkinKind::Timer) << QList<int>{17, 18} << false;
    QTest::newRow("marker-never") << int(SkinKind::Mark) << QList<int>{17, 18} << false;
}

void TestJsSkinElementState::activeChange()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, sources);
    QFETCH(bool, check);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, kind, QStringLiteral("e"));
    for (int source : sources)
        addAction(e, source);
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(e);
    emitter->activeChangeCode();
    // The new state is stored before a hook runs, so a hook that causes another check doesn't fire
    // itself again. While fhLastIsActive is still undefined it differs from both true and false,
    // so the first check calls one of the hooks.
    const QStringList expected{"if (me._e.fhLastIsActive!=me._e.fhIsActive()) {", "\tme._e.fhLastIsActive=me._e.fhIsActive();",
                               "\tif (me._e.fhIsActive()) {", "\t\tif (me._e.fhActivate) me._e.fhActivate();", "\t} else {",
                               "\t\tif (me._e.fhDeactivate) me._e.fhDeactivate();", "\t}", "}"};
    // value() returns an empty list for a section that was never created, so "no section" and
    // "empty section" both pass when no check is expected.
    QCOMPARE(emitter->sections.value(JsSection::ChangeNode), check ? expected : QStringList{});
    // The check reaches the scope's node-change listener.
    const QStringList script = generator->generate();
    // The three tabs are part of the comparison: contains() on a string list matches whole lines,
    // so the check must appear at the listener's depth.
    QCOMPARE(script.contains(QStringLiteral("\t\t\tif (me._e.fhLastIsActive!=me._e.fhIsActive()) {")), check);
}

void TestJsSkinElementState::containerPermeable()
{
    const SkinSPtr skin = newSkin();
    auto open = add(skin->root, SkinKind::Container, QStringLiteral("open"));
    QVERIFY(open->permeable); // a new container lets input through
    auto closed = add(skin->root, SkinKind::Container, QStringLiteral("closed"));
    closed->permeable = false;
    // Serves as the ordinary sized element whose placement the container's is compared with.
    auto plain = add<SkinElementResizable>(skin->root, SkinKind::Timer, QStringLiteral("same size"));
    auto generator = prepared(skin);
    const QStringList base = generator->emitters.value(open)->JsSkinElement::creationCode();
    QCOMPARE(generator->emitters.value(open)->creationCode(), base);
    QStringList closedLines = generator->emitters.value(closed)->creationCode();
    // The line must be the last one, since the next step removes it to compare the rest.
    QCOMPARE(closedLines.last(), QStringLiteral("el.fhPermeable=false;"));
    closedLines.removeLast();
    // The two containers differ only in their ids, so after renaming, the remaining lines must
    // equal the base lines of the open one.
    closedLines.replaceInStrings(QStringLiteral("closed"), QStringLiteral("open"));
    QCOMPARE(closedLines, base);
    // Placed and sized exactly like any sized element.
    auto *sizedOpen = static_cast<SkinElementResizable *>(open.data());
    // Copying the size leaves the emitter as the only thing that could make the two results
    // differ.
    plain->width = sizedOpen->width;
    plain->height = sizedOpen->height;
    // The qualified call takes the sized element's version directly, so an override for timers
    // could not affect the comparison.
    QCOMPARE(generator->emitters.value(open)->positionCss(), static_cast<JsSkinElementResizable *>(generator->emitters.value(plain))->JsSkinElementResizable::positionCss());
}

void TestJsSkinElementState::hotspotNodeId()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht_node"));
    const SkinElementSPtr child = add(hotspot, SkinKind::Element, QStringLiteral("label"));
    auto generator = prepared(skin);
    // A link in braces names a node: for "{node5}", substr(1, 7 - 2) returns "node5". With an
    // empty link or an ordinary address the template asks its parent and finally falls back to the
    // current node.
    QCOMPARE(generator->emitters.value(hotspot)->elementNodeIdCode(),
             (QStringList{"el.fhElementNodeId=function() {", "\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }",
                          "\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);", "\t} else {",
                          "\t\tif ((this.parentNode) && (this.parentNode.fhElementNodeId)) {",
                          "\t\t\treturn this.parentNode.fhElementNodeId();", "\t\t} else {", "\t\t\treturn player.getCurrentNode();",
                          "\t\t}", "\t}", "}"}));
    // The template root is active while its linked node is current; its
    // children ask it.
    QCOMPARE(generator->emitters.value(hotspot)->isActiveCode().at(1), QStringLiteral("\treturn player.getCurrentNode()==this.fhElementNodeId();"));
    // Index 4 is the fallback after the four lines that ask the parent. It is the clone's own
    // node, just as inside a clone source.
    QCOMPARE(generator->emitters.value(child)->elementNodeIdCode().at(4), QStringLiteral("\treturn me.fhNodeId;"));
}

QTEST_GUILESS_MAIN(TestJsSkinElementState)
#include "tst_jsskinelementstate.moc"

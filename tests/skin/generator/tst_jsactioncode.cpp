// Action code: how an action's target is found and addressed from each kind
// of scope, the values derived from the action, the pattern loop and the
// transition block.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Checks the JavaScript written for skin actions, from finding the target to the finished lines.
// The tests that depend on scopes build a Fixture, whose tree nests hotspot and cloner templates,
// and ask the owner's scope for an action context or for the action's code. The transition,
// centring and URL tests call the helper functions directly with plain values and need no skin.
// Each check is a data table paired with a test that compares the exact text, so spaces, tabs and
// quotes in the expected strings count.
class TestJsActionCode : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the enum tables are filled before
    // any row runs.
    void initTestCase() { initEnumTables(); }
    void targetReference_data();
    void targetReference();
    void patternLoop_data();
    void patternLoop();
    void derivedValues_data();
    void derivedValues();
    void transitionBlock_data();
    void transitionBlock();
    void centerCalc_data();
    void centerCalc();
    void absoluteUrl_data();
    void absoluteUrl();
};

namespace {

// root: btn, box, panel/inner, hotspot ht (ht_btn, ht_box), cloner outer
// holding outer_item, wrap/inner_cl/inner_item, direct/direct_item and
// wrap/inner_cl/wrap2/third/third_item.
struct Fixture {
    // Declared before the generator, so it is initialised first and destroyed last; the generator
    // is built from this skin.
    SkinSPtr skin = newSkin();
    std::unique_ptr<JavaScriptSkin> generator;

    Fixture()
    {
        add(skin->root, SkinKind::Element, QStringLiteral("btn"));
        const SkinElementSPtr box = add(skin->root, SkinKind::Element, QStringLiteral("box"));
        // Fractions and a negative value make truncation visible: 12.7 gives 12 and -3.2 gives -3,
        // where rounding down would give -4. The scales 1.5 and 2 are exact as float, so they can
        // be compared as double.
        box->x = 12.7;
        box->y = -3.2;
        box->scaleX = 1.5f;
        box->scaleY = 2.0f;
        const SkinElementSPtr panel = add(skin->root, SkinKind::Container, QStringLiteral("panel"));
        add(panel, SkinKind::Element, QStringLiteral("inner"));
        const SkinElementSPtr ht = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
        add(ht, SkinKind::Element, QStringLiteral("ht_btn"));
        add(ht, SkinKind::Element, QStringLiteral("ht_box"));
        const SkinElementSPtr outer = add(skin->root, SkinKind::Cloner, QStringLiteral("outer"));
        add(outer, SkinKind::Element, QStringLiteral("outer_item"));
        // Containers such as "wrap" and "wrap2" open no scope. They put distance between nested
        // cloners in the tree, which must not add steps to the references.
        const SkinElementSPtr wrap = add(outer, SkinKind::Container, QStringLiteral("wrap"));
        const SkinElementSPtr innerCloner = add(wrap, SkinKind::Cloner, QStringLiteral("inner_cl"));
        add(innerCloner, SkinKind::Element, QStringLiteral("inner_item"));
        const SkinElementSPtr wrap2 = add(innerCloner, SkinKind::Container, QStringLiteral("wrap2"));
        const SkinElementSPtr third = add(wrap2, SkinKind::Cloner, QStringLiteral("third"));
        add(third, SkinKind::Element, QStringLiteral("third_item"));
        const SkinElementSPtr direct = add(outer, SkinKind::Cloner, QStringLiteral("direct"));
        add(direct, SkinKind::Element, QStringLiteral("direct_item"));
        // Runs last because scopes and emitters are made for the finished tree; scopeOf() looks up
        // emitters created here.
        generator = prepared(skin);
    }
    SkinElementSPtr find(const QString &id) const { return skin->root->findById(id, false); }
    // The scope an element's code is generated in, and that scope's root.
    JavaScriptSkinBase *scopeOf(const SkinElementSPtr &e) const { return generator->emitters.value(e)->scope; }
    // The main scope is treated apart, since its root is the skin's root; a template scope names
    // its own root element.
    SkinElementSPtr rootOf(JavaScriptSkinBase *scope) const { return scope == generator->mainScope ? skin->root : scope->rootElement; }
    JsActionContext context(const QString &ownerId, int type, const QString &value, const QString &target) const
    {
        // The owner must be an element of the tree above. For any other id scopeOf() would
        // dereference the null pointer that the emitter lookup gives for an unknown key. The
        // target may be unknown; that is one of the tested cases.
        const SkinElementSPtr owner = find(ownerId);
        auto action = SkinElementActionSPtr::create(owner);
        action->actionType = type;
        action->actionValue = value;
        action->actionTarget = target;
        JavaScriptSkinBase *scope = scopeOf(owner);
        // The owner's scope, not the target's, builds the context, because the reference has to be
        // valid where the action's code runs.
        return scope->actionContext(action, owner, rootOf(scope));
    }
};

} // namespace

void TestJsActionCode::targetReference_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reference");
    QTest::newRow("main-scope-own-element") << "btn" << "box" << "me._box";
    QTest::newRow("self-is-owner") << "inner" << "$self" << "me._inner";
    QTest::newRow("parent-of-owner") << "inner" << "_parent" << "me._panel";
    // Code in a template reaches main scope elements through "skin", however deep the template is;
    // "me" stands for the template's own scope.
    QTest::newRow("hotspot-template-reaches-main-through-skin") << "ht_btn" << "box" << "skin._box";
    QTest::newRow("hotspot-template-own-element") << "ht_btn" << "ht_box" << "me._ht_box";
    // The hotspot element belongs to the scope it opens, so its children address it with "me" and
    // not with "skin".
    QTest::newRow("hotspot-template-root-itself") << "ht_btn" << "ht" << "me._ht";
    QTest::newRow("clone-reaches-main-through-skin") << "inner_item" << "box" << "skin._box";
    QTest::newRow("clone-reaches-enclosing-clone") << "inner_item" << "outer_item" << "me.parentScope._outer_item";
    // One parentScope is written for each cloner to leave: third_item lies in "third", which lies
    // in "inner_cl", which lies in "outer", so two steps lead to outer_item.
    QTest::newRow("clone-reaches-clone-two-out") << "third_item" << "outer_item" << "me.parentScope.parentScope._outer_item";
    QTest::newRow("clone-of-cloner-directly-under-outer") << "direct_item" << "outer_item" << "me.parentScope._outer_item";
    // No reference is the empty string, both for an id that does not exist and for an empty
    // target.
    QTest::newRow("unknown-target-none") << "btn" << "nothing" << "";
    QTest::newRow("empty-target-none") << "btn" << "" << "";
}

void TestJsActionCode::targetReference()
{
    QFETCH(QString, owner);
    QFETCH(QString, target);
    QFETCH(QString, reference);
    Fixture f;
    // Only the reference is compared, so the action type has no influence on the expected values
    // here.
    QCOMPARE(f.context(owner, 35, QString(), target).targetReference, reference);
}

void TestJsActionCode::patternLoop_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("lines");
    // The "show" lines, addressed to the loop's element, one tab in.
    const QStringList showOnE{"\te.style.transition='none';", "\te.style.visibility=(Number(e.style.opacity)>0||!e.style.opacity)?'inherit':'hidden';",
                              "\te.fhVisible=true;"};
    // A leading "%" asks for an exact id and passes false to findElements(), while "#" asks for a
    // regular expression and passes true. The sign itself is not part of the search text.
    QTest::newRow("exact-pattern-loop") << "btn" << "%box"
                                        << QStringList{"var list=me.findElements(\"box\",false);", "while(list.length>0) {",
                                                       "\tvar e=list.pop();", showOnE[0], showOnE[1], showOnE[2], "}"};
    QTest::newRow("regex-pattern-loop") << "btn" << "#bo.*"
                                        << QStringList{"var list=me.findElements(\"bo.*\",true);", "while(list.length>0) {",
                                                       "\tvar e=list.pop();", showOnE[0], showOnE[1], showOnE[2], "}"};
    // The pattern ends up inside a double-quoted script string. Both kinds of quote get a
    // backslash, and the "|" of the expression stays as it is.
    QTest::newRow("regex-pattern-escaped") << "btn" << "#box|it's\"x"
                                           << QStringList{"var list=me.findElements(\"box|it\\'s\\\"x\",true);",
                                                          "while(list.length>0) {", "\tvar e=list.pop();", showOnE[0], showOnE[1], showOnE[2], "}"};
    // The pattern is tried against the skin while generating, so one without a match yields no
    // lines at all, not a loop over an empty list.
    QTest::newRow("pattern-matching-nothing-none") << "btn" << "%nothing" << QStringList();
    // A target the main scope cannot reach gives nothing.
    QTest::newRow("main-into-cloner-none") << "btn" << "outer_item" << QStringList();
}

void TestJsActionCode::patternLoop()
{
    QFETCH(QString, owner);
    QFETCH(QString, target);
    QFETCH(QStringList, lines);
    Fixture f;
    const SkinElementSPtr e = f.find(owner);
    // The action is built here and not by Fixture::context(), since the finished lines are wanted.
    // They are requested from the main scope with the skin's root, so the owner in a row has to be
    // a main scope element.
    auto action = SkinElementActionSPtr::create(e);
    action->actionType = 35;
    action->actionTarget = target;
    QCOMPARE(f.generator->mainScope->actionCode(action, e, f.skin->root), lines);
}

void TestJsActionCode::derivedValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<double>("alpha");
    QTest::newRow("position-two-integers") << 16 << "10/20" << "10" << "20" << 1.0 << 1.0 << 0.0;
    // Each half is judged by itself: "20" is a whole number and stays bare, whereas "10.5" is not
    // and is passed on as a quoted string.
    QTest::newRow("position-non-integer-keeps-expression") << 16 << "10.5/20" << "\"10.5\"" << "20" << 1.0 << 1.0 << 0.0;
    QTest::newRow("position-of-reference-element-truncated") << 17 << "box" << "12" << "-3" << 1.0 << 1.0 << 0.0;
    // The target is "box" in this row too, so the empty result shows that the position is taken
    // from the element named in the value and not from the target.
    QTest::newRow("position-of-missing-element-empty") << 17 << "nothing" << "" << "" << 1.0 << 1.0 << 0.0;
    // A decimal comma is read like a point, and a single number applies to both axes. With two
    // parts, as in "2/3", the first is x and the second y.
    QTest::newRow("scale-decimal-comma-both-axes") << 28 << "0,5" << "" << "" << 0.5 << 0.5 << 0.0;
    QTest::newRow("scale-two-parts") << 29 << "2/3" << "" << "" << 2.0 << 3.0 << 0.0;
    QTest::newRow("scale-of-reference-element") << 30 << "box" << "" << "" << 1.5 << 2.0 << 0.0;
    // Scales stay at 1 when the action does not set them, and alpha stays at 0 in the rows above.
    QTest::newRow("alpha-raw-value") << 31 << "0,25" << "" << "" << 1.0 << 1.0 << 0.25;
}

void TestJsActionCode::derivedValues()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(double, alpha);
    Fixture f;
    // Owner and target are fixed, so type and value alone explain any difference between rows.
    const JsActionContext c = f.context(QStringLiteral("btn"), type, value, QStringLiteral("box"));
    QCOMPARE(c.targetReference, QStringLiteral("me._box"));
    QCOMPARE(c.x, x);
    QCOMPARE(c.y, y);
    QCOMPARE(c.scaleX, scaleX);
    QCOMPARE(c.scaleY, scaleY);
    QCOMPARE(c.alpha, alpha);
}

void TestJsActionCode::transitionBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("timing");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("transition");
    // A time of -1 means that none was set, and the default then depends on the action type: 1000
    // ms for position and rotation, 500 ms for scale and alpha.
    QTest::newRow("changeposition-default-1000ms") << 17 << -1 << 3 << 0 << "\tme._box.style.transition='all 1000ms ease-out 0ms';";
    QTest::newRow("changerotation-default-1000ms") << 23 << -1 << 0 << 0 << "\tme._box.style.transition='all 1000ms ease 0ms';";
    QTest::newRow("changescale-default-500ms") << 29 << -1 << 1 << 0 << "\tme._box.style.transition='all 500ms linear 0ms';";
    QTest::newRow("changealpha-default-500ms") << 32 << -1 << 5 << 100 << "\tme._box.style.transition='all 500ms step-end 100ms';";
    // Zero is a real time and must not be replaced by the default; only the -1 rows get one.
    QTest::newRow("time-0-is-0ms") << 17 << 0 << 2 << 0 << "\tme._box.style.transition='all 0ms ease-in 0ms';";
    // A timing number without a name leaves its place empty, which is why two spaces remain
    // between the time and the delay.
    QTest::newRow("unknown-timing-empty") << 82 << 300 << 9 << 0 << "\tme._box.style.transition='all 300ms  0ms';";
}

void TestJsActionCode::transitionBlock()
{
    QFETCH(int, type);
    QFETCH(int, time);
    QFETCH(int, timing);
    QFETCH(int, delay);
    QFETCH(QString, transition);
    // The null owner is enough because the helper gets the target as finished text. The braces
    // also matter: with parentheses this line would declare a function.
    SkinElementAction action{SkinElementSPtr()};
    action.actionType = type;
    action.actionTransitionTime = time;
    action.actionTransitionTimingFunction = timing;
    action.actionTransitionDelay = delay;
    // The whole block is compared, including the branch for disabled transitions; only the line in
    // the else branch changes with the row.
    QCOMPARE(actionTransitionCode(action, QStringLiteral("me._box")),
             (QStringList{"if (player.transitionsDisabled) {", "\tme._box.style.transition='none';", "} else {", transition, "}"}));
}

void TestJsActionCode::centerCalc_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("borders");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("line");
    // Half of the borders is added back to the centred position: with 4 the term is (4px / 2). The
    // offset follows as given, with its unit.
    QTest::newRow("offset") << true << 4 << "10px" << "\t\tme._a.style.left = 'calc(50% - (50px / 2) + (4px / 2) + 10px)';";
    QTest::newRow("borders-no-offset") << false << 4 << "0px" << "\t\tme._a.style.top = 'calc(50% - (50px / 2) + (4px / 2))';";
    // Terms that add nothing are left out: no border term for 0, and no offset for "0%" here or
    // "0px" in the row above.
    QTest::newRow("plain") << true << 0 << "0%" << "\t\tme._a.style.left = 'calc(50% - (50px / 2))';";
}

void TestJsActionCode::centerCalc()
{
    QFETCH(bool, horizontal);
    QFETCH(int, borders);
    QFETCH(QString, offset);
    QFETCH(QString, line);
    // The line already in the list shows that the helper appends and does not overwrite what the
    // caller has collected. The 2 passed below becomes the two leading tabs.
    QStringList lines{QStringLiteral("before")};
    centerCalcCode(lines, 2, horizontal, QStringLiteral("me._a"), QStringLiteral("50px"), borders, offset);
    QCOMPARE(lines, (QStringList{"before", line}));
}

void TestJsActionCode::absoluteUrl_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("absolute");
    QTest::newRow("scheme") << "\"https:\\/\\/x\"" << true;
    QTest::newRow("root-path") << "\"/a.png\"" << true;
    QTest::newRow("dot-path") << "\"./a.png\"" << true;
    // Only a quoted text can be a relative path. An expression computed in the player counts as
    // absolute, since its value is not known while generating.
    QTest::newRow("expression") << "player.getBasePath()" << true;
    QTest::newRow("relative-path") << "\"images/a.png\"" << false;
    // Skin texts reach the expression escaped, with every "/" as "\/".
    QTest::newRow("escaped-root-path") << "\"\\/a.png\"" << true;
    // The text is .\/a.png within quotes: the backslash sits between the dot and the slash, so a
    // plain comparison with "./" would miss it.
    QTest::newRow("escaped-dot-path") << "\".\\/a.png\"" << true;
    QTest::newRow("escaped-relative-path") << "\"images\\/a.png\"" << false;
}

void TestJsActionCode::absoluteUrl()
{
    QFETCH(QString, expression);
    QFETCH(bool, absolute);
    QCOMPARE(isAbsoluteUrlExpression(expression), absolute);
}

QTEST_GUILESS_MAIN(TestJsActionCode)
#include "tst_jsactioncode.moc"

// Conditions as script terms: one term per trigger kind, the comparisons
// and their operand order, joiners, branch heads and action filters, and
// compare values that must not escape their term.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Yields the id of the element's own hotspot, else that of the player's current one, else an empty
// string. The rows for hotspot variables and for undeclared variables splice this text into the
// expected term, so it has to match the generator's output character for character, spaces
// included.
const QString H = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

// root: box (container) holding x; variables of each type and property type.
struct Fixture {
    // Members are initialised in declaration order, so the skin exists before the constructor body
    // adds elements to it.
    SkinSPtr skin = newSkin();
    SkinElementSPtr x;
    std::unique_ptr<JavaScriptSkin> generator;

    // The element tree and all variables are in place before prepared() receives the skin, so the
    // generator starts from a complete one. The nesting matters too: x sits in box so that
    // triggers on the parent have an id to name.
    Fixture()
    {
        const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
        x = add(box, SkinKind::Rectangle, QStringLiteral("x"));
        addVariable(skin, QStringLiteral("count"), 1, QStringLiteral("3"));
        // The last argument decides how the script reads the variable: 0 for room leads to
        // getNodeUserdataPropValue, 1 for open to getHotspotPropValue, and 3 for label to plain
        // getVariableValue. The type before it shapes the compare value: 0 is quoted, 1 is wrapped
        // in Number() and 2 leaves true bare.
        addVariable(skin, QStringLiteral("room"), 0, QString(), 0);
        addVariable(skin, QStringLiteral("open"), 2, QStringLiteral("false"), 1);
        addVariable(skin, QStringLiteral("label"), 0, QString(), 3);
        generator = prepared(skin);
    }
    // Const covers the fixture only. The scope behind the pointer can still be changed, as
    // activeInVrScope() does with isVr.
    JavaScriptSkinBase *scope() const { return generator->mainScope; }
    // The value expression of a compare value, as the scope makes it.
    QString expression(const QString &text, bool allowScript = true) const
    {
        // The result comes back through e: textExpressionCode() works on the object it is handed,
        // and the expression is read from it afterwards.
        JsPlaceholderExpression e(text);
        scope()->textExpressionCode(e, allowScript);
        return e.expression;
    }
};

} // namespace

// All checks compare generated script text with a literal; no script is run. Every test function,
// and every data row, builds its own Fixture, so a changed flag or an added logic block cannot
// reach the next case.
class TestJsConditions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the enum tables are filled before
    // a term is generated.
    void initTestCase() { initEnumTables(); }
    void conditionTerm_data();
    void conditionTerm();
    void placeholderValues();
    void activeInVrScope();
    void ifElseHead_data();
    void ifElseHead();
    void actionFilter();
};

void TestJsConditions::conditionTerm_data()
{
    // Names and types of the columns must agree with the QFETCH lines in conditionTerm(), and
    // their order with the values streamed in the row helper. Qt Test checks this only at run
    // time.
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("term");

    // Keeps the arguments in column order, so a row reads like a condition followed by its term.
    // The term is a QString and not a plain literal because some rows are joined together with H.
    const auto row = [](const char *name, int trigger, int comparison, const char *value, int op, bool last, const char *variable,
                        const QString &term) {
        QTest::newRow(name) << trigger << comparison << QString::fromUtf8(value) << op << last << QString::fromUtf8(variable) << term;
    };
    // The comparison number picks the form of the term. In these rows 0 gives ==, 1 gives !=, 2
    // gives > and 4 gives <, while 6 to 9 become string methods on the left side and 10 a RegExp
    // test.
    row("plain-pan-greater", 7, 2, "90", 0, true, "", "((player.getPanN() > 90))");
    row("plain-number-stays-bare", 8, 0, "-12.5", 0, true, "", "((player.getTilt() == -12.5))");
    row("plain-name-stays-bare", 2, 0, "true", 0, true, "", "((player.getIsFullscreen() == true))");
    // A value that reads as a script name goes out unquoted, so abc is a reference to a script
    // variable here and not the text "abc".
    row("plain-script-name-stays-bare", 24, 1, "abc", 0, true, "", "((player.getIsTour() != abc))");
    // Anything else is a string: the quote cannot end the term.
    row("plain-quote-becomes-escaped-string", 7, 0, "a')", 0, true, "", "((player.getPanN() == \"a\\')\"))");
    // The value begins with a digit but is neither a number nor a name as a whole, so all of it
    // lands in one string literal and the term remains a single comparison.
    row("plain-code-becomes-string", 15, 0, "1); window.hacked=1; (1", 0, true, "", "((player.getViewMode() == \"1); window.hacked=1; (1\"))");
    // The joiner belongs to the term in front of it: op 0 appends " && " and op 1 " || ". The
    // trailing space is part of the expected text.
    row("middle-and-joins", 2, 0, "true", 0, false, "", "((player.getIsFullscreen() == true)) && ");
    row("middle-or-joins", 2, 0, "true", 1, false, "", "((player.getIsFullscreen() == true)) || ");
    // isLast wins over op. The 1 would give " || ", but with no term to follow, the joiner would
    // leave a broken expression.
    row("last-never-joins", 2, 0, "true", 1, true, "", "((player.getIsFullscreen() == true))");
    row("mouse-over-own", 3, 0, "true", 0, true, "", "((me.elementMouseOver['x'] == true))");
    // Mouse states are looked up by element id. Trigger 3 uses the element's own id, x, and
    // trigger 6 that of its container, box.
    row("mouse-down-parent", 6, 0, "true", 0, true, "", "((me.elementMouseDown['box'] == true))");
    row("active", 10, 0, "true", 0, true, "", "((me._x.fhIsActive() == true))");
    row("visited", 13, 0, "true", 0, true, "", "((player.nodeVisited(me._x.fhElementNodeId()) == true))");
    // The ratio is worked out in the script from the current viewer size. A viewer of 1200 by 1000
    // gives 1.2, which is below 1.5, so the term holds.
    row("aspect-ratio", 22, 4, "1.5", 0, true, "", "((player.getViewerSize().width / player.getViewerSize().height < 1.5))");
    // Trigger 29 yields a text, so node3 is quoted although it would pass as a script name. Under
    // trigger 24 above, a name stays bare.
    row("string-node-id", 29, 0, "node3", 0, true, "", "((player.getCurrentNode() == \"node3\"))");
    row("string-not-equal", 23, 1, "example.com", 0, true, "", "((window.location.hostname != \"example.com\"))");
    // The operands change places: the pattern becomes the object and the trigger's text its
    // argument. A node n5 matches, while xn5 does not because of the ^.
    row("regexp-pattern-first", 29, 10, "^n[0-9]", 0, true, "", "(((new RegExp(\"^n[0-9]\")).test(player.getCurrentNode())))");
    // indexOf returns -1 for a text that is not found, so "contains" is != -1 and "does not
    // contain" is == -1. A match at the very start returns 0 and still counts.
    row("contain", 44, 6, "de", 0, true, "", "(((player.getLanguage()).indexOf(\"de\") != -1))");
    row("not-contain", 33, 7, "x", 0, true, "", "(((me.fhTitle).indexOf(\"x\") == -1))");
    row("ends-with", 47, 8, "x", 0, true, "", "(((me.fhDescription).endsWith(\"x\")))");
    row("starts-with", 32, 9, "x", 0, true, "", "(((me.fhTag).startsWith(\"x\")))");
    // Texts order by the script's own string order.
    row("string-ordering-mapped", 29, 2, "n", 0, true, "", "((player.getCurrentNode() > \"n\"))");
    // Text tests on a number compare its text.
    row("plain-text-test-mapped", 7, 6, "9", 0, true, "", "(((String(player.getPanN())).indexOf(\"9\") != -1))");
    row("tags-contain", 14, 6, "kitchen", 0, true, "", "((me.fhUserdata.tags.indexOf(\"kitchen\") != -1))");
    row("tags-not-contain", 14, 7, "kitchen", 0, true, "", "((me.fhUserdata.tags.indexOf(\"kitchen\") == -1))");
    row("tags-equal", 14, 0, "kitchen", 0, true, "", "((me.fhUserdata.tags.indexOf(\"kitchen\") == -1))");
    // nosuch is not declared in the Fixture, so there is no type to go by. The call gets H as a
    // second argument, an empty value is written as '' and the 5 of the next row stays bare.
    row("variable-unknown-empty", 18, 0, "", 0, true, "nosuch", "((player.getVariableValue('nosuch', " + H + ") == ''))");
    row("variable-unknown-value", 18, 0, "5", 0, true, "nosuch", "((player.getVariableValue('nosuch', " + H + ") == 5))");
    // Number() makes the right side numeric. Two texts would be ordered character by character,
    // where "10" comes before "3".
    row("variable-number", 18, 2, "3", 0, true, "count", "((player.getVariableValue('count') > Number(\"3\")))");
    row("variable-text-userdata", 18, 0, "kitchen", 0, true, "room",
        "((player.getNodeUserdataPropValue(me.fhUserdata.nodeid, 'room') == \"kitchen\"))");
    row("variable-boolean-hotspot", 18, 0, "true", 0, true, "open",
        "((player.getHotspotPropValue(player.getCurrentNode(), " + H + ", 'open') == true))");
    // The quote inside the value is escaped in the script, so a"b arrives there as "a\"b". The
    // further backslashes belong to the C++ literal.
    row("variable-text-plain", 18, 9, "a\"b", 0, true, "label", "(((player.getVariableValue('label')).startsWith(\"a\\\"b\")))");
    // Count differs from the declared count in case alone, yet gets the form of an unknown
    // variable: H is passed along and 1 is bare instead of Number("1").
    row("variable-names-are-case-sensitive", 18, 0, "1", 0, true, "Count", "((player.getVariableValue('Count', " + H + ") == 1))");
}

void TestJsConditions::conditionTerm()
{
    QFETCH(int, trigger);
    QFETCH(int, comparison);
    QFETCH(QString, value);
    QFETCH(int, op);
    QFETCH(bool, isLast);
    QFETCH(QString, variable);
    QFETCH(QString, term);
    Fixture f;
    // The braces fill the condition in the order trigger, comparison, value, joiner, variable.
    // placeholderValues() adds a sixth entry, the placeholder to be tested.
    const auto condition = makeCondition({trigger, comparison, value, op, variable});
    QCOMPARE(f.scope()->conditionTerm(condition, f.x, isLast), term);
}

void TestJsConditions::placeholderValues()
{
    Fixture f;
    // A compare value with a placeholder is the value expression, not the raw text.
    const QString hdg = f.expression(QStringLiteral("$(ap)"));
    // Ties the helper's result to a known player call before it is reused in an expected term.
    // Without this, an expression that came out wrong on both sides would still compare equal.
    QVERIFY(hdg.contains(QStringLiteral("player.getPanN()")));
    // The pan expression stands unquoted on the right of ==, so the script compares two live
    // values, the field of view and the pan.
    QCOMPARE(f.scope()->conditionTerm(makeCondition({9, 0, QStringLiteral("$(ap)")}), f.x, true),
             QStringLiteral("((player.getFov() == ") + hdg + QStringLiteral("))"));
    // A numeric placeholder compares as a number, any other as a text.
    const QString heading = f.expression(QStringLiteral("$(hdg)"), false);
    // With trigger 30 the placeholder is the left side, and its expression is made with
    // allowScript off. $(hdg) is numeric, so 45 is written bare.
    QCOMPARE(f.scope()->conditionTerm(makeCondition({30, 3, QStringLiteral("45"), 0, {}, QStringLiteral("$(hdg)")}), f.x, true),
             QStringLiteral("((") + heading + QStringLiteral(" >= 45))"));
    const QString node = f.expression(QStringLiteral("$(node)"), false);
    // $(node) is a text, so n2 is quoted here although it would pass as a script name.
    QCOMPARE(f.scope()->conditionTerm(makeCondition({30, 0, QStringLiteral("n2"), 0, {}, QStringLiteral("$(node)")}), f.x, true),
             QStringLiteral("((") + node + QStringLiteral(" == \"n2\"))"));
    // A "javascript:" compare value is its code.
    QCOMPARE(f.scope()->conditionTerm(makeCondition({29, 0, QStringLiteral("javascript: window.start ")}), f.x, true),
             QStringLiteral("((player.getCurrentNode() == window.start))"));
}

void TestJsConditions::activeInVrScope()
{
    Fixture f;
    // isVr is read when the expression is made, so switching it on one and the same scope changes
    // the path to fhIsActive(): through userData in VR, directly on the element otherwise.
    f.scope()->isVr = true;
    QCOMPARE(f.scope()->triggerExpression(f.x, 10), QStringLiteral("me._x.userData.fhIsActive()"));
    f.scope()->isVr = false;
    QCOMPARE(f.scope()->triggerExpression(f.x, 10), QStringLiteral("me._x.fhIsActive()"));
    // Without an element (a variable's block) nothing is active or visited.
    QCOMPARE(f.scope()->triggerExpression(SkinElementSPtr(), 10), QStringLiteral("false"));
    QCOMPARE(f.scope()->triggerExpression(SkinElementSPtr(), 13), QStringLiteral("false"));
    // An unknown trigger gives an empty string. That differs from the missing element above, which
    // gives the word false and so still forms a usable term.
    QCOMPARE(f.scope()->triggerExpression(f.x, 99), QString());
}

void TestJsConditions::ifElseHead_data()
{
    QTest::addColumn<bool>("elseIf");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<QStringList>("lines");
    // The head ends with the closing parenthesis. The opening brace is not part of it and has to
    // come from the code that uses the head.
    QTest::newRow("and-joined-if") << false << 2
                                   << QStringList{"if (", "\t((player.getIsFullscreen() == true)) && ", "\t((player.getViewMode() == 1))", ")"};
    QTest::newRow("else-if") << true << 1 << QStringList{"else if (", "\t((player.getIsFullscreen() == true))", ")"};
    // a && b || c: joined left to right, the script's precedence decides.
    QTest::newRow("and-or-without-extra-parentheses")
        << false << 3
        << QStringList{"if (", "\t((player.getIsFullscreen() == true)) && ", "\t((player.getViewMode() == 1)) || ", "\t((player.getFov() > 80))", ")"};
    // An empty pair of parentheses would be a syntax error in the script, so false is written as
    // the condition.
    QTest::newRow("no-conditions-never-holds") << false << 0 << QStringList{"if (", "\tfalse", ")"};
}

void TestJsConditions::ifElseHead()
{
    QFETCH(bool, elseIf);
    QFETCH(int, conditions);
    QFETCH(QStringList, lines);
    Fixture f;
    const SkinElementLogicBlockSPtr block = addLogicBlock(f.x, SkinLogicProperty::Visible);
    // A row uses the first entries of this list, as many as it asks for. An entry's third number
    // joins it to its successor: the 1 of the second entry gives || when three are used and is
    // dropped when only two are, because the second is then the last.
    const Cond all[] = {{2, 0, QStringLiteral("true"), conditions == 3 ? 0 : 0}, {15, 0, QStringLiteral("1"), 1}, {9, 2, QStringLiteral("80")}};
    // Starts without conditions, so the loop below adds exactly the number in the row, zero
    // included.
    const SkinElementLogicExpressionSPtr expression = addExpression(block, QStringLiteral("true"), {});
    for (int i = 0; i < conditions; ++i)
        expression->appendCondition(makeCondition(all[i]));
    // A line already in the list shows that ifElseCode() appends to it and does not replace it.
    QStringList result{QStringLiteral("before")};
    f.scope()->ifElseCode(result, expression, f.x, elseIf);
    QCOMPARE(result, QStringList{QStringLiteral("before")} + lines);
}

void TestJsConditions::actionFilter()
{
    Fixture f;
    auto action = SkinElementActionSPtr::create(f.x);
    const QStringList code{QStringLiteral("a();"), QStringLiteral("b();")};
    // Without filter groups the code comes back as it was, with no if around it.
    QCOMPARE(f.scope()->actionFilterCode(action, code), code);

    // Each call adds one group to the action. Conditions within a group follow their own joiners,
    // while the groups are joined by ||.
    auto group = [&](std::initializer_list<Cond> conditions) {
        auto e = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, f.x);
        for (const Cond &c : conditions)
            e->appendCondition(makeCondition(c));
        action->filterExpressions << e;
    };
    group({{2, 0, QStringLiteral("true"), 0}, {15, 0, QStringLiteral("1"), 1}});
    group({{3, 0, QStringLiteral("true")}});
    // The action runs in fullscreen with view mode 1, or whenever the mouse is over x. The second
    // condition's own || is dropped because it ends its group; the || between the groups is a line
    // of its own.
    QCOMPARE(f.scope()->actionFilterCode(action, code),
             (QStringList{"if (", "\t(", "\t\t((player.getIsFullscreen() == true)) && ", "\t\t((player.getViewMode() == 1))", "\t)", "||", "\t(",
                          "\t\t((me.elementMouseOver['x'] == true))", "\t)", ") {", "\ta();", "\tb();", "}"}));
}

QTEST_GUILESS_MAIN(TestJsConditions)
#include "tst_jsconditions.moc"

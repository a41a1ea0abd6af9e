// Skin variables and modifiers: declarations with the player, the logic
// blocks that set variables, the registry of variables read by conditions,
// and the timer lines that tie transforms to live player values.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "fhtext.h"
#include "jscodesections.h"
#include "skin.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Script expression naming the hotspot a property is written to: the one held by the element, else
// the player's current one, else an empty id. It is spliced into an expected line that is compared
// character by character, so its spacing counts as well.
const QString H = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

// Builds a modifier from the raw source and target numbers and appends it to the element. The
// order of calls is the order of the list, which modifiers() relies on when it checks the order of
// the transform parts.
SkinElementModifierSPtr addModifier(const SkinElementSPtr &element, int source, int target, float factor, float offset)
{
    auto modifier = SkinElementModifierSPtr::create(element);
    modifier->modifierSource = source;
    modifier->modifierType = target;
    modifier->factor = factor;
    modifier->offset = offset;
    element->modifiers << modifier;
    return modifier;
}

} // namespace

// Each test builds a small skin in memory, takes a generator from prepared() and either runs one
// stage or generates the whole script. The resulting lines are compared as text and no script is
// executed, so a change in tabs, spaces or quotes in the generator fails here just as a change in
// logic does.
class TestJsSkinVariables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnumTables(); }
    void declaration_data();
    void declaration();
    void registry();
    void registryKeepsIdsOverGenerations();
    void absoluteBlock();
    void additiveBlock_data();
    void additiveBlock();
    void blockBelongsToItsScope();
    void modifiers_data();
    void modifiers();
};

void TestJsSkinVariables::declaration_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<bool>("exposed");
    QTest::addColumn<QString>("configured"); // "-" when the configuration has no entry
    QTest::addColumn<QString>("line");
    QTest::newRow("number") << 1 << "3" << 3 << false << "-" << "player.addVariable('v', 1, 3, { ignoreInState: 0  });";
    // The line break in the value has to come out as the two characters \n, because a raw one
    // would end the quoted script literal in the middle.
    QTest::newRow("text-escaped") << 0 << "a\"b\\c\nd'" << 3 << false << "-"
                                  << "player.addVariable('v', 0, \"a\\\"b\\\\c\\nd\\'\", { ignoreInState: 0  });";
    // Percent signs followed by digits are also the placeholders of QString::arg. A value put in
    // before the other arguments would have its own markers replaced; this row shows that they
    // survive.
    QTest::newRow("text-markers-stay") << 0 << "50%1 %2" << 3 << false << "-" << "player.addVariable('v', 0, \"50%1 %2\", { ignoreInState: 0  });";
    // Without the fallback the argument would be missing between two commas and the whole script
    // would not parse.
    QTest::newRow("empty-number-is-0") << 1 << "" << 3 << false << "-" << "player.addVariable('v', 1, 0, { ignoreInState: 0  });";
    QTest::newRow("empty-boolean-is-false") << 2 << "" << 3 << false << "-" << "player.addVariable('v', 2, false, { ignoreInState: 0  });";
    QTest::newRow("exposed-ignored-in-state") << 2 << "true" << 3 << true << "-" << "player.addVariable('v', 2, true, { ignoreInState: 1  });";
    // Property type 0 adds a customProperty object, which repeats the default value, so the same
    // literal appears twice in the line. The rows with type 3 have no such object.
    QTest::newRow("custom-property") << 0 << "x" << 0 << false << "-"
                                     << "player.addVariable('v', 0, \"x\", { ignoreInState: 0 , customProperty: { variableType: 0, propertyType: 0, defaultValue: \"x\" } });";
    QTest::newRow("configuration-replaces") << 1 << "3" << 3 << false << "7" << "player.addVariable('v', 1, 7, { ignoreInState: 0  });";
    // An empty configured text still counts as an entry and replaces "abc". That is why the column
    // needs "-" to mean that there is no entry.
    QTest::newRow("configuration-empty-text") << 0 << "abc" << 3 << false << "" << "player.addVariable('v', 0, \"\", { ignoreInState: 0  });";
    // A number that is none cannot run as code.
    QTest::newRow("configured-code-becomes-string") << 1 << "3" << 3 << false << "1);alert(1"
                                                    << "player.addVariable('v', 1, \"1);alert(1\", { ignoreInState: 0  });";
}

void TestJsSkinVariables::declaration()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(int, propertyType);
    QFETCH(bool, exposed);
    QFETCH(QString, configured);
    QFETCH(QString, line);
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("v"), type, value, propertyType)->expose = exposed;
    auto generator = prepared(skin);
    if (configured != QLatin1String("-"))
        generator->skinConfiguration.insert(QStringLiteral("v"), configured);
    // The second call must not add to the first: one variable has to leave exactly one line,
    // however often the declarations are written.
    generator->variableDeclarations();
    generator->variableDeclarations();
    QCOMPARE(generator->declarationLines, QStringList{line});
}

// Pins which variables get a number and in what order. Numbers start at 100 and are given level by
// level: v2 from a and v3 from b, then v1 from the nested inner, and last v4 from a variable's own
// block. The repeated v2 gets one number, the undeclared name gets none.
void TestJsSkinVariables::registry()
{
    const SkinSPtr skin = newSkin();
    for (const char *name : {"v1", "v2", "v3", "v4", "v5"})
        addVariable(skin, QString::fromLatin1(name), 1, QStringLiteral("0"));
    // Adds one visibility block with an expression per name. The leading 18 marks a condition that
    // reads a variable, and the last field holds the variable's name.
    const auto watch = [](const SkinElementSPtr &e, std::initializer_list<const char *> names) {
        const SkinElementLogicBlockSPtr block = addLogicBlock(e, SkinLogicProperty::Visible);
        for (const char *n : names)
            addExpression(block, QStringLiteral("true"), {{18, 0, QStringLiteral("1"), 0, QString::fromLatin1(n)}});
    };
    watch(skin->root, {"v5"}); // the root's own conditions are not looked at
    const SkinElementSPtr a = add(skin->root, SkinKind::Container, QStringLiteral("a"));
    watch(a, {"v2", "v2", "nosuch"});
    watch(add(a, SkinKind::Rectangle, QStringLiteral("inner")), {"v1"});
    watch(add(skin->root, SkinKind::Rectangle, QStringLiteral("b")), {"v3"});
    // Index 3 is v4, whose block reads v4 itself. The second condition, of type 2, reads no
    // variable and so takes no number.
    const SkinElementLogicBlockSPtr own = addVariableBlock(skin->variables.at(3));
    addExpression(own, QStringLiteral("1"), {{18, 0, QStringLiteral("1"), 0, QStringLiteral("v4")}, {2, 0, QStringLiteral("true")}});
    auto generator = prepared(skin);
    generator->collectVariableTriggers();
    const QMap<int, QString> expected{{100, "v2"}, {101, "v3"}, {102, "v1"}, {103, "v4"}};
    QCOMPARE(generator->variableTriggers, expected);

    const SkinSPtr plain = newSkin();
    add(plain->root, SkinKind::Rectangle, QStringLiteral("r"));
    auto empty = prepared(plain);
    empty->collectVariableTriggers();
    QVERIFY(empty->variableTriggers.isEmpty());
}

// Numbers must stay put when the same generator runs again. "late" is declared first but first
// read after the initial run, so it gets 101 and "early" keeps 100.
void TestJsSkinVariables::registryKeepsIdsOverGenerations()
{
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("late"), 1, QStringLiteral("0"));
    addVariable(skin, QStringLiteral("early"), 1, QStringLiteral("0"));
    const SkinElementSPtr r = add(skin->root, SkinKind::Rectangle, QStringLiteral("r"));
    const SkinElementLogicBlockSPtr block = addLogicBlock(r, SkinLogicProperty::Visible);
    addExpression(block, QStringLiteral("true"), {{18, 0, QStringLiteral("1"), 0, QStringLiteral("early")}});
    auto generator = prepared(skin);
    generator->generate();
    // The extra parentheses keep the preprocessor from splitting the map at its commas into
    // further macro arguments.
    QCOMPARE(generator->variableTriggers, (QMap<int, QString>{{100, "early"}}));
    addExpression(block, QStringLiteral("false"), {{18, 0, QStringLiteral("1"), 0, QStringLiteral("late")}});
    generator->generate();
    QCOMPARE(generator->variableTriggers, (QMap<int, QString>{{100, "early"}, {101, "late"}}));
}

// An absolute block is one if/else chain in which the first true expression wins. Its index
// becomes the new state, and -1 stands for no match. Index 0 writes 1, index 1 writes 2, and no
// match writes the variable's own value 4. As the stored state also starts at -1, a first run
// without a match sets nothing.
void TestJsSkinVariables::absoluteBlock()
{
    const SkinSPtr skin = newSkin();
    SkinVariable *n = addVariable(skin, QStringLiteral("n"), 1, QStringLiteral("4"));
    addVariable(skin, QStringLiteral("w"), 2, QStringLiteral("false"));
    const SkinElementLogicBlockSPtr block = addVariableBlock(n);
    addExpression(block, QStringLiteral("1"), {{2, 0, QStringLiteral("true")}});
    addExpression(block, QStringLiteral("2"), {{18, 0, QStringLiteral("true"), 0, QStringLiteral("w")}});
    auto generator = prepared(skin);
    generator->collectVariableTriggers();
    JavaScriptSkinBase *scope = generator->mainScope;
    scope->variablesCode();
    QCOMPARE(scope->sections.value(JsSection::Init),
             (QStringList{"me._variable_n = {};", "me._variable_n.fhCurrentLogicState = -1;", "me._variable_n.logicBlock = function() {",
                          "\tvar newLogicState_n;", "\tif (", "\t\t((player.getIsFullscreen() == true))", "\t)", "\t{", "\t\tnewLogicState_n = 0;", "\t}",
                          "\telse if (", "\t\t((player.getVariableValue('w') == true))", "\t)", "\t{", "\t\tnewLogicState_n = 1;", "\t}",
                          "\telse {", "\t\tnewLogicState_n = -1;", "\t}",
                          "\tif (me._variable_n.fhCurrentLogicState != newLogicState_n) {",
                          "\t\tme._variable_n.fhCurrentLogicState = newLogicState_n;",
                          "\t\tif (me._variable_n.fhCurrentLogicState == 0) {", "\t\t\tplayer.setVariableValue('n', 1);", "\t\t}",
                          "\t\telse if (me._variable_n.fhCurrentLogicState == 1) {", "\t\t\tplayer.setVariableValue('n', 2);", "\t\t}",
                          "\t\telse {", "\t\t\tplayer.setVariableValue('n', 4);", "\t\t}", "\t}", "}"}));
    // Each event it depends on calls it once.
    for (const char *event : {"fullscreenenter", "fullscreenexit", "configloaded", "changenode", "varchanged_w"})
        QCOMPARE(scope->sections.value(QLatin1StringView(event)), QStringList{"me._variable_n.logicBlock();"});
}

void TestJsSkinVariables::additiveBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("propertyType");
    QTest::addColumn<QStringList>("update");
    // Takes the expression's index. The update lines are written here without the indentation of
    // the enclosing function body; additiveBlock() adds that before it compares.
    const QString head = QStringLiteral("\tif (me._variable_v.fhConditionsTrue.includes(%1)) {");
    // With both conditions true, delta grows from '' to a'bc and the variable becomes xa'bc. With
    // none true it falls back to x.
    QTest::newRow("text-concatenates") << 0 << 3
                                       << QStringList{head.arg(0), "\t\tdelta += 'a\\'b';", "\t}", head.arg(1), "\t\tdelta += 'c';", "\t}",
                                                      "\tplayer.setVariableValue('v', 'x' + delta);"};
    QTest::newRow("number-sums") << 1 << 3
                                 << QStringList{head.arg(0), "\t\tdelta += \"a\\'b\";", "\t}", head.arg(1), "\t\tdelta += c;", "\t}",
                                                "\tplayer.setVariableValue('v', x + delta);"};
    // Booleans cannot be summed, so the conditions are still tracked but their bodies stay empty
    // and no setter follows.
    QTest::newRow("boolean-writes-nothing") << 2 << 3 << QStringList{head.arg(0), "\t}", head.arg(1), "\t}"};
    // For property type 1 the result goes to the hotspot's property instead of the variable, and
    // the sum starts from the property's default value as read from the player, not from a literal
    // 'x'.
    QTest::newRow("hotspot-property-text") << 0 << 1
                                           << QStringList{head.arg(0), "\t\tdelta += 'a\\'b';", "\t}", head.arg(1), "\t\tdelta += 'c';", "\t}",
                                                          "\tplayer.setHotspotPropValue(player.getCurrentNode(), " + H
                                                              + ", 'v', player.getCustomPropertyDefaultValue('v') + delta);"};
    // Without a delta to add there is no final setter.
    QTest::newRow("hotspot-property-boolean-writes-nothing") << 2 << 1 << QStringList{head.arg(0), "\t}", head.arg(1), "\t}"};
}

// Unlike the absolute block, all expressions that are true count together, so the state is a list
// of indices. The init lines are checked piece by piece, which leaves the text of the conditions
// themselves out of the comparison.
void TestJsSkinVariables::additiveBlock()
{
    QFETCH(int, type);
    QFETCH(int, propertyType);
    QFETCH(QStringList, update);
    const SkinSPtr skin = newSkin();
    SkinVariable *v = addVariable(skin, QStringLiteral("v"), type, QStringLiteral("x"), propertyType);
    const SkinElementLogicBlockSPtr block = addVariableBlock(v, true);
    addExpression(block, QStringLiteral("a'b"), {{2, 0, QStringLiteral("true")}});
    addExpression(block, QStringLiteral("c"), {{15, 0, QStringLiteral("1")}});
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->mainScope;
    // Blocks of property type 1 belong to a hotspot scope. Switching the kind on the main scope by
    // hand gets their code without a hotspot template in the skin.
    scope->scopeKind = propertyType == 1 ? 1 : 0;
    scope->variablesCode();
    const QStringList init = scope->sections.value(JsSection::Init);
    // The starting state differs by scope: -100 for a hotspot property, -1 otherwise.
    QCOMPARE(init.mid(0, 3), (QStringList{"me._variable_v = {};", QStringLiteral("me._variable_v.fhCurrentLogicState = -%1;").arg(propertyType == 1 ? 100 : 1),
                                          "me._variable_v.logicBlock = function() {"}));
    QCOMPARE(init.at(3), QStringLiteral("\tvar newConditionsTrue_v = [];"));
    // The start value decides what += does in the script: an empty text makes it concatenate, 0
    // makes it add.
    const QString delta = type == 0 ? QStringLiteral("\tvar delta = '';") : type == 1 ? QStringLiteral("\tvar delta = 0;") : QString();
    QCOMPARE(init.contains(delta), !delta.isEmpty());
    // The count matches whole lines, so the later line that begins with the same "if (" and goes
    // on with JSON.stringify is not included.
    QCOMPARE(init.count(QStringLiteral("\tif (")), 2); // every expression tested on its own
    // Arrays in script compare by identity, and the new list is a fresh array on each run.
    // Comparing their JSON text makes the update run only when the set of true conditions has
    // changed.
    const qsizetype change = init.indexOf(QStringLiteral("\tif (JSON.stringify(me._variable_v.fhConditionsTrue) != JSON.stringify(newConditionsTrue_v)) {"));
    QVERIFY(change > 0);
    QCOMPARE(init.at(change + 1), QStringLiteral("\t\tme._variable_v.fhConditionsTrue = newConditionsTrue_v;"));
    QCOMPARE(init.mid(change + 2, update.size()), indentLines(update, 1));
    // Taking everything that is left proves that nothing follows the expected update except the
    // two closing braces, which matters for the rows that expect no setter.
    QCOMPARE(init.mid(change + 2 + update.size()), (QStringList{"\t}", "}"}));
}

// Checks in a complete script where each block lands: property type 1 inside the hotspot
// template's class, types 3 and 0 in the main part.
void TestJsSkinVariables::blockBelongsToItsScope()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    for (const auto &[name, property] : {std::pair{"onhotspot", 1}, std::pair{"plain", 3}, std::pair{"node", 0}}) {
        const SkinElementLogicBlockSPtr block = addVariableBlock(addVariable(skin, QString::fromLatin1(name), 1, QStringLiteral("0"), property));
        addExpression(block, QStringLiteral("1"), {{2, 0, QStringLiteral("true")}});
    }
    addVariable(skin, QStringLiteral("unused"), 1, QStringLiteral("0"));
    const QStringList lines = script(skin);
    // Positions of lines by their text, whatever their indentation.
    const auto at = [&](const QString &text) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).trimmed() == text)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype hotspotClass = at(QStringLiteral("function SkinHotspotClass_ht(parentScope,hotspot) {"));
    const qsizetype addSkin = at(QStringLiteral("this.addSkin=function() {"));
    // The template classes follow the addSkin body.
    QVERIFY(addSkin > 0 && hotspotClass > addSkin);
    // Tells the scope by position alone: past the head of the hotspot class means hotspot, before
    // it means main. This holds because the skin has a single template and the check above has
    // fixed the order of the two parts.
    const auto where = [&](const QString &line) {
        const qsizetype i = at(line);
        return i < 0 ? QStringLiteral("nowhere") : i > hotspotClass ? QStringLiteral("hotspot") : QStringLiteral("main");
    };
    QCOMPARE(where(QStringLiteral("me._variable_onhotspot.fhCurrentLogicState = -100;")), QStringLiteral("hotspot"));
    QCOMPARE(where(QStringLiteral("me._variable_plain.fhCurrentLogicState = -1;")), QStringLiteral("main"));
    QCOMPARE(where(QStringLiteral("me._variable_node.fhCurrentLogicState = -1;")), QStringLiteral("main"));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("me._variable_unused")));
    // Nothing here sets expose on the variable, unlike in declaration(), and the line is expected
    // with ignoreInState 1.
    QVERIFY(at(QStringLiteral("player.addVariable('plain', 1, 0, { ignoreInState: 1  });")) > 0);
}

void TestJsSkinVariables::modifiers_data()
{
    QTest::addColumn<QString>("modifiers"); // "source:target:factor:offset" separated by ";"
    QTest::addColumn<QStringList>("lines");
    // The transform is collected in hs, starting with the element's own parameter if it has one,
    // so the modifier parts are appended to it and do not replace it.
    const QStringList head{"var hs='';", "if (me._needle.fhParameter) {", "\ths+=parameterToTransform(me._needle.fhParameter) + ' ';", "}"};
    const QString tail = QStringLiteral("me._needle.style.transform=hs;");
    // The sign is turned outside the sum, so factor and offset are both negated: at a pan of 30
    // the element turns by -30 degrees.
    QTest::newRow("pan-rotates-against") << "1:1:1:0" << head + QStringList{"hs+='rotate(' + (-1.0*(1 * player.getPanN() + 0)) + 'deg) ';", tail};
    // A negative offset stays behind the plus sign, which is valid script: a mouse x of 50 gives 2
    // * 50 + -10, so 90px.
    QTest::newRow("mouse-moves-negative-offset-after-plus")
        << "9:5:2:-10" << head + QStringList{"hs+='translate(' + (2 * player.mouse.x + -10) + 'px,0px) ';", tail};
    // Transforms in a list do not commute in general, so the parts must keep the order of the
    // modifiers. The row also shows that the float factor is printed as 0.1, without the digits of
    // its binary rounding, and that the cosine takes the offset inside.
    QTest::newRow("list-order-kept") << "10:6:1:0;3:2:0.1:0.5"
                                     << head + QStringList{"hs+='translate(0px,' + (1 * player.mouse.y + 0) + 'px) ';",
                                                           "hs+='scale(' + (Math.cos(0.1*player.getPan()*Math.PI/180.0 + 0.5)) + ') ';", tail};
    // Here factor and offset apply to the finished 1/tan value: at a field of view of 90 degrees
    // the tangent is 1 and the scale is 1.5.
    QTest::newRow("tangents-offset-outside") << "8:4:1.5:0" << head + QStringList{"hs+='scale(1.0,' + (1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*1.5 + 0) + ') ';", tail};
    // When no modifier yields a part, the head and the final assignment must be left out too, so
    // that the timer does not overwrite the transform with an empty one.
    QTest::newRow("none-gives-nothing") << "0:1:1:0;1:0:1:0;12:1:1:0" << QStringList{};
}

void TestJsSkinVariables::modifiers()
{
    QFETCH(QString, modifiers);
    QFETCH(QStringList, lines);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr needle = add(skin->root, SkinKind::Rectangle, QStringLiteral("needle"));
    for (const QString &m : modifiers.split(QLatin1Char(';'))) {
        const QStringList p = m.split(QLatin1Char(':'));
        addModifier(needle, p.at(0).toInt(), p.at(1).toInt(), p.at(2).toFloat(), p.at(3).toFloat());
    }
    auto generator = prepared(skin);
    generator->mainScope->modifierCode(needle);
    QCOMPARE(generator->mainScope->sections.value(JsSection::Timer), lines);
}

QTEST_GUILESS_MAIN(TestJsSkinVariables)
#include "tst_jsskinvariables.moc"

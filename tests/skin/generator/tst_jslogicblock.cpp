// Element logic blocks: the function skeleton in absolute and additive
// mode, the combined CSS transition text, where the calls are registered
// and the start values of the logic states.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jscodesections.h"
#include "skin.h"
#include "skinelementlogicblock.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Gives the term ((player.getIsFullscreen() == true)). Where it is used it is the sole condition
// of its expression, so no joiner shows up in the expected lines.
const Cond fullscreen{2, 0, QStringLiteral("true")};
const Cond viewMode{15, 0, QStringLiteral("1")};

// The lines of the scope's "_init" section from the block's function head
// to its first call.
QStringList functionLines(JavaScriptSkinBase *scope, const QString &head)
{
    const QStringList init = scope->sections.value(JsSection::Init);
    // Looks for an entry equal to the whole line, so the head must include the assignment and the
    // opening brace.
    const qsizetype from = init.indexOf(head);
    // A missing function gives an empty list, which then shows up as a plain mismatch in the
    // caller's comparison.
    if (from < 0)
        return {};
    // Takes everything up to the end of the section. With a single block, the comparison therefore
    // also fails on a stray line after the call.
    return init.mid(from);
}

// Blocks described as "property:enabled:time:timing:delay" separated by ";".
void addBlocks(const SkinElementSPtr &element, const QString &blocks)
{
    for (const QString &b : blocks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // For example "5:1:200:2:50" is property 5, enabled, 200 ms, timing function 2 and a delay
        // of 50 ms. Only the property is required: "0:0" falls back to 1000 ms, timing 0 and no
        // delay.
        const QStringList p = b.split(QLatin1Char(':'));
        const SkinElementLogicBlockSPtr block = addLogicBlock(element, p.at(0).toInt());
        block->transitionEnabled = p.value(1) == QLatin1String("1");
        block->transitionTime = p.value(2, QStringLiteral("1000")).toInt();
        block->transitionTimingFunction = p.value(3, QStringLiteral("0")).toInt();
        block->transitionDelay = p.value(4, QStringLiteral("0")).toInt();
        // A block without an expression gives no code, so each one gets a simple expression to
        // make its transition line appear.
        addExpression(block, QStringLiteral("0"), {fullscreen});
    }
}

// "section=count" of every section holding block calls, the emitter's
// prefixed with "el:", without the start-up sections.
QStringList callSections(JavaScriptSkinBase *scope, JsSkinElement *emitter)
{
    QStringList found;
    const auto count = [&](const JsCodeSections &sections, const QString &prefix) {
        for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
            // A block is called from both start-up sections whatever its trigger is, so counting
            // them would tell nothing about the trigger. registration() checks these two on their
            // own.
            if (it.key() == JsSection::Init || it.key() == JsSection::LateInit)
                continue;
            // Counts lines, not calls: a line that calls two blocks counts once.
            const qsizetype n = std::count_if(it.value().cbegin(), it.value().cend(),
                                              [](const QString &line) { return line.contains(QStringLiteral("logicBlock_")); });
            if (n > 0)
                found << prefix + it.key() + QLatin1Char('=') + QString::number(n);
        }
    };
    count(scope->sections, QString());
    count(emitter->sections, QStringLiteral("el:"));
    // Sorted so that the result does not depend on which of the two maps was read first. Expected
    // lists must be in the same order, with "changenode=1" before "el:c_timer=1".
    found.sort();
    return found;
}

} // namespace

// The tests build a skin with logic blocks, hand it to prepared(), let elementLogicCode() write
// the script, and read the lines back from the code sections of the scope or of the element's
// emitter. Properties are set on elements and blocks before prepared() is called. Only stateInit()
// skips the block code and asks logicStateInitCode() directly.
class TestJsLogicBlock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnumTables(); }
    void absoluteSkeleton();
    void additiveSkeleton();
    void blocksWithoutEffectGiveNoCode();
    void transitionText_data();
    void transitionText();
    void transitionTarget_data();
    void transitionTarget();
    void registration_data();
    void registration();
    void stateInit_data();
    void stateInit();
};

void TestJsLogicBlock::absoluteSkeleton()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = add(skin->root, SkinKind::Rectangle, QStringLiteral("x"));
    const SkinElementLogicBlockSPtr block = addLogicBlock(x, SkinLogicProperty::Alpha);
    // The order of adding gives the state numbers: this expression is 0, the next two are 1 and 2,
    // and -1 means that none holds.
    addExpression(block, QStringLiteral("0"), {fullscreen});
    addExpression(block, QStringLiteral("0.5"), {viewMode});
    addExpression(block, QStringLiteral("0.25"), {{9, 2, QStringLiteral("80")}});
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->mainScope;
    scope->elementLogicCode(x);
    // The function first finds a state number and then touches the styles only if it differs from
    // the stored one. With fullscreen off, view mode 1 and a field of view of 90, the chain stops
    // at 1 and never tests the third condition, so the opacity becomes 0.5. Opacity 0 also hides
    // the element, while other values restore the visibility kept in fhVisible.
    const QStringList expected{
        "me._x.logicBlock_alpha = function() {",
        "\tvar newLogicStateAlpha;",
        "\tif (", "\t\t((player.getIsFullscreen() == true))", "\t)", "\t{", "\t\tnewLogicStateAlpha = 0;", "\t}",
        "\telse if (", "\t\t((player.getViewMode() == 1))", "\t)", "\t{", "\t\tnewLogicStateAlpha = 1;", "\t}",
        "\telse if (", "\t\t((player.getFov() > 80))", "\t)", "\t{", "\t\tnewLogicStateAlpha = 2;", "\t}",
        "\telse {", "\t\tnewLogicStateAlpha = -1;", "\t}",
        "\tif (me._x.fhCurrentLogicStateAlpha != newLogicStateAlpha) {",
        "\t\tme._x.fhCurrentLogicStateAlpha = newLogicStateAlpha;",
        "\t\tme._x.style.transition='opacity 0s';",
        "\t\tif (me._x.fhCurrentLogicStateAlpha == 0) {",
        "\t\t\tme._x.style.visibility=\"hidden\";",
        "\t\t\tme._x.style.opacity=0;",
        "\t\t}",
        "\t\telse if (me._x.fhCurrentLogicStateAlpha == 1) {",
        "\t\t\tme._x.style.visibility=me._x.fhVisible?'inherit':'hidden';",
        "\t\t\tme._x.style.opacity=0.5;",
        "\t\t}",
        "\t\telse if (me._x.fhCurrentLogicStateAlpha == 2) {",
        "\t\t\tme._x.style.visibility=me._x.fhVisible?'inherit':'hidden';",
        "\t\t\tme._x.style.opacity=0.25;",
        "\t\t}",
        "\t\telse {",
        "\t\t\tme._x.style.visibility=me._x.fhVisible?'inherit':'hidden';",
        "\t\t\tme._x.style.opacity=1;",
        "\t\t}",
        "\t}",
        "}",
        "me._x.logicBlock_alpha();",
    };
    QCOMPARE(functionLines(scope, expected.first()), expected);
    // The late call is the only line in its section; the function itself is defined just once, in
    // the init section.
    QCOMPARE(scope->sections.value(JsSection::LateInit), QStringList{"me._x.logicBlock_alpha();"});
}

void TestJsLogicBlock::additiveSkeleton()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr y = add(skin->root, SkinKind::Rectangle, QStringLiteral("y"));
    // The element's own place is the base that the offsets are added to, so 10 and 20 reappear in
    // the last two style lines.
    y->x = 10;
    y->y = 20;
    // The last argument makes the block additive: all expressions that hold count together,
    // instead of only the first one.
    const SkinElementLogicBlockSPtr block = addLogicBlock(y, SkinLogicProperty::Position, true);
    block->transitionEnabled = true;
    block->transitionTime = 500;
    block->transitionTimingFunction = 1;
    addExpression(block, QStringLiteral("5/-"), {fullscreen});
    addExpression(block, QStringLiteral("-4.5/7"), {viewMode});
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->mainScope;
    scope->elementLogicCode(y);
    // Plain ifs collect the numbers of all expressions that hold. The lists are compared as JSON
    // text because != on two arrays compares identity and would always differ. The offsets start
    // from zero on each call, so they do not pile up. If only the view mode condition holds, they
    // are -4.5 and 7, which puts the element at left 5.5px and top 27px.
    const QStringList expected{
        "me._y.logicBlock_position = function() {",
        "\tvar newConditionsTruePosition = [];",
        "\tvar deltaX = 0;",
        "\tvar deltaY = 0;",
        "\tif (", "\t\t((player.getIsFullscreen() == true))", "\t)", "\t{", "\t\tnewConditionsTruePosition.push(0);", "\t}",
        "\tif (", "\t\t((player.getViewMode() == 1))", "\t)", "\t{", "\t\tnewConditionsTruePosition.push(1);", "\t}",
        "\tif (JSON.stringify(me._y.fhConditionsTruePosition) != JSON.stringify(newConditionsTruePosition)) {",
        "\t\tme._y.fhConditionsTruePosition = newConditionsTruePosition;",
        "\t\tme._y.style.transition='left 500ms linear 0ms, top 500ms linear 0ms';",
        "\t\tif (me._y.fhConditionsTruePosition.includes(0)) {",
        "\t\t\tdeltaX += 5;",
        "\t\t\tdeltaY += 20;",
        "\t\t}",
        "\t\tif (me._y.fhConditionsTruePosition.includes(1)) {",
        "\t\t\tdeltaX += -4.5;",
        "\t\t\tdeltaY += 7;",
        "\t\t}",
        // The default lines keep the depth of value lines, unwrapped.
        "\t\t\tme._y.style.left=(10+deltaX) + 'px';",
        "\t\t\tme._y.style.top=(20+deltaY) + 'px';",
        "\t}",
        "}",
        "me._y.logicBlock_position();",
    };
    QCOMPARE(functionLines(scope, expected.first()), expected);
}

void TestJsLogicBlock::blocksWithoutEffectGiveNoCode()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = add(skin->root, SkinKind::Rectangle, QStringLiteral("x"));
    // This block gets no expression, so there is no state to choose between and no function is
    // written.
    addLogicBlock(x, SkinLogicProperty::Visible);
    // A text has no picture node to round: its block would stop at the first line.
    const SkinElementSPtr text = add(skin->root, SkinKind::Text, QStringLiteral("t"));
    addExpression(addLogicBlock(text, SkinLogicProperty::ImageBorderRadius), QStringLiteral("4"), {fullscreen});
    auto generator = prepared(skin);
    generator->mainScope->elementLogicCode(x);
    generator->mainScope->elementLogicCode(text);
    // Neither a function nor a call may remain in either section: a call without its function
    // would stop the script.
    QCOMPARE(generator->mainScope->sections.value(JsSection::Init), QStringList());
    QCOMPARE(generator->mainScope->sections.value(JsSection::LateInit), QStringList());
}

void TestJsLogicBlock::transitionText_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("transition");
    QTest::newRow("position-top-left") << 0 << "0:1:500:1:0" << "left 500ms linear 0ms, top 500ms linear 0ms";
    // The anchor decides which edges carry the position: 0 uses left and top, 8 right and bottom,
    // and 5 right with top. The transition has to name the same edges, or the move would jump.
    QTest::newRow("position-bottom-right") << 8 << "0:1:500:1:0" << "right 500ms linear 0ms, bottom 500ms linear 0ms";
    QTest::newRow("position-disabled-middle-right") << 5 << "0:0" << "right 0s, top 0s";
    // A centred element also shifts its left and top edges when its size changes, so these are
    // timed along with width and height.
    QTest::newRow("size-centred-adds-left-and-top") << 4 << "1:1:300:0:100"
                                                    << "width 300ms ease 100ms, height 300ms ease 100ms, left 300ms ease 100ms, top 300ms ease 100ms";
    QTest::newRow("size-disabled") << 4 << "1:0" << "width 0s, height 0s";
    QTest::newRow("disabled-position-then-timed-alpha") << 0 << "0:0;5:1:200:2:50" << "left 0s, top 0s, opacity 200ms ease-in 50ms";
    // The blocks are added as 3, then 2, but scaling comes out first, so the text does not follow
    // the order of adding. Both use transform, and for a property listed twice CSS takes the later
    // entry, here the 100 ms one.
    QTest::newRow("scaling-before-angle") << 0 << "3:1:100:0:0;2:0" << "transform 0s, transform 100ms ease 0ms";
    QTest::newRow("radius-takes-border-radius-values") << 0 << "8:0:100:3:5;9:1:700:1:0" << "border-radius 100ms ease-out 5ms";
    QTest::newRow("image-radius-alone") << 0 << "9:1:700:5:0" << "border-radius 700ms step-end 0ms";
    QTest::newRow("colours") << 0 << "11:1:10:4:0;7:0;6:1:20:0:0" << "background-color 20ms ease 0ms, border-color 0s, color 10ms ease-in-out 0ms";
    QTest::newRow("unknown-timing-leaves-empty-name") << 0 << "5:1:1000:9:0" << "opacity 1000ms  0ms";
    // A visibility block adds no entry of its own. Its transition line is still written, with an
    // empty text.
    QTest::newRow("visible-only-is-empty") << 0 << "4:1:100:0:0" << "";
}

void TestJsLogicBlock::transitionText()
{
    QFETCH(int, anchor);
    QFETCH(QString, blocks);
    QFETCH(QString, transition);
    const SkinSPtr skin = newSkin();
    // A picture, so that every property has its block.
    const SkinElementSPtr x = add(skin->root, SkinKind::Image, QStringLiteral("x"));
    x->anchor = anchor;
    addBlocks(x, blocks);
    auto generator = prepared(skin);
    generator->mainScope->elementLogicCode(x);
    const QStringList init = generator->mainScope->sections.value(JsSection::Init);
    // Each block writes one such line, so the count is the number of semicolons plus one. For that
    // reason a blocks text must not end in a semicolon.
    const QStringList transitions = init.filter(QStringLiteral(".style.transition="));
    // Every block gets the same complete text.
    QCOMPARE(transitions.size(), blocks.count(QLatin1Char(';')) + 1);
    // Assigning style.transition replaces the former value. A block that named only its own
    // properties would cancel the timing of the others, depending on which ran last.
    for (const QString &line : transitions)
        QVERIFY2(line.endsWith(QStringLiteral(".style.transition='%1';").arg(transition)), qPrintable(line));
}

void TestJsLogicBlock::transitionTarget_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("autosize");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("target");
    // With automatic sizing, the inner text node carries size and colour, so their transition must
    // sit there as well. Opacity acts on the whole element and stays on the outer node.
    QTest::newRow("autosize-text-size-on-inner") << int(SkinKind::Text) << true << int(SkinLogicProperty::Size) << "me._x__text";
    QTest::newRow("autosize-text-colour-on-inner") << int(SkinKind::Text) << true << int(SkinLogicProperty::TextColor) << "me._x__text";
    QTest::newRow("autosize-text-alpha-on-element") << int(SkinKind::Text) << true << int(SkinLogicProperty::Alpha) << "me._x";
    QTest::newRow("fixed-text-size-on-element") << int(SkinKind::Text) << false << int(SkinLogicProperty::Size) << "me._x";
    QTest::newRow("image-radius-on-picture") << int(SkinKind::Image) << false << int(SkinLogicProperty::ImageBorderRadius) << "me._x.fhSubElement";
}

void TestJsLogicBlock::transitionTarget()
{
    QFETCH(int, kind);
    QFETCH(bool, autosize);
    QFETCH(int, property);
    QFETCH(QString, target);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = add(skin->root, kind, QStringLiteral("x"));
    // The cast gives null for the picture row, so the autosize column has an effect on texts
    // alone.
    if (auto *text = dynamic_cast<SkinElementText *>(x.data()))
        text->autoSize = autosize;
    addBlocks(x, QString::number(property) + QStringLiteral(":0"));
    auto generator = prepared(skin);
    generator->mainScope->elementLogicCode(x);
    const QStringList lines = generator->mainScope->sections.value(JsSection::Init).filter(QStringLiteral(".style.transition="));
    QCOMPARE(lines.size(), 1);
    // The target is checked together with ".style" after it, so me._x cannot pass for me._x__text.
    // The two tabs place the line inside the function and its test for a changed state.
    QVERIFY2(lines.first().startsWith(QStringLiteral("\t\t") + target + QStringLiteral(".style.transition=")), qPrintable(lines.first()));
}

void TestJsLogicBlock::registration_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QStringList>("sections");
    QTest::newRow("pan-follows-position") << int(SkinKind::Rectangle) << 7 << QStringList{"positionchanged=1"};
    QTest::newRow("mouse-over-on-element") << int(SkinKind::Rectangle) << 3 << QStringList{"el:mouseout=1", "el:mouseover=1"};
    // The pressed state can end by releasing the button or by leaving the element, so the block is
    // called on mouseup and on mouseout too.
    QTest::newRow("mouse-down-on-element") << int(SkinKind::Rectangle) << 4 << QStringList{"el:mousedown=1", "el:mouseout=1", "el:mouseup=1"};
    // callSections() is given the emitter of x alone, so a call filed with the parent does not
    // appear here.
    QTest::newRow("parent-mouse-left-to-parent") << int(SkinKind::Rectangle) << 5 << QStringList{};
    QTest::newRow("active-rectangle") << int(SkinKind::Rectangle) << 10 << QStringList{"changenode=1"};
    // The number counts separate lines, so this marker's block is called twice for one node
    // change.
    QTest::newRow("active-marker-twice-in-changenode") << int(SkinKind::Mark) << 10 << QStringList{"changenode=2"};
    QTest::newRow("active-node-image-twice-in-changenode") << int(SkinKind::NodeImage) << 10 << QStringList{"changenode=2"};
    QTest::newRow("active-timer") << int(SkinKind::Timer) << 10 << QStringList{"changenode=1", "el:c_timer=1"};
    QTest::newRow("active-video") << int(SkinKind::Video) << 10
                                  << QStringList{"changenode=1", "configloaded=1", "videoended=1", "videopaused=1", "videostarted=1"};
    // A seekbar follows the playback events like a video does, but gets no call on a node change.
    QTest::newRow("active-seekbar-not-in-changenode") << int(SkinKind::Seekbar) << 10
                                                      << QStringList{"configloaded=1", "videoended=1", "videopaused=1", "videostarted=1"};
    // The section name is built from the variable's name, here v. The block is also called on a
    // node change and after the configuration has loaded.
    QTest::newRow("variable-change") << int(SkinKind::Rectangle) << 18 << QStringList{"changenode=1", "configloaded=1", "varchanged_v=1"};
}

void TestJsLogicBlock::registration()
{
    QFETCH(int, kind);
    QFETCH(int, trigger);
    QFETCH(QStringList, sections);
    const SkinSPtr skin = newSkin();
    // Added for every row, though only the one with trigger 18 reads it.
    addVariable(skin, QStringLiteral("v"), 2, QStringLiteral("false"));
    const SkinElementSPtr x = add(skin->root, kind, QStringLiteral("x"));
    const SkinElementLogicBlockSPtr block = addLogicBlock(x, SkinLogicProperty::Visible);
    addExpression(block, QStringLiteral("true"), {{trigger, 0, QStringLiteral("true"), 0, QStringLiteral("v")}});
    auto generator = prepared(skin);
    // Runs before elementLogicCode(); this is the only test of the class with a block that depends
    // on a variable.
    generator->collectVariableTriggers();
    JavaScriptSkinBase *scope = generator->mainScope;
    scope->elementLogicCode(x);
    QCOMPARE(callSections(scope, scope->elementEmitter(x)), sections);
    // Evaluated once at start-up and again once the skin is complete.
    QCOMPARE(scope->sections.value(JsSection::Init).count(QStringLiteral("me._x.logicBlock_visible();")), 1);
    QCOMPARE(scope->sections.value(JsSection::LateInit), QStringList{"me._x.logicBlock_visible();"});
    if (kind == SkinKind::Video || kind == SkinKind::Seekbar) {
        // A video compares with its own media node, while a seekbar compares with the one stored
        // in mediaEl.
        const QString media = kind == SkinKind::Video ? QStringLiteral("me._x__vid") : QStringLiteral("me._x.mediaEl");
        // The event is sent for all media, so the line lets the block run only if the event names
        // this element's medium or comes without arguments. Pausing another video leaves the block
        // alone.
        QCOMPARE(scope->sections.value(QStringLiteral("videopaused")),
                 QStringList{"if (typeof args == 'undefined' || args['video'] == " + media + ") { me._x.logicBlock_visible(); };"});
    }
}

void TestJsLogicBlock::stateInit_data()
{
    QTest::addColumn<QString>("blocks"); // "property:additive" separated by ";"
    QTest::addColumn<QStringList>("lines");
    // An absolute block starts at -1 and an additive one at an empty list, the same values its
    // function finds when no condition holds. If none holds on the first call, nothing counts as
    // changed and the styles stay as they were.
    QTest::newRow("additive-angle-and-alpha") << "5:0;3:1" << QStringList{"me._x.fhConditionsTrueAngle = [];", "me._x.fhCurrentLogicStateAlpha = -1;"};
    // The additive flag has no effect on scaling, which starts with a single state number all the
    // same.
    QTest::newRow("additive-scaling-has-no-additive-form") << "2:1" << QStringList{"me._x.fhCurrentLogicStateScaling = -1;"};
    QTest::newRow("position-and-size") << "1:1;0:0" << QStringList{"me._x.fhCurrentLogicStatePosition = -1;", "me._x.fhConditionsTrueSize = [];"};
    QTest::newRow("radii-give-nothing") << "8:0;9:0" << QStringList{};
    // Added as 17, 10, 4 and written as 4, 10, 17, so the order of the lines does not depend on
    // the order of adding.
    QTest::newRow("table-order") << "17:0;10:0;4:0"
                                 << QStringList{"me._x.fhCurrentLogicStateVisible = -1;", "me._x.fhCurrentLogicStateText = -1;",
                                                "me._x.fhCurrentLogicStateCssClasses = -1;"};
}

void TestJsLogicBlock::stateInit()
{
    QFETCH(QString, blocks);
    QFETCH(QStringList, lines);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = add(skin->root, SkinKind::Rectangle, QStringLiteral("x"));
    for (const QString &b : blocks.split(QLatin1Char(';'))) {
        const QStringList p = b.split(QLatin1Char(':'));
        // Both fields are read directly, so each entry needs its property and its flag. No
        // expression is added: the start values depend on the block's property and mode alone.
        addLogicBlock(x, p.at(0).toInt(), p.at(1) == QLatin1String("1"));
    }
    auto generator = prepared(skin);
    QCOMPARE(generator->mainScope->logicStateInitCode(x), lines);
}

QTEST_GUILESS_MAIN(TestJsLogicBlock)
#include "tst_jslogicblock.moc"

// What VR elements do: script transitions and the scale-offset lines,
// element, media and value actions, logic blocks (their functions, where
// they are called, and the value of each state), and the modifiers that
// follow the view on every timer tick.

#include "vrskintestsupport.h"

#include "../generator/skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jsactioncontext.h"
#include "jsskinelement.h"
#include "skinelementaction.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"

#include <QRegularExpression>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;
using SkinGenTest::addExpression;
using SkinGenTest::addLogicBlock;
using SkinGenTest::Cond;

namespace {

// The first number picks the trigger and the last string is the value it is compared with;
// logicWrapper() shows this one becoming (player.getIsFullscreen() == true).
const Cond fullscreen{2, 0, QStringLiteral("true")};
// Put on a video element, this condition is tied to the start, pause and end of that video, see
// logicTriggers().
const Cond activeTrigger{10, 0, QStringLiteral("true")};
// Refers to the pointer being over the element that owns the logic block, so its calls land in
// that element's own sections and not in the main scope.
const Cond mouseOver{3, 0, QStringLiteral("true")};

// Gives access to the VR code writers such as transitionCode() and elementLogicCode(). The
// static_cast is not checked at run time, so the generator's mainScope must really be a
// VrSkinBase.
VrSkinBase *mainOf(VrSkin &generator)
{
    return static_cast<VrSkinBase *>(generator.mainScope);
}

// Builds a click action and appends it to its owner, so it is part of the skin before prepared()
// runs. The same object is returned because actionCode() takes the action as an argument.
SkinElementActionSPtr action(const SkinElementSPtr &owner, int type, const QString &target, const QString &value)
{
    auto a = SkinElementActionSPtr::create(owner);
    a->actionType = type;
    a->actionSource = 3; // click
    a->actionTarget = target;
    a->actionValue = value;
    owner->actions << a;
    return a;
}

// The trimmed lines, so that the tests read the statements and not the tabs.
QStringList trimmed(const QStringList &lines)
{
    // Lines stay one to one and in order; only white space at the two ends goes, so spacing inside
    // a statement still has to match exactly.
    QStringList out;
    for (const QString &l : lines)
        out << l.trimmed();
    return out;
}

} // namespace

// The tests build a small skin in memory, hand it to the generator and compare the JavaScript text
// that comes out; the script itself is never run. Elements, actions, logic blocks and modifiers
// are added before prepared(skin) or script(skin) is called. A slot ending in _data fills the
// table for the slot of the same name, which Qt Test then runs once per row.
class TestVrSkinBehaviour : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the tables are filled before any
    // skin is built.
    void initTestCase() { initEnumTables(); }
    void transitionBlock();
    void transitionSteps_data();
    void transitionSteps();
    void scaleOffset_data();
    void scaleOffset();
    void actions_data();
    void actions();
    void actionTargetInCloner();
    void patternTarget();
    void logicWrapper();
    void logicTriggers();
    void logicValues_data();
    void logicValues();
    void logicWithoutExpressions();
    void noObjectNoLogic();
    void modifiers_data();
    void modifiers();
};

// Checks the frame of one transition block: cancel the running record, set up a new one, step it,
// store it. The two elements have different parts: btn holds the value to reach in its userData,
// while panel is moved and keeps the list of running transitions.
void TestVrSkinBehaviour::transitionBlock()
{
    const SkinSPtr skin = newSkin();
    auto btn = sized(skin->root, SkinKind::Container, QStringLiteral("btn"), 0, 0, 10, 10);
    auto panel = sized(skin->root, SkinKind::Container, QStringLiteral("panel"), 0, 0, 10, 10);
    auto generator = prepared(skin);
    const QStringList lines = mainOf(*generator)->transitionCode(btn, 0, 1, 500, 250, panel, QStringLiteral("me._panel"));
    // One record per property: a running "posx" is cancelled first.
    QCOMPARE(lines.first(), QStringLiteral("{"));
    // The braces give the block its own scope, so the let names in it cannot clash with those of
    // another block for the same property in the same function.
    QCOMPARE(lines.last(), QStringLiteral("}"));
    // Ten lines after the opening brace: seven for the cancel loop and three for the new record.
    // The loop leaves with break right after splice, so the index shifted by the removal is not
    // used again.
    QCOMPARE(lines.mid(1, 10),
             (QStringList{"\tfor (var i = 0; i < me._panel.userData.transitions.length; i++) {",
                          "\t\tif (me._panel.userData.transitions[i].property == 'posx') {",
                          "\t\t\tclearInterval(me._panel.userData.transitions[i].interval);", "\t\t\tme._panel.userData.transitions.splice(i, 1);",
                          "\t\t\tbreak;", "\t\t}", "\t}", "\tlet transition_posx = {};", "\ttransition_posx.property = 'posx';",
                          "\ttransition_posx.startTime = Date.now();"}));
    // This line is not among the first ten, so the start position is read after the old interval
    // has been cleared. A move that interrupts another begins where the target stands at that
    // moment.
    QVERIFY(lines.contains(QStringLiteral("\ttransition_posx.startX = me._panel.position.x;")));
    // Steps every 20 ms, with the delay and the duration as written.
    QVERIFY(lines.contains(QStringLiteral("\ttransition_posx.interval = setInterval(() => {")));
    QVERIFY(lines.contains(QStringLiteral("\t}, 20);")));
    // The delay is made by setting the clock back. With a delay of 250 and a duration of 500, the
    // fraction is 0 at 250 ms after the start, 0.5 at 500 ms and 1 at 750 ms.
    QVERIFY(lines.contains(QStringLiteral("\t\tlet currentTime = Date.now() - 250;")));
    QVERIFY(lines.contains(QStringLiteral("\t\tlet percentDone = 1.0 * (currentTime - transition_posx.startTime) / 500;")));
    // For positions the stored value is a distance in hundredths of a scene unit, added to the
    // start. A value of 100 moves the panel by 1.0 once tfval reaches 1.
    QVERIFY(lines.contains(QStringLiteral("\t\tme._panel.position.x = transition_posx.startX + (me._btn.userData.transitionValue_posx / 100.0) * tfval;")));
    // The last line is the closing brace, so this is the last statement. Without the push, the
    // cancel loop of a later block would not find this interval.
    QCOMPARE(lines.value(lines.size() - 2), QStringLiteral("\tme._panel.userData.transitions.push(transition_posx);"));
    // A property number without a transition gives an empty list, not a bare pair of braces.
    QVERIFY(mainOf(*generator)->transitionCode(btn, 8, 1, 500, 0, panel, QStringLiteral("me._panel")).isEmpty());
}

// Rows name only the lines that tell one property from another. An expected line that starts with
// "!" must not appear in the output.
void TestVrSkinBehaviour::transitionSteps_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    // The stored angle is a target in degrees, not a distance, so the start is subtracted before
    // scaling by tfval. Positive skin angles turn clockwise and three.js turns the other way,
    // hence the minus: 90 ends at a rotation of -PI/2.
    QTest::newRow("angle-clockwise") << 2 << int(SkinKind::Container)
                                     << QStringList{"transition_angle.startAngle = e.rotation.z;",
                                                    "e.rotation.z = transition_angle.startAngle + (-THREE.Math.degToRad(me._h.userData.transitionValue_angle) - transition_angle.startAngle) * tfval;"};
    // An element without a material keeps its opacity in userData, so the start value is chosen at
    // run time. Writing goes through setOpacity() in both cases.
    QTest::newRow("alpha-material-or-own") << 3 << int(SkinKind::Container)
                                           << QStringList{"transition_alpha.startAlpha = e.material ? e.material.opacity : e.userData.opacity;",
                                                          "e.userData.setOpacity(transition_alpha.startAlpha + (me._h.userData.transitionValue_alpha - transition_alpha.startAlpha) * tfval);"};
    // The scale is an object that the steps change in place. Without clone() the start value would
    // move along with the animation. The anchor offset is stored as well, because position code
    // adds it.
    QTest::newRow("scale-copy") << 4 << int(SkinKind::Container)
                                << QStringList{"transition_scale.startScale = e.scale.clone();", "e.userData.curScaleOffX = scaleOffX;"};
    // Text keeps its background colour in userData and has to be redrawn to show a change, whereas
    // the rectangle below reads the colour from its material and must not ask for a redraw.
    QTest::newRow("background-of-text-refreshes")
        << 5 << int(SkinKind::Text)
        << QStringList{"transition_backgroundcolor.startBackgroundColor = e.userData.backgroundColor;", "e.userData.fhUpdateText(true);",
                       "e.userData.setBackgroundColor(new THREE.Color(newRed, newGreen, newBlue));"};
    QTest::newRow("background-of-rectangle") << 5 << int(SkinKind::Rectangle)
                                             << QStringList{"transition_backgroundcolor.startBackgroundColor = e.material.color;", "!e.userData.fhUpdateText(true);"};
    // The border is an object of its own with its own material, so the start colour comes from
    // there, and its alpha is stepped separately from the colour.
    QTest::newRow("border") << 6 << int(SkinKind::Rectangle)
                            << QStringList{"transition_bordercolor.startBorderColor = e.userData.border.material.color;",
                                           "e.userData.setBorderColorAlpha(transition_bordercolor.startBorderColorAlpha + deltaAlpha * tfval);"};
    QTest::newRow("textcolor-refreshes") << 7 << int(SkinKind::Text)
                                         << QStringList{"transition_textcolor.startTextColor = e.userData.textColor;", "e.userData.fhUpdateText(true);"};
}

// Asks for the lines of one property and looks for the expected ones in any order.
void TestVrSkinBehaviour::transitionSteps()
{
    QFETCH(int, property);
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto h = sized(skin->root, SkinKind::Container, QStringLiteral("h"), 0, 0, 10, 10);
    const SkinElementSPtr target = add(skin->root, kind, QStringLiteral("t"));
    auto generator = prepared(skin);
    // The last argument is pasted in as the expression for the target. That is why the lines speak
    // of "e" although the element is called "t", while the value is still read from me._h.
    const QStringList lines = trimmed(mainOf(*generator)->transitionCode(h, property, 0, 1000, 0, target, QStringLiteral("e")));
    for (const QString &line : expected) {
        // The mark is cut off before the search, since it is not part of the JavaScript.
        if (line.startsWith(QLatin1Char('!')))
            QVERIFY2(!lines.contains(line.mid(1)), qPrintable(line));
        else
            QVERIFY2(lines.contains(line), qPrintable(line));
    }
}

// The anchor number counts a grid of three by three, row by row from the top left: the column is
// center % 3 and the row is center / 3. So 6 is bottom left, 1 is top middle and 4 is the middle.
void TestVrSkinBehaviour::scaleOffset_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<QStringList>("expected");
    // Scaling works around the middle, so the element has to shift by half of the lost width to
    // keep its left edge in place. The divisor 200 is that half times 100 pixels per scene unit:
    // width 100 at scale 0.5 gives -(100 - 50) / 200 = -0.25.
    const QString left = QStringLiteral("scaleOffX = -(e.userData.width - e.userData.width * e.scale.x) / 200.0;");
    const QString right = QStringLiteral("scaleOffX = (e.userData.width - e.userData.width * e.scale.x) / 200.0;");
    // The scene's y axis points up, so keeping the top edge of a shrunken element needs a positive
    // offset, and keeping the bottom edge a negative one.
    const QString top = QStringLiteral("scaleOffY = (e.userData.height - e.userData.height * e.scale.y) / 200.0;");
    const QString bottom = QStringLiteral("scaleOffY = -(e.userData.height - e.userData.height * e.scale.y) / 200.0;");
    // Both variables are declared for the middle anchor too, because the lines that follow in a
    // script read them whatever the anchor is.
    const QStringList head{QStringLiteral("var scaleOffX = 0;"), QStringLiteral("var scaleOffY = 0;")};
    QTest::newRow("bottom-left") << 6 << head + QStringList{left, bottom};
    QTest::newRow("middle-nothing") << 4 << head;
    QTest::newRow("top-left") << 0 << head + QStringList{left, top};
    QTest::newRow("top-middle") << 1 << head + QStringList{top};
    QTest::newRow("bottom-right") << 8 << head + QStringList{right, bottom};
}

void TestVrSkinBehaviour::scaleOffset()
{
    QFETCH(int, center);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto e = sized(skin->root, SkinKind::Container, QStringLiteral("e"), 0, 0, 10, 10);
    e->center = center;
    auto generator = prepared(skin);
    // The whole list is compared, so an extra line, another order or a leading tab fails the test.
    QCOMPARE(mainOf(*generator)->scaleOffsetCode(e, QStringLiteral("e")), expected);
}

// Rows give the action type, the kind of the target, the value as entered in the skin, and lines
// that must appear. The kind matters because one type can write different code for different
// targets, as 45 does below.
void TestVrSkinBehaviour::actions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // Pixels become scene units by dividing by 100, and y is subtracted because skin coordinates
    // grow downwards: "100/50" means +1.0 and -0.5. The current scale offset is added so that a
    // scaled panel keeps its anchor.
    QTest::newRow("set-position") << 16 << int(SkinKind::Container) << "100/50"
                                  << QStringList{"me._panel.position.x = me._panel.userData.x + me._panel.userData.curScaleOffX + (100 / 100.0);",
                                                 "me._panel.position.y = me._panel.userData.y + me._panel.userData.curScaleOffY - (50 / 100.0);"};
    // The animated form stores the distance from where the panel is now, times 100 because the
    // step divides by 100 again. A panel at its home position gets 100 for x and -50 for y. The
    // two axes run as separate transitions.
    QTest::newRow("change-position") << 17 << int(SkinKind::Container) << "100/50"
                                     << QStringList{"me._btn.userData.transitionValue_posx = ((me._panel.userData.x + me._panel.userData.curScaleOffX + (100 / 100.0)) - me._panel.position.x) * 100.0;",
                                                    "me._btn.userData.transitionValue_posy = ((me._panel.userData.y + me._panel.userData.curScaleOffY - (50 / 100.0)) - me._panel.position.y) * 100.0;",
                                                    "let transition_posx = {};", "let transition_posy = {};"};
    // The state of the toggle is kept on the target, so several buttons that toggle the same panel
    // share it.
    QTest::newRow("toggle-position-flag") << 18 << int(SkinKind::Container) << "10/10"
                                          << QStringList{"var flag=me._panel.userData.fhPositonActive;", "me._panel.userData.fhPositonActive=!flag;"};
    // A decimal comma is accepted in the value and written as a point, since "0,5" would not be
    // one number in JavaScript.
    QTest::newRow("change-alpha-comma") << 32 << int(SkinKind::Container) << "0,5"
                                        << QStringList{"me._btn.userData.transitionValue_alpha = 0.5;", "let transition_alpha = {};",
                                                       "me._panel.userData.setOpacity(transition_alpha.startAlpha + (me._btn.userData.transitionValue_alpha - transition_alpha.startAlpha) * tfval);"};
    // Both ends appear in the output, 1 and the given value 0, because the choice between them is
    // made from the flag at run time. This flag sits on the object itself and not in its userData.
    QTest::newRow("toggle-alpha-flag") << 33 << int(SkinKind::Container) << "0"
                                       << QStringList{"var flag=me._panel.fhOpacitiyActive;", "me._btn.userData.transitionValue_alpha = 1;",
                                                      "me._btn.userData.transitionValue_alpha = 0;", "me._panel.fhOpacitiyActive=!flag;"};
    // Visibility is worked out again along with the opacity, from the wanted state in userData.
    QTest::newRow("set-alpha") << 31 << int(SkinKind::Container) << "0.25"
                               << QStringList{"me._panel.userData.setOpacity(0.25);", "me._panel.visible=me._panel.userData.visible?true:false;"};
    // rotateZ() turns by an amount and not to an angle, so the present rotation is taken off
    // first. From a rotation r, turning by -45 degrees - r ends at -45 degrees.
    QTest::newRow("set-angle") << 22 << int(SkinKind::Container) << "45"
                               << QStringList{"me._panel.rotateZ(-THREE.Math.degToRad(\"45\") - me._panel.rotation.z);"};
    // A single number counts for both axes, and z stays at 1.0. The offset lines follow, since a
    // new scale changes where the anchored edge lies.
    QTest::newRow("set-scale") << 28 << int(SkinKind::Container) << "2"
                               << QStringList{"me._panel.scale.set(2, 2, 1.0);", "var scaleOffX = 0;", "me._panel.userData.curScaleOffY = scaleOffY;"};
    // Two numbers are read as x and y. Scale needs an object as its transition value where alpha
    // has a plain number.
    QTest::newRow("change-scale") << 29 << int(SkinKind::Container) << "0.5/2"
                                  << QStringList{"me._btn.userData.transitionValue_scale = {x: 0.5, y: 2, z: 1.0};", "let transition_scale = {};"};
    // For a timer the value is a timeout in seconds, turned into milliseconds: 2 becomes 2000. The
    // timestamp is set to the current time, so the new timeout counts from now.
    QTest::newRow("set-value-timer") << 45 << int(SkinKind::Timer) << "2"
                                     << QStringList{"me._panel.userData.fhTimeout=Number(\"2\") * 1000.0;",
                                                    "me._panel.userData.fhTimestamp=skin.fhCurrentTime;"};
    // A relative path gets basePath in front; slashes are escaped inside the JavaScript string.
    QTest::newRow("set-value-external-relative") << 45 << int(SkinKind::External) << "images/a.png"
                                                 << QStringList{"me._panel.userData.fhSetUrl(basePath + \"images\\/a.png\");"};
    // Setting a text replaces the update function and then calls it, so the new text shows at once
    // and later updates use it too.
    QTest::newRow("set-value-text") << 45 << int(SkinKind::Text) << "hello"
                                    << QStringList{"me._panel.userData.fhUpdateText=function(force) {", "me._panel.userData.fhUpdateText();"};
    QTest::newRow("show") << 35 << int(SkinKind::Container) << ""
                          << QStringList{"me._panel.userData.visible=true;"};
    // The handler is tested first, so a target without a click handler is left alone. call() makes
    // the target "this" inside the handler.
    QTest::newRow("trigger-click") << 44 << int(SkinKind::Container) << ""
                                   << QStringList{"if (me._panel.userData.onclick) me._panel.userData.onclick.call(me._panel);"};
    // The sign is taken from the value and becomes the operator: "-5" gives the current time minus
    // 5.
    QTest::newRow("seek-back") << 51 << int(SkinKind::Container) << "-5"
                               << QStringList{"player.soundSetTime(\"panel\", player.soundGetTime(\"panel\") - 5);"};
    QTest::newRow("play-media") << 46 << int(SkinKind::Container) << "1" << QStringList{"player.playSound(\"panel\",\"1\");"};
    // An empty list has a meaning of its own here: the action must write no lines at all.
    QTest::newRow("no-meaning-size") << 81 << int(SkinKind::Container) << "10/10" << QStringList{};
}

void TestVrSkinBehaviour::actions()
{
    QFETCH(int, type);
    QFETCH(int, targetKind);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto btn = sized(skin->root, SkinKind::Container, QStringLiteral("btn"), 0, 0, 10, 10);
    const SkinElementSPtr panel = add(skin->root, targetKind, QStringLiteral("panel"));
    const SkinElementActionSPtr a = action(btn, type, QStringLiteral("panel"), value);
    auto generator = prepared(skin);
    const QStringList lines = trimmed(mainOf(*generator)->actionCode(a, btn, skin->root));
    // The loop below does nothing for an empty list, so without this check such a row would pass
    // whatever the generator wrote.
    if (expected.isEmpty())
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n---\n") + lines.join('\n')));
    // The action finds its target by the name "panel", so the element has to exist although the
    // variable is not used.
    Q_UNUSED(panel);
}

void TestVrSkinBehaviour::actionTargetInCloner()
{
    const SkinSPtr skin = newSkin();
    auto btn = sized(skin->root, SkinKind::Container, QStringLiteral("btn"), 0, 0, 10, 10);
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    sized(cloner, SkinKind::Container, QStringLiteral("inside"), 0, 0, 10, 10);
    // Type 32 does write lines for a reachable target, as the row change-alpha-comma shows, so the
    // empty result below comes from the target's place inside the cloner.
    const SkinElementActionSPtr a = action(btn, 32, QStringLiteral("inside"), QStringLiteral("0"));
    auto generator = prepared(skin);
    // This has to stand before the call that prints the message. Qt Test also fails the test if
    // the message does not come, so the warning itself is checked.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Target is in a cloner/hotspot so it cannot be directly accessible!!!!")));
    const QStringList lines = mainOf(*generator)->actionCode(a, btn, skin->root);
    QVERIFY(lines.isEmpty());
}

// A target that starts with "%" is a pattern looked up at run time through findElements(), so the
// code must cope with no match as well as with several.
void TestVrSkinBehaviour::patternTarget()
{
    const SkinSPtr skin = newSkin();
    auto btn = sized(skin->root, SkinKind::Container, QStringLiteral("btn"), 0, 0, 10, 10);
    sized(skin->root, SkinKind::Container, QStringLiteral("id"), 0, 0, 10, 10);
    const SkinElementActionSPtr a = action(btn, 43, QStringLiteral("%id"), QString());
    auto generator = prepared(skin);
    const QStringList lines = mainOf(*generator)->actionCode(a, btn, skin->root);
    // The toggle reads the first match's flag once; every match follows it.
    QCOMPARE(lines.mid(0, 5), (QStringList{"var list=me.findElements(\"id\",false);", "if (list.length>0) {", "\tvar e=list[0];",
                                           "\te.userData.visible = !e.userData.visible;", "\tvar flag=e.userData.visible;"}));
    // pop() empties the list and so ends the loop. A match is shown only if its opacity is above
    // 0, taken from the material or, without one, from userData.
    QCOMPARE(lines.mid(6), (QStringList{"while(list.length>0) {", "\tvar e=list.pop();",
                                        "\te.visible=(flag && ((e.material && Number(e.material.opacity)>0) || (!e.material && Number(e.userData.opacity)>0)))?true:false;",
                                        "}"}));
}

// Two expressions give two states, numbered 0 and 1 in the order they were added. The conditions
// are the same on purpose of the text alone: what counts is the if chain and the branches.
void TestVrSkinBehaviour::logicWrapper()
{
    const SkinSPtr skin = newSkin();
    auto panel = sized(skin->root, SkinKind::Container, QStringLiteral("panel1"), 0, 0, 10, 10);
    const SkinElementLogicBlockSPtr block = addLogicBlock(panel, SkinLogicProperty::Alpha);
    addExpression(block, QStringLiteral("0.5"), {fullscreen});
    addExpression(block, QStringLiteral("0"), {fullscreen});
    auto generator = prepared(skin);
    VrSkinBase *scope = mainOf(*generator);
    scope->elementLogicCode(panel);
    const QStringList init = scope->sections.value(JsSection::Init);
    const qsizetype head = init.indexOf(QStringLiteral("me._panel1.logicBlock_alpha = function() {"));
    // indexOf() gives -1 when the line is missing, and the slice below would then start at the top
    // of the section.
    QVERIFY(head >= 0);
    QCOMPARE(init.mid(head + 1, 3), (QStringList{"\tvar newLogicStateAlpha;", "\tif (", "\t\t((player.getIsFullscreen() == true))"}));
    // The second expression hangs on an else, so the first condition that holds decides the state.
    QVERIFY(init.contains(QStringLiteral("\telse if (")));
    QVERIFY(init.contains(QStringLiteral("\t\tif (me._panel1.fhCurrentLogicStateAlpha == 0) {")));
    QVERIFY(init.contains(QStringLiteral("\t\telse if (me._panel1.fhCurrentLogicStateAlpha == 1) {")));
    // Called once the skin is built and again in the late start.
    QVERIFY(init.indexOf(QStringLiteral("me._panel1.logicBlock_alpha();")) > head);
    QVERIFY(scope->sections.value(JsSection::LateInit).contains(QStringLiteral("me._panel1.logicBlock_alpha();")));
}

// Checks where the calls of a logic function are placed. Video and player events go to sections of
// the main scope, the element's own pointer events to the sections of its emitter.
void TestVrSkinBehaviour::logicTriggers()
{
    const SkinSPtr skin = newSkin();
    auto video = sized(skin->root, SkinKind::Video, QStringLiteral("vid"), 0, 0, 10, 10);
    addExpression(addLogicBlock(video, SkinLogicProperty::Alpha), QStringLiteral("0.5"), {activeTrigger});
    auto hover = sized(skin->root, SkinKind::Container, QStringLiteral("hover"), 0, 0, 10, 10);
    addExpression(addLogicBlock(hover, SkinLogicProperty::Angle), QStringLiteral("10"), {mouseOver});
    auto generator = prepared(skin);
    VrSkinBase *scope = mainOf(*generator);
    scope->elementLogicCode(video);
    scope->elementLogicCode(hover);
    const QString call = QStringLiteral("me._vid.logicBlock_alpha();");
    // These events may come from another video, so the function runs only for its own one, or when
    // the event brings no arguments.
    const QString guarded = QStringLiteral("if (typeof args == 'undefined' || args['video'] == me._vid__vid) { %1 };").arg(call);
    // contains() compares whole lines, so the guarded form does not count as this plain call.
    QVERIFY(scope->sections.value(QStringLiteral("configloaded")).contains(call));
    for (const char *event : {"videostarted", "videopaused", "videoended"})
        QVERIFY2(scope->sections.value(QLatin1StringView(event)).contains(guarded), event);
    QVERIFY(scope->sections.value(QStringLiteral("changenode")).contains(call));
    // The element's own pointer trigger is followed on touch as well.
    JsSkinElement *emitter = generator->emitters.value(hover);
    const QString hoverCall = QStringLiteral("me._hover.logicBlock_angle();");
    for (const QString &section : {JsSection::MouseOver, JsSection::MouseOut, JsSection::TouchEnd})
        QVERIFY2(emitter->sections.value(section).contains(hoverCall), qPrintable(section));
}

// Rows give a logic property, the kind of element, the value of its only state, whether the change
// is animated, and lines that must appear. Several results depend on the position and parent size
// set in logicValues().
void TestVrSkinBehaviour::logicValues_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<QStringList>("expected");
    // The fourth number is an alpha from 0 to 255, written as a fraction with six digits: 128 /
    // 255 = 0.501961.
    QTest::newRow("colour-with-alpha") << int(SkinLogicProperty::BackgroundColor) << int(SkinKind::Rectangle) << "255/0/0/128" << false
                                       << QStringList{"me._x.userData.setBackgroundColor(new THREE.Color('#ff0000'));",
                                                      "me._x.userData.setBackgroundColorAlpha(0.501961);"};
    // Animated values are stored for the transition and not applied directly. The holder is the
    // element itself here, where an action stores them on the element that was clicked.
    QTest::newRow("colour-animated") << int(SkinLogicProperty::BackgroundColor) << int(SkinKind::Rectangle) << "255/0/0/128" << true
                                     << QStringList{"me._x.userData.transitionValue_backgroundcolor.color = new THREE.Color('#ff0000');",
                                                    "me._x.userData.transitionValue_backgroundcolor.alpha = 0.501961;",
                                                    "let transition_backgroundcolor = {};"};
    // "-" keeps the element's own x of 12. The y is a percentage of the parent's height: 50 % of
    // 400 is 200.
    QTest::newRow("percent-of-parent") << int(SkinLogicProperty::Position) << int(SkinKind::Container) << "-/50" << false
                                       << QStringList{"var newPos = skin.getElementVrPosition(me._x, 12, 200);", "me._x.position.x = newPos.x;"};
    // A pixel value has to be a whole number, so "12.5" counts as 0, while 10 % of 400 gives 40.
    QTest::newRow("pixel-not-whole") << int(SkinLogicProperty::Position) << int(SkinKind::Container) << "12.5/10" << false
                                     << QStringList{"var newPos = skin.getElementVrPosition(me._x, 0, 40);"};
    // Even with both parts kept, a distance is worked out, since the element may have been moved
    // away from its own position by then.
    QTest::newRow("position-animated-pixels") << int(SkinLogicProperty::Position) << int(SkinKind::Container) << "-/-" << true
                                              << QStringList{"var deltaX = (newPos.x - me._x.position.x) * 100.0;",
                                                             "me._x.userData.transitionValue_posx = deltaX;", "let transition_posy = {};"};
    // The kept x is the element's own scale, 1 here, and only y changes.
    QTest::newRow("scaling-keeps-x") << int(SkinLogicProperty::Scaling) << int(SkinKind::Container) << "-/2" << false
                                     << QStringList{"me._x.scale.set(1, 2, 1.0);", "me._x.userData.curScaleOffX = scaleOffX;"};
    QTest::newRow("angle-direct") << int(SkinLogicProperty::Angle) << int(SkinKind::Container) << "45" << false
                                  << QStringList{"me._x.rotation.z = -THREE.Math.degToRad(45);"};
    // Only the exact spelling "true" means visible, so "True" hides the element.
    QTest::newRow("visible-case-sensitive") << int(SkinLogicProperty::Visible) << int(SkinKind::Container) << "True" << false
                                            << QStringList{"me._x.visible=false;"};
    QTest::newRow("alpha-animated-as-written") << int(SkinLogicProperty::Alpha) << int(SkinKind::Container) << "0.5" << true
                                               << QStringList{"me._x.userData.transitionValue_alpha = 0.5;"};
    QTest::newRow("alpha-direct") << int(SkinLogicProperty::Alpha) << int(SkinKind::Container) << "0.5" << false
                                  << QStringList{"me._x.userData.setOpacity(0.5);"};
    // Slash, apostrophe and quote are all escaped, otherwise the quote in the path would end the
    // string. The text is stored first and then loaded from there, if the element has a loader.
    QTest::newRow("url-escaped-and-loaded") << int(SkinLogicProperty::ExternalUrl) << int(SkinKind::External) << "images/it's\".png" << false
                                            << QStringList{"me._x.fhText=basePath + \"images\\/it\\'s\\\".png\";",
                                                           "if (me._x.userData.fhSetUrl) me._x.userData.fhSetUrl(me._x.fhText);"};
    // A colour of three parts is fully opaque, so its alpha is written as 1.
    QTest::newRow("text-background-refreshes") << int(SkinLogicProperty::BackgroundColor) << int(SkinKind::Text) << "0/0/255" << false
                                               << QStringList{"me._x.userData.setBackgroundColor(new THREE.Color('#0000ff'));",
                                                              "me._x.userData.setBackgroundColorAlpha(1);", "me._x.userData.fhUpdateText(true);"};
    // A value that cannot be read as numbers becomes opaque black; colour names are not looked up.
    QTest::newRow("not-a-colour-black") << int(SkinLogicProperty::BorderColor) << int(SkinKind::Rectangle) << "red" << false
                                        << QStringList{"me._x.userData.setBorderColor(new THREE.Color('#000000'));", "me._x.userData.setBorderColorAlpha(1);"};
    // Size still gets its function, which stores the new state and has a branch for state 0.
    QTest::newRow("size-keeps-state-only") << int(SkinLogicProperty::Size) << int(SkinKind::Container) << "10/10" << false
                                           << QStringList{"me._x.fhCurrentLogicStateSize = newLogicStateSize;", "if (me._x.fhCurrentLogicStateSize == 0) {", "}"};
    // An absolute address goes without basePath, unlike the relative one above.
    QTest::newRow("url-absolute") << int(SkinLogicProperty::ExternalUrl) << int(SkinKind::External) << "https://a.b/c.png" << false
                                  << QStringList{"me._x.fhText=\"https:\\/\\/a.b\\/c.png\";"};
}

void TestVrSkinBehaviour::logicValues()
{
    QFETCH(int, property);
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(bool, animated);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    // The height of 400 is the base for the percent rows.
    auto parent = sized(skin->root, SkinKind::Container, QStringLiteral("parent"), 0, 0, 300, 400);
    const SkinElementSPtr x = add(parent, kind, QStringLiteral("x"));
    x->x = 12;
    // The y unit is percent and the x unit is left as it is, so one position value covers both
    // ways of reading a number.
    x->setYUnit(SkinUnit::Percent);
    const SkinElementLogicBlockSPtr block = addLogicBlock(x, property);
    block->transitionEnabled = animated;
    block->transitionTime = 500;
    addExpression(block, value, {fullscreen});
    auto generator = prepared(skin);
    VrSkinBase *scope = mainOf(*generator);
    scope->elementLogicCode(x);
    const QStringList init = trimmed(scope->sections.value(JsSection::Init));
    for (const QString &line : expected)
        QVERIFY2(init.contains(line), qPrintable(line + QStringLiteral("\n---\n") + init.join('\n')));
}

// A block without expressions, or for a property that VR does not support, must leave no function
// behind.
void TestVrSkinBehaviour::logicWithoutExpressions()
{
    const SkinSPtr skin = newSkin();
    auto x = sized(skin->root, SkinKind::Container, QStringLiteral("x"), 0, 0, 10, 10);
    addLogicBlock(x, SkinLogicProperty::Alpha);
    // Properties without a VR meaning give nothing either.
    addExpression(addLogicBlock(x, SkinLogicProperty::BorderRadius), QStringLiteral("5"), {fullscreen});
    addExpression(addLogicBlock(x, SkinLogicProperty::TabIndex), QStringLiteral("1"), {fullscreen});
    // This supported block shows that logic code was written for x at all; without it the negative
    // checks would also pass on an empty section.
    addExpression(addLogicBlock(x, SkinLogicProperty::Angle), QStringLiteral("5"), {fullscreen});
    auto generator = prepared(skin);
    VrSkinBase *scope = mainOf(*generator);
    scope->elementLogicCode(x);
    const QString init = scope->sections.value(JsSection::Init).join('\n');
    // No function, so no "else" without an "if": the element keeps its value.
    QVERIFY(!init.contains(QStringLiteral("logicBlock_alpha")));
    QVERIFY(!init.contains(QStringLiteral("logicBlock_borderradius")));
    QVERIFY(!init.contains(QStringLiteral("logicBlock_tabindex")));
    QVERIFY(init.contains(QStringLiteral("me._x.logicBlock_angle = function() {")));
}

// A seekbar gets no object in a VR skin, so code that names it would fail at run time. The logic
// block and the modifier would both write lines for a container, and the complete script is
// searched for any trace of the name.
void TestVrSkinBehaviour::noObjectNoLogic()
{
    const SkinSPtr skin = newSkin();
    auto bar = sized(skin->root, SkinKind::Seekbar, QStringLiteral("bar"), 0, 0, 100, 10);
    addExpression(addLogicBlock(bar, SkinLogicProperty::Alpha), QStringLiteral("0.5"), {activeTrigger});
    auto m = SkinElementModifierSPtr::create(bar);
    m->modifierType = 1;
    m->modifierSource = 1;
    bar->modifiers << m;
    const QString text = script(skin).join('\n');
    QVERIFY(!text.contains(QStringLiteral("me._bar")));
}

// The types used here turn (1), scale (2) and move along x (5) or y (6). The sources are the pan
// (1), the cosine of the pan (3), the tilt (4) and the field of view (6). The common form is
// factor * source + offset.
void TestVrSkinBehaviour::modifiers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    // Qt Test matches column types strictly, so the rows need float values such as 1.f and the
    // cast of 1.0 / 3.
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<int>("center");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("compass") << 1 << 1 << 1.f << 0.f << 4 << QStringList{"me._compass.rotation.z = THREE.Math.degToRad((1 * player.getPanN() + 0));"};
    // The old offset is taken out before the new one goes in; otherwise the element would drift a
    // little further on each tick. With x at 1.75, an old offset of -0.25 and a new one of -0.1, x
    // becomes 2.0 - 0.1 = 1.9. The stored offset may be replaced only after the position has used
    // it.
    QTest::newRow("scale-twice-and-anchor")
        << 2 << 4 << 0.5f << 0.f << 0
        << QStringList{"me._compass.scale.set((0.5 * player.getTilt() + 0), (0.5 * player.getTilt() + 0), 1.0);", "var scaleOffX = 0;",
                       "var scaleOffY = 0;", "scaleOffX = -(me._compass.userData.width - me._compass.userData.width * me._compass.scale.x) / 200.0;",
                       "scaleOffY = (me._compass.userData.height - me._compass.userData.height * me._compass.scale.y) / 200.0;",
                       "me._compass.position.x = (me._compass.position.x - me._compass.userData.curScaleOffX) + scaleOffX;",
                       "me._compass.userData.curScaleOffX = scaleOffX;",
                       "me._compass.position.y = (me._compass.position.y - me._compass.userData.curScaleOffY) + scaleOffY;",
                       "me._compass.userData.curScaleOffY = scaleOffY;"};
    // The position is worked out from the home position each time and not from the last one, so
    // nothing adds up over the ticks. A tilt of 20 gives (2 * 20 + 10) / 100 = 0.5 to the right.
    QTest::newRow("movex-tilt") << 5 << 4 << 2.f << 10.f << 4
                                << QStringList{"me._compass.position.x = me._compass.userData.x + me._compass.userData.curScaleOffX + ((2 * player.getTilt() + 10) / 100.0)"};
    // Factors are written with six significant digits, so a third becomes 0.333333.
    QTest::newRow("third") << 6 << 6 << float(1.0 / 3) << 0.f << 4
                           << QStringList{"me._compass.position.y = me._compass.userData.y + me._compass.userData.curScaleOffY + ((0.333333 * player.getFov() + 0) / 100.0)"};
    // For the cosine source, the offset is added to the angle in radians inside Math.cos() and not
    // to the result.
    QTest::newRow("cospan-offset-inside") << 1 << 3 << 1.f << 0.5f << 4
                                          << QStringList{"me._compass.rotation.z = THREE.Math.degToRad((Math.cos(1*player.getPan()*Math.PI/180.0 + 0.5)));"};
    // A source that has no counterpart in VR leaves out the whole modifier, not just its source
    // term.
    QTest::newRow("mouse-left-out") << 1 << 9 << 1.f << 0.f << 4 << QStringList{};
    QTest::newRow("none-left-out") << 1 << 0 << 1.f << 0.f << 4 << QStringList{};
}

void TestVrSkinBehaviour::modifiers()
{
    QFETCH(int, type);
    QFETCH(int, source);
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(int, center);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto compass = sized(skin->root, SkinKind::Container, QStringLiteral("compass"), 0, 0, 10, 10);
    compass->center = center;
    auto m = SkinElementModifierSPtr::create(compass);
    m->modifierType = type;
    m->modifierSource = source;
    m->factor = factor;
    m->offset = offset;
    compass->modifiers << m;
    auto generator = prepared(skin);
    // The complete generation runs here, so this also covers that modifiers are collected into the
    // timer section. The exact comparison means nothing else may be written there for this skin.
    generator->generate();
    QCOMPARE(generator->mainScope->sections.value(JsSection::Timer), expected);
}

// Only text is produced, so a core application without a GUI is enough. The class is declared in a
// source file, which is why its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestVrSkinBehaviour)
#include "tst_vrskinbehaviour.moc"

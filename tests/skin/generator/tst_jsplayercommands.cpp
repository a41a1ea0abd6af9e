// Player command code: every command action type's lines, the numbers read
// from its values, the variable assignments, and the types left to the
// action code.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jsplayerinterface.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Each row gives an action type, its two values and its target, with the exact script lines that
// playerCommandCode should return for them. commandLines builds a small skin with five variables
// and one button, fills an action from the row and compares the lines. An empty list means the
// type is no player command or its values cannot be used. The generated calls are also looked up
// in the player interface table, so a misspelt method fails even if the row expects it.
class TestJsPlayerCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnumTables(); }
    void commandLines_data();
    void commandLines();
};

namespace {

// Picks the element's own hotspot, then the active one, then an empty id. It is filled into the
// expected line of the hotspot property row.
const QString hotspotId = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

// Called before the generator is prepared. In the rows type 0 behaves as text, 1 as a number and 2
// as True/False. The default property type 3 gives access through setVariableValue, while type 1
// writes a hotspot property.
SkinVariable *variable(const SkinSPtr &skin, const QString &name, int type, int propertyType = 3)
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    v->propertyType = propertyType;
    skin->variables.append(v);
    return v;
}

} // namespace

void TestJsPlayerCommands::commandLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("lines");

    // Keeps the values in the order of the columns above. Four of them are strings or lists, and a
    // swap of value and value 2 would not be caught by the column types.
    const auto row = [](const char *name, int type, const QString &value, const QString &value2, const QString &target,
                        const QStringList &lines) {
        QTest::newRow(name) << type << value << value2 << target << lines;
    };
    // View steps: the value when above 0, else 1.
    row("panleft-empty-steps-1", 1, "", "", "", {"player.changePanLog(1,true);"});
    // Zero is not above 0, so it gives the default step just like an empty value or the negative
    // one below.
    row("panleft-0-steps-1", 1, "0", "", "", {"player.changePanLog(1,true);"});
    row("panleft-negative-steps-1", 1, "-3", "", "", {"player.changePanLog(1,true);"});
    row("panleft-2.5", 1, "2.5", "", "", {"player.changePanLog(2.5,true);"});
    // A decimal comma is read as a point.
    row("panleft-decimal-comma", 1, "0,5", "", "", {"player.changePanLog(0.5,true);"});
    // Left and right share one method, and only the sign tells them apart; up and down, and the
    // two zoom directions, work the same way.
    row("panright-2.5-negated", 2, "2.5", "", "", {"player.changePanLog(-2.5,true);"});
    row("tiltup", 3, "2", "", "", {"player.changeTiltLog(2,true);"});
    row("tiltdown-negated", 4, "", "", "", {"player.changeTiltLog(-1,true);"});
    // Zooming in means a smaller field of view, hence the minus.
    row("zoomin-negated", 5, "", "", "", {"player.changeFovLog(-1,true);"});
    row("zoomout", 6, "3", "", "", {"player.changeFovLog(3,true);"});
    // Slashes are written as "\/", which is the same character to the script but keeps "</script>"
    // from closing the script element.
    row("gotourl", 7, "http://x.org/a", "_blank", "", {"player.openUrl(\"http:\\/\\/x.org\\/a\",\"_blank\");"});
    // After the prefix the value is code: it is trimmed and written as it stands, with no openUrl
    // around it and no semicolon added.
    row("gotourl-javascript-capitals-raw", 7, "JAVASCRIPT: alert(1) ", "", "", {"alert(1)"});
    // The quote, the backslash, the line break and the closing tag are each escaped, so the value
    // stays inside its string.
    row("gotourl-user-text-escaped", 7, "a\"b\\c\nd</script>", "", "", {"player.openUrl(\"a\\\"b\\\\c\\nd<\\/script>\",\"\");"});
    row("gotonext-node-link", 8, "{n2}", "", "", {"player.openNext(\"{n2}\",\"\");"});
    // The code inside the braces is replaced, and the braces stay as text on both sides of the
    // call.
    row("gotonext-placeholder-link", 8, "{$(next)}", "", "", {"player.openNext(\"{\"+player.getNextNode()+\"}\",\"\");"});
    // This link is a command of its own: goBack gets value 2 as the view, and no node is opened.
    row("gotonext-goback", 8, "{$(goback)}", "0/0/90", "", {"player.goBack(\"0\\/0\\/90\");"});
    row("home", 9, "", "", "", {"player.setDefaultView();"});
    row("movehome-empty-value2-is-0", 10, "2", "", "", {"player.moveToDefaultViewEx(2,0);"});
    row("movehome-timing", 10, "1,5", "3", "", {"player.moveToDefaultViewEx(1.5,3);"});
    // A projection of -1 leaves out the setProjection line. The next row shows that an empty value
    // 2 counts as 0 and does write it, ahead of the view.
    row("setview-no-projection", 11, "10/20/70", "-1", "", {"player.setPanTiltFov(10,20,70);"});
    row("setview-empty-value2-projection-0", 11, "10/20/70", "", "", {"player.setProjection(0);", "player.setPanTiltFov(10,20,70);"});
    // With three parts all arguments go out as quoted strings. From the fourth part on, the form
    // changes to a parameter object with unquoted numbers.
    row("moveto-three-parts-quoted", 12, "10/20/70", "2", "", {"player.moveTo(\"10\",\"20\",\"70\",\"2\");"});
    // The fourth part is the projection, and value 2 becomes the speed. Commas are turned into
    // points in the parts and in the speed: "20,5" gives 20.5 and "1,5" gives 1.5.
    row("moveto-four-parts-block", 12, "10/20,5/70/4", "1,5", "",
        {"var params = {", "\t\t\t   pan: 10,", "\t\t\t   tilt: 20.5,", "\t\t\t   fov: 70,", "\t\t\t   projection: 4,",
         "\t\t\t   speed: 1.5", "};", "player.moveToEx(params);"});
    // The script prefix counts for its own part only: the pan becomes code while the others stay
    // numbers. A fifth part adds the timing function.
    row("moveto-five-parts-script-pan", 12, "javascript:player.getPan()+10/0/70/4/2", "1", "",
        {"var params = {", "\t\t\t   pan: player.getPan()+10,", "\t\t\t   tilt: 0,", "\t\t\t   fov: 70,", "\t\t\t   projection: 4,",
         "\t\t\t   timingFunction: 2,", "\t\t\t   speed: 1", "};", "player.moveToEx(params);"});
    row("togglefullscreen", 13, "", "", "", {"player.toggleFullscreen();"});
    row("enterfullscreen", 14, "", "", "", {"player.enterFullscreen();"});
    row("exitfullscreen", 15, "", "", "", {"player.exitFullscreen();"});
    // The parts are passed on as bare numbers, with the slashes turned into commas.
    row("startautorotate-bare-parts", 25, "0.5/10/1", "", "", {"player.startAutorotate(0.5,10,1);"});
    row("stopautorotate", 26, "", "", "", {"player.stopAutorotate();"});
    row("toggleautorotate", 27, "", "", "", {"player.toggleAutorotate();"});
    row("play", 36, "", "", "", {"player.videoPanoPlay();"});
    row("stop", 37, "", "", "", {"player.videoPanoStop();"});
    row("pause", 38, "", "", "", {"player.videoPanoPause();"});
    // Zero and empty both mean 15 seconds, for forward as for rewind.
    row("forward-0-is-15", 39, "0", "", "", {"player.setVideoPanoTime(player.getVideoPanoTime()+15);"});
    row("forward-5", 39, "5", "", "", {"player.setVideoPanoTime(player.getVideoPanoTime()+5);"});
    row("rewind-empty-is-15", 40, "", "", "", {"player.setVideoPanoTime(player.getVideoPanoTime()-15);"});
    row("stepforward", 41, "", "", "", {"player.setVideoPanoTime(player.getVideoPanoTime()+1.0);"});
    row("stepbackward", 42, "", "", "", {"player.setVideoPanoTime(player.getVideoPanoTime()-1.0);"});
    row("setvolume", 54, "0.5", "", "snd", {"player.setVolume(\"snd\",0.5);"});
    // A negative number is kept here, unlike in the view steps, where it falls back to 1.
    row("changevolume", 55, "-0.1", "", "snd", {"player.changeVolume(\"snd\",-0.1);"});
    row("mute", 56, "", "", "_all", {"player.mute(\"_all\");"});
    row("unmute", 57, "", "", "_all", {"player.unmute(\"_all\");"});
    // The target goes through the same escaping as the values.
    row("togglemuted-target-escaped", 58, "", "", "a'b", {"player.toggleMuted(\"a\\'b\");"});
    row("changeviewstate", 59, "1", "0.5", "", {"player.changeViewState(\"1\",0.5);"});
    row("changeviewermode", 60, "2", "", "", {"player.changeViewMode(2);"});
    row("changepolygonmode-one-part", 61, "1", "", "", {"player.changePolygonMode(1);"});
    row("changepolygonmode-two-parts", 61, "1/2", "", "", {"player.changePolygonMode(1,2);"});
    // Modes 4, 5 and 6 act on a single polygon, so each has its own method and takes the id from
    // value 2.
    row("changepolygonmode-show-one", 61, "4", "poly1", "", {"player.showOnePolyHotspot(\"poly1\");"});
    row("changepolygonmode-hide-one", 61, "5", "poly1", "", {"player.hideOnePolyHotspot(\"poly1\");"});
    row("changepolygonmode-toggle-one", 61, "6", "poly1", "", {"player.toggleOnePolyHotspot(\"poly1\");"});
    row("changeprojection", 64, "4", "1.5", "", {"player.changeProjectionEx(4,1.5);"});
    row("startanimation", 65, "seq", "", "", {"player.startAnimation(\"seq\");"});
    row("lensflares", 66, "1", "", "", {"player.changeLensflares(1);"});
    // Eight hex digits start with the alpha: 80 is 128, and 128 / 255 gives 0.501961. The second
    // colour has six digits and gets alpha 1. The letter case of the digits is kept.
    row("changepolygoncolor-alpha-first", 67, "poly1", "#80FF0000/#00ff00", "",
        {"player.changePolyHotspotColor(\"poly1\", 0xFF0000, 0.501961, 0x00ff00, 1);"});
    // A "%1" in the id survives, although the colours and alphas are filled in around it.
    row("changepolygoncolor-marker-in-value-kept", 67, "p%1", "#FF0000/#00ff00", "",
        {"player.changePolyHotspotColor(\"p%1\", 0xFF0000, 1, 0x00ff00, 1);"});
    // Both colours are needed; with one there is no line at all.
    row("changepolygoncolor-one-piece-none", 67, "poly1", "#80FF0000", "", {});
    // The colours stand in the script without quotes, so a piece that is not plain hex suppresses
    // the whole command.
    row("changepolygoncolor-not-hex-none", 67, "poly1", "#FF0000);alert(1)-/#00ff00", "", {});
    // A missing fourth part gives a transition time of 1.0.
    row("transition-three-parts", 73, "fade/1/2", "", "", {"player.setTransition({type:\"fade\", before:1, after:2, transitiontime:1.0});"});
    row("transition-four-parts", 73, "fade/1/2/0,5", "", "", {"player.setTransition({type:\"fade\", before:1, after:2, transitiontime:0.5});"});
    // The fifth and sixth parts add the members waitfortransition and zoomedfov.
    row("transition-six-parts-keep-members", 73, "zoom/0/1/2/true/60", "", "",
        {"player.setTransition({type:\"zoom\", before:0, after:1, transitiontime:2, waitfortransition:true, zoomedfov:60});"});
    // Type, before and after are the minimum; with fewer parts nothing is written.
    row("transition-two-parts-none", 73, "fade/1", "", "", {});
    row("gyro-on", 74, "0", "", "", {"player.setUseGyro(true);"});
    row("gyro-off", 74, "1", "", "", {"player.setUseGyro(false);"});
    // Only the first part counts: 2 means toggle, and the rest is dropped.
    row("gyro-toggle-extra-parts-ignored", 74, "2/1/1", "", "", {"player.setUseGyro(!(player.getUseGyro()));"});
    // Differs from mode 0 only by the second argument, false.
    row("gyro-on-no-permission-ask", 74, "3", "", "", {"player.setUseGyro(true, false);"});
    row("gyro-unknown-none", 74, "7", "", "", {});
    row("entervr", 76, "", "", "", {"player.enterVR();"});
    row("exitvr", 77, "", "", "", {"player.exitVR();"});
    row("togglevr", 78, "", "", "", {"player.toggleVR();"});
    row("changelanguage", 83, "de", "", "", {"player.setLanguage(\"de\");"});
    row("setautorotatefilter", 84, "tag", "", "", {"player.setAutorotateNodeFilter(\"tag\");"});
    // An empty name is still passed, as an empty string.
    row("resumeanimation", 87, "", "", "", {"player.resumeAnimation(\"\");"});
    row("pauseautorotate", 88, "", "", "", {"player.pauseAutorotate();"});
    row("resumeautorotate", 89, "", "", "", {"player.resumeAutorotate();"});
    row("startautoplay", 90, "", "", "", {"player.startAutoplayMedia();"});

    // Variable assignments: value = operation, target = variable, value 2 = operand.
    row("set-number", 62, "0", "3", "count", {"player.setVariableValue('count', Number(\"3\"));"});
    // The operand becomes a Number because "count" is a number variable.
    row("add-number-reads-same-variable", 62, "1", "3", "count",
        {"player.setVariableValue('count', player.getVariableValue('count') + Number(\"3\"));"});
    // For a text variable the operand stays a string, so "+" joins the two.
    row("add-text-concatenates", 62, "1", "x", "label", {"player.setVariableValue('label', player.getVariableValue('label') + \"x\");"});
    // Text has no minus, so the operand is cut out with replace(). Given a string, that removes
    // the first match: "axbx" becomes "abx".
    row("subtract-text-removes", 62, "2", "x", "label",
        {"player.setVariableValue('label', player.getVariableValue('label').replace(\"x\", ''));"});
    row("subtract-number", 62, "2", "1", "count", {"player.setVariableValue('count', player.getVariableValue('count') - Number(\"1\"));"});
    row("multiply", 62, "3", "2", "count", {"player.setVariableValue('count', player.getVariableValue('count') * Number(\"2\"));"});
    row("divide", 62, "4", "2", "count", {"player.setVariableValue('count', player.getVariableValue('count') / Number(\"2\"));"});
    row("modulo", 62, "5", "2", "count", {"player.setVariableValue('count', player.getVariableValue('count') % Number(\"2\"));"});
    // With 4 stored, the result is 9.
    row("maximum", 62, "6", "9", "count", {"player.setVariableValue('count', Math.max(player.getVariableValue('count'), Number(\"9\")));"});
    row("minimum", 62, "7", "0", "count", {"player.setVariableValue('count', Math.min(player.getVariableValue('count'), Number(\"0\")));"});
    // A True/False variable is written a Boolean by every operation.
    row("and-boolean", 62, "8", "true", "flag", {"player.setVariableValue('flag', Boolean(player.getVariableValue('flag')) && true);"});
    row("and-boolean-false", 62, "8", "false", "flag", {"player.setVariableValue('flag', Boolean(player.getVariableValue('flag')) && false);"});
    row("or-boolean", 62, "9", "true", "flag", {"player.setVariableValue('flag', Boolean(player.getVariableValue('flag')) || true);"});
    // Just "true" and "false" are written as literals. Any other operand is converted, and "yes"
    // becomes true, as does every non-empty string in script.
    row("or-boolean-other-converted", 62, "9", "yes", "flag",
        {"player.setVariableValue('flag', Boolean(player.getVariableValue('flag')) || Boolean(\"yes\"));"});
    // The conversion wraps the whole sum: true + 1 is 2, which is stored as true.
    row("add-boolean-written-boolean", 62, "1", "1", "flag",
        {"player.setVariableValue('flag', Boolean(player.getVariableValue('flag') + Number(\"1\")));"});
    // For a number variable the operand keeps its quotes and no conversion is added, so a stored 5
    // gives the string "1".
    row("and-number-stays", 62, "8", "1", "count", {"player.setVariableValue('count', player.getVariableValue('count') && \"1\");"});
    // The operation takes no operand, and value 2 is not used.
    row("not", 62, "10", "", "flag", {"player.setVariableValue('flag', !player.getVariableValue('flag'));"});
    row("set-boolean-true", 62, "0", "true", "flag", {"player.setVariableValue('flag', true);"});
    row("set-boolean-other-converted", 62, "0", "yes", "flag", {"player.setVariableValue('flag', Boolean(\"yes\"));"});
    // Property type 1 sends the assignment to the hotspot, addressed by the current node and the
    // hotspot id.
    row("set-hotspot-property", 62, "0", "1", "hsv",
        {QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, 'hsv', Number(\"1\"));").arg(hotspotId)});
    // Percent markers in the operand reach the script unchanged.
    row("set-marker-text-stays-text", 62, "0", "%1 %2", "label", {"player.setVariableValue('label', \"%1 %2\");"});
    // The name stands between single quotes, so its own quote is escaped.
    row("set-quoted-name-escaped", 62, "0", "x", "it's", {"player.setVariableValue('it\\'s', \"x\");"});
    // The skin has no variable of this name, and its type decides how the operand is written, so
    // nothing comes out.
    row("unknown-variable-none", 62, "0", "1", "nothing", {});
    // The operations run from 0 to 10.
    row("unknown-operation-none", 62, "11", "1", "count", {});

    // Left to the action code.
    row("show-is-no-command", 35, "", "", "x", {});
    row("playsound-is-no-command", 46, "", "", "x", {});
    row("none-is-no-command", 0, "", "", "", {});
    // A type past the last command gives an empty list, as does type 0.
    row("beyond-table-is-no-command", 91, "", "", "", {});
}

// Every row gets a new skin with the same five variables, so the rows do not depend on each other.
void TestJsPlayerCommands::commandLines()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, target);
    QFETCH(QStringList, lines);
    const SkinSPtr skin = newSkin();
    variable(skin, QStringLiteral("count"), 1);
    variable(skin, QStringLiteral("label"), 0);
    variable(skin, QStringLiteral("flag"), 2);
    // Property type 1 is what makes this one a hotspot property; as a number its operand is
    // wrapped in Number().
    variable(skin, QStringLiteral("hsv"), 1, 1);
    variable(skin, QStringLiteral("it's"), 0);
    const SkinElementSPtr button = add(skin->root, SkinKind::Element, QStringLiteral("button"));
    auto action = SkinElementActionSPtr::create(button);
    action->actionType = type;
    action->actionValue = value;
    action->actionValue2 = value2;
    action->actionTarget = target;
    // Prepared after the variables and the button are in the skin, since the command code looks
    // the target up there.
    auto generator = prepared(skin);
    const QStringList got = generator->mainScope->playerCommandCode(action);
    // The whole list is compared, so an extra, missing or reordered line fails the row.
    QCOMPARE(got, lines);
    // Every call lands on a member of the player runtime.
    static const QRegularExpression member(QStringLiteral("\\bplayer\\.([A-Za-z_]\\w*)\\("));
    for (const QString &line : got) {
        // One line can hold several calls, such as a setVariableValue around a getVariableValue,
        // and each is checked. Properties like player.hotspot.id have no bracket after the name,
        // so the pattern passes over them.
        for (const QRegularExpressionMatch &m : member.globalMatch(line))
            QVERIFY2(skinPlayerInterface().contains(m.captured(1)), qPrintable(m.captured(1)));
    }
}

QTEST_GUILESS_MAIN(TestJsPlayerCommands)
#include "tst_jsplayercommands.moc"

// The VR skin generator's text: scopes and their classes, the scene graph
// and its layers, the script frame, opacity and visibility code, and the
// shared element creation code.

#include "vrskintestsupport.h"

#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "vrskincloneelement.h"
#include "vrskinelementresizable.h"
#include "vrskingeometry.h"
#include "vrskinhotspot.h"

#include <QTest>

using namespace SkinTest;
using namespace VrTest;

// Builds small skins in memory, runs the VR generator on them and compares the script it returns,
// mostly line by line. Most tests take the whole path: a skin from newSkin(), elements hung below
// its root by add() or sized(), then script(), or prepared() when the generator itself is needed.
// Others call one code-writing function directly and check the few lines it returns. Each test
// makes its own skin, so they share no state. Checks with contains() on the list match a whole
// line, so leading tabs are part of the expected text.
class TestVrSkin : public QObject
{
    Q_OBJECT

private slots:
    void frame();
    void canvasIsFixed();
    void scopesOfTemplates();
    void layers();
    void classes();
    void hotspotFactory();
    // Qt Test runs a slot named like a test plus _data first and then calls the test once for each
    // row it added. The two names have to stay in step, or the test starts without its rows.
    void opacityCode_data();
    void opacityCode();
    void visibilityCode();
    void updateTextCode();
    void creationCode_data();
    void creationCode();
    void sceneRect_data();
    void sceneRect();
    void scaleOffset_data();
    void scaleOffset();
    void roundedPath_data();
    void roundedPath();
    void idsAreEscaped();
    void noObjectNoLine();
    void activationCheck();
    void secondScriptSameAsFirst();
};

namespace {
// The script without its "// Generated <time>" header line.
QStringList withoutTime(QStringList lines)
{
    // The list was passed by value, so the caller's list keeps its header. The time has to go
    // before two scripts are compared, since it may differ between two runs.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("// Generated ")); });
    return lines;
}
} // namespace

void TestVrSkin::frame()
{
    const SkinSPtr skin = newSkin();
    skin->filePath = QStringLiteral("/skins/vr.ggsk");
    sized(skin->root, SkinKind::Container, QStringLiteral("box"), 0, 0, 100, 50);
    QStringList lines = script(skin);
    // value() gives an empty string for an index past the end, so a script that is too short fails
    // the comparison instead of breaking the run. The order of the first four header lines is
    // fixed here.
    QCOMPARE(lines.value(0), QStringLiteral("// Fernhollow Software - VR - Skin"));
    QCOMPARE(lines.value(1), QStringLiteral("// Halvora 7.0.7/20014"));
    QCOMPARE(lines.value(2), QStringLiteral("// Filename: vr.ggsk"));
    QVERIFY(lines.value(3).startsWith(QStringLiteral("// Generated ")));
    QVERIFY(lines.contains(QStringLiteral("function halvoraVrSkin(player,base) {")));
    QVERIFY(lines.contains(QStringLiteral("\tplayer.addListener('entervr', function() { me.addSkin(); player.triggerEvent('changenode'); });")));
    QVERIFY(lines.contains(QStringLiteral("\tplayer.addListener('exitvr', function() { me.removeSkin(); });")));
    QVERIFY(lines.contains(QStringLiteral("\t\tme.skinGroup.add(me._box);")));
    QVERIFY(lines.contains(QStringLiteral("\tthis.player.vrSkinObj=this;")));
    // Nothing may follow the closing brace of the skin function, not even an empty line.
    QCOMPARE(lines.last(), QStringLiteral("};"));
    // Without a marker or hotspot template their registries are left out,
    // as are the translations.
    QVERIFY(!lines.contains(QStringLiteral("\tvar nodeMarker=[];")));
    QVERIFY(!lines.contains(QStringLiteral("\tvar hotspotTemplates={};")));
    // The lines are joined because this looks for part of a line. contains() on the list would
    // want the full line and would pass even with a translation call present.
    QVERIFY(!lines.join('\n').contains(QStringLiteral("addTranslations")));

    const SkinSPtr marked = newSkin();
    add(marked->root, SkinKind::Mark, QStringLiteral("m"));
    add(marked->root, SkinKind::Hotspot, QStringLiteral("ht"));
    // The generator is taken from prepared() here because the translations must be set on it
    // before generate() runs.
    auto generator = prepared(marked);
    generator->translations = QStringLiteral("{\"de\":{}}");
    lines = generator->generate();
    QVERIFY(lines.contains(QStringLiteral("\tvar nodeMarker=[];")));
    QVERIFY(lines.contains(QStringLiteral("\tvar activeNodeMarker=[];")));
    QVERIFY(lines.contains(QStringLiteral("\tvar hotspotTemplates={};")));
    // The JSON text goes between single quotes in the script, and its own double quotes stay as
    // they are.
    QVERIFY(lines.contains(QStringLiteral("\tplayer.addTranslations('{\"de\":{}}')")));
    QVERIFY(lines.contains(QStringLiteral("\t\t\t\t\tactiveNodeMarker[i].userData.fhMarkerActive.visible=false;")));
}

void TestVrSkin::canvasIsFixed()
{
    const SkinSPtr skin = newSkin();
    skin->width = 1024;
    skin->height = 768;
    // Constructing the generator is enough for this test, generate() is not called. The
    // constructor writes the 800 x 600 canvas back into the skin it was given, so 1024 x 768 is
    // gone afterwards for every holder of that skin. It also drops the trailing slash of the image
    // folder.
    VrSkin generator(skin, QStringLiteral("images_vr/"), false);
    QCOMPARE(skin->width, 800);
    QCOMPARE(skin->height, 600);
    QCOMPARE(generator.imageFolder, QStringLiteral("images_vr"));
}

void TestVrSkin::scopesOfTemplates()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("Gallery"));
    // The hotspot is nested in the cloner, and the text in the hotspot, so that one template scope
    // lies inside another.
    const SkinElementSPtr hotspot = add(cloner, SkinKind::Hotspot, QStringLiteral("ht"));
    const SkinElementSPtr inHotspot = add(hotspot, SkinKind::Text, QStringLiteral("label"));
    auto generator = prepared(skin);
    const QList<JavaScriptSkinBase *> scopes = generator->allScopes();
    // Only the two templates are listed, the outer one first. The casts below rely on that order.
    QCOMPARE(scopes.size(), 2);
    QVERIFY(dynamic_cast<VrSkinCloneElement *>(scopes.at(0)));
    QVERIFY(dynamic_cast<VrSkinHotspot *>(scopes.at(1)));
    QCOMPARE(scopes.at(1)->parentScope, scopes.at(0));
    // An element belongs to the innermost template around it: the label gets the hotspot's scope,
    // not the cloner's.
    QCOMPARE(generator->emitters.value(inHotspot)->scope, scopes.at(1));
    // Three elements were added above. The fourth emitter comes with the new skin.
    QCOMPARE(generator->emitters.size(), 4);
    for (JsSkinElement *e : std::as_const(generator->emitters))
        QVERIFY(dynamic_cast<VrSkinElement *>(e));

    // The nested class comes first, the cloner's after it.
    const QStringList lines = generator->generate();
    // The id is lower-cased in the cloner's class name, so Gallery becomes
    // SkinCloner_gallery_Class, while the object's name checked below keeps the capital letter.
    const qsizetype hotspotClass = lines.indexOf(QStringLiteral("\tfunction SkinHotspotClass_ht(parentScope,hotspot) {"));
    const qsizetype clonerClass = lines.indexOf(QStringLiteral("\tfunction SkinCloner_gallery_Class(nodeId, parentScope, fhParent, parameter) {"));
    // indexOf() gives -1 for a missing line. Without this check a missing hotspot class would
    // still satisfy the order test that follows.
    QVERIFY(hotspotClass > 0);
    QVERIFY(clonerClass > hotspotClass);
    QVERIFY(lines.contains(QStringLiteral("\t\tme.__obj.name = 'Gallery_subElement';")));
}

void TestVrSkin::layers()
{
    const SkinSPtr skin = newSkin();
    const auto c1 = sized(skin->root, SkinKind::Container, QStringLiteral("c1"), 0, 0, 100, 100);
    sized(c1, SkinKind::Container, QStringLiteral("g1"), 0, 0, 10, 10);
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    sized(skin->root, SkinKind::Container, QStringLiteral("c2"), 0, 0, 10, 10);
    sized(skin->root, SkinKind::Container, QStringLiteral("c3"), 0, 0, 10, 10);
    const QStringList lines = script(skin);
    // Starts searching at the line that names the element, because the translateZ and renderOrder
    // lines look alike for each element. valueAfter() leaves the closing bracket in the result,
    // hence "0.010)".
    const auto layerOf = [&](const QString &id) {
        const qsizetype at = lines.indexOf(QStringLiteral("\t\tel.name = '%1';").arg(id));
        return QStringList{valueAfter(lines, QStringLiteral("el.translateZ("), at), valueAfter(lines, QStringLiteral("el.renderOrder = "), at)};
    };
    // The layer is the parent's layer plus the position among numbered siblings, and the z offset
    // is 0.01 times that. c1 is first in the root and gets 1 and 0.010; its first child g1 gets 1
    // + 1 = 2 and 0.020.
    QCOMPARE(layerOf(QStringLiteral("c1")), (QStringList{QStringLiteral("0.010)"), QStringLiteral("1")}));
    QCOMPARE(layerOf(QStringLiteral("g1")), (QStringList{QStringLiteral("0.020)"), QStringLiteral("2")}));
    // The hotspot template takes no number.
    QCOMPARE(layerOf(QStringLiteral("c2")), (QStringList{QStringLiteral("0.020)"), QStringLiteral("2")}));
    // c2 also gets 2, the same as g1, because children do not use up numbers of their parent's
    // siblings. c3 therefore follows with 3, not 4 or 5.
    QCOMPARE(layerOf(QStringLiteral("c3")), (QStringList{QStringLiteral("0.030)"), QStringLiteral("3")}));
    // Children are added before their parent joins the skin group.
    const qsizetype g1Add = lines.indexOf(QStringLiteral("\t\tme._c1.add(me._g1);"));
    const qsizetype c1Add = lines.indexOf(QStringLiteral("\t\tme.skinGroup.add(me._c1);"));
    QVERIFY(g1Add > 0);
    QVERIFY(c1Add > g1Add);
    // A template has no object in the skin group. Its instances are made later by the script.
    QVERIFY(!lines.contains(QStringLiteral("\t\tme.skinGroup.add(me._ht);")));
}

void TestVrSkin::classes()
{
    const SkinSPtr skin = newSkin();
    auto table = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("rows"));
    // With source 1 the cloner's class takes an item as its first parameter and reads the tag from
    // it. With the default source, as in scopesOfTemplates(), it takes a node id.
    table->clonerSource = 1;
    sized(table, SkinKind::Container, QStringLiteral("cell"), 0, 0, 10, 10);
    auto hotspot = add<SkinElementHotspot>(skin->root, SkinKind::Hotspot, QStringLiteral("flat"));
    auto distorted = add<SkinElementHotspot>(skin->root, SkinKind::Hotspot, QStringLiteral("deep"));
    // Only this hotspot is distorted; the other keeps the default, so both forms of the class are
    // in one script.
    distorted->distort = true;
    const QStringList lines = script(skin);
    QVERIFY(lines.contains(QStringLiteral("\tfunction SkinCloner_rows_Class(item, parentScope, fhParent, parameter) {")));
    QVERIFY(lines.contains(QStringLiteral("\t\tme.fhTag = item['tag'];")));
    QVERIFY(lines.contains(QStringLiteral("\t\tme.__obj.add(me._cell);")));
    QVERIFY(lines.contains(QStringLiteral("\t\t\tif (tags.indexOf(me.fhTag) == -1) return false;")));
    // count() counts equal lines. The 3D lines must come up once, for the distorted hotspot, while
    // fromSkin comes up twice, once in each hotspot class.
    QCOMPARE(lines.count(QStringLiteral("\tme.__obj.userData.fh3dDistance=500;")), 1);
    QCOMPARE(lines.count(QStringLiteral("\tme.__obj.userData.fhUse3d=true;")), 1);
    QCOMPARE(lines.count(QStringLiteral("\t\t\tme.__obj.userData.fromSkin = true;")), 2);
    // Strips the braces from a node id: '{node12}' has 8 characters, and substr(1, 6) leaves
    // 'node12'. An id that does not begin with a brace becomes an empty string. The comment at the
    // end belongs to the expected line.
    QVERIFY(lines.contains(QStringLiteral("\t\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }")));
    Q_UNUSED(hotspot);
}

void TestVrSkin::hotspotFactory()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Hotspot, QStringLiteral("one"));
    auto second = add(skin->root, SkinKind::Hotspot, QStringLiteral("two"));
    auto button = sized(second, SkinKind::Container, QStringLiteral("btn"), 0, 0, 10, 10);
    // The action is created with a null element pointer, and its source is all this test sets.
    auto action = QSharedPointer<SkinElementAction>::create(SkinElementSPtr());
    action->actionSource = 17; // activate: gives the template a changenode section
    button->actions << action;
    const QStringList lines = script(skin);
    QVERIFY(lines.contains(QStringLiteral("\tme.addSkinHotspot=function(hotspot) {")));
    // The factory picks the class by comparing the skin id, one branch for each template, joined
    // by the else line checked next.
    QVERIFY(lines.contains(QStringLiteral("\t\tif (hotspot.skinid=='one') {")));
    QVERIFY(lines.contains(QStringLiteral("\t\t} else")));
    QVERIFY(lines.contains(QStringLiteral("\t\t\thsinst = new SkinHotspotClass_two(me, hotspot);")));
    // The template's node change reaches every instance through the main listener.
    const qsizetype listener = lines.indexOf(QStringLiteral("\t\tplayer.addListener('changenode', function() {"));
    QVERIFY(listener > 0);
    // The block for 'two' comes directly after the opening of the listener. The template 'one' has
    // no node change code, so it must not get a block before it.
    QCOMPARE(lines.value(listener + 1), QStringLiteral("\t\t\tif (hotspotTemplates.hasOwnProperty('two')) {"));
}

void TestVrSkin::opacityCode_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<int>("scopeKind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected");
    // Opacity is written with up to six significant digits. A nonzero value shows the object again
    // only if userData.visible asks for it, so a hidden element does not reappear through an
    // opacity change.
    QTest::newRow("third-six-digits") << 1.0 / 3 << 0 << QString()
                                      << QStringList{"me._logo.userData.setOpacity(0.333333);", "me._logo.visible=me._logo.userData.visible?true:false;"};
    // At zero the object is hidden outright. userData.visible is left alone, so the wanted state
    // is still known when the opacity rises again.
    QTest::newRow("zero-hides") << 0.0 << 0 << QString() << QStringList{"me._logo.userData.setOpacity(0);", "me._logo.visible=false;"};
    // Scope kind 2 addresses the element through skin, where kind 0 uses me.
    QTest::newRow("clone-addresses-skin") << 0.25 << 2 << QString()
                                          << QStringList{"skin._logo.userData.setOpacity(0.25);", "skin._logo.visible=skin._logo.userData.visible?true:false;"};
    // A given target replaces the element's own address, whatever the scope kind is.
    QTest::newRow("given-target") << 1.0 << 2 << QStringLiteral("el") << QStringList{"el.userData.setOpacity(1);", "el.visible=el.userData.visible?true:false;"};
}

void TestVrSkin::opacityCode()
{
    QFETCH(double, alpha);
    QFETCH(int, scopeKind);
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr logo = add(skin->root, SkinKind::Image, QStringLiteral("logo"));
    auto generator = prepared(skin);
    VrSkinBase scope(generator.get());
    scope.scopeKind = scopeKind;
    QCOMPARE(scope.opacityCode(logo, alpha, target), expected);
}

void TestVrSkin::visibilityCode()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    VrSkinBase scope(generator.get());
    const QStringList hide = scope.visibilityCode(QStringLiteral("o"), false);
    // Two flags are written: visible for the object itself, and userData.visible for the wanted
    // state that the opacity code reads.
    QCOMPARE(hide, (QStringList{QStringLiteral("o.visible=false;"), QStringLiteral("o.userData.visible=false;")}));
    const QStringList show = scope.visibilityCode(QStringLiteral("o"), true);
    QCOMPARE(show.size(), 2);
    // Showing depends on a condition, and only the two ends of that line are checked, so the
    // condition itself may change without breaking this test.
    QVERIFY(show.at(0).startsWith(QStringLiteral("o.visible=")));
    QVERIFY(show.at(0).endsWith(QStringLiteral("?true:false;")));
    QCOMPARE(show.at(1), QStringLiteral("o.userData.visible=true;"));
}

void TestVrSkin::updateTextCode()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    VrSkinBase scope(generator.get());
    JsPlaceholderExpression e(QStringLiteral("x"));
    // The format has one placeholder and the list below one expression. Each expression is turned
    // into a string and passed through the player's translation before it fills the placeholder.
    e.translationFormat = QStringLiteral("'Node %1'");
    e.parameters << QStringLiteral("player.getCurrentNode()");
    const QStringList lines = scope.updateTextCode(QStringLiteral("me._t"), e);
    // The text is rendered again only when it differs from the stored one or when force is set.
    // The stored copy is the one with tags stripped. The function hangs on userData, so this in
    // its body is userData when it is called from there.
    const QStringList expected{
        "me._t.userData.fhUpdateText=function(force) {", "\tvar params = [];", "\tparams.push(player._(String(player.getCurrentNode())));",
        "\tvar hs = player._('Node %1', params);", "\tif (hs!=this.fhText || force) {", "\t\tthis.fhText=me._t.userData.fhStripTags(hs);",
        "\t\tthis.fhRenderText();", "\t}", "}"};
    QCOMPARE(lines, expected);
}

void TestVrSkin::creationCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("expected"); // head: value pairs

    // Anchors count row by row through a 3 x 3 grid: the horizontal part is the remainder of a
    // division by 3, the vertical part the quotient. Anchor 5 gives 2 and 1, anchor 7 gives 1 and
    // 2.
    QTest::newRow("top-left-first-layer") << int(SkinKind::Container) << 0 << 0.0 << 1.0 << true
                                          << QStringList{"el.userData.hanchor = ", "0", "el.userData.vanchor = ", "0", "el.translateZ(", "0.010)",
                                                         "el.renderOrder = ", "1", "el.userData.angle = ", "0.00", "el.userData.opacity = ", "1.00"};
    // The angle is stored in degrees but applied in radians with the sign turned: 45 degrees are
    // about 0.785, written as -0.79. The opacity 0.333 is cut to two digits here, unlike in
    // opacityCode().
    QTest::newRow("angle-45-rotates") << int(SkinKind::Container) << 5 << 45.0 << 0.333 << true
                                      << QStringList{"el.rotateZ(", "-0.79)", "el.userData.angle = ", "45.00", "el.userData.hanchor = ", "2",
                                                     "el.userData.vanchor = ", "1", "el.userData.opacity = ", "0.33"};
    // A hidden element must still get its object and its setOpacity function, because later code
    // may call it to show the element.
    QTest::newRow("hidden-keeps-functions") << int(SkinKind::Image) << 7 << 0.0 << 1.0 << false
                                            << QStringList{"el.visible = ", "false", "el.userData.visible = ", "false", "el.userData.hanchor = ",
                                                           "1", "el.userData.vanchor = ", "2", "el.userData.setOpacity = ", "function(v) {"};
}

void TestVrSkin::creationCode()
{
    QFETCH(int, kind);
    QFETCH(int, anchor);
    QFETCH(double, angle);
    QFETCH(double, alpha);
    QFETCH(bool, visible);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto e = sized(skin->root, kind, QStringLiteral("e"), 0, 0, 100, 50, anchor);
    e->angle = float(angle);
    e->alpha = float(alpha);
    e->visible = visible;
    const QStringList lines = script(skin);
    // Walks the list in pairs of line head and value, so a row may check as many properties as it
    // needs.
    for (int i = 0; i + 1 < expected.size(); i += 2)
        QCOMPARE(valueAfter(lines, expected.at(i)), QString(expected.at(i + 1)).remove(QLatin1Char(';')));
    QVERIFY(lines.contains(QStringLiteral("\t\tme._e = el;")));
    // The opacity is also applied by a call once the element has its me name, for hidden elements
    // too.
    QVERIFY(lines.contains(QStringLiteral("\t\tme._e.userData.setOpacity(%1);").arg(QString::number(alpha, 'f', 2))));
}

void TestVrSkin::sceneRect_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("border");
    QTest::addColumn<QStringList>("expected"); // x, y, width, height
    // The canvas is 800 x 600 pixels, 100 pixels are one unit, the origin is the centre and y
    // points up. For 100 x 50 at the top left the middle is at x = (50 - 400) / 100 = -3.5 and y =
    // (300 - 25) / 100 = 2.75.
    QTest::newRow("top-left") << int(SkinKind::Container) << 0 << 0 << QStringList{"-3.5", "2.75", "1", "0.5"};
    QTest::newRow("centre-middle") << int(SkinKind::Container) << 4 << 0 << QStringList{"0", "0", "1", "0.5"};
    QTest::newRow("bottom-right") << int(SkinKind::Container) << 8 << 0 << QStringList{"3.5", "-2.75", "1", "0.5"};
    // A border of 2 lies outside the content and adds 4 pixels each way, so the size is 1.04 x
    // 0.54. The corner stays put, which moves the middle to (52 - 400) / 100 = -3.48 and (300 -
    // 27) / 100 = 2.73.
    QTest::newRow("border-shifts-content") << int(SkinKind::Rectangle) << 0 << 2 << QStringList{"-3.48", "2.73", "1.04", "0.54"};
}

void TestVrSkin::sceneRect()
{
    QFETCH(int, kind);
    QFETCH(int, anchor);
    QFETCH(int, border);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto e = sized(skin->root, kind, QStringLiteral("e"), 0, 0, 100, 50, anchor);
    // The cast gives null for a container, which has no border width here, so the border column
    // counts for rectangles only.
    if (auto *r = dynamic_cast<SkinElementAbstractRectangle *>(e.data()))
        r->borderWidth = border;
    auto generator = prepared(skin);
    auto *emitter = dynamic_cast<VrSkinElement *>(generator->emitters.value(e));
    QVERIFY(emitter);
    const VrSceneRect r = emitter->sceneRect();
    // Compared as the text the script would hold, so tiny rounding errors in the doubles do not
    // matter.
    QCOMPARE(QStringList({jsNumber(r.x), jsNumber(r.y), jsNumber(r.width), jsNumber(r.height)}), expected);
}

void TestVrSkin::scaleOffset_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("middle-no-offset") << 4 << 0.5 << 0.5 << QStringList{"0", "0"};
    // The element is 2 x 1 units. Scaling about the left edge to half the width must move the
    // middle by (0.5 - 1) * 2 / 2 = -0.5, so that the left edge stays where it was. The right edge
    // gives the same with the other sign.
    QTest::newRow("left-half-width") << 3 << 0.5 << 1.0 << QStringList{"-0.5", "0"};
    QTest::newRow("right-half-width") << 5 << 0.5 << 1.0 << QStringList{"0.5", "0"};
    // Twice the height about the top edge moves the middle down by (2 - 1) * 1 / 2 = 0.5, which is
    // negative because y points up.
    QTest::newRow("top-grows-down") << 1 << 1.0 << 2.0 << QStringList{"0", "-0.5"};
    QTest::newRow("bottom-grows-up") << 7 << 1.0 << 2.0 << QStringList{"0", "0.5"};
}

void TestVrSkin::scaleOffset()
{
    QFETCH(int, center);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto e = sized(skin->root, SkinKind::Container, QStringLiteral("e"), 0, 0, 200, 100);
    e->center = center;
    e->scaleX = float(scaleX);
    e->scaleY = float(scaleY);
    const QStringList lines = script(skin);
    QCOMPARE(valueAfter(lines, QStringLiteral("el.userData.curScaleOffX = ")), expected.at(0));
    QCOMPARE(valueAfter(lines, QStringLiteral("el.userData.curScaleOffY = ")), expected.at(1));
}

void TestVrSkin::roundedPath_data()
{
    QTest::addColumn<QList<double>>("radii");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    // The first radius is the top left corner, where the path ends. A path has five lines plus one
    // curve for each radius above zero: 5 + 1 = 6 here, 5 + 4 = 9 with all corners round.
    QTest::newRow("one-corner-six-lines") << QList<double>{0.1, 0, 0, 0} << 6
                                          << "s.quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + 0.1, (height / 2.0));";
    QTest::newRow("all-corners-nine") << QList<double>{0.1, 0.1, 0.1, 0.1} << 9
                                      << "s.quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + 0.1, (height / 2.0));";
    QTest::newRow("sharp-five") << QList<double>{0, 0, 0, 0} << 5 << "s.lineTo((-width / 2.0), (height / 2.0) - 0);";
    // A very small radius still counts as round and gets its curve. It is written with an
    // exponent, which JavaScript reads as a number.
    QTest::newRow("tiny-exponent") << QList<double>{0.00001, 0, 0, 0} << 6
                                   << "s.quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + 1e-05, (height / 2.0));";
}

void TestVrSkin::roundedPath()
{
    QFETCH(QList<double>, radii);
    QFETCH(int, count);
    QFETCH(QString, last);
    const QStringList lines = roundedRectPathCode(QStringLiteral("s"), radii.at(0), radii.at(1), radii.at(2), radii.at(3));
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.last(), last);
}

void TestVrSkin::idsAreEscaped()
{
    const SkinSPtr skin = newSkin();
    // Holds both kinds of quotes. Both get a backslash in the script, whether the string around
    // them uses single or double quotes, as the two lines checked below show.
    auto e = sized(skin->root, SkinKind::Image, QStringLiteral("it's \"x\""), 0, 0, 10, 10);
    auto cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("O'Gallery"));
    const QStringList lines = script(skin);
    QVERIFY(lines.contains(QStringLiteral("\t\tel.name = 'it\\'s \\\"x\\\"';")));
    QVERIFY(lines.contains(QStringLiteral("\t\tel.userData.fhId=\"it\\'s \\\"x\\\"\";")));
    QVERIFY(lines.contains(QStringLiteral("\t\tme.__obj.name = 'O\\'Gallery_subElement';")));
    Q_UNUSED(e);
    Q_UNUSED(cloner);
}

void TestVrSkin::noObjectNoLine()
{
    const SkinSPtr skin = newSkin();
    auto bar = sized(skin->root, SkinKind::Seekbar, QStringLiteral("bar"), 0, 0, 100, 10);
    // An image normally gets an object of its own. Inside the seekbar, which has none, it must not
    // be mentioned either.
    sized(bar, SkinKind::Image, QStringLiteral("knob"), 0, 0, 10, 10);
    // Kinds without a VR look of their own still get an object to address.
    for (int kind : {int(SkinKind::Scrollarea), int(SkinKind::Lottie), int(SkinKind::Pdf), int(SkinKind::Code),
                     int(SkinKind::Map)})
        sized(skin->root, kind, QStringLiteral("k%1").arg(kind), 0, 0, 10, 10);
    // "resizeable" makes a plain element, which has no size to set.
    add(skin->root, SkinKind::Resizeable, QStringLiteral("k%1").arg(int(SkinKind::Resizeable)));
    const QStringList lines = script(skin);
    const QString text = lines.join('\n');
    // Searched in the joined text, so that a reference in the middle of a longer line is found as
    // well.
    QVERIFY(!text.contains(QStringLiteral("me._bar")));
    QVERIFY(!text.contains(QStringLiteral("me._knob")));
    for (int kind : {int(SkinKind::Scrollarea), int(SkinKind::Lottie), int(SkinKind::Resizeable), int(SkinKind::Pdf), int(SkinKind::Code),
                     int(SkinKind::Map)}) {
        const QString name = QStringLiteral("k%1").arg(kind);
        const qsizetype at = lines.indexOf(QStringLiteral("\t\tel.name = '%1';").arg(name));
        QVERIFY2(at > 0, qPrintable(name));
        // The object is made in the lines right before its name.
        QVERIFY2(lines.mid(at - 12, 12).contains(QStringLiteral("\t\tel = new THREE.Group();")), qPrintable(name));
        QVERIFY(lines.contains(QStringLiteral("\t\tme.skinGroup.add(me._%1);").arg(name)));
    }
}

void TestVrSkin::activationCheck()
{
    const SkinSPtr skin = newSkin();
    auto plain = sized(skin->root, SkinKind::Container, QStringLiteral("plain"), 0, 0, 10, 10);
    auto leaving = sized(skin->root, SkinKind::Container, QStringLiteral("leaving"), 0, 0, 10, 10);
    auto action = QSharedPointer<SkinElementAction>::create(SkinElementSPtr());
    // The source alone decides whether the change check is written for an element. The container
    // without an action must get none.
    action->actionSource = 18; // deactivate
    leaving->actions << action;
    const QStringList lines = script(skin);
    const QString text = lines.join('\n');
    QVERIFY(!text.contains(QStringLiteral("me._plain.userData.fhLastIsActive")));
    // The script remembers the last active state and compares it with the present one, so the
    // action's code runs on a change and not at each call.
    QVERIFY(lines.contains(QStringLiteral("\t\t\tif (me._leaving.userData.fhLastIsActive!=me._leaving.userData.fhIsActive()) {")));
    // The kind has no active state of its own: the nearest ancestor's, else false.
    QVERIFY(lines.contains(QStringLiteral("\t\tel.userData.fhIsActive = function() {")));
    Q_UNUSED(plain);
}

// A generator asked twice writes the same script, not the element code twice.
void TestVrSkin::secondScriptSameAsFirst()
{
    // The skin holds a plain element, a cloner with a child and a hotspot, so code kept from the
    // first run would show up in the main part as well as in the template classes.
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    add(cloner, SkinKind::Text, QStringLiteral("label"));
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    auto generator = prepared(skin);
    const QStringList first = withoutTime(generator->generate());
    const QStringList second = withoutTime(generator->generate());
    // Makes sure that there is element code in the script at all, since two empty scripts would be
    // equal too.
    QVERIFY(first.join('\n').contains("box"));
    QCOMPARE(second, first);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVrSkin)
#include "tst_vrskin.moc"

// The VR element kinds' lines: bordered rectangles, external pictures,
// text on canvases, cloners, containers, hotspot templates, markers, videos
// and timers, read from their emitters after a generation.

#include "vrskintestsupport.h"

#include "fhenumtables.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementmarker.h"
#include "skinelementseekbar.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "vrskinelementcloner.h"
#include "vrskinelementcontainer.h"
#include "vrskinelementexternal.h"
#include "vrskinelementhotspot.h"
#include "vrskinelementmarker.h"
#include "vrskinelementrectangle.h"
#include "vrskinelementtext.h"
#include "vrskinelementtimer.h"
#include "vrskinelementvideo.h"

#include <QTest>

using namespace SkinTest;
using namespace VrTest;

namespace {

// The generator with its emitters, and the emitter of one element.
struct Generated {
    // Members are initialised in the order of their declaration, so the skin is held and the
    // generator built before the body runs. The lines come from generate() and are therefore
    // assigned in the body. Tests must set every element property before they create this object,
    // since the code is produced right here.
    explicit Generated(const SkinSPtr &s) : skin(s), generator(prepared(s)) { lines = generator->generate(); }
    template<class Emitter>
    Emitter *emitter(const SkinElementSPtr &e) const
    {
        // An element without an entry gives a null pointer, and an emitter of another kind makes
        // the cast null too. Callers check this with QVERIFY before using the result. The pointer
        // comes from the generator's table, so use it while this object lives.
        return dynamic_cast<Emitter *>(generator->emitters.value(e));
    }
    // Declared before the generator, so it is destroyed after it: the generator's destructor still
    // finds the skin alive.
    SkinSPtr skin;
    std::unique_ptr<VrSkin> generator;
    QStringList lines;
};

// Strips the whitespace at both ends of each line, so that expectations for deeply nested code
// need no tabs. Lines compared without this step must match their indentation exactly.
QStringList trimmed(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << l.trimmed();
    return out;
}

// Looks for each expected line somewhere in the output. Order is not compared, and a line listed
// twice is satisfied by one occurrence. On failure, missing receives the first line that was not
// found; on success it stays untouched.
bool containsAll(const QStringList &lines, const QStringList &expected, QString *missing)
{
    for (const QString &e : expected) {
        // QStringList::contains compares whole strings, so a missing tab or trailing space counts
        // as a different line.
        if (!lines.contains(e)) {
            *missing = e;
            return false;
        }
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as test functions and calls a slot's namesake ending in _data
// first to fill its table. Most tests follow one pattern: build a small skin, set properties,
// generate, then compare an emitter's lines with the row's.
class TestVrSkinElements : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test function, so the enum tables are filled
    // before a skin is built.
    void initTestCase() { initEnumTables(); }
    void rectangle_data();
    void rectangle();
    void borderOutline_data();
    void borderOutline();
    void external_data();
    void external();
    void textInsets();
    void textLines_data();
    void textLines();
    void textKeepsBorderAndChildren();
    void cloner_data();
    void cloner();
    void clonerInheritsTags();
    void container();
    void hotspotTemplate();
    void marker_data();
    void marker();
    void video_data();
    void video();
    void timer_data();
    void timer();
};

// ---- rectangle --------------------------------------------------------------------

void TestVrSkinElements::rectangle_data()
{
    // Column names and types must agree with the QFETCH calls in rectangle(); a mismatch is found
    // at run time, not by the compiler.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Pixels become scene units at 100 to 1: 300 by 100 gives width 3 and height 1, and a radius
    // of 20 gives 0.2. The expected material line ends in a space, which belongs to the match.
    // Without a border neither the border shape nor its colour setter may appear.
    QTest::newRow("rounded-no-border") << 300 << 100 << 20 << 0 << true << 255
                                       << QStringList{"width = 3;", "height = 1;", "roundedRectShape.moveTo((-width / 2.0) + 0.2, (height / 2.0));",
                                                      "roundedRectShape.lineTo((width / 2.0) - 0.2, (height / 2.0));",
                                                      "el.userData.backgroundColorAlpha = 1;",
                                                      "material = new THREE.MeshBasicMaterial( { color: new THREE.Color('#0a141e').convertSRGBToLinear(), side : THREE.DoubleSide, transparent : true } ); ",
                                                      "\tme._panel.material.opacity = v * me._panel.userData.backgroundColorAlpha;",
                                                      "el.userData.setBackgroundColor = function(v) {"}
                                       << QStringList{"borderShape = new THREE.Shape();", "el = new THREE.Group();", "el.userData.setBorderColor = function(v) {"};
    // Without a background the element is a bare group. It has no material to fade, so its opacity
    // setter switches visibility instead, and no background colour setter is written.
    QTest::newRow("no-background") << 100 << 100 << 0 << 0 << false << 255 << QStringList{"el = new THREE.Group();", "\tme._panel.visible = (v>0 && me._panel.userData.visible);"}
                                   << QStringList{"el = new THREE.Mesh( geometry, material );", "el.userData.setBackgroundColor = function(v) {"};
    // The alpha 128 becomes 128 / 255 = 0.501961. With a radius of 0 the geometry is a plain plane
    // of 1 by 0.5 units and no rounded shape is drawn.
    QTest::newRow("half-alpha-flat") << 100 << 50 << 0 << 0 << true << 128
                                     << QStringList{"el.userData.backgroundColorAlpha = 0.501961;",
                                                    "geometry = new THREE.PlaneBufferGeometry(1, 0.5, 5, 5 );", "geometry.name = 'panel_geometry';"}
                                     << QStringList{"roundedRectShape = new THREE.Shape();"};
    // A background with alpha 0 still counts as a background: its alpha is written as 0 rather
    // than left out. The border is a separate mesh added to the element, so it has a name, an
    // opacity factor and a colour setter of its own.
    QTest::newRow("border-names") << 100 << 100 << 0 << 3 << true << 0
                                  << QStringList{"borderGeometry.name = 'panel_borderGeometry';", "borderMaterial.name = 'panel_borderMaterial';",
                                                 "el.userData.border.name = 'panel_borderMesh';", "el.add(el.userData.border);",
                                                 "el.userData.backgroundColorAlpha = 0;",
                                                 "\tme._panel.userData.border.material.opacity = v * me._panel.userData.borderColorAlpha;",
                                                 "el.userData.setBorderColor = function(v) {"}
                                  << QStringList{};
    // The fill radius is the smaller side's half less the border mean.
    QTest::newRow("radius-beyond-half") << 100 << 60 << 50 << 10 << true << 255
                                        << QStringList{"roundedRectShape.moveTo((-width / 2.0) + 0.2, (height / 2.0));",
                                                       "borderShape.moveTo((-width / 2.0) - 0.1 + 0.3, (height / 2.0) + 0.1);"}
                                        << QStringList{};
    // The radius 5 less the border 10 would be -5, and the fill clamps this to 0. The rounded
    // shape is still used, because the element's own radius is not 0.
    QTest::newRow("radius-below-border") << 100 << 100 << 5 << 10 << true << 255
                                         << QStringList{"roundedRectShape.moveTo((-width / 2.0) + 0, (height / 2.0));"} << QStringList{};
}

void TestVrSkinElements::rectangle()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, radius);
    QFETCH(int, border);
    QFETCH(bool, background);
    QFETCH(int, alpha);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    // The element's name becomes part of the generated identifiers: panel is addressed as
    // me._panel and prefixes the geometry and material names. Changing it here breaks the expected
    // lines.
    auto r = sized<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("panel"), 0, 0, float(width), float(height));
    r->borderRadius = radius;
    r->borderWidth = border;
    r->backgroundEnabled = background;
    // 10, 20, 30 is 0a, 14, 1e in hexadecimal, hence '#0a141e' in the first row. The alpha does
    // not enter that colour and shows up in backgroundColorAlpha.
    r->backgroundColor = QColor(10, 20, 30, alpha);
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementRectangle>(r);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    QString missing;
    // On failure the message starts with the missing line and then prints the whole creation code,
    // so the nearest actual line can be found in the log.
    QVERIFY2(containsAll(lines, present, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The shared lines of sized elements end the creation.
    QCOMPARE(lines.last(), QStringLiteral("me._panel = el;"));
}

void TestVrSkinElements::borderOutline_data()
{
    // The curves column holds how many lines of the creation code draw a rounded corner, over the
    // fill and both edges of the border together.
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("curves");
    // A border of 2 pixels lies outside the fill: the outer edge starts 0.02 units beyond the half
    // width and height, while the hole follows the element's own edge. A radius of 0 leaves no
    // curve at all.
    QTest::newRow("square") << 2 << 0
                            << QStringList{"borderShape.moveTo((-width / 2.0) - 0.02 + 0, (height / 2.0) + 0.02);",
                                           "innerShape.moveTo((-width / 2.0), (height / 2.0));", "innerShape.lineTo((-width / 2.0), (-height / 2.0));",
                                           "borderShape.holes.push(innerShape);"}
                            << 0;
    // The outer edge keeps the radius 10 as 0.1, and the hole gets 10 - 2 = 8, written 0.08. The
    // 12 curves fit four corners on each of three outlines: the fill, the outer edge and the hole.
    QTest::newRow("rounded-hole-radii") << 2 << 10
                                        << QStringList{"innerShape.moveTo((-width / 2.0) + 0.08, (height / 2.0));",
                                                       "innerShape.lineTo((width / 2.0) - 0.08, (height / 2.0));",
                                                       "borderShape.quadraticCurveTo((width / 2.0) + 0.02, (height / 2.0) + 0.02, (width / 2.0) + 0.02, (height / 2.0) + 0.02 - 0.1);"}
                                        << 12;
    // Borders wider than the radius give the hole a negative radius.
    QTest::newRow("negative-hole") << 10 << 5 << QStringList{"innerShape.moveTo((-width / 2.0) + -0.05, (height / 2.0));"} << 4;
}

void TestVrSkinElements::borderOutline()
{
    QFETCH(int, border);
    QFETCH(int, radius);
    QFETCH(QStringList, present);
    QFETCH(int, curves);
    const SkinSPtr skin = newSkin();
    // The background is left at its default here, so the curve counts of the rows depend on that
    // default as well as on the border.
    auto r = sized<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("panel"), 0, 0, 100, 100);
    r->borderWidth = border;
    r->borderRadius = radius;
    // Half transparent red shows that the two parts of a colour take separate ways: '#ff0000' goes
    // to the material and 128 / 255 to borderColorAlpha.
    r->borderColor = QColor(255, 0, 0, 128);
    const Generated g(skin);
    const QStringList lines = g.emitter<VrSkinElementRectangle>(r)->creationCode();
    QString missing;
    QVERIFY2(containsAll(lines, present, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    // The colour goes to three.js without its alpha, which the opacity carries.
    QVERIFY(lines.contains(QStringLiteral("borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('#ff0000')"
                                          ".convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );")));
    QVERIFY(lines.contains(QStringLiteral("el.userData.borderColorAlpha = 0.501961;")));
    // filter() matches substrings, so this counts the lines that contain a curve call.
    QCOMPARE(lines.filter(QStringLiteral("quadraticCurveTo")).size(), curves);
}

// ---- external picture ---------------------------------------------------------------

void TestVrSkinElements::external_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("scaling");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QStringList>("creation");
    QTest::addColumn<QStringList>("fit");
    QTest::addColumn<QStringList>("fitAbsent");
    // The picture's plane is centred on the element, so half of the leftover width brings the
    // right edges together. With pixels at 100 to a unit the divisor is 200: an element 100 wide
    // and a picture 60 wide give 40 / 200 = 0.2 units, which is 20 pixels.
    const QString right = QStringLiteral("img.geometry.translate((me._pic.userData.clientWidth - currentWidth) / 200.0, 0.0, 0.0);");
    // The y axis of three.js points up, so moving the picture down takes the minus sign.
    const QString down = QStringLiteral("img.geometry.translate(0.0, -(me._pic.userData.clientHeight - currentHeight) / 200.0, 0.0);");
    // This scaling covers the box and may exceed it. For a box of 200 by 100 and a square picture
    // the ratios are 2 and 1, so the width becomes 200 and the height 200 / 1 = 200. The downward
    // shift is then -(100 - 200) / 200 = 0.5 units upwards, which still lines up the bottom edges.
    // A relative address gets the base path in front.
    QTest::newRow("relative-min-bottom-right") << "images/x.png" << 1 << 8 << QStringList{"var extUrl=basePath + \"images/x.png\";", "el.userData.fhSetUrl(extUrl);"}
                                               << QStringList{"if (aspectRatioDiv > aspectRatioImg) {", "\tcurrentWidth = parentWidth;",
                                                              "\tcurrentHeight = parentWidth / aspectRatioImg;", right, down}
                                               << QStringList{};
    // An address with a scheme is used as it stands, without the base path. Scaling 0 keeps the
    // picture's own width, and the centred alignment needs neither of the two shifts.
    QTest::newRow("web-centre") << "http://example.org/x.png" << 0 << 4 << QStringList{"var extUrl=\"http://example.org/x.png\";"}
                                << QStringList{"currentWidth = imgWidth;"} << QStringList{right, down};
    // A leading slash also keeps the base path away. Scaling 5 takes both sides from the box, so
    // the picture's aspect ratio is not kept.
    QTest::newRow("rooted-fill") << "/x.png" << 5 << 0 << QStringList{"var extUrl=\"/x.png\";"}
                                 << QStringList{"currentWidth = parentWidth;", "currentHeight = parentHeight;",
                                                "img.geometry = new THREE.PlaneBufferGeometry(currentWidth / 100.0, currentHeight / 100.0, 5, 5 );"}
                                 << QStringList{};
    // A placeholder's listener loads the picture of the new address.
    QTest::newRow("placeholder-reloads") << "$(node).png" << 0 << 4
                                         << QStringList{"player.addListener('changenode', function() {",
                                                        "\tme._pic.userData.fhSetUrl(basePath + \"\"+player.getCurrentNode()+\".png\");", "});"}
                                         << QStringList{} << QStringList{};
    // The address holds a double quote, which would end the JavaScript string early. It must
    // arrive with a backslash in front.
    QTest::newRow("quote-escaped") << "a\"b.png" << 3 << 4 << QStringList{"var extUrl=basePath + \"a\\\"b.png\";"} << QStringList{}
                                   << QStringList{};
}

void TestVrSkinElements::external()
{
    QFETCH(QString, url);
    QFETCH(int, scaling);
    QFETCH(int, alignment);
    QFETCH(QStringList, creation);
    QFETCH(QStringList, fit);
    QFETCH(QStringList, fitAbsent);
    const SkinSPtr skin = newSkin();
    auto x = sized<SkinElementExternal>(skin->root, SkinKind::External, QStringLiteral("pic"), 0, 0, 100, 100);
    x->url = url;
    x->externalScaling = scaling;
    x->externalAlignment = alignment;
    // Without a background the element starts as a group, which the check of the first creation
    // line relies on.
    x->backgroundEnabled = false;
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementExternal>(x);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    QString missing;
    QVERIFY2(containsAll(lines, creation, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    QVERIFY(lines.contains(QStringLiteral("el.add(el.userData.fhSubElement);")));
    QCOMPARE(lines.first(), QStringLiteral("el = new THREE.Group();"));
    // The fit is emitted apart from the creation code, because it needs the loaded picture's size
    // and the element's current size. The last check of this test finds it again in the complete
    // output.
    const QStringList fitLines = emitter->fitCode();
    QVERIFY2(containsAll(fitLines, fit, &missing), qPrintable(missing + QStringLiteral("\n") + fitLines.join('\n')));
    for (const QString &line : fitAbsent)
        QVERIFY2(!fitLines.contains(line), qPrintable(line));
    // The fit is the element's position update.
    QVERIFY(g.lines.contains(QStringLiteral("\t\t\tvar aspectRatioImg = imgWidth / imgHeight;")));
}

// ---- text -----------------------------------------------------------------------------

void TestVrSkinElements::textInsets()
{
    const SkinSPtr skin = newSkin();
    auto t = sized<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"), 0, 0, 100, 50);
    t->splitPadding = true;
    // The four paddings differ from each other, so that mixing up two sides changes a result, for
    // instance leftX 6 against rightX 4.
    t->paddingSplitValues = {1, 2, 3, 4};
    t->borderRadius = 10;
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementText>(t);
    QVERIFY(emitter);
    const VrSkinElementText::Insets in = emitter->insets();
    // Gathered into one list, so that a single comparison covers them and a failure reports the
    // index of the first difference. The order must match the numbers in the next line.
    const QList<int> got{in.cp, in.total0(), in.wrapPad(), in.sidePad(), in.vertPad(), in.leftX(), in.rightX(), in.topY(), in.midPad()};
    // The numbers hang together: wrapPad 10 is leftX 6 plus rightX 4, and also sidePad 6 plus
    // twice the corner inset cp of 2.
    QCOMPARE(got, (QList<int>{2, 11, 10, 6, 4, 6, 4, 6, 5}));
    const QStringList lines = trimmed(emitter->creationCode());
    // The three checks from here on tie the insets to the emitted code: total0 is the height
    // before any line of text is counted, topY the first y, and wrapPad the width lost to
    // wrapping.
    QVERIFY(lines.contains(QStringLiteral("me._t.userData.totalHeight = 11;")));
    QVERIFY(lines.contains(QStringLiteral("var y = 6;")));
    // For the width of 100 a line breaks once it measures more than 90, or more than 65 beside a
    // scrollbar. The test i > 0 keeps the first word in place even if it alone is too wide;
    // otherwise an empty line would come before it.
    QVERIFY(lines.contains(QStringLiteral("if (testWidth > (me._t.userData.width - 10 - (scrollbar ? 25 : 0)) && i > 0) {")));
}

void TestVrSkinElements::textLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("defaultFont");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // With defaultFont off the element's font size of 20 is used, and the line height follows as
    // 20 * 1.2 = 24. Fixed text needs no repaint on a node change, so no listener may be
    // registered.
    QTest::newRow("font-20-left") << "plain" << 0 << false << false
                                  << QStringList{"ctx.font = '20px Verdana';", "me._t.userData.lineHeight = 20 * 1.2;", "var x = 0;",
                                                 "ctx.textAlign = 'left';", "me._t.userData.fhUpdateText();", "var hs = player._(\"plain\", params);"}
                                  << QStringList{"player.addListener('changenode', function() {"};
    // Justified text is drawn from the left edge like left aligned text. The default font gives
    // 14px although the test sets fontSize to 20 in each row.
    QTest::newRow("justify-starts-left") << "plain" << 3 << true << false << QStringList{"var x = 0;", "ctx.textAlign = 'left';", "ctx.font = '14px Verdana';"}
                                         << QStringList{};
    // The x position is the right end of the box, because the canvas draws right aligned text
    // leftwards from it. A scrollbar moves this point 25 pixels inwards.
    QTest::newRow("right") << "plain" << 2 << true << false
                           << QStringList{"var x = me._t.userData.boxWidth - 0 - (me._t.userData.hasScrollbar ? 25 : 0);", "ctx.textAlign = 'right';"}
                           << QStringList{};
    // A placeholder makes the text depend on the current node, so the element has to listen for
    // node changes to stay up to date.
    QTest::newRow("node-title-listens") << "$(node)" << 1 << true << false << QStringList{"player.addListener('changenode', function() {"}
                                        << QStringList{};
    // The box takes the measured width of the text and its total height. As the box follows the
    // text, the line that resets the scrollbar flag is not expected.
    QTest::newRow("auto-size") << "plain" << 1 << true << true
                               << QStringList{"me._t.userData.boxWidth = ctx.measureText(me._t.userData.fhText).width + 0;",
                                              "me._t.userData.boxHeight = me._t.userData.totalHeight;"}
                               << QStringList{"me._t.userData.hasScrollbar = false;", "var diffX = me._t.userData.boxWidth - me._t.userData.width;"};
    // The prefix is cut off and the rest is emitted as an expression, so 1+1 becomes String(1+1).
    // The usual update function with its force parameter is not written for such text.
    QTest::newRow("script-text") << "JavaScript: 1+1" << 1 << true << false << QStringList{"me._t.userData.fhText = String(1+1);"}
                                 << QStringList{"me._t.userData.fhUpdateText=function(force) {"};
}

void TestVrSkinElements::textLines()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, defaultFont);
    QFETCH(bool, autoSize);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto t = sized<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"), 0, 0, 100, 50);
    t->text = text;
    t->textAlign = align;
    t->defaultFont = defaultFont;
    // Takes effect in rows with defaultFont off; the others show that the value is ignored.
    t->fontSize = 20;
    t->autoSize = autoSize;
    const Generated g(skin);
    const QStringList lines = trimmed(g.emitter<VrSkinElementText>(t)->creationCode());
    QString missing;
    QVERIFY2(containsAll(lines, present, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // Colour changes are kept for the next paint.
    QVERIFY(lines.contains(QStringLiteral("me._t.userData.textColorAlpha = v;")));
}

void TestVrSkinElements::textKeepsBorderAndChildren()
{
    const SkinSPtr skin = newSkin();
    auto t = sized<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"), 0, 0, 100, 50);
    // The scrollbar adds parts to the element that a repaint has to replace, which makes this the
    // demanding case for the cleanup.
    t->scrollBar = true;
    const Generated g(skin);
    const QStringList lines = g.emitter<VrSkinElementText>(t)->renderCode();
    // Removing the whole list of children would also take away the border and the child elements,
    // which a repaint of the text does not create again.
    QVERIFY(!lines.join('\n').contains(QStringLiteral(".remove(...")));
    // three.js does not free a geometry's buffers when its mesh leaves the scene. Without
    // dispose() each repaint would leave some behind.
    QVERIFY(lines.contains(QStringLiteral("\t\told.geometry.dispose();")));
}

// ---- cloner ----------------------------------------------------------------------------

void TestVrSkinElements::cloner_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // A single row ignores the repeat count of 3 set in the test and writes 100. Paging moves by
    // the number of visible columns: with 10 items passed, 4 columns and an offset of 4, 4 + 4 <
    // 10 keeps hasUp true; at offset 8 it turns false. The variable is named after the element, c.
    QTest::newRow("singlerow") << 2 << 0 << QStringList{} << QStringList{}
                               << QStringList{"el.userData.fhNumRepeat = 100;", "el.userData.fhGoUp = function() {",
                                              "\tif (me._c.userData.fhCloneOffset + me._c.userData.fhNumCols <= me._c.userData.fhNumFilterPassed) {",
                                              "\tplayer.setVariableValue('c_hasUp', me._c.userData.fhCloneOffset + me._c.userData.fhNumCols < me._c.userData.fhNumFilterPassed);",
                                              "\t\tparameter.title=nodeData['title'];", "el.userData.fhFilter = [];"}
                               << QStringList{"el.userData.fhTagTable = ["};
    // A single column pages by rows where the single row pages by columns.
    QTest::newRow("singlecolumn") << 3 << 0 << QStringList{} << QStringList{}
                                  << QStringList{"\t\tme._c.userData.fhCloneOffset -= me._c.userData.fhNumRows;", "\tvar curNumRows = 0;"}
                                  << QStringList{};
    // In this direction the repeat count 3 is taken over and no paging function is written. Each
    // filter tag is a JavaScript string in double quotes, so the quote inside the second tag must
    // be escaped.
    QTest::newRow("horizontal-tags-escaped") << 0 << 0 << QStringList{"a", "b\"c"} << QStringList{}
                                             << QStringList{"el.userData.fhNumRepeat = 3;", "el.userData.fhFilter[0] = \"a\";",
                                                            "el.userData.fhFilter[1] = \"b\\\"c\";"}
                                             << QStringList{"el.userData.fhGoUp = function() {"};
    // Each table entry is split at the bar into tag, title and description. The second entry has
    // no description and gets an empty string, so the generated objects have the same fields. With
    // the table as source the titles are not read from the node data.
    QTest::newRow("table-escaped") << 1 << 1 << QStringList{} << QStringList{"t\"1|Title \"x\"|Desc", "t2|Two"}
                                   << QStringList{"el.userData.fhTagTable = [", "\t{tag:\"t\\\"1\",title:\"Title \\\"x\\\"\",description:\"Desc\"},",
                                                  "\t{tag:\"t2\",title:\"Two\",description:\"\"},", "\t];", "\t\tnodeId['firstnode'] = cItem.firstnode;"}
                                   << QStringList{"\t\tparameter.title=nodeData['title'];"};
}

void TestVrSkinElements::cloner()
{
    QFETCH(int, direction);
    QFETCH(int, source);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, table);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto c = sized<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("c"), 0, 0, 100, 50);
    c->clonerDirection = direction;
    c->clonerSource = source;
    c->clonerRepeat = 3;
    c->clonerFilterTags = tags;
    c->clonerTableContent = table;
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementCloner>(c);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    QString missing;
    QVERIFY2(containsAll(lines, present, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The emitter's own lines do not show whether the cloner is ever filled; this looks for the
    // update call in the complete output.
    QVERIFY(g.lines.contains(QStringLiteral("\t\tme._c.userData.fhUpdate();")));
}

void TestVrSkinElements::clonerInheritsTags()
{
    const SkinSPtr skin = newSkin();
    // Four cloners are nested, with inner deepest, to follow the chain of inherited tags over more
    // than one level.
    auto fourth = sized<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("fourth"), 0, 0, 100, 50);
    auto outer = sized<SkinElementCloner>(fourth, SkinKind::Cloner, QStringLiteral("outer"), 0, 0, 100, 50);
    auto middle = sized<SkinElementCloner>(outer, SkinKind::Cloner, QStringLiteral("middle"), 0, 0, 100, 50);
    auto inner = sized<SkinElementCloner>(middle, SkinKind::Cloner, QStringLiteral("inner"), 0, 0, 100, 50);
    // Each flag decides about the tags of the cloner directly around the one that carries it.
    // Inner inherits from middle, middle does not inherit from outer, and outer inherits from
    // fourth. The false on middle leaves out outer but does not end the walk.
    outer->clonerInheritTags = true;
    middle->clonerInheritTags = false;
    inner->clonerInheritTags = true;
    const Generated g(skin);
    const QStringList lines = g.emitter<VrSkinElementCloner>(inner)->updateCode();
    // Covers both ways in which a tag can enter the filter, so the last check rules out outer for
    // each of them.
    const QStringList inherited = lines.filter(QStringLiteral("filter.push(")) + lines.filter(QStringLiteral("filter.concat("));
    // The comparison also fixes the order, from the nearest cloner outwards. One parentScope is
    // written per nesting level: middle is one level up, fourth three. The skipped outer still
    // counts as a level, otherwise fourth would be looked up in the wrong scope.
    QCOMPARE(lines.filter(QStringLiteral("filter=filter.concat(")),
             (QStringList{"\tfilter=filter.concat(parentScope._middle.userData.fhFilter);",
                          "\tfilter=filter.concat(parentScope.parentScope.parentScope._fourth.userData.fhFilter);"}));
    // Besides the inherited filters, the tag of the clone that contains this cloner narrows the
    // filter, if there is one.
    QVERIFY(lines.contains(QStringLiteral("\tif (me.fhTag) filter.push(me.fhTag);")));
    QVERIFY(!inherited.join('\n').contains(QStringLiteral("_outer")));
}

// ---- container and hotspot template ---------------------------------------------------------

void TestVrSkinElements::container()
{
    const SkinSPtr skin = newSkin();
    auto open = sized<SkinElementContainer>(skin->root, SkinKind::Container, QStringLiteral("open"), 0, 0, 100, 50);
    open->permeable = true;
    auto closed = sized<SkinElementContainer>(skin->root, SkinKind::Container, QStringLiteral("closed"), 0, 0, 100, 50);
    closed->permeable = false;
    const Generated g(skin);
    // A permeable container adds nothing after the shared lines; the flag is written for the other
    // case, as the last line.
    QCOMPARE(g.emitter<VrSkinElementContainer>(open)->creationCode().last(), QStringLiteral("me._open = el;"));
    QCOMPARE(g.emitter<VrSkinElementContainer>(closed)->creationCode().last(), QStringLiteral("el.userData.fhPermeable=false;"));
}

void TestVrSkinElements::hotspotTemplate()
{
    const SkinSPtr skin = newSkin();
    // Added without a size, unlike the elements above, which is why no width may turn up in its
    // creation code.
    auto ht = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementHotspot>(ht);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    // The template is a group without a material, so its opacity setter is an empty function that
    // callers can still call. The setter and the name must follow the group in this order, since
    // both are set on el.
    QCOMPARE(lines.mid(0, 3), (QStringList{"el = new THREE.Group();", "el.userData.setOpacityInternal = function(v) {};", "el.name = 'ht';"}));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("el.userData.width")));
    // Pins the number of lines, so a change to the node id function has to be made here too.
    QCOMPARE(emitter->elementNodeIdCode().size(), 11);
    // An address that starts with a brace is a node id like '{n7}' and is handled apart from
    // ordinary addresses. The output is joined first, so the indentation of the line does not
    // matter.
    QVERIFY(g.lines.join('\n').contains(QStringLiteral("if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }")));
}

// ---- marker ------------------------------------------------------------------------------------

void TestVrSkinElements::marker_data()
{
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("clones");
    QTest::addColumn<bool>("clickAction");
    QTest::addColumn<QStringList>("lateInit");
    QTest::addColumn<QString>("click");
    // Without clones both states are null, and the instance list still receives its entries.
    // Without an action of its own the marker opens its node on a click.
    QTest::newRow("no-clones") << "{n7}" << false << false
                               << QStringList{"me._m.userData.fhMarkerNormal=null;", "me._m.userData.fhMarkerInstances.push(null);",
                                              "me._m.userData.fhMarkerActive=null;", "me._m.userData.fhMarkerInstances.push(null);"}
                               << "player.openNext('{n7}');";
    // The clone measures 100 by 50 pixels and is centred on its position. Moving it by half its
    // size, 0.5 to the right and 0.25 down, puts its top left corner on the marker's point. The
    // active clone starts hidden, the normal one visible. The click action of this row replaces
    // the default, so no click line is expected.
    QTest::newRow("clones-top-left") << "tag" << true << true
                                     << QStringList{"var clonedNormalElement = new SkinElement_look_Class(this, me._m);",
                                                    "me._m__normal = clonedNormalElement._look;", "me._m__normalInst = clonedNormalElement;",
                                                    "me._m__normal.userData.visible=true;", "me._m__normal.position.x = 0.5;",
                                                    "me._m__normal.position.y = -0.25;", "me._m.userData.fhMarkerNormal=me._m__normal;",
                                                    "me._m.userData.fhMarkerInstances.push(clonedNormalElement);",
                                                    "var clonedActiveElement = new SkinElement_look_Class(this,me._m);",
                                                    "me._m__active.visible = false;", "me._m__active.userData.visible = false;",
                                                    "me._m.add(me._m__active);", "me._m.add(me._m__normal);"}
                                     << QString();
    // The node id stands in single quotes in the generated code, so an apostrophe inside it has to
    // be escaped.
    QTest::newRow("quote-in-node-id") << "{it's}" << false << false << QStringList{} << "player.openNext('{it\\'s}');";
}

void TestVrSkinElements::marker()
{
    QFETCH(QString, nodeId);
    QFETCH(bool, clones);
    QFETCH(bool, clickAction);
    QFETCH(QStringList, lateInit);
    QFETCH(QString, click);
    const SkinSPtr skin = newSkin();
    auto m = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m"));
    m->nodeId = nodeId;
    if (clones) {
        auto look = sized(skin->root, SkinKind::Container, QStringLiteral("look"), 0, 0, 100, 50);
        m->normalCloneId = QStringLiteral("look");
        m->activeCloneId = QStringLiteral("look");
        // Has to follow the two assignments above, because the clone ids are what makes look a
        // marker template, and precede the generation, which then emits the class for it.
        skin->markMarkerTemplates();
    }
    if (clickAction) {
        // A click action on the marker itself, used to check that the default opening of the node
        // gives way to it.
        auto a = SkinElementActionSPtr::create(m);
        a->actionSource = JsSkinElement::SourceClick;
        a->actionType = 32;
        m->actions << a;
    }
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementMarker>(m);
    QVERIFY(emitter);
    const QStringList late = emitter->lateInitCode();
    QString missing;
    QVERIFY2(containsAll(late, lateInit, &missing), qPrintable(missing + QStringLiteral("\n") + late.join('\n')));
    if (clones) {
        // Both lines are known to be present from the check above, so neither index is -1 and the
        // comparison really tests the order: active first, then normal.
        QVERIFY(late.indexOf(QStringLiteral("me._m.add(me._m__active);")) < late.indexOf(QStringLiteral("me._m.add(me._m__normal);")));
    } else {
        QVERIFY(!late.join('\n').contains(QStringLiteral(".add(")));
    }
    const QStringList creation = emitter->creationCode();
    // The last three lines carry the marker's own data. The node id goes through the same quoting
    // helper as the expectation, and the push into nodeMarker registers the element.
    QCOMPARE(creation.mid(creation.size() - 3),
             (QStringList{"el.userData.fhMarkerNodeId='" + vrQuoted(nodeId) + "';", "el.userData.fhMarkerInstances = [];", "nodeMarker.push(el);"}));
    const QStringList clickLines = emitter->sections.value(JsSection::Click);
    // For a row without an expected click line this asks that the section holds no empty line; the
    // check after it then rules out a call to openNext in any form.
    QCOMPARE(clickLines.contains(click), !click.isEmpty());
    if (clickAction)
        QVERIFY(!clickLines.join('\n').contains(QStringLiteral("openNext")));
    // Index 1 is the first statement inside the function. value() gives an empty string for a
    // short list, so a missing body fails the comparison instead of ending the run.
    QCOMPARE(emitter->isActiveCode().value(1), QStringLiteral("\treturn me._m.userData.fhIsMarkerActive == true;"));
}

// ---- video -------------------------------------------------------------------------------------

void TestVrSkinElements::video_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("poster");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("lateInit");
    // A local file keeps its name and loses its directory: videos/intro.mp4 is expected at
    // media_vr/intro.mp4, and the poster likewise. The size 320 by 180 becomes 3.2 by 1.8 units. A
    // visible video loads its media during the late initialisation.
    QTest::newRow("local-file") << 0 << "videos/intro.mp4" << "images/intro.jpg" << true
                                << QStringList{"\tme._vid__vid.setAttribute('poster', 'media_vr/intro.jpg');",
                                               "geometry = new THREE.PlaneBufferGeometry(3.2, 1.8, 5, 5 );",
                                               "\tplayer.registerVideoElement('vid', me._vid__vid);", "me._vid.userData.seekbars.push('bar');"}
                                << QStringList{"me._vid.userData.fhInitMedia('media_vr/intro.mp4');"};
    // Backslashes separate directories too, and the apostrophe becomes %27, so it cannot end the
    // single quoted string. A hidden video does not load at once: it keeps its source and raises
    // the flag that marks the loading as pending.
    QTest::newRow("quote-in-name-hidden") << 0 << "C:\\clips\\o'clock.mp4" << "" << false << QStringList{}
                                          << QStringList{"me._vid.userData.fhVideoSource = 'media_vr/o%27clock.mp4';",
                                                         "me._vid.userData.fhVideoNotLoaded = true;"};
    // Full addresses are not mapped to the media directory, neither for the video nor for the
    // poster.
    QTest::newRow("url-kept") << 1 << "https://example.org/a.mp4" << "https://example.org/a.jpg" << true
                              << QStringList{"\tme._vid__vid.setAttribute('poster', 'https://example.org/a.jpg');"}
                              << QStringList{"me._vid.userData.fhInitMedia('https://example.org/a.mp4');"};
    // YouTube cannot play in VR: the poster stands in and a click opens the video's page.
    QTest::newRow("youtube-poster-and-link") << 2 << "abc" << "" << true
                                             << QStringList{"me._vid.userData.fhServiceUrl = 'https://www.youtube.com/watch?v=';"}
                                             << QStringList{};
}

void TestVrSkinElements::video()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, poster);
    QFETCH(bool, visible);
    QFETCH(QStringList, present);
    QFETCH(QStringList, lateInit);
    const SkinSPtr skin = newSkin();
    auto v = sized<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("vid"), 0, 0, 320, 180);
    v->videoType = type;
    v->fileOrUrl = file;
    v->posterFile = poster;
    v->visible = visible;
    auto bar = sized<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("bar"), 0, 0, 100, 10);
    bar->mediaElement = QStringLiteral("vid");
    auto other = sized<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("other"), 0, 0, 100, 10);
    // Differs from the video's name in case alone. Names are matched with case, so this bar must
    // not be registered with the video.
    other->mediaElement = QStringLiteral("VID");
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementVideo>(v);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    QString missing;
    QVERIFY2(containsAll(lines, present, &missing), qPrintable(missing + QStringLiteral("\n") + lines.join('\n')));
    QVERIFY(!lines.contains(QStringLiteral("me._vid.userData.seekbars.push('other');")));
    // Compares the complete list of matching lines, so an additional statement that loads or
    // stores a source fails as well. For the YouTube row the list must be empty.
    QCOMPARE(emitter->sections.value(JsSection::LateInit).filter(QStringLiteral("me._vid.userData.fh")), lateInit);
    // A YouTube element has no media to start or watch, so it gets neither a loader nor an active
    // state. A click opens the page in a new window.
    if (type == 2) {
        QVERIFY(!lines.join('\n').contains(QStringLiteral("fhInitMedia")));
        QVERIFY(emitter->isActiveCode().isEmpty());
        QVERIFY(g.lines.join('\n').contains(QStringLiteral("me._vid.userData.onclick")));
        QVERIFY(g.lines.contains(QStringLiteral("\t\t\tplayer.openUrl(me._vid.userData.fhServiceUrl, '_blank');")));
    } else {
        // Loading keeps the source and clears the pending flag.
        QVERIFY(lines.contains(QStringLiteral("\t\tme._vid.userData.fhVideoSource = media;")));
        // Counterpart of the flag that a hidden video sets: once loaded, it must not be loaded
        // again as pending.
        QVERIFY(lines.contains(QStringLiteral("\t\tme._vid.userData.fhVideoNotLoaded = false;")));
    }
}

// ---- timer -------------------------------------------------------------------------------------

void TestVrSkinElements::timer_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("permeable");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QStringList>("configLoaded");
    QTest::addColumn<QString>("active");
    // A timer that runs once is active until its timeout has passed, the end included. Started at
    // 1000 with a timeout of 2500, it is active up to 3500.
    const QString oneshot = QStringLiteral("\treturn (me._tm.userData.fhTimestamp + me._tm.userData.fhTimeout) >= skin.fhCurrentTime;");
    // Started by the loaded configuration: the creation writes a long provisional timeout, and
    // configLoadedCode() then sets a new timestamp and the real 2500. Time spent on loading is
    // thus not taken from the timer.
    QTest::newRow("loaded") << 0 << 0 << true
                            << QStringList{"el.userData.fhTimestamp=skin.fhCurrentTime;", "el.userData.fhLastIsActive=false;", "el.userData.fhTimeout=3600000;"}
                            << QStringList{"me._tm.userData.fhTimestamp=skin.fhCurrentTime;", "me._tm.userData.fhTimeout=2500;"} << oneshot;
    // Started at creation, so the real timeout is written at once and nothing remains for the
    // loaded configuration. The permeable line comes before the timer's own lines.
    QTest::newRow("init") << 1 << 0 << false
                          << QStringList{"el.userData.fhPermeable=false;", "el.userData.fhTimestamp=skin.fhCurrentTime;", "el.userData.fhLastIsActive=true;",
                                         "el.userData.fhTimeout=2500;"}
                          << QStringList{} << oneshot;
    // The timestamp 0 stands for a timer not started yet, which is inactive. After the start the
    // state changes with each timeout: with 2500 it is active from 0 to 2499 ms (0 % 2 = 0),
    // inactive from 2500 to 4999 (1 % 2 = 1) and active again from 5000.
    QTest::newRow("manual-toggle") << 3 << 1 << true
                                   << QStringList{"el.userData.fhTimestamp=0;", "el.userData.fhLastIsActive=false;", "el.userData.fhTimeout=2500;"}
                                   << QStringList{}
                                   << "\treturn (me._tm.userData.fhTimestamp==0 ? false : (Math.floor((skin.fhCurrentTime - me._tm.userData.fhTimestamp) / "
                                      "me._tm.userData.fhTimeout) % 2 == 0));";
}

void TestVrSkinElements::timer()
{
    QFETCH(int, start);
    QFETCH(int, repeat);
    QFETCH(bool, permeable);
    QFETCH(QStringList, tail);
    QFETCH(QStringList, configLoaded);
    QFETCH(QString, active);
    const SkinSPtr skin = newSkin();
    // The position expected below comes from this size and place. The numbers fit a parent of 800
    // by 600 pixels with its origin in the centre: -4 + 0.5 = -3.5 and 3 - 0.25 = 2.75.
    auto t = sized<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("tm"), 0, 0, 100, 50);
    t->timerStart = start;
    t->timerRepeat = repeat;
    t->timeout = 2500;
    t->permeable = permeable;
    const Generated g(skin);
    auto *emitter = g.emitter<VrSkinElementTimer>(t);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    // Taken from the end, so the row's lines must close the creation code in this order with
    // nothing after them.
    QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
    // Placed by position, not by the translations of sized elements.
    QCOMPARE(lines.mid(lines.size() - tail.size() - 2, 2), (QStringList{"el.position.x = -3.5;", "el.position.y = 2.75;"}));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("translateX")));
    // Compared as a whole list, so the rows with an empty one prove that these timers are not
    // restarted when the configuration has loaded.
    QCOMPARE(emitter->configLoadedCode(), configLoaded);
    QCOMPARE(emitter->isActiveCode().value(1), active);
}

// Runs on a QCoreApplication, so the tests need no display. Code that needs a QGuiApplication,
// such as QPixmap, cannot be used here. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVrSkinElements)
#include "tst_vrskinelements.moc"

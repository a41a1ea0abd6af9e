// The element emitters: creation code, inline style, runtime properties,
// inline images, position and size, the kind of emitter per element class,
// and the handler functions the scope writes from an element's sections.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"

#include "jsskinelementcloner.h"
#include "jsskinelementfactory.h"
#include "jsskinelementtext.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QRegularExpression>

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Each test builds a small skin, sets fields on an element and checks the script or style that its
// emitter returns. Apart from the factory test, which creates an emitter directly, the emitters
// come from the generator made by prepared(), found by element, so the fields are set before that
// call. The data rows often carry just a setup word, and the test function turns it into field
// values. The last two tests run the whole generate() and look for blocks and lines in the
// finished script, where indentation counts.
class TestJsSkinElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnumTables(); }
    void factoryPicksKindClass_data();
    void factoryPicksKindClass();
    void creationCode_data();
    void creationCode();
    void styleLines_data();
    void styleLines();
    void transformOrigin_data();
    void transformOrigin();
    void runtimeProperties_data();
    void runtimeProperties();
    void inlineDataUrl_data();
    void inlineDataUrl();
    void positionCss_data();
    void positionCss();
    void handlerFunctions();
    void codeNames();
};

// ---- factory ----------------------------------------------------------------

void TestJsSkinElement::factoryPicksKindClass_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("emitter");
    // A text element can also be used as an abstract rectangle, as positionCss does, so the choice
    // has to go by its own kind and not by a base class.
    QTest::newRow("text-not-rectangle") << int(SkinKind::Text) << "JsSkinElementText";
    QTest::newRow("cloner-not-container") << int(SkinKind::Cloner) << "JsSkinElementCloner";
    QTest::newRow("button-own-class") << int(SkinKind::Button) << "JsSkinElementButton";
    QTest::newRow("nodeimage-own-class") << int(SkinKind::NodeImage) << "JsSkinElementNodeImage";
    QTest::newRow("image") << int(SkinKind::Image) << "JsSkinElementImage";
    QTest::newRow("rectangle") << int(SkinKind::Rectangle) << "JsSkinElementRectangle";
    QTest::newRow("container") << int(SkinKind::Container) << "JsSkinElementContainer";
    QTest::newRow("scrollarea") << int(SkinKind::Scrollarea) << "JsSkinElementScrollarea";
    QTest::newRow("external") << int(SkinKind::External) << "JsSkinElementExternal";
    QTest::newRow("seekbar") << int(SkinKind::Seekbar) << "JsSkinElementSeekbar";
    QTest::newRow("pdf") << int(SkinKind::Pdf) << "JsSkinElementPdf";
    QTest::newRow("video") << int(SkinKind::Video) << "JsSkinElementVideo";
    QTest::newRow("timer") << int(SkinKind::Timer) << "JsSkinElementTimer";
    QTest::newRow("hotspot") << int(SkinKind::Hotspot) << "JsSkinElementHotspot";
    QTest::newRow("marker") << int(SkinKind::Mark) << "JsSkinElementMarker";
    QTest::newRow("map") << int(SkinKind::Map) << "JsSkinElementMap";
    QTest::newRow("svg") << int(SkinKind::Svg) << "JsSkinElementSvg";
    QTest::newRow("lottie") << int(SkinKind::Lottie) << "JsSkinElementLottie";
    QTest::newRow("code") << int(SkinKind::Code) << "JsSkinElementCode";
    // The general kind has no special emitter and gets the base class.
    QTest::newRow("plain-element") << int(SkinKind::Element) << "JsSkinElement";
}

// Checks the run-time class of the emitter, which the returned pointer type alone does not show.
void TestJsSkinElement::factoryPicksKindClass()
{
    QFETCH(int, kind);
    QFETCH(QString, emitter);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, kind, QStringLiteral("e"));
    // The factory returns a raw pointer that the caller owns. A null scope is enough, because no
    // code is generated here.
    std::unique_ptr<JsSkinElement> made(createJsSkinElement(nullptr, e, false));
    // Comes before the typeid below, which throws when it is applied to a dereferenced null
    // pointer.
    QVERIFY(made);
    // The dereferenced object gives the actual class, for example "17JsSkinElementText" for a
    // text.
    QString name = QString::fromLatin1(typeid(*made).name());
    // Itanium names are the length followed by the name.
    name.remove(QRegularExpression(QStringLiteral("^[0-9]+")));
    QCOMPARE(name, emitter);
}

// ---- creation code ----------------------------------------------------------

void TestJsSkinElement::creationCode_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    // Without a scroll area or aria texts, creation is a single line; the other rows add functions
    // to it.
    QTest::newRow("plain-one-line") << "plain" << QStringList{"el=me._btn_close=document.createElement('div');"};
    // The function climbs from the element through its parent nodes until one has fhIsDragging
    // set, and gives false at the top of the page. The click handler in handlerFunctions asks it
    // before it acts.
    QTest::newRow("in-scrollarea-drag-test") << "scroll" << QStringList{
        "el=me._btn_close=document.createElement('div');",
        "el.isDragging = function() {",
        "\tlet scrollerParent = me._btn_close;",
        "\twhile ((scrollerParent = scrollerParent.parentNode) != null) {",
        "\t\tif (scrollerParent.hasOwnProperty('fhIsDragging') && scrollerParent.fhIsDragging == true) return true;",
        "\t}",
        "\treturn false;",
        "}"};
    // Only the attribute that is set appears in the update function. Its text goes through
    // player._, so calling the function again picks up a new language.
    QTest::newRow("only-aria-details") << "details" << QStringList{
        "el=me._btn_close=document.createElement('div');",
        "el.fhUpdateAria = function() {",
        "\tme._btn_close.setAttribute('aria-details', player._('More'));",
        "}"};
    // The apostrophe would end the string and the tag the script element. U+2028 is a line
    // terminator in JavaScript, so it is written as an escape.
    QTest::newRow("aria-label-quote-escaped") << "label" << QStringList{
        "el=me._btn_close=document.createElement('div');",
        "el.fhUpdateAria = function() {",
        "\tme._btn_close.setAttribute('aria-label', player._('It\\'s <\\/script>\\u2028'));",
        "}"};
    // A label that names the node says the node's title, and says it again
    // when the node changes.
    QTest::newRow("aria-label-placeholder-expanded") << "title" << QStringList{
        "el=me._btn_close=document.createElement('div');",
        "el.fhUpdateAria = function() {",
        "\tme._btn_close.setAttribute('aria-label', player.textOf(player._(\"Go to %1\", [String(player._(me.fhUserdata.title))])));",
        "}",
        "player.addListener('changenode', function() {",
        "\tme._btn_close.fhUpdateAria();",
        "});"};
}

void TestJsSkinElement::creationCode()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    SkinElementSPtr parent = skin->root;
    if (setup == "scroll") {
        parent = add(skin->root, SkinKind::Scrollarea, QStringLiteral("area"));
        // The container puts one level between the scroll area and the element, so the area has to
        // be found among all ancestors and not just as the direct parent.
        parent = add(parent, SkinKind::Container, QStringLiteral("box"));
    }
    const SkinElementSPtr e = add(parent, SkinKind::Element, QStringLiteral("btn_close"));
    if (setup == "details")
        e->ariaDetails = QStringLiteral("More");
    if (setup == "label")
        e->ariaLabel = QStringLiteral("It's </script>") + QChar(0x2028);
    if (setup == "title")
        e->ariaLabel = QStringLiteral("Go to $ut");
    auto generator = prepared(skin);
    // The complete list is compared, so in the plain row an unexpected function fails too.
    QCOMPARE(generator->emitters.value(e)->creationCode(), expected);
}

// ---- style ------------------------------------------------------------------

void TestJsSkinElement::styleLines_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // An unset z-index writes nothing, and an element without an angle gets no transform line.
    QTest::newRow("zindex-default-none") << "" << QStringList{"hs ='';", "hs+='pointer-events:auto;';", "el.setAttribute('style',hs);"}
                                         << QStringList{"hs+='z-index: 0;';", "el.style.transform=parameterToTransform(el.fhParameter);"};
    // Zero is a value of its own, different from "not set", and is written.
    QTest::newRow("zindex-zero") << "zindex" << QStringList{"hs+='z-index: 0;';"} << QStringList{};
    QTest::newRow("permeable") << "permeable" << QStringList{"hs+='pointer-events:none;';"} << QStringList{"hs+='pointer-events:auto;';"};
    // The styles are put into a single-quoted script string, so their quotes become escaped double
    // quotes. The line break and its indentation shrink to one space.
    QTest::newRow("cssstyles-quotes-swapped") << "styles" << QStringList{"hs+='font-family: \\\"Open Sans\\\"; color: red;';"} << QStringList{};
    // A tabindex logic block alone is enough for the attribute, with -1 as the starting value.
    QTest::newRow("tabindex-from-logic-block") << "tablogic" << QStringList{"el.setAttribute('tabindex', '-1');"} << QStringList{};
    // The role is user text inside a single-quoted argument, so the quote and the slashes are
    // escaped.
    QTest::newRow("role-escaped") << "role" << QStringList{"el.setAttribute('role', 'x\\');alert(1);\\/\\/');"} << QStringList{};
    QTest::newRow("hidden-and-key") << "aria" << QStringList{"el.setAttribute('aria-hidden', 'true');", "el.setAttribute('aria-keyshortcuts', 'Ctrl+S');"} << QStringList{};
    QTest::newRow("rotated") << "rotated" << QStringList{"el.style.transform=parameterToTransform(el.fhParameter);"} << QStringList{};
}

// Looks for single lines in the style code: those in "present" have to be there and those in
// "absent" must not. The order of the lines is not checked.
void TestJsSkinElement::styleLines()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    if (setup == "zindex")
        e->zIndex = 0;
    if (setup == "permeable")
        e->permeable = true;
    if (setup == "styles")
        e->cssStyles = QStringLiteral("font-family: 'Open Sans';\n  color: red;");
    if (setup == "tablogic") {
        // The block is added without conditions or values, so only the element's default can
        // supply the tabindex.
        e->logicBlocks.append(SkinElementLogicBlockSPtr::create(e, int(SkinLogicProperty::TabIndex)));
    }
    if (setup == "role")
        e->ariaRole = QStringLiteral("x');alert(1);//");
    if (setup == "aria") {
        e->ariaHidden = true;
        // Modifier and key are packed into one number, which the style code turns back into
        // "Ctrl+S".
        e->keyCode = int(Qt::CTRL) | int(Qt::Key_S);
    }
    if (setup == "rotated")
        e->angle = 15;
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(e)->styleCode();
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + "\n in \n" + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
}

// The centre is a cell of a 3 by 3 grid, counted row by row: the column is center % 3 and the row
// center / 3, in steps of 50%. So 5 is column 2, row 1, which gives "100% 50%".
void TestJsSkinElement::transformOrigin_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<QString>("line");
    QTest::newRow("center-4") << 4 << "el.style.transformOrigin='50% 50%';";
    QTest::newRow("center-0") << 0 << "el.style.transformOrigin='0% 0%';";
    QTest::newRow("center-8") << 8 << "el.style.transformOrigin='100% 100%';";
    QTest::newRow("center-5") << 5 << "el.style.transformOrigin='100% 50%';";
}

void TestJsSkinElement::transformOrigin()
{
    QFETCH(int, center);
    QFETCH(QString, line);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    e->center = center;
    auto generator = prepared(skin);
    // No angle is set in this test, so the origin line does not depend on a rotation.
    QVERIFY(generator->emitters.value(e)->styleCode().contains(line));
}

// ---- runtime properties -------------------------------------------------------

void TestJsSkinElement::runtimeProperties_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("classes");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Anchors use the same grid as the centre. In the top left cell neither axis is centred, so no
    // offset is written.
    QTest::newRow("anchor-0-no-offsets") << int(SkinKind::Image) << 0 << ""
        << QStringList{"el.fhParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };", "el.fhVisible=true;", "el.fhType='image';", "el.fhId=\"My Image\";"}
        << QStringList{"el.fhDx=12.75;", "el.fhDy=-3;"};
    QTest::newRow("anchor-4-both") << int(SkinKind::Image) << 4 << "" << QStringList{"el.fhDx=12.75;", "el.fhDy=-3;"} << QStringList{};
    // Cell 7 is column 1, row 2: centred across but at the bottom, so only the horizontal offset
    // is needed.
    QTest::newRow("anchor-7-dx-only") << int(SkinKind::Image) << 7 << "" << QStringList{"el.fhDx=12.75;"} << QStringList{"el.fhDy=-3;"};
    // Cell 5 is column 2, row 1: at the right but centred down, so only the vertical offset is
    // needed.
    QTest::newRow("anchor-5-dy-only") << int(SkinKind::Image) << 5 << "" << QStringList{"el.fhDy=-3;"} << QStringList{"el.fhDx=12.75;"};
    // Commas between class names become spaces, and the names follow the two built-in classes.
    QTest::newRow("css-classes-commas") << int(SkinKind::Image) << 0 << "big, red"
        << QStringList{"el.className=\"fhskin fhskin_image big red\";"} << QStringList{};
    QTest::newRow("css-classes-escaped") << int(SkinKind::Element) << 0 << "a\"b"
        << QStringList{"el.className=\"fhskin fhskin_element a\\\"b\";"} << QStringList{};
    // Anchor 1 is the middle column of the top row. An automatic width is not known beforehand, so
    // the default transform moves the text back by half of its own width.
    QTest::newRow("autosize-text-def") << int(SkinKind::Text) << 1 << ""
        << QStringList{"el.fhParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'translate(-50%, 0px) ' };"} << QStringList{};
}

void TestJsSkinElement::runtimeProperties()
{
    QFETCH(int, kind);
    QFETCH(int, anchor);
    QFETCH(QString, classes);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, kind, QStringLiteral("My Image"));
    e->anchor = anchor;
    // A fraction and a negative number, so that rounding or a lost sign would show in the offset
    // lines.
    e->x = 12.75;
    e->y = -3;
    e->cssClasses = classes;
    // The cast gives null for the other kinds, so only the text row is sized automatically.
    if (auto *text = dynamic_cast<SkinElementText *>(e.data()))
        text->autoSize = true;
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(e)->elementProperties();
    // The code name is lower case with an underscore for the space, while fhId keeps "My Image".
    QCOMPARE(lines.first(), QStringLiteral("el=me._my_image=document.createElement('div');"));
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + "\n in \n" + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The style lines follow the runtime properties (kinds with inner nodes
    // build styles of their own before).
    const qsizetype type = lines.indexOf(QStringLiteral("el.fhType='%1';").arg(SkinVocabulary::keyword(SkinEnum::ElementKind, kind)));
    QVERIFY(type > 0);
    // The search starts at the type line; an earlier "hs ='';" of an inner node would otherwise be
    // found first.
    QVERIFY(lines.indexOf(QStringLiteral("hs ='';"), type) > type);
}

// ---- inline images ----------------------------------------------------------

void TestJsSkinElement::inlineDataUrl_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("lineCount");
    // 3 bytes make 4 base64 characters; chunks hold 450.
    QTest::newRow("448-chars-one-line") << 336 << "hs" << 1;
    // Empty data still gives one complete line with the header and both quotes.
    QTest::newRow("empty-data") << 0 << "hs" << 1;
    // 338 bytes are 113 groups of three, the last one padded, so 452 characters: a chunk of 450
    // and one of 2.
    QTest::newRow("452-chars-two-lines") << 338 << "hs" << 2;
    // 675 bytes make exactly 900 characters, two full chunks, and no empty third line may follow.
    QTest::newRow("900-chars-two-lines") << 675 << "" << 2;
}

void TestJsSkinElement::inlineDataUrl()
{
    QFETCH(int, bytes);
    QFETCH(QString, target);
    QFETCH(int, lineCount);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr e = add(skin->root, SkinKind::Element, QStringLiteral("e"));
    auto generator = prepared(skin);
    const QByteArray data(bytes, 'x');
    const QStringList lines = generator->emitters.value(e)->inlineDataUrl(target, data, QStringLiteral("image/png"));
    QCOMPARE(lines.size(), lineCount);
    QString joined = lines.join(QString());
    const QString base64 = QString::fromLatin1(data.toBase64());
    // Without a target the lines are just an expression for use inside a larger statement, so
    // there is neither an assignment nor a semicolon.
    if (target.isEmpty()) {
        QVERIFY(joined.startsWith("'data:image/png;base64,"));
        QVERIFY(!joined.endsWith(';'));
    } else {
        QVERIFY(joined.startsWith("hs='data:image/png;base64,"));
        QVERIFY(joined.endsWith("';"));
    }
    // Every line but the last ends with a plus outside the string, and the next one opens a new
    // string. That keeps the pieces one expression in the script.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QVERIFY(lines.at(i - 1).endsWith("'+"));
        QVERIFY(lines.at(i).startsWith("\t'"));
    }
    // Removing the joints gives back a single string. The next check then finds the whole base64
    // text in it, closed by its quote, so no character was lost at a chunk border.
    joined.remove(QRegularExpression(QStringLiteral("'\\+\\t'")));
    QVERIFY(joined.contains(QStringLiteral("base64,") + base64 + QLatin1Char('\'')));
}

// ---- position and size --------------------------------------------------------

void TestJsSkinElement::positionCss_data()
{
    QTest::addColumn<QString>("setup");
    // The map hands out its names alphabetically, and the lists have to follow that order.
    QTest::addColumn<QStringList>("expected"); // "name=value", in map order
    QTest::newRow("image-top-left-hand-cursor") << "image"
        << QStringList{"cursor=pointer", "height=50px", "left=10px", "position=absolute", "top=20px", "visibility=inherit", "width=100px"};
    // In the bottom right cell x and y count from the right and bottom edges, so y = 5 becomes
    // "bottom=5px".
    QTest::newRow("anchor-8-right-bottom") << "anchor8"
        << QStringList{"bottom=5px", "height=50px", "position=absolute", "right=10px", "visibility=inherit", "width=100px"};
    // Half of the outer size is taken off 50%: width 200 plus a border of 2 on both sides is 204.
    // In a parent 1000px wide the left edge lies at 500 - 102 = 398px. A negative offset is
    // written as a minus, not as "+ -5px".
    QTest::newRow("centred-with-border") << "centred"
        << QStringList{"background=#ffffff", "border=2px solid #000000", "cursor=default", "height=100px",
                       "left=calc(50% - ((200px + 4px) / 2) + 0px)", "position=absolute",
                       "top=calc(50% - ((100px + 4px) / 2) - 5px)", "visibility=inherit", "width=200px"};
    // When both positions are given as CSS but empty, left, top and the absolute position all drop
    // out, and the element stays in the normal flow.
    QTest::newRow("css-positions-empty-in-flow") << "inflow" << QStringList{"height=50px", "visibility=inherit", "width=100px"};
    // One remaining coordinate is enough to keep the position absolute. The spaces added around
    // the plus are required by CSS inside calc().
    QTest::newRow("only-x-css-empty") << "xempty"
        << QStringList{"height=50px", "position=absolute", "top=calc(10% + 2px)", "visibility=inherit", "width=100px"};
    // Fully transparent elements are also hidden by visibility, in addition to the opacity.
    QTest::newRow("alpha-zero-hidden") << "alpha0" << QStringList{"height=50px", "left=10px", "opacity=0", "position=absolute", "top=20px", "visibility=hidden", "width=100px"};
    // The alpha is a float, and 0.7f is not exactly 0.7; the text has to come out short all the
    // same.
    QTest::newRow("alpha-0.7") << "alpha07" << QStringList{"height=50px", "left=10px", "opacity=0.7", "position=absolute", "top=20px", "visibility=inherit", "width=100px"};
    QTest::newRow("percent-width") << "percent" << QStringList{"height=50px", "left=10px", "position=absolute", "top=20px", "visibility=inherit", "width=33.3%"};
    // A mask hides the overflow of a container, but a cloner stays visible even with it.
    QTest::newRow("cloner-mask-still-visible") << "cloner"
        << QStringList{"height=50px", "left=10px", "overflow=visible", "position=absolute", "top=20px", "visibility=inherit", "width=100px"};
    QTest::newRow("container-mask-hidden") << "container"
        << QStringList{"height=50px", "left=10px", "overflow=hidden", "position=absolute", "top=20px", "visibility=inherit", "width=100px"};
    // Position and width given as CSS are user text and go through the script escaping. A width
    // that starts with "!" comes out with a space in front.
    QTest::newRow("user-css-escaped") << "cssquote"
        << QStringList{"height=50px", "left=1px\\';alert(1);\\/\\/", "position=absolute", "top=20px", "visibility=inherit", "width= !alert(2)"};
    // With an automatic size both the width and the border count as 0px in the formula, and the
    // transform does the centring by moving the box back by half its real width.
    QTest::newRow("text-autosize-centred") << "autotext"
        << QStringList{"color=#000000", "height=auto", "left=calc(50% - ((0px + 0px) / 2) + 10px)", "position=absolute", "top=20px",
                       "transform=translate(-50%, 0px);", "visibility=inherit", "width=auto"};
}

void TestJsSkinElement::positionCss()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    // Rows that name no other kind are tested with an image.
    int kind = SkinKind::Image;
    if (setup == "centred")
        kind = SkinKind::Rectangle;
    if (setup == "cloner")
        kind = SkinKind::Cloner;
    if (setup == "container")
        kind = SkinKind::Container;
    if (setup == "autotext")
        kind = SkinKind::Text;
    const SkinElementSPtr e = add(skin->root, kind, QStringLiteral("e"));
    // The cast is unchecked, so each kind used above has to be a resizable one. A row with the
    // plain Element kind would break this.
    auto *sized = static_cast<SkinElementResizable *>(e.data());
    sized->width = 100;
    sized->height = 50;
    e->x = 10;
    e->y = 20;
    if (setup == "image")
        e->handCursor = true;
    if (setup == "anchor8") {
        e->anchor = 8;
        // Replaces the common y of 20, so the expected bottom value differs from the right one.
        e->y = 5;
    }
    if (setup == "centred") {
        sized->width = 200;
        sized->height = 100;
        static_cast<SkinElementAbstractRectangle *>(e.data())->borderWidth = 2;
        e->anchor = 4;
        e->x = 0;
        e->y = -5;
    }
    // Both flags are set and both texts left empty; the second row then fills in y only.
    if (setup == "inflow" || setup == "xempty") {
        e->useXPosCSS = true;
        e->useYPosCSS = true;
        if (setup == "xempty")
            e->yPosCSS = QStringLiteral("calc(10%+2px)");
    }
    if (setup == "cssquote") {
        e->useXPosCSS = true;
        e->xPosCSS = QStringLiteral("1px';alert(1);//");
        sized->useWidthCSS = true;
        sized->widthCSS = QStringLiteral("!alert(2)");
    }
    if (setup == "alpha0")
        e->alpha = 0;
    if (setup == "alpha07")
        e->alpha = 0.7f;
    if (setup == "percent") {
        sized->widthUnit = SkinUnit::Percent;
        // Also a float; the expected "33.3%" shows that its rounding error does not reach the CSS.
        sized->width = 33.3f;
    }
    if (setup == "cloner" || setup == "container")
        sized->mask = true;
    if (setup == "autotext") {
        static_cast<SkinElementText *>(e.data())->autoSize = true;
        // Cleared so that the border part of the formula is 0px.
        static_cast<SkinElementAbstractRectangle *>(e.data())->borderWidth = 0;
        e->anchor = 1;
    }
    // All fields are final at this point, because the generator is built from the element as it is
    // now.
    auto generator = prepared(skin);
    const JsCssMap css = generator->emitters.value(e)->positionCss();
    QStringList got;
    for (auto it = css.constBegin(); it != css.constEnd(); ++it)
        got << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(got, expected);
}

// ---- handler functions ----------------------------------------------------------

void TestJsSkinElement::handlerFunctions()
{
    // Two elements are compared: one directly in the skin and one inside a scroll area, whose
    // handlers need an additional line.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr plain = add(skin->root, SkinKind::Element, QStringLiteral("plain"));
    const SkinElementSPtr area = add(skin->root, SkinKind::Scrollarea, QStringLiteral("area"));
    const SkinElementSPtr inner = add(area, SkinKind::Element, QStringLiteral("inner"));
    auto generator = prepared(skin);
    // Handler code is added between prepared(), which creates the emitters, and generate(), which
    // writes the sections out.
    generator->emitters.value(plain)->addClickCode({QStringLiteral("a();")});
    generator->emitters.value(inner)->addClickCode({QStringLiteral("b();")});
    generator->emitters.value(inner)->addVarChangedCode(QStringLiteral("score"), {QStringLiteral("c();")});
    // Lines of an element's own "_init" never reach the script.
    generator->emitters.value(inner)->sections[JsSection::Init] << QStringLiteral("lost();");
    // From here on the test reads finished script lines, with two tabs in front of the scope's
    // code.
    const QStringList lines = generator->generate();

    QVERIFY(!block(lines, "\t\tme._plain.fhUpdatePosition=function (useTransition) {", "\t\t}").isEmpty());
    // Two lines are the head and the closing bracket: the function is written even if the element
    // needs no position code.
    QCOMPARE(block(lines, "\t\tme._plain.fhUpdatePosition=function (useTransition) {", "\t\t}").size(), 2);
    QCOMPARE(block(lines, "\t\tme._plain.onclick=function (e) {", "\t\t}"),
             (QStringList{"\t\tme._plain.onclick=function (e) {", "\t\t\ta();", "\t\t}"}));
    // The drag test comes first in the handler, so letting go after scrolling is not taken for a
    // click on the element.
    QCOMPARE(block(lines, "\t\tme._inner.onclick=function (e) {", "\t\t}"),
             (QStringList{"\t\tme._inner.onclick=function (e) {", "\t\t\tif (me._inner.isDragging()) return;", "\t\t\tb();", "\t\t}"}));
    // The child of a scroll area goes into its content node.
    QVERIFY(lines.contains("\t\tme._area__content.appendChild(me._inner);"));
    // Elements at the top of the skin are attached to divSkin, not to a parent element.
    QVERIFY(lines.contains("\t\tme.divSkin.appendChild(me._area);"));
    // The variable name becomes part of the event name, and the code runs inside that listener.
    QCOMPARE(block(lines, "\t\tplayer.addListener('varchanged_score', function(event) {", "\t\t});"),
             (QStringList{"\t\tplayer.addListener('varchanged_score', function(event) {", "\t\t\tc();", "\t\t});"}));
    QVERIFY(!lines.join('\n').contains("lost();"));
}

// ---- code names -----------------------------------------------------------------

void TestJsSkinElement::codeNames()
{
    // Code names have to be unique, as each becomes a member of "me"; the ids the user gave may
    // repeat or differ only in letter case.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("Box"));
    // Added before its namesake at the top level, so the order of creation alone would give it the
    // name without a suffix.
    const SkinElementSPtr deep = add(box, SkinKind::Element, QStringLiteral("menu button"));
    const SkinElementSPtr first = add(skin->root, SkinKind::Element, QStringLiteral("Menu Button"));
    const SkinElementSPtr digit = add(skin->root, SkinKind::Element, QStringLiteral("2nd.item"));
    // Taken before the generator is prepared, to show below that assigning code names leaves the
    // file base name alone.
    const QString before = skin->root->children.first()->fileBaseName;
    auto generator = prepared(skin);
    // Breadth first: the top-level element is met before the nested one.
    QCOMPARE(first->codeName, QStringLiteral("menu_button"));
    // The second element to ask for the name gets a number, starting at 0.
    QCOMPARE(deep->codeName, QStringLiteral("menu_button0"));
    // The dot is dropped, and an underscore is put before the leading digit, since a script
    // identifier cannot start with one.
    QCOMPARE(digit->codeName, QStringLiteral("_2nditem"));
    QCOMPARE(skin->root->children.first()->fileBaseName, before);
    const QStringList lines = generator->generate();
    // In the script one more underscore stands before the code name.
    QVERIFY(lines.contains("\t\tel=me._menu_button0=document.createElement('div');"));
    // The ids stay as the user wrote them, without the number.
    QVERIFY(lines.contains("\t\tel.fhId=\"menu button\";"));
    QVERIFY(lines.contains("\t\tel.fhId=\"Menu Button\";"));
    QVERIFY(lines.contains("\t\tme.divSkin.appendChild(me._menu_button);"));
    // The nested element is attached to its container under its numbered name, so the two buttons
    // are not mixed up.
    QVERIFY(lines.contains("\t\tme._box.appendChild(me._menu_button0);"));
}

QTEST_GUILESS_MAIN(TestJsSkinElement)
#include "tst_jsskinelement.moc"

// The lines a logic block writes for one state (value lines) and for the
// element's designed value (default lines), per property, and the colour
// texts of logic values. Values that cannot be read are reported once.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementlogicblock.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Shared by the rows that expect an absolute transform. It carries the two-tab indent of a value
// line, so the additive default angle row, which expects one tab, spells its line out instead.
const QString transform = QStringLiteral("\t\tme._x.style.transform=parameterToTransform(me._x.fhParameter);");

// Element set-ups by name; every element is "x" at 10/50 pixels, 100 by 20.
SkinElementSPtr makeElement(const SkinSPtr &skin, const QString &setup)
{
    // Rectangle is also the fallback: "rect" is not tested for, and a misspelt prefix ends up here
    // without any failure.
    int kind = SkinKind::Rectangle;
    if (setup.startsWith(QLatin1String("container")))
        kind = SkinKind::Container;
    else if (setup.startsWith(QLatin1String("text")))
        kind = SkinKind::Text;
    else if (setup.startsWith(QLatin1String("scroll")))
        kind = SkinKind::Scrollarea;
    else if (setup.startsWith(QLatin1String("cloner")))
        kind = SkinKind::Cloner;
    else if (setup.startsWith(QLatin1String("image")))
        kind = SkinKind::Image;
    else if (setup.startsWith(QLatin1String("pdf")))
        kind = SkinKind::Pdf;
    else if (setup.startsWith(QLatin1String("external")))
        kind = SkinKind::External;
    const SkinElementSPtr x = add(skin->root, kind, QStringLiteral("x"));
    x->x = 10;
    x->y = 50;
    // 12.5 and the 2.5 used for the cloner are exact in binary floating point, so the default rows
    // can expect those digits without rounding noise.
    x->angle = 12.5f;
    if (setup.contains(QLatin1String("-anchor")))
        x->anchor = setup.section(QLatin1String("-anchor"), 1).left(1).toInt();
    // The casts are separate tests, not an else chain, because one element can match several of
    // these types, and each match adds its own designed values.
    if (auto *sized = dynamic_cast<SkinElementResizable *>(x.data())) {
        sized->width = 100;
        sized->height = setup.contains(QLatin1String("-h30")) ? 30 : 20;
        if (setup.contains(QLatin1String("-pctwidth"))) {
            // The unit is switched along with the number, so the designed width becomes 40% and a
            // logic value of 50 for it is expected as '50%', not '50px'.
            sized->widthUnit = SkinUnit::Percent;
            sized->width = 40;
        }
    }
    if (auto *text = dynamic_cast<SkinElementText *>(x.data())) {
        text->autoSize = setup.contains(QLatin1String("-auto"));
        text->wordWrap = setup.contains(QLatin1String("-wrap"));
        text->textColor = QColor(1, 2, 3);
    }
    // The folder is deliberately not "media": the default row expects 'media/manual.pdf', which
    // shows that only the file name survives from the designed path.
    if (auto *pdf = dynamic_cast<SkinElementPdf *>(x.data()))
        pdf->pdfFile = QStringLiteral("docs/manual.pdf");
    if (auto *cloner = dynamic_cast<SkinElementCloner *>(x.data()))
        cloner->clonerRepeat = 2.5f;
    if (auto *rect = dynamic_cast<SkinElementRectangle *>(x.data())) {
        rect->borderRadius = 6;
        rect->backgroundColor = QColor(10, 20, 30, 128);
    }
    return x;
}

} // namespace

// Drives the logic value writer at two levels. The table-driven slots call a single function per
// row and compare its exact result, while the last slot runs a whole generate() and looks at the
// warnings it leaves behind. Each row builds its own skin, element and generator, so no warnings
// or element state pass from one row to the next.
class TestJsLogicValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the other test slots and their data functions, so the
    // enum tables are set up before a skin is built.
    void initTestCase() { initEnumTables(); }
    void valueLines_data();
    void valueLines();
    void colours_data();
    void colours();
    void unreadableValuesReportedOnce();
};

// Qt Test runs this function first and then calls valueLines() once per row. A row must stream its
// cells in column order and with the column types. The expected lines are complete and ordered, so
// a changed indent, a space or a swapped pair of lines fails the row.
void TestJsLogicValues::valueLines_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("property");
    QTest::addColumn<bool>("additive");
    QTest::addColumn<QString>("transition"); // "time/delay", empty when off
    QTest::addColumn<QString>("value");      // "default" for the default lines
    QTest::addColumn<QStringList>("lines");
    using P = QStringList;
    // Plain int copies match the int column, since Qt Test checks the type of streamed data. The
    // later rows that use a property directly cast it to int for the same reason.
    const int position = SkinLogicProperty::Position, size = SkinLogicProperty::Size, scaling = SkinLogicProperty::Scaling,
              angle = SkinLogicProperty::Angle;

    // A dash stands for the designed value of that part, so "-/50" takes the designed x of 10 and
    // the given y of 50.
    QTest::newRow("position-dash-keeps-designed-x") << "container" << position << false << "" << "-/50"
                                                    << P{"\t\tme._x.style.left='10px';", "\t\tme._x.style.top='50px';"};
    // In additive mode the dash still contributes the designed value to the sum: deltaX grows by
    // 10, not by 0.
    QTest::newRow("position-dash-additive") << "container" << position << true << "" << "-/50" << P{"\t\tdeltaX += 10;", "\t\tdeltaY += 50;"};
    // A position needs both parts. Without the slash nothing is written, not even the x that could
    // be read.
    QTest::newRow("position-one-part-no-lines") << "container" << position << false << "" << "5" << P{};
    QTest::newRow("position-bottom-right") << "container-anchor8" << position << false << "" << "3/4"
                                           << P{"\t\tme._x.style.right='3px';", "\t\tme._x.style.bottom='4px';"};
    // With a zero offset the calc has no offset term. Anchor 1 centres only the x axis, so top
    // remains a plain pixel value.
    QTest::newRow("position-centred-zero-shortest-calc") << "container-anchor1" << position << false << "" << "0/0"
                                                         << P{"\t\tme._x.style.left = 'calc(50% - (100px / 2))';", "\t\tme._x.style.top='0px';"};
    QTest::newRow("position-default-bottom-right") << "container-anchor8" << position << false << "" << "default"
                                                   << P{"\t\tme._x.style.right='10px';", "\t\tme._x.style.bottom='50px';"};
    // The deltas are known only in the browser, so the sum is spliced into the calc string there:
    // with deltaX at 5 the offset reads 15px.
    QTest::newRow("position-default-additive-centred")
        << "container-anchor4" << position << true << "" << "default"
        << P{"\t\tme._x.style.left = 'calc(50% - (100px / 2) + (0px / 2) + ' + (10+deltaX) + 'px)';",
             "\t\tme._x.style.top = 'calc(50% - (20px / 2) + (0px / 2) + ' + (50+deltaY) + 'px)';"};

    // Each part keeps its own unit. The width follows the designed percent, while the dash for the
    // height gives the designed 30 in pixels.
    QTest::newRow("size-percent-width-and-pixel-height") << "container-pctwidth-h30" << size << false << "" << "50/-"
                                                         << P{"\t\tme._x.style.width='50%';", "\t\tme._x.style.height='30px';", "\t\tskin.updateSize(me._x);"};
    QTest::newRow("size-additive-dash-takes-pixels") << "container-h30" << size << true << "" << "50/-" << P{"\t\tdeltaW += 50;", "\t\tdeltaH += 30;"};
    // The size update has to wait until the transition has ended: 500 time plus 200 delay plus a
    // margin of 50 gives 750.
    QTest::newRow("size-delayed-update-after-transition") << "container" << size << false << "500/200" << "60/70"
                                                          << P{"\t\tme._x.style.width='60px';", "\t\tme._x.style.height='70px';",
                                                               "\t\tsetTimeout(function() {skin.updateSize(me._x);}, 750);"};
    // A cloner gets bare numbers in its own fields instead of CSS sizes, and fhUpdate() must come
    // after both so that it sees the new pair.
    QTest::newRow("size-cloner") << "cloner" << size << false << "" << "60/70"
                                 << P{"\t\tme._x.fhWidth=60;", "\t\tme._x.fhHeight=70;", "\t\tme._x.fhUpdate();", "\t\tskin.updateSize(me._x);"};
    // Anchor 4 would normally bring centring code. With automatic size the expected lines set only
    // 'auto' on the inner text element, then update the size.
    QTest::newRow("size-default-autosize-text-no-centring") << "text-auto-anchor4" << size << false << "" << "default"
                                                            << P{"\t\tme._x__text.style.width='auto';", "\t\tme._x__text.style.height='auto';",
                                                                 "\t\tskin.updateSize(me._x);"};
    QTest::newRow("size-default-additive") << "container" << size << true << "" << "default"
                                           << P{"\t\tme._x.style.width=(100+deltaW) + 'px';", "\t\tme._x.style.height=(20+deltaH) + 'px';",
                                                "\t\tskin.updateSize(me._x);"};

    // Two timers with different sums: the position update is due at 550, the time plus 50 without
    // the delay, and the size update at 750, which includes the delay. The first callback restores
    // me from that, because me may have changed by the time it runs. The dash gives the designed
    // scale of 1.
    QTest::newRow("scaling-scroll-area-delays") << "scroll" << scaling << false << "500/200" << "2/-"
                                                << P{"\t\tme._x.fhParameter.sx = 2;", "\t\tme._x.fhParameter.sy = 1;", transform, "\t\tvar that = me;",
                                                     "\t\tvar el = me._x;", "\t\tsetTimeout(function() {me = that; el.fhUpdatePosition();}, 550);",
                                                     "\t\tsetTimeout(function() {skin.updateSize(me._x);}, 750);"};
    // The slash splits the value into "2);alert(1" and "1.5". The first part is not a number as a
    // whole and becomes 0, so none of its text reaches the script.
    QTest::newRow("scaling-code-is-read-as-number") << "container" << scaling << false << "" << "2);alert(1/1.5"
                                                    << P{"\t\tme._x.fhParameter.sx = 0;", "\t\tme._x.fhParameter.sy = 1.5;", transform, "\t\tskin.updateSize(me._x);"};

    // A logic angle is parsed as an integer, and "12.5" fails that parse and gives 0. The designed
    // angle in the next row is not parsed from text and keeps its fraction.
    QTest::newRow("angle-reads-an-integer") << "container" << angle << false << "" << "12.5" << P{"\t\tme._x.fhParameter.a = 0;", transform};
    QTest::newRow("angle-default-keeps-fraction") << "container" << angle << false << "" << "default" << P{"\t\tme._x.fhParameter.a = 12.5;", transform};
    QTest::newRow("angle-additive") << "container" << angle << true << "" << "30" << P{"\t\tdeltaAngle += 30;"};
    QTest::newRow("angle-default-additive-one-tab")
        << "container" << angle << true << "" << "default"
        << P{"\tme._x.fhParameter.a = 12.5 + deltaAngle;", "\tme._x.style.transform=parameterToTransform(me._x.fhParameter);"};

    const int visible = SkinLogicProperty::Visible, alpha = SkinLogicProperty::Alpha;
    // Visibility and opacity depend on each other. Turning visible on shows the element only if
    // its opacity is unset or above 0, and fhVisible records the wish so that a later alpha change
    // can restore it.
    QTest::newRow("visible-true") << "rect" << visible << false << "" << "true"
                                  << P{"\t\tme._x.style.visibility=(Number(me._x.style.opacity)>0||!me._x.style.opacity)?'inherit':'hidden';",
                                       "\t\tme._x.fhVisible=true;"};
    // The comparison is case-sensitive: anything but the exact "true" seen above, here "True",
    // hides the element.
    QTest::newRow("visible-capital-true-hides") << "rect" << visible << false << "" << "True"
                                                << P{"\t\tme._x.style.visibility=\"hidden\";", "\t\tme._x.fhVisible=false;"};
    // Hiding at once would cut off the fade, so it is deferred to 405, the sum of 300, 100 and 5.
    // The callback tests the opacity again, since another state may have raised it meanwhile.
    QTest::newRow("alpha-zero-hides-after-transition")
        << "rect" << alpha << false << "300/100" << "0"
        << P{"\t\tsetTimeout(function() { if (me._x.style.opacity == 0.0) { me._x.style.visibility=\"hidden\"; } }, 405);", "\t\tme._x.style.opacity=0;"};
    QTest::newRow("alpha-half") << "rect" << alpha << false << "" << "0.5"
                                << P{"\t\tme._x.style.visibility=me._x.fhVisible?'inherit':'hidden';", "\t\tme._x.style.opacity=0.5;"};
    // The text is not a number as a whole, so the leading 1 is not used either. It reads as 0, and
    // without a transition the element is hidden immediately.
    QTest::newRow("alpha-code-is-not-written") << "rect" << alpha << false << "" << "1;alert(1)"
                                               << P{"\t\tme._x.style.visibility=\"hidden\";", "\t\tme._x.style.opacity=0;"};

    const int background = SkinLogicProperty::BackgroundColor, border = SkinLogicProperty::BorderColor;
    QTest::newRow("background-colour") << "rect" << background << false << "" << "255/0/0" << P{"\t\tme._x.style.backgroundColor=\"rgba(255,0,0,1)\";"};
    // The designed alpha of 128 is divided by 255 and printed with six digits, giving 0.501961.
    QTest::newRow("background-default") << "rect" << background << false << "" << "default"
                                        << P{"\t\tme._x.style.backgroundColor=\"rgba(10,20,30,0.501961)\";"};
    // Auto-sized text paints its background on the inner text element, whereas the text colour row
    // below expects the outer one.
    QTest::newRow("background-autosize-text-inner") << "text-auto" << background << false << "" << "0/0/255/128"
                                                    << P{"\t\tme._x__text.style.backgroundColor=\"rgba(0,0,255,0.501961)\";"};
    // Border colours apply per side only when there are four of them. With three, the first is
    // used for all sides.
    QTest::newRow("border-three-colours-use-first") << "rect" << border << false << "" << "1/2/3|4/5/6|7/8/9"
                                                    << P{"\t\tme._x.style.borderColor=\"rgba(1,2,3,1)\";"};
    QTest::newRow("border-four-colours") << "rect" << border << false << "" << "1/2/3|4/5/6|7/8/9|0/0/0/0"
                                         << P{"\t\tme._x.style.borderColor=\"rgba(1,2,3,1) rgba(4,5,6,1) rgba(7,8,9,1) rgba(0,0,0,0)\";"};
    QTest::newRow("radius-four") << "rect" << int(SkinLogicProperty::BorderRadius) << false << "" << "4|5|6|7"
                                 << P{"\t\tme._x.style.borderRadius=\"4px 5px 6px 7px\";"};
    QTest::newRow("radius-default") << "rect" << int(SkinLogicProperty::BorderRadius) << false << "" << "default"
                                    << P{"\t\tme._x.style.borderRadius=\"6px\";"};
    QTest::newRow("image-radius") << "image" << int(SkinLogicProperty::ImageBorderRadius) << false << "" << "3"
                                  << P{"\t\tme._x.fhSubElement.style.borderRadius=\"3px\";"};
    QTest::newRow("text-colour-on-element") << "text-auto" << int(SkinLogicProperty::TextColor) << false << "" << "default"
                                            << P{"\t\tme._x.style.color=\"rgba(1,2,3,1)\";"};
    QTest::newRow("cloner-repeat") << "cloner" << int(SkinLogicProperty::ClonerRepeat) << false << "" << "3"
                                   << P{"\t\tme._x.fhNumRepeat = 3;", "\t\tme._x.fhUpdate();"};
    QTest::newRow("cloner-repeat-default") << "cloner" << int(SkinLogicProperty::ClonerRepeat) << false << "" << "default"
                                           << P{"\t\tme._x.fhNumRepeat = 2.5;", "\t\tme._x.fhUpdate();"};
    // Only a cloner has a repeat count, so the property yields an empty list on other elements,
    // not an error.
    QTest::newRow("cloner-repeat-on-rectangle-nothing") << "rect" << int(SkinLogicProperty::ClonerRepeat) << false << "" << "3" << P{};
    QTest::newRow("tab-index") << "rect" << int(SkinLogicProperty::TabIndex) << false << "" << "5" << P{"\t\tme._x.setAttribute('tabindex', '5');"};
    // Commas and spaces both separate names and empty entries vanish, so "a, b,,c" becomes "a b
    // c". The built-in classes come first because assigning className replaces the whole list.
    QTest::newRow("css-classes-simplified") << "rect" << int(SkinLogicProperty::CssClasses) << false << "" << "a, b,,c"
                                            << P{"\t\tme._x.className = 'fhskin fhskin_rectangle a b c';"};
    QTest::newRow("css-classes-escaped") << "rect" << int(SkinLogicProperty::CssClasses) << false << "" << "a'b"
                                         << P{"\t\tme._x.className = 'fhskin fhskin_rectangle a\\'b';"};
    QTest::newRow("pdf-default-in-media") << "pdf" << int(SkinLogicProperty::PdfFile) << false << "" << "default"
                                          << P{"\t\tme._x.fhInitPdf('media/manual.pdf');"};
    // Unlike the designed file, a value from a state is used with the path it gives. The
    // apostrophe is escaped because the literal is single-quoted.
    QTest::newRow("pdf-quote-escaped") << "pdf" << int(SkinLogicProperty::PdfFile) << false << "" << "media/a'b.pdf"
                                       << P{"\t\tme._x.fhInitPdf('media/a\\'b.pdf');"};
    QTest::newRow("external-absolute") << "external" << int(SkinLogicProperty::ExternalUrl) << false << "" << "https://example.com/a"
                                       << P{"\t\tme._x.fhSetImage(\"https://example.com/a\");"};
    // Only a quoted relative path is put below the base path; the URL as written is none.
    QTest::newRow("external-relative-as-written") << "external" << int(SkinLogicProperty::ExternalUrl) << false << "" << "page.html"
                                                  << P{"\t\tme._x.fhSetImage(\"page.html\");"};
    // This literal is double-quoted, so here the double quote is what needs the backslash. The
    // rest of the text stays inside the string.
    QTest::newRow("external-quote-escaped") << "external" << int(SkinLogicProperty::ExternalUrl) << false << "" << "https://e.com/\");alert(1);//"
                                            << P{"\t\tme._x.fhSetImage(\"https://e.com/\\\");alert(1);//\");"};
    // The function is replaced and called only if the element already has an fhUpdateText;
    // otherwise just the position is refreshed. Inside it, the text is compared with fhText first,
    // so an unchanged translation does not rebuild the page text.
    QTest::newRow("text") << "text" << int(SkinLogicProperty::Text) << false << "" << "Hello"
                          << P{"\t\tif (me._x.fhUpdateText) {", "\t\tme._x.fhUpdateText=function() {", "\t\t\tvar params = [];",
                               "\t\t\tvar hs = player._(\"Hello\", params);", "\t\t\tif (hs!=this.fhText) {", "\t\t\t\tthis.fhText=hs;",
                               "\t\t\t\tplayer.setPageText(this.fhTextDiv, hs);", "\t\t\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();", "\t\t\t}",
                               "\t\t}", "\t\tme._x.fhUpdateText();", "\t\t} else {", "\t\t\tif (me._x.fhUpdatePosition) me._x.fhUpdatePosition();",
                               "\t\t}"};
}

// Builds the element and one logic block from the row, then asks the main scope for the lines of
// that block alone, without generating the whole skin.
void TestJsLogicValues::valueLines()
{
    QFETCH(QString, setup);
    QFETCH(int, property);
    QFETCH(bool, additive);
    QFETCH(QString, transition);
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = makeElement(skin, setup);
    const SkinElementLogicBlockSPtr block = addLogicBlock(x, property, additive);
    block->transitionEnabled = !transition.isEmpty();
    if (block->transitionEnabled) {
        // "500/200" gives a time of 500 and a delay of 200. An empty cell leaves the transition
        // off and both numbers untouched.
        block->transitionTime = transition.section(QLatin1Char('/'), 0, 0).toInt();
        block->transitionDelay = transition.section(QLatin1Char('/'), 1, 1).toInt();
    }
    auto generator = prepared(skin);
    // The word "default" is a marker of this table only. The writer receives an empty value and a
    // true flag instead, so a state whose text is literally "default" cannot be expressed here.
    const bool isDefault = value == QLatin1String("default");
    QCOMPARE(generator->mainScope->logicValueLines(x, property, *block, isDefault ? QString() : value, isDefault), lines);
}

// The colour and the ok flag are checked separately because a failed read still yields a usable
// colour. Too few parts give opaque black, while one bad part becomes 0 and the others are kept,
// so "x/5/6" gives 0,5,6 with ok false.
void TestJsLogicValues::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("ok");
    QTest::newRow("red") << "255/0/0" << "rgba(255,0,0,1)" << true;
    QTest::newRow("blue-half-alpha") << "0/0/255/128" << "rgba(0,0,255,0.501961)" << true;
    QTest::newRow("quoted-parts") << "\"1\"/2/3" << "rgba(1,2,3,1)" << true;
    QTest::newRow("name-is-no-colour") << "red" << "rgba(0,0,0,1)" << false;
    QTest::newRow("two-parts-are-no-colour") << "1/2" << "rgba(0,0,0,1)" << false;
    QTest::newRow("part-no-integer-reads-0") << "x/5/6" << "rgba(0,5,6,1)" << false;
}

void TestJsLogicValues::colours()
{
    QFETCH(QString, text);
    QFETCH(QString, css);
    QFETCH(bool, ok);
    // Starts as true so that the rows expecting false prove that the call itself cleared the flag.
    bool read = true;
    QCOMPARE(cssRgba(checkColorValue(text, &read)), css);
    QCOMPARE(read, ok);
}

// Mixes readable and unreadable values in one skin and compares the complete warning list, so an
// extra warning fails the test just as a missing one does.
void TestJsLogicValues::unreadableValuesReportedOnce()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr x = makeElement(skin, QStringLiteral("rect"));
    const SkinElementLogicBlockSPtr colour = addLogicBlock(x, SkinLogicProperty::BackgroundColor);
    // The same unreadable text is used in two states of one block to show that the second use adds
    // no second warning. The third state has a readable colour and must add none.
    addExpression(colour, QStringLiteral("red"), {{2, 0, QStringLiteral("true")}});
    addExpression(colour, QStringLiteral("red"), {{15, 0, QStringLiteral("1")}});
    addExpression(colour, QStringLiteral("0/128/0"), {{9, 2, QStringLiteral("80")}});
    // A CSS width is no number, and no fault.
    const auto wide = add<SkinElementResizable>(skin->root, SkinKind::Container, QStringLiteral("wide"));
    wide->useWidthCSS = true;
    wide->widthCSS = QStringLiteral("50%");
    // With the CSS width switched on, a calc() text is legitimate for the width, so this element
    // must not appear among the warnings.
    addExpression(addLogicBlock(wide, SkinLogicProperty::Size), QStringLiteral("calc(100%-20px)/-"), {{2, 0, QStringLiteral("true")}});
    // This block is added after the colour block although its warning is expected first, which
    // ties the order to the writing and not to the adding.
    const SkinElementLogicBlockSPtr turn = addLogicBlock(x, SkinLogicProperty::Angle);
    addExpression(turn, QStringLiteral("12.5"), {{2, 0, QStringLiteral("true")}});
    auto generator = prepared(skin);
    // The warnings are collected while the script is written, so generate() has to run before they
    // are compared.
    const QStringList lines = generator->generate();
    // An unreadable colour is still written, as its opaque black replacement. The match is on a
    // whole line, with five tabs because the value line now sits inside the surrounding state
    // code.
    QVERIFY(lines.contains(QStringLiteral("\t\t\t\t\tme._x.style.backgroundColor=\"rgba(0,0,0,1)\";")));
    // In the order the blocks are written (angle before colours), each value once.
    QCOMPARE(generator->warnings, (QStringList{JavaScriptSkin::logicValueWarning(QStringLiteral("x"), QStringLiteral("12.5"), QStringLiteral("0")),
                                               JavaScriptSkin::logicValueWarning(QStringLiteral("x"), QStringLiteral("red"), QStringLiteral("rgba(0,0,0,1)"))}));
}

// Provides main() with a core application only, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestJsLogicValues)
#include "tst_jslogicvalues.moc"

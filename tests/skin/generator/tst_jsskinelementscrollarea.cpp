// Scroll areas: the content node's style by units and alignment, the bars
// and corner by their settings, the scroll functions, and the update block
// (content size rules, centring, bar decisions) by its settings.

#include "skingeneratortestsupport.h"

#include "jsskinelementscrollarea.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// The rows are worked out for this 300 by 200 area without a border; changing a number here shifts
// the centring, the bar lengths and the comparisons of content with area.
QSharedPointer<SkinElementScrollarea> area(const SkinElementSPtr &parent)
{
    auto s = add<SkinElementScrollarea>(parent, SkinKind::Scrollarea, QStringLiteral("s"));
    s->width = 300;
    s->height = 200;
    s->borderWidth = 0;
    return s;
}

// Unchecked cast, so e must be a scroll area of the prepared skin.
JsSkinElementScrollarea *emitterOf(JavaScriptSkin &generator, const SkinElementSPtr &e)
{
    return static_cast<JsSkinElementScrollarea *>(generator.emitters.value(e));
}

// Joins the properties in key order, so one string comparison covers names, values and the absence
// of further entries.
QString cssText(const JsCssMap &css)
{
    QStringList parts;
    for (auto it = css.constBegin(); it != css.constEnd(); ++it)
        parts << it.key() + QLatin1Char(':') + it.value();
    return parts.join(QLatin1Char(';'));
}

// True as soon as one line names a track, a thumb or the corner. The search is for parts of a
// line, since these names occur within longer expressions.
bool mentionsBars(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("__horScroll")) || line.contains(QLatin1String("__vertScroll")) || line.contains(QLatin1String("__cornerBg")))
            return true;
    }
    return false;
}
} // namespace

// contentCss checks the static style that the content starts with, bars and scrollFunctions the
// nodes and functions made at creation, and updateBlock the script that runs on size changes and
// decides anew about content size, position and bars.
class TestJsSkinElementScrollarea : public QObject
{
    Q_OBJECT

private slots:
    void contentCss_data();
    void contentCss();
    void bars_data();
    void bars();
    void scrollFunctions();
    void updateBlock_data();
    void updateBlock();
};

// Alignment counts row by row from the top left: 0 is top left, 2 top right, 4 the centre and 8
// bottom right. It takes effect in a direction only when the content is smaller than the area
// there.
void TestJsSkinElementScrollarea::contentCss_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("widthUnit");
    QTest::addColumn<float>("innerWidth");
    QTest::addColumn<int>("heightUnit");
    QTest::addColumn<float>("innerHeight");
    QTest::addColumn<int>("border");
    QTest::addColumn<QString>("expected");
    // With automatic units the content starts at size zero and its overflow stays visible, because
    // its extent is measured later; the other rows here hide the overflow.
    QTest::newRow("default-auto-empty") << 0 << int(SkinUnit::Auto) << 0.f << int(SkinUnit::Auto) << 0.f << 0
        << "height:0px;left:0px;overflow-x:visible;overflow-y:visible;position:absolute;top:0px;width:0px";
    // Centring puts the corner at 50% and pulls it back by half the content: -100px for a width of
    // 200 and -50px for a height of 100.
    QTest::newRow("centred-smaller") << 4 << int(SkinUnit::Pixels) << 200.f << int(SkinUnit::Pixels) << 100.f << 0
        << "height:100px;left:50%;margin-left:-100px;margin-top:-50px;overflow-x:hidden;overflow-y:hidden;position:absolute;top:50%;width:200px";
    // A width given as CSS text cannot be compared with the area while generating, so the content
    // stays at the left. Its height of 300 exceeds the area's 200, so it starts at the top as
    // well.
    QTest::newRow("centred-rawcss-stays-left") << 4 << int(SkinUnit::RawCss) << 0.f << int(SkinUnit::Pixels) << 300.f << 0
        << "height:300px;left:0px;overflow-x:hidden;overflow-y:hidden;position:absolute;top:0px;width:calc(100% - 20px)";
    // The border width is added once to each pixel size: 500 and 2 give 502, 50 and 2 give 52.
    QTest::newRow("pixels-add-border") << 0 << int(SkinUnit::Pixels) << 500.f << int(SkinUnit::Pixels) << 50.f << 2
        << "height:52px;left:0px;overflow-x:hidden;overflow-y:hidden;position:absolute;top:0px;width:502px";
    QTest::newRow("bottom-right") << 8 << int(SkinUnit::Pixels) << 100.f << int(SkinUnit::Pixels) << 100.f << 0
        << "bottom:0px;height:100px;overflow-x:hidden;overflow-y:hidden;position:absolute;right:0px;width:100px";
    // Right alignment needs content strictly narrower than the area; at 300 against 300 it already
    // falls back to the left.
    QTest::newRow("exactly-as-wide-is-left") << 2 << int(SkinUnit::Pixels) << 300.f << int(SkinUnit::Pixels) << 300.f << 0
        << "height:300px;left:0px;overflow-x:hidden;overflow-y:hidden;position:absolute;top:0px;width:300px";
}

// Checks the map, and then that the creation code writes it out completely and in order.
void TestJsSkinElementScrollarea::contentCss()
{
    QFETCH(int, alignment);
    QFETCH(int, widthUnit);
    QFETCH(float, innerWidth);
    QFETCH(int, heightUnit);
    QFETCH(float, innerHeight);
    QFETCH(int, border);
    QFETCH(QString, expected);
    const SkinSPtr skin = newSkin();
    auto s = area(skin->root);
    s->alignment = alignment;
    s->innerWidthUnit = widthUnit;
    s->innerWidth = innerWidth;
    s->innerHeightUnit = heightUnit;
    s->innerHeight = innerHeight;
    // Set in every row, but the expected styles use it just where the width unit is RawCss.
    s->innerWidthCss = QStringLiteral("calc(100% - 20px)");
    s->borderWidth = border;
    auto generator = prepared(skin);
    JsSkinElementScrollarea *e = emitterOf(*generator, s);
    QCOMPARE(cssText(e->contentCss()), expected);
    // The style lines come in name order, then the inner styles.
    const QStringList lines = e->creationCode();
    // Positions are counted from here: the seven properties of the first row fill the next seven
    // lines, the inner styles follow at eight and the attribute call at nine. value() gives an
    // empty string beyond the end, so a short list fails the comparison and does not crash.
    const qsizetype from = lines.indexOf(QStringLiteral("hs ='';"));
    QCOMPARE(lines.value(from + 1), QStringLiteral("hs+='%1 : %2;';").arg(e->contentCss().firstKey(), e->contentCss().first()));
    QCOMPARE(lines.value(from + 1 + e->contentCss().size()), QStringLiteral("hs+=\"\";"));
    QCOMPARE(lines.value(from + 2 + e->contentCss().size()), QStringLiteral("els.setAttribute('style',hs);"));
}

// Bar settings are 0 for no, 1 for yes and 2 for automatic. The lists hold complete lines, as
// lines.contains looks for equal strings and not for parts.
void TestJsSkinElementScrollarea::bars_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Tracks and thumbs begin at the full length of the area, 300 or 200, and hidden. The update
    // block shows and resizes them once the content's extent is known.
    const QString hTrack = "elHorScrollBg.setAttribute('style', 'position: absolute; left: 0px; bottom: 0px; visibility: hidden; width: 300px; height: 15px; background-color: rgba(128,128,128,1); pointer-events: auto;');";
    const QString hThumb = "elHorScrollFg.setAttribute('style', 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: 300px; height: 15px; background-color: rgba(192,192,192,1); pointer-events: auto;');";
    const QString vTrack = "elVertScrollBg.setAttribute('style', 'position: absolute; right: 0px; top: 0px; visibility: hidden; width: 15px; height: 200px; background-color: rgba(128,128,128,1); pointer-events: auto;');";
    const QString vThumb = "elVertScrollFg.setAttribute('style', 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: 15px; height: 200px; background-color: rgba(192,192,192,1); pointer-events: auto;');";
    // The square where the two bars meet. It is created as soon as one bar may exist, as the rows
    // with a single bar show.
    const QString corner = "elCornerBg.setAttribute('style', 'position: absolute; right: 0px; bottom: 0px; visibility: hidden; width: 15px; height: 15px; background-color: rgba(255,255,255,1);');";
    const QString hWheel = "\tvar wheelDelta = Math.sign(e.deltaX);";
    const QString vWheel = "\tvar wheelDelta = Math.sign(e.deltaY);";
    QTest::newRow("both-auto") << 2 << 2 << QStringList{hTrack, hThumb, vTrack, vThumb, corner, hWheel, vWheel, "me._s.fhScrollPosX = 0;", "me._s.fhScrollPosY = 0;"} << QStringList{};
    // Switching off one direction removes its track, its scroll position and its wheel handling,
    // while the other direction remains complete, drag inertia included.
    QTest::newRow("horizontal-no") << 0 << 2 << QStringList{vTrack, vThumb, corner, vWheel, "me._s.fhScrollPosYPercent = 0.0;", "\t\t\tme._s.fhScrollByY(me._s.fhDragInertiaY);"}
                                   << QStringList{hTrack, "me._s.fhScrollPosX = 0;", hWheel};
    // Without bars there is no scroll state either, so other generated code may not rely on
    // fhScrollPosX or fhScrollPosY here.
    QTest::newRow("both-no") << 0 << 0 << QStringList{} << QStringList{hTrack, vTrack, corner, hWheel, vWheel, "me._s.fhScrollPosX = 0;", "me._s.fhScrollPosY = 0;"};
    QTest::newRow("vertical-yes-only") << 0 << 1 << QStringList{vTrack, corner} << QStringList{hTrack};
}

void TestJsSkinElementScrollarea::bars()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto s = area(skin->root);
    s->horizontalScrollbar = horizontal;
    s->verticalScrollbar = vertical;
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, s)->creationCode();
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // With both bars off, no bar code follows the content node, so the wiring for dragging it ends
    // the list and can be compared by position.
    if (horizontal == 0 && vertical == 0) {
        // The creation code ends with the content drag wiring.
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {", "\tels.onpointerdown = me._s__content.mousetouchstart;", "}"}));
    }
}

// The area's default bar settings are used, and the lines below show that they create both
// directions.
void TestJsSkinElementScrollarea::scrollFunctions()
{
    const SkinSPtr skin = newSkin();
    auto s = area(skin->root);
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, s)->creationCode();
    // The thumb is moved and kept within its track, then the content follows in proportion. With a
    // track of 200, a thumb of 100, a content of 400 and half of it visible, moving by 50 scrolls
    // halfway and shifts the content by -100px. The stored percentage is measured against the
    // whole track, 0.25 here. The first check leaves when all is visible, where thumb and track
    // are equally long and the division would be by zero.
    QCOMPARE(block(lines, QStringLiteral("me._s.fhScrollByY = function(diffY) {"), QStringLiteral("}")),
             (QStringList{"me._s.fhScrollByY = function(diffY) {",
                          "\tif(!me._s.fhVertScrollVisible || diffY == 0 || me._s.fhVPercentVisible >= 1.0) return;",
                          "\tme._s.fhScrollPosY = (me._s__vertScrollFg.offsetTop + diffY);", "\tme._s.fhScrollPosY = Math.max(me._s.fhScrollPosY, 0);",
                          "\tme._s.fhScrollPosY = Math.min(me._s.fhScrollPosY, me._s__vertScrollBg.offsetHeight - me._s__vertScrollFg.offsetHeight);",
                          "\tme._s__vertScrollFg.style.top = me._s.fhScrollPosY + 'px';",
                          "\tlet percentScrolled = me._s.fhScrollPosY / (me._s__vertScrollBg.offsetHeight - me._s__vertScrollFg.offsetHeight);",
                          "\tme._s__content.style.top = -(Math.round((me._s.fhContentHeight * (1.0 - me._s.fhVPercentVisible)) * percentScrolled)) + me._s.fhContentTopOffset + 'px';",
                          "\tme._s.fhScrollPosYPercent = (me._s__vertScrollFg.offsetTop / me._s__vertScrollBg.offsetHeight);", "}"}));
    // The distance is split into 25 parts, one for each tick of a 10 ms timer: 50 pixels go in
    // steps of 2.
    const QStringList smooth = block(lines, QStringLiteral("me._s.fhScrollByXSmooth = function(diffX) {"), QStringLiteral("}"));
    QCOMPARE(smooth.mid(1, 4), (QStringList{"\tif(!me._s.fhHorScrollVisible || diffX == 0 || me._s.fhHPercentVisible >= 1.0) return;",
                                            "\tvar scrollPerInterval = diffX / 25;", "\tvar scrollCurrX = 0;", "\tvar id = setInterval(function() {"}));
    QCOMPARE(smooth.value(smooth.size() - 2), QStringLiteral("\t}, 10);"));
    // When an element is scrolled into view, a visible horizontal bar takes 15 pixels off the
    // usable height, so an area 200 high counts as 185.
    QVERIFY(lines.contains(QStringLiteral("\t\t} else if (posY + height > me._s.clientHeight - (me._s.fhHorScrollVisible ? 15 : 0)) {")));
    // Once the configuration is loaded, the position is computed again through the element's own
    // update function.
    QCOMPARE(emitterOf(*generator, s)->configLoadedCode(), QStringList{"me._s.fhUpdatePosition();"});
}

// Varies the bar settings, the horizontal alignment and the width rule; the inner height keeps its
// default unit throughout.
void TestJsSkinElementScrollarea::updateBlock_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("widthUnit");
    QTest::addColumn<float>("innerWidth");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Without bars the content is placed at its plain offset, and its width comes from the
    // measured extent, maxX minus minX.
    QTest::newRow("no-bars") << 0 << 0 << 0 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\tthis.fhContent.style.left = this.fhContentLeftOffset + 'px';", "\tvar contentWidth = maxX - minX;"}
        << QStringList{"\tif(me._s.fhHorScrollVisible) {"};
    // A corner has no use with a single bar and is hidden. The second look, whether the vertical
    // bar takes so much width that a horizontal one becomes necessary, is left out because there
    // is no horizontal bar.
    QTest::newRow("vertical-auto-only") << 0 << 2 << 0 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\tif(me._s.fhVertScrollVisible) {", "\t\tme._s__cornerBg.style.visibility = 'hidden';"}
        << QStringList{"\tif(me._s.fhHorScrollVisible) {", "\t\tif (!me._s.fhHorScrollVisible && (contentWidth > offsetWidthWithScale - me._s__vertScrollBg.getBoundingClientRect().width)) {"};
    // A bar set to yes skips the comparison of content and area. Its visibility is inherit, so it
    // disappears together with a hidden parent, which visible would prevent.
    QTest::newRow("horizontal-yes-always") << 1 << 0 << 0 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\tme._s__horScrollBg.style.visibility = 'inherit';", "\tme._s.fhHorScrollVisible = true;"}
        << QStringList{"\tif (contentWidth > Math.ceil(offsetWidthWithScale)) {"};
    // The CSS text is applied first and the width read back afterwards, since the browser alone
    // can work out the calc expression.
    QTest::newRow("rawcss-text") << 2 << 2 << 0 << int(SkinUnit::RawCss) << 0.f
        << QStringList{"\tthis.fhContent.style.width = 'calc(100% - 20px)';", "\tvar contentWidth = this.fhContent.clientWidth;"} << QStringList{};
    // The percentage is written as a factor of the area's inner width, 50 becoming 0.5.
    QTest::newRow("percent-half") << 2 << 2 << 0 << int(SkinUnit::Percent) << 50.f
        << QStringList{"\tvar contentWidth = me._s.clientWidth * 0.5;"} << QStringList{};
    // The fraction is kept; the width is not cut to whole pixels.
    QTest::newRow("pixels-fraction") << 2 << 2 << 0 << int(SkinUnit::Pixels) << 300.5f
        << QStringList{"\tvar contentWidth = 300.5;"} << QStringList{};
    // Centred content moves by half a bar, so that it is centred in the space beside the bar: a
    // width of 200 with the vertical bar showing gives -100 - 7.5, or -107.5px.
    QTest::newRow("centre-middle") << 2 << 2 << 4 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\t\tthis.fhContent.style.marginLeft = ((contentWidth/-2) - (this.fhVertScrollVisible ? (15/2) : 0)) + 'px';",
                       "\t\tthis.fhContent.style.marginTop = ((contentHeight/-2) - (this.fhHorScrollVisible ? (15/2) : 0))  + 'px';"}
        << QStringList{"\t\tme._s__content.style.left = this.fhContentLeftOffset + 'px';"};
    // While bars show, the scroll position is carried over: a thumb at 50 with half the content
    // visible puts the content at -100px. The thumb is the visible share of its track, so a track
    // of 200 gives 100.
    QTest::newRow("top-left-with-bars") << 2 << 2 << 0 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\tthis.fhContent.style.left = -(Math.round(me._s.fhScrollPosX / me._s.fhHPercentVisible)) + this.fhContentLeftOffset + 'px';",
                       "\tthis.fhContent.style.top = -(Math.round(me._s.fhScrollPosY / me._s.fhVPercentVisible)) + this.fhContentTopOffset + 'px';",
                       "\t\tme._s__content.style.left = this.fhContentLeftOffset + 'px';", "\t\tme._s__content.style.top = this.fhContentTopOffset + 'px';",
                       "\t\tme._s.fhScrollHeight =  Math.round(me._s__vertScrollBg.offsetHeight * me._s.fhVPercentVisible);"}
        << QStringList{};
    // Content at the right or bottom edge is moved in by the 15 pixels of the bar that lies along
    // that edge, and by nothing while that bar is hidden.
    QTest::newRow("bottom-right") << 2 << 2 << 8 << int(SkinUnit::Auto) << 0.f
        << QStringList{"\t\tthis.fhContent.style.right = (this.fhVertScrollVisible ? 15 : 0) + 'px';",
                       "\t\tthis.fhContent.style.bottom = (this.fhHorScrollVisible ? 15 : 0) + 'px';"}
        << QStringList{};
}

void TestJsSkinElementScrollarea::updateBlock()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(int, alignment);
    QFETCH(int, widthUnit);
    QFETCH(float, innerWidth);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto s = area(skin->root);
    s->horizontalScrollbar = horizontal;
    s->verticalScrollbar = vertical;
    s->alignment = alignment;
    s->innerWidthUnit = widthUnit;
    s->innerWidth = innerWidth;
    s->innerWidthCss = QStringLiteral("calc(100% - 20px)");
    auto generator = prepared(skin);
    JsSkinElementScrollarea *e = emitterOf(*generator, s);
    // Called for its effect: it files the update lines under the SizeChanged section, which is
    // read next.
    e->eventHandlerCode();
    const QStringList lines = e->sections.value(JsSection::SizeChanged);
    QCOMPARE(lines, e->updateCode());
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // With both bars off the creation code makes no bar nodes, so a line naming one would fail in
    // the browser.
    QCOMPARE(mentionsBars(lines), horizontal != 0 || vertical != 0);
    // Braces frame the block; the scale lines are the only others without a tab.
    QCOMPARE(lines.first(), QStringLiteral("{"));
    QCOMPARE(lines.last(), QStringLiteral("}"));
    QStringList untabbed;
    // Starts after the opening brace and stops before the closing one.
    for (const QString &line : lines.mid(1, lines.size() - 2)) {
        if (!line.startsWith(QLatin1Char('\t')))
            untabbed << line;
    }
    // The bounding rectangle includes scaling by transforms and the offset size does not, so their
    // quotient is the scale in effect: 150 shown for 300 laid out gives 0.5.
    QCOMPARE(untabbed, (QStringList{"var scaleX = this.getBoundingClientRect().width / this.offsetWidth;",
                                    "var scaleY = this.getBoundingClientRect().height / this.offsetHeight;"}));
    // The block ends by comparing the bars' visibility with what it was at the start. A bar that
    // appears or disappears changes the space left for the content, so sizes and position are
    // updated again in just that case.
    QCOMPARE(lines.mid(lines.size() - 5), (QStringList{"\tif(horScrollWasVisible != me._s.fhHorScrollVisible || vertScrollWasVisible != me._s.fhVertScrollVisible) {",
                                                       "\t\tskin.updateSize(me._s);", "\t\tme._s.fhUpdatePosition();", "\t}", "}"}));
}

QTEST_GUILESS_MAIN(TestJsSkinElementScrollarea)
#include "tst_jsskinelementscrollarea.moc"

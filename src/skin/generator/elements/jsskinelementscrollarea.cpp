/*
 * Writes the script for a scrollable area: a clipping outer box, a content box inside it, optional
 * scrollbars and the corner between them. The script keeps its state as fh properties on the
 * area's node: which bars show, the thumb position in pixels and as a fraction, and the visible
 * share of the content. updateCode's lines work these out when the size changes; the scroll
 * functions then move the thumb and place the content from it. Drags, wheel, track presses and
 * focus all end in those functions. Much of the vertical script is the horizontal text with its
 * names swapped.
 */
#include "jsskinelementscrollarea.h"

#include "jsformat.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinvocabulary.h"

#include <utility>

namespace {
// These numbers are compared with the element's stored inner size units. A unit not named here,
// such as 2 or 3, takes the default branch in updateCode and is treated as pixels.
constexpr int RawCss = 4;
constexpr int Auto = 5;
constexpr int Pixels = 0;
constexpr int Percent = 1;
// Stored bar modes: with No the bar's nodes are never created, with Yes the bar is shown in each
// layout pass, and with Auto the pass decides from the content size.
constexpr int ScrollbarNo = 0;
constexpr int ScrollbarYes = 1;
constexpr int ScrollbarAuto = 2;
// The operating-system code the player reports for Windows: pointer events
// are wired only there, and only with a touch screen.
const QString WindowsTouch = QStringLiteral("player.getOS() == 1 && navigator.maxTouchPoints > 0");

// The vertical twin of a horizontal line: every horizontal name swapped for
// its vertical counterpart.
QString vertical(QString line, const QString &me)
{
    // The code name stays as it is, whatever it spells.
    const QString hold = QStringLiteral("\x01");
    line.replace(me, hold);
    // The pairs run one after another as plain substring replacements, so a short entry also
    // covers longer names: fhScrollPosX turns fhScrollPosXPercent into fhScrollPosYPercent. A new
    // left side must not match the result of an earlier pair, and a horizontal name without an
    // entry passes into the vertical script unchanged.
    static const std::pair<const char *, const char *> swaps[] = {
        {"elHorScrollBg", "elVertScrollBg"},     {"elHorScrollFg", "elVertScrollFg"},
        {"__horScrollBg", "__vertScrollBg"},     {"__horScrollFg", "__vertScrollFg"},
        {"_hscrollbg", "_vscrollbg"},            {"_hscrollfg", "_vscrollfg"},
        {"fhHorScrollVisible", "fhVertScrollVisible"}, {"fhHPercentVisible", "fhVPercentVisible"},
        {"fhScrollPosX", "fhScrollPosY"},        {"fhDragLastX", "fhDragLastY"},
        {"fhDragInertiaX", "fhDragInertiaY"},    {"fhScrollByX", "fhScrollByY"},
        {"fhScrollWidth", "fhScrollHeight"},     {"scrollCurrX", "scrollCurrY"},
        {"diffX", "diffY"},                      {"clientX", "clientY"},
        {"offsetX", "offsetY"},                  {"rect.left", "rect.top"},
        {"deltaX", "deltaY"},                    {"offsetLeft", "offsetTop"},
        {"offsetWidth", "offsetHeight"},         {"style.left", "style.top"},
        {"fhContentWidth", "fhContentHeight"},   {"fhContentLeftOffset", "fhContentTopOffset"},
    };
    for (const auto &[from, to] : swaps)
        line.replace(QLatin1StringView(from), QLatin1StringView(to));
    // Puts the code name back. For an element called diffX, "me._diffX.fhScrollPosX" comes out as
    // "me._diffX.fhScrollPosY"; without the placeholder the element's own name would change too.
    line.replace(hold, me);
    return line;
}

// Works line by line and keeps the order, so a whole function body can be turned at once.
QStringList vertical(const QStringList &lines, const QString &me)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out << vertical(line, me);
    return out;
}

// Depth 0 gives an empty text, which updateCode uses for lines without indentation.
QString tabs(int depth)
{
    return QString(depth, QLatin1Char('\t'));
}
} // namespace

const SkinElementScrollarea *JsSkinElementScrollarea::scrollareaElement() const
{
    // The cast is unchecked, so the element handed to the constructor must be a scroll area.
    return static_cast<const SkinElementScrollarea *>(element.data());
}

JsCssMap JsSkinElementScrollarea::positionCss() const
{
    JsCssMap css = JsSkinElementAbstractRectangle::positionCss();
    // The content box is moved under this clip by its left and top. Without it the scrolled-out
    // part would show outside the area.
    css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

// The line runs a position update on the element once the configuration is loaded.
QStringList JsSkinElementScrollarea::configLoadedCode() const
{
    return {QStringLiteral("me._%1.fhUpdatePosition();").arg(elementId())};
}

// Gives the content box its starting style from the sizes known at generation time. The script
// from updateCode later overwrites position and size with measured values.
JsCssMap JsSkinElementScrollarea::contentCss() const
{
    const SkinElementScrollarea *e = scrollareaElement();
    const float w = e->innerWidthPixels();
    const float h = e->innerHeightPixels();
    const float ew = e->pixelWidth();
    const float eh = e->pixelHeight();
    // The alignment is a cell number in a 3 by 3 grid counted row by row: 5 gives column 2 and row
    // 1, which is right and middle.
    const int column = e->alignment % 3;
    const int row = e->alignment / 3;
    JsCssMap css;
    css.insert(QStringLiteral("position"), QStringLiteral("absolute"));
    // Right and centre placement apply only while the content is narrower than the area. Wider
    // content starts at the left edge so that its beginning can be reached, and so does a width
    // given as CSS, which only the browser can resolve.
    if (column == 2 && w < ew && e->innerWidthUnit != RawCss) {
        css.insert(QStringLiteral("right"), QStringLiteral("0px"));
    } else if (column == 1 && w < ew && e->innerWidthUnit != RawCss) {
        css.insert(QStringLiteral("left"), QStringLiteral("50%"));
        // Half the content width is pulled back from the middle: content of 200 pixels gets left
        // 50% and a margin of -100px.
        css.insert(QStringLiteral("margin-left"), jsNumber(w * -0.5) + QStringLiteral("px"));
    } else {
        css.insert(QStringLiteral("left"), QStringLiteral("0px"));
    }
    // The same rule for rows: bottom and middle hold only for content lower than the area,
    // otherwise it starts at the top.
    if (row == 2 && h < eh && e->innerHeightUnit != RawCss) {
        css.insert(QStringLiteral("bottom"), QStringLiteral("0px"));
    } else if (row == 1 && h < eh && e->innerHeightUnit != RawCss) {
        css.insert(QStringLiteral("top"), QStringLiteral("50%"));
        css.insert(QStringLiteral("margin-top"), jsNumber(h * -0.5) + QStringLiteral("px"));
    } else {
        css.insert(QStringLiteral("top"), QStringLiteral("0px"));
    }
    if (e->innerWidthUnit == Auto) {
        css.insert(QStringLiteral("overflow-y"), QStringLiteral("visible"));
        css.insert(QStringLiteral("width"), jsNumber(w) + QStringLiteral("px"));
    } else {
        css.insert(QStringLiteral("overflow-y"), QStringLiteral("hidden"));
        // A CSS width is passed through as the user's text, while a computed one is widened by the
        // left border.
        css.insert(QStringLiteral("width"), e->innerWidthUnit == RawCss ? userCss(e->innerWidthCss)
                                                                       : jsNumber(w + e->borderLeft()) + QStringLiteral("px"));
    }
    if (e->innerHeightUnit == Auto) {
        css.insert(QStringLiteral("overflow-x"), QStringLiteral("visible"));
        css.insert(QStringLiteral("height"), jsNumber(h) + QStringLiteral("px"));
    } else {
        css.insert(QStringLiteral("overflow-x"), QStringLiteral("hidden"));
        css.insert(QStringLiteral("height"), e->innerHeightUnit == RawCss ? userCss(e->innerHeightCss)
                                                                         : jsNumber(h + e->borderTop()) + QStringLiteral("px"));
    }
    return css;
}

// The lines depend on names set by earlier ones: el is the area's node from the base class's
// lines, and els is the content box from its creation until the drag handlers are attached.
QStringList JsSkinElementScrollarea::creationCode() const
{
    const SkinElementScrollarea *e = scrollareaElement();
    const QString id = elementId();
    QStringList lines = JsSkinElementAbstractRectangle::creationCode();
    lines << QStringLiteral("els=me._%1__content=document.createElement('div');").arg(id)
          << QStringLiteral("els.className='fhskin fhskin_subelement fhskin_%1';").arg(kindKeyword())
          << QStringLiteral("el.fhContent=els;") << QStringLiteral("el.appendChild(els);");
    // These values must exist before a scroll function or layout pass reads them. Hidden bars and
    // a visible share of 1.0 make the scroll functions return at once until a pass has measured
    // the content.
    lines << QStringLiteral("el.fhHorScrollVisible = false;") << QStringLiteral("el.fhVertScrollVisible = false;")
          << QStringLiteral("el.fhContentLeftOffset = 0;") << QStringLiteral("el.fhContentTopOffset = 0;")
          << QStringLiteral("el.fhContentWidth = 0;") << QStringLiteral("el.fhContentHeight = 0;")
          << QStringLiteral("el.fhDragInertiaX = 0;") << QStringLiteral("el.fhDragInertiaY = 0;")
          << QStringLiteral("el.fhVPercentVisible = 1.0;") << QStringLiteral("el.fhHPercentVisible = 1.0;")
          << QStringLiteral("el.fhIsDragging = false;");
    // hs may still hold the style text of the outer box, so it starts empty again.
    lines << QStringLiteral("hs ='';");
    const JsCssMap css = contentCss();
    for (auto it = css.constBegin(); it != css.constEnd(); ++it)
        lines << QStringLiteral("hs+='%1 : %2;';").arg(it.key(), it.value());
    // This line is wrapped in double quotes, so the inner styles may contain single quotes.
    lines << QStringLiteral("hs+=\"") + innerCssStyles() + QStringLiteral("\";");
    lines << QStringLiteral("els.setAttribute('style',hs);");
    scrollFunctionCode(lines);
    // These lines attach handlers through els, so they must come while els still names the content
    // box.
    contentDragCode(lines);
    if (e->horizontalScrollbar != ScrollbarNo)
        horizontalScrollbarCode(lines);
    if (e->verticalScrollbar != ScrollbarNo)
        verticalScrollbarCode(lines);
    // One possible bar is enough to create the corner, because the vertical part of the layout
    // script sets the corner's visibility even when there is no horizontal bar.
    if (e->horizontalScrollbar != ScrollbarNo || e->verticalScrollbar != ScrollbarNo)
        cornerCode(lines);
    return lines;
}

// Emits an immediate and an animated scroll function per axis, then the function that brings a
// rectangle into sight. Distances are in thumb pixels. With an area of 200 and content of 800, the
// share is 0.25, the track 200 and the thumb 50, leaving 150 to travel. A thumb at 75 is halfway,
// so the content's left becomes -(800 * 0.75 * 0.5) = -300.
void JsSkinElementScrollarea::scrollFunctionCode(QStringList &lines) const
{
    const QString me = QStringLiteral("me._") + elementId();
    // The test for a share of 1.0 also protects the division in the placing lines: a thumb as long
    // as its track leaves no travel, and the divisor would be 0.
    const QString guard = QStringLiteral("\tif(!%1.fhHorScrollVisible || diffX == 0 || %1.fhHPercentVisible >= 1.0) return;").arg(me);
    const QString clampLow = QStringLiteral("%1.fhScrollPosX = Math.max(%1.fhScrollPosX, 0);").arg(me);
    // Track length minus thumb length is the furthest the thumb can go.
    const QString clampHigh = QStringLiteral("%1.fhScrollPosX = Math.min(%1.fhScrollPosX, %1__horScrollBg.offsetWidth - %1__horScrollFg.offsetWidth);").arg(me);
    // The thumb is the master: the content follows its share of the track.
    const QStringList place = {
        QStringLiteral("\t%1__horScrollFg.style.left = %1.fhScrollPosX + 'px';").arg(me),
        QStringLiteral("\tlet percentScrolled = %1.fhScrollPosX / (%1__horScrollBg.offsetWidth - %1__horScrollFg.offsetWidth);").arg(me),
        QStringLiteral("\t%1__content.style.left = -(Math.round((%1.fhContentWidth * (1.0 - %1.fhHPercentVisible)) * percentScrolled)) + %1.fhContentLeftOffset + 'px';").arg(me),
        QStringLiteral("\t%1.fhScrollPosXPercent = (%1__horScrollFg.offsetLeft / %1__horScrollBg.offsetWidth);").arg(me),
    };
    // The start point is read from the thumb's real offset, so the step counts from what is on
    // screen. Both limits are applied before anything is placed.
    QStringList byX;
    byX << QStringLiteral("%1.fhScrollByX = function(diffX) {").arg(me) << guard
        << QStringLiteral("\t%1.fhScrollPosX = (%1__horScrollFg.offsetLeft + diffX);").arg(me) << QLatin1Char('\t') + clampLow
        << QLatin1Char('\t') + clampHigh << place << QStringLiteral("}");
    // The way is split into 25 steps of 10 ms, about a quarter of a second. Steps add up in
    // fhScrollPosX and not in offsetLeft, which is a whole number: a distance of 7.5 means 0.3 per
    // step and would be lost to rounding. The timer stops when the distance is covered or an end
    // of the track is reached, and the clamp comes before that last placement.
    QStringList smooth;
    smooth << QStringLiteral("%1.fhScrollByXSmooth = function(diffX) {").arg(me) << guard << QStringLiteral("\tvar scrollPerInterval = diffX / 25;")
           << QStringLiteral("\tvar scrollCurrX = 0;") << QStringLiteral("\tvar id = setInterval(function() {")
           << QStringLiteral("\t\tscrollCurrX += scrollPerInterval;") << QStringLiteral("\t\t%1.fhScrollPosX += scrollPerInterval;").arg(me)
           << QStringLiteral("\t\tif (diffX > 0 && (scrollCurrX >= diffX || %1.fhScrollPosX >= %1__horScrollBg.offsetWidth - %1__horScrollFg.offsetWidth)) {").arg(me)
           << QStringLiteral("\t\t\t") + clampHigh << QStringLiteral("\t\t\tclearInterval(id);") << QStringLiteral("\t\t}")
           << QStringLiteral("\t\tif (diffX < 0 && (scrollCurrX <= diffX || %1.fhScrollPosX <= 0)) {").arg(me)
           << QStringLiteral("\t\t\t") + clampLow << QStringLiteral("\t\t\tclearInterval(id);") << QStringLiteral("\t\t}") << place
           << QStringLiteral("\t}, 10);") << QStringLiteral("}");
    // The vertical functions are the same text with swapped names, so a change to the horizontal
    // ones reaches both axes.
    lines << byX << smooth << vertical(byX, me) << vertical(smooth, me);

    // The rectangle is given relative to the area's box, and a visible bar of the other axis
    // narrows the space by its width. The overshoot is multiplied by the visible share to get
    // thumb pixels: a right edge at 240 in an area of 200 is 40 too far, a share of 0.25 makes it
    // 10, and a thumb moved by 10 of 150 shifts 600 hidden pixels by 40. Rounding goes away from
    // zero, so the edge is not left short. A rectangle already in sight moves nothing.
    const int sw = scrollareaElement()->scrollbarsWidth;
    lines << QStringLiteral("%1.fhScrollIntoView = function(posX, posY, width, height) {").arg(me)
          << QStringLiteral("\tif (%1.fhHorScrollVisible) {").arg(me) << QStringLiteral("\t\tif (posX < 0) {")
          << QStringLiteral("\t\t\tvar diffX = Math.floor(posX * %1.fhHPercentVisible);").arg(me)
          << QStringLiteral("\t\t\t%1.fhScrollByXSmooth(diffX);").arg(me)
          << QStringLiteral("\t\t} else if (posX + width > %1.clientWidth - (%1.fhVertScrollVisible ? %2 : 0)) {").arg(me).arg(sw)
          << QStringLiteral("\t\t\tvar diffX = Math.ceil(((posX + width) - (%1.clientWidth - (%1.fhVertScrollVisible ? %2 : 0))) * %1.fhHPercentVisible);").arg(me).arg(sw)
          << QStringLiteral("\t\t\t%1.fhScrollByXSmooth(diffX);").arg(me) << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          << QStringLiteral("\tif (%1.fhVertScrollVisible) {").arg(me) << QStringLiteral("\t\tif (posY < 0) {")
          << QStringLiteral("\t\t\tvar diffY = Math.floor(posY * %1.fhVPercentVisible);").arg(me)
          << QStringLiteral("\t\t\t%1.fhScrollByYSmooth(diffY);").arg(me)
          << QStringLiteral("\t\t} else if (posY + height > %1.clientHeight - (%1.fhHorScrollVisible ? %2 : 0)) {").arg(me).arg(sw)
          << QStringLiteral("\t\t\tvar diffY = Math.ceil(((posY + height) - (%1.clientHeight - (%1.fhHorScrollVisible ? %2 : 0))) * %1.fhVPercentVisible);").arg(me).arg(sw)
          << QStringLiteral("\t\t\t%1.fhScrollByYSmooth(diffY);").arg(me) << QStringLiteral("\t\t}") << QStringLiteral("\t}")
          << QStringLiteral("}");
    // What Tab or the keys of a menu focus inside comes into sight, as a click or a drag brings it.
    lines << QStringLiteral("%1.addEventListener('focusin', function(e) {").arg(me)
          << QStringLiteral("\tif (e.target === %1) return;").arg(me)
          << QStringLiteral("\tvar box = %1.getBoundingClientRect(), r = e.target.getBoundingClientRect();").arg(me)
          << QStringLiteral("\t%1.fhScrollIntoView(r.left - box.left, r.top - box.top, r.width, r.height);").arg(me) << QStringLiteral("});");
}

// Lets the content itself be dragged by mouse, touch or pen. Three functions are stored on the
// content box: start records the point and attaches the other two, move scrolls, and end detaches
// them and lets the motion run out.
void JsSkinElementScrollarea::contentDragCode(QStringList &lines) const
{
    const QString me = QStringLiteral("me._") + elementId();
    const QString c = me + QStringLiteral("__content");
    // After release the last step shrinks to 65% every 50 ms until both axes are below one pixel.
    // A step of 10 runs 6.5, 4.2, 2.7, 1.8, 1.2, 0.75 and stops after six ticks, 300 ms.
    lines << QStringLiteral("%1.mousetouchend = e => {").arg(c) << QStringLiteral("\tlet inertiaInterval = setInterval(function() {")
          << QStringLiteral("\t\t%1.fhDragInertiaX *= 0.65;").arg(me) << QStringLiteral("\t\t%1.fhDragInertiaY *= 0.65;").arg(me)
          << QStringLiteral("\t\t%1.fhScrollByX(%1.fhDragInertiaX);").arg(me) << QStringLiteral("\t\t%1.fhScrollByY(%1.fhDragInertiaY);").arg(me)
          << QStringLiteral("\t\tif (Math.abs(%1.fhDragInertiaX) < 1.0 && Math.abs(%1.fhDragInertiaY) < 1.0) {").arg(me)
          << QStringLiteral("\t\t\tclearInterval(inertiaInterval);") << QStringLiteral("\t\t}") << QStringLiteral("\t\t}, 50);");
    // All six are cleared whichever of them the start attached; otherwise the content would keep
    // following the pointer after release.
    for (const char *handler : {"onmouseup", "onmousemove", "ontouchend", "ontouchmove", "onpointerup", "onpointermove"})
        lines << QStringLiteral("\t%1.%2 = null;").arg(c, QLatin1StringView(handler));
    // The flag stays up for 100 ms because the click event comes after the release, and a handler
    // for it can then still tell a drag from a click.
    lines << QStringLiteral("\tsetTimeout(function() { %1.fhIsDragging = false; }, 100);").arg(me) << QStringLiteral("}");

    // Only a move of more than 10 pixels from the start counts as a drag, though scrolling begins
    // at once. The signs are reversed because content and thumb run in opposite directions:
    // dragging 40 pixels to the left with a share of 0.25 moves the thumb 10 to the right. The
    // same step is kept as inertia for the release.
    lines << QStringLiteral("%1.mousetouchmove = e => {").arg(c) << QStringLiteral("\te = e || window.event;")
          << QStringLiteral("\te.preventDefault();") << QStringLiteral("\tvar t = e.touches;")
          << QStringLiteral("\tvar eventX = t ? t[0].clientX : e.clientX;") << QStringLiteral("\tvar eventY = t ? t[0].clientY : e.clientY;")
          << QStringLiteral("\tif (Math.abs(eventX - %1.fhDragStartX) > 10 || Math.abs(eventY - %1.fhDragStartY) > 10) %1.fhIsDragging = true;").arg(me)
          << QStringLiteral("\tvar diffX = (eventX - %1.fhDragLastX) * %1.fhHPercentVisible;").arg(me)
          << QStringLiteral("\tvar diffY = (eventY - %1.fhDragLastY) * %1.fhVPercentVisible;").arg(me)
          << QStringLiteral("\t%1.fhDragInertiaX = -diffX;").arg(me) << QStringLiteral("\t%1.fhDragInertiaY = -diffY;").arg(me)
          << QStringLiteral("\t%1.fhDragLastX = eventX;").arg(me) << QStringLiteral("\t%1.fhDragLastY = eventY;").arg(me)
          << QStringLiteral("\t%1.fhScrollByX(-diffX);").arg(me) << QStringLiteral("\t%1.fhScrollByY(-diffY);").arg(me)
          << QStringLiteral("}");

    // The start does not call preventDefault, so a tap or click still reaches the elements inside
    // the content. Mouse and pointer events have no touches list, hence the two ways of reading
    // the point.
    lines << QStringLiteral("%1.mousetouchstart = e => {").arg(c) << QStringLiteral("\te = e || window.event;")
          << QStringLiteral("\tvar t = e.touches;")
          << QStringLiteral("\t%1.fhDragLastX = %1.fhDragStartX = t ? t[0].clientX : e.clientX;").arg(me)
          << QStringLiteral("\t%1.fhDragLastY = %1.fhDragStartY = t ? t[0].clientY : e.clientY;").arg(me)
          << QStringLiteral("\t%1.onmouseup = %1.mousetouchend;").arg(c) << QStringLiteral("\t%1.ontouchend = %1.mousetouchend;").arg(c)
          << QStringLiteral("\t%1.onmousemove = %1.mousetouchmove;").arg(c) << QStringLiteral("\t%1.ontouchmove = %1.mousetouchmove;").arg(c)
          << QStringLiteral("\tif (%1) {").arg(WindowsTouch) << QStringLiteral("\t\t%1.onpointerup = %1.ontouchend;").arg(c)
          << QStringLiteral("\t\t%1.onpointermove = %1.ontouchmove;").arg(c) << QStringLiteral("\t}") << QStringLiteral("}");

    // Only the start handlers stay attached for good; move and end handlers live from press to
    // release.
    lines << QStringLiteral("els.onmousedown = %1.mousetouchstart;").arg(c) << QStringLiteral("els.ontouchstart = %1.mousetouchstart;").arg(c)
          << QStringLiteral("if (%1) {").arg(WindowsTouch) << QStringLiteral("\tels.onpointerdown = %1.mousetouchstart;").arg(c)
          << QStringLiteral("}");
}

// The run-out for a dragged thumb: one axis, and no sign change, since the thumb follows the
// pointer directly. The lines are indented to sit inside the release handlers of barHandlerLines.
void JsSkinElementScrollarea::horizontalInertiaCode(QStringList &lines) const
{
    const QString me = QStringLiteral("me._") + elementId();
    lines << QStringLiteral("\t\tlet inertiaInterval = setInterval(function() {") << QStringLiteral("\t\t\t%1.fhDragInertiaX *= 0.65;").arg(me)
          << QStringLiteral("\t\t\t%1.fhScrollByX(%1.fhDragInertiaX);").arg(me)
          << QStringLiteral("\t\t\tif (Math.abs(%1.fhDragInertiaX) < 1.0) {").arg(me) << QStringLiteral("\t\t\t\tclearInterval(inertiaInterval);")
          << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\t}, 50);");
}

void JsSkinElementScrollarea::verticalInertiaCode(QStringList &lines) const
{
    // The horizontal lines are collected separately first, so that the swap does not touch what
    // the caller already has in its list.
    QStringList horizontal;
    horizontalInertiaCode(horizontal);
    lines << vertical(horizontal, QStringLiteral("me._") + elementId());
}

// The horizontal bar's lines after its two style lines; the vertical bar is
// their twin.
static QStringList barHandlerLines(const QString &me, const QStringList &inertia)
{
    // Inside the handlers the bar is reached through the element's own names, because
    // elHorScrollBg and elHorScrollFg are working names that the next scroll area's script assigns
    // again. A wheel event moves the thumb by 30 times the visible share, which shifts the content
    // by about 30 pixels: at a share of 0.25 that is 7.5 of 150 thumb pixels, or 30 of 600 hidden
    // ones. An event without movement on this axis gives 0, and the scroll function returns.
    QStringList lines;
    // The layout script multiplies the stored fraction before any scrolling has happened, so both
    // values need a number from the start.
    lines << QStringLiteral("%1.fhScrollPosX = 0;").arg(me) << QStringLiteral("%1.fhScrollPosXPercent = 0.0;").arg(me);
    // Move and release are caught on the document, so a drag goes on when the pointer leaves the
    // narrow bar. Stopping propagation keeps the press from the track underneath, which would
    // scroll a page. With Windows touch the pointer handler assigned further down does this work,
    // so the mouse handler steps aside.
    lines << QStringLiteral("elHorScrollFg.onmousedown = function(e) {") << QStringLiteral("\tif (%1) return;").arg(WindowsTouch)
          << QStringLiteral("\te = e || window.event;") << QStringLiteral("\te.preventDefault();") << QStringLiteral("\te.stopPropagation();")
          << QStringLiteral("\t%1.fhDragLastX = e.clientX;").arg(me) << QStringLiteral("\tdocument.onmouseup = function() {") << inertia
          << QStringLiteral("\t\tdocument.onmouseup = null;") << QStringLiteral("\t\tdocument.onmousemove = null;") << QStringLiteral("\t}")
          << QStringLiteral("\tdocument.onmousemove = function(e) {") << QStringLiteral("\t\te = e || window.event;")
          << QStringLiteral("\t\te.preventDefault();") << QStringLiteral("\t\tvar diffX = e.clientX - %1.fhDragLastX;").arg(me)
          << QStringLiteral("\t\t%1.fhDragInertiaX = diffX;").arg(me) << QStringLiteral("\t\t%1.fhDragLastX = e.clientX;").arg(me)
          << QStringLiteral("\t\t%1.fhScrollByX(diffX);").arg(me) << QStringLiteral("\t}") << QStringLiteral("}");
    // The touch version also serves pointer events, which is why it falls back to e.clientX when
    // there is no touches list. Its release handler clears the touch and the pointer handlers
    // together, so neither kind is left on the document.
    lines << QStringLiteral("elHorScrollFg.ontouchstart = function(e) {") << QStringLiteral("\te = e || window.event;")
          << QStringLiteral("\te.preventDefault();") << QStringLiteral("\te.stopPropagation();") << QStringLiteral("\tvar t = e.touches;")
          << QStringLiteral("\t%1.fhDragLastX = t ? t[0].clientX : e.clientX;").arg(me) << QStringLiteral("\tdocument.ontouchend = function() {")
          << inertia << QStringLiteral("\t\tdocument.ontouchend = null;") << QStringLiteral("\t\tdocument.ontouchmove = null;")
          << QStringLiteral("\t\tdocument.onpointerup = null;") << QStringLiteral("\t\tdocument.onpointermove = null;") << QStringLiteral("\t}")
          << QStringLiteral("\tif (%1) {").arg(WindowsTouch) << QStringLiteral("\t\tdocument.onpointerup = document.ontouchend;")
          << QStringLiteral("\t}") << QStringLiteral("\tdocument.ontouchmove = function(e) {") << QStringLiteral("\t\te = e || window.event;")
          << QStringLiteral("\t\te.preventDefault();") << QStringLiteral("\t\tvar t = e.touches;")
          << QStringLiteral("\t\tvar diffX = (t ? t[0].clientX : e.clientX) - %1.fhDragLastX;").arg(me)
          << QStringLiteral("\t\t%1.fhDragInertiaX = diffX;").arg(me) << QStringLiteral("\t\t%1.fhDragLastX = t ? t[0].clientX : e.clientX;").arg(me)
          << QStringLiteral("\t\t%1.fhScrollByX(diffX);").arg(me) << QStringLiteral("\t}") << QStringLiteral("\tif (%1) {").arg(WindowsTouch)
          << QStringLiteral("\t\tdocument.onpointermove = document.ontouchmove;") << QStringLiteral("\t}") << QStringLiteral("}");
    // This copies the function assigned just above, so it has to come after it.
    lines << QStringLiteral("if (%1) {").arg(WindowsTouch) << QStringLiteral("\telHorScrollFg.onpointerdown = elHorScrollFg.ontouchstart;")
          << QStringLiteral("}");
    // A press on the track moves by one thumb length, towards the side that was pressed. With a
    // thumb of 50, a travel of 150 and 600 hidden pixels this shifts the content by 200, exactly
    // one view of the area.
    lines << QStringLiteral("elHorScrollBg.onmousedown = function(e) {") << QStringLiteral("\te = e || window.event;")
          << QStringLiteral("\te.preventDefault();") << QStringLiteral("\tvar diffX = %1.fhScrollWidth;").arg(me)
          << QStringLiteral("\tif (e.offsetX < %1.fhScrollPosX) {").arg(me) << QStringLiteral("\t\tdiffX = diffX * -1;") << QStringLiteral("\t}")
          << QStringLiteral("\t%1.fhScrollByXSmooth(diffX);").arg(me) << QStringLiteral("}");
    // A touch has no offsetX, so the place on the track is worked out from the track's own
    // rectangle.
    lines << QStringLiteral("elHorScrollBg.ontouchstart = function(e) {") << QStringLiteral("\te = e || window.event;")
          << QStringLiteral("\te.preventDefault();") << QStringLiteral("\te.stopPropagation();") << QStringLiteral("\tvar t = e.touches;")
          << QStringLiteral("\tvar rect = %1__horScrollBg.getBoundingClientRect();").arg(me)
          << QStringLiteral("\tvar diffX = %1.fhScrollWidth;").arg(me)
          << QStringLiteral("\tif ((t[0].clientX - rect.left) < %1.fhScrollPosX) {").arg(me) << QStringLiteral("\t\tdiffX = diffX * -1;")
          << QStringLiteral("\t}") << QStringLiteral("\t%1.fhScrollByXSmooth(diffX);").arg(me) << QStringLiteral("}");
    // Only the wheel's direction counts, so every device scrolls alike.
    lines << QStringLiteral("el.addEventListener('wheel', function(e) {") << QStringLiteral("\te.preventDefault();")
          << QStringLiteral("\tvar wheelDelta = Math.sign(e.deltaX);")
          << QStringLiteral("\t%1.fhScrollByXSmooth(30 * %1.fhHPercentVisible * wheelDelta);").arg(me) << QStringLiteral("});");
    return lines;
}

// Creates track and thumb hidden and at the area's full width; the layout script later sets their
// real lengths and decides whether they show.
void JsSkinElementScrollarea::horizontalScrollbarCode(QStringList &lines) const
{
    const SkinElementScrollarea *e = scrollareaElement();
    const QString me = QStringLiteral("me._") + elementId();
    const QString kind = kindKeyword();
    const QString width = jsNumber(e->pixelWidth());
    const int sw = e->scrollbarsWidth;
    // The thumb is a child of the track, so its left counts from the start of the track, as the
    // scroll functions expect.
    lines << QStringLiteral("elHorScrollBg = %1__horScrollBg = document.createElement('div');").arg(me)
          << QStringLiteral("el.appendChild(elHorScrollBg);")
          << QStringLiteral("elHorScrollBg.setAttribute('style', 'position: absolute; left: 0px; bottom: 0px; visibility: hidden; width: %1px; height: %2px; background-color: %3; pointer-events: auto;');")
                 .arg(width)
                 .arg(sw)
                 .arg(cssRgba(e->scrollbarBackground))
          << QStringLiteral("elHorScrollBg.className='fhskin fhskin_%1_hscrollbg';").arg(kind)
          << QStringLiteral("elHorScrollFg = %1__horScrollFg = document.createElement('div');").arg(me)
          << QStringLiteral("elHorScrollBg.appendChild(elHorScrollFg);")
          << QStringLiteral("elHorScrollFg.className='fhskin fhskin_%1_hscrollfg';").arg(kind)
          << QStringLiteral("elHorScrollFg.setAttribute('style', 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: %1px; height: %2px; background-color: %3; pointer-events: auto;');")
                 .arg(width)
                 .arg(sw)
                 .arg(cssRgba(e->scrollbarForeground));
    // The run-out lines are built once and placed into both the mouse and the touch release
    // handler.
    QStringList inertia;
    horizontalInertiaCode(inertia);
    lines << barHandlerLines(me, inertia);
    // A mouse wheel turns up and down only: where nothing scrolls that way, it scrolls across.
    lines << QStringLiteral("el.addEventListener('wheel', function(e) {")
          << QStringLiteral("\tif (e.deltaX != 0 || %1.fhVertScrollVisible) return;").arg(me)
          << QStringLiteral("\t%1.fhScrollByXSmooth(30 * %1.fhHPercentVisible * Math.sign(e.deltaY));").arg(me) << QStringLiteral("});");
}

// The two style lines are written out here and not swapped, because the bar sits at the right and
// top and has width and height exchanged, which the name table does not cover. The handlers after
// them are the swapped horizontal ones.
void JsSkinElementScrollarea::verticalScrollbarCode(QStringList &lines) const
{
    const SkinElementScrollarea *e = scrollareaElement();
    const QString me = QStringLiteral("me._") + elementId();
    const QString kind = kindKeyword();
    const QString height = jsNumber(e->pixelHeight());
    const int sw = e->scrollbarsWidth;
    lines << QStringLiteral("elVertScrollBg = %1__vertScrollBg = document.createElement('div');").arg(me)
          << QStringLiteral("el.appendChild(elVertScrollBg);")
          << QStringLiteral("elVertScrollBg.setAttribute('style', 'position: absolute; right: 0px; top: 0px; visibility: hidden; width: %1px; height: %2px; background-color: %3; pointer-events: auto;');")
                 .arg(sw)
                 .arg(height, cssRgba(e->scrollbarBackground))
          << QStringLiteral("elVertScrollBg.className='fhskin fhskin_%1_vscrollbg';").arg(kind)
          << QStringLiteral("elVertScrollFg = %1__vertScrollFg = document.createElement('div');").arg(me)
          << QStringLiteral("elVertScrollBg.appendChild(elVertScrollFg);")
          << QStringLiteral("elVertScrollFg.className='fhskin fhskin_%1_vscrollfg';").arg(kind)
          << QStringLiteral("elVertScrollFg.setAttribute('style', 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: %1px; height: %2px; background-color: %3; pointer-events: auto;');")
                 .arg(sw)
                 .arg(height, cssRgba(e->scrollbarForeground));
    QStringList inertia;
    // The horizontal form is right here: the swap below turns these lines together with the
    // handlers around them.
    horizontalInertiaCode(inertia);
    lines << vertical(barHandlerLines(me, inertia), me);
}

// Fills the square where the two bars meet. It starts hidden and is shown by the layout script
// only while both bars are visible.
void JsSkinElementScrollarea::cornerCode(QStringList &lines) const
{
    const SkinElementScrollarea *e = scrollareaElement();
    lines << QStringLiteral("elCornerBg = me._%1__cornerBg = document.createElement('div');").arg(elementId())
          << QStringLiteral("el.appendChild(elCornerBg);")
          << QStringLiteral("elCornerBg.setAttribute('style', 'position: absolute; right: 0px; bottom: 0px; visibility: hidden; width: %1px; height: %2px; background-color: %3;');")
                 .arg(e->scrollbarsWidth)
                 .arg(e->scrollbarsWidth)
                 .arg(cssRgba(e->scrollbarsCorner))
          << QStringLiteral("elCornerBg.className='fhskin fhskin_%1_scrollcorner';").arg(kindKeyword());
}

void JsSkinElementScrollarea::eventHandlerCode()
{
    // Registers the whole layout script to run on a size change of the element.
    addSizeChangedCode(updateCode());
}

// Builds the layout pass run by the browser: measure the content, fix its size, align it, decide
// which bars show, then set thumb lengths and positions. The order matters, since each step reads
// script variables of the ones before. Choices fixed in the skin, such as units, alignment and bar
// modes, are made here in C++, so the script holds just the branch that applies.
QStringList JsSkinElementScrollarea::updateCode() const
{
    const SkinElementScrollarea *e = scrollareaElement();
    const QString me = QStringLiteral("me._") + elementId();
    const QString sw = QString::number(e->scrollbarsWidth);
    const int column = e->alignment % 3;
    const int row = e->alignment / 3;
    // Nodes of a bar exist only when its mode is not No, so script lines that touch them must stay
    // under these two conditions.
    const bool hasHor = e->horizontalScrollbar != ScrollbarNo;
    const bool hasVert = e->verticalScrollbar != ScrollbarNo;
    QStringList l;
    const auto add = [&l](int depth, const QString &line) { l << tabs(depth) + line; };

    // Frame and reset.
    l << QStringLiteral("{");
    // The old bar states are kept for the comparison at the end. Position and offsets go back to
    // zero so that the last pass does not leak into the measurement.
    for (const char *line : {"var horScrollWasVisible = this.fhHorScrollVisible;", "var vertScrollWasVisible = this.fhVertScrollVisible;",
                             "this.fhContent.style.left = '0px';", "this.fhContent.style.top = '0px';", "this.fhContentLeftOffset = 0;",
                             "this.fhContentTopOffset = 0;", "var offsetWidthWithScale = this.getBoundingClientRect().width;",
                             "var offsetHeightWithScale = this.getBoundingClientRect().height;",
                             "var domRectContent = this.fhContent.getBoundingClientRect();"})
        add(1, QLatin1StringView(line));

    // The extent of the rendered content; a clipped subtree counts by its own box.
    for (const char *line : {"var minX = 0;", "var minY = 0;", "var maxX = 0;", "var maxY = 0;", "var stack=[];",
                             "stack.push(this.fhContent);", "while(stack.length>0) {"})
        add(1, QLatin1StringView(line));
    // The tree is walked with a stack of its own instead of recursion; the order of visits does
    // not matter, as only minima and maxima are kept.
    add(2, QStringLiteral("var e=stack.pop();"));
    // Text nodes have no getBoundingClientRect and drop out before their missing style is read.
    // The content box itself is left out, since its old size would otherwise keep the result from
    // shrinking.
    add(2, QStringLiteral("if (e!=this.fhContent && e.getBoundingClientRect && e.style['display']!='none' && (e.offsetWidth != 0 || e.offsetHeight != 0)) {"));
    // Edges are taken relative to the content box. As the extremes start at 0, the box's own
    // origin belongs to the extent even if the children begin further in.
    for (const char *line : {"var domRectChild = e.getBoundingClientRect();", "var diffX = domRectChild.left - domRectContent.left;",
                             "minX = Math.min(minX, diffX);", "maxX = Math.max(maxX, diffX + domRectChild.width);",
                             "var diffY = domRectChild.top - domRectContent.top;", "minY = Math.min(minY, diffY);",
                             "maxY = Math.max(maxY, diffY + domRectChild.height);"})
        add(3, QLatin1StringView(line));
    add(2, QStringLiteral("}"));
    // A node without size is not counted, but its children still are. Below a node with hidden
    // overflow nothing is visited, because what it clips cannot be seen; a nested scroll area is
    // such a node.
    add(2, QStringLiteral("if (e.hasChildNodes() && e.style['display']!='none' && e.style['overflow']!='hidden') {"));
    add(3, QStringLiteral("for(var i=0;i<e.childNodes.length;i++) {"));
    add(4, QStringLiteral("stack.push(e.childNodes[i]);"));
    add(3, QStringLiteral("}"));
    add(2, QStringLiteral("}"));
    add(1, QStringLiteral("}"));
    // Children that stick out to the left or top push the content box inwards. With edges at -20
    // and 300 the offset is 20 and the measured width 320, so the part at -20 becomes reachable.
    for (const char *line : {"if (minX < 0) this.fhContentLeftOffset = -minX;", "if (minY < 0) this.fhContentTopOffset = -minY;",
                             "this.fhContent.style.left = this.fhContentLeftOffset + 'px';",
                             "this.fhContent.style.top = this.fhContentTopOffset + 'px';"})
        add(1, QLatin1StringView(line));

    // Content size by unit; rows and columns have no rule here.
    switch (e->innerWidthUnit) {
    // Uses the measured extent, so the area follows its children as they appear, vanish or grow.
    case Auto:
        add(1, QStringLiteral("var contentWidth = maxX - minX;"));
        add(1, QStringLiteral("this.fhContent.style.width = contentWidth + 'px';"));
        break;
    default:
        // Rows and columns have no rule of their own: the stored size in pixels.
    case Pixels:
        add(1, QStringLiteral("var contentWidth = %1;").arg(jsNumber(e->innerWidth)));
        add(1, QStringLiteral("this.fhContent.style.width = contentWidth + 'px';"));
        break;
    // The share is divided out here: a stored 50 is written into the script as a factor of 0.5 on
    // the area's current width.
    case Percent:
        add(1, QStringLiteral("var contentWidth = %1.clientWidth * %2;").arg(me, jsNumber(e->innerWidth / 100.0)));
        add(1, QStringLiteral("this.fhContent.style.width = contentWidth + 'px';"));
        break;
    // The order is the reverse of the other cases: the browser has to resolve the expression
    // first, and the resulting width is then read back.
    case RawCss:
        add(1, QStringLiteral("this.fhContent.style.width = '%1';").arg(userCss(e->innerWidthCss)));
        add(1, QStringLiteral("var contentWidth = this.fhContent.clientWidth;"));
        break;
    }
    // The same four rules for the height; a CSS height is likewise applied first and then read
    // back.
    switch (e->innerHeightUnit) {
    case Auto:
        add(1, QStringLiteral("var contentHeight = maxY - minY;"));
        add(1, QStringLiteral("this.fhContent.style.height = contentHeight + 'px';"));
        break;
    default:
        // Rows and columns have no rule of their own: the stored size in pixels.
    case Pixels:
        add(1, QStringLiteral("var contentHeight = %1;").arg(jsNumber(e->innerHeight)));
        add(1, QStringLiteral("this.fhContent.style.height = contentHeight + 'px';"));
        break;
    case Percent:
        add(1, QStringLiteral("var contentHeight = %1.clientHeight * %2;").arg(me, jsNumber(e->innerHeight / 100.0)));
        add(1, QStringLiteral("this.fhContent.style.height = contentHeight + 'px';"));
        break;
    case RawCss:
        add(1, QStringLiteral("this.fhContent.style.height = '%1';").arg(userCss(e->innerHeightCss)));
        add(1, QStringLiteral("var contentHeight = this.fhContent.clientHeight;"));
        break;
    }

    // Scale of the page against the area's own pixels.
    add(0, QStringLiteral("var scaleX = this.getBoundingClientRect().width / this.offsetWidth;"));
    // Sizes from getBoundingClientRect include the scale of the page, while style values do not.
    // An area of 200 shown 300 wide has scale 1.5, so a measured content width of 1200 is kept as
    // 800 for placing the content.
    add(1, QStringLiteral("this.fhContentWidth = contentWidth / scaleX;"));
    add(0, QStringLiteral("var scaleY = this.getBoundingClientRect().height / this.offsetHeight;"));
    add(1, QStringLiteral("this.fhContentHeight = contentHeight / scaleY;"));

    // Placement by the alignment column, with the bar visibility of the last pass.
    if (column == 2 || column == 1) {
        add(1, QStringLiteral("var containerWidth = offsetWidthWithScale;"));
        add(1, QStringLiteral("if (this.fhVertScrollVisible) containerWidth -= %1;").arg(sw));
        add(1, QStringLiteral("if (contentWidth < containerWidth) {"));
        // The left value must be cleared for right alignment: with left, right and width all set,
        // the browser would ignore right in left-to-right text. A visible vertical bar moves the
        // content in by its width.
        if (column == 2) {
            add(2, QStringLiteral("this.fhContent.style.right = (this.fhVertScrollVisible ? %1 : 0) + 'px';").arg(sw));
            add(2, QStringLiteral("this.fhContent.style.left = '';"));
            add(2, QStringLiteral("this.fhContent.style.marginRight = '0px';"));
        } else {
            add(2, QStringLiteral("this.fhContent.style.left = '50%';"));
            // Half the bar width is taken off as well, which centres the content in the space
            // beside the bar. In an area of 300 with a bar of 20, content of 100 gets 150 - 50 -
            // 10 = 90, and its middle at 140 is the middle of the remaining 280.
            add(2, QStringLiteral("this.fhContent.style.marginLeft = ((contentWidth/-2) - (this.fhVertScrollVisible ? (%1/2) : 0)) + 'px';").arg(sw));
        }
        add(1, QStringLiteral("}"));
        add(1, QStringLiteral("else {"));
        // Content that does not fit starts at its offset, and the margin is reset because an
        // earlier pass may have centred it.
        add(2, QStringLiteral("this.fhContent.style.left = this.fhContentLeftOffset + 'px';"));
        add(2, QStringLiteral("this.fhContent.style.marginLeft = '0px';"));
        add(1, QStringLiteral("}"));
    } else {
        // fhScrollPosX is set up only by the bar's own lines, so it is read only when there is a
        // bar. Dividing by the visible share turns thumb pixels into content pixels: 75 / 0.25 =
        // 300, the same shift the scroll functions give.
        if (hasHor)
            add(1, QStringLiteral("this.fhContent.style.left = -(Math.round(%1.fhScrollPosX / %1.fhHPercentVisible)) + this.fhContentLeftOffset + 'px';").arg(me));
        else
            add(1, QStringLiteral("this.fhContent.style.left = this.fhContentLeftOffset + 'px';"));
        add(1, QStringLiteral("this.fhContent.style.marginLeft = '0px';"));
    }
    // Rows follow the same pattern, with the horizontal bar taking its share of the height.
    if (row == 2 || row == 1) {
        add(1, QStringLiteral("var containerHeight = this.clientHeight;"));
        add(1, QStringLiteral("if (this.fhHorScrollVisible) containerHeight -= %1;").arg(sw));
        add(1, QStringLiteral("if (contentHeight < containerHeight) {"));
        if (row == 2) {
            add(2, QStringLiteral("this.fhContent.style.bottom = (this.fhHorScrollVisible ? %1 : 0) + 'px';").arg(sw));
            // Cleared for the same reason as left above: a set top would win over bottom.
            add(2, QStringLiteral("this.fhContent.style.top = '';"));
            add(2, QStringLiteral("this.fhContent.style.marginBottom = '0px';"));
        } else {
            add(2, QStringLiteral("this.fhContent.style.top = '50%';"));
            add(2, QStringLiteral("this.fhContent.style.marginTop = ((contentHeight/-2) - (this.fhHorScrollVisible ? (%1/2) : 0))  + 'px';").arg(sw));
        }
        add(1, QStringLiteral("}"));
        add(1, QStringLiteral("else {"));
        add(2, QStringLiteral("this.fhContent.style.top = this.fhContentTopOffset + 'px';"));
        add(2, QStringLiteral("this.fhContent.style.marginTop = '0px';"));
        add(1, QStringLiteral("}"));
    } else {
        if (hasVert)
            add(1, QStringLiteral("this.fhContent.style.top = -(Math.round(%1.fhScrollPosY / %1.fhVPercentVisible)) + this.fhContentTopOffset + 'px';").arg(me));
        else
            add(1, QStringLiteral("this.fhContent.style.top = this.fhContentTopOffset + 'px';"));
        add(1, QStringLiteral("this.fhContent.style.marginTop = '0px';"));
    }

    // Which bars show.
    const auto showBar = [&](int depth, bool horizontal, bool show) {
        // Keeps the two styles and the visibility flag in step; the scroll functions and the next
        // pass trust the flag and do not look at the styles.
        const QString bar = horizontal ? QStringLiteral("hor") : QStringLiteral("vert");
        // The value is inherit and not visible, because a visible child would still be drawn when
        // the area around it is hidden.
        const QString v = show ? QStringLiteral("inherit") : QStringLiteral("hidden");
        add(depth, QStringLiteral("%1__%2ScrollBg.style.visibility = '%3';").arg(me, bar, v));
        add(depth, QStringLiteral("%1__%2ScrollFg.style.visibility = '%3';").arg(me, bar, v));
        add(depth, QStringLiteral("%1.fh%2ScrollVisible = %3;").arg(me, horizontal ? QStringLiteral("Hor") : QStringLiteral("Vert"), show ? QStringLiteral("true") : QStringLiteral("false")));
    };
    const auto showHor = [&](int depth, bool show) { showBar(depth, true, show); };
    const auto showVert = [&](int depth, bool show) { showBar(depth, false, show); };
    // Rounding the area up avoids a bar for a fraction of a pixel: content of 300 in an area of
    // 299.4 counts as fitting.
    if (e->horizontalScrollbar == ScrollbarAuto) {
        add(1, QStringLiteral("if (contentWidth > Math.ceil(offsetWidthWithScale)) {"));
        showHor(2, true);
        add(1, QStringLiteral("} else {"));
        showHor(2, false);
        add(1, QStringLiteral("}"));
    } else if (e->horizontalScrollbar == ScrollbarYes) {
        showHor(1, true);
    }
    // This comes after the horizontal decision, because a horizontal bar takes height away and can
    // make the vertical one necessary.
    if (e->verticalScrollbar == ScrollbarAuto) {
        add(1, QStringLiteral("if ((%1.fhHorScrollVisible && contentHeight > this.clientHeight - %2) || (!%1.fhHorScrollVisible && contentHeight > this.clientHeight)) {").arg(me, sw));
        showVert(2, true);
        // The new vertical bar takes width in turn, so content that just fitted is tested again.
        // In an area of 300 by 200 with bars of 20, content of 290 by 400 needs no horizontal bar
        // at first, but 290 exceeds the remaining 280. No third test is needed, as the vertical
        // bar already shows.
        if (hasHor) {
            add(2, QStringLiteral("if (!%1.fhHorScrollVisible && (contentWidth > offsetWidthWithScale - %1__vertScrollBg.getBoundingClientRect().width)) {").arg(me));
            showHor(3, true);
            add(2, QStringLiteral("}"));
        }
        add(1, QStringLiteral("} else {"));
        showVert(2, false);
        add(1, QStringLiteral("}"));
    } else if (e->verticalScrollbar == ScrollbarYes) {
        showVert(1, true);
    }

    // Bar layout and the scroll position carried over from the stored fraction.
    if (hasHor) {
        add(1, QStringLiteral("if(%1.fhHorScrollVisible) {").arg(me));
        add(2, QStringLiteral("%1.fhAvailableHeight = %1.clientHeight - %2;").arg(me, sw));
        add(2, QStringLiteral("if (%1.fhVertScrollVisible) {").arg(me));
        add(3, QStringLiteral("%1.fhAvailableWidth = %1.clientWidth - %2;").arg(me, sw));
        // The thickness is read from this bar's own rectangle, so it carries the page scale like
        // the width it is taken from.
        add(3, QStringLiteral("%1.fhAvailableWidthWithScale = %1.getBoundingClientRect().width - %1__horScrollBg.getBoundingClientRect().height;").arg(me));
        add(2, QStringLiteral("} else {"));
        add(3, QStringLiteral("%1.fhAvailableWidth = %1.clientWidth;").arg(me));
        add(3, QStringLiteral("%1.fhAvailableWidthWithScale = %1.getBoundingClientRect().width;").arg(me));
        add(2, QStringLiteral("}"));
        add(2, QStringLiteral("%1__horScrollBg.style.width = %1.fhAvailableWidth + 'px';").arg(me));
        // The visible share of the content, 200 / 800 = 0.25, limited to 1.0 when everything fits.
        // Empty content gets 0.0 instead of a division by zero.
        add(2, QStringLiteral("%1.fhHPercentVisible = contentWidth != 0 ? %1.fhAvailableWidthWithScale / contentWidth : 0.0;").arg(me));
        add(2, QStringLiteral("if (%1.fhHPercentVisible > 1.0) %1.fhHPercentVisible = 1.0;").arg(me));
        // The thumb has the same share of the track, 50 of 200. The value is also the step for a
        // press on the track.
        add(2, QStringLiteral("%1.fhScrollWidth = Math.round(%1__horScrollBg.offsetWidth * %1.fhHPercentVisible);").arg(me));
        add(2, QStringLiteral("%1__horScrollFg.style.width = %1.fhScrollWidth + 'px';").arg(me));
        // The stored fraction keeps the content in place when the area changes size. With 0.375
        // and content of 800, an area of 200 puts the thumb at 75; at 400 it is at 150 of 200
        // possible pixels, and the content shift is 300 in both cases.
        add(2, QStringLiteral("%1.fhScrollPosX = %1.fhScrollPosXPercent * %1.fhAvailableWidth;").arg(me));
        // A larger area leaves the thumb less travel relative to its track, so the restored
        // position may lie past the end and is cut back.
        add(2, QStringLiteral("%1.fhScrollPosX = Math.min(%1.fhScrollPosX, %1__horScrollBg.offsetWidth - %1__horScrollFg.offsetWidth);").arg(me));
        add(2, QStringLiteral("%1__horScrollFg.style.left = %1.fhScrollPosX + 'px';").arg(me));
        // At a share of 1.0 thumb and track are equally long, and the division below would be by
        // zero.
        add(2, QStringLiteral("if (%1.fhHPercentVisible < 1.0) {").arg(me));
        add(3, QStringLiteral("let percentScrolled = %1.fhScrollPosX / (%1__horScrollBg.offsetWidth - %1__horScrollFg.offsetWidth);").arg(me));
        add(3, QStringLiteral("%1__content.style.left = -(Math.round((%1.fhContentWidth * (1.0 - %1.fhHPercentVisible)) * percentScrolled)) + this.fhContentLeftOffset + 'px';").arg(me));
        add(2, QStringLiteral("}"));
        add(1, QStringLiteral("} else {"));
        add(2, QStringLiteral("%1.fhAvailableHeight = %1.clientHeight;").arg(me));
        // Without a bar there is nothing to scroll back with, so position and fraction are
        // dropped, and a bar that returns later starts at the beginning.
        add(2, QStringLiteral("%1.fhScrollPosX = 0;").arg(me));
        add(2, QStringLiteral("%1.fhScrollPosXPercent = 0.0;").arg(me));
        // Centred and right-aligned content already has its place from the alignment step, which a
        // left value set here would destroy.
        if (column == 0)
            add(2, QStringLiteral("%1__content.style.left = this.fhContentLeftOffset + 'px';").arg(me));
        add(1, QStringLiteral("}"));
    }
    // The vertical counterpart, which also looks after the corner because it is the part that
    // knows whether both bars show.
    if (hasVert) {
        add(1, QStringLiteral("if(%1.fhVertScrollVisible) {").arg(me));
        add(2, QStringLiteral("%1.fhAvailableWidth = %1.clientWidth - %2;").arg(me, sw));
        add(2, QStringLiteral("if (%1.fhHorScrollVisible) {").arg(me));
        add(3, QStringLiteral("%1.fhAvailableHeight = %1.clientHeight - %2;").arg(me, sw));
        add(3, QStringLiteral("%1.fhAvailableHeightWithScale = %1.getBoundingClientRect().height - %1__vertScrollBg.getBoundingClientRect().width;").arg(me));
        add(3, QStringLiteral("%1__cornerBg.style.visibility = 'inherit';").arg(me));
        add(2, QStringLiteral("} else {"));
        add(3, QStringLiteral("%1.fhAvailableHeight = %1.clientHeight;").arg(me));
        add(3, QStringLiteral("%1.fhAvailableHeightWithScale = %1.getBoundingClientRect().height;").arg(me));
        add(3, QStringLiteral("%1__cornerBg.style.visibility = 'hidden';").arg(me));
        add(2, QStringLiteral("}"));
        add(2, QStringLiteral("%1__vertScrollBg.style.height = %1.fhAvailableHeight + 'px';").arg(me));
        add(2, QStringLiteral("%1.fhVPercentVisible = contentHeight != 0 ? %1.fhAvailableHeightWithScale / contentHeight : 0.0;").arg(me));
        add(2, QStringLiteral("if (%1.fhVPercentVisible > 1.0) %1.fhVPercentVisible = 1.0;").arg(me));
        add(2, QStringLiteral("%1.fhScrollHeight =  Math.round(%1__vertScrollBg.offsetHeight * %1.fhVPercentVisible);").arg(me));
        add(2, QStringLiteral("%1__vertScrollFg.style.height = %1.fhScrollHeight + 'px';").arg(me));
        add(2, QStringLiteral("%1.fhScrollPosY = %1.fhScrollPosYPercent * %1.fhAvailableHeight;").arg(me));
        add(2, QStringLiteral("%1.fhScrollPosY = Math.min(%1.fhScrollPosY, %1__vertScrollBg.offsetHeight - %1__vertScrollFg.offsetHeight);").arg(me));
        add(2, QStringLiteral("%1__vertScrollFg.style.top = %1.fhScrollPosY + 'px';").arg(me));
        add(2, QStringLiteral("if (%1.fhVPercentVisible < 1.0) {").arg(me));
        add(3, QStringLiteral("let percentScrolled = %1.fhScrollPosY / (%1__vertScrollBg.offsetHeight - %1__vertScrollFg.offsetHeight);").arg(me));
        add(3, QStringLiteral("%1__content.style.top = -(Math.round((%1.fhContentHeight * (1.0 - %1.fhVPercentVisible)) * percentScrolled)) + %1.fhContentTopOffset + 'px';").arg(me));
        add(2, QStringLiteral("}"));
        add(1, QStringLiteral("} else {"));
        add(2, QStringLiteral("%1.fhAvailableWidth = %1.clientWidth;").arg(me));
        add(2, QStringLiteral("%1.fhScrollPosY = 0;").arg(me));
        add(2, QStringLiteral("%1.fhScrollPosYPercent = 0.0;").arg(me));
        // As with the columns, only top-aligned content is put back; the other rows keep the place
        // given by the alignment step.
        if (row == 0)
            add(2, QStringLiteral("%1__content.style.top = this.fhContentTopOffset + 'px';").arg(me));
        // Without a vertical bar there is no crossing to cover, whatever the horizontal one does.
        add(2, QStringLiteral("%1__cornerBg.style.visibility = 'hidden';").arg(me));
        add(1, QStringLiteral("}"));
    }

    // A bar that came or went changes the space: lay out once more.
    add(1, QStringLiteral("if(horScrollWasVisible != %1.fhHorScrollVisible || vertScrollWasVisible != %1.fhVertScrollVisible) {").arg(me));
    // The alignment above used the old bar states, so it is out of date once one of them changes.
    // The repetition ends with the first pass that leaves both flags as it found them.
    add(2, QStringLiteral("skin.updateSize(%1);").arg(me));
    add(2, QStringLiteral("%1.fhUpdatePosition();").arg(me));
    add(1, QStringLiteral("}"));
    l << QStringLiteral("}");
    return l;
}

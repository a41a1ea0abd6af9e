/*
 * Writes the script for a picture that the browser loads from an address at run time. The outer
 * node keeps the current address in fhText; the update functions compare a new address with it and
 * call fhUpdateImage only on a difference, and the img's load event then starts the position
 * update that fits the picture. The url picks one of three paths: the hotspot's custom image, an
 * address with placeholders, or a plain address. Late init adds code for the custom image alone.
 */
#include "jsskinelementexternal.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

namespace {
// Stands in the url in place of an address. It is compared as a whole, so an address that merely
// contains this text is still an address.
const QString CustomImage = QStringLiteral("_custom");
// The values of externalScaling. None has no case of its own in the switch below: it shares the
// default branch with unknown numbers.
enum Scaling { None = 0, Min = 1, Max = 2, Horizontal = 3, Vertical = 4, Fill = 5 };
} // namespace

// A checked cast, null for an element of another class. The methods that write script count on the
// factory having chosen this emitter by that same class.
const SkinElementExternal *JsSkinElementExternal::externalElement() const
{
    return dynamic_cast<const SkinElementExternal *>(element.data());
}

JsCssMap JsSkinElementExternal::positionCss() const
{
    JsCssMap css = JsSkinElementRectangle::positionCss();
    const SkinElementExternal *e = externalElement();
    // The scroll bar setting matters only with clipping on; without it the overflow stays as the
    // rectangle left it.
    if (e && e->externalClip)
        css.insert(QStringLiteral("overflow"), e->externalScrollbars ? QStringLiteral("auto") : QStringLiteral("hidden"));
    return css;
}

QStringList JsSkinElementExternal::creationCode() const
{
    const SkinElementExternal *e = externalElement();
    const QString id = elementId();
    const QString me = QStringLiteral("me._") + id;
    QStringList lines = JsSkinElementRectangle::creationCode();
    lines << QStringLiteral("els=%1__img=document.createElement('img');").arg(me)
          << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kindKeyword()) << QStringLiteral("hs ='';")
          << QStringLiteral("hs += 'position: absolute;-webkit-user-drag:none;pointer-events:none;%1;';").arg(innerCssStyles());
    // Belongs between the start of the style text in `hs` and the setAttribute call that uses it;
    // anything added to `hs` later would not reach the img.
    lines << imageBorderRadiusCode();
    // The natural size that the fitting needs is known only once the picture has loaded, so each
    // load runs the position update again.
    lines << QStringLiteral("els.setAttribute('style', hs);") << QStringLiteral("els.onload=function() {%1.fhUpdatePosition();}").arg(me)
          << QStringLiteral("el.appendChild(els);") << QStringLiteral("el.fhSubElement = els;") << QStringLiteral("hs ='';")
          << QStringLiteral("el.fhAltText=\"") + escapeJavaScript(e->altText) + QStringLiteral("\";")
          << QStringLiteral("el.fhScrollbars=%1;").arg(e->externalScrollbars ? QStringLiteral("true") : QStringLiteral("false"));

    const QString &url = e->url;
    // A "$" anywhere in the address selects the placeholder path, and with it which update
    // function the script defines and calls.
    const bool placeholders = url.contains(QLatin1Char('$'));
    QStringList altListeners;
    // Alternative text with a "$" becomes an expression whose listeners call fhUpdateText again;
    // other text is kept in fhAltText and translated each time it is applied.
    const QString alt = e->altText.contains(QLatin1Char('$'))
                          ? labelExpression(e->altText, me + QStringLiteral(".fhUpdateText();"), altListeners)
                          : QStringLiteral("player._(%1.fhAltText)").arg(me);
    // Refreshing the text refreshes the address too, since both can be translated. The placeholder
    // function called here is defined only in the placeholder branch below; the two conditions
    // agree because "_custom" holds no "$".
    lines << QStringLiteral("el.fhUpdateText = function() {")
          << QStringLiteral("\t%1.fhSubElement.setAttribute('alt', %2);").arg(me, alt)
          << (placeholders ? QStringLiteral("\t%1.fhUpdateImagePlaceholder();").arg(me) : QStringLiteral("\t%1.fhUpdateImageTranslation();").arg(me))
          << QStringLiteral("}");
    // Takes the new address untranslated and leaves the loading to the translation step, so
    // setting the address already shown loads nothing.
    lines << QStringLiteral("el.fhSetImage = function(img) {") << QStringLiteral("\t%1.fhText_untranslated = img;").arg(me)
          << QStringLiteral("\t%1.fhUpdateImageTranslation();").arg(me) << QStringLiteral("}");
    // Emptying the source first makes the browser load an unchanged address
    // again; the zero size hides the old picture until the new one is fitted.
    // A node link ("{id}", what a node hotspot's address holds) names no
    // picture: the element stays empty rather than ask the server for it.
    lines << QStringLiteral("el.fhUpdateImage = function() {") << QStringLiteral("\t%1.fhSubElement.style.width = '0px';").arg(me)
          << QStringLiteral("\t%1.fhSubElement.style.height = '0px';").arg(me) << QStringLiteral("\t%1.fhSubElement.src=%2;").arg(me, blankPictureLiteral())
          << QStringLiteral("\tif (!%1.fhText || /^\\{.*\\}$/.test(%1.fhText)) return;").arg(me)
          << QStringLiteral("\t%1.fhSubElement.src=%1.fhText;").arg(me) << QStringLiteral("}");
    lines << QStringLiteral("el.fhUpdateImageTranslation = function() {")
          << QStringLiteral("\tif (%1.fhText != player._(%1.fhText_untranslated)) {").arg(me)
          << QStringLiteral("\t\t%1.fhText = player._(%1.fhText_untranslated);").arg(me) << QStringLiteral("\t\t%1.fhUpdateImage()").arg(me)
          << QStringLiteral("\t}") << QStringLiteral("}");

    // The address as a double-quoted script expression; the user's text is
    // escaped so that a quote in it cannot end the string.
    JsPlaceholderExpression expression(escapeJavaScript(url));
    // Must match the double quotes put around the expression below. The two placeholder steps that
    // follow need a scope and are left out without one.
    expression.singleQuoted = false;
    if (scope) {
        scope->elementPlaceholderCode(element.data(), expression);
        scope->nodePlaceholderCode(expression);
    }
    const QString address = QLatin1Char('"') + expression.expression + QLatin1Char('"');
    lines << placeholderListeners(expression, me + QStringLiteral(".fhUpdateImagePlaceholder();")) << altListeners;

    // The address and size come from the hotspot at run time and the source is set directly,
    // without fhUpdateImage. A hotspot without a custom image skips the whole block.
    if (url == CustomImage) {
        lines << QStringLiteral("if ((hotspot) && (hotspot.customimage)) {")
              << QStringLiteral("\tel.fhText=el.fhText_untranslated=hotspot.customimage;")
              << QStringLiteral("\tels.setAttribute('src', hotspot.customimage);")
              << QStringLiteral("\tels.style.width=hotspot.customimagewidth + 'px';")
              << QStringLiteral("\tels.style.height=hotspot.customimageheight + 'px';") << QStringLiteral("\tme.fhUse3d = hotspot.use3D;")
              << QStringLiteral("\tme.fh3dDistance = hotspot.distance3D;") << QStringLiteral("}");
    } else if (placeholders) {
        // Only defines the function; the first load comes from the fhUpdateText call that ends the
        // creation code, when fhText does not yet hold the address.
        lines << QStringLiteral("el.fhUpdateImagePlaceholder = function() {")
              << QStringLiteral("\tif (%1.fhText != %2) {").arg(me, address) << QStringLiteral("\t\t%1.fhText=%2;").arg(me, address)
              << QStringLiteral("\t\t%1.fhUpdateImage()").arg(me) << QStringLiteral("\t}") << QStringLiteral("}");
    } else {
        // Absolute addresses and paths stand as they are; relative ones are
        // found beside the skin.
        // An empty address names no picture: the element waits for one (a Set Value action).
        const bool absolute = url.isEmpty() || url.contains(QLatin1Char(':')) || url.startsWith(QLatin1Char('/'));
        lines << (absolute ? QStringLiteral("el.fhText=el.fhText_untranslated=") : QStringLiteral("el.fhText=el.fhText_untranslated=basePath + "))
                     + address + QLatin1Char(';')
              << QStringLiteral("el.fhUpdateImage();");
    }
    lines << QStringLiteral("els['ondragstart']=function() { return false; };");
    // Short addresses, the empty one among them, stay off the player's list of pictures whose
    // loading it checks. "_custom" is long enough to be on it.
    if (url.size() > 3)
        lines << QStringLiteral("player.checkLoaded.push(els);");
    // Has to come last: it calls functions defined above and compares with the address set above.
    lines << QStringLiteral("el.fhUpdateText();");
    return lines;
}

// Gives the outer node the size of the hotspot's picture. The test is made in the script, so for a
// hotspot without a custom image the node keeps the size and place set in the skin.
QStringList JsSkinElementExternal::lateInitCode() const
{
    const SkinElementExternal *e = externalElement();
    if (e->url != CustomImage)
        return {};
    const QString me = QStringLiteral("me._") + elementId();
    QStringList lines;
    lines << QStringLiteral("if ((hotspot) && (hotspot.customimage)) {")
          << QStringLiteral("\t%1.style.width=hotspot.customimagewidth + 'px';").arg(me)
          << QStringLiteral("\t%1.style.height=hotspot.customimageheight + 'px';").arg(me);
    // A centred anchor places by the element's size: place by the picture's instead.
    bool declared = false;
    // The anchor counts a grid of three by three row by row: the remainder is the column, the
    // quotient the row, and 1 is the middle of each, so anchor 4 is centred both ways. With a
    // picture 200 wide, borders of 4 in total, x = -10 and the suffix "px", left becomes "calc(50%
    // - 102px - 10px)". The sign is written as an operator, hence Math.abs.
    if (e->anchor % 3 == 1) {
        lines << QStringLiteral("\tlet d = %1;").arg(jsNumber(e->rawX()))
              << QStringLiteral("\t%1.style.left='calc(50% - ' + ((hotspot.customimagewidth)/2 + %2) +'px' + ((d<0) ? ' - ' : ' + ') + Math.abs(d) + '%3)';")
                     .arg(me)
                     .arg(e->borderLeftRight() / 2)
                     .arg(e->xUnitSuffix());
        declared = true;
    }
    // Both blocks stand in the same script block, where a second "let d" would be a syntax error;
    // the word is written only if the horizontal part has not declared it.
    if (e->anchor / 3 == 1) {
        lines << QStringLiteral("\t%1d = %2;").arg(declared ? QString() : QStringLiteral("let "), jsNumber(e->rawY()))
              << QStringLiteral("\t%1.style.top='calc(50% - ' + ((hotspot.customimageheight)/2 + %2) +'px' + ((d<0) ? ' - ' : ' + ') + Math.abs(d) + '%3)';")
                     .arg(me)
                     .arg(e->borderTopBottom() / 2)
                     .arg(e->yUnitSuffix());
    }
    lines << QStringLiteral("}");
    return lines;
}

// Collects the fitting code and hands it to addSizeChangedCode. In the script, parentWidth and
// parentHeight are the room to fit into, and currentWidth and currentHeight the resulting picture
// size, which the alignment code at the end reads.
void JsSkinElementExternal::eventHandlerCode()
{
    const SkinElementExternal *e = externalElement();
    const QString me = QStringLiteral("me._") + elementId();
    QStringList l;
    l << QStringLiteral("var parentWidth = %1.clientWidth;").arg(me) << QStringLiteral("var parentHeight = %1.clientHeight;").arg(me)
      << QStringLiteral("var img = %1__img;").arg(me) << QStringLiteral("var aspectRatioDiv = %1.clientWidth / %1.clientHeight;").arg(me)
      << QStringLiteral("var aspectRatioImg = img.naturalWidth / img.naturalHeight;");
    // With this flag the room is cut down to the natural size, so the fits below cannot scale the
    // picture up: one 100 wide in a node 300 wide is fitted into 100.
    if (e->externalEnlarge) {
        l << QStringLiteral("if (img.naturalWidth < parentWidth) parentWidth = img.naturalWidth;")
          << QStringLiteral("if (img.naturalHeight < parentHeight) parentHeight = img.naturalHeight;");
    }
    l << QStringLiteral("var currentWidth,currentHeight;");
    // Fills the width and derives the height: a picture of 800 by 400 in a room 300 wide becomes
    // 300 by 150. The other style dimension is cleared so that the browser keeps the proportions
    // and no height from an earlier fit remains.
    const QStringList horizontalFit = {QStringLiteral("currentWidth = parentWidth;"),
                                       QStringLiteral("currentHeight = Math.round(parentWidth / aspectRatioImg);"),
                                       QStringLiteral("img.style.width=parentWidth + 'px';"), QStringLiteral("img.style.height='';")};
    const QStringList verticalFit = {QStringLiteral("currentHeight = parentHeight;"),
                                     QStringLiteral("currentWidth = Math.round(parentHeight * aspectRatioImg);"),
                                     QStringLiteral("img.style.width='';"), QStringLiteral("img.style.height=parentHeight + 'px';")};
    const auto indented = [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines)
            out << QLatin1Char('\t') + line;
        return out;
    };
    switch (e->externalScaling) {
    case Horizontal:
        l << horizontalFit;
        break;
    case Vertical:
        l << verticalFit;
        break;
    case Fill:
        l << QStringLiteral("currentWidth = parentWidth;") << QStringLiteral("currentHeight = parentHeight;")
          << QStringLiteral("img.style.width=parentWidth + 'px';") << QStringLiteral("img.style.height=parentHeight + 'px';");
        break;
    // Shows the whole picture. In a node of 400 by 200 (ratio 2) a square picture (ratio 1) is
    // narrower than the node, so the height decides and it becomes 200 by 200.
    case Min:
        l << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << indented(verticalFit) << QStringLiteral("} else {")
          << indented(horizontalFit) << QStringLiteral("};");
        break;
    // The same test with the fits swapped, so the picture covers the node: the square one becomes
    // 400 by 400 and reaches beyond the height of 200.
    case Max:
        l << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << indented(horizontalFit) << QStringLiteral("} else {")
          << indented(verticalFit) << QStringLiteral("};");
        break;
    // No scaling. The custom image already got its pixel size in the creation code, so only the
    // size variables are set for the alignment below; other pictures take their natural size.
    default:
        if (e->url == CustomImage) {
            l << QStringLiteral("if ((hotspot) && (hotspot.customimage)) {") << QStringLiteral("\tcurrentWidth  = hotspot.customimagewidth;")
              << QStringLiteral("\tcurrentHeight = hotspot.customimageheight;") << QStringLiteral("}");
        } else {
            l << QStringLiteral("currentWidth = img.naturalWidth;") << QStringLiteral("currentHeight = img.naturalHeight;")
              << QStringLiteral("img.style.width = currentWidth + 'px';") << QStringLiteral("img.style.height = currentHeight + 'px';");
        }
        break;
    }

    // An image that fits, or an element without scroll bars, is aligned by
    // position; a larger one in a scrolling element by the element's scroll offset.
    struct Axis
    {
        int place; // 0 at the start, 1 centred, 2 at the end
        QLatin1StringView start, end, margin, scroll, size, client;
    };
    using L1 = QLatin1StringView;
    // The alignment uses the same grid as the anchor: 5 gives 5 % 3 = 2, the right edge, and 5 / 3
    // = 1, the vertical middle. One loop then writes the same code for both directions.
    const Axis axes[] = {
        {e->externalAlignment % 3, L1("left"), L1("right"), L1("marginLeft"), L1("scrollLeft"), L1("currentWidth"), L1("clientWidth")},
        {e->externalAlignment / 3, L1("top"), L1("bottom"), L1("marginTop"), L1("scrollTop"), L1("currentHeight"), L1("clientHeight")},
    };
    // The choice between position and scroll offset is made in the script and for each direction
    // on its own, so a wide, low picture can scroll sideways and still be centred vertically.
    for (const Axis &a : axes) {
        l << QStringLiteral("if (!%1.fhScrollbars || %2 < %1.%3) {").arg(me, a.size, a.client);
        if (a.place == 2)
            l << QStringLiteral("\timg.style.%1='';").arg(a.start) << QStringLiteral("\timg.style.%1='0px';").arg(a.end);
        else if (a.place == 1)
            l << QStringLiteral("\timg.style.%1='';").arg(a.end) << QStringLiteral("\timg.style.%1='50%';").arg(a.start)
              << QStringLiteral("\timg.style.%1='-' + %2/2 + 'px';").arg(a.margin, a.size);
        else
            l << QStringLiteral("\timg.style.%1='';").arg(a.end) << QStringLiteral("\timg.style.%1='0px';").arg(a.start);
        // A picture larger than the node is pinned to the start, because a browser cannot scroll
        // to content lying before the start edge. The offset and margin of the positioned case are
        // reset, as the node may have been larger before.
        l << QStringLiteral("} else {") << QStringLiteral("\timg.style.%1='';").arg(a.end) << QStringLiteral("\timg.style.%1='0px';").arg(a.start)
          << QStringLiteral("\timg.style.%1='0px';").arg(a.margin);
        // For the end, the full size is more than can be scrolled, and the browser limits it to
        // the last position. Centred, a picture of 600 in a node of 200 scrolls to 300 - 100 =
        // 200, with 200 hidden on either side.
        if (a.place == 2)
            l << QStringLiteral("\t%1.%2=%3;").arg(me, a.scroll, a.size);
        else if (a.place == 1)
            l << QStringLiteral("\t%1.%2=%3 / 2 - %1.%4 / 2;").arg(me, a.scroll, a.size, a.client);
        l << QStringLiteral("}");
    }
    addSizeChangedCode(l);
}

/*
 * Emits the script that draws a text on a canvas and shows it as the texture of the element's
 * plane. When the script runs, the binding lines start the first render; fhRenderText measures
 * fhText, breaks it into textLines and sizes the box and scroll bar, and fhPaintCanvasText draws
 * the lines and swaps the texture. These functions share their state through the object's
 * userData, so lineHeight, totalHeight and boxWidth must be set by a render before a paint reads
 * them.
 */
#include "vrskinelementtext.h"

#include "fhtext.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "vrskinbase.h"
#include "vrskingeometry.h"

#include <algorithm>
#include <cmath>

// The cast is unchecked: this emitter must only be created for a text element.
SkinElementText *VrSkinElementText::text() const
{
    return static_cast<SkinElementText *>(element.data());
}

// A quarter of the corner radius, in whole pixels: a radius of 10 gives 2. With split radii the
// largest corner decides for all sides, so radii of 0, 8, 20 and 4 give 5.
int VrSkinElementText::radiusPadding() const
{
    const SkinElementText *e = text();
    if (!e->splitBorderRadius)
        return e->borderRadius / 4;
    int largest = e->borderRadiusSplitValues.value(0);
    for (int r : e->borderRadiusSplitValues)
        largest = std::max(largest, r);
    return largest / 4;
}

// Collects the padding per side, in the order top, right, bottom, left, plus the extra padding for
// rounded corners in cp. wrapTextCode, paintCode and renderCode each take their distances from
// here, so that measuring and drawing use the same numbers. A side missing from the split list
// counts as 0.
VrSkinElementText::Insets VrSkinElementText::insets() const
{
    const SkinElementText *e = text();
    Insets i;
    i.cp = radiusPadding();
    if (e->splitPadding) {
        i.pt = e->paddingSplitValues.value(0);
        i.pr = e->paddingSplitValues.value(1);
        i.pb = e->paddingSplitValues.value(2);
        i.pl = e->paddingSplitValues.value(3);
    } else {
        i.pt = i.pr = i.pb = i.pl = e->padding;
    }
    return i;
}

// The order matters: the base code makes the object first, then come the state fields and the
// canvas, then the functions, and then the binding lines, which call those functions at once.
QStringList VrSkinElementText::creationCode() const
{
    const SkinElementText *e = text();
    QStringList lines = VrSkinElementResizable::creationCode();
    const QColor bg = e->backgroundColor;
    const QColor tc = e->textColor;
    // Components run from 0 to 1, as THREE.Color takes them; the paint function multiplies them by
    // 255 for the canvas's rgba() notation.
    const auto colour = [](const QColor &c) { return jsNumber(c.redF()) + QStringLiteral(", ") + jsNumber(c.greenF()) + QStringLiteral(", ") + jsNumber(c.blueF()); };
    lines << QStringLiteral("el.userData.textLines = [];")
          << QStringLiteral("el.userData.backgroundColor = new THREE.Color(") + colour(bg) + QStringLiteral(");")
          << QStringLiteral("el.userData.textColor = new THREE.Color(") + colour(tc) + QStringLiteral(");")
          << QStringLiteral("el.userData.textColorAlpha = ") + jsNumber(tc.alphaF()) + QStringLiteral(";")
          << QStringLiteral("var canvas = document.createElement('canvas');")
          << QStringLiteral("canvas.width = %1;").arg(qint64(std::round(double(e->pixelWidth()))))
          << QStringLiteral("canvas.height = %1;").arg(qint64(std::round(double(e->pixelHeight()))))
          << QStringLiteral("el.userData.textCanvas = canvas;") << QStringLiteral("el.userData.textCanvasContext = canvas.getContext('2d');")
          << QStringLiteral("el.userData.fhStripTags = function(text) {")
          << QStringLiteral("\tlet doc = new DOMParser().parseFromString(text, 'text/html');")
          << QStringLiteral("\treturn doc.body.textContent || '';") << QStringLiteral("}");
    // The function bodies reach the object through `me._` and the element id rather than through
    // `el`, because `el` is a script variable that gets assigned anew for other objects, while
    // these functions run later.
    lines << wrapTextCode() << paintCode() << renderCode() << bindingCode();
    const QString s = QStringLiteral("me._") + elementId();
    // Makes one setter per field by raising the first letter: textColor gives setTextColor. A
    // setter only stores the value; the canvas shows it after the next paint.
    for (const char *field : {"backgroundColor", "backgroundColorAlpha", "textColor", "textColorAlpha"}) {
        const QString f = QLatin1StringView(field);
        QString setter = f;
        setter[0] = setter.at(0).toUpper();
        lines << QStringLiteral("el.userData.set%1 = function(v) {").arg(setter) << QStringLiteral("\t%1.userData.%2 = v;").arg(s, f)
              << QStringLiteral("}");
    }
    return lines;
}

// Emits fhWrapText, which breaks fhText into textLines and sums up totalHeight. It measures with
// the context's current font and adds the current lineHeight, so both must be set before the call.
// Both results are reset at the start, which lets fhRenderText call it a second time with the
// scroll bar's width taken off.
QStringList VrSkinElementText::wrapTextCode() const
{
    const Insets in = insets();
    const QString u = QStringLiteral("me._") + elementId() + QStringLiteral(".userData");
    // The text is cut at each whitespace character, and a line feed is kept as a word of its own
    // to force a break. "a b\nc" becomes a, b, line feed, c; if "a b" fits, the lines are "a b"
    // and "c", and totalHeight grows by two line heights. An empty text still gives one empty
    // line. The test i > 0 keeps a too wide first word from leaving an empty line before it. Words
    // are never split, so a long one can run past the edge.
    return {QStringLiteral("el.userData.fhWrapText = function(scrollbar) {"),
            QStringLiteral("\t%1.totalHeight = %2;").arg(u).arg(in.total0()),
            QStringLiteral("\t%1.textLines = [];").arg(u),
            QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u),
            QStringLiteral("\tvar words = [];"),
            QStringLiteral("\tlet tmpText = String(%1.fhText);").arg(u),
            QStringLiteral("\tlet whiteSpaceIndex = -1;"),
            QStringLiteral("\tdo {"),
            QStringLiteral("\t\twhiteSpaceIndex = tmpText.search(/[\\s]/);"),
            QStringLiteral("\t\tif (whiteSpaceIndex != -1) {"),
            QStringLiteral("\t\t\twords.push(tmpText.substr(0, whiteSpaceIndex));"),
            QStringLiteral("\t\t\ttmpText = tmpText.substr(whiteSpaceIndex);"),
            QStringLiteral("\t\t\tif (tmpText.charAt(0) == '\\n') {"),
            QStringLiteral("\t\t\t\twords.push('\\n');"),
            QStringLiteral("\t\t\t}"),
            QStringLiteral("\t\t\ttmpText = tmpText.substr(1);"),
            QStringLiteral("\t\t} else {"),
            QStringLiteral("\t\t\twords.push(tmpText);"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t} while (whiteSpaceIndex != -1);"),
            QStringLiteral("\tvar line = '';"),
            QStringLiteral("\tfor (var i = 0; i < words.length; i++) {"),
            QStringLiteral("\t\tif (words[i] == '\\n') {"),
            QStringLiteral("\t\t\t%1.textLines.push(line);").arg(u),
            QStringLiteral("\t\t\tline = '';"),
            QStringLiteral("\t\t\t%1.totalHeight += %1.lineHeight;").arg(u),
            QStringLiteral("\t\t\tcontinue;"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t\tvar testLine;"),
            QStringLiteral("\t\tif (line == '') {"),
            QStringLiteral("\t\t\ttestLine = words[i]"),
            QStringLiteral("\t\t} else {"),
            QStringLiteral("\t\t\ttestLine = line + ' ' + words[i];"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t\tvar metrics = ctx.measureText(testLine);"),
            QStringLiteral("\t\tvar testWidth = metrics.width;"),
            QStringLiteral("\t\tif (testWidth > (%1.width - %2 - (scrollbar ? %3 : 0)) && i > 0) {").arg(u).arg(in.wrapPad()).arg(ScrollbarWidth),
            QStringLiteral("\t\t\t%1.textLines.push(line);").arg(u),
            QStringLiteral("\t\t\tline = words[i];"),
            QStringLiteral("\t\t\t%1.totalHeight += %1.lineHeight;").arg(u),
            QStringLiteral("\t\t} else {"),
            QStringLiteral("\t\t\tline = testLine;"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t}"),
            QStringLiteral("\t%1.textLines.push(line);").arg(u),
            QStringLiteral("\t%1.totalHeight += %1.lineHeight;").arg(u),
            QStringLiteral("}")};
}

// Emits fhPaintCanvasText, which redraws the canvas from textLines without measuring or wrapping
// again. Scrolling calls it alone, so it must not change the line list or the scroll position. The
// element's settings are decided here in C++, so the script holds just the branches this element
// needs.
QStringList VrSkinElementText::paintCode() const
{
    const SkinElementText *e = text();
    const Insets in = insets();
    const QString s = QStringLiteral("me._") + elementId();
    const QString u = s + QStringLiteral(".userData");
    const QString name = vrQuoted(e->id);
    // Shortening needs a fixed box and unwrapped text: an auto-sized box grows to fit its text,
    // and a wrapped text goes on to the next line instead.
    const bool elide = e->elide && !e->autoSize && !e->wordWrap;
    // The canvas is cleared first, since a translucent background or text would otherwise build up
    // over the previous paint.
    QStringList lines{QStringLiteral("el.userData.fhPaintCanvasText = function() {"), QStringLiteral("\tvar canv = %1.textCanvas;").arg(u),
                      QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u), QStringLiteral("\tctx.clearRect(0, 0, canv.width, canv.height);")};
    if (e->backgroundEnabled) {
        lines << QStringLiteral("\tctx.fillStyle = 'rgba(' + %1.backgroundColor.r * 255 + ', ' + %1.backgroundColor.g * 255 + ', ' + "
                                "%1.backgroundColor.b * 255 + ', ' + %1.backgroundColorAlpha + ')';")
                     .arg(u)
              << QStringLiteral("\tctx.fillRect(0, 0, canv.width, canv.height);");
    }
    lines << QStringLiteral("\tctx.fillStyle = 'rgba(' + %1.textColor.r * 255 + ', ' + %1.textColor.g * 255 + ', ' + %1.textColor.b * 255 + ', ' + "
                            "%1.textColorAlpha + ')';")
                 .arg(u)
          << QStringLiteral("\tctx.textBaseline = 'top';");
    // x is the anchor that goes with ctx.textAlign: the middle, the right end or the left end of
    // each line. The two must change together. Centred and right-aligned lines leave out the
    // scroll bar's width when there is one.
    switch (e->textAlign) {
    case 1:
        lines << QStringLiteral("\tvar x = (%1.boxWidth - (%1.hasScrollbar ? %2 : 0)) / 2;").arg(u).arg(ScrollbarWidth)
              << QStringLiteral("\tctx.textAlign = 'center';");
        break;
    case 2:
        lines << QStringLiteral("\tvar x = %1.boxWidth - %2 - (%1.hasScrollbar ? %3 : 0);").arg(u).arg(in.rightX()).arg(ScrollbarWidth)
              << QStringLiteral("\tctx.textAlign = 'right';");
        break;
    default:
        // Left, and justify, which a canvas cannot draw: lines start at the left.
        lines << QStringLiteral("\tvar x = %1;").arg(in.leftX()) << QStringLiteral("\tctx.textAlign = 'left';");
        break;
    }
    // With the baseline set to 'top', y is the upper edge of the line being drawn, not its foot.
    lines << QStringLiteral("\tvar y = %1;").arg(in.topY());
    // scrollPosPercent is a fraction of the whole text height, not a value up to 100: at 0.75 and
    // a totalHeight of 400 the text moves up by 300 pixels. fhRenderText sets it to 0 under the
    // same condition, before the first paint reads it.
    if (e->scrollBar && !e->autoSize)
        lines << QStringLiteral("\ty -= %1.scrollPosPercent * %1.totalHeight;").arg(u);
    // Vertical alignment 1 centres the text block and any other value but 0 puts it at the bottom.
    // An auto-sized box is as high as its text, so there is no room to share out.
    if (!e->autoSize && e->textAlignVert == 1)
        lines << QStringLiteral("\ty += (canv.height - %1.totalHeight - %2) / 2;").arg(u).arg(in.midPad());
    else if (!e->autoSize && e->textAlignVert != 0)
        lines << QStringLiteral("\ty += canv.height - %1 - %2.totalHeight;").arg(in.vertPad()).arg(u);
    lines << QStringLiteral("\tfor (var i = 0; i < %1.textLines.length; i++) {").arg(u);
    if (elide) {
        // The same test text is used for the `if` and for the loop, so both judge the current,
        // already shortened line.
        const QString fits = QStringLiteral("(ctx.measureText(curTextLine).width + x + %1) > canv.width").arg(in.rightX());
        // Characters are cut from the end of the full line, one more each round, until the rest
        // fits together with the dots: "Hello" is tried as "Hell...", then "Hel...". The count of
        // cut characters ends the loop at the latest with "..." alone, even if that is still too
        // wide.
        lines << QStringLiteral("\t\tvar curTextLine = %1.textLines[i];").arg(u) << QStringLiteral("\t\tvar curTextLineBase = %1.textLines[i];").arg(u)
              << QStringLiteral("\t\tif (%1) {").arg(fits) << QStringLiteral("\t\t\tvar cutChars = 0;") << QStringLiteral("\t\t\tdo {")
              << QStringLiteral("\t\t\t\tcutChars++;")
              << QStringLiteral("\t\t\t\tcurTextLine = curTextLineBase.substring(0, curTextLineBase.length - cutChars) + '...';")
              << QStringLiteral("\t\t\t} while (cutChars < curTextLineBase.length && %1);").arg(fits) << QStringLiteral("\t\t}")
              << QStringLiteral("\t\tctx.fillText(curTextLine, x, y);");
    } else {
        lines << QStringLiteral("\t\tctx.fillText(%1.textLines[i], x, y);").arg(u);
    }
    lines << QStringLiteral("\t\ty += %1.lineHeight;").arg(u) << QStringLiteral("\t}");
    // An auto-sized text gets a new plane in the size of its box. The old geometry is disposed by
    // hand because three.js does not free its GPU buffers by itself.
    if (e->autoSize) {
        // The plane is centred on its position, so the top edge stays in place only if the middle
        // moves down by half the growth: from 20 to 60 pixels high, diffY is 40 and y drops by
        // 0.2. The result is worked out from the stored userData.y, not from the current position,
        // so repeated paints do not add up.
        lines << QStringLiteral("\tgeometry = new THREE.PlaneBufferGeometry(%1.boxWidth / 100.0, %1.boxHeight / 100.0, 5, 5 );").arg(u)
              << QStringLiteral("\tgeometry.name = '") + name + QStringLiteral("_geometry';")
              << QStringLiteral("\t%1.geometry.dispose();").arg(s) << QStringLiteral("\t%1.geometry = geometry;").arg(s)
              << QStringLiteral("\tvar diffY = %1.boxHeight - %1.height;").arg(u)
              << QStringLiteral("\t%1.position.y = %2.y - ((diffY / 2.0) / 100.0);").arg(s, u);
        // Left-aligned text keeps its left edge and right-aligned text its right edge, by the same
        // half-growth shift. Any other alignment leaves x alone, so the plane grows evenly to both
        // sides.
        if (e->textAlign == 0 || e->textAlign == 2)
            lines << QStringLiteral("\tvar diffX = %1.boxWidth - %1.width;").arg(u);
        if (e->textAlign == 0)
            lines << QStringLiteral("\t%1.position.x = %2.x + ((diffX / 2.0) / 100.0);").arg(s, u);
        if (e->textAlign == 2)
            lines << QStringLiteral("\t%1.position.x = %2.x - ((diffX / 2.0) / 100.0);").arg(s, u);
        // The border mesh still has the old size, so it is taken off, its geometry is freed and it
        // is built again. borderCode works from the script's `width` and `height`, which must
        // therefore hold the new box size first.
        if (hasBorder(*e)) {
            lines << QStringLiteral("\t%1.remove(%1.userData.border);").arg(s) << QStringLiteral("\t%1.userData.border.geometry.dispose();").arg(s)
                  << QStringLiteral("\twidth = %1.boxWidth / 100.0").arg(u) << QStringLiteral("\theight = %1.boxHeight / 100.0").arg(u);
            const QList<int> radii = cornerRadii();
            bool rounded = false;
            // One corner with a radius is enough to choose the rounded form of the border.
            for (int r : radii)
                rounded = rounded || r > 0;
            // cornerRadii has to return four entries here, as at() does not allow for a missing
            // one. Radii and widths go from pixels to scene units.
            const QStringList border = borderCode(s, e->borderTop() / 100.0, e->borderRight() / 100.0, e->borderBottom() / 100.0,
                                                  e->borderLeft() / 100.0, rounded, radii.at(0) / 100.0, radii.at(1) / 100.0,
                                                  radii.at(2) / 100.0, radii.at(3) / 100.0);
            for (const QString &line : border)
                lines << QLatin1Char('\t') + line;
        }
    }
    // Each paint wraps the canvas in a new texture. The old map is disposed before it is replaced,
    // or each update and each scroll click would leave a texture in GPU memory. Linear filtering
    // without mipmaps and clamped edges suit a canvas whose sides are not powers of two.
    lines << QStringLiteral("\tvar textTexture = new THREE.CanvasTexture(canv);") << QStringLiteral("\ttextTexture.name = '") + name
            + QStringLiteral("_texture';")
          << QStringLiteral("\ttextTexture.minFilter = THREE.LinearFilter;") << QStringLiteral("\ttextTexture.encoding = THREE.sRGBEncoding;")
          << QStringLiteral("\ttextTexture.wrapS = THREE.ClampToEdgeWrapping;") << QStringLiteral("\ttextTexture.wrapT = THREE.ClampToEdgeWrapping;")
          << QStringLiteral("\tif (%1.material.map) {").arg(s) << QStringLiteral("\t\t%1.material.map.dispose();").arg(s) << QStringLiteral("\t}")
          << QStringLiteral("\t%1.material.map = textTexture;").arg(s) << QStringLiteral("}");
    return lines;
}

// Emits fhRenderText, the full pass: remove the old scroll bar, set font and line height, break
// the text into lines, fix the box size, build a new scroll bar if needed, resize the canvas and
// paint. Later steps read what the earlier ones stored, so the order has to stay.
QStringList VrSkinElementText::renderCode() const
{
    const SkinElementText *e = text();
    const Insets in = insets();
    const QString s = QStringLiteral("me._") + elementId();
    const QString u = s + QStringLiteral(".userData");
    const QString name = vrQuoted(e->id);
    // This line goes into the function twice: once before the text is measured, and again after
    // the canvas is resized, because setting a canvas's width or height resets its context, font
    // included.
    const QString font = e->defaultFont ? QStringLiteral("\tctx.font = '14px Verdana';") : QStringLiteral("\tctx.font = '%1px Verdana';").arg(e->fontSize);
    QStringList lines{QStringLiteral("el.userData.fhRenderText = function() {")};
    // Only the scroll bar of the previous render goes: the border and the
    // objects of child elements are children of the text object too.
    lines << QStringLiteral("\tfor (const part of ['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp']) {")
          << QStringLiteral("\t\tconst old = %1[part];").arg(u) << QStringLiteral("\t\tif (!old) continue;")
          << QStringLiteral("\t\t%1.remove(old);").arg(s) << QStringLiteral("\t\told.geometry.dispose();")
          << QStringLiteral("\t\told.material.dispose();") << QStringLiteral("\t\t%1[part] = null;").arg(u) << QStringLiteral("\t}");
    lines << QStringLiteral("\tvar canv = %1.textCanvas;").arg(u) << QStringLiteral("\tvar ctx = %1.textCanvasContext;").arg(u) << font;
    // The line height is 1.2 times the font size: 16.8 for the default 14 pixels, 24 for a size of
    // 20.
    if (e->defaultFont)
        lines << QStringLiteral("\t%1.lineHeight = 16.8;").arg(u);
    else
        lines << QStringLiteral("\t%1.lineHeight = %2 * 1.2;").arg(u).arg(e->fontSize);
    // Without word wrap the whole text is a single line, and totalHeight is built up the same way
    // as in fhWrapText, so the steps below need not tell the two cases apart.
    if (e->wordWrap) {
        lines << QStringLiteral("\t%1.fhWrapText(false);").arg(u);
    } else {
        lines << QStringLiteral("\t%1.textLines = [];").arg(u) << QStringLiteral("\t%1.textLines.push(%1.fhText);").arg(u)
              << QStringLiteral("\t%1.totalHeight = %2;").arg(u).arg(in.total0()) << QStringLiteral("\t%1.totalHeight += %1.lineHeight;").arg(u);
    }
    // An auto-sized box takes its height from the text. Its width is the measured text plus the
    // side padding, except with word wrap, where the width stays fixed because the lines were
    // broken to fit it. Otherwise the box is simply the element's size.
    if (e->autoSize) {
        if (e->wordWrap)
            lines << QStringLiteral("\t%1.boxWidth = %1.width;").arg(u);
        else
            lines << QStringLiteral("\t%1.boxWidth = ctx.measureText(%1.fhText).width + %2;").arg(u).arg(in.sidePad());
        lines << QStringLiteral("\t%1.boxHeight = %1.totalHeight;").arg(u);
    } else {
        lines << QStringLiteral("\t%1.boxWidth = %1.width;").arg(u) << QStringLiteral("\t%1.boxHeight = %1.height;").arg(u);
    }
    if (!e->autoSize && e->scrollBar) {
        const QString sb = QString::number(ScrollbarWidth);
        // Builds one part of the scroll bar as a plane with a geometry and a material of its own.
        // The clean-up loop at the start of fhRenderText disposes both for each part and finds the
        // parts by name, so a part added here must be added to that list too.
        const auto mesh = [&](const QString &part, const QString &geometry, const QString &colour) {
            return QStringList{QStringLiteral("\t\tgeometry = new THREE.PlaneBufferGeometry(%1 / 100.0, %2, 5, 5 );").arg(sb, geometry),
                               QStringLiteral("\t\tgeometry.name = '%1_%2Geometry';").arg(name, part),
                               QStringLiteral("\t\tmaterial = new THREE.MeshBasicMaterial( {color: %1, side: THREE.DoubleSide, transparent: true } );").arg(colour),
                               QStringLiteral("\t\tmaterial.name = '%1_%2Material';").arg(name, part),
                               QStringLiteral("\t\t%1.%2 = new THREE.Mesh( geometry, material );").arg(u, part),
                               QStringLiteral("\t\t%1.%2.name = '%3_%2';").arg(u, part, name)};
        };
        // The text was first wrapped at full width. Only if it is too high is it wrapped again
        // with room for the bar, and the page sizes are taken from that second totalHeight. With a
        // height of 100 and a totalHeight of 400, pagePercent is 0.25 and maxScrollPercent 0.75,
        // so the last position shows the last 100 pixels.
        lines << QStringLiteral("\t%1.scrollPosPercent = 0.0").arg(u) << QStringLiteral("\tif (%1.totalHeight > %1.height) {").arg(u)
              << QStringLiteral("\t\t%1.fhWrapText(true);").arg(u) << QStringLiteral("\t\t%1.pagePercent = %1.height / %1.totalHeight;").arg(u)
              << QStringLiteral("\t\t%1.maxScrollPercent = (%1.totalHeight - %1.height) / %1.totalHeight;").arg(u);
        // The track is as high as the element, and its centre is placed so that it ends flush with
        // the right edge: dividing by 200 both halves the distance and converts it to scene units.
        lines << mesh(QStringLiteral("scrollbarBg"), u + QStringLiteral(".height / 100.0"), QStringLiteral("0x7f7f7f"))
              << QStringLiteral("\t\t%1.add(%2.scrollbarBg);").arg(s, u) << QStringLiteral("\t\t%1.scrollbarXPos = (%1.width - %2) / 200.0;").arg(u, sb)
              << QStringLiteral("\t\t%1.scrollbarBg.position.x = %1.scrollbarXPos;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarBg.position.z = %2.position.z + 0.01;").arg(u, s)
              << QStringLiteral("\t\t%1.scrollbarBg.userData.stopPropagation = true;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarHeight = (%1.height / %1.totalHeight) * %1.height;").arg(u);
        // The thumb covers the same share of the track as the visible part does of the text: 25 of
        // 100 pixels in the example of 100 and 400. scrollbarYPosMin belongs to scroll position 0
        // and is the upper end, 0.375, since y grows upwards; scrollbarYPosMax is the lower end,
        // -0.375.
        lines << mesh(QStringLiteral("scrollbar"), u + QStringLiteral(".scrollbarHeight / 100.0"), QStringLiteral("0xbfbfbf"))
              << QStringLiteral("\t\t%1.add(%2.scrollbar);").arg(s, u) << QStringLiteral("\t\t%1.scrollbar.position.x = %1.scrollbarXPos;").arg(u)
              << QStringLiteral("\t\t%1.scrollbar.position.z = %2.position.z + 0.02;").arg(u, s)
              << QStringLiteral("\t\t%1.scrollbarYPosMin = (%1.height - %1.scrollbarHeight) / 200.0;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarYPosMax = %1.scrollbarYPosMin - (%1.height - %1.scrollbarHeight) / 100.0;").arg(u)
              << QStringLiteral("\t\t%1.scrollbar.position.y = %1.scrollbarYPosMin;").arg(u);
        // This part covers the upper half of the track, and a click on it goes one page back
        // towards the start. It calls just the paint function: a full render would set the scroll
        // position to 0 again and replace the very mesh that was clicked. The part itself is not
        // drawn.
        lines << mesh(QStringLiteral("scrollbarPageDown"), u + QStringLiteral(".height / 200.0"), QStringLiteral("0x000000"))
              << QStringLiteral("\t\t%1.scrollbarPageDown.userData.onclick = function() {").arg(u)
              << QStringLiteral("\t\t\t%1.scrollPosPercent -= %1.pagePercent;").arg(u)
              << QStringLiteral("\t\t\t%1.scrollPosPercent = Math.max(%1.scrollPosPercent, 0);").arg(u)
              << QStringLiteral("\t\t\t%1.fhPaintCanvasText();").arg(u)
              << QStringLiteral("\t\t\t%1.scrollbar.position.y += (%1.height * %1.pagePercent) / 100.0;").arg(u)
              << QStringLiteral("\t\t\t%1.scrollbar.position.y = Math.min(%1.scrollbar.position.y, %1.scrollbarYPosMin);").arg(u)
              << QStringLiteral("\t\t}") << QStringLiteral("\t\t%1.scrollbarPageDown.position.x = %1.scrollbarXPos;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageDown.position.y = %1.height / 400.0;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageDown.position.z = %2.position.z + 0.05;").arg(u, s)
              << QStringLiteral("\t\t%1.scrollbarPageDown.userData.stopPropagation = true;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageDown.userData.clickInvisible = true;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageDown.visible = false;").arg(u) << QStringLiteral("\t\t%1.add(%2.scrollbarPageDown);").arg(s, u);
        // The lower half goes one page on. Text and thumb are limited separately but stay in step:
        // in the example of 100 and 400 each click adds 0.25 to the position and lowers the thumb
        // by 0.25, from 0.375 to -0.375 in three clicks, just as the position reaches 0.75.
        lines << mesh(QStringLiteral("scrollbarPageUp"), u + QStringLiteral(".height / 200.0"), QStringLiteral("0x000000"))
              << QStringLiteral("\t\t%1.scrollbarPageUp.userData.onclick = function() {").arg(u)
              << QStringLiteral("\t\t\t%1.scrollPosPercent += %1.pagePercent;").arg(u)
              << QStringLiteral("\t\t\t%1.scrollPosPercent = Math.min(%1.scrollPosPercent, %1.maxScrollPercent);").arg(u)
              << QStringLiteral("\t\t\t%1.fhPaintCanvasText();").arg(u)
              << QStringLiteral("\t\t\t%1.scrollbar.position.y -= (%1.height * %1.pagePercent) / 100.0;").arg(u)
              << QStringLiteral("\t\t\t%1.scrollbar.position.y = Math.max(%1.scrollbar.position.y, %1.scrollbarYPosMax);").arg(u)
              << QStringLiteral("\t\t}") << QStringLiteral("\t\t%1.scrollbarPageUp.position.x = %1.scrollbarXPos;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageUp.position.y = -%1.height / 400.0;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageUp.position.z = %2.position.z + 0.05;").arg(u, s)
              << QStringLiteral("\t\t%1.scrollbarPageUp.userData.stopPropagation = true;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageUp.userData.clickInvisible = true;").arg(u)
              << QStringLiteral("\t\t%1.scrollbarPageUp.visible = false;").arg(u) << QStringLiteral("\t\t%1.add(%2.scrollbarPageUp);").arg(s, u)
              << QStringLiteral("\t\t%1.hasScrollbar = true;").arg(u) << QStringLiteral("\t} else {") << QStringLiteral("\t\t%1.hasScrollbar = false;").arg(u)
              << QStringLiteral("\t}");
    } else if (!e->autoSize) {
        // The paint function reads hasScrollbar for its x position. For an auto-sized text the
        // field is not set here, and undefined counts as false there.
        lines << QStringLiteral("\t%1.hasScrollbar = false;").arg(u);
    }
    // The canvas takes the box size only now, as measuring had to come first. Resizing also
    // empties it, so the paint has to follow.
    lines << QStringLiteral("\tcanv.width = %1.boxWidth;").arg(u) << QStringLiteral("\tcanv.height = %1.boxHeight;").arg(u) << font
          << QStringLiteral("\t%1.fhPaintCanvasText();").arg(u) << QStringLiteral("}");
    return lines;
}

// Emits the lines that give the text its first value and keep it up to date. A script text is
// evaluated once and rendered directly; other text goes through a placeholder expression and
// fhUpdateText, which the listeners call again.
QStringList VrSkinElementText::bindingCode() const
{
    const SkinElementText *e = text();
    const QString s = QStringLiteral("me._") + elementId();
    QStringList lines;
    if (e->text.toLower().startsWith(QStringLiteral("javascript:"))) {
        // A script text is shown as its value once the skin is built; a
        // failing script leaves the text empty rather than stopping the skin.
        QString code = e->text.mid(11).trimmed();
        // A missing semicolon is added and then one is taken off again, so that "a()" and "a();"
        // both end up as a(), which can stand inside String(...).
        if (!code.endsWith(QLatin1Char(';')))
            code += QLatin1Char(';');
        QString expression = code;
        expression.chop(1);
        lines << QStringLiteral("try {") << QStringLiteral("\t%1.userData.fhText = String(%2);").arg(s, expression)
              << QStringLiteral("} catch (e) {") << QStringLiteral("\t%1.userData.fhText = '';").arg(s) << QStringLiteral("}")
              << s + QStringLiteral(".userData.fhRenderText();");
        return lines;
    }
    // The text is escaped before it is put in double quotes, so quotes or line breaks in it cannot
    // end the script's string early. The placeholder expression starts out from this literal.
    const QString literal = QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(e->text)) + QLatin1Char('"');
    JsPlaceholderExpression expression(literal);
    expression.singleQuoted = false;
    if (scope) {
        scope->elementPlaceholderCode(e, expression);
        // Node placeholders are looked up only if the text holds a dollar sign; other text skips
        // this step and the simplifying.
        if (literal.contains(QLatin1Char('$'))) {
            scope->nodePlaceholderCode(expression);
            expression.simplify();
        }
        lines << scope->updateTextCode(s, expression);
    }
    // One call shows the text straight away; the same call is then handed to the listeners for the
    // placeholders found in the expression.
    lines << s + QStringLiteral(".userData.fhUpdateText();");
    lines << placeholderListeners(expression, s + QStringLiteral(".userData.fhUpdateText();"));
    return lines;
}

/*
 * Turns an element's stored size, mask and picture corners into CSS text. For each dimension a
 * custom CSS expression wins, then a percentage, and otherwise pixels are written.
 */
#include "jsskinelementresizable.h"
#include "fhtext.h"
#include "jsformat.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

JsCssMap JsSkinElementResizable::positionCss() const
{
    JsCssMap css = basePositionCss();
    if (resizable()->mask)
        css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

QString JsSkinElementResizable::widthCss() const
{
    const SkinElementResizable *e = resizable();
    // The stored number and unit are ignored once custom CSS is switched on.
    if (e->useWidthCSS)
        return cssCalc(userCss(e->widthCSS));
    if (e->widthUnit == SkinUnit::Percent)
        return jsNumber(e->width) + QLatin1Char('%');
    return jsNumber(e->pixelWidth()) + QStringLiteral("px");
}

QString JsSkinElementResizable::heightCss() const
{
    const SkinElementResizable *e = resizable();
    if (e->useHeightCSS)
        return cssCalc(userCss(e->heightCSS));
    if (e->heightUnit == SkinUnit::Percent)
        return jsNumber(e->height) + QLatin1Char('%');
    return jsNumber(e->pixelHeight()) + QStringLiteral("px");
}

const SkinElementResizable *JsSkinElementResizable::resizable() const
{
    // The cast is unchecked, so the element must be of a resizable type.
    return static_cast<const SkinElementResizable *>(element.data());
}

QStringList JsSkinElementResizable::imageBorderRadiusCode() const
{
    const SkinElementResizable *e = resizable();
    if (e->splitImageBorderRadius) {
        const QList<int> &r = e->imageBorderRadiusSplitValues;
        // Four zero corners need no style line; one rounded corner is enough to write all four, as
        // in 0px 8px 0px 0px.
        if (std::none_of(r.cbegin(), r.cend(), [](int v) { return v > 0; }))
            return {};
        return {QStringLiteral("hs+='border-radius: %1px %2px %3px %4px;';").arg(r.value(0)).arg(r.value(1)).arg(r.value(2)).arg(r.value(3))};
    }
    if (e->imageBorderRadius >= 1)
        return {QStringLiteral("hs+='border-radius: %1px;';").arg(e->imageBorderRadius)};
    return {};
}

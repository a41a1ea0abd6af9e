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
    return static_cast<const SkinElementResizable *>(element.data());
}

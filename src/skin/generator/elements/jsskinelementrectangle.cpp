/*
 * Adds corner radii and the cursor to the base box's style, leaving the base style alone when the
 * element is not a SkinElementRectangle.
 */
#include "jsskinelementrectangle.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementRectangle::rectangleCss() const
{
    JsCssMap css = JsSkinElementAbstractRectangle::rectangleCss();
    const auto *box = dynamic_cast<const SkinElementRectangle *>(element.data());
    if (!box)
        return css;
    // Split radii win over the single one. A list shorter than four is filled with 0, so 5 and 8
    // give "5px 8px 0px 0px".
    if (box->splitBorderRadius) {
        QStringList radii;
        for (qsizetype i = 0; i < 4; ++i)
            radii << QString::number(box->borderRadiusSplitValues.value(i)) + QStringLiteral("px");
        css.insert(QStringLiteral("border-radius"), radii.join(QLatin1Char(' ')));
    } else if (box->borderRadius > 0) {
        css.insert(QStringLiteral("border-radius"), QString::number(box->borderRadius) + QStringLiteral("px"));
    }
    if (!box->handCursor)
        css.insert(QStringLiteral("cursor"), QStringLiteral("default"));
    return css;
}

QStringList JsSkinElementRectangle::rectangleStyleLines() const
{
    return styleLines(rectangleCss());
}

/*
 * Turns a box's background and border settings into CSS properties and lays them over the
 * properties of the resizable base. positionCss asks the virtual rectangleCss for the box part, so
 * a subclass can change the look without repeating the merge. An element of another class yields
 * no box properties and a border width of 0.
 */
#include "jsskinelementabstractrectangle.h"
#include "jsformat.h"
#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementAbstractRectangle::positionCss() const
{
    JsCssMap css = JsSkinElementResizable::positionCss();
    const JsCssMap box = rectangleCss();
    // insert replaces an existing key, so the box's value wins where both maps hold a property.
    for (auto it = box.constBegin(); it != box.constEnd(); ++it)
        css.insert(it.key(), it.value());
    return css;
}

int JsSkinElementAbstractRectangle::borderWidth() const
{
    const SkinElementAbstractRectangle *box = skinRectangle();
    return box ? box->borderWidth : 0;
}

const SkinElementAbstractRectangle *JsSkinElementAbstractRectangle::skinRectangle() const
{
    return dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
}

JsCssMap JsSkinElementAbstractRectangle::rectangleCss() const
{
    JsCssMap css;
    const SkinElementAbstractRectangle *box = skinRectangle();
    if (!box)
        return css;
    if (box->backgroundEnabled && box->backgroundColor.isValid())
        css.insert(QStringLiteral("background"),
                   box->backgroundColor.alpha() < 255 ? cssRgba(box->backgroundColor) : box->backgroundColor.name());
    const bool translucent = box->hasTranslucentBorder();
    // A translucent border writes its opaque colours as rgba too; otherwise name() gives #rrggbb,
    // and an invalid colour becomes an empty string.
    const auto colour = [translucent](const QColor &c) {
        if (translucent)
            return cssRgba(c);
        return c.isValid() ? c.name() : QString();
    };
    QStringList widths;
    QStringList colours;
    for (qsizetype i = 0; i < 4; ++i) {
        widths << QString::number(box->borderWidthSplitValues.value(i)) + QStringLiteral("px");
        colours << colour(box->borderColorSplitValues.value(i));
    }
    // One split flag is enough to leave the shorthand: split widths 1, 2, 3, 4 give "1px 2px 3px
    // 4px" for top, right, bottom and left, while an unsplit colour stays a single value.
    if (!box->splitBorderWidth && !box->splitBorderColor) {
        css.insert(QStringLiteral("border"), QStringLiteral("%1px solid %2").arg(box->borderWidth).arg(colour(box->borderColor)));
    } else {
        css.insert(QStringLiteral("border-style"), QStringLiteral("solid"));
        css.insert(QStringLiteral("border-width"), box->splitBorderWidth ? widths.join(QLatin1Char(' '))
                                                                         : QString::number(box->borderWidth) + QStringLiteral("px"));
        css.insert(QStringLiteral("border-color"), box->splitBorderColor ? colours.join(QLatin1Char(' ')) : colour(box->borderColor));
    }
    // A see-through border shows the box's own background otherwise.
    if (translucent)
        css.insert(QStringLiteral("@background-clip"), QStringLiteral("padding-box"));
    return css;
}

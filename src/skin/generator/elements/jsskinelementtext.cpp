#include "jsskinelementtext.h"
#include "jsformat.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementText::positionCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    JsCssMap css;
    if (!e->autoSize) {
        css = JsSkinElementRectangle::positionCss();
    } else {
        // The box's border and background go to the inner text node then.
        css = basePositionCss();
        if (e->mask)
            css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    }
    css.insert(QStringLiteral("color"), e->textColor.isValid() ? cssRgba(e->textColor) : QStringLiteral("#000000"));
    if (e->autoSize) {
        if (!e->wordWrap)
            css.insert(QStringLiteral("width"), QStringLiteral("auto"));
        css.insert(QStringLiteral("height"), QStringLiteral("auto"));
        const bool centred = e->anchor % 3 == 1 && !e->wordWrap;
        const bool middle = e->anchor / 3 == 1;
        if (centred || middle) {
            css.insert(QStringLiteral("transform"), QStringLiteral("translate(%1, %2);")
                .arg(centred ? QStringLiteral("-50%") : QStringLiteral("0px"), middle ? QStringLiteral("-50%") : QStringLiteral("0px")));
        }
    }
    return css;
}

QString JsSkinElementText::widthCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    if (!e->autoSize)
        return JsSkinElementRectangle::widthCss();
    if (!e->wordWrap)
        return QStringLiteral("0px");
    const QString width = JsSkinElementRectangle::widthCss();
    const int borders = e->borderLeftRight();
    if (borders >= 1)
        return QStringLiteral("calc(%1 + %2px)").arg(width).arg(borders);
    return width;
}

QString JsSkinElementText::heightCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    if (e->autoSize)
        return QStringLiteral("0px");
    return JsSkinElementRectangle::heightCss();
}

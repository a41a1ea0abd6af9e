#include "jsskinelementexternal.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementExternal::positionCss() const
{
    JsCssMap css = JsSkinElementRectangle::positionCss();
    const auto *e = static_cast<const SkinElementExternal *>(element.data());
    if (e->externalClip)
        css.insert(QStringLiteral("overflow"), e->externalScrollbars ? QStringLiteral("auto") : QStringLiteral("hidden"));
    return css;
}

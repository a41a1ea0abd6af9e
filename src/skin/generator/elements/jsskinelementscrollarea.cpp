#include "jsskinelementscrollarea.h"

JsCssMap JsSkinElementScrollarea::positionCss() const
{
    JsCssMap css = JsSkinElementAbstractRectangle::positionCss();
    css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

#include "jsskinelementmap.h"

JsCssMap JsSkinElementMap::positionCss() const
{
    // Placed like a scroll area: the map's tiles never spill out.
    JsCssMap css = JsSkinElementRectangle::positionCss();
    css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    return css;
}

#include "jsskinelementcloner.h"

JsCssMap JsSkinElementCloner::positionCss() const
{
    // The clones are placed outside the box as the layout needs; never clipped.
    JsCssMap css = JsSkinElementContainer::positionCss();
    css.insert(QStringLiteral("overflow"), QStringLiteral("visible"));
    return css;
}

#include "jsskinelementseekbar.h"

JsCssMap JsSkinElementSeekbar::positionCss() const
{
    // The bar paints its border and background itself.
    return JsSkinElementResizable::positionCss();
}

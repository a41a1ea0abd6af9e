#include "jsskinelementlottie.h"
#include "jsformat.h"
#include "skinelementresizable.h"

JsCssMap JsSkinElementLottie::positionCss() const
{
    JsCssMap css = JsSkinElementResizable::positionCss();
    css.insert(QStringLiteral("background"), cssRgba(static_cast<const SkinElementLottie *>(element.data())->lottieBackground));
    return css;
}

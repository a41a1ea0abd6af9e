#include "jsskinelementabstractrectangle.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementAbstractRectangle::positionCss() const
{
    JsCssMap css = JsSkinElementResizable::positionCss();
    const JsCssMap box = rectangleCss();
    for (auto it = box.constBegin(); it != box.constEnd(); ++it)
        css.insert(it.key(), it.value());
    return css;
}

int JsSkinElementAbstractRectangle::borderWidth() const
{
    return static_cast<const SkinElementAbstractRectangle *>(element.data())->borderWidth;
}

JsCssMap JsSkinElementAbstractRectangle::rectangleCss() const
{
    return {};
}

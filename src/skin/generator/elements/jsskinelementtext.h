#pragma once
// Texts; an automatically sized text takes the size of its content.

#include "jsskinelementrectangle.h"

class JsSkinElementText : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    JsCssMap positionCss() const override;
    QString widthCss() const override;
    QString heightCss() const override;
};

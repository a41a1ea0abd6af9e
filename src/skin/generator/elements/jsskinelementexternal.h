#pragma once
// External pictures and pages.

#include "jsskinelementrectangle.h"

class JsSkinElementExternal : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    JsCssMap positionCss() const override;
};

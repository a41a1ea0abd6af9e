#pragma once
// Web maps and floor plans.

#include "jsskinelementrectangle.h"

class JsSkinElementMap : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    JsCssMap positionCss() const override;
};

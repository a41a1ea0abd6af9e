#pragma once
// Scroll areas: their children live in the inner node <code name>__content.

#include "jsskinelementabstractrectangle.h"

class JsSkinElementScrollarea : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;
    JsCssMap positionCss() const override;
};

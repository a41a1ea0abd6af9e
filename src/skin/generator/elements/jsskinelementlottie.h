#pragma once
// Lottie animations.

#include "jsskinelementresizable.h"

class JsSkinElementLottie : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    JsCssMap positionCss() const override;
};

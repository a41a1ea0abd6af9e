#pragma once
// Seek bars of videos and sounds; they draw their own box.

#include "jsskinelementrectangle.h"

class JsSkinElementSeekbar : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    JsCssMap positionCss() const override;
};

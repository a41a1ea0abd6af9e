#pragma once
// Boxes with a border and a background: the base of every rectangle kind.

#include "jsskinelementresizable.h"

class JsSkinElementAbstractRectangle : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    JsCssMap positionCss() const override;
    int borderWidth() const override;
    // The border and background properties of the box.
    virtual JsCssMap rectangleCss() const;
};

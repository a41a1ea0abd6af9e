#pragma once
// Boxes with a border and a background: the base of every rectangle kind.

#include "jsskinelementresizable.h"

class SkinElementAbstractRectangle;

class JsSkinElementAbstractRectangle : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    JsCssMap positionCss() const override;
    int borderWidth() const override;
    // The border and background properties of the box.
    virtual JsCssMap rectangleCss() const;
    // The element as a box; null for an element of another class.
    const SkinElementAbstractRectangle *skinRectangle() const;
};

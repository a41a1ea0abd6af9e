#pragma once
// What every bordered panel of a VR skin shares: its rectangle in the element's
// own coordinates.

#include "vrskinelementresizable.h"

class VrSkinElementAbstractRectangle : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    QRect elementRect() const override;
};

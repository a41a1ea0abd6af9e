#include "vrskinelementabstractrectangle.h"

#include <algorithm>
#include <cmath>

QRect VrSkinElementAbstractRectangle::elementRect() const
{
    return VrSkinElementResizable::elementRect();
}

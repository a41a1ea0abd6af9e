#pragma once
// Vector images.

#include "jsskinelementresizable.h"

class JsSkinElementSvg : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};

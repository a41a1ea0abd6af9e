#pragma once
// Code elements: custom script and style.

#include "jsskinelementresizable.h"

class JsSkinElementCode : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};

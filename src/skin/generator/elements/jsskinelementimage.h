#pragma once
// Image elements: one picture, shown through an inner img node.

#include "jsskinelementresizable.h"

class JsSkinElementImage : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};

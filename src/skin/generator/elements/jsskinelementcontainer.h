#pragma once
// Containers: group their children.

#include "jsskinelementresizable.h"

class JsSkinElementContainer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};

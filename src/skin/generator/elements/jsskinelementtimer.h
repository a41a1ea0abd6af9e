#pragma once
// Timers: elements that are active for a time.

#include "jsskinelementresizable.h"

class JsSkinElementTimer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};

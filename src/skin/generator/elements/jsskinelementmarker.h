#pragma once
// Node markers on maps and floor plans.

#include "jsskinelement.h"

class JsSkinElementMarker : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
};

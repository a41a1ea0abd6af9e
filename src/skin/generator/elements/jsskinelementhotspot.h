#pragma once
// Hotspot templates: the look of the tour's point hotspots.

#include "jsskinelement.h"

class JsSkinElementHotspot : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
};

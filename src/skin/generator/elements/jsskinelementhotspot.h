#pragma once
// Hotspot templates: the look of the tour's point hotspots. The template
// root stands for the node that its hotspot links to.

#include "jsskinelement.h"

class JsSkinElementHotspot : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
    QStringList elementNodeIdCode() const override;
};

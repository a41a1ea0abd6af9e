#pragma once
// The hotspot template of a VR skin: the root of a hotspot's class, which knows
// its node from the hotspot's link.

#include "vrskinelementresizable.h"

class VrSkinElementHotspot : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    QStringList creationCode() const override;
    QStringList elementNodeIdCode() const override;
};

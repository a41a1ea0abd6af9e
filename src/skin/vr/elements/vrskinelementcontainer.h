#pragma once
// The container of a VR skin: a group without a look of its own.

#include "vrskinelementresizable.h"

class VrSkinElementContainer : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    QStringList creationCode() const override;
};

#pragma once
// A seek bar has no VR form: it contributes no line at all.

#include "vrskinelementresizable.h"

class VrSkinElementSeekbar : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;

    bool hasObject() const override { return false; }
    QStringList creationCode() const override { return {}; }
    QStringList elementProperties() const override { return {}; }
    void eventHandlerCode() override {}
    void activeChangeCode() override {}
};

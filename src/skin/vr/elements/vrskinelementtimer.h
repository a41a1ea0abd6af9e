#pragma once
// The timer of a VR skin: a group whose active state is computed from the skin's
// clock.

#include "vrskinelementresizable.h"

class SkinElementTimer;

class VrSkinElementTimer : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    QStringList creationCode() const override;
    QStringList isActiveCode() const override;
    QStringList configLoadedCode() const override;
    void activeChangeCode() override {}
    SkinElementTimer *timer() const;
};

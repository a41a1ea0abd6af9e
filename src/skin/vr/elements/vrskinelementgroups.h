#pragma once
// The VR kinds that are groups without a look of their own: the container,
// the hotspot template (the root of a hotspot's class, which knows its
// node from the hotspot's link), the timer (an active state computed from
// the skin's clock) and the node marker (two clones of skin elements that
// swap when its node becomes the current one).

#include "vrskinelementresizable.h"

class SkinElementMarker;
class SkinElementTimer;

class VrSkinElementContainer : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    QStringList creationCode() const override;
};

class VrSkinElementHotspot : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    QStringList creationCode() const override;
    QStringList elementNodeIdCode() const override;
};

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

class VrSkinElementMarker : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    QStringList creationCode() const override;
    void eventHandlerCode() override;
    QStringList isActiveCode() const override;
    QStringList lateInitCode() const override;
    QStringList elementNodeIdCode() const override;
    void activeChangeCode() override {}
    SkinElementMarker *marker() const;

private:
    // The lines of one clone ("normal" or "active"); null when none.
    QStringList cloneCode(const SkinElementSPtr &clone, bool active) const;
};

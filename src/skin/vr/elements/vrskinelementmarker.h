#pragma once
// The node marker of a VR skin: two clones of skin elements that swap when its
// node becomes the current one.

#include "vrskinelementresizable.h"

class SkinElementMarker;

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

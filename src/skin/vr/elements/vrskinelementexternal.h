#pragma once
// The external picture of a VR skin: a second mesh on the rectangle, loaded from
// an address.

#include "vrskinelementrectangle.h"
#include "vrskinelementresizable.h"

class SkinElementExternal;

class VrSkinElementExternal : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;

    QStringList creationCode() const override;
    void eventHandlerCode() override;
    // The geometry of `img` for currentWidth by currentHeight pixels.
    QStringList imageGeometryCode() const;
    // The fit of the loaded picture into the element (the position update).
    QStringList fitCode() const;
    SkinElementExternal *external() const;
};

#pragma once
// The button of a VR skin: one material per pointer state, swapped by its handlers.

#include "vrskinelementimage.h"
#include "vrskinelementresizable.h"

class FhPanoramaNode;

class VrSkinElementButton : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList creationCode() const override;
    void eventHandlerCode() override;
};

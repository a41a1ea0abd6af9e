#pragma once
// The SVG element of a VR skin: its drawings rendered at twice the element's size.

#include "vrskinelementimage.h"
#include "vrskinelementresizable.h"

#include <QByteArray>

class FhPanoramaNode;

class VrSkinElementSvg : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList objectCode() const override;
    QStringList creationCode() const override;
    void eventHandlerCode() override;
    // Twice the element's size, rounded half away from zero.
    QSize renderSize() const;
    // The PNG of one of the element's drawings at the render size.
    QByteArray renderedPng(const QByteArray &svg) const;
};

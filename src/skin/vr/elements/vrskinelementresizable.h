#pragma once
// The emitter of VR elements with a size: places and scales the object and
// stores its size, then runs the base creation code. Also the fallback of
// the sized kinds that have no VR look of their own (an empty group).

#include "vrskinelement.h"

#include <QPointF>

class VrSkinElementResizable : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;

    QStringList creationCode() const override;

    // The shift that keeps the element's scaling centre in place, in scene
    // units (three.js scales about the middle).
    QPointF scaleOffset() const;
    // The geometry lines of an image-like element's plane into `geometry`.
    QStringList imagePlaneCode() const;
    // A plane of `width` by `height` scene units with rounded corners
    // (top-left, top-right, bottom-right, bottom-left radii in scene units)
    // into `geometry`.
    QStringList roundedPlaneCode(double width, double height, double tl, double tr, double br, double bl) const;
};

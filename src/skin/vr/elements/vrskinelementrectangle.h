#pragma once
// The rectangle of a VR skin: a plane in the background colour, or a bare
// group, with a border mesh around it; the text element and the external
// picture build on it.
//
// The border lies outside the element's size; the plane's corners are
// rounded so that the border's inner edge follows them.

#include "vrskinelementabstractrectangle.h"

class SkinElementRectangle;

class VrSkinElementRectangle : public VrSkinElementAbstractRectangle
{
public:
    using VrSkinElementAbstractRectangle::VrSkinElementAbstractRectangle;

    // The plane or group, the border and the colour and opacity lines; the
    // sized elements' lines follow them.
    QStringList objectCode() const override;
    // userData alphas, the opacity function and the colour setters.
    QStringList colorOpacityCode() const;
    // The border mesh of `object`: widths top, right, bottom, left and the
    // outer corner radii top-left, top-right, bottom-right, bottom-left, in
    // scene units; the script's `width` and `height` hold the size.
    QStringList borderCode(const QString &object, double t, double r, double b, double l, bool rounded, double r0, double r1, double r2,
                           double r3) const;

    // The corner radii in pixels: top-left, top-right, bottom-right, bottom-left.
    QList<int> cornerRadii() const;
    bool isText() const;
    SkinElementRectangle *rectangle() const;
};

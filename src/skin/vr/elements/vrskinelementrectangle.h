#pragma once
// Bordered panels of a VR skin: the rectangle (a plane in the background
// colour, or a bare group, with a border mesh around it), the text element
// (the same plane, painted from a 2D canvas at run time) and the external
// picture (a second mesh on the rectangle, loaded from an address).
//
// The border lies outside the element's size; the plane's corners are
// rounded so that the border's inner edge follows them.

#include "vrskinelementresizable.h"

class SkinElementExternal;
class SkinElementRectangle;
class SkinElementText;

class VrSkinElementAbstractRectangle : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    QRect elementRect() const override;
};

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

class VrSkinElementText : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;

    QStringList creationCode() const override;
    int radiusPadding() const override;

    // The insets of the canvas, in pixels.
    struct Insets {
        int cp = 0, pt = 0, pr = 0, pb = 0, pl = 0;
        int total0() const { return pt + pb + 2 * cp + 3; }
        int wrapPad() const { return 2 * cp + pl + pr; }
        int sidePad() const { return pl + pr; }
        int vertPad() const { return pt + pb; }
        int leftX() const { return cp + pl; }
        int rightX() const { return cp + pr; }
        int topY() const { return cp + pt + 3; }
        int midPad() const { return cp + pb; }
    };
    Insets insets() const;
    QStringList wrapTextCode() const;
    QStringList paintCode() const;
    QStringList renderCode() const;
    QStringList bindingCode() const;
    SkinElementText *text() const;

    static constexpr int ScrollbarWidth = 25;
};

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

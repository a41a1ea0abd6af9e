#pragma once
// The text element of a VR skin: a rectangle's plane, painted from a 2D canvas
// at run time.

#include "vrskinelementrectangle.h"
#include "vrskinelementresizable.h"

class SkinElementText;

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

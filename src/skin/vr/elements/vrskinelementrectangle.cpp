/*
 * Emits a rectangle as a coloured mesh, or as an empty group when it has no background, then its
 * border as a child mesh, then the functions that change opacity and colours later. Pixels are
 * divided by 100 to give scene units, and the border lies outside the width by height area. The
 * order counts: el must exist before the border and the functions are attached to it, and the
 * border lines read the script variables width and height. A text element shares this code but has
 * a mesh in any case, with no colour set.
 */
#include "vrskinelementrectangle.h"

#include "jsformat.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "vrskinbase.h"
#include "vrskingeometry.h"

#include <algorithm>
#include <cmath>

// Null for an element that is not a rectangle. The callers then fall back to radii of 0, full
// alpha and a black border.
SkinElementRectangle *VrSkinElementRectangle::rectangle() const
{
    return dynamic_cast<SkinElementRectangle *>(element.data());
}

bool VrSkinElementRectangle::isText() const
{
    return dynamic_cast<const SkinElementText *>(element.data()) != nullptr;
}

// Radii in pixels, clockwise from the top left corner. Among the split values a missing or
// negative one counts as 0; the common radius is passed on as it is.
QList<int> VrSkinElementRectangle::cornerRadii() const
{
    const SkinElementRectangle *r = rectangle();
    if (!r)
        return {0, 0, 0, 0};
    if (!r->splitBorderRadius)
        return {r->borderRadius, r->borderRadius, r->borderRadius, r->borderRadius};
    QList<int> radii;
    for (int i = 0; i < 4; ++i)
        radii << std::max(0, r->borderRadiusSplitValues.value(i));
    return radii;
}

QStringList VrSkinElementRectangle::objectCode() const
{
    const SkinElementRectangle *r = rectangle();
    const SkinElement *e = element.data();
    const QString id = vrQuoted(e->id);
    const double w = e->pixelWidth();
    const double h = e->pixelHeight();
    const bool text = isText();
    const bool background = r && r->backgroundEnabled;
    const double t = e->borderTop() / 100.0, rt = e->borderRight() / 100.0, b = e->borderBottom() / 100.0, l = e->borderLeft() / 100.0;
    const QList<int> radii = cornerRadii();
    // Half the shorter side in scene units, the largest radius at which two corners do not
    // overlap: 0.5 for 300 by 100 pixels.
    const double m = std::min(w / 200, h / 200);
    const bool rounded = hasRoundedCorners(*e);
    QStringList lines;
    // A group has no material, so colorOpacityCode must write its material lines under the same
    // condition.
    if (!background && !text) {
        lines << QStringLiteral("el = new THREE.Group();");
    } else {
        if (rounded) {
            // The mean of the two borders that meet at each corner.
            const double d[4] = {(t + l) / 2, (t + rt) / 2, (b + rt) / 2, (l + b) / 2};
            // The radii belong to the outer edge of the border, so the fill inside it needs
            // smaller ones. With a radius of 20 pixels and borders of 4 and 8 meeting at the
            // corner, the fill gets 0.20 - 0.06 = 0.14. A border thicker than the radius gives 0,
            // a square corner.
            double fill[4];
            for (int i = 0; i < 4; ++i)
                fill[i] = std::min(std::max(radii.at(i) / 100.0 - d[i], 0.0), m - d[i]);
            lines << roundedPlaneCode(w / 100, h / 100, fill[0], fill[1], fill[2], fill[3]);
        } else {
            lines << QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + jsNumber(w / 100) + QStringLiteral(", ") + jsNumber(h / 100)
                    + QStringLiteral(", 5, 5 );")
                  << QStringLiteral("geometry.name = '") + id + QStringLiteral("_geometry';");
        }
        // The name carries no alpha; that part of the colour goes into
        // userData.backgroundColorAlpha through colorOpacityCode.
        const QString colour = text || !r ? QString()
                                          : QStringLiteral(" color: new THREE.Color('") + r->backgroundColor.name(QColor::HexRgb)
                + QStringLiteral("').convertSRGBToLinear(), ");
        lines << QStringLiteral("material = new THREE.MeshBasicMaterial( {") + colour
                + QStringLiteral("side : THREE.DoubleSide, transparent : true } ); ")
              << QStringLiteral("material.name = '") + id + QStringLiteral("_material';")
              << QStringLiteral("el = new THREE.Mesh( geometry, material );");
    }
    if (hasBorder(*e)) {
        // These are script variables that the lines of borderCode use by name, here 3 and 1 for
        // 300 by 100 pixels.
        lines << QStringLiteral("width = ") + jsNumber(w / 100) + QStringLiteral(";") << QStringLiteral("height = ") + jsNumber(h / 100) + QStringLiteral(";");
        // The border gets the full outer radii, limited to half the shorter side, and not the
        // reduced ones of the fill.
        lines << borderCode(QStringLiteral("el"), t, rt, b, l, rounded, std::min(m, radii.at(0) / 100.0), std::min(m, radii.at(1) / 100.0),
                            std::min(m, radii.at(2) / 100.0), std::min(m, radii.at(3) / 100.0));
    }
    lines << colorOpacityCode();
    return lines;
}

QStringList VrSkinElementRectangle::colorOpacityCode() const
{
    const SkinElementRectangle *r = rectangle();
    const SkinElement *e = element.data();
    const QString s = QStringLiteral("me._") + elementId();
    const bool text = isText();
    const bool background = r && r->backgroundEnabled;
    const bool border = hasBorder(*e);
    QStringList lines;
    // The alphas are kept apart from the element's opacity so that each can change alone: opacity
    // 0.5 with a background alpha of 0.8 gives a material opacity of 0.4.
    lines << QStringLiteral("el.userData.backgroundColorAlpha = ") + jsNumber(r ? r->backgroundColor.alphaF() : 1.0) + QStringLiteral(";")
          << QStringLiteral("el.userData.borderColorAlpha = ") + jsNumber(r ? r->borderColor.alphaF() : 1.0) + QStringLiteral(";")
          << QStringLiteral("el.userData.setOpacityInternal = function(v) {");
    // Text is tested first, so a text with a background takes the opacity as it is, without the
    // background alpha.
    if (text) {
        lines << QStringLiteral("\t%1.material.opacity = v;").arg(s) << QStringLiteral("\tif (%1.userData.hasScrollbar) {").arg(s)
              << QStringLiteral("\t\t%1.userData.scrollbar.material.opacity = v;").arg(s)
              << QStringLiteral("\t\t%1.userData.scrollbarBg.material.opacity = v;").arg(s) << QStringLiteral("\t}");
    } else if (background) {
        lines << QStringLiteral("\t%1.material.opacity = v * %1.userData.backgroundColorAlpha;").arg(s);
    }
    if (border)
        lines << QStringLiteral("\t%1.userData.border.material.opacity = v * %1.userData.borderColorAlpha;").arg(s);
    // An object at opacity 0 is hidden, and its children with it. A higher opacity shows it again
    // only if userData.visible allows it, so fading in does not undo a deliberate hiding.
    lines << QStringLiteral("\tif (%1.userData.fhSubElement) {").arg(s) << QStringLiteral("\t\t%1.userData.fhSubElement.material.opacity = v").arg(s)
          << QStringLiteral("\t\t%1.userData.fhSubElement.visible = (v>0 && %1.userData.visible);").arg(s) << QStringLiteral("\t}")
          << QStringLiteral("\t%1.visible = (v>0 && %1.userData.visible);").arg(s) << QStringLiteral("}");
    // A new alpha does not reach the material by itself; setting the current opacity again
    // multiplies it in.
    if (background || text) {
        lines << QStringLiteral("el.userData.setBackgroundColor = function(v) {") << QStringLiteral("\t%1.material.color = v;").arg(s)
              << QStringLiteral("}") << QStringLiteral("el.userData.setBackgroundColorAlpha = function(v) {")
              << QStringLiteral("\t%1.userData.backgroundColorAlpha = v;").arg(s)
              << QStringLiteral("\t%1.userData.setOpacity(%1.userData.opacity);").arg(s) << QStringLiteral("}");
    }
    // Written only with a border, because userData.border does not exist otherwise.
    if (border) {
        lines << QStringLiteral("el.userData.setBorderColor = function(v) {") << QStringLiteral("\t%1.userData.border.material.color = v;").arg(s)
              << QStringLiteral("}") << QStringLiteral("el.userData.setBorderColorAlpha = function(v) {")
              << QStringLiteral("\t%1.userData.borderColorAlpha = v;").arg(s)
              << QStringLiteral("\t%1.userData.setOpacity(%1.userData.opacity);").arg(s) << QStringLiteral("}");
    }
    return lines;
}

// Draws the outer edge as a shape and cuts the inner rectangle out as a hole, so that the ring
// left over is the border. The widths t, r, b, l and the outer radii r0 to r3, clockwise from the
// top left, are in scene units. The emitted lines need width and height to be set in the script
// beforehand.
QStringList VrSkinElementRectangle::borderCode(const QString &o, double t, double r, double b, double l, bool rounded, double r0, double r1,
                                               double r2, double r3) const
{
    const SkinElementRectangle *rect = rectangle();
    const QString id = vrQuoted(element->id);
    const QString T = jsNumber(t), R = jsNumber(r), B = jsNumber(b), L = jsNumber(l);
    // The four outer edges as script expressions. With a width of 3 and a left border of 0.05, the
    // left edge lies at -1.5 - 0.05 = -1.55.
    const QString wl = QStringLiteral("(-width / 2.0) - ") + L;
    const QString wr = QStringLiteral("(width / 2.0) + ") + R;
    const QString ht = QStringLiteral("(height / 2.0) + ") + T;
    const QString hb = QStringLiteral("(-height / 2.0) - ") + B;
    QStringList lines{QStringLiteral("borderShape = new THREE.Shape();")};
    // Starts r0 to the right of the top left corner and runs clockwise, so that corner is drawn
    // last.
    lines << QStringLiteral("borderShape.moveTo(%1 + %2, %3);").arg(wl, jsNumber(r0), ht)
          << QStringLiteral("borderShape.lineTo(%1 - %2, %3);").arg(wr, jsNumber(r1), ht);
    // The corner itself is the control point of the curve. At radius 0 the line before has already
    // reached the corner and no curve is needed; the other corners work alike.
    if (r1 > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1, %2 - %3);").arg(wr, ht, jsNumber(r1));
    lines << QStringLiteral("borderShape.lineTo(%1, %2 + %3);").arg(wr, hb, jsNumber(r2));
    if (r2 > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1 - %3, %2);").arg(wr, hb, jsNumber(r2));
    lines << QStringLiteral("borderShape.lineTo(%1 + %2, %3);").arg(wl, jsNumber(r3), hb);
    if (r3 > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1, %2 + %3);").arg(wl, hb, jsNumber(r3));
    // With r0 at 0 this point equals the starting point, so the outline is closed without a curve.
    lines << QStringLiteral("borderShape.lineTo(%1, %2 - %3);").arg(wl, ht, jsNumber(r0));
    if (r0 > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1 + %3, %2);").arg(wl, ht, jsNumber(r0));
    lines << QStringLiteral("innerShape = new THREE.Path();");
    // The hole's radii shrink by the mean of the adjoining borders, as for the fill in objectCode:
    // 0.20 with borders of 0.04 and 0.08 leaves 0.14 in both places.
    if (rounded) {
        lines << roundedRectPathCode(QStringLiteral("innerShape"), r0 - (t + l) / 2, r1 - (t + r) / 2, r2 - (r + b) / 2, r3 - (b + l) / 2);
    } else {
        lines << QStringLiteral("innerShape.moveTo((-width / 2.0), (height / 2.0));") << QStringLiteral("innerShape.lineTo((width / 2.0), (height / 2.0));")
              << QStringLiteral("innerShape.lineTo((width / 2.0), (-height / 2.0));")
              << QStringLiteral("innerShape.lineTo((-width / 2.0), (-height / 2.0));");
    }
    // The hole must be in the shape before the geometry is made, since ShapeGeometry triangulates
    // the shape on construction. The mesh is kept in userData.border, where the functions from
    // colorOpacityCode look for it, and added as a child so that it moves with the element.
    lines << QStringLiteral("borderShape.holes.push(innerShape);") << QStringLiteral("borderGeometry = new THREE.ShapeGeometry(borderShape);")
          << QStringLiteral("borderGeometry.name = '") + id + QStringLiteral("_borderGeometry';")
          << QStringLiteral("borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('")
                 + (rect ? rect->borderColor : QColor(Qt::black)).name(QColor::HexRgb)
                 + QStringLiteral("').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );")
          << QStringLiteral("borderMaterial.name = '") + id + QStringLiteral("_borderMaterial';")
          << o + QStringLiteral(".userData.border = new THREE.Mesh( borderGeometry, borderMaterial );")
          << o + QStringLiteral(".userData.border.name = '") + id + QStringLiteral("_borderMesh';")
          << o + QStringLiteral(".add(") + o + QStringLiteral(".userData.border);");
    return lines;
}

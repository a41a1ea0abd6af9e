/*
 * Emits three.js script lines for the outlines of rectangles with rounded corners, and answers
 * whether an element has borders or rounded corners at all. The path code writes into whatever
 * shape or path variable it is given; the shape code uses it for a filled geometry. The lines rely
 * on the script variables width and height and contain only the radii as fixed numbers.
 */
#include "vrskingeometry.h"

#include "jsformat.h"
#include "skinelementrectangle.h"
#include "vrskinbase.h"

QStringList roundedRectPathCode(const QString &s, double tl, double tr, double br, double bl)
{
    QStringList lines;
    // The start lies behind the top-left corner, so that this corner can close the outline at the
    // end. With width 4, height 2 and a radius of 0.5 the path starts at (-1.5, 1).
    lines << s + QStringLiteral(".moveTo((-width / 2.0) + ") + jsNumber(tl) + QStringLiteral(", (height / 2.0));");
    lines << s + QStringLiteral(".lineTo((width / 2.0) - ") + jsNumber(tr) + QStringLiteral(", (height / 2.0));");
    // Each curve uses the sharp corner as its control point and ends one radius further along the
    // next side. With radius 0 the line before it already reaches the corner, so no curve is
    // needed.
    if (tr > 0)
        lines << s + QStringLiteral(".quadraticCurveTo((width / 2.0), (height / 2.0), (width / 2.0), (height / 2.0) - ") + jsNumber(tr)
                + QStringLiteral(");");
    lines << s + QStringLiteral(".lineTo((width / 2.0), (-height / 2.0) + ") + jsNumber(br) + QStringLiteral(");");
    if (br > 0)
        lines << s + QStringLiteral(".quadraticCurveTo((width / 2.0), (-height / 2.0), (width / 2.0) - ") + jsNumber(br)
                + QStringLiteral(", (-height / 2.0));");
    lines << s + QStringLiteral(".lineTo((-width / 2.0) + ") + jsNumber(bl) + QStringLiteral(", (-height / 2.0));");
    if (bl > 0)
        lines << s + QStringLiteral(".quadraticCurveTo((-width / 2.0), (-height / 2.0), (-width / 2.0), (-height / 2.0) + ") + jsNumber(bl)
                + QStringLiteral(");");
    lines << s + QStringLiteral(".lineTo((-width / 2.0), (height / 2.0) - ") + jsNumber(tl) + QStringLiteral(");");
    if (tl > 0)
        lines << s + QStringLiteral(".quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + ") + jsNumber(tl)
                + QStringLiteral(", (height / 2.0));");
    return lines;
}

QStringList roundedRectShapeCode(const QString &id, double tl, double tr, double br, double bl)
{
    QStringList lines{QStringLiteral("roundedRectShape = new THREE.Shape();")};
    lines << roundedRectPathCode(QStringLiteral("roundedRectShape"), tl, tr, br, bl);
    // ShapeGeometry takes the x and y of a vertex as its texture coordinates, which would run
    // outside 0 to 1. The loop shifts and divides them by the bounding box: in a shape from -2 to
    // 2, x = 1 gives (1 + 2) / 4 = 0.75.
    lines << QStringLiteral("geometry = new THREE.ShapeGeometry(roundedRectShape);")
          << QStringLiteral("geometry.name = '") + vrQuoted(id) + QStringLiteral("_geometry';")
          << QStringLiteral("geometry.computeBoundingBox();") << QStringLiteral("var min = geometry.boundingBox.min;")
          << QStringLiteral("var max = geometry.boundingBox.max;")
          << QStringLiteral("var offset = new THREE.Vector2(0 - min.x, 0 - min.y);")
          << QStringLiteral("var range = new THREE.Vector2(max.x - min.x, max.y - min.y);")
          << QStringLiteral("var vertexPositions = geometry.getAttribute('position');")
          << QStringLiteral("var vertexUVs = geometry.getAttribute('uv');")
          << QStringLiteral("for (var i = 0; i < vertexPositions.count; i++) {") << QStringLiteral("\tvar v1 = vertexPositions.getX(i);")
          << QStringLiteral("\tvar\tv2 = vertexPositions.getY(i);") << QStringLiteral("\tvertexUVs.setX(i, (v1 + offset.x) / range.x);")
          << QStringLiteral("\tvertexUVs.setY(i, (v2 + offset.y) / range.y);") << QStringLiteral("}")
          << QStringLiteral("geometry.uvsNeedUpdate = true;");
    return lines;
}

bool hasBorder(const SkinElement &element)
{
    return element.borderTop() > 0 || element.borderRight() > 0 || element.borderBottom() > 0 || element.borderLeft() > 0;
}

bool hasRoundedCorners(const SkinElement &element)
{
    // Only rectangles and types derived from them carry radii; any other element counts as sharp.
    const auto *r = dynamic_cast<const SkinElementRectangle *>(&element);
    if (!r)
        return false;
    // The single radius counts only while the corners are not split, so a value left in the unused
    // setting has no effect.
    if (!r->splitBorderRadius)
        return r->borderRadius > 0;
    for (int v : r->borderRadiusSplitValues) {
        if (v > 0)
            return true;
    }
    return false;
}

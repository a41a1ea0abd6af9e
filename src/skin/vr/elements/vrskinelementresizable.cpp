/*
 * Turns a sized skin element into script lines that build, place and scale its three.js object.
 * creationCode starts from the virtual objectCode, so a derived class supplies the object and
 * inherits the placement, while imagePlaneCode and roundedPlaneCode supply geometry lines for such
 * objects. Pixel sizes become scene units at 100 pixels to the unit.
 */
#include "vrskinelementresizable.h"

#include "jsformat.h"
#include "skinelementresizable.h"
#include "vrskinbase.h"
#include "vrskingeometry.h"

static QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

// Half the size lost to scaling, signed by the centre's column (center % 3) and row (center / 3).
// For 200 by 100 pixels at scale 0.5 and center 0 the result is (-0.5, 0.25), which keeps the left
// and top edges in place. Rows count downwards while scene y grows upwards, hence the opposite
// signs.
QPointF VrSkinElementResizable::scaleOffset() const
{
    const SkinElement *e = element.data();
    const float w = e->pixelWidth();
    const float h = e->pixelHeight();
    const double dx = double(w - w * e->scaleX) * 0.5 / 100;
    const double dy = double(h - h * e->scaleY) * 0.5 / 100;
    const int cx = e->center % 3;
    const int cy = e->center / 3;
    const double x = cx == 0 ? -dx : (cx == 1 ? 0.0 : dx);
    const double y = cy == 0 ? dy : (cy == 1 ? 0.0 : -dy);
    return {x, y};
}

QStringList VrSkinElementResizable::creationCode() const
{
    const SkinElement *e = element.data();
    const VrSceneRect r = sceneRect();
    const QPointF off = scaleOffset();
    QStringList lines = objectCode();
    // objectCode has to leave the new object in `el`, which all these lines work on.
    lines << QStringLiteral("el.translateX(") + jsNumber(r.x + off.x()) + QStringLiteral(");")
          << QStringLiteral("el.translateY(") + jsNumber(r.y + off.y()) + QStringLiteral(");")
          << QStringLiteral("el.scale.set(") + fixed2(e->scaleX) + QStringLiteral(", ") + fixed2(e->scaleY) + QStringLiteral(", 1.0);")
          << QStringLiteral("el.userData.width = ") + jsNumber(e->pixelWidth()) + QStringLiteral(";")
          << QStringLiteral("el.userData.height = ") + jsNumber(e->pixelHeight()) + QStringLiteral(";")
          << QStringLiteral("el.userData.scale = {x: ") + fixed2(e->scaleX) + QStringLiteral(", y: ") + fixed2(e->scaleY)
                 + QStringLiteral(", z: 1.0};")
          << QStringLiteral("el.userData.curScaleOffX = ") + jsNumber(off.x()) + QStringLiteral(";")
          << QStringLiteral("el.userData.curScaleOffY = ") + jsNumber(off.y()) + QStringLiteral(";");
    lines << baseCreationCode();
    return lines;
}

QStringList VrSkinElementResizable::roundedPlaneCode(double width, double height, double tl, double tr, double br, double bl) const
{
    QStringList lines{QStringLiteral("width = ") + jsNumber(float(width)) + QStringLiteral(";"),
                      QStringLiteral("height = ") + jsNumber(float(height)) + QStringLiteral(";")};
    lines << roundedRectShapeCode(element->id, float(tl), float(tr), float(br), float(bl));
    return lines;
}

QStringList VrSkinElementResizable::imagePlaneCode() const
{
    const VrSceneRect r = sceneRect();
    // An element of another type fails the cast and gets the plain plane below.
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    if (e) {
        const QList<int> &split = e->imageBorderRadiusSplitValues;
        bool rounded = false;
        if (e->splitImageBorderRadius) {
            for (int v : split)
                rounded = rounded || v > 0;
        } else {
            rounded = e->imageBorderRadius > 0;
        }
        if (rounded) {
            const auto radius = [&](int i) {
                // value(i) yields 0 for a corner missing from the list; a radius of 20 pixels
                // becomes 0.2.
                return (e->splitImageBorderRadius ? split.value(i) : e->imageBorderRadius) / 100.0;
            };
            return roundedPlaneCode(r.width, r.height, radius(0), radius(1), radius(2), radius(3));
        }
    }
    return {QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + jsNumber(r.width) + QStringLiteral(", ") + jsNumber(r.height)
                + QStringLiteral(", 5, 5 );"),
            QStringLiteral("geometry.name = '") + vrQuoted(element->id) + QStringLiteral("_geometry';")};
}

/*
 * Writes the JavaScript for a picture that is loaded from an address and shown on a flat mesh
 * inside its element. creationCode starts the load and makes the mesh in the element's full size,
 * because the picture's natural size is known only once it has arrived. fitCode, which
 * eventHandlerCode adds as size-changed code, replaces the geometry according to that natural
 * size, the scaling mode and the alignment. Both use imageGeometryCode, whose lines expect
 * currentWidth, currentHeight and img to be set by the script around them.
 */
#include "vrskinelementexternal.h"

#include "javascriptskinbase.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "vrskinbase.h"
#include "vrskinelementrectangle.h"
#include "vrskingeometry.h"

#include <algorithm>
#include <cmath>

SkinElementExternal *VrSkinElementExternal::external() const
{
    return static_cast<SkinElementExternal *>(element.data());
}

QStringList VrSkinElementExternal::imageGeometryCode() const
{
    const SkinElementExternal *e = external();
    // value(i) gives 0 for a missing entry, so a split list that is too short leaves the remaining
    // corners square.
    QList<int> radii;
    for (int i = 0; i < 4; ++i)
        radii << (e->splitImageBorderRadius ? e->imageBorderRadiusSplitValues.value(i) : e->imageBorderRadius);
    bool rounded = false;
    for (int r : radii)
        rounded = rounded || r > 0;
    QStringList lines;
    // The rounded shape is built only if some corner has a radius above 0. Radii go from pixels to
    // scene units, so 20 becomes 0.2.
    if (rounded) {
        lines << QStringLiteral("width = currentWidth / 100.0;") << QStringLiteral("height = currentHeight / 100.0;")
              << roundedRectShapeCode(e->id, radii.at(0) / 100.0, radii.at(1) / 100.0, radii.at(2) / 100.0, radii.at(3) / 100.0)
              << QStringLiteral("img.geometry = geometry;");
    } else {
        lines << QStringLiteral("img.geometry = new THREE.PlaneBufferGeometry(currentWidth / 100.0, currentHeight / 100.0, 5, 5 );");
    }
    lines << QStringLiteral("img.geometry.name = '") + vrQuoted(e->id) + QStringLiteral("_imgGeometry';");
    return lines;
}

QStringList VrSkinElementExternal::creationCode() const
{
    const SkinElementExternal *e = external();
    const QString s = QStringLiteral("me._") + elementId();
    const QString id = vrQuoted(e->id);
    const QString w = jsNumber(e->pixelWidth());
    const QString h = jsNumber(e->pixelHeight());
    QStringList lines = VrSkinElementResizable::creationCode();
    // img is a plain object here that just receives the geometry, as there is no mesh yet. In the
    // load callback the order counts: the new material must be on the mesh first, since fitting
    // reads the picture's size from it, and the opacity comes last because a new material starts
    // out fully opaque.
    lines << QStringLiteral("currentWidth = ") + w + QStringLiteral(";") << QStringLiteral("currentHeight = ") + h + QStringLiteral(";")
          << QStringLiteral("var img = {};") << imageGeometryCode() << QStringLiteral("loader = new THREE.TextureLoader();")
          << QStringLiteral("el.userData.fhSetUrl = function(extUrl) {") << QStringLiteral("\tloader.load(extUrl,")
          << QStringLiteral("\t\tfunction (texture) {")
          << QStringLiteral("\t\tvar loadedMaterial = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, transparent: true} );")
          << QStringLiteral("\t\tloadedMaterial.name = '") + id + QStringLiteral("_subElementMaterial';")
          << QStringLiteral("\t\t%1.userData.fhSubElement.material = loadedMaterial;").arg(s)
          << QStringLiteral("\t\t%1.userData.fhUpdatePosition();").arg(s) << QStringLiteral("\t\t%1.userData.fhText = extUrl;").arg(s)
          << QStringLiteral("\t\t%1.userData.setOpacity(%1.userData.opacity);").arg(s) << QStringLiteral("\t});") << QStringLiteral("};");

    // The address is user text inside a double-quoted string: escaped.
    JsPlaceholderExpression expression(jsLiteralText(e->url));
    // The expression is set between double quotes below, so it must not be built for single ones.
    expression.singleQuoted = false;
    if (scope) {
        scope->elementPlaceholderCode(e, expression);
        scope->nodePlaceholderCode(expression);
    }
    // An address with a colon or a leading slash is used as it stands, while pics/a.png gets
    // basePath in front. The stored address is tested, not the values its placeholders take at run
    // time.
    const bool absolute = e->url.contains(QLatin1Char(':')) || e->url.startsWith(QLatin1Char('/'));
    const QString address = (absolute ? QString() : QStringLiteral("basePath + ")) + QLatin1Char('"') + expression.expression + QLatin1Char('"');
    // A changed placeholder value loads the picture of the new address.
    lines << placeholderListeners(expression, s + QStringLiteral(".userData.fhSetUrl(") + address + QStringLiteral(");"));
    // Loading is asynchronous, so the mesh made here is in place when the callback looks for
    // fhSubElement. Until then it shows a plain white material.
    lines << QStringLiteral("var extUrl=") + address + QStringLiteral(";") << QStringLiteral("el.userData.fhSetUrl(extUrl);")
          << QStringLiteral("material = new THREE.MeshBasicMaterial( {color: 0xffffff, side: THREE.DoubleSide, transparent: true } );")
          << QStringLiteral("material.name = '") + id + QStringLiteral("_subElementMaterial';")
          << QStringLiteral("el.userData.fhSubElement = new THREE.Mesh( img.geometry, material );")
          << QStringLiteral("el.userData.fhSubElement.name = '") + id + QStringLiteral("_subElement';")
          << QStringLiteral("el.add(el.userData.fhSubElement);") << QStringLiteral("el.userData.clientWidth = ") + w + QStringLiteral(";")
          << QStringLiteral("el.userData.clientHeight = ") + h + QStringLiteral(";");
    return lines;
}

QStringList VrSkinElementExternal::fitCode() const
{
    const SkinElementExternal *e = external();
    const QString s = QStringLiteral("me._") + elementId();
    QStringList lines{QStringLiteral("var parentWidth = %1.userData.clientWidth;").arg(s),
                      QStringLiteral("var parentHeight = %1.userData.clientHeight;").arg(s),
                      QStringLiteral("var img = %1.userData.fhSubElement;").arg(s),
                      QStringLiteral("var imgWidth = img.material.map.image.naturalWidth;"),
                      QStringLiteral("var imgHeight = img.material.map.image.naturalHeight;"),
                      QStringLiteral("var aspectRatioDiv = parentWidth / parentHeight;"),
                      QStringLiteral("var aspectRatioImg = imgWidth / imgHeight;")};
    // Without enlarging, the limits shrink to the picture's own size: 100 x 50 in a 400 x 400 box
    // gives limits of 100 and 50. aspectRatioDiv is computed earlier and keeps the ratio of the
    // real box.
    if (!e->externalEnlarge) {
        lines << QStringLiteral("if (imgWidth < parentWidth) parentWidth = imgWidth;")
              << QStringLiteral("if (imgHeight < parentHeight) parentHeight = imgHeight;");
    }
    // three.js does not free the GPU buffers of a geometry that is merely replaced, so the old one
    // is disposed of first.
    lines << QStringLiteral("var currentWidth, currentHeight;") << QStringLiteral("img.geometry.dispose();");
    const QStringList geometry = imageGeometryCode();
    QStringList indented;
    for (const QString &line : geometry)
        indented << QLatin1Char('\t') + line;
    const QStringList byHeight{QStringLiteral("\tcurrentHeight = parentHeight;"), QStringLiteral("\tcurrentWidth = parentHeight * aspectRatioImg;")};
    const QStringList byWidth{QStringLiteral("\tcurrentWidth = parentWidth;"), QStringLiteral("\tcurrentHeight = parentWidth / aspectRatioImg;")};
    const auto unindented = [](const QStringList &l) {
        QStringList out;
        for (const QString &line : l)
            out << line.mid(1);
        return out;
    };
    // With enlarging on, a 400 x 200 box (ratio 2) and a 300 x 300 picture (ratio 1) give 200 x
    // 200 in case 1, wholly inside, and 400 x 400 in case 2, which covers the box and overhangs
    // it. Cases 3 and 4 go by width or height whatever the ratios; numbers outside 1 to 5 keep the
    // natural size.
    switch (e->externalScaling) {
    case 1: // min
        lines << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << byHeight << indented << QStringLiteral("} else {") << byWidth << indented
              << QStringLiteral("};");
        break;
    case 2: // max
        lines << QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") << byWidth << indented << QStringLiteral("} else {") << byHeight << indented
              << QStringLiteral("};");
        break;
    case 3: lines << unindented(byWidth) << geometry; break;
    case 4: lines << unindented(byHeight) << geometry; break;
    case 5:
        // Fill: the picture takes the element's size, so it is never left
        // without a geometry nor moved by undefined sizes.
        lines << QStringLiteral("currentWidth = parentWidth;") << QStringLiteral("currentHeight = parentHeight;") << geometry;
        break;
    default: lines << QStringLiteral("currentWidth = imgWidth;") << QStringLiteral("currentHeight = imgHeight;") << geometry; break;
    }
    // The alignment counts a 3 x 3 grid row by row: 5 is column 2, row 1, so right and vertically
    // centred. The shift is half the spare room in scene units: a box 400 wide and a picture 200
    // wide give (400 - 200) / 200 = 1.
    const int column = e->externalAlignment % 3;
    const int row = e->externalAlignment / 3;
    if (column == 2)
        lines << QStringLiteral("img.geometry.translate((%1.userData.clientWidth - currentWidth) / 200.0, 0.0, 0.0);").arg(s);
    else if (column == 0)
        lines << QStringLiteral("img.geometry.translate(-(%1.userData.clientWidth - currentWidth) / 200.0, 0.0, 0.0);").arg(s);
    // The y axis points up, so the bottom row needs a negative shift and the top row a positive
    // one.
    if (row == 2)
        lines << QStringLiteral("img.geometry.translate(0.0, -(%1.userData.clientHeight - currentHeight) / 200.0, 0.0);").arg(s);
    else if (row != 1)
        lines << QStringLiteral("img.geometry.translate(0.0, (%1.userData.clientHeight - currentHeight) / 200.0, 0.0);").arg(s);
    return lines;
}

void VrSkinElementExternal::eventHandlerCode()
{
    VrSkinElementRectangle::eventHandlerCode();
    addSizeChangedCode(fitCode());
}

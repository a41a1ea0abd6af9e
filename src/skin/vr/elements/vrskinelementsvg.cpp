/*
 * Emits the script that shows an SVG element as a textured plane, its drawings turned into PNG
 * data beforehand. The sized base's creation code calls objectCode for the normal drawing;
 * creationCode then adds a texture and a material for the over and active drawings, and
 * eventHandlerCode requests handlers for the same two states.
 */
#include "vrskinelementsvg.h"

#include "fhenumtables.h"
#include "fhimage.h"
#include "fhimageencoding.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"
#include "jsskinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinfunctions.h"
#include "vrskinbase.h"
#include "vrskinelementimage.h"

#include <cmath>

// A width of 50.25 pixels doubles to 100.5 and gives 101.
QSize VrSkinElementSvg::renderSize() const
{
    // std::round rounds halves away from zero.
    return QSize(int(std::round(2.0 * double(element->pixelWidth()))), int(std::round(2.0 * double(element->pixelHeight()))));
}

QByteArray VrSkinElementSvg::renderedPng(const QByteArray &svg) const
{
    const QImage image = renderSvgImage(svg, renderSize());
    // A drawing that gives no image yields empty bytes, not an error.
    return image.isNull() ? QByteArray() : qimageToPngData(image);
}

QStringList VrSkinElementSvg::objectCode() const
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    QStringList lines = imagePlaneCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();")
          << textureLine(QStringLiteral("texture"), renderedPng(e->svgNormal), QStringLiteral("image/png"), fileStem() + QStringLiteral(".png"))
          << QStringLiteral("material = ") + materialOf(QStringLiteral("texture"))
          << QStringLiteral("material.name = '") + vrQuoted(element->id) + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );") << QStringLiteral("el.userData.materialNormal = material;");
    return lines;
}

QStringList VrSkinElementSvg::creationCode() const
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    // Calls the sized base directly, bypassing the image class; objectCode runs inside this call,
    // so `el` exists before the state materials are hung on it.
    QStringList lines = VrSkinElementResizable::creationCode();
    const auto state = [&](const QByteArray &svg, const char *texture, const char *material, const char *suffix) {
        // An empty drawing gets no material. eventHandlerCode tests the same two fields, and the
        // tests must agree, or a handler would be requested for a material that was never made.
        if (svg.isEmpty())
            return;
        const QString t = QLatin1StringView(texture);
        const QString m = QLatin1StringView(material);
        // The id is joined on after arg() has run, so a percent sign in it is not taken for a
        // place marker.
        lines << textureLine(t, renderedPng(svg), QStringLiteral("image/png"), fileStem() + QLatin1StringView(suffix) + QStringLiteral(".png"))
              << QStringLiteral("el.userData.%1 = ").arg(m) + materialOf(t)
              << QStringLiteral("el.userData.%1.name = '").arg(m) + vrQuoted(element->id) + QStringLiteral("_%1';").arg(m);
    };
    state(e->svgOver, "textureOver", "materialOver", "__o");
    state(e->svgActive, "textureActive", "materialActive", "__a");
    return lines;
}

void VrSkinElementSvg::eventHandlerCode()
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    VrSkinElementImage::eventHandlerCode();
    stateHandlerCode(!e->svgOver.isEmpty(), !e->svgActive.isEmpty());
}

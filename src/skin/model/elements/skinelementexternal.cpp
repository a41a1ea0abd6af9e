#include "skinelementexternal.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementExternal::SkinElementExternal(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
}

SkinElementExternal::~SkinElementExternal() = default;

int SkinElementExternal::kind() const
{
    return SkinKind::External;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementExternal::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    node->setUnloadOnHide(unloadOnHide);
    writeElementKind(node, SkinKind::External);
    node->setUrl(url);
    writeKeyword(node, "externalscaling", SkinEnum::ScalingMode, externalScaling);
    node->setExternalEnlarge(externalEnlarge);
    node->setExternalClip(externalClip);
    node->setExternalScrollbars(externalScrollbars);
    node->setExternalAlignment(externalAlignment);
    node->setAltText(altText);
    // Written a second time; the children keep their places.
    node->setBorderColor(borderColor);
    node->setBorderWidth(borderWidthAll());
    node->setBorderRadius(borderRadius);
}

void SkinElementExternal::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    unloadOnHide = node->unloadOnHide();
    url = node->url();
    externalScaling = readKeyword(node, "externalscaling", SkinEnum::ScalingMode, "none", 0);
    externalEnlarge = node->externalEnlarge();
    externalClip = node->externalClip();
    externalScrollbars = node->externalScrollbars();
    externalAlignment = node->externalAlignment();
    altText = node->altText();
    borderColor = node->borderColor();
    borderWidth = node->borderWidth();
    borderRadius = node->borderRadius();
    // Older files stored the two switches under the names "true" and "false".
    QDomNode parentNode = node->node();
    for (QDomElement e = parentNode.firstChildElement(); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement();
        if (e.tagName() == QLatin1StringView("true")) {
            externalEnlarge = e.text() == QLatin1StringView("1");
            parentNode.removeChild(e);
        } else if (e.tagName() == QLatin1StringView("false")) {
            externalClip = e.text() == QLatin1StringView("1");
            parentNode.removeChild(e);
        }
        e = next;
    }
}

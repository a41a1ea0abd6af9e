#include "skinelementsvg.h"

#include "fhenumtables.h"
#include "fhinputfile.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

void SkinElementSvg::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Svg);
    node->setFirstFrame(firstFrame);
    node->setAltText(altText);
    node->setImageNormalSourceFile(imageNormalSourceFile);
    node->setImageOverSourceFile(imageOverSourceFile);
    node->setImageActiveSourceFile(imageActiveSourceFile);
    if (entryCounter < 0)
        return;
    writeAsset(node, "image", archive, entryName(SkinFileTexts::svgEntry, fileBaseName), svgNormal);
    if (!svgOver.isEmpty())
        writeAsset(node, "imageover", archive, entryName(SkinFileTexts::overSvgEntry, fileBaseName), svgOver);
    if (!svgActive.isEmpty())
        writeAsset(node, "imageactive", archive, entryName(SkinFileTexts::activeSvgEntry, fileBaseName), svgActive);
}

void SkinElementSvg::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    firstFrame = node->firstFrame();
    altText = node->altText();
    imageNormalSourceFile = node->imageNormalSourceFile();
    imageOverSourceFile = node->imageOverSourceFile();
    imageActiveSourceFile = node->imageActiveSourceFile();
    readBytes(node, "image", archive, svgNormal);
    readBytes(node, "imageover", archive, svgOver);
    readBytes(node, "imageactive", archive, svgActive);
}

// Pictures of skin elements: the image record (decoding, format detection,
// encoding), node image previews rendered by the project, the rasterising
// of vector images, and the image formats a skin accepts and keeps.

void SkinElementSvg::updateImages()
{
    renderedNormal = renderSvgImage(svgNormal, QSize());
    renderedOver = renderSvgImage(svgOver, QSize());
    renderedActive = renderSvgImage(svgActive, QSize());
}

SkinElementSvg::SkinElementSvg(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SkinElementSvg::~SkinElementSvg() = default;

int SkinElementSvg::kind() const
{
    return SkinKind::Svg;
}

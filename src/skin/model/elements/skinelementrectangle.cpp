#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementRectangle::SkinElementRectangle(SkinSPtr skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementRectangle::~SkinElementRectangle() = default;

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementRectangle::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementAbstractRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Rectangle);
    node->setBorderRadius(borderRadius);
    node->setSplitBorderRadius(splitBorderRadius);
    writeFour(node, "borderradiussplitvalues", borderRadiusSplitValues);
}

void SkinElementRectangle::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementAbstractRectangle::load(node, archive);
    borderRadius = node->borderRadius();
    splitBorderRadius = node->splitBorderRadius();
    readFour(node, "borderradiussplitvalues", borderRadiusSplitValues);
}

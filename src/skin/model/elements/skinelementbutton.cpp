#include "skinelementbutton.h"

#include "fhenumtables.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementButton::SkinElementButton(SkinSPtr skin)
    : SkinElementImage(skin)
{
    handCursor = true;
    images << FhSkinImageSPtr::create() << FhSkinImageSPtr::create();
}

SkinElementButton::SkinElementButton(const SkinElementButton &other)
    : SkinElementImage(other)
{
    images << copyImage(other.images.value(1)) << copyImage(other.images.value(2));
}

SkinElementButton::SkinElementButton(const SkinElementImage &image)
    : SkinElementImage(image)
{
    images << FhSkinImageSPtr::create() << FhSkinImageSPtr::create();
}

SkinElementButton::SkinElementButton(const SkinElementSvg &svg)
    : SkinElementImage(static_cast<const SkinElementResizable &>(svg))
{
    images << FhSkinImageSPtr::create() << FhSkinImageSPtr::create();
}

SkinElementButton::~SkinElementButton() = default;

int SkinElementButton::kind() const
{
    return SkinKind::Button;
}

// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

void SkinElementButton::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    const int entryCounter = counter;
    SkinElementImage::save(node, archive, counter);
    writeElementKind(node, SkinKind::Button);
    node->setImageOverSourceFile(imageAt(images, 1).sourceFile);
    node->setImageActiveSourceFile(imageAt(images, 2).sourceFile);
    if (entryCounter < 0)
        return;
    if (!images[1]->isNull())
        writeImage(node, "imageover", archive, SkinFileTexts::overImageEntry, fileBaseName, *images[1]);
    if (!images[2]->isNull())
        writeImage(node, "imageactive", archive, SkinFileTexts::activeImageEntry, fileBaseName, *images[2]);
}

void SkinElementButton::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementImage::load(node, archive);
    imageAt(images, 1).sourceFile = node->imageOverSourceFile();
    imageAt(images, 2).sourceFile = node->imageActiveSourceFile();
    readImage(node, "imageover", archive, imageAt(images, 1));
    readImage(node, "imageactive", archive, imageAt(images, 2));
}

#include "skinelementimage.h"

#include "fhenumtables.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <cmath>

using namespace SkinGeometry;
using namespace SkinXmlIo;

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

bool SkinElementImage::hitTest(int px, int py, bool precise, SkinElementSPtr scope) const
{
    if (!SkinElement::hitTest(px, py, precise, scope))
        return false;
    if (!precise || images.isEmpty() || images.first()->isNull())
        return true;
    const double w = pixelWidth();
    const double h = pixelHeight();
    // Judged on the picture as the canvas last showed it, not decoded whole.
    const FhSkinImage &record = *images.first();
    const QSize shown = record.shownSize();
    const QImage picture = record.shownImage(shown.isValid() ? shown : QSize(qMax(1, toInt(w)), qMax(1, toInt(h))));
    if (picture.isNull())
        return true;
    const int ix = toInt((px - double(pixelX())) * (picture.width() / w));
    const int iy = toInt((py - double(pixelY())) * (picture.height() / h));
    // The margin around the picture reads as transparent.
    return picture.valid(ix, iy) && qAlpha(picture.pixel(ix, iy)) > 0;
}

SkinElementImage::SkinElementImage(SkinSPtr skin)
    : SkinElementResizable(skin)
{
    images.append(FhSkinImageSPtr::create());
}

SkinElementImage::SkinElementImage(const SkinElementImage &other)
    : SkinElementResizable(other)
    , firstFrame(other.firstFrame)
    , imageFormat(other.imageFormat)
    , quality(other.quality)
    , altText(other.altText)
    , lazyLoading(other.lazyLoading)
{
    images.append(copyImage(other.images.value(0)));
}

SkinElementImage::SkinElementImage(const SkinElementResizable &sized)
    : SkinElementResizable(sized)
{
    images.append(FhSkinImageSPtr::create());
}

SkinElementImage::~SkinElementImage() = default;

int SkinElementImage::kind() const
{
    return SkinKind::Image;
}

FhSkinImageSPtr SkinElementImage::copyImage(const FhSkinImageSPtr &source)
{
    return source ? FhSkinImageSPtr::create(*source) : FhSkinImageSPtr::create();
}

// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

void SkinElementImage::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Image);
    node->setFirstFrame(firstFrame);
    if (entryCounter >= 0)
        writeImage(node, "image", archive, SkinFileTexts::imageEntry, fileBaseName, imageAt(images, 0));
    node->setQuality(quality);
    node->setImageFormat(imageFormat);
    node->setAltText(altText);
    node->setLazyLoading(lazyLoading);
    node->setImageNormalSourceFile(imageAt(images, 0).sourceFile);
}

void SkinElementImage::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    firstFrame = node->firstFrame();
    readImage(node, "image", archive, imageAt(images, 0));
    quality = node->quality();
    imageFormat = node->imageFormat();
    altText = node->altText();
    lazyLoading = node->lazyLoading();
    imageAt(images, 0).sourceFile = node->imageNormalSourceFile();
}

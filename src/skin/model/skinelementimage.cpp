/*
 * Builds and copies the bitmap elements so that each has image records of its own. The
 * constructors work in layers: the image part puts one record in the list, and the button part
 * adds two more for mouse-over and active. Later code can therefore index the list by state, and a
 * node image can fill the first record at once.
 */
#include "skinelementimage.h"

#include "skinvocabulary.h"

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
    // The list is not in the initializers because copying it would share the records. For an empty
    // source list, value(0) gives a null pointer, which copyImage turns into an empty record.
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

SkinElementButton::SkinElementButton(SkinSPtr skin)
    : SkinElementImage(skin)
{
    handCursor = true;
    images << FhSkinImageSPtr::create() << FhSkinImageSPtr::create();
}

SkinElementButton::SkinElementButton(const SkinElementButton &other)
    : SkinElementImage(other)
{
    // The base has already copied image 0, so these become 1 and 2. A source holding only one
    // image still yields three records.
    images << copyImage(other.images.value(1)) << copyImage(other.images.value(2));
}

SkinElementButton::SkinElementButton(const SkinElementImage &image)
    : SkinElementImage(image)
{
    // The hand cursor is not switched on here, unlike in a new button: the converted image keeps
    // its own setting.
    images << FhSkinImageSPtr::create() << FhSkinImageSPtr::create();
}

// The cast selects the constructor for sized elements, so the normal image starts empty too.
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

SkinElementNodeImage::SkinElementNodeImage(SkinSPtr skin)
    : SkinElementImage(skin)
{
    // Decoded once per process; every new node image shares the picture.
    images[0]->image = placeholderImage();
    images[0]->format = QStringLiteral("png");
}

// Both thumbnailCache and thumbnailRecords are left out, so the copy starts with the two maps
// empty and in step.
SkinElementNodeImage::SkinElementNodeImage(const SkinElementNodeImage &other)
    : SkinElementImage(other)
    , nodeImageNodeId(other.nodeImageNodeId)
    , nodeImageThumbnailType(other.nodeImageThumbnailType)
    , nodeImageView(other.nodeImageView)
    , nodeImagePan(other.nodeImagePan)
    , nodeImageTilt(other.nodeImageTilt)
    , nodeImageRoll(other.nodeImageRoll)
    , nodeImageFov(other.nodeImageFov)
    , timestamp(other.timestamp)
{
}

SkinElementNodeImage::~SkinElementNodeImage() = default;

int SkinElementNodeImage::kind() const
{
    return SkinKind::NodeImage;
}


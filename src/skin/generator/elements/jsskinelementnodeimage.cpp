#include "jsskinelementnodeimage.h"
#include "skinelementimage.h"

bool JsSkinElementNodeImage::hasSameImageSettings(const JsSkinElementNodeImage *other) const
{
    const auto *a = static_cast<const SkinElementNodeImage *>(element.data());
    const auto *b = static_cast<const SkinElementNodeImage *>(other->element.data());
    // Plain == on floats: an unordered comparison counts as different.
    if (!(a->pixelWidth() == b->pixelWidth()) || !(a->pixelHeight() == b->pixelHeight()))
        return false;
    if (a->imageFormat != b->imageFormat || a->quality != b->quality
        || a->nodeImageThumbnailType != b->nodeImageThumbnailType || a->nodeImageView != b->nodeImageView)
        return false;
    if (a->nodeImageView == 2) {
        return a->nodeImagePan == b->nodeImagePan && a->nodeImageTilt == b->nodeImageTilt
            && a->nodeImageRoll == b->nodeImageRoll && a->nodeImageFov == b->nodeImageFov;
    }
    return true;
}

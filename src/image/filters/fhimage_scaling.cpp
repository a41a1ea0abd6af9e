// The scaling operations of FhImage, called on the destination with the
// source as argument; the work is done by the image scaler.

#include "fhimage.h"
#include "fhimagescaler.h"

bool FhImage::scaled(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height)
{
    return source && FhImageScaler::scaled(this, source, progress, width, height);
}

bool FhImage::scaledOnThisThread(FhImageSPtr source, unsigned width, unsigned height)
{
    return source && FhImageScaler::scaled(this, source, FhProgressSPtr(), width, height, 1);
}

bool FhImage::scaledSingleThread(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height)
{
    return source && FhImageScaler::scaledSingleThread(this, source, progress, width, height);
}

bool FhImage::scaleImage(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height)
{
    return source && FhImageScaler::scaleImage(this, source, progress, width, height);
}

bool FhImage::fastScaled(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height)
{
    return source && FhImageScaler::fastScaled(this, source, progress, width, height);
}

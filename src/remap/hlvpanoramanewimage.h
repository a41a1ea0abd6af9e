#pragma once
// How a panorama and its face slots make an empty image: the one rule both
// follow, so a slot's image is the same kind as the panorama's own.

#include "fhtiledimage.h"

namespace HlvPanoramaNewImage {

inline FhTiledImageSPtr newTiledImage()
{
    return FhTiledImageSPtr(new FhTiledImage());
}

} // namespace HlvPanoramaNewImage

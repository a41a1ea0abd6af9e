#pragma once
// An image's metadata record, made when it has none yet: the one rule the
// metadata import and the XMP mapper's image overloads share.

#include "fhimage.h"
#include "fhimagemetadata.h"

namespace FhImageMetadataRecord {

inline FhImageMetadataSPtr recordOf(FhImage *image)
{
    if (!image)
        return {};
    if (!image->metadata())
        image->setMetadata(FhImageMetadataSPtr::create());
    return image->metadata();
}

} // namespace FhImageMetadataRecord

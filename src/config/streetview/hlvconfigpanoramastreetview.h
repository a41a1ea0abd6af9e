/*
 * Declares a typed view over one node's Street View element; each property names the key it is
 * stored under and, except for the two lists, its default.
 */
#pragma once
// Street View publishing data of one node.

#include "hlvconfigviewproperty.h"

// Without a stored upload time the property reads HLV_EPOCH.
class HlvConfigPanoramaStreetview : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(photoId, setPhotoId, "photoid", "")
    HLV_PROPERTY_STRING(shareLink, setShareLink, "sharelink", "")
    HLV_PROPERTY_STRINGLIST(placeIds, setPlaceIds, "placeids")
    HLV_PROPERTY_STRINGLIST(externalLinks, setExternalLinks, "externallinks")
    HLV_PROPERTY_DATETIME(uploadTimestamp, setUploadTimestamp, "uploadtimestamp", HLV_EPOCH)
    HLV_PROPERTY_DOUBLE(panOffset, setPanOffset, "panoffset", 0.0)
public:
    explicit HlvConfigPanoramaStreetview(QDomNode node);
    ~HlvConfigPanoramaStreetview() override;
};

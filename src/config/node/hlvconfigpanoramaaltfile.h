#pragma once
// One alternative file name: an alternative video of an input or an
// alternative file of a sound item, each also in a URL-safe variant. Owned by
// the input or sound item view whose list holds it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaAltFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
public:
    explicit HlvConfigPanoramaAltFile(QDomNode node);
    ~HlvConfigPanoramaAltFile() override;
};

#pragma once
// HlvConfigQualtiyFace: the tile quality of each cube face (see
// hlvconfigpanoramaoutputitem.h).

#include "hlvconfigviewproperty.h"
#include "fhfileregistry.h"
#include "hlvleveltilesize.h"
#include <QList>
#include "hlvconfigpanoramaoutputhtml.h"

// JPEG quality of each cube face's tiles; 0 means the item's own quality.
class HlvConfigQualtiyFace : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(front, setFront, "front", 0)
    HLV_PROPERTY_INT(left, setLeft, "left", 0)
    HLV_PROPERTY_INT(back, setBack, "back", 0)
    HLV_PROPERTY_INT(right, setRight, "right", 0)
    HLV_PROPERTY_INT(top, setTop, "top", 0)
    HLV_PROPERTY_INT(bottom, setBottom, "bottom", 0)
public:
    explicit HlvConfigQualtiyFace(QDomNode node);
    ~HlvConfigQualtiyFace() override;
};

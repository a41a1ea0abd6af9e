#pragma once
// The place of one node on one floor plan or map; an item of the node's user
// data, which owns it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaFloorplanCoordinates : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(floorplanId, setFloorplanId, "floorplanid", "")
    HLV_PROPERTY_INT(x, setX, "x", 0)
    HLV_PROPERTY_INT(y, setY, "y", 0)
    HLV_PROPERTY_BOOL(autoPlace, setAutoPlace, "autoplace", false)
public:
    explicit HlvConfigPanoramaFloorplanCoordinates(QDomNode node);
    ~HlvConfigPanoramaFloorplanCoordinates() override;
};

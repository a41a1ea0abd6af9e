#pragma once
// HlvConfigPanoramaStreetviewLevel: one level of a Street View project (see
// hlvconfigpanoramastreetviewproject.h).

#include "hlvconfigviewproperty.h"
#include <QList>

class HlvConfigPanoramaStreetviewLevel : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(tag, setTag, "tag", "")
    HLV_PROPERTY_STRING(title, setTitle, "title", "")
    HLV_PROPERTY_DOUBLE(levelIndex, setLevelIndex, "levelindex", 0.0)
public:
    explicit HlvConfigPanoramaStreetviewLevel(QDomNode node);
    ~HlvConfigPanoramaStreetviewLevel() override;
};

/*
 * Publishes the name, source text and maximum zoom of one map layer element as properties, keeping
 * no copies in this class.
 */
#pragma once
// HlvConfigPanoramaMapLayer: one layer of the tour maps (see
// hlvconfigpanoramafloorplans.h).

#include "hlvconfigviewproperty.h"
#include <QList>

// Owned by a floor plan item, which uses the first layer's templateOrStyle when no override is
// set.
class HlvConfigPanoramaMapLayer : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(name, setName, "name", "")
    HLV_PROPERTY_STRING(templateOrStyle, setTemplateOrStyle, "templateorstyle", "")
    HLV_PROPERTY_INT(maxZoom, setMaxZoom, "maxzoom", 18)
public:
    explicit HlvConfigPanoramaMapLayer(QDomNode node);
    ~HlvConfigPanoramaMapLayer() override;
};

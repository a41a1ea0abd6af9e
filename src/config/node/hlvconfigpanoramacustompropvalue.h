#pragma once
// The value that one node or hotspot gives a custom property. Owned by the
// custom property values view whose list holds it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaCustomPropValue : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(variableName, setVariableName, "variablename", "")
    HLV_PROPERTY_STRING(propValue, setPropValue, "propvalue", "")
public:
    explicit HlvConfigPanoramaCustomPropValue(QDomNode node);
    ~HlvConfigPanoramaCustomPropValue() override;
};

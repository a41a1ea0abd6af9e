#pragma once
// A project-wide custom property definition, held in the custom property
// list of the master node's view, which owns it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaCustomProperty : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(variableName, setVariableName, "variablename", "")
    HLV_PROPERTY_STRING(description, setDescription, "description", "")
    HLV_PROPERTY_STRING(defaultValue, setDefaultValue, "defaultvalue", "")
public:
    explicit HlvConfigPanoramaCustomProperty(QDomNode node);
    ~HlvConfigPanoramaCustomProperty() override;

    // What the property belongs to (SkinVariablePropertyType: 0 userdata,
    // 1 hotspot, 2 animation, 3 none); 0 for a missing or unknown keyword.
    int propertyType() const;
    // The type of its values (SkinVariableType: 0 text, 1 number, 2 boolean,
    // 3 hotspot); 1 for a missing or unknown keyword.
    int valueType() const;
};

#pragma once
// Typed view of a modifier below a skin element node.
// The stored form of SkinElementModifier, which owns the values in memory.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigSkinElementModifier : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_FLOAT(offset, setOffset, "offset", 0)
    HLV_PROPERTY_FLOAT(factor, setFactor, "factor", 1)
public:
    explicit HlvConfigSkinElementModifier(QDomNode node);
};

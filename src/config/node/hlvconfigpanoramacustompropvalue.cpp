/*
 * Passes its node to the base class and builds no children.
 */
#include "hlvconfigpanoramacustompropvalue.h"

HlvConfigPanoramaCustomPropValue::HlvConfigPanoramaCustomPropValue(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaCustomPropValue::~HlvConfigPanoramaCustomPropValue() = default;

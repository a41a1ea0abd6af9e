/*
 * Hands its node to FhConfigNode; the header's macros declare the properties.
 */
#include "hlvconfigpanoramaposition.h"

HlvConfigPanoramaPosition::HlvConfigPanoramaPosition(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaPosition::~HlvConfigPanoramaPosition() = default;

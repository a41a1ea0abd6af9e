/*
 * Leaves all setup to the base class constructor.
 */
#include "hlvconfigpanoramapositionflyin.h"

HlvConfigPanoramaPositionFlyIn::HlvConfigPanoramaPositionFlyIn(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaPositionFlyIn::~HlvConfigPanoramaPositionFlyIn() = default;

/*
 * Hands the element to the FhConfigNode base, through which the header's properties read and
 * write.
 */
#include "hlvconfigpanoramafloorplancoordinates.h"

HlvConfigPanoramaFloorplanCoordinates::HlvConfigPanoramaFloorplanCoordinates(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaFloorplanCoordinates::~HlvConfigPanoramaFloorplanCoordinates() = default;

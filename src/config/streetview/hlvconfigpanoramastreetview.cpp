/*
 * Forwards the element to the base class and adds nothing.
 */
#include "hlvconfigpanoramastreetview.h"

HlvConfigPanoramaStreetview::HlvConfigPanoramaStreetview(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaStreetview::~HlvConfigPanoramaStreetview() = default;

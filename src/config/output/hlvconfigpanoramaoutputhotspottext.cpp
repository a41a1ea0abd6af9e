/*
 * Defines a childless view, so construction only passes on the node.
 */
#include "hlvconfigpanoramaoutputhotspottext.h"

HlvConfigPanoramaOutputHotspotText::HlvConfigPanoramaOutputHotspotText(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputHotspotText::~HlvConfigPanoramaOutputHotspotText() = default;

#include "hlvconfigpanoramaoutputhotspottext.h"

HlvConfigPanoramaOutputHotspotText::HlvConfigPanoramaOutputHotspotText(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputHotspotText::~HlvConfigPanoramaOutputHotspotText() = default;

HlvConfigPanoramaOutputHotspotStyle::HlvConfigPanoramaOutputHotspotStyle(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputHotspotStyle::~HlvConfigPanoramaOutputHotspotStyle() = default;

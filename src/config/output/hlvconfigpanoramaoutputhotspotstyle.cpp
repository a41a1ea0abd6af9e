/*
 * Defines the style view's constructor and destructor; it owns no child views to release.
 */
#include "hlvconfigpanoramaoutputhotspotstyle.h"

#include "hlvconfigpanoramaoutputhotspottext.h"

HlvConfigPanoramaOutputHotspotStyle::HlvConfigPanoramaOutputHotspotStyle(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputHotspotStyle::~HlvConfigPanoramaOutputHotspotStyle() = default;

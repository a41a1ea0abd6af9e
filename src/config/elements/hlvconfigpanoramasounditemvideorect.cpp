/*
 * Gives the video rectangle view its constructor and destructor; its values come from the header's
 * property macros.
 */
#include "hlvconfigpanoramasounditemvideorect.h"

HlvConfigPanoramaSoundItemVideoRect::HlvConfigPanoramaSoundItemVideoRect(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaSoundItemVideoRect::~HlvConfigPanoramaSoundItemVideoRect() = default;

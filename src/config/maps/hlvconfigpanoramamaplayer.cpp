/*
 * Hands the layer element to the FhConfigNode base; the class adds no members that need cleaning
 * up.
 */
#include "hlvconfigpanoramamaplayer.h"

#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigviewlist.h"
#include <QStringList>

HlvConfigPanoramaMapLayer::HlvConfigPanoramaMapLayer(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaMapLayer::~HlvConfigPanoramaMapLayer() = default;

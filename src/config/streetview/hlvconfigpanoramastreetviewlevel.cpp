/*
 * Only passes the element on; the level's tag, title and index are header properties.
 */
#include "hlvconfigpanoramastreetviewlevel.h"

#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigviewlist.h"

HlvConfigPanoramaStreetviewLevel::HlvConfigPanoramaStreetviewLevel(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaStreetviewLevel::~HlvConfigPanoramaStreetviewLevel() = default;

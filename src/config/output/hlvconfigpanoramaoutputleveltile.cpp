/*
 * Defines the level tile view, which has no children; the output item owns the listed tiles.
 */
#include "hlvconfigpanoramaoutputleveltile.h"

#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigviewlist.h"
#include <algorithm>

HlvConfigPanoramaOutputLevelTile::HlvConfigPanoramaOutputLevelTile(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputLevelTile::~HlvConfigPanoramaOutputLevelTile() = default;

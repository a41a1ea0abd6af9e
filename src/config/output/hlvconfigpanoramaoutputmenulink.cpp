/*
 * Defines the menu link view, which has no children of its own; the player owns the listed links.
 */
#include "hlvconfigpanoramaoutputmenulink.h"

#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigviewlist.h"

HlvConfigPanoramaOutputMenuLink::HlvConfigPanoramaOutputMenuLink(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputMenuLink::~HlvConfigPanoramaOutputMenuLink() = default;

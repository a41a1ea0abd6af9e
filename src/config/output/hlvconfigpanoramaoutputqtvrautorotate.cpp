/*
 * Passes the element to the FhConfigNode base; the properties are declared in the header.
 */
#include "hlvconfigpanoramaoutputqtvrautorotate.h"

#include "hlvconfigpanoramaoutputqtvr.h"

HlvConfigPanoramaOutputQtvrAutorotate::HlvConfigPanoramaOutputQtvrAutorotate(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputQtvrAutorotate::~HlvConfigPanoramaOutputQtvrAutorotate() = default;

/*
 * Wraps the element; the id and account properties come from the header.
 */
#include "hlvconfigpanoramafhcloudproject.h"

HlvConfigPanoramaFhcloudProject::HlvConfigPanoramaFhcloudProject(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaFhcloudProject::~HlvConfigPanoramaFhcloudProject() = default;

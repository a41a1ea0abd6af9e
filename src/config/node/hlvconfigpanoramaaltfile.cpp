/*
 * Hands its node to the base class without further setup.
 */
#include "hlvconfigpanoramaaltfile.h"

HlvConfigPanoramaAltFile::HlvConfigPanoramaAltFile(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaAltFile::~HlvConfigPanoramaAltFile() = default;

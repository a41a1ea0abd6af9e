/*
 * Hands the element to the base class; the face qualities are header properties.
 */
#include "hlvconfigqualtiyface.h"

#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigviewlist.h"
#include <algorithm>

HlvConfigQualtiyFace::HlvConfigQualtiyFace(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigQualtiyFace::~HlvConfigQualtiyFace() = default;

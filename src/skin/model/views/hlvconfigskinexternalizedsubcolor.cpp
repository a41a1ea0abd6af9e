/*
 * Hands the given DOM node on to the FhConfigNode base unchanged.
 */
#include "hlvconfigskinexternalizedsubcolor.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinExternalizedSubColor::HlvConfigSkinExternalizedSubColor(QDomNode node)
    : FhConfigNode(node)
{
}

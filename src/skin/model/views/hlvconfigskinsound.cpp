/*
 * Wraps one DOM node by giving it to FhConfigNode.
 */
#include "hlvconfigskinsound.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinSound::HlvConfigSkinSound(QDomNode node)
    : FhConfigNode(node)
{
}

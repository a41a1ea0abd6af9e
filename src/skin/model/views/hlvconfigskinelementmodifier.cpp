/*
 * Wraps a modifier node; with no child lists, nothing needs building.
 */
#include "hlvconfigskinelementmodifier.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElementModifier::HlvConfigSkinElementModifier(QDomNode node)
    : FhConfigNode(node)
{
}

/*
 * Wraps an external file node; it owns no child views.
 */
#include "hlvconfigskinexternalfile.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinExternalFile::HlvConfigSkinExternalFile(QDomNode node)
    : FhConfigNode(node)
{
}

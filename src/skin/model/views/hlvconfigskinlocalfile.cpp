/*
 * Passes the record's DOM node straight to the FhConfigNode base.
 */
#include "hlvconfigskinlocalfile.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinLocalFile::HlvConfigSkinLocalFile(QDomNode node)
    : FhConfigNode(node)
{
}

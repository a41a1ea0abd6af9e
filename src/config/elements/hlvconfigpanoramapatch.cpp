/*
 * Keeps a list of views over the imagepatch children: collected at construction, extended by
 * addPatchItem() and emptied by removeAllPatchItems().
 */
#include "hlvconfigpanoramapatch.h"

#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
const char *const ImagePatchTag = "imagepatch";
}

HlvConfigPanoramaPatch::HlvConfigPanoramaPatch(QDomNode node)
    : FhConfigNode(node)
{
    collect(this, ImagePatchTag, m_patchItems);
}

HlvConfigPanoramaPatch::~HlvConfigPanoramaPatch()
{
    // Reaches only the views still in the list, not those detached earlier.
    qDeleteAll(m_patchItems);
}

HlvConfigPanoramaPatchItem *HlvConfigPanoramaPatch::addPatchItem()
{
    return add(this, ImagePatchTag, m_patchItems);
}

void HlvConfigPanoramaPatch::removeAllPatchItems()
{
    detachAll(this, m_patchItems);
}

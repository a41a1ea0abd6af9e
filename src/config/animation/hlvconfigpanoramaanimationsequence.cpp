#include "hlvconfigpanoramaanimationsequence.h"

#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigviewlist.h"

namespace {
const char *const OldSequenceElementTag = "element";
} // namespace

HlvConfigPanoramaAnimationSequence::HlvConfigPanoramaAnimationSequence(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, OldSequenceElementTag, m_elements);
}

HlvConfigPanoramaAnimationSequence::~HlvConfigPanoramaAnimationSequence()
{
    qDeleteAll(m_elements);
}

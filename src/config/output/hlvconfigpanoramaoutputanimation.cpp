/*
 * Creates the transition child view along with the item and deletes it in the destructor, with no
 * rebuild in between.
 */
#include "hlvconfigpanoramaoutputanimation.h"

#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigviewlist.h"

HlvConfigPanoramaOutputAnimation::HlvConfigPanoramaOutputAnimation(QDomNode node)
    : HlvConfigPanoramaOutputItem(node)
{
    m_transition = HlvConfigViewList::fixedChild<HlvConfigPanoramaOutputTransition>(this, "transition");
}

HlvConfigPanoramaOutputAnimation::~HlvConfigPanoramaOutputAnimation()
{
    delete m_transition;
}

#include "hlvconfigpanoramaanimationsequenceelement.h"

#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigviewlist.h"

HlvConfigPanoramaAnimationSequenceElement::HlvConfigPanoramaAnimationSequenceElement(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaAnimationSequenceElement::~HlvConfigPanoramaAnimationSequenceElement() = default;

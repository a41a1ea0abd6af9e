#include "hlvconfigpanoramaanimationkeyframe.h"

#include "hlvconfigpanoramaanimationclip.h"
#include "fhanimationclipkeyframe.h"
#include "hlvconfigviewlist.h"
#include <QtMath>

namespace {
const char *const ValueInTag = "valuein";
const char *const ValueOutTag = "valueout";

} // namespace

HlvConfigPanoramaAnimationKeyframe::HlvConfigPanoramaAnimationKeyframe(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaAnimationKeyframe::buildChildren();
}

HlvConfigPanoramaAnimationKeyframe::~HlvConfigPanoramaAnimationKeyframe()
{
    HlvConfigPanoramaAnimationKeyframe::clearChildren();
}

void HlvConfigPanoramaAnimationKeyframe::clearChildren()
{
    delete m_valueIn;
    m_valueIn = nullptr;
    delete m_valueOut;
    m_valueOut = nullptr;
}

void HlvConfigPanoramaAnimationKeyframe::buildChildren()
{
    m_valueIn = HlvConfigViewList::fixedChild<HlvConfigPanoramaAnimationBezierHandle>(this, ValueInTag);
    m_valueOut = HlvConfigViewList::fixedChild<HlvConfigPanoramaAnimationBezierHandle>(this, ValueOutTag);
}

#include "hlvconfigpanoramaanimationbezierhandle.h"

#include "hlvconfigpanoramaanimationclip.h"
#include "fhanimationclipkeyframe.h"
#include "hlvconfigviewlist.h"
#include <QtMath>

HlvConfigPanoramaAnimationBezierHandle::HlvConfigPanoramaAnimationBezierHandle(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaAnimationBezierHandle::~HlvConfigPanoramaAnimationBezierHandle() = default;

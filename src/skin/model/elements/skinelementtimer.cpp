#include "skinelementtimer.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementunknown.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementTimer::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Timer);
    node->setTimeout(timeout);
    writeKeyword(node, "timertype", SkinEnum::TimerStart, timerStart);
    writeKeyword(node, "timerrepeat", SkinEnum::TimerRepeat, timerRepeat);
}

void SkinElementTimer::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    timeout = node->timeout();
    timerStart = readKeyword(node, "timertype", SkinEnum::TimerStart, "loaded", 0);
    timerRepeat = readKeyword(node, "timerrepeat", SkinEnum::TimerRepeat, "oneshot", 0);
}

SkinElementTimer::SkinElementTimer(SkinSPtr skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementTimer::~SkinElementTimer() = default;

int SkinElementTimer::kind() const
{
    return SkinKind::Timer;
}

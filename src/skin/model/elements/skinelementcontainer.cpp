#include "skinelementcontainer.h"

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

void SkinElementContainer::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Container);
}

void SkinElementContainer::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
}

SkinElementContainer::SkinElementContainer(SkinSPtr skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementContainer::~SkinElementContainer() = default;

int SkinElementContainer::kind() const
{
    return SkinKind::Container;
}

#include "skinelementhotspot.h"

#include "fhasker.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelement.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementunknown.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <cmath>

using namespace SkinXmlIo;
using namespace SkinGeometry;

SkinElementHotspot::SkinElementHotspot(SkinSPtr skin)
    : SkinElement(skin)
{
}

SkinElementHotspot::~SkinElementHotspot() = default;

int SkinElementHotspot::kind() const
{
    return SkinKind::Hotspot;
}

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementHotspot::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElement::save(node, archive, counter);
    writeElementKind(node, SkinKind::Hotspot);
    node->setDistort(distort);
    node->setDistortDistance(distortDistance);
}

void SkinElementHotspot::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElement::load(node, archive);
    distort = node->distort();
    distortDistance = node->distortDistance();
}

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

QRect SkinElementHotspot::selectionRect(bool) const
{
    return QRect(toInt(pixelX() - 10), toInt(pixelY() - 10), 20, 20);
}

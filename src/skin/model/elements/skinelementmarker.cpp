#include "skinelementmarker.h"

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

SkinElementMarker::SkinElementMarker(SkinSPtr skin)
    : SkinElement(skin)
{
}

SkinElementMarker::~SkinElementMarker() = default;

int SkinElementMarker::kind() const
{
    return SkinKind::Mark;
}

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementMarker::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElement::save(node, archive, counter);
    writeElementKind(node, SkinKind::Mark);
    node->setNormalCloneId(normalCloneId);
    node->setActiveCloneId(activeCloneId);
    node->setNodeId(nodeId);
}

void SkinElementMarker::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElement::load(node, archive);
    normalCloneId = node->normalCloneId();
    activeCloneId = node->activeCloneId();
    nodeId = node->nodeId();
}

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

QRect SkinElementMarker::selectionRect(bool flag) const
{
    const QRect own(toInt(pixelX() - 5), toInt(pixelY() - 5), 25, 25);
    return own.united(boundingRectWithChildren(flag)).adjusted(-2, -2, 2, 2);
}

QRect SkinElementMarker::boundingRectWithChildren(bool flag) const
{
    const SkinSPtr s = skinPointer();
    if (!s)
        return QRect();
    const QPoint corner(toInt(pixelX()), toInt(pixelY()));
    QRect r(corner, QSize(0, 0));
    if (flag || !s->root)
        return r;
    for (const QString &cloneId : {normalCloneId, activeCloneId}) {
        if (cloneId.isEmpty())
            continue;
        if (const SkinElementSPtr clone = s->root->findById(cloneId, false)) {
            QRect b = clone->boundingRectWithChildren(true);
            b.moveTopLeft(corner);
            r = r.united(b);
        }
    }
    return r;
}

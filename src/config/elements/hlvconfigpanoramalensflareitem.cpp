/*
 * Wraps one lens flare element: its type goes between text and number through an enum table, and
 * its position is a child view built with the object. Construction and reload() share
 * buildChildren(), destruction and reload() share clearChildren().
 */
#include "hlvconfigpanoramalensflareitem.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigviewlist.h"

namespace {
const QByteArray LensflareTypeKey = QByteArrayLiteral("lensflaretype");
}

HlvConfigPanoramaLensflareItem::HlvConfigPanoramaLensflareItem(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaLensflareItem::buildChildren();
}

HlvConfigPanoramaLensflareItem::~HlvConfigPanoramaLensflareItem()
{
    HlvConfigPanoramaLensflareItem::clearChildren();
}

int HlvConfigPanoramaLensflareItem::lensflareType() const
{
    return getEnumProperty(*this, LensflareTypeKey, FhEnumTable::LensflareType, QStringLiteral("nolensflare"),
                           LensflareNone);
}

void HlvConfigPanoramaLensflareItem::setLensflareType(int value)
{
    setEnumProperty(*this, LensflareTypeKey, FhEnumTable::LensflareType, value);
}

void HlvConfigPanoramaLensflareItem::clearChildren()
{
    // A pointer taken from position() before a reload() dangles afterwards, so callers must fetch
    // it again.
    delete m_position;
    m_position = nullptr;
}

void HlvConfigPanoramaLensflareItem::buildChildren()
{
    m_position = HlvConfigViewList::fixedChild<HlvConfigPanoramaPosition>(this, "position");
}

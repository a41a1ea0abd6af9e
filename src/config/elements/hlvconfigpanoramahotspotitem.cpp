#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigkeys.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramapolyhotspot.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
using HlvConfigKeys::TypeKey;
const QByteArray TargetTypeKey = QByteArrayLiteral("targettype");
} // namespace

HlvConfigPanoramaHotspotItem::HlvConfigPanoramaHotspotItem(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaHotspotItem::buildChildren();
}

HlvConfigPanoramaHotspotItem::~HlvConfigPanoramaHotspotItem()
{
    HlvConfigPanoramaHotspotItem::clearChildren();
}

int HlvConfigPanoramaHotspotItem::itemType() const
{
    return getEnumProperty(*this, TypeKey, FhEnumTable::HotspotItemType, QStringLiteral("area"), HotspotItemArea);
}

void HlvConfigPanoramaHotspotItem::setItemType(int value)
{
    setEnumProperty(*this, TypeKey, FhEnumTable::HotspotItemType, value);
}

int HlvConfigPanoramaHotspotItem::itemTargetType() const
{
    return getEnumProperty(*this, TargetTypeKey, FhEnumTable::HotspotItemTargetType, QStringLiteral("url"),
                           HotspotTargetUrl);
}

void HlvConfigPanoramaHotspotItem::setItemTargetType(int value)
{
    setEnumProperty(*this, TargetTypeKey, FhEnumTable::HotspotItemTargetType, value);
}

void HlvConfigPanoramaHotspotItem::clearChildren()
{
    delete m_position;
    m_position = nullptr;
    delete m_next;
    m_next = nullptr;
    delete m_customProps;
    m_customProps = nullptr;
    delete m_polygon;
    m_polygon = nullptr;
}

void HlvConfigPanoramaHotspotItem::buildChildren()
{
    m_position = fixedChild<HlvConfigPanoramaPosition>(this, "position");
    m_next = fixedChild<HlvConfigPanoramaPosition>(this, "next");
    m_customProps = fixedChild<HlvConfigPanoramaCustomPropsValues>(this, "customprops");
    m_polygon = fixedChild<HlvConfigPanoramaPolyHotspot>(this, "polygon");
}

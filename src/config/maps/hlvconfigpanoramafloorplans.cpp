#include "hlvconfigpanoramafloorplans.h"

#include "hlvconfigviewlist.h"

#include <QStringList>

namespace {
const char *const FloorplanTag = "floorplan";
const QByteArray TypeKey = QByteArrayLiteral("type");
const QByteArray MapProviderKey = QByteArrayLiteral("mapprovider");
const QByteArray MapStyleKey = QByteArrayLiteral("mapstyle");
const QByteArray MapUrlTemplateKey = QByteArrayLiteral("mapurltemplate");
const QByteArray StyleUrlKey = QByteArrayLiteral("styleurl");
const QByteArray MapLimitsKey = QByteArrayLiteral("maplimits");
} // namespace

// ---- map layer ------------------------------------------------------------

// ---- floor plan item ----------------------------------------------------------

const QString HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate =
    QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png");
// ---- floor plans ------------------------------------------------------------------

HlvConfigPanoramaFloorplans::HlvConfigPanoramaFloorplans(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, FloorplanTag, m_floorplans);
}

HlvConfigPanoramaFloorplans::~HlvConfigPanoramaFloorplans()
{
    qDeleteAll(m_floorplans);
}

HlvConfigPanoramaFloorplanItem *HlvConfigPanoramaFloorplans::addFloorplan()
{
    return HlvConfigViewList::add(this, FloorplanTag, m_floorplans);
}

void HlvConfigPanoramaFloorplans::removeFloorplan(HlvConfigPanoramaFloorplanItem *item)
{
    HlvConfigViewList::remove(this, m_floorplans, item);
}

HlvConfigPanoramaFloorplanItem *HlvConfigPanoramaFloorplans::floorplanWithId(const QString &id) const
{
    for (HlvConfigPanoramaFloorplanItem *item : m_floorplans) {
        if (item->id() == id)
            return item;
    }
    return nullptr;
}

HlvConfigPanoramaFloorplanItem *HlvConfigPanoramaFloorplans::floorplanWithFileName(const QString &fileName) const
{
    for (HlvConfigPanoramaFloorplanItem *item : m_floorplans) {
        if (item->floorplanFileName() == fileName)
            return item;
    }
    return nullptr;
}

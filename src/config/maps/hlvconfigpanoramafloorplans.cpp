/*
 * Keeps the list of floor plan views in step with the floorplan elements: filled at construction,
 * changed through the HlvConfigViewList helpers and searched in list order. It also defines the
 * default URL template that the items fall back to.
 */
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigkeys.h"

#include "hlvconfigviewlist.h"

#include <QStringList>

namespace {
const char *const FloorplanTag = "floorplan";
using HlvConfigKeys::TypeKey;
using HlvConfigKeys::MapProviderKey;
using HlvConfigKeys::MapStyleKey;
using HlvConfigKeys::MapUrlTemplateKey;
using HlvConfigKeys::StyleUrlKey;
using HlvConfigKeys::MapLimitsKey;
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
    // A view passed to removeFloorplan() has left the list by now and is not deleted here.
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
        // The id is read from the item on each search, so a changed id is found without any index
        // to update. Of duplicate ids the first in the list wins, and an empty id matches the
        // first item that has none.
        if (item->id() == id)
            return item;
    }
    return nullptr;
}

HlvConfigPanoramaFloorplanItem *HlvConfigPanoramaFloorplans::floorplanWithFileName(const QString &fileName) const
{
    for (HlvConfigPanoramaFloorplanItem *item : m_floorplans) {
        // An exact, case-sensitive comparison of the stored text; no path is resolved. An empty
        // name finds the first item without a file name, which can be a web map.
        if (item->floorplanFileName() == fileName)
            return item;
    }
    return nullptr;
}

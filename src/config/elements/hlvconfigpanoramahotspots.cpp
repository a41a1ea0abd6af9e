#include "hlvconfigpanoramahotspots.h"

#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
const char *const HotspotTag = "hotspot";
}

HlvConfigPanoramaHotspots::HlvConfigPanoramaHotspots(QDomNode node)
    : FhConfigNode(node)
{
    collect(this, HotspotTag, m_hotspots);
    renumberHotspots();
}

HlvConfigPanoramaHotspots::~HlvConfigPanoramaHotspots()
{
    qDeleteAll(m_hotspots);
}

HlvConfigPanoramaHotspotItem *HlvConfigPanoramaHotspots::addHotspot()
{
    HlvConfigPanoramaHotspotItem *item = add(this, HotspotTag, m_hotspots);
    // Only the new one needs its name: renaming all made N additions quadratic.
    item->setObjectName(QStringLiteral("hs%1").arg(m_hotspots.size() - 1));
    return item;
}

void HlvConfigPanoramaHotspots::removeAllHotspots()
{
    for (HlvConfigPanoramaHotspotItem *item : std::as_const(m_hotspots)) {
        detachElement(this, item->node());
        item->setParent(this);
    }
    m_hotspots.clear();
}

void HlvConfigPanoramaHotspots::deleteAllHotspots()
{
    deleteAll(this, m_hotspots);
}

void HlvConfigPanoramaHotspots::renumberHotspots()
{
    for (int i = 0; i < m_hotspots.size(); ++i) {
        m_hotspots.at(i)->setParent(this);
        m_hotspots.at(i)->setObjectName(QStringLiteral("hs%1").arg(i));
    }
}

HlvConfigPanoramaHotspotItem *HlvConfigPanoramaHotspots::hotspotWithId(const QString &id) const
{
    return findByText(m_hotspots, "id", QString(), id);
}

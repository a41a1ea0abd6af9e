/*
 * Keeps a list of level views in step with the "level" child elements: the constructor collects
 * them, adding and removing go through the list helpers, and the destructor deletes the views
 * still in the list.
 */
#include "hlvconfigpanoramastreetviewproject.h"

#include "hlvconfigviewlist.h"

namespace {
const char *const LevelTag = "level";
}

HlvConfigPanoramaStreetviewProject::HlvConfigPanoramaStreetviewProject(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, LevelTag, m_levels);
}

HlvConfigPanoramaStreetviewProject::~HlvConfigPanoramaStreetviewProject()
{
    qDeleteAll(m_levels);
}

HlvConfigPanoramaStreetviewLevel *HlvConfigPanoramaStreetviewProject::addLevel(const QString &tag, const QString &title,
                                                                               double levelIndex)
{
    auto *level = HlvConfigViewList::create<HlvConfigPanoramaStreetviewLevel>(this, LevelTag);
    // The values are written before the view enters the list.
    level->setTag(tag);
    level->setTitle(title);
    level->setLevelIndex(levelIndex);
    return HlvConfigViewList::enter(this, m_levels, level);
}

void HlvConfigPanoramaStreetviewProject::removeLevel(HlvConfigPanoramaStreetviewLevel *level)
{
    HlvConfigViewList::remove(this, m_levels, level);
}

HlvConfigPanoramaStreetviewLevel *HlvConfigPanoramaStreetviewProject::levelWithTag(const QString &tag) const
{
    for (HlvConfigPanoramaStreetviewLevel *level : m_levels) {
        // Tags are not forced to be unique; the first match in list order wins.
        if (level->tag() == tag)
            return level;
    }
    return nullptr;
}

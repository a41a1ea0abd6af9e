/*
 * Manages what every output item owns: its HTML page, face quality and level tiles. The
 * constructor builds these views from the item's element and the destructor releases them, while
 * the tile methods change the list in between.
 */
#include "hlvconfigpanoramaoutputitem.h"

#include "hlvconfigviewlist.h"

#include <algorithm>

namespace {
const char *const LevelTileTag = "leveltile";
}

HlvConfigPanoramaOutputItem::HlvConfigPanoramaOutputItem(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaOutputItem::buildChildren();
}

HlvConfigPanoramaOutputItem::~HlvConfigPanoramaOutputItem()
{
    HlvConfigPanoramaOutputItem::clearChildren();
}

void HlvConfigPanoramaOutputItem::clearChildren()
{
    delete m_html;
    m_html = nullptr;
    delete m_faceQuality;
    m_faceQuality = nullptr;
    qDeleteAll(m_levelTiles);
    m_levelTiles.clear();
}

void HlvConfigPanoramaOutputItem::buildChildren()
{
    // These two have no QObject parent: the item alone deletes them.
    m_html = new HlvConfigPanoramaOutputHtml(child(QByteArrayLiteral("html")));
    // Nothing is freed before the assignment, so a rebuild must call clearChildren first.
    m_faceQuality = new HlvConfigQualtiyFace(child(QByteArrayLiteral("facequality")));
    HlvConfigViewList::collect(this, LevelTileTag, m_levelTiles);
}

HlvConfigPanoramaOutputLevelTile *HlvConfigPanoramaOutputItem::addLevelTile()
{
    return HlvConfigViewList::add(this, LevelTileTag, m_levelTiles);
}

void HlvConfigPanoramaOutputItem::removeLevelTile(HlvConfigPanoramaOutputLevelTile *levelTile)
{
    HlvConfigViewList::remove(this, m_levelTiles, levelTile);
}

void HlvConfigPanoramaOutputItem::removeAllLevelTiles()
{
    HlvConfigViewList::deleteAll(this, m_levelTiles);
}

// Puts the widest level first: 500, 2000, 1000 becomes 2000, 1000, 500. Equal widths keep their
// order. Only the view list moves; the XML elements stay where they are.
void HlvConfigPanoramaOutputItem::sortLevelTiles()
{
    std::stable_sort(m_levelTiles.begin(), m_levelTiles.end(),
                     [](const HlvConfigPanoramaOutputLevelTile *a, const HlvConfigPanoramaOutputLevelTile *b) {
                         // The comparison must stay strict, as >= would break the ordering
                         // std::stable_sort requires.
                         return a->width() > b->width();
                     });
}

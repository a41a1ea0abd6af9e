#include "hlvconfigpanoramaoutputitem.h"

#include "hlvconfigviewlist.h"

#include <algorithm>

namespace {
const char *const LevelTileTag = "leveltile";
}

HlvConfigPanoramaOutputHtml::HlvConfigPanoramaOutputHtml(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputHtml::~HlvConfigPanoramaOutputHtml() = default;

bool HlvConfigPanoramaOutputHtml::isFilenameStored() const
{
    return !element().firstChildElement(QStringLiteral("filename")).isNull();
}

QString HlvConfigPanoramaOutputHtml::filename() const
{
    if (isFilenameStored())
        return FhConfigNode::getString(QByteArrayLiteral("filename"), QString::fromLatin1(defaultFilename));
    const QString configuration = node().parentNode().firstChildElement(QStringLiteral("filename")).text();
    if (configuration.isEmpty())
        return QString::fromLatin1(defaultFilename);
    // Slashes of either kind, as the stored names have them.
    const qsizetype slash = std::max(configuration.lastIndexOf(QLatin1Char('/')), configuration.lastIndexOf(QLatin1Char('\\')));
    return configuration.left(slash + 1) + QLatin1String(pageName);
}

HlvConfigQualtiyFace::HlvConfigQualtiyFace(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigQualtiyFace::~HlvConfigQualtiyFace() = default;

HlvConfigPanoramaOutputLevelTile::HlvConfigPanoramaOutputLevelTile(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputLevelTile::~HlvConfigPanoramaOutputLevelTile() = default;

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

void HlvConfigPanoramaOutputItem::sortLevelTiles()
{
    std::stable_sort(m_levelTiles.begin(), m_levelTiles.end(),
                     [](const HlvConfigPanoramaOutputLevelTile *a, const HlvConfigPanoramaOutputLevelTile *b) {
                         return a->width() > b->width();
                     });
}

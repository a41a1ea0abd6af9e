#include "fhtiledlevelimage.h"

#include "fhimagemetadata.h"

FhTiledLevelImage::FhTiledLevelImage(FhTiledImage *parent, int level)
    : m_parent(parent)
    , m_level(level)
{
    initFromParent();
}

FhTiledLevelImage::FhTiledLevelImage(FhImageSPtr parent, int level)
    : m_parent(qobject_cast<FhTiledImage *>(parent.data()))
    , m_keepAlive(parent)
    , m_level(level)
{
    initFromParent();
}

FhTiledLevelImage::~FhTiledLevelImage() = default;

void FhTiledLevelImage::initFromParent()
{
    const FhTileLevel *l = m_parent ? m_parent->level(m_level) : nullptr;
    if (!l) {
        m_width = 0;
        m_height = 0;
        return;
    }
    m_tileOwner = m_parent;
    m_firstTile = l->firstTile;
    m_width = l->width;
    m_height = l->height;
    m_tilesAcross = l->tilesAcross;
    m_tilesDown = l->tilesDown;
    m_bytesPerChannel = m_parent->bytesPerChannel();
    m_fillColour = m_parent->fillColour();
    m_iccProfile = m_parent->iccProfile();
    if (m_parent->metadata())
        m_metadata->copyValuesFrom(*m_parent->metadata());
    m_fileTime = m_parent->fileTime();
    m_tileLoader = m_parent->tileLoader();
    m_sourcePath = m_parent->sourcePath();
    m_formatSuffix = m_parent->formatSuffix();
    setLoadState(m_parent->loadState());
    buildLinearTable();
}

bool FhTiledLevelImage::create(int, int, int, const FhColorF &)
{
    return false;
}

FhImageTile *FhTiledLevelImage::tile(int index) const
{
    return m_parent ? m_parent->tile(m_firstTile + index) : nullptr;
}

FhImageTileSPtr FhTiledLevelImage::sharedTile(int index) const
{
    return m_parent ? m_parent->sharedTile(index) : FhImageTileSPtr();
}

bool FhTiledLevelImage::readTile(FhImageTile *t, bool lock, bool keepMutex)
{
    return m_parent ? m_parent->readTile(t, lock, keepMutex) : false;
}

bool FhTiledLevelImage::allocateTileMemory(FhImageTile *t)
{
    return m_parent ? m_parent->allocateTileMemory(t) : false;
}

void FhTiledLevelImage::writeTile(FhImageTile *t)
{
    if (m_parent)
        m_parent->writeTile(t);
}

bool FhTiledLevelImage::buildPyramid(FhProgressSPtr)
{
    return false;
}

bool FhTiledLevelImage::isOutOfMemory() const
{
    return m_parent && m_parent->isOutOfMemory();
}

QImage FhTiledLevelImage::toQImage()
{
    return m_parent ? m_parent->levelToQImage(m_level) : QImage();
}

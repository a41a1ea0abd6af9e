/*
 * Finds an image for a tile by trying the memory store, then the downloader, then a piece of a
 * parent tile. A finished download comes back through slotTileAvailable, which stores the image
 * and emits newTilesAvailable, so that the canvas can ask tileImage again. m_unavailableZoom,
 * lowered by the downloader's missing-tile reports, decides whether tiles themselves or their
 * parents may be downloaded.
 */
#include "tilesmanager.h"

#include "fhenumtables.h"

#include <QFont>
#include <QPainter>

TilesManager::TilesManager(QObject *parent, const QString &cacheRoot)
    : QObject(parent)
    , m_downloader(cacheRoot)
{
    qRegisterMetaType<MapTile>();
    connect(&m_downloader, &TileDownloader::tileDownloaded, this, &TilesManager::slotTileAvailable);
    connect(&m_downloader, &TileDownloader::zoomLevelUnavailable, this, &TilesManager::slotZoomLevelUnavailable);
    connect(&m_downloader, &TileDownloader::networkError, this, &TilesManager::slotEmitNetworkError);
}

TilesManager::~TilesManager() = default;

void TilesManager::setMapKey(const QString &key)
{
    // Kept twice: this copy decides on the placeholder, the downloader's goes into the tile URLs.
    m_mapKey = key;
    m_downloader.mapKey = key;
}

void TilesManager::setStyleUrl(const QString &url)
{
    m_styleUrl = url;
    m_downloader.styleUrl = url;
}

void TilesManager::setUrlTemplate(const QString &urlTemplate)
{
    m_urlTemplate = urlTemplate;
    m_downloader.urlTemplate = urlTemplate;
}

void TilesManager::slotTileAvailable(MapTile tile, QByteArray tileData)
{
    storeMapTile(tile.key(), QImage::fromData(tileData));
    emit newTilesAvailable();
}

void TilesManager::storeMapTile(const QString &tileString, const QImage &tileImage)
{
    if (m_tileStore.contains(tileString))
        return;
    // Images leave in the order they were stored, and a lookup does not renew one. The order list
    // must hold exactly the keys of the store, or takeFirst would name the wrong image.
    if (m_tileStore.size() >= storeLimit)
        m_tileStore.remove(m_storeOrder.takeFirst());
    m_tileStore.insert(tileString, tileImage);
    m_storeOrder.append(tileString);
}

void TilesManager::slotEmitNetworkError(QNetworkReply::NetworkError nwError)
{
    emit networkError(nwError);
}

void TilesManager::slotZoomLevelUnavailable(int zoom)
{
    // From this level on the fallback may download lower levels, and the
    // canvas shows its warning.
    if (zoom < m_unavailableZoom) {
        m_unavailableZoom = zoom;
        emit zoomLevelUnavailable(zoom);
    }
}

void TilesManager::reset()
{
    m_tileStore.clear();
    m_storeOrder.clear();
    m_unavailableZoom = noUnavailableZoom;
    m_downloader.reset();
}

QImage TilesManager::placeholderTile()
{
    if (m_placeholder.isNull()) {
        m_placeholder = QImage(256, 256, QImage::Format_RGB32);
        m_placeholder.fill(QColor(QStringLiteral("#EEEDE9")));
        QPainter painter(&m_placeholder);
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(10, 128, 236, 128), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         tr("Access Token required!"));
    }
    return m_placeholder;
}

QImage TilesManager::tileImage(const MapTile &tile, bool *fromLowerZoom)
{
    if (tile.provider == MapProviderMapbox && m_mapKey.isEmpty())
        return placeholderTile();
    m_downloader.hiDpi = hiDpi;
    const QString key = tile.key();
    const auto stored = m_tileStore.constFind(key);
    if (stored != m_tileStore.constEnd())
        return stored.value();
    if (tile.zoom < m_unavailableZoom && tile.zoom <= maxFetchZoom) {
        const QByteArray data = m_downloader.tileData(tile, true);
        if (!data.isEmpty()) {
            const QImage image = QImage::fromData(data);
            if (!image.isNull()) {
                storeMapTile(key, image);
                return image;
            }
        }
    }
    // The enlarged piece is not stored, so the real tile can take its place once it arrives.
    return lowerZoomImage(tile, fromLowerZoom);
}

QImage TilesManager::lowerZoomImage(const MapTile &tile, bool *fromLowerZoom)
{
    // While the tile itself may be fetched, its parents come from the disk cache only, without
    // extra downloads.
    const bool allowParents = tile.zoom >= m_unavailableZoom || tile.zoom > maxFetchZoom;
    int x = tile.x, y = tile.y, size = 256, offX = 0, offY = 0;
    for (int level = tile.zoom - 1; level >= 3 && size > 4; --level) {
        // Tracks where the tile lies inside its parent. Tile x 5, y 6 gives offset 128, 0 and size
        // 128 one level down, then 64, 128 and size 64 in parent 1, 1. This must run for skipped
        // levels too. From 256 the size reaches 4 after six levels, which ends the loop.
        offX = (x % 2) * 128 + offX / 2;
        offY = (y % 2) * 128 + offY / 2;
        x /= 2;
        y /= 2;
        size /= 2;
        if (level > m_unavailableZoom || level > maxFetchZoom)
            continue;
        const MapTile parent(x, y, level, tile.provider, tile.mapId, tile.style, tile.source);
        const QByteArray data = m_downloader.tileData(parent, allowParents);
        if (data.isEmpty())
            continue;
        const QImage image = QImage::fromData(data);
        if (image.isNull())
            continue;
        QImage piece;
        // A tile 512 pixels wide shows the same area with twice the pixels, so offsets and size
        // double.
        if (image.width() == 512)
            piece = image.copy(2 * offX, 2 * offY, 2 * size, 2 * size)
                        .scaled(512, 512, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        else
            piece = image.copy(offX, offY, size, size).scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (fromLowerZoom)
            *fromLowerZoom = true;
        return piece;
    }
    return {};
}

/*
 * Answers a request for a tile from the disk cache or starts one network request for it, whose
 * reply is checked, cached and passed on by signal. tileData and fileDownloaded are the two
 * halves: the first records the reply with its tile key in m_pendingReplies, the second looks it
 * up there and ignores a reply it does not know. Failures go into two lists that tileData consults
 * before it downloads. Reading and writing both take the file's path from cachePathParts.
 */
#include "tiledownloader.h"

#include "fhenumtables.h"
#include "fhnetworktimeout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

namespace {
QString styleKeyword(int style)
{
    switch (style) {
    case 1:
        return QStringLiteral("outdoors");
    case 2:
        return QStringLiteral("satellite");
    case 3:
        return QStringLiteral("hybrid");
    default:
        return QStringLiteral("streets");
    }
}

bool containsTile(const QList<MapTile> &list, const MapTile &tile)
{
    for (const MapTile &t : list)
        if (t.sameTileAs(tile))
            return true;
    return false;
}
} // namespace

TileDownloader::TileDownloader(const QString &cacheRoot)
{
    const QString root = cacheRoot.isEmpty() ? QDir::tempPath() + QLatin1Char('/') + QLatin1String(cacheFolderName)
                                             : cacheRoot;
    m_cache = std::make_unique<TileCacheFolder>(root);
    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &TileDownloader::fileDownloaded);
    // Needs m_cache and m_networkManager, because cleanCache also runs reset. urlTemplate is still
    // empty here, so the custom folder is not removed at start-up and its tiles are judged by age
    // alone.
    cleanCache();
    loadDefaultMaps();
}

TileDownloader::~TileDownloader() = default;

void TileDownloader::loadDefaultMaps()
{
    defaultMaps = MapTileConfig::defaultMaps();
}

void TileDownloader::cleanCache()
{
    m_cache->sweep(cacheMaxAgeDays, QDateTime::currentDateTime());
    reset();
}

void TileDownloader::reset()
{
    m_failedTiles.clear();
    m_missingTiles.clear();
    // Without a mapId, custom tiles are filed under the provider's name and not under the
    // template, so tiles of two templates would share one folder. Dropping it keeps tiles of an
    // earlier template from being shown for a new one.
    if (!urlTemplate.isEmpty())
        m_cache->removeFolder(enumKeyword(FhEnumTable::MapProvider, MapProviderCustom));
    m_networkManager->clearAccessCache();
}

bool TileDownloader::isFailed(const MapTile &tile) const
{
    return containsTile(m_failedTiles, tile) || containsTile(m_missingTiles, tile);
}

QStringList TileDownloader::cachePathParts(const MapTile &tile) const
{
    QStringList parts;
    // A mapId may hold slashes and then gives several folder levels: "a/b" with style 2 and no
    // styleUrl becomes "a", "b", "satellite" and the file name.
    if (tile.mapId.isEmpty())
        parts << enumKeyword(FhEnumTable::MapProvider, tile.provider);
    else
        parts << tile.mapId.split(QLatin1Char('/'));
    if (!styleUrl.isEmpty())
        parts << styleUrl.mid(styleUrl.lastIndexOf(QLatin1Char('/')) + 1);
    else
        parts << styleKeyword(tile.style);
    parts << tile.fileName;
    return parts;
}

QByteArray TileDownloader::userAgentFor(const MapTile &tile)
{
    if (tile.provider == MapProviderDefault)
        return QStringLiteral("Halvora %1").arg(QCoreApplication::applicationVersion()).toUtf8();
    return QByteArrayLiteral("Mozilla Firefox");
}

QString TileDownloader::tileUrl(const MapTile &tile) const
{
    QString url;
    switch (tile.provider) {
    case MapProviderDefault: {
        for (const DefaultMapEntry &entry : defaultMaps)
            if (entry.id == tile.mapId)
                url = (hiDpi && !entry.urlHiDpi.isEmpty()) ? entry.urlHiDpi : entry.url;
        if (url.contains(QLatin1String("%1")))
            url.replace(QLatin1String("%1"), QStringLiteral("%1/%2/%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y));
        break;
    }
    case MapProviderOpenStreetMap: {
        // Only the streets and outdoors styles get a server here. Any other style leaves url
        // empty, and tileData then sends no request.
        const QString server = tile.style == MapStyleStreets    ? MapTileConfig::server(QStringLiteral("openstreetmap"))
                               : tile.style == MapStyleOutdoors ? MapTileConfig::server(QStringLiteral("opentopomap"))
                                                                : QString();
        if (!server.isEmpty())
            url = server + QLatin1String("/${z}/${x}/${y}.png");
        break;
    }
    case MapProviderMapbox: {
        const QString server = MapTileConfig::server(QStringLiteral("mapbox"));
        if (server.isEmpty())
            break;
        QString path;
        if (styleUrl.isEmpty() || !styleUrl.startsWith(QLatin1String("mapbox:"))) {
            const QString name = styleUrl.isEmpty() ? styleKeyword(tile.style) : styleUrl;
            if (name == QLatin1String("satellite"))
                path = QStringLiteral("/v4/mapbox.%1/${z}/${x}/${y}${h}.png?access_token=%2");
            else
                path = QStringLiteral("/styles/v1/mapbox/%1-v11/tiles/256/${z}/${x}/${y}${h}?access_token=%2");
            // The two-string arg fills both places in one pass, so a "%2" inside the name is not
            // taken for the key's place.
            path = path.arg(name, mapKey);
        } else {
            const int at = styleUrl.indexOf(QLatin1String("styles/"));
            const QString style = at < 0 ? QString() : styleUrl.mid(at + 7);
            path = QStringLiteral("/styles/v1/%1/tiles/256/${z}/${x}/${y}${h}?access_token=%2").arg(style, mapKey);
        }
        url = server + path;
        break;
    }
    default:
        url = urlTemplate;
        break;
    }
    if (url.isEmpty())
        return url;
    const QString z = QString::number(tile.zoom), x = QString::number(tile.x), y = QString::number(tile.y);
    // Both spellings are filled, the one with the dollar sign first: replacing "{z}" first would
    // turn "${z}" into "$7" at zoom 7.
    url.replace(QLatin1String("${s}"), QLatin1String("a"));
    url.replace(QLatin1String("${z}"), z);
    url.replace(QLatin1String("${x}"), x);
    url.replace(QLatin1String("${y}"), y);
    url.replace(QLatin1String("{s}"), QLatin1String("a"));
    url.replace(QLatin1String("{z}"), z);
    url.replace(QLatin1String("{x}"), x);
    url.replace(QLatin1String("{y}"), y);
    const QString h = hiDpi ? QStringLiteral("@2x") : QString();
    url.replace(QLatin1String("${h}"), h);
    url.replace(QLatin1String("{h}"), h);
    // Templates come from project files: only web addresses are fetched,
    // never local files or resources.
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    return url;
}

QByteArray TileDownloader::tileData(const MapTile &tile, bool allowDownload)
{
    const QByteArray cached = m_cache->read(cachePathParts(tile));
    if (!cached.isEmpty())
        return cached;
    if (!allowDownload || isFailed(tile))
        return {};
    const QString key = tile.key();
    // The hash is keyed by reply, so the tile is searched among the values. Without this test a
    // repaint would start a second download while the first is still running.
    for (auto it = m_pendingReplies.cbegin(); it != m_pendingReplies.cend(); ++it)
        if (it.value() == key)
            return {};
    const QString url = tileUrl(tile);
    if (url.isEmpty())
        return {};
    QNetworkRequest request = FhNetworkTimeout::request(QUrl(url));
    request.setRawHeader("User-Agent", userAgentFor(tile));
    m_pendingReplies.insert(m_networkManager->get(request), key);
    return {};
}

void TileDownloader::fileDownloaded(QNetworkReply *reply)
{
    const auto it = m_pendingReplies.find(reply);
    if (it == m_pendingReplies.end()) {
        reply->deleteLater();
        return;
    }
    // Copied before the erase, which invalidates the iterator. deleteLater frees the reply only
    // when control is back in the event loop, so its error and bytes can still be read below.
    const QString key = it.value();
    m_pendingReplies.erase(it);
    reply->deleteLater();
    MapTile tile;
    if (!MapTile::fromKey(key, &tile))
        return;

    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::ContentNotFoundError) {
        // Remembered until the next reset, so a repaint does not ask again.
        m_missingTiles.append(tile);
        emit zoomLevelUnavailable(tile.zoom);
        return;
    }
    // Enters the tile in neither list, so the next tileData for it asks the server again.
    if (error == QNetworkReply::ServiceUnavailableError)
        return;
    if (error != QNetworkReply::NoError) {
        m_failedTiles.append(tile);
        emit networkError(error);
        return;
    }
    const QByteArray bytes = reply->readAll();
    // A server or proxy may answer 200 with an error page: only an image is kept.
    if (QImage::fromData(bytes).isNull()) {
        qDebug() << "map tile is no image" << reply->url().toString(QUrl::RemoveQuery);
        m_failedTiles.append(tile);
        return;
    }
    // A failed cache write does not hold the tile back: the listeners still get the bytes.
    const QStringList parts = cachePathParts(tile);
    if (!m_cache->write(parts, bytes))
        qDebug() << "error writing map cache " << parts.join(QLatin1Char('/'));
    emit tileDownloaded(tile, bytes);
}

#pragma once
// TileDownloader: turns a MapTile into the bytes of its image file, from the
// disk cache when the file is there, else by building the tile server's URL
// for the map's provider and sending a GET request; the bytes then arrive
// through tileDownloaded. A tile that failed (network error, a body that is
// no image) or is missing on the server (404) is not asked for again until
// reset(). Only bytes that decode as an image are written to the cache.
// GUI thread only; owns its network manager.

#include "maptile.h"
#include "maptileconfig.h"
#include "tilecachefolder.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <memory>

class QNetworkAccessManager;

class TileDownloader : public QObject
{
    Q_OBJECT
public:
    // The cache folder's name inside the system's temporary folder.
    static constexpr char cacheFolderName[] = "fhsw_maptiles";
    // Cached tiles created more than this many days ago are swept at start-up.
    static constexpr int cacheMaxAgeDays = 30;

    // cacheRoot empty: the folder "fhsw_maptiles" in the system's temporary folder.
    explicit TileDownloader(const QString &cacheRoot = QString());
    ~TileDownloader() override;

    // The cached bytes, or empty (a download may have been started when allowed).
    QByteArray tileData(const MapTile &tile, bool allowDownload);
    // Empties the failed and missing tiles; a map with a URL template also
    // drops the "custom" folder of the cache; clears the network access cache.
    void reset();
    // Deletes old "*.png" files two folders down, then reset().
    void cleanCache();
    // Reads the built-in map list from the configuration.
    void loadDefaultMaps();

    // The tile server's URL; empty when the provider or style has none, or
    // when it is no http or https address.
    QString tileUrl(const MapTile &tile) const;
    // Path parts of the tile's file inside the cache folder.
    QStringList cachePathParts(const MapTile &tile) const;
    // The User-Agent of the tile's requests.
    static QByteArray userAgentFor(const MapTile &tile);

    bool hiDpi = false;
    QString mapKey;
    QString styleUrl;
    QString urlTemplate;
    QList<DefaultMapEntry> defaultMaps;

    const TileCacheFolder &cacheFolder() const { return *m_cache; }
    int pendingCount() const { return int(m_pendingReplies.size()); }
    bool isFailed(const MapTile &tile) const;

signals:
    void tileDownloaded(MapTile tile, QByteArray data);
    void networkError(QNetworkReply::NetworkError nwError);
    void zoomLevelUnavailable(int zoom);

public slots:
    void fileDownloaded(QNetworkReply *reply);

private:
    std::unique_ptr<TileCacheFolder> m_cache;
    QNetworkAccessManager *m_networkManager = nullptr;
    QHash<QNetworkReply *, QString> m_pendingReplies;
    QList<MapTile> m_failedTiles;
    QList<MapTile> m_missingTiles;
};

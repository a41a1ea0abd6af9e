#pragma once
// TilesManager: the tile source of the map canvas. Owns the downloader, keeps
// the 31 most recently stored decoded tiles, and answers the canvas's tile
// lookups, cutting an enlarged piece out of a lower-zoom tile while a tile
// is missing. Reports new tiles, network errors and the lowest zoom level
// the server has no tiles for. A child of the canvas; GUI thread only.

#include "maptile.h"
#include "tiledownloader.h"

#include <QHash>
#include <QImage>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>

class TilesManager : public QObject
{
    Q_OBJECT
public:
    // The store keeps at most this many images.
    static constexpr int storeLimit = 31;
    // Tiles above this zoom level are never fetched.
    static constexpr int maxFetchZoom = 19;
    static constexpr int noUnavailableZoom = 10000;

    explicit TilesManager(QObject *parent = nullptr, const QString &cacheRoot = QString());
    ~TilesManager() override;

    void setMapKey(const QString &key);
    void setStyleUrl(const QString &url);
    void setUrlTemplate(const QString &urlTemplate);
    QString mapKey() const { return m_mapKey; }
    QString styleUrl() const { return m_styleUrl; }
    QString urlTemplate() const { return m_urlTemplate; }

    // The image of one tile, or a null image; fromLowerZoom is set when it was
    // cut from a tile of a lower zoom level.
    QImage tileImage(const MapTile &tile, bool *fromLowerZoom = nullptr);
    void storeMapTile(const QString &tileString, const QImage &tileImage);
    bool hasStoredTile(const QString &key) const { return m_tileStore.contains(key); }
    QStringList storedKeys() const { return m_storeOrder; }
    // Empties the store, forgets the unavailable zoom and resets the downloader.
    void reset();
    // The "Access Token required!" tile of a Mapbox map without access token.
    QImage placeholderTile();

    bool hiDpi = false;
    int unavailableZoom() const { return m_unavailableZoom; }
    TileDownloader &downloader() { return m_downloader; }

signals:
    void newTilesAvailable();
    void zoomLevelUnavailable(int zoom);
    void networkError(QNetworkReply::NetworkError nwError);

public slots:
    void slotTileAvailable(MapTile tile, QByteArray tileData);
    void slotEmitNetworkError(QNetworkReply::NetworkError nwError);
    void slotZoomLevelUnavailable(int zoom);

private:
    QImage lowerZoomImage(const MapTile &tile, bool *fromLowerZoom);

    TileDownloader m_downloader;
    QHash<QString, QImage> m_tileStore;
    QStringList m_storeOrder;
    QImage m_placeholder;
    QString m_mapKey;
    QString m_styleUrl;
    QString m_urlTemplate;
    int m_unavailableZoom = noUnavailableZoom;
};

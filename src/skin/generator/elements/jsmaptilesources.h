#pragma once
// The tile sources a map element's script draws its web maps from: the hosts
// of the outside tile services, the URL expressions of Mapbox styles and the
// layer lists of the Google and Leaflet forms of the map. Script text only;
// the map element (JsSkinElementMap) decides where it goes.

#include <QString>
#include <QStringList>

class JsMapTileSources
{
public:
    static constexpr int ProviderGoogle = 1;
    static constexpr int ProviderMapbox = 5;
    static constexpr int ProviderCustom = 99;

    // Hosts of the outside tile services (scheme https is fixed). Tests
    // point them at their own servers.
    struct TileHosts
    {
        QString openStreetMapSubdomains = QStringLiteral("{s}.tile.openstreetmap.org");
        QString openStreetMap = QStringLiteral("tile.openstreetmap.org");
        QString openTopoMapSubdomains = QStringLiteral("{s}.tile.opentopomap.org");
        QString openTopoMap = QStringLiteral("a.tile.opentopomap.org");
        QString mapbox = QStringLiteral("api.mapbox.com");
    };
    static TileHosts &tileHosts();

    // The lines of getTileUrl that fill a URL template's placeholders.
    static QStringList tileUrlPlaceholderCode();
    static QString mapboxStyleUrlExpression(const QString &style);
    static QString mapboxUserStyleUrlExpression(const QString &style);
    static QString mapboxStyleTileLayerExpression(const QString &style);
    static QString mapboxUserStyleTileLayerExpression(const QString &style);
    static QString mapboxRasterUrlExpression(const QString &style);
    // The layer list of a map div `me` from the map details' lists `urls`,
    // `names` and `maxZooms`, for a provider.
    static QStringList googleLayerListCode(const QString &me, const QString &urls, const QString &names, const QString &maxZooms,
                                           int provider);
    static QStringList leafletLayerListCode(const QString &me, const QString &urls, const QString &names, const QString &maxZooms,
                                            int provider);

    // "https://" and a host, for a single-quoted script string.
    static QString hostLiteral(const QString &host);
    // The "/zoom/x/y.png" end of a Google tile URL expression.
    static QString googleTilePath();
    // One Google image map type: getTileUrl from `tileBody`, then the members.
    static QStringList imageMapType(const QString &head, const QStringList &tileBody, const QStringList &members, const QString &tail);
    static QStringList typeMembers(const QString &maxZoom, const QString &name);
};

#pragma once
// FhGooglePlacesApi: looks places up in the Google Places web service
// (autocomplete, nearby search, details), keeps one FhGooglePlace per place
// id for its whole life, downloads the category icons once per URL, and
// writes and reads the place cache the dock keeps in the project. The service
// client belongs to the Google sign-in. GUI thread only.

#include "fhgeoposition.h"
#include "fhprogress.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include "fhgoogleplace.h"
#include "fhasyncprogressplaces.h"

class FhServiceClient;
class FhServiceReply;

using FhGooglePlaceSPtr = QSharedPointer<FhGooglePlace>;

using FhAsyncProgressPlacesSPtr = QSharedPointer<FhAsyncProgressPlaces>;

class FhGooglePlacesApi : public QObject
{
    Q_OBJECT
public:
    explicit FhGooglePlacesApi(FhServiceClient *network, QObject *parent = nullptr);
    ~FhGooglePlacesApi() override;

    void setApiKey(const QString &key) { m_apiKey = key; }
    // Tests move time along; the real clock otherwise.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    FhAsyncProgressPlacesSPtr findPlaces(const QString &text, const FhGeoPosition &position, bool autoComplete);
    FhAsyncProgressSPtr requestDetails(const QString &placeId);
    FhGooglePlaceSPtr place(const QString &placeId, bool requestDetails);
    FhGooglePlaceSPtr placeWithName(const QString &placeId, const QString &name);
    FhAsyncProgressSPtr requestIcon(const QString &placeId);
    QByteArray cacheToJson(const QStringList &placeIds) const;
    void loadCache(const QByteArray &json);
    FhGooglePlaceSPtr insertCachedPlace(const QString &placeId, const QJsonObject &entry, const QDateTime &timestamp);

    // "%1,%2": six significant digits each, point as separator.
    static QString locationText(const FhGeoPosition &position);

signals:
    void requestError(QNetworkReply::NetworkError code, QString message, QString details = QString());
    void debugOutput(QStringList text);

private:
    enum class KeyKind { Details, Search };
    QDateTime now() const;
    QUrl endpoint(const QString &path) const;
    void addKey(QList<QPair<QString, QString>> &items, KeyKind kind) const;
    // Reports a transport error or a refused "status"; true when it did.
    bool replyFailed(FhServiceReply *reply, const QByteArray &body, const char *criticalPrefix, FhAsyncProgress *handle);
    FhGooglePlaceSPtr getOrCreate(const QString &placeId);

    FhServiceClient *m_network = nullptr;
    QMap<QString, FhGooglePlaceSPtr> m_places;
    QMap<QString, QByteArray> m_iconCache;
    QMap<QString, FhServiceReply *> m_iconsInFlight;
    QString m_apiKey;
    std::function<QDateTime()> m_clock;
};

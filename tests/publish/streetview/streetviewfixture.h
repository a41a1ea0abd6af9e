#pragma once
// What the Street View client tests share: a sign-in and a client pointed at
// a stand-in, photo JSON in the service's shape, and a listing that fills the
// store from given photos.

#include "fhgoogleoauth.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "googlestandin.h"

#include <QJsonArray>

namespace StandIn {

inline QJsonObject photoJson(const QString &id, double lat = 0, double lng = 0,
                             const QString &captureTime = QStringLiteral("2024-05-17T10:00:00Z"),
                             const QStringList &connections = {}, const QStringList &places = {}, int views = 0,
                             const QString &thumbnail = QString())
{
    QJsonArray links;
    for (const QString &c : connections)
        links.append(QJsonObject{{"target", QJsonObject{{"id", c}}}});
    QJsonArray placeArray;
    for (const QString &p : places) {
        const QStringList parts = p.split(QLatin1Char(':')); // "id:name"
        QJsonObject place{{"placeId", parts.value(0)}};
        if (parts.size() > 1)
            place.insert("name", parts.value(1));
        placeArray.append(place);
    }
    QJsonObject json{{"photoId", QJsonObject{{"id", id}}},
                     {"pose", QJsonObject{{"latLngPair", QJsonObject{{"latitude", lat}, {"longitude", lng}}}, {"heading", 10}}},
                     {"captureTime", captureTime},
                     {"thumbnailUrl", thumbnail.isEmpty() ? QStringLiteral("http://thumbs.invalid/") + id + ".jpg" : thumbnail},
                     {"viewCount", QString::number(views)},
                     {"places", placeArray}};
    if (!connections.isEmpty())
        json.insert("connections", links);
    return json;
}

// Waits for a handle to finish; false when there is none or it never does.
inline bool finished(const FhAsyncProgressSPtr &handle, bool *success, int timeoutMs = 10000)
{
    if (!handle)
        return false;
    bool result = false;
    QObject::connect(handle.get(), &FhAsyncProgress::finished, handle.get(), [&result](bool ok) { result = ok; });
    if (!handle->isFinished() && !waitFor([&] { return handle->isFinished(); }, timeoutMs))
        return false;
    if (success)
        *success = result;
    return true;
}

struct Client
{
    QSharedPointer<FhGoogleOAuth> oauth;
    QSharedPointer<FhGooglePlacesApi> places;
    std::unique_ptr<FhGoogleStreetViewApi> api;

    Client()
    {
        oauth.reset(new FhGoogleOAuth(nullptr));
        oauth->setAccessToken(QStringLiteral("AT-live"));
        places.reset(new FhGooglePlacesApi(oauth->client()));
        api = std::make_unique<FhGoogleStreetViewApi>(oauth, places);
    }

    // Fills the store through a one-page listing of these photos.
    bool list(Server &google, const QList<QJsonObject> &photos)
    {
        QJsonArray array;
        for (const QJsonObject &p : photos)
            array.append(p);
        const auto previous = google.route;
        google.route = [array](const Request &) { return Reply::json(QJsonObject{{"photos", array}}); };
        FhAsyncProgressSPtr handle = api->requestPhotoPage(QString());
        const bool ok = handle && waitFor([&] { return handle->isFinished(); });
        google.route = previous;
        return ok;
    }
};

} // namespace StandIn

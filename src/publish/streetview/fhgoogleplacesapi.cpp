/*
 * Sends place searches, detail lookups and icon downloads through one service client and keeps a
 * shared FhGooglePlace per id in m_places. A request returns its progress handle at once; the
 * reply is handled later in a lambda that stores the data and finishes the handle. Search and
 * detail replies first pass replyFailed, which also catches refusals sent as successful HTTP
 * answers. Searches yield only ids, which callers turn into places with place(), and that call
 * decides whether details must be fetched. Icons are cached by URL, and details can be saved as
 * JSON and loaded again while young enough.
 */
#include "fhgoogleplacesapi.h"

#include "fhgoogleconfig.h"
#include "fhgoogleoauth.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

FhGooglePlacesApi::FhGooglePlacesApi(FhServiceClient *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

FhGooglePlacesApi::~FhGooglePlacesApi() = default;

// The request throttle and the cache ages both take their time from here, so an injected clock
// moves them together.
QDateTime FhGooglePlacesApi::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Six significant digits, not six decimals: 48.858372 becomes 48.8584, while -122.419416 becomes
// -122.419. QString::number ignores the locale, so the decimal sign stays a dot and the comma can
// separate the two values.
QString FhGooglePlacesApi::locationText(const FhGeoPosition &position)
{
    return QStringLiteral("%1,%2").arg(QString::number(position.latitude(), 'g', 6),
                                       QString::number(position.longitude(), 'g', 6));
}

QUrl FhGooglePlacesApi::endpoint(const QString &path) const
{
    return FhGoogleConfig::endpoint(FhGoogleConfig::placesBase(), path);
}

// A key set on this object serves both kinds and wins over the configured ones. When neither
// exists the parameter is left out rather than sent empty.
void FhGooglePlacesApi::addKey(QList<QPair<QString, QString>> &items, KeyKind kind) const
{
    QString key = m_apiKey;
    if (key.isEmpty())
        key = kind == KeyKind::Details ? FhGoogleConfig::placesDetailsKey() : FhGoogleConfig::placesSearchKey();
    if (!key.isEmpty())
        items.append({QStringLiteral("key"), key});
}

namespace {

QUrl withQuery(QUrl url, const QList<QPair<QString, QString>> &items)
{
    QUrlQuery query;
    query.setQueryItems(items);
    // QUrlQuery leaves a plus sign as it is, and servers commonly read it as a space in a query. A
    // search for "A+B" therefore goes out as "A%2BB". StrictMode takes the text as already
    // encoded.
    url.setQuery(query.toString(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%2B")), QUrl::StrictMode);
    return url;
}

QStringList latin1Lines(const QByteArray &body)
{
    return QString::fromLatin1(body).split(QLatin1Char('\n'));
}

} // namespace

// Returns true when the reply was a failure; the error has then been reported and the handle
// finished, so the caller must return without touching the handle again. On false the handle is
// still open. A body that is not a JSON object carries no status and passes as false, which is why
// callers check the document themselves.
bool FhGooglePlacesApi::replyFailed(FhServiceReply *reply, const QByteArray &body, const char *criticalPrefix,
                                    FhAsyncProgress *handle)
{
    if (reply->error() != QNetworkReply::NoError) {
        for (const auto &pair : reply->rawHeaderPairs())
            qDebug().noquote() << QString::fromLatin1(pair.first + ": " + pair.second);
        qDebug().noquote() << QString::fromUtf8(body);
        // The error text names the URL, whose query carries the key.
        qCritical().noquote() << criticalPrefix << FhGoogleConfig::redactedError(reply);
        emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                          FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
        handle->finish(false);
        return true;
    }
    emit debugOutput(latin1Lines(body));
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    // ZERO_RESULTS is a valid answer with nothing in it, so a search that finds nothing finishes
    // successfully with no ids. A status such as OVER_QUERY_LIMIT becomes the message of an
    // UnknownServerError, since the transport itself reported no error.
    const QString status = json.value(QStringLiteral("status")).toString();
    // The service answers refusals (a bad key, a quota) with status 200.
    if (json.contains(QStringLiteral("status")) && status != QLatin1String("OK")
        && status != QLatin1String("ZERO_RESULTS")) {
        qCritical().noquote() << criticalPrefix << status;
        emit requestError(QNetworkReply::UnknownServerError, status,
                          json.value(QStringLiteral("error_message")).toString());
        handle->finish(false);
        return true;
    }
    return false;
}

// Every caller asking for the same id gets the same object, so listeners connected to a place see
// later answers for it. A new place has no fields set yet.
FhGooglePlaceSPtr FhGooglePlacesApi::getOrCreate(const QString &placeId)
{
    FhGooglePlaceSPtr place = m_places.value(placeId);
    if (!place) {
        place.reset(new FhGooglePlace);
        m_places.insert(placeId, place);
    }
    return place;
}

// Chooses between two services: autocomplete for typed text, nearby search otherwise. Autocomplete
// with empty text also falls to the nearby search, which then lists what is closest. The handle's
// resultIds are complete once it finishes with true.
FhAsyncProgressPlacesSPtr FhGooglePlacesApi::findPlaces(const QString &text, const FhGeoPosition &position,
                                                        bool autoComplete)
{
    FhAsyncProgressPlacesSPtr handle(new FhAsyncProgressPlaces);
    QList<QPair<QString, QString>> items;
    QUrl url;
    const QString location = locationText(position);
    if (autoComplete && !text.isEmpty()) {
        url = endpoint(QStringLiteral("/maps/api/place/autocomplete/json"));
        addKey(items, KeyKind::Search);
        items.append({QStringLiteral("input"), text});
        items.append({QStringLiteral("location"), location});
        // The service reports distance_meters only when it is given an origin.
        items.append({QStringLiteral("origin"), location});
        items.append({QStringLiteral("radius"), QStringLiteral("5000")});
        // Makes the radius a hard limit; without it the location would only bias the predictions.
        items.append({QStringLiteral("strictbounds"), QStringLiteral("1")});
        items.append({QStringLiteral("types"), QStringLiteral("establishment")});
    } else {
        url = endpoint(QStringLiteral("/maps/api/place/nearbysearch/json"));
        addKey(items, KeyKind::Search);
        items.append({QStringLiteral("location"), location});
        if (!text.isEmpty()) {
            items.append({QStringLiteral("keyword"), text});
            items.append({QStringLiteral("radius"), QStringLiteral("5000")});
            items.append({QStringLiteral("rankby"), QStringLiteral("prominence")});
        } else {
            // The service does not accept a radius together with ranking by distance, so none is
            // added here.
            items.append({QStringLiteral("rankby"), QStringLiteral("distance")});
        }
    }
    FhServiceRequest request;
    request.url = withQuery(url, items);
    // The address carries the key.
    request.carriesSecret = true;
    request.expect = FhServiceRequest::Expect::JsonObject;
    request.service = tr("The places service");
    FhServiceReply *reply = m_network->send(request);
    // With this object as context the lambda does not run once the object is gone. The handle is
    // captured by value and so lives until the reply arrives, even if the caller drops it.
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (replyFailed(reply, body, "Places error:", handle.get()))
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // Reached for a body that is broken or is, say, a bare array; replyFailed lets both
        // through.
        if (!doc.isObject()) {
            handle->finish(false);
            return;
        }
        const QJsonObject json = doc.object();
        for (const QJsonValue &v : json.value(QStringLiteral("results")).toArray()) {
            const QJsonObject element = v.toObject();
            const QString id = element.value(QStringLiteral("place_id")).toString();
            if (id.isEmpty())
                continue;
            // A hit without a name is still listed but creates no place, so place() without a
            // details request may return null for a listed id.
            if (element.contains(QStringLiteral("name")))
                getOrCreate(id)->fromJson(element, false);
            handle->resultIds.append(id);
        }
        for (const QJsonValue &v : json.value(QStringLiteral("predictions")).toArray()) {
            const QJsonObject element = v.toObject();
            const QString id = element.value(QStringLiteral("place_id")).toString();
            if (id.isEmpty())
                continue;
            handle->resultIds.append(id);
            // A place first met here is marked as needing details, because a prediction carries
            // little more than its texts.
            FhGooglePlaceSPtr place = placeWithName(id, QString());
            // Runs unless both texts are known, and then replaces the name even if one was set.
            // The description is the fallback: "Cafe Rio, Main Street 5" gives way to the main
            // text "Cafe Rio", and "Main Street 5" fills an empty address.
            if (place->name.isEmpty() || place->address.isEmpty()) {
                place->name = element.value(QStringLiteral("description")).toString();
                if (element.contains(QStringLiteral("structured_formatting"))) {
                    const QJsonObject formatting = element.value(QStringLiteral("structured_formatting")).toObject();
                    if (formatting.contains(QStringLiteral("main_text")))
                        place->name = formatting.value(QStringLiteral("main_text")).toString();
                    if (place->address.isEmpty() && formatting.contains(QStringLiteral("secondary_text")))
                        place->address = formatting.value(QStringLiteral("secondary_text")).toString();
                }
            }
            // Metres to kilometres: 850 is stored as 0.85.
            if (element.contains(QStringLiteral("distance_meters")))
                place->distanceKm = element.value(QStringLiteral("distance_meters")).toDouble() * 0.001;
        }
        handle->finish(true);
    });
    return handle;
}

FhAsyncProgressSPtr FhGooglePlacesApi::requestDetails(const QString &placeId)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    QList<QPair<QString, QString>> items;
    addKey(items, KeyKind::Details);
    items.append({QStringLiteral("placeid"), placeId});
    items.append({QStringLiteral("fields"), QStringLiteral("name,icon,url,vicinity,geometry")});
    // Stamped before sending, so that place() does not ask again while this request is under way.
    // An unknown id is not created here but only when a good answer arrives.
    if (FhGooglePlaceSPtr known = m_places.value(placeId))
        known->lastRequest = now();
    FhServiceRequest request;
    request.url = withQuery(endpoint(QStringLiteral("/maps/api/place/details/json")), items);
    // The address carries the key.
    request.carriesSecret = true;
    request.expect = FhServiceRequest::Expect::JsonObject;
    request.service = tr("The places service");
    FhServiceReply *reply = m_network->send(request);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, placeId]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (replyFailed(reply, body, "SV error:", handle.get()))
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (!doc.isObject()) {
            handle->finish(false);
            return;
        }
        handle->finish(true);
        FhGooglePlaceSPtr place = getOrCreate(placeId);
        place->lastRequest = now();
        const QJsonObject result = doc.object().value(QStringLiteral("result")).toObject();
        // An answer without a result, such as ZERO_RESULTS, leaves earlier details and their time
        // alone; updated() is emitted all the same.
        if (!result.isEmpty()) {
            place->fromJson(result, true);
            place->details = result;
            place->detailsTime = now();
        }
        emit place->updated();
    });
    return handle;
}

// Returns at once with what is known; fetched details arrive later through the place's updated()
// signal. Without requestDetailsToo nothing is sent or created, and an unknown id gives null.
FhGooglePlaceSPtr FhGooglePlacesApi::place(const QString &placeId, bool requestDetailsToo)
{
    FhGooglePlaceSPtr known = m_places.value(placeId);
    if (!requestDetailsToo)
        return known;
    if (!known) {
        known = getOrCreate(placeId);
        requestDetails(placeId);
        return known;
    }
    // At most one automatic request a minute per place: 59 seconds after the last one nothing is
    // sent, after 61 seconds it is. A known place whose request failed keeps needsDetails and so
    // gets another try later.
    if (known->needsDetails
        && (!known->lastRequest.isValid() || known->lastRequest.msecsTo(now()) > 60000))
        requestDetails(placeId);
    return known;
}

// The given name only fills a gap and never replaces a known one. The needsDetails mark on a new
// place makes a later place() call with details fetch them.
FhGooglePlaceSPtr FhGooglePlacesApi::placeWithName(const QString &placeId, const QString &name)
{
    FhGooglePlaceSPtr known = m_places.value(placeId);
    if (!known) {
        known = getOrCreate(placeId);
        known->needsDetails = true;
    }
    if (known->name.isEmpty())
        known->name = name;
    return known;
}

// A null handle means that no download was started: the place is unknown, has no icon address, is
// already waiting, or was served from the cache. In the cached case updated() fires before this
// returns.
FhAsyncProgressSPtr FhGooglePlacesApi::requestIcon(const QString &placeId)
{
    FhGooglePlaceSPtr known = placeId.isEmpty() ? FhGooglePlaceSPtr() : m_places.value(placeId);
    if (!known || known->iconUrl.isEmpty())
        return FhAsyncProgressSPtr();
    const QString iconUrl = known->iconUrl;
    if (m_iconCache.contains(iconUrl)) {
        known->iconData = m_iconCache.value(iconUrl);
        emit known->updated();
        return FhAsyncProgressSPtr();
    }
    if (known->iconRequested)
        return FhAsyncProgressSPtr();
    known->iconRequested = true;
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhServiceRequest request;
    request.url = QUrl(iconUrl);
    request.expect = FhServiceRequest::Expect::Image;
    request.service = tr("The places service");
    FhServiceReply *reply = m_network->send(request);
    m_iconsInFlight.insert(iconUrl, reply);
    // The pending download does not keep the place alive. If it goes meanwhile, the bytes still
    // enter the cache for other places with the same icon address.
    QWeakPointer<FhGooglePlace> weak = known;
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, weak, iconUrl]() {
        reply->deleteLater();
        FhGooglePlaceSPtr place = weak.toStrongRef();
        // Cleared before the error check, so a failed download can be requested again.
        if (place)
            place->iconRequested = false;
        m_iconsInFlight.remove(iconUrl);
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            for (const auto &pair : reply->rawHeaderPairs())
                qDebug().noquote() << QString::fromLatin1(pair.first + ": " + pair.second);
            qDebug().noquote() << QString::fromUtf8(body);
            qCritical().noquote() << "Download Image error:" << FhGoogleConfig::redactedError(reply);
            handle->finish(false);
            return;
        }
        m_iconCache.insert(iconUrl, body);
        if (place)
            place->iconData = body;
        handle->finish(true);
        if (place)
            emit place->updated();
    });
    return handle;
}

// Unknown ids and places without details are skipped. The timestamp is when the details were
// obtained, not when they are saved, so saving again does not make an entry look younger.
QByteArray FhGooglePlacesApi::cacheToJson(const QStringList &placeIds) const
{
    QJsonArray entries;
    for (const QString &id : placeIds) {
        const FhGooglePlaceSPtr place = m_places.value(id);
        if (!place || !place->hasDetails)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("entry"), place->details);
        // The first 19 characters are yyyy-MM-ddTHH:mm:ss, without any zone suffix. loadCache
        // reads such a text as local time, hence the conversion before writing.
        entry.insert(QStringLiteral("timestamp"), place->detailsTime.toLocalTime().toString(Qt::ISODate).left(19));
        entry.insert(QStringLiteral("placeid"), id);
        entries.append(entry);
    }
    // QJsonObject keeps its keys sorted, so the compact form has them in order.
    return QJsonDocument(QJsonObject{{QStringLiteral("entries"), entries}}).toJson(QJsonDocument::Compact);
}

// Text that does not parse yields no entries and changes nothing. Places already held are kept and
// merged through insertCachedPlace.
void FhGooglePlacesApi::loadCache(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QDateTime current = now();
    for (const QJsonValue &v : doc.object().value(QStringLiteral("entries")).toArray()) {
        const QJsonObject element = v.toObject();
        if (element.isEmpty())
            continue;
        const QDateTime timestamp = QDateTime::fromString(element.value(QStringLiteral("timestamp")).toString(), Qt::ISODate);
        const QString id = element.value(QStringLiteral("placeid")).toString();
        const QJsonObject entry = element.value(QStringLiteral("entry")).toObject();
        // Counted in calendar days: 24 is accepted, 25 is dropped. An unreadable timestamp gets an
        // age far over the limit, so its entry is dropped too.
        const qint64 age = timestamp.isValid() ? timestamp.daysTo(current) : 1000000;
        qDebug() << "Place cache age" << age;
        if (age < 25 && !id.isEmpty() && !entry.isEmpty())
            insertCachedPlace(id, entry, timestamp);
    }
}

FhGooglePlaceSPtr FhGooglePlacesApi::insertCachedPlace(const QString &placeId, const QJsonObject &entry,
                                                       const QDateTime &timestamp)
{
    FhGooglePlaceSPtr place = getOrCreate(placeId);
    // Details as new as the cached ones or newer stay. A place known only from a search has no
    // detailsTime and takes the entry, which also clears needsDetails and so spares a request.
    if (!place->detailsTime.isValid() || place->detailsTime < timestamp) {
        place->fromJson(entry, true);
        place->detailsTime = timestamp;
        place->details = entry;
    }
    return place;
}

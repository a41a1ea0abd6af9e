#pragma once
// One fuzz input through the Street View clients' readers of Google's JSON:
// the bytes are a reply body whose object (or each object of an array, or of
// its "photos" and "results" lists) is read as a photo with its pose, as a
// pose alone and as a place, from a search and from details. A photo or pose
// that was read writes the same JSON again once it has read its own. The
// body is also read as a sign-in token reply (of a grant, a refresh or its
// error) and as a profile reply, as the sign-in reads them.
// Shared by the libFuzzer target and the corpus replay test.

#include "fhgoogleoauthreply.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "fhstreetviewphoto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace FuzzStreetViewJson {

[[noreturn]] inline void fail(const char *what, const QByteArray &first, const QByteArray &second)
{
    std::fprintf(stderr, "fuzz_streetviewjson: %s\n%s\n--- then ---\n%s\n", what, first.constData(),
                 second.constData());
    std::abort();
}

inline QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

template<typename Record, typename... Arguments>
void readTwice(const QJsonObject &object, Arguments... arguments)
{
    Record first(arguments...);
    if (!first.fromJson(object))
        return;
    const QByteArray written = text(first.toJson());
    Record second(arguments...);
    second.fromJson(first.toJson());
    const QByteArray again = text(second.toJson());
    if (written != again)
        fail("a record does not write what it read from its own JSON", written, again);
}

inline void readRecord(const QJsonObject &object)
{
    FhGoogleStreetViewApi::idOf(object);
    readTwice<FhStreetViewPhoto>(object, static_cast<FhGoogleStreetViewApi *>(nullptr));
    readTwice<FhStreetViewPose>(object);
    for (bool fromDetails : {false, true}) {
        FhGooglePlace place;
        place.fromJson(object, fromDetails);
    }
}

inline void readSignInReplies(const QByteArray &bytes)
{
    const FhGoogleTokenReply tokens = FhGoogleTokenReply::parse(bytes);
    if (!tokens.isObject && (!tokens.accessToken.isEmpty() || !tokens.refreshToken.isEmpty() || tokens.expiresIn != 0))
        fail("a token reply that is no object gives tokens", bytes, tokens.accessToken.toUtf8());
    // Received at a fixed time: a lifetime that runs out of the clock's
    // range gives no expiry, which the sign-in takes for one to refresh.
    const QDateTime received(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QDateTime expiry = tokens.expiry(received);
    if (expiry.isValid() && (tokens.expiresIn > 0) != (expiry > received))
        fail("a token's expiry is on the wrong side of its reply", bytes, expiry.toString(Qt::ISODate).toUtf8());
    const FhGoogleProfileReply profile = FhGoogleProfileReply::parse(bytes);
    if (!profile.isObject && !(profile.id + profile.name + profile.email + profile.picture).isEmpty())
        fail("a profile reply that is no object gives a profile", bytes, profile.id.toUtf8());
}

inline void run(const QByteArray &bytes)
{
    readSignInReplies(bytes);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonObject object = doc.object();
    if (doc.isObject())
        readRecord(object);
    QJsonArray list = doc.array();
    for (const char *name : {"photos", "results", "candidates"})
        for (const QJsonValue &value : object.value(QLatin1String(name)).toArray())
            list.append(value);
    for (const QJsonValue &value : std::as_const(list))
        readRecord(value.toObject());
    if (object.value(QLatin1String("result")).isObject())
        readRecord(object.value(QLatin1String("result")).toObject());
}

} // namespace FuzzStreetViewJson

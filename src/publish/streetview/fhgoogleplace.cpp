/*
 * Copies one Places answer, from a search or a details lookup, into a place object. Fields tested
 * with contains keep their earlier value when the answer lacks them, so a short search hit does
 * not wipe a fuller answer.
 */
#include "fhgoogleplace.h"

#include "fhgoogleplacesapi.h"
#include "fhgoogleconfig.h"
#include "fhgoogleoauth.h"
#include "fhnetworktimeout.h"
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

FhGooglePlace::FhGooglePlace(QObject *parent)
    : QObject(parent)
{
}

void FhGooglePlace::fromJson(const QJsonObject &json, bool fromDetails)
{
    placeId = json.value(QStringLiteral("place_id")).toString();
    if (json.contains(QStringLiteral("name")))
        name = json.value(QStringLiteral("name")).toString();
    if (json.contains(QStringLiteral("icon")))
        iconUrl = json.value(QStringLiteral("icon")).toString();
    if (json.contains(QStringLiteral("geometry"))) {
        const QJsonObject location = json.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("location")).toObject();
        // An empty location keeps the earlier coordinates; one that lacks lat or lng sets the
        // absent value to 0.
        if (!location.isEmpty()) {
            latitude = location.value(QStringLiteral("lat")).toDouble(0.0);
            longitude = location.value(QStringLiteral("lng")).toDouble(0.0);
        }
    }
    if (json.contains(QStringLiteral("vicinity")))
        address = json.value(QStringLiteral("vicinity")).toString();
    if (json.contains(QStringLiteral("url")))
        url = json.value(QStringLiteral("url")).toString();
    if (json.contains(QStringLiteral("website")))
        website = json.value(QStringLiteral("website")).toString();
    // Read after vicinity, so the full address wins when an answer has both.
    if (json.contains(QStringLiteral("formatted_address")))
        address = json.value(QStringLiteral("formatted_address")).toString();
    // hasDetails is not cleared by a search hit, so a place can have details and still ask for
    // newer ones.
    if (fromDetails) {
        hasDetails = true;
        needsDetails = false;
    } else {
        needsDetails = true;
    }
}

FhGooglePlace::~FhGooglePlace() = default;

/*
 * Holds what is known of one place, filled step by step from search hits, details and icon
 * downloads; updated() tells listeners that an asynchronous answer has arrived.
 */
#pragma once
// FhGooglePlace: one place found by the Places search (see fhgoogleplacesapi.h).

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

class FhGooglePlace : public QObject
{
    Q_OBJECT
public:
    explicit FhGooglePlace(QObject *parent = nullptr);
    ~FhGooglePlace() override;

    void fromJson(const QJsonObject &json, bool fromDetails);

    // True from the sending of an icon request until its reply, to stop a second one.
    bool iconRequested = false;
    bool hasDetails = false;
    bool needsDetails = false;
    QString name;
    QString placeId;
    QString iconUrl;
    QByteArray iconData;
    QString url;
    QString website;
    QString address;
    double latitude = 0.0;
    double longitude = 0.0;
    // Negative until a prediction brings a distance.
    double distanceKm = -1.0;
    QDateTime lastRequest;
    QJsonObject details;
    QDateTime detailsTime;

signals:
    void updated();
};

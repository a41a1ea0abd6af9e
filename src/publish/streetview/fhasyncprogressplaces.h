#pragma once
// FhAsyncProgressPlaces: see below (fhgoogleplacesapi.h runs the searches).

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

// The handle of one search; resultIds holds the reply's place ids in order.
class FhAsyncProgressPlaces : public FhAsyncProgress
{
    Q_OBJECT
public:
    explicit FhAsyncProgressPlaces(QObject *parent = nullptr);
    ~FhAsyncProgressPlaces() override;
    QStringList resultIds;
};

#include "fhasyncprogressplaces.h"

#include "fhgoogleplacesapi.h"
#include "fhgoogleconfig.h"
#include "fhgoogleoauth.h"
#include "fhnetworktimeout.h"
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

FhAsyncProgressPlaces::FhAsyncProgressPlaces(QObject *parent)
    : FhAsyncProgress(parent)
{
}

FhAsyncProgressPlaces::~FhAsyncProgressPlaces() = default;

#pragma once
// FhGoogleOptions: the installed values of the Google clients (see
// fhgoogleconfig.h for what they mean).

#include "fhsettingkeys.h"
#include <QString>
#include <QStringList>
#include <QUrl>

struct FhGoogleOptions
{
    QString accountBase = FhSettingKeys::google_oauth::accountbase.fallback;
    QString apiBase = FhSettingKeys::google_oauth::apibase.fallback;
    QString streetViewBase = FhSettingKeys::google_oauth::streetviewbase.fallback;
    QString uploadBase;
    QString placesBase = FhSettingKeys::google_oauth::placesbase.fallback;
    QString clientId;
    QString clientSecret;
    QString scope = FhSettingKeys::google_oauth::scope.fallback;
    QString scrambleKey;
    QString placesDetailsKey;
    QString placesSearchKey;
    // Street View requests at a time, and photos per listed page.
    int requestLimit = FhSettingKeys::streetview::requestlimit.fallback;
    int pageSize = FhSettingKeys::streetview::pagesize.fallback;

    static FhGoogleOptions current();
    static void setCurrent(const FhGoogleOptions &options);
};

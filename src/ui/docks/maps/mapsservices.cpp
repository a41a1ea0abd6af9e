/*
 * Reads the service addresses, key and version from the settings on each call and keeps no copy
 * here.
 */
#include "mapsservices.h"

#include "fhsettings.h"

namespace {
QUrl baseSetting(const FhSettingKey<QString> &key)
{
    const QString text = FhSettings::value(key).trimmed();
    // A blank setting counts as unset.
    QUrl url(text.isEmpty() ? QStringLiteral("https://maps.googleapis.com") : text);
    QString path = url.path();
    // Trailing slashes go so that a path can be appended with its own: "/maps//" becomes "/maps"
    // and a lone "/" becomes empty.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}
} // namespace

namespace MapsServices {

QUrl loaderBase()
{
    return baseSetting(FhSettingKeys::maps::googlejshost);
}

QUrl geocodingBase()
{
    return baseSetting(FhSettingKeys::maps::geocodinghost);
}

QString apiKey()
{
    const QString key = FhSettings::value(FhSettingKeys::general::google_api_key);
    return key.isEmpty() ? FhSettings::value(FhSettingKeys::maps::fallbackapikey) : key;
}

QString apiVersion()
{
    return FhSettings::value(FhSettingKeys::general::google_api_version);
}

} // namespace MapsServices

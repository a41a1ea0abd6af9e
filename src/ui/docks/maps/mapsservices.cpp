#include "mapsservices.h"

#include <QSettings>

namespace {
QUrl baseSetting(const char *key)
{
    const QString text = QSettings().value(QLatin1String(key)).toString().trimmed();
    QUrl url(text.isEmpty() ? QStringLiteral("https://maps.googleapis.com") : text);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}
} // namespace

namespace MapsServices {

QUrl loaderBase()
{
    return baseSetting("maps/googlejshost");
}

QUrl geocodingBase()
{
    return baseSetting("maps/geocodinghost");
}

QString apiKey()
{
    QSettings settings;
    const QString key = settings.value(QStringLiteral("general/google_api_key")).toString();
    return key.isEmpty() ? settings.value(QStringLiteral("maps/fallbackapikey")).toString() : key;
}

QString apiVersion()
{
    return QSettings().value(QStringLiteral("general/google_api_version"), QStringLiteral("quarterly")).toString();
}

} // namespace MapsServices

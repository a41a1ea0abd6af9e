#include "fhcloudconfig.h"

#include <QSettings>

QString FhcloudConfig::baseAddress(const QString &text)
{
    QString base = text.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

FhcloudConfig FhcloudConfig::fromSettings()
{
    const QSettings settings;
    FhcloudConfig config;
    using namespace FhSettingKeys::fhcloud;
    config.makerSiteUrl = baseAddress(settings.value(makersiteurl.name).toString());
    config.apiBaseUrl = baseAddress(settings.value(apibaseurl.name).toString());
    config.dashboardUrl = baseAddress(settings.value(dashboardurl.name).toString());
    config.clientId = settings.value(clientid.name).toString().trimmed();
    config.clientSecret = settings.value(clientsecret.name).toString().trimmed();
    config.scrambleKey = settings.value(scramblekey.name).toString().toLatin1();
    return config;
}

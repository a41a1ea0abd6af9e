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
    config.makerSiteUrl = baseAddress(settings.value(QLatin1String(FhcloudSettingKeys::makerSiteUrl)).toString());
    config.apiBaseUrl = baseAddress(settings.value(QLatin1String(FhcloudSettingKeys::apiBaseUrl)).toString());
    config.dashboardUrl = baseAddress(settings.value(QLatin1String(FhcloudSettingKeys::dashboardUrl)).toString());
    config.clientId = settings.value(QLatin1String(FhcloudSettingKeys::clientId)).toString().trimmed();
    config.clientSecret = settings.value(QLatin1String(FhcloudSettingKeys::clientSecret)).toString().trimmed();
    config.scrambleKey = settings.value(QLatin1String(FhcloudSettingKeys::scrambleKey)).toString().toLatin1();
    return config;
}

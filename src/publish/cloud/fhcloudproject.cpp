#include "fhcloudproject.h"

#include "fhtext.h"

#include <QLocale>

FhcloudProject::FhcloudProject(QObject *parent)
    : QObject(parent)
{
}

FhcloudProject::~FhcloudProject() = default;

bool FhcloudProject::fromJson(const QJsonObject &object)
{
    id = object.value(QLatin1String("_id")).toString();
    name = object.value(QLatin1String("name")).toString();
    folder = object.value(QLatin1String("folder")).toString();
    publicUrl = object.value(QLatin1String("publicUrl")).toString();
    privateUrl = object.value(QLatin1String("privateUrl")).toString();
    account = object.value(QLatin1String("account")).toString();
    created = QDateTime::fromString(object.value(QLatin1String("created")).toString(), Qt::ISODateWithMs);
    size = object.value(QLatin1String("size")).toInteger();
    fileCount = qint32(object.value(QLatin1String("fileCount")).toInteger());
    const QJsonObject stats = object.value(QLatin1String("stats")).toObject();
    const QJsonObject total = stats.value(QLatin1String("total")).toObject();
    const QJsonObject lastMonth = stats.value(QLatin1String("lastMonth")).toObject();
    totalLaunches = total.value(QLatin1String("launchCnt")).toInteger();
    totalRequests = total.value(QLatin1String("requestCnt")).toInteger();
    totalTransfer = total.value(QLatin1String("transferBytes")).toInteger();
    lastMonthLaunches = lastMonth.value(QLatin1String("launchCnt")).toInteger();
    lastMonthRequests = lastMonth.value(QLatin1String("requestCnt")).toInteger();
    lastMonthTransfer = lastMonth.value(QLatin1String("transferBytes")).toInteger();
    custom = object.value(QLatin1String("custom")).toArray();
    return true;
}

QString FhcloudProject::previewUrl() const
{
    return publicUrl + QLatin1String("preview.jpg");
}

QString FhcloudProject::statsToolTip() const
{
    return tr("Last Month:<br>%L1 Views, %2 Traffic<br>Total:<br> %L3 Views, %4 Traffic")
        .arg(lastMonthLaunches)
        .arg(formatSize(lastMonthTransfer))
        .arg(totalLaunches)
        .arg(formatSize(totalTransfer));
}

QImage FhcloudProject::previewImage() const
{
    return previewData.isEmpty() ? QImage() : QImage::fromData(previewData);
}

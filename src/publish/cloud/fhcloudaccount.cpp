/*
 * Turns one account object of the service's JSON into the fields of a record, and can run again on
 * the same record to refresh it.
 */
#include "fhcloudaccount.h"

FhcloudAccount::FhcloudAccount(QObject *parent)
    : QObject(parent)
{
}

FhcloudAccount::~FhcloudAccount() = default;

bool FhcloudAccount::fromJson(const QJsonObject &object)
{
    id = object.value(QLatin1String("_id")).toString();
    accountName = object.value(QLatin1String("accountName")).toString();
    accountLabel = object.value(QLatin1String("accountLabel")).toString();
    folder = object.value(QLatin1String("folder")).toString();
    created = QDateTime::fromString(object.value(QLatin1String("created")).toString(), Qt::ISODateWithMs);
    // Here "storage" is a plain number, not an object of usage and limit. Without "limits" the
    // four figures keep what they had, perhaps from FhcloudApi::readLimits().
    if (object.contains(QLatin1String("limits"))) {
        const QJsonObject limits = object.value(QLatin1String("limits")).toObject();
        storageLimit = limits.value(QLatin1String("storage")).toInteger();
        projectLimit = qint32(limits.value(QLatin1String("projectLimit")).toInteger());
        activePlans = qint32(limits.value(QLatin1String("activePlans")).toInteger());
        totalPlans = qint32(limits.value(QLatin1String("totalPlans")).toInteger());
    }
    return true;
}

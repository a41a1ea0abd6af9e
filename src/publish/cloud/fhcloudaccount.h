#pragma once
// FhcloudAccount: the record of one cloud account, read from the service's
// JSON. Handed around by shared pointer and matched by id; FhcloudApi
// updates records in place so that every holder sees the new values.

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class FhcloudAccount;
using FhcloudAccountSPtr = QSharedPointer<FhcloudAccount>;

class FhcloudAccount : public QObject
{
    Q_OBJECT
public:
    explicit FhcloudAccount(QObject *parent = nullptr);
    ~FhcloudAccount() override;

    // Reads every member (missing ones read empty, 0 or invalid); "limits"
    // only when the object has it.
    bool fromJson(const QJsonObject &object);

    QString id;
    QString accountName;
    QString accountLabel;
    QString folder;
    QDateTime created;
    qint64 storageUsage = 0;
    qint64 storageLimit = 0;
    qint32 totalPlans = 0;
    qint32 activePlans = 0;
    qint32 userLimit = 0;
    qint32 userUsage = 0;
    qint32 projectCount = 0;
    qint32 projectLimit = 0;

signals:
    void accountLimitsUpdated(qlonglong usage, qlonglong limit);
};

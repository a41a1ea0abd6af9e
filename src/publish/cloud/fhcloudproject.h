#pragma once
// FhcloudProject: the record of one cloud project (a published tour), read
// from the service's JSON, with its preview image once downloaded. Handed
// around by shared pointer and matched by id.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class FhcloudProject;
using FhcloudProjectSPtr = QSharedPointer<FhcloudProject>;

class FhcloudProject : public QObject
{
    Q_OBJECT
public:
    explicit FhcloudProject(QObject *parent = nullptr);
    ~FhcloudProject() override;

    bool fromJson(const QJsonObject &object);
    // publicUrl followed by "preview.jpg".
    QString previewUrl() const;
    QString statsToolTip() const;
    // The downloaded preview decoded; null when there is none.
    QImage previewImage() const;

    QString id;
    QString name;
    QString folder;
    QString publicUrl;
    QString privateUrl;
    QString account;
    QDateTime created;
    qint64 size = 0;
    qint32 fileCount = 0;
    qint64 totalLaunches = 0;
    qint64 totalRequests = 0;
    qint64 totalTransfer = 0;
    qint64 lastMonthLaunches = 0;
    qint64 lastMonthRequests = 0;
    qint64 lastMonthTransfer = 0;
    QJsonArray custom;
    bool previewRequested = false;
    bool previewFailed = false;
    QByteArray previewData;
};

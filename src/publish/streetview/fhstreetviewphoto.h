#pragma once
// FhStreetViewPhoto: the program's copy of one Street View photo of the
// signed-in account, with its pose, and their JSON form in both directions
// (the Street View Publish photo resource). The client and the dock share the
// records through FhStreetViewPhotoSPtr; the pose object lives as long as its
// photo. GUI thread only.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include "fhstreetviewpose.h"

class FhGoogleStreetViewApi;
class FhStreetViewPose;
class FhStreetViewPhoto;
using FhStreetViewPoseSPtr = QSharedPointer<FhStreetViewPose>;
using FhStreetViewPhotoSPtr = QSharedPointer<FhStreetViewPhoto>;

class FhStreetViewPhoto : public QObject
{
    Q_OBJECT
public:
    explicit FhStreetViewPhoto(FhGoogleStreetViewApi *client);
    ~FhStreetViewPhoto() override;

    QString photoId() const { return m_photoId; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString thumbnailUrl() const { return m_thumbnailUrl; }
    QString shareLink() const { return m_shareLink; }
    QStringList connections() const { return m_connections; }
    void setConnections(const QStringList &v) { m_connections = v; }
    QDateTime captureTime() const { return m_captureTime; }
    void setCaptureTime(const QDateTime &v) { m_captureTime = v; }
    QStringList placeIds() const { return m_placeIds; }
    void setPlaceIds(const QStringList &v) { m_placeIds = v; }
    QStringList placeNames() const { return m_placeNames; }
    QString firstPlaceName() const;
    FhStreetViewPoseSPtr pose() const { return m_pose; }
    int viewCount() const { return m_viewCount; }
    QString mapsPublishStatus() const { return m_mapsPublishStatus; }
    QDateTime uploadTime() const { return m_uploadTime; }
    QImage thumbnail() const;

    QJsonObject toJson() const;
    bool fromJson(const QJsonObject &json);

    // Written by the client.
    bool thumbnailLoading() const { return m_thumbnailLoading; }
    void setThumbnailLoading(bool v) { m_thumbnailLoading = v; }
    // A thumbnail that could not be fetched is asked for again only by the
    // next listing (Refresh), not by every repaint.
    bool thumbnailFailed() const { return m_thumbnailFailed; }
    void setThumbnailFailed(bool v) { m_thumbnailFailed = v; }
    bool isListed() const { return m_listed; }
    void setListed(bool v) { m_listed = v; }
    QString thumbnailFileName() const { return m_thumbnailFileName; }
    QByteArray thumbnailData() const { return m_thumbnailData; }
    void setThumbnailData(const QByteArray &v) { m_thumbnailData = v; }
    int tourViews() const { return m_tourViews; }
    void setTourViews(int v) { m_tourViews = v; }
    // The id a creation reply gave; the first id sticks otherwise.
    void setPhotoId(const QString &id) { m_photoId = id; }
    FhGoogleStreetViewApi *client() const { return m_client; }

    // Last path segment of a URL, fully decoded.
    static QString urlFileName(const QString &url);

private:
    QString m_photoId;
    QString m_downloadUrl;
    QString m_thumbnailUrl;
    QString m_shareLink;
    bool m_thumbnailLoading = false;
    bool m_thumbnailFailed = false;
    QStringList m_connections;
    QDateTime m_captureTime;
    QStringList m_placeIds;
    QStringList m_placeNames;
    FhStreetViewPoseSPtr m_pose;
    int m_viewCount = 0;
    bool m_listed = false;
    QString m_mapsPublishStatus;
    QDateTime m_uploadTime;
    QString m_thumbnailFileName;
    FhGoogleStreetViewApi *m_client = nullptr;
    QByteArray m_thumbnailData;
    int m_tourViews = 0;
};

#pragma once
// FhGoogleStreetViewApi: the client of the Street View Publish API for one
// dock. Keeps the signed-in account's photos in a photo store, lists them
// page by page, fetches, deletes, uploads and updates photos, loads
// thumbnails and downloads images, and derives the tours (linked photos)
// from the store. Requests to the API pass a request gate (a number of
// permits per 65-second window). Every operation returns a handle at once
// that finishes with the reply; a null handle means nothing was sent. The
// sign-in gives the tokens, requests and network manager. GUI thread only.

#include "fhgoogleoauth.h"
#include "fhprogress.h"
#include "fhstreetviewphoto.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QSemaphore>
#include <QSharedPointer>
#include <QStringList>
#include <QUrl>
#include <QWeakPointer>

#include <functional>

class FhGooglePlacesApi;
class QFile;
class QIODevice;

class FhGoogleStreetViewApi : public QObject
{
    Q_OBJECT
public:
    FhGoogleStreetViewApi(QSharedPointer<FhGoogleOAuth> oauth, QSharedPointer<FhGooglePlacesApi> places,
                          QObject *parent = nullptr);
    ~FhGoogleStreetViewApi() override;

    QSharedPointer<FhGoogleOAuth> oauth() const { return m_oauth; }
    QSharedPointer<FhGooglePlacesApi> placesApi() const { return m_places.toStrongRef(); }

    // Reads: listing, fetches, thumbnails, downloads, deletes.
    FhAsyncProgressSPtr requestPhotos();
    FhAsyncProgressSPtr requestPhotoPage(const QString &pageToken);
    FhAsyncProgressSPtr requestPhoto(const QString &photoId);
    FhAsyncProgressSPtr batchGetPhotos(const QStringList &photoIds, bool quiet);
    FhAsyncProgressSPtr requestThumbnail(const QString &photoId);
    FhAsyncProgressSPtr downloadPhoto(const QString &photoId, QIODevice *device);
    FhAsyncProgressSPtr deletePhoto(const QString &photoId);
    FhAsyncProgressSPtr deletePhotos(const QStringList &photoIds, FhAsyncProgressSPtr progress);
    // expect: what its answer must be; the caller judges it otherwise.
    FhServiceReply *sendJson(const QUrl &url, const QJsonDocument &document, bool put,
                             FhServiceRequest::Expect expect = FhServiceRequest::Expect::Any);

    // Writes.
    FhAsyncProgressSPtr uploadPhoto(FhStreetViewPhotoSPtr photo, QFile *file);
    FhAsyncProgressSPtr updatePhoto(const QString &photoId, const QString &updateMask);
    FhAsyncProgressSPtr batchUpdatePhotos(const QStringList &photoIds, const QString &updateMask);

    // Store, tours and lookups.
    FhStreetViewPhotoSPtr photoById(const QString &photoId) const;
    int photoCount() const;
    int totalViews() const { return m_totalViews; }
    QMap<QString, QStringList> tours() const { return m_tours; }
    int tourViews(const QString &tourId) const { return m_tourViews.value(tourId, 0); }
    QString findPhotoId(double latitude, double longitude, QDateTime captureTime) const;
    void clearPhotos();
    void rebuildTours();
    QStringList deletedIds() const { return m_deletedIds; }
    bool isListing() const { return m_listing; }

    // The request gate: false when the application is closing down or the
    // waits were cancelled; nothing is sent then.
    bool waitForRequestSlot();
    // Ends every wait of the gate with false (the owner is going away).
    void cancelWaits() { m_waitsCancelled = true; }
    // Milliseconds since the epoch; tests move it along.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // Photo ids of a reply's "photoId" member.
    static QString idOf(const QJsonObject &json);
    // The most bytes a photo of the service has (it takes none larger).
    static constexpr qint64 largestPhotoBytes = 75LL * 1024 * 1024;

signals:
    void authenticated();
    void requestPhotosStarted();
    void requestPhotosProgress(int photocnt, int viewcnt);
    void requestPhotosComplete();
    void requestError(QNetworkReply::NetworkError code, QString message, QString details = QString());
    void uploadPhotoComplete(QString photoId);
    void deletePhotoComplete(QString photoId);
    void downloadPhotoComplete(QString photoId);
    void debugOutput(QStringList text);
    void photoListChanged();
    void accountChanged();
    void photoIdChanged(QString oldPhotoId, QString newPhotoId);

public slots:
    void grant();
    void profileUpdated(QString profileId, QString profileDisplayName);

private:
    QUrl apiUrl(const QString &path) const;
    qint64 nowMs() const;
    // Diagnostics of a failed reply and the critical line.
    void logFailure(FhServiceReply *reply, const QByteArray &body, const char *prefix = "SV error:") const;
    void pageReply(FhServiceReply *reply, const QString &pageToken);
    void endListing();
    // Ends a listing that failed as one that finished, its handle failed.
    void failListing();
    void batchGetChunk(QStringList remaining, bool quiet, FhAsyncProgressSPtr overall);
    FhStreetViewPhotoSPtr newPhoto();
    void forget(const QString &photoId);

    // Upload road. Every way it fails ends its handle with why; requestError
    // says it too unless the caller reports the handle's failures itself.
    void failUpload(const FhAsyncProgressSPtr &handle, QNetworkReply::NetworkError code, const QString &text,
                    const QString &details, int httpStatus, bool mayRetry = false);
    // True when the reply failed (or was canceled) and the handle has ended.
    bool uploadReplyFailed(FhServiceReply *reply, const FhAsyncProgressSPtr &handle, const QString &details);
    void startUploadReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo, QFile *file, FhAsyncProgressSPtr handle);
    void bytesReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo, const QString &uploadUrl, FhAsyncProgressSPtr handle);
    void creationReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo, const QJsonDocument &request, FhAsyncProgressSPtr handle);

    mutable QMutex m_storeMutex;
    QSharedPointer<FhGoogleOAuth> m_oauth;
    QWeakPointer<FhGooglePlacesApi> m_places;
    QHash<QString, FhStreetViewPhotoSPtr> m_photos;
    QMap<QString, QStringList> m_tours;
    QMap<QString, int> m_tourViews;
    QStringList m_deletedIds;
    QSemaphore m_requestSemaphore;
    QList<qint64> m_requestTimes;
    QMutex m_limitMutex;
    QString m_listedAccountId;
    bool m_listing = false;
    FhAsyncProgressSPtr m_listingHandle;
    int m_totalViews = 0;
    bool m_waitsCancelled = false;
    std::function<qint64()> m_clock;
};

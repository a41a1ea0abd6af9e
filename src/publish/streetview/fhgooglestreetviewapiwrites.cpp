// The write operations of FhGoogleStreetViewApi: the upload road (start,
// bytes, creation) and the metadata updates.

#include "fhgooglestreetviewapi.h"

#include "fhgoogleconfig.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {

// Sends photos and their metadata to the service and brings the store in line with the answers. An
// upload runs through three requests, each started by the reply to the one before: an empty post
// yields an upload URL, the image bytes go to that URL, and a creation request ties the URL to the
// pose and returns the photo id. One progress handle is passed along this chain and finishes
// exactly where the chain ends, well or badly. Updates need a single request, built from the
// photos as they stand in the store. Each request first takes a slot from the request gate, and a
// refused slot ends the operation.
QString withRequest(const QByteArray &body, const QJsonDocument &request)
{
    return QString::fromUtf8(body) + QLatin1String("\n\nRequest:\n") + QString::fromUtf8(request.toJson(QJsonDocument::Indented));
}

// Per-photo statuses of a batch reply that are not OK, as "id: message".
QStringList failedResults(const QJsonArray &results, const QStringList &ids)
{
    QStringList failed;
    // Results are matched to ids by position, so ids must be the photos sent, in the order sent. A
    // result without a status or code reads as 0, which counts as OK.
    for (int i = 0; i < results.size(); ++i) {
        const QJsonObject status = results.at(i).toObject().value(QStringLiteral("status")).toObject();
        if (status.value(QStringLiteral("code")).toInt(0) != 0)
            failed.append(ids.value(i) + QLatin1String(": ") + status.value(QStringLiteral("message")).toString());
    }
    return failed;
}

} // namespace

// Starts the chain and returns its handle, or null when nothing was sent. The file is only
// borrowed: it is neither closed nor deleted here, and it must stay alive until the handle
// finishes, because the second request reads from it. The slot is asked for last, so a null photo
// or file uses none.
FhAsyncProgressSPtr FhGoogleStreetViewApi::uploadPhoto(FhStreetViewPhotoSPtr photo, QFile *file)
{
    if (!photo || !file || !waitForRequestSlot())
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Uploading Image"));
    QNetworkReply *reply = m_oauth->post(apiUrl(QStringLiteral("/v1/photo:startUpload")), QByteArray());
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, photo, file, handle]() { startUploadReply(reply, photo, file, handle); });
    // abort() can emit finished at once. The queued connection lets the cancel call return first,
    // so the reply handler does not run inside it.
    connect(handle.get(), &FhAsyncProgress::canceled, reply, &QNetworkReply::abort, Qt::QueuedConnection);
    return handle;
}

void FhGoogleStreetViewApi::startUploadReply(QNetworkReply *reply, FhStreetViewPhotoSPtr photo, QFile *file,
                                             FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        // A cancelled upload arrives here as an error too, caused by abort(). It ends the handle
        // but is not reported as a failure.
        if (!handle->isCanceled()) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply, body, tr("Street View")),
                              FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
        }
        handle->finish(false);
        return;
    }
    // A body that is not JSON gives a null document and so an empty uploadUrl, which the check
    // below rejects.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QString uploadUrl = doc.object().value(QStringLiteral("uploadUrl")).toString();
    // The image and the token go only to the configured upload host.
    if (!doc.isObject() || uploadUrl.isEmpty() || !FhGoogleConfig::isTrustedUrl(QUrl(uploadUrl))) {
        emit requestError(QNetworkReply::InternalServerError, QStringLiteral("Upload URL missing!"), QString::fromUtf8(body));
        handle->finish(false);
        return;
    }
    handle->setLabel(tr("Uploading Image..."));
    QNetworkRequest request = m_oauth->authorizedRequest(QUrl(uploadUrl));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    // Opened before the next slot is taken, so a file that cannot be read does not use one up.
    if (!file->isOpen() && !file->open(QIODevice::ReadOnly)) {
        qDebug() << "error opening device";
        handle->finish(false);
        return;
    }
    if (!waitForRequestSlot()) {
        handle->finish(false);
        return;
    }
    QNetworkReply *bytes = m_oauth->networkManager()->post(request, file);
    connect(bytes, &QNetworkReply::uploadProgress, this, [bytes, handle](qint64 sent, qint64 total) {
        // A total of 0 leaves the progress as it was. The handle takes int, so larger sizes are
        // capped: 3000000000 bytes would be shown as 2147483647.
        if (total != 0)
            handle->setProgress(int(std::min<qint64>(sent, INT_MAX)), int(std::min<qint64>(total, INT_MAX)));
        if (handle->isCanceled())
            bytes->abort();
    });
    connect(bytes, &QNetworkReply::finished, this,
            [this, bytes, photo, uploadUrl, handle]() { bytesReply(bytes, photo, uploadUrl, handle); });
    // Also while the answer is awaited, when no upload progress comes.
    connect(handle.get(), &FhAsyncProgress::canceled, bytes, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Second reply of the chain. Its body is not used; the upload URL from the first reply is what
// identifies the stored bytes in the creation request.
void FhGoogleStreetViewApi::bytesReply(QNetworkReply *reply, FhStreetViewPhotoSPtr photo, const QString &uploadUrl,
                                       FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (!handle->isCanceled()) {
            const QByteArray body = reply->readAll();
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply, body, tr("Street View")),
                              FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
        }
        handle->finish(false);
        return;
    }
    reply->readAll();
    QJsonObject document;
    // Only the pose and the upload reference go into the creation request; other metadata of the
    // photo is not sent with it.
    document.insert(QStringLiteral("pose"), photo->pose()->toJson());
    document.insert(QStringLiteral("uploadReference"), QJsonObject{{QStringLiteral("uploadUrl"), uploadUrl}});
    const QJsonDocument request(document);
    if (!waitForRequestSlot()) {
        handle->finish(false);
        return;
    }
    QNetworkReply *creation = sendJson(apiUrl(QStringLiteral("/v1/photo")), request, false);
    handle->setLabel(tr("Adding Image"));
    // The request is captured so that an error report can show what was sent beside the answer.
    connect(creation, &QNetworkReply::finished, this,
            [this, creation, photo, request, handle]() { creationReply(creation, photo, request, handle); });
    connect(handle.get(), &FhAsyncProgress::canceled, creation, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Last step of the chain, and the only one that touches the store: until the service has given an
// id, the photo is in neither the map nor a tour.
void FhGoogleStreetViewApi::creationReply(QNetworkReply *reply, FhStreetViewPhotoSPtr photo,
                                          const QJsonDocument &request, FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        if (!handle->isCanceled()) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply, body, tr("Street View")),
                              FhGoogleConfig::failureDetails(reply, withRequest(body, request)));
        }
        handle->finish(false);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QString id = idOf(doc.object());
    // Without an id the photo cannot be found again: not a success.
    if (!doc.isObject() || id.isEmpty()) {
        handle->finish(false);
        return;
    }
    // The order matters: the photo gets its id, enters the map under it and is grouped into tours
    // before any signal goes out, so listeners find it by id with the tours up to date. The handle
    // finishes last.
    photo->setPhotoId(id);
    m_photos.insert(id, photo);
    rebuildTours();
    emit uploadPhotoComplete(id);
    emit photoListChanged();
    handle->finish(true);
}

// Sends the stored photo's JSON, with the mask naming the fields to change. Edits must therefore
// be in the stored photo before this call. Returns null when the id is not in the store or no slot
// was given.
FhAsyncProgressSPtr FhGoogleStreetViewApi::updatePhoto(const QString &photoId, const QString &updateMask)
{
    if (!waitForRequestSlot())
        return FhAsyncProgressSPtr();
    FhStreetViewPhotoSPtr photo = m_photos.value(photoId);
    if (!photo)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Update Metadata"));
    handle->setValue(0);
    handle->setMaximum(1);
    QUrl url = apiUrl(QStringLiteral("/v1/photo/") + photoId);
    QUrlQuery query;
    // Comma and dot are left as they are, so a mask like pose.heading,pose.pitch goes out
    // unchanged, while a space would become %20. The query is then set in its already encoded
    // form.
    query.addQueryItem(QStringLiteral("updateMask"), QString::fromLatin1(QUrl::toPercentEncoding(updateMask, ",.")));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    const QJsonDocument request(photo->toJson());
    qDebug().noquote() << QString::fromUtf8(request.toJson(QJsonDocument::Indented));
    QNetworkReply *reply = sendJson(url, request, true);
    // The lambda shares ownership of the photo, so the reply can still be applied to it if the
    // store is cleared meanwhile.
    connect(reply, &QNetworkReply::finished, this, [this, reply, handle, photo, request]() {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        handle->setValue(1);
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply, body, tr("Street View")),
                              FhGoogleConfig::failureDetails(reply, withRequest(body, request)));
            handle->finish(false);
            return;
        }
        qDebug().noquote() << QString::fromUtf8(body);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QString id = idOf(doc.object());
        // The answer replaces the local data only when it carries this photo's id. Otherwise the
        // photo stays as it was, and the update still counts as done because the request itself
        // succeeded.
        if (doc.isObject() && !id.isEmpty() && id == photo->photoId())
            photo->fromJson(doc.object());
        handle->finish(true);
    });
    return handle;
}

// Sends several stored photos in one request, each with its own mask, and succeeds only if no
// photo's result reports an error.
FhAsyncProgressSPtr FhGoogleStreetViewApi::batchUpdatePhotos(const QStringList &photoIds, const QString &updateMask)
{
    if (!waitForRequestSlot() || photoIds.isEmpty())
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Update Metadata"));
    handle->setValue(0);
    handle->setMaximum(2);
    QJsonArray elements;
    QStringList sentIds;
    for (const QString &id : photoIds) {
        FhStreetViewPhotoSPtr photo = m_photos.value(id);
        // Ids not in the store are left out of both lists, which keeps them in step. For A, B, C
        // with B unknown, the second result belongs to C, and sentIds has C at that position while
        // photoIds has B.
        if (!photo)
            continue;
        QJsonObject photoJson = photo->toJson();
        // Sets the id from the lookup key, replacing whatever toJson may have put under that name.
        photoJson.insert(QStringLiteral("photoId"), QJsonObject{{QStringLiteral("id"), id}});
        QString mask = updateMask;
        // Below the floor the altitude is taken out of this photo's mask only:
        // pose.heading,pose.altitude becomes pose.heading. The match includes the leading comma,
        // so pose.altitude must not come first in the mask.
        if (photo->pose()->altitude() < FhStreetViewPose::altitudeFloor)
            mask.remove(QStringLiteral(",pose.altitude"));
        elements.append(QJsonObject{{QStringLiteral("photo"), photoJson}, {QStringLiteral("updateMask"), mask}});
        sentIds.append(id);
    }
    const QJsonDocument request(QJsonObject{{QStringLiteral("updatePhotoRequests"), elements}});
    qDebug().noquote() << QString::fromUtf8(request.toJson(QJsonDocument::Indented));
    QNetworkReply *reply = sendJson(apiUrl(QStringLiteral("/v1/photos:batchUpdate")), request, false);
    handle->increment();
    connect(reply, &QNetworkReply::finished, this, [this, reply, handle, request, sentIds]() {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        handle->setValue(1);
        qDebug().noquote() << QString::fromUtf8(body);
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply, body, tr("Street View")),
                              FhGoogleConfig::failureDetails(reply, withRequest(body, request)));
            handle->finish(false);
            return;
        }
        const QJsonObject json = QJsonDocument::fromJson(body).object();
        // A reply without results says nothing about the photos and counts as failed.
        if (!json.contains(QStringLiteral("results"))) {
            handle->finish(false);
            return;
        }
        // The request can succeed as a whole while single photos are refused, so each status is
        // checked. One refused photo fails the handle, even if others were updated; the error
        // details list the refused ones, one per line.
        const QStringList failed = failedResults(json.value(QStringLiteral("results")).toArray(), sentIds);
        if (!failed.isEmpty()) {
            emit requestError(QNetworkReply::UnknownServerError, tr("Some photos were not updated"),
                              failed.join(QLatin1Char('\n')));
            handle->finish(false);
            return;
        }
        // Unlike updatePhoto, nothing from the reply is copied back; the stored photos keep the
        // values that were sent.
        handle->finish(true);
    });
    return handle;
}

/*
 * Keeps a local store of the user's Street View photos in step with the service: lists, fetches,
 * uploads, updates and deletes them, and groups them into tours. A call that talks to the API
 * first passes waitForRequestSlot, sends through m_oauth and hands back a progress handle that the
 * reply handler finishes; a null handle means that nothing was started. Replies write into
 * m_photos, and rebuildTours derives m_tours, m_tourViews and m_totalViews from it. Uploads run as
 * a chain of three requests under one handle. Waiting for a slot runs events, so state read before
 * it may be stale afterwards.
 */
#include "fhgooglestreetviewapi.h"

#include "fhgoogleconfig.h"
#include "fhgoogleplacesapi.h"
#include "fhservicefailure.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QUrlQuery>
#include <cmath>

namespace {

// Latin-1 maps each byte to one character, so the split works on any bytes; an empty body gives a
// list with one empty line.
QStringList bodyLines(const QByteArray &body)
{
    return QString::fromLatin1(body).split(QLatin1Char('\n'));
}

// At least one permit: permits come back only for requests already granted, so with none to start
// from waitForRequestSlot would wait without end.
int permitsFromOptions()
{
    return std::max(1, FhGoogleOptions::current().requestLimit);
}

} // namespace

// The permit count is read once, here; a request limit changed in the options later does not reach
// this semaphore. The constructor and grant() accept a null sign-in, but the request methods use
// m_oauth without a check and need one.
FhGoogleStreetViewApi::FhGoogleStreetViewApi(QSharedPointer<FhGoogleOAuth> oauth,
                                             QSharedPointer<FhGooglePlacesApi> places, QObject *parent)
    : QObject(parent)
    , m_oauth(std::move(oauth))
    , m_places(places)
    , m_requestSemaphore(permitsFromOptions())
{
    if (m_oauth)
        connect(m_oauth.get(), &FhGoogleOAuth::profileUpdated, this, &FhGoogleStreetViewApi::profileUpdated);
}

FhGoogleStreetViewApi::~FhGoogleStreetViewApi() = default;

// The id sits one level down, as {"photoId": {"id": "..."}}. A missing or mistyped member gives an
// empty string, which the reply handlers take as "no photo here".
QString FhGoogleStreetViewApi::idOf(const QJsonObject &json)
{
    return json.value(QStringLiteral("photoId")).toObject().value(QStringLiteral("id")).toString();
}

QUrl FhGoogleStreetViewApi::apiUrl(const QString &path) const
{
    return FhGoogleConfig::endpoint(FhGoogleConfig::streetViewBase(), path);
}

// Clock of the request limit alone; a clock set in m_clock lets the 65 second window pass without
// real waiting.
qint64 FhGoogleStreetViewApi::nowMs() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void FhGoogleStreetViewApi::grant()
{
    if (m_oauth)
        m_oauth->grant();
}

// Headers and body go to the debug log, only the redacted summary to the critical one. It reports
// to the log and nowhere else: signals and the handle remain the caller's job.
void FhGoogleStreetViewApi::logFailure(FhServiceReply *reply, const QByteArray &body, const char *prefix) const
{
    for (const auto &pair : reply->rawHeaderPairs())
        qDebug().noquote() << QString::fromLatin1(pair.first + ": " + pair.second);
    qDebug().noquote() << QString::fromUtf8(body);
    qCritical().noquote() << prefix << FhGoogleConfig::redactedError(reply);
}

// The photo is not in the store yet; the caller inserts it under its id.
FhStreetViewPhotoSPtr FhGoogleStreetViewApi::newPhoto()
{
    return FhStreetViewPhotoSPtr(new FhStreetViewPhoto(this));
}

// A sliding window: each granted request holds a permit for 65 seconds, and expired permits are
// collected only when none is free. With a limit of 2 and requests at 0 s and 10 s, a third one
// asked for at 20 s waits until just past 65 s, a fourth until just past 75 s. Events are
// processed meanwhile, so other methods of this object can run inside the call. On false no permit
// was taken and the caller must send nothing.
bool FhGoogleStreetViewApi::waitForRequestSlot()
{
    qDebug() << "Req: " << m_requestSemaphore.available();
    QPointer<FhGoogleStreetViewApi> self(this);
    while (!m_requestSemaphore.tryAcquire()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Whatever ran meanwhile may have closed the dock and this client.
        if (!self || QCoreApplication::closingDown() || m_waitsCancelled)
            return false;
        bool released = false;
        {
            // Held only while the times are looked at, not during processEvents or the sleep: a
            // nested call on this same thread would otherwise block on the mutex.
            QMutexLocker lock(&m_limitMutex);
            const qint64 now = nowMs();
            // Times are appended in the order of the grants, so the oldest is first and the loop
            // may stop at the first one still inside the window.
            while (!m_requestTimes.isEmpty() && now - m_requestTimes.first() > 65000) {
                m_requestTimes.removeFirst();
                m_requestSemaphore.release();
                released = true;
            }
        }
        // With a permit released the loop tries again at once; the short sleep only keeps an idle
        // wait from using a whole core.
        if (!released)
            QThread::msleep(2);
    }
    // One time per permit taken. The loop above releases one permit per time removed, so leaving
    // this out would lose the permit for good.
    QMutexLocker lock(&m_limitMutex);
    m_requestTimes.append(nowMs());
    return true;
}

// Does not wait for a slot itself: the caller must have passed waitForRequestSlot just before. The
// reply belongs to the caller too, whose finished handler calls deleteLater.
FhServiceReply *FhGoogleStreetViewApi::sendJson(const QUrl &url, const QJsonDocument &document, bool put,
                                                FhServiceRequest::Expect expect)
{
    FhServiceRequest request =
        m_oauth->apiRequest(put ? FhServiceRequest::Method::Put : FhServiceRequest::Method::Post, url);
    request.contentType = "application/json";
    request.body = document.toJson(QJsonDocument::Indented);
    request.expect = expect;
    return m_oauth->send(request);
}

FhAsyncProgressSPtr FhGoogleStreetViewApi::requestPhotos()
{
    const qint64 left = QDateTime::currentDateTime().msecsTo(m_oauth->expiry()) / 1000;
    if (m_oauth->expiry().isValid() && left >= 600)
        return requestPhotoPage(QString());
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhAsyncProgressSPtr refresh = m_oauth->refreshAccessToken(false);
    // A refresh already finished on return has sent its signal, so the connection below would hear
    // nothing and the handle would stay open; it ends as failed here.
    if (refresh->isFinished()) {
        handle->finish(false);
        return handle;
    }
    connect(refresh.get(), &FhAsyncProgress::finished, this, [this, handle, refresh](bool success) {
        if (!success) {
            handle->finish(false);
            return;
        }
        // Null when no request slot was granted; there is then no listing to follow.
        FhAsyncProgressSPtr listing = requestPhotoPage(QString());
        if (!listing) {
            handle->finish(false);
            return;
        }
        if (listing->isFinished()) {
            handle->finish(true);
            return;
        }
        // The progress connection holds a plain pointer and has the handle as its context, so it
        // goes away with the handle. The finished connection holds the shared pointer and thereby
        // keeps the handle alive until the listing has ended.
        FhAsyncProgress *target = handle.get();
        connect(listing.get(), &FhAsyncProgress::progress, target, [target](int value, int maximum) {
            target->setMaximum(maximum);
            target->setValue(value);
        });
        connect(listing.get(), &FhAsyncProgress::finished, target, [handle](bool ok) { handle->finish(ok); });
    });
    return handle;
}

// An empty token starts a listing, any other continues the running one; pageReply calls back here
// for each further page. The slot is awaited before m_listing is looked at, since events run
// during the wait can start or end a listing.
FhAsyncProgressSPtr FhGoogleStreetViewApi::requestPhotoPage(const QString &pageToken)
{
    if (!waitForRequestSlot()) {
        // A further page: the running listing ends instead of waiting forever.
        if (!pageToken.isEmpty() && m_listingHandle)
            failListing();
        return FhAsyncProgressSPtr();
    }
    if (pageToken.isEmpty()) {
        // A second call during a listing joins it: no request is sent and both callers share one
        // handle.
        if (m_listing) {
            qDebug() << "requesting is in progress!!!";
            return m_listingHandle;
        }
        m_listing = true;
        m_listingHandle.reset(new FhAsyncProgress);
        m_listingHandle->setLabel(tr("Get photo list"));
        emit requestPhotosStarted();
        qDebug() << "Getting list of photos";
        {
            QMutexLocker lock(&m_storeMutex);
            // Unmarks the whole store. Photos still unlisted after the last page are erased by
            // pageReply, which is how photos removed elsewhere leave the store. Clearing the
            // failed flag gives their thumbnails another chance, as requestThumbnail refuses a
            // photo that has it set.
            for (const FhStreetViewPhotoSPtr &photo : std::as_const(m_photos)) {
                photo->setListed(false);
                photo->setThumbnailFailed(false);
            }
        }
        // The number of pages is unknown, so the maximum grows with the value: 0 of 2 at the
        // start, 1 of 3 after the first page, 2 of 4 after the second. The value thus stays below
        // the maximum until the listing is finished explicitly.
        m_listingHandle->setValue(0);
        m_listingHandle->setMaximum(2);
    }
    // Remembers whose photos the store holds; profileUpdated compares a new profile with it.
    m_listedAccountId = m_oauth->userId();
    int pageSize = FhGoogleOptions::current().pageSize;
    // A size out of range is replaced, not clamped to the nearer end: 5 becomes 200, not 10.
    if (pageSize < 10 || pageSize > 200)
        pageSize = 200;
    QUrl url = apiUrl(QStringLiteral("/v1/photos"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pageSize"), QString::number(pageSize));
    if (!pageToken.isEmpty()) {
        qDebug() << "Pagetoken - len: " << pageToken.size();
        // QUrlQuery leaves a plus sign as it is, and servers commonly read that as a space.
        // Encoding the token first sends a+b as a%2Bb, and the strict mode below keeps it so.
        query.addQueryItem(QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(pageToken)));
    }
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    FhServiceRequest request = m_oauth->apiRequest(FhServiceRequest::Method::Get, url);
    request.expect = FhServiceRequest::Expect::JsonObject;
    FhServiceReply *reply = m_oauth->send(request);
    connect(reply, &FhServiceReply::finished, this, [this, reply, pageToken]() { pageReply(reply, pageToken); });
    return m_listingHandle;
}

// The good end of a listing. Callers bring m_photos and the tours up to date first, because the
// signals make listeners read them.
void FhGoogleStreetViewApi::endListing()
{
    m_listing = false;
    emit requestPhotosComplete();
    emit photoListChanged();
    if (m_listingHandle)
        m_listingHandle->finish(true);
}

void FhGoogleStreetViewApi::failListing()
{
    // Ended as a finished listing is, so that what waits for it (the
    // browser's spinner and buttons) stops waiting; the handle says it failed.
    m_listing = false;
    // No photoListChanged here, unlike endListing: photos merged from earlier pages stay in the
    // store, but nothing was pruned and the tours were not rebuilt.
    emit requestPhotosComplete();
    if (m_listingHandle)
        m_listingHandle->finish(false);
}

// Merges one page into the store, then either asks for the next page or, after the last, prunes
// the store and ends the listing. Each way out ends the listing or requests another page; a path
// that did neither would leave m_listing set, and later calls would only join a listing that no
// longer runs.
void FhGoogleStreetViewApi::pageReply(FhServiceReply *reply, const QString &)
{
    reply->deleteLater();
    const QByteArray body = reply->body();
    FhAsyncProgressSPtr handle = m_listingHandle;
    if (reply->error() != QNetworkReply::NoError) {
        logFailure(reply, body);
        m_listing = false;
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QJsonValue code = doc.object().value(QStringLiteral("error")).toObject().value(QStringLiteral("code"));
        // The code inside the error object decides, not the HTTP status. A 404 there is taken as
        // an empty list: the store is cleared and the listing ends as a success, without
        // requestError.
        if (doc.isObject() && code.toInt(0) == 404) {
            clearPhotos();
            endListing();
            return;
        }
        emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                          FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
        failListing();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Transport went well but the body is no object. An answer cut short gets its own text, so the
    // user can tell a broken transfer from an unexpected answer.
    if (!doc.isObject()) {
        emit requestError(QNetworkReply::ProtocolFailure,
                          FhServiceFailure::isCutJson(body) ? FhServiceFailure::incompleteAnswer(tr("Street View"))
                                                            : tr("Street View's answer holds no photo list."),
                          QString::fromUtf8(body));
        failListing();
        return;
    }
    const QJsonObject json = doc.object();
    const QString next = json.value(QStringLiteral("nextPageToken")).toString();
    const QJsonValue photos = json.value(QStringLiteral("photos"));
    if (photos.isArray()) {
        for (const QJsonValue &v : photos.toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject element = v.toObject();
            const QString id = idOf(element);
            // A page may still name a photo that was deleted here while the listing ran; without
            // m_deletedIds it would come back into the store.
            if (id.isEmpty() || m_deletedIds.contains(id))
                continue;
            QMutexLocker lock(&m_storeMutex);
            FhStreetViewPhotoSPtr photo = m_photos.value(id);
            // A known photo is filled again in place, so that those who hold its shared pointer
            // see the new data and its thumbnail need not be fetched anew for a new object.
            if (!photo) {
                photo = newPhoto();
                m_photos.insert(id, photo);
            }
            photo->fromJson(element);
        }
    }
    if (next.isEmpty()) {
        {
            QMutexLocker lock(&m_storeMutex);
            // Only the last page may prune: before it, an unlisted photo may simply be on a page
            // still to come. The lock ends with this block because rebuildTours takes m_storeMutex
            // itself.
            for (auto it = m_photos.begin(); it != m_photos.end();) {
                if (!it.value()->isListed())
                    it = m_photos.erase(it);
                else
                    ++it;
            }
        }
        rebuildTours();
        endListing();
        return;
    }
    if (handle) {
        handle->setMaximum(handle->maximum() + 1);
        handle->increment();
        emit handle->progress(handle->value(), handle->maximum());
    }
    // Counts the whole store, so photos of an earlier listing are included until the last page
    // prunes those no longer listed.
    int views = 0;
    for (const FhStreetViewPhotoSPtr &photo : std::as_const(m_photos))
        views += photo->viewCount();
    emit requestPhotosProgress(int(m_photos.size()), views);
    requestPhotoPage(next);
}

// The same account signing in again keeps its photos. For another one the store is emptied before
// accountChanged goes out, so listeners do not find the former account's photos.
void FhGoogleStreetViewApi::profileUpdated(QString profileId, QString)
{
    if (profileId != m_listedAccountId) {
        clearPhotos();
        emit accountChanged();
    }
}

// Fetches one photo and adds it to the store or fills the stored one again. Success means that the
// service answered: a body without a photo id changes nothing and still finishes the handle with
// true. The tours are not rebuilt here.
FhAsyncProgressSPtr FhGoogleStreetViewApi::requestPhoto(const QString &photoId)
{
    if (!waitForRequestSlot())
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhServiceReply *reply = m_oauth->get(apiUrl(QStringLiteral("/v1/photo/") + photoId));
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
            handle->finish(false);
            return;
        }
        emit debugOutput(bodyLines(body));
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (doc.isObject()) {
            const QString id = idOf(doc.object());
            if (!id.isEmpty()) {
                // The lock covers only the store access and is gone before the handle finishes,
                // since listeners may call methods that lock the store.
                QMutexLocker lock(&m_storeMutex);
                FhStreetViewPhotoSPtr photo = m_photos.value(id);
                if (!photo) {
                    photo = newPhoto();
                    m_photos.insert(id, photo);
                }
                photo->fromJson(doc.object());
            }
        }
        handle->finish(true);
    });
    return handle;
}

// The ids are fetched in chunks, one after another, under this one handle. If no slot is granted
// for the first chunk, the handle comes back already finished, so a caller should check isFinished
// before connecting to it.
FhAsyncProgressSPtr FhGoogleStreetViewApi::batchGetPhotos(const QStringList &photoIds, bool quiet)
{
    FhAsyncProgressSPtr overall(new FhAsyncProgress);
    overall->setMaximum(int(photoIds.size()));
    batchGetChunk(photoIds, quiet, overall);
    return overall;
}

// Sends one chunk and calls itself from the reply with the rest, so just one chunk is under way at
// a time and each takes its own slot. 120 ids go out as 50, 50 and 20, with the overall value at
// 50, then 100, then finished.
void FhGoogleStreetViewApi::batchGetChunk(QStringList remaining, bool quiet, FhAsyncProgressSPtr overall)
{
    if (!waitForRequestSlot()) {
        overall->finish(false);
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("view"), QStringLiteral("INCLUDE_DOWNLOAD_URL"));
    const int taken = int(std::min<qsizetype>(50, remaining.size()));
    const QStringList chunk = remaining.mid(0, taken);
    remaining = remaining.mid(taken);
    // The parameter is repeated once per id rather than joined into a list; each id is encoded for
    // the reason given for the page token.
    for (const QString &id : chunk)
        query.addQueryItem(QStringLiteral("photoIds"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    QUrl url = apiUrl(QStringLiteral("/v1/photos:batchGet"));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    FhAsyncProgressSPtr chunkHandle(new FhAsyncProgress);
    FhServiceReply *reply = m_oauth->get(url);
    // The lambda copies remaining after it was shortened above, so it holds just the ids still to
    // be sent.
    connect(reply, &FhServiceReply::finished, this, [=, this]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        // One failed chunk fails the whole handle and the later chunks are not asked for; photos
        // from earlier chunks stay in the store. quiet suppresses requestError only, not the log
        // or the failed handle.
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            chunkHandle->finish(false);
            overall->finish(false);
            if (!quiet)
                emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                                  FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
            return;
        }
        emit debugOutput(bodyLines(body));
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        for (const QJsonValue &v : doc.object().value(QStringLiteral("results")).toArray()) {
            // An entry without a photo object is passed over; the handle can still finish as a
            // success, so callers who need a certain photo must look it up.
            const QJsonValue photoValue = v.toObject().value(QStringLiteral("photo"));
            if (!photoValue.isObject())
                continue;
            const QJsonObject photoJson = photoValue.toObject();
            const QString id = idOf(photoJson);
            if (id.isEmpty())
                continue;
            // Three cases follow in order: the id is known; the id is new but a stored photo has
            // the same thumbnail file name, which makes it the same photo under a new id; or the
            // photo is new. An empty file name matches nothing, else photos without a thumbnail
            // would be taken for one another.
            const QString fileName = FhStreetViewPhoto::urlFileName(photoJson.value(QStringLiteral("thumbnailUrl")).toString());
            if (FhStreetViewPhotoSPtr stored = m_photos.value(id)) {
                stored->fromJson(photoJson);
                continue;
            }
            FhStreetViewPhotoSPtr renamed;
            if (!fileName.isEmpty()) {
                for (const FhStreetViewPhotoSPtr &photo : std::as_const(m_photos)) {
                    if (photo->thumbnailFileName() == fileName && photo->photoId() != id) {
                        renamed = photo;
                        break;
                    }
                }
            }
            if (renamed) {
                // Sent before fromJson, which may replace the id: the signal carries the new id
                // and then the former one, and the latter could no longer be read afterwards.
                emit photoIdChanged(id, renamed->photoId());
                renamed->fromJson(photoJson);
                continue;
            }
            FhStreetViewPhotoSPtr photo = newPhoto();
            m_photos.insert(id, photo);
            photo->fromJson(photoJson);
        }
        chunkHandle->finish(true);
        if (!remaining.isEmpty()) {
            overall->setValue(overall->value() + taken);
            batchGetChunk(remaining, quiet, overall);
        } else {
            overall->finish(true);
        }
    });
}

// Meant to be called freely, as from painting: it gives null when the photo is unknown, has no
// address, is already loading or has failed before, and so starts at most one download at a time
// per photo. It takes no request slot, as the image is not fetched through the API.
FhAsyncProgressSPtr FhGoogleStreetViewApi::requestThumbnail(const QString &photoId)
{
    FhStreetViewPhotoSPtr photo = m_photos.value(photoId);
    if (!photo || photo->thumbnailUrl().isEmpty() || photo->thumbnailLoading() || photo->thumbnailFailed())
        return FhAsyncProgressSPtr();
    photo->setThumbnailLoading(true);
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    // A plain GET: the thumbnail is public, no token goes with it.
    FhServiceRequest request;
    request.url = QUrl(photo->thumbnailUrl());
    request.expect = FhServiceRequest::Expect::Image;
    FhServiceReply *reply = m_oauth->send(request);
    // The captured shared pointer keeps the photo alive if the store is cleared while its image
    // loads. The loading flag is reset ahead of all the outcomes; left set, it would block any
    // later request for this photo.
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, photo]() {
        reply->deleteLater();
        photo->setThumbnailLoading(false);
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body, "Download Image error:");
            photo->setThumbnailFailed(true);
            handle->finish(false);
            return;
        }
        // An empty answer would be asked for again at every repaint too.
        if (body.isEmpty()) {
            photo->setThumbnailFailed(true);
            handle->finish(false);
            return;
        }
        photo->setThumbnailData(body);
        handle->finish(true);
    });
    return handle;
}

// Streams the image into the device as it arrives instead of collecting it in memory. The device
// remains the caller's: it is opened if need be, but not closed here, and it may be destroyed
// during the download, which then ends as failed. Like the thumbnail, it takes no request slot.
FhAsyncProgressSPtr FhGoogleStreetViewApi::downloadPhoto(const QString &photoId, QIODevice *device)
{
    FhStreetViewPhotoSPtr photo = m_photos.value(photoId);
    if (!photo) {
        qDebug().noquote() << photoId + QLatin1String(" photoID not found ");
        return FhAsyncProgressSPtr();
    }
    if (photo->downloadUrl().isEmpty()) {
        qDebug().noquote() << photoId + QLatin1String(" no download URL!!!");
        return FhAsyncProgressSPtr();
    }
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Downloading Image"));
    // apiRequest leaves the token off a download host that is not Google's.
    FhServiceRequest request = m_oauth->apiRequest(FhServiceRequest::Method::Get, QUrl(photo->downloadUrl()));
    request.streamed = true;
    // Its deadline allows for the largest photo there is, not for whatever
    // length the answer declares.
    request.downloadBytes = largestPhotoBytes;
    FhServiceReply *reply = m_oauth->send(request);
    // Shared, because drain is copied into two connections and a plain bool would be a separate
    // one in each copy.
    auto deviceFailed = QSharedPointer<bool>::create(false);
    QPointer<QIODevice> target(device);
    auto drain = [reply, target, deviceFailed]() {
        if (*deviceFailed)
            return;
        // The flag is set before abort, so a finished handler run from inside abort already sees
        // that the device was the cause.
        if (!target || (!target->isOpen() && !target->open(QIODevice::WriteOnly))) {
            qDebug() << "Can not open device for write!";
            *deviceFailed = true;
            reply->abort();
            return;
        }
        // Reads at most 64 KiB at a time, which bounds the memory used: 150 KiB waiting are
        // written as 64, 64 and 22. A short write counts as a failure, since the rest of that
        // chunk would be missing from the image.
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(64 * 1024);
            if (target->write(chunk) != chunk.size()) {
                qDebug() << "Can not write to device!";
                *deviceFailed = true;
                reply->abort();
                return;
            }
        }
    };
    connect(reply, &FhServiceReply::readyRead, this, drain);
    connect(reply, &FhServiceReply::downloadProgress, this, [reply, handle](qint64 received, qint64 total) {
        // The handle counts in int, so larger values are capped: 3,000,000,000 bytes show as
        // 2,147,483,647. A total of zero gives no usable ratio and is skipped.
        if (total != 0)
            handle->setProgress(int(std::min<qint64>(received, INT_MAX)), int(std::min<qint64>(total, INT_MAX)));
        // A cancelled handle is noticed here, at the next progress report, and not at the moment
        // of cancelling.
        if (handle->isCanceled())
            reply->abort();
    });
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, photoId, drain, deviceFailed]() {
        reply->deleteLater();
        // Takes the bytes that came in after the last readyRead; without it the end of the image
        // could be lost.
        if (reply->error() == QNetworkReply::NoError)
            drain();
        // Checked before the reply's own error: the abort made by drain leaves an error there as
        // well, and a local write problem would be reported as one of the service.
        if (*deviceFailed) {
            // The image did not reach its device: not a completed download.
            handle->setError(tr("Can not write the image"));
            handle->finish(false);
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // A cancelled download ends as failed but silently, as the user asked for it.
            // Otherwise the log gets an empty body, because the bytes were streamed away.
            if (!handle->isCanceled()) {
                logFailure(reply, QByteArray());
                emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                                  FhGoogleConfig::failureDetails(reply, QString()));
            }
            handle->finish(false);
            return;
        }
        emit downloadPhotoComplete(photoId);
        handle->finish(true);
    });
    return handle;
}

// Drops the photo and remembers its id, so that a listing page cannot bring it back. The caller
// rebuilds the tours and sends the signals, which lets a batch do so once for several ids.
void FhGoogleStreetViewApi::forget(const QString &photoId)
{
    m_photos.remove(photoId);
    if (!m_deletedIds.contains(photoId))
        m_deletedIds.append(photoId);
}

FhAsyncProgressSPtr FhGoogleStreetViewApi::deletePhoto(const QString &photoId)
{
    if (!waitForRequestSlot())
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhServiceReply *reply = m_oauth->deleteResource(apiUrl(QStringLiteral("/v1/photo/") + photoId));
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, photoId]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, QString()));
            handle->finish(false);
            return;
        }
        // The store and the tours are put right before the signals, so listeners already find them
        // without the photo. On failure the photo stays in the store.
        forget(photoId);
        rebuildTours();
        emit deletePhotoComplete(photoId);
        emit photoListChanged();
        handle->finish(true);
    });
    return handle;
}

// Sends the ids in batches of five, 12 ids as 5, 5 and 2, without waiting for one answer before
// the next batch; only the slots hold it back. A handle passed in is used instead of a new one, so
// a caller can show or cancel it from the start. It finishes when each id has been counted,
// whatever order the answers come in.
FhAsyncProgressSPtr FhGoogleStreetViewApi::deletePhotos(const QStringList &photoIds, FhAsyncProgressSPtr progress)
{
    FhAsyncProgressSPtr handle = progress ? progress : FhAsyncProgressSPtr(new FhAsyncProgress);
    handle->setLabel(tr("Deleting Images"));
    handle->setMaximum(int(photoIds.size()));
    // Any id the service did not delete fails the whole handle.
    auto anyFailed = QSharedPointer<bool>::create(false);
    QStringList remaining = photoIds;
    while (!remaining.isEmpty()) {
        if (!waitForRequestSlot()) {
            handle->finish(false);
            return handle;
        }
        // Looked at after the wait, since the events run there are what can deliver the
        // cancellation. Batches already sent are not recalled, and their answers still update the
        // store.
        if (handle->isCanceled()) {
            handle->finish(false);
            break;
        }
        const QStringList batch = remaining.mid(0, 5);
        remaining = remaining.mid(batch.size());
        QJsonArray ids;
        for (const QString &id : batch)
            ids.append(id);
        const QJsonDocument request(QJsonObject{{QStringLiteral("photoIds"), ids}});
        FhServiceReply *reply = sendJson(apiUrl(QStringLiteral("/v1/photos:batchDelete")), request, false);
        connect(reply, &FhServiceReply::finished, this, [this, reply, handle, batch, request, anyFailed]() {
            reply->deleteLater();
            const QByteArray body = reply->body();
            if (reply->error() != QNetworkReply::NoError) {
                logFailure(reply, body);
                emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                                  FhGoogleConfig::failureDetails(
                                      reply, QString::fromUtf8(body) + QLatin1String("\n\nRequest:\n")
                                                 + QString::fromUtf8(request.toJson(QJsonDocument::Indented))));
                *anyFailed = true;
                // The ids of a failed batch are counted too; otherwise the value would not reach
                // the maximum and the handle would stay open after the other batches.
                for (int i = 0; i < batch.size(); ++i) {
                    handle->increment();
                    if (handle->value() == handle->maximum())
                        handle->finish(false);
                }
                return;
            }
            const QJsonArray statuses = QJsonDocument::fromJson(body).object().value(QStringLiteral("status")).toArray();
            QStringList failed;
            for (int i = 0; i < batch.size(); ++i) {
                const QString &id = batch.at(i);
                // Statuses match the ids by position. Zero is OK, and a status without a code, or
                // no status at that position, reads as zero too, since JSON answers commonly leave
                // out default values.
                const int code = i < statuses.size() ? statuses.at(i).toObject().value(QStringLiteral("code")).toInt(0) : 0;
                if (code != 0) {
                    failed.append(id + QLatin1String(": ")
                                  + statuses.at(i).toObject().value(QStringLiteral("message")).toString());
                    *anyFailed = true;
                } else {
                    forget(id);
                    emit deletePhotoComplete(id);
                }
                handle->increment();
                // The last id counted finishes the handle. anyFailed is shared by the batches, so
                // a failure in an early one still shows when a later one ends well.
                if (handle->value() == handle->maximum())
                    handle->finish(!*anyFailed);
            }
            if (!failed.isEmpty())
                emit requestError(QNetworkReply::UnknownServerError, tr("Some photos were not deleted"),
                                  failed.join(QLatin1Char('\n')));
            // Once per batch, not per photo, as rebuildTours goes through the whole store.
            rebuildTours();
            emit photoListChanged();
        });
    }
    return handle;
}

// ---------------------------------------------------------------------------
// The photo store of FhGoogleStreetViewApi: tours (photos linked by their
// connections, merged when they share one place), view totals and lookups.

FhStreetViewPhotoSPtr FhGoogleStreetViewApi::photoById(const QString &photoId) const
{
    // value() gives a null pointer for an unknown id and, unlike operator[], adds no entry for it.
    return m_photos.value(photoId);
}

int FhGoogleStreetViewApi::photoCount() const
{
    return int(m_photos.size());
}

// The lock ends before rebuildTours, which takes the same mutex; on the empty store that call also
// empties the tours and zeroes the totals. m_deletedIds is kept.
void FhGoogleStreetViewApi::clearPhotos()
{
    {
        QMutexLocker lock(&m_storeMutex);
        m_photos.clear();
    }
    rebuildTours();
    emit photoListChanged();
}

// Derives the tours from scratch: photos joined by connections form one tour, keyed by its
// earliest photo; tours at one shared place are merged; then the views are summed. It locks
// m_storeMutex for its whole run, so callers must not hold it, and it emits nothing. It must run
// after photos are added or removed, or the tours name a store that is gone.
void FhGoogleStreetViewApi::rebuildTours()
{
    QMutexLocker lock(&m_storeMutex);
    QElapsedTimer timer;
    timer.start();

    QStringList sorted = m_photos.keys();
    // sorted gives the order in which tours start, ungrouped tells quickly whether a photo still
    // belongs to none.
    QSet<QString> ungrouped(sorted.cbegin(), sorted.cend());
    // Newest capture first, so taking from the end starts with the earliest.
    std::sort(sorted.begin(), sorted.end(), [this](const QString &a, const QString &b) {
        const FhStreetViewPhotoSPtr pa = m_photos.value(a);
        const FhStreetViewPhotoSPtr pb = m_photos.value(b);
        return pa && pb && pb->captureTime() < pa->captureTime();
    });

    int total = 0;
    // Links go both ways, so a connection stated by one side only still joins the two: if A names
    // B and B names nothing, links holds A: [B] and B: [A].
    QHash<QString, QStringList> links;
    for (auto it = m_photos.cbegin(); it != m_photos.cend(); ++it) {
        total += it.value()->viewCount();
        const QStringList connections = it.value()->connections();
        links[it.key()] += connections;
        for (const QString &target : connections)
            links[target].append(it.key());
    }

    m_tours.clear();
    // Each round takes the earliest photo not yet in a tour and walks along the links from it,
    // breadth first, until nothing new is reached.
    while (!ungrouped.isEmpty()) {
        QString key;
        while (!sorted.isEmpty()) {
            const QString candidate = sorted.takeLast();
            if (ungrouped.contains(candidate)) {
                key = candidate;
                break;
            }
        }
        // Stops the outer loop when no start is left, which would otherwise turn without end.
        if (key.isNull())
            break;
        // The reference stays usable because the walk below adds nothing to m_tours.
        QStringList &members = m_tours[key];
        QStringList queue{key};
        while (!queue.isEmpty()) {
            const QString id = queue.takeFirst();
            const FhStreetViewPhotoSPtr photo = m_photos.value(id);
            // A connection may lead to a photo outside the store, such as a deleted one; it is
            // left out of the tour.
            if (!photo) {
                qDebug() << "connection not found!";
                ungrouped.remove(id);
                continue;
            }
            // An id can be queued by several neighbours; only its first turn counts. Without this
            // check a ring such as A to B to A would keep the walk going forever.
            if (!ungrouped.contains(id))
                continue;
            ungrouped.remove(id);
            QStringList next = links.value(id);
            // Two photos that name each other are linked twice, A: [B, B], so the copies are
            // dropped before they are queued.
            next.removeDuplicates();
            queue += next;
            members.append(id);
        }
    }

    // Tours that name one and the same single place are one tour.
    QHash<QString, QString> claimed;
    // A copy of the keys, since the loop removes tours from m_tours while it runs.
    const QStringList keys = m_tours.keys();
    for (const QString &tourId : keys) {
        QString place;
        int count = 0;
        for (const QString &member : m_tours.value(tourId)) {
            const FhStreetViewPhotoSPtr photo = m_photos.value(member);
            if (!photo)
                continue;
            for (const QString &placeId : photo->placeIds()) {
                // count stays 0 without a place, is 1 while a single place is named, and goes
                // beyond 1 as soon as another turns up. Places X and X leave it at 1; X and Y give
                // 2, and such a tour is not merged with others.
                if (count == 0) {
                    if (!placeId.isEmpty()) {
                        place = placeId;
                        count = 1;
                    }
                } else if (placeId != place) {
                    ++count;
                }
            }
        }
        if (count != 1)
            continue;
        // The first tour met for a place keeps its key and takes in the members of the later ones,
        // even where a later one starts with an earlier photo.
        if (claimed.contains(place)) {
            m_tours[claimed.value(place)] += m_tours.value(tourId);
            m_tours.remove(tourId);
        } else {
            claimed.insert(place, tourId);
        }
    }

    // Done after the merging, so the sums cover the joined tours.
    m_tourViews.clear();
    for (auto it = m_tours.begin(); it != m_tours.end(); ++it) {
        const FhStreetViewPhotoSPtr keyPhoto = m_photos.value(it.key());
        // A photo on its own keeps its entry with an empty member list: readers of m_tours tell a
        // lone photo from a tour by that.
        if (it.value().size() < 2) {
            if (keyPhoto) {
                m_tourViews.insert(it.key(), keyPhoto->viewCount());
                keyPhoto->setTourViews(keyPhoto->viewCount());
            }
            it.value().clear();
        } else {
            // Members with 10 and 5 views give the tour 15, noted in m_tourViews and on the key
            // photo.
            int sum = 0;
            for (const QString &member : std::as_const(it.value()))
                if (const FhStreetViewPhotoSPtr photo = m_photos.value(member))
                    sum += photo->viewCount();
            m_tourViews.insert(it.key(), sum);
            if (keyPhoto)
                keyPhoto->setTourViews(sum);
        }
    }
    m_totalViews = total;
    qDebug().noquote() << QStringLiteral("Refresh time %1 ms").arg(timer.elapsed());
}

// Finds the stored photo nearest to a position, to recognise an image that is already published.
// Latitude and longitude must each be within 0.00003 degrees, about 3.3 m in latitude, and the
// capture time must fit as well. Gives an empty string when none does.
QString FhGoogleStreetViewApi::findPhotoId(double latitude, double longitude, QDateTime captureTime) const
{
    QMap<QString, double> candidates;
    const QDateTime given = captureTime;
    for (auto it = m_photos.cbegin(); it != m_photos.cend(); ++it) {
        const FhStreetViewPhotoSPtr &photo = it.value();
        // A capture date without a time is compared with the day of the
        // given time; for this photo only, not for the ones after it.
        QDateTime reference = given;
        // For a photo dated midnight and a given time of 18:00 that day the gap would be 64,800 s,
        // over the limit of 43,200; with the time of day dropped it is 0.
        if (photo->captureTime().time() == QTime(0, 0))
            reference.setTime(QTime(0, 0));
        const double dLat = std::abs(latitude - photo->pose()->latitude());
        const double dLng = std::abs(longitude - photo->pose()->longitude());
        if (dLat < 3e-5 && dLng < 3e-5 && photo->captureTime().secsTo(reference) < 43200)
            candidates.insert(it.key(), std::sqrt(dLat * dLat + dLng * dLng));
    }
    if (candidates.isEmpty())
        return QString();
    // The start value is far above any distance a candidate can have, which is below 0.00005
    // degrees.
    double best = 10000.0;
    for (double d : std::as_const(candidates))
        best = std::min(best, d);
    // Comparing doubles for equality works here because best is an exact copy of one of these
    // values. Between equal distances the lowest id wins, as the map is ordered by id.
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it)
        if (it.value() == best)
            return it.key();
    return QString();
}

// ---------------------------------------------------------------------------
// The write operations of FhGoogleStreetViewApi: the upload road (start,
// bytes, creation) and the metadata updates.

namespace {

// Error details that show the answer and what was sent side by side.
QString withRequest(const QByteArray &body, const QJsonDocument &request)
{
    return QString::fromUtf8(body) + QLatin1String("\n\nRequest:\n") + QString::fromUtf8(request.toJson(QJsonDocument::Indented));
}

// Per-photo statuses of a batch reply that are not OK, as "id: message".
QStringList failedResults(const QJsonArray &results, const QStringList &ids)
{
    QStringList failed;
    // Results are matched by position, so ids must list exactly the photos sent, in the order
    // sent. A result beyond the end of ids gets an empty id.
    for (int i = 0; i < results.size(); ++i) {
        const QJsonObject status = results.at(i).toObject().value(QStringLiteral("status")).toObject();
        if (status.value(QStringLiteral("code")).toInt(0) != 0)
            failed.append(ids.value(i) + QLatin1String(": ") + status.value(QStringLiteral("message")).toString());
    }
    return failed;
}

} // namespace

// First of three requests: startUpload yields an upload address, startUploadReply sends the bytes
// there, bytesReply creates the photo from them and creationReply stores it. Each takes its own
// slot, and one handle spans the whole chain. The file must outlive the answer to this first
// request, because startUploadReply still opens it.
FhAsyncProgressSPtr FhGoogleStreetViewApi::uploadPhoto(FhStreetViewPhotoSPtr photo, QFile *file)
{
    if (!photo || !file || !waitForRequestSlot())
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Uploading Image"));
    FhServiceRequest start = m_oauth->apiRequest(FhServiceRequest::Method::Post, apiUrl(QStringLiteral("/v1/photo:startUpload")));
    start.expect = FhServiceRequest::Expect::JsonObject;
    start.fields = {QStringLiteral("uploadUrl")};
    FhServiceReply *reply = m_oauth->send(start);
    connect(reply, &FhServiceReply::finished, this,
            [this, reply, photo, file, handle]() { startUploadReply(reply, photo, file, handle); });
    // Queued, so the abort and the finished handling it causes run from the event loop and not
    // inside the caller's cancel call. Each step connects its own reply.
    connect(handle.get(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    return handle;
}

// The handle's fields are filled before finish, because listeners read them when it ends. The
// error is told once: by requestError, or by the caller from the handle if it said that it reports
// errors itself.
void FhGoogleStreetViewApi::failUpload(const FhAsyncProgressSPtr &handle, QNetworkReply::NetworkError code,
                                       const QString &text, const QString &details, int httpStatus, bool mayRetry)
{
    handle->httpStatus = httpStatus;
    handle->networkError = code;
    handle->mayRetry = mayRetry;
    handle->setError(text);
    handle->errorDetails = details;
    if (!handle->callerReportsErrors)
        emit requestError(code, text, details);
    handle->finish(false);
}

// Common check at the start of each upload step. True means that the handle is already finished
// and the step must return at once. A cancelled upload finishes as failed without a log entry or
// an error message.
bool FhGoogleStreetViewApi::uploadReplyFailed(FhServiceReply *reply, const FhAsyncProgressSPtr &handle,
                                              const QString &details)
{
    if (reply->error() == QNetworkReply::NoError)
        return false;
    if (handle->isCanceled()) {
        handle->finish(false);
        return true;
    }
    logFailure(reply, reply->body());
    failUpload(handle, reply->error(), FhGoogleConfig::failureText(reply),
               FhGoogleConfig::failureDetails(reply, details), reply->httpStatus(), reply->mayRetry());
    return true;
}

// Second step: takes the upload address from the answer and sends the image to it. Each failure
// ends the handle here, as no later step will run to do so.
void FhGoogleStreetViewApi::startUploadReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo, QFile *file,
                                             FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    const QByteArray body = reply->body();
    if (uploadReplyFailed(reply, handle, QString::fromUtf8(body)))
        return;
    const QString service = m_oauth->client()->service();
    const QString uploadUrl = QJsonDocument::fromJson(body).object().value(QStringLiteral("uploadUrl")).toString();
    if (uploadUrl.isEmpty()) {
        failUpload(handle, QNetworkReply::ProtocolFailure,
                   FhServiceFailure::missingMember(service, QStringLiteral("uploadUrl")),
                   m_oauth->redact(QString::fromUtf8(body)), reply->httpStatus());
        return;
    }
    // The image and the token go only to the configured upload host.
    if (!FhGoogleConfig::isTrustedUrl(QUrl(uploadUrl))) {
        // The message names the scheme and host alone, with path, query and user part removed; the
        // details carry the redacted address.
        failUpload(handle, QNetworkReply::InsecureRedirectError,
                   tr("%1 named an upload address elsewhere, %2; the image was not sent there.")
                       .arg(service, QUrl(uploadUrl)
                                         .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                                   | QUrl::RemoveUserInfo)
                                         .toString()),
                   FhGoogleConfig::redactedUrl(QUrl(uploadUrl)), reply->httpStatus());
        return;
    }
    handle->setLabel(tr("Uploading Image..."));
    FhServiceRequest request = m_oauth->apiRequest(FhServiceRequest::Method::Post, QUrl(uploadUrl));
    request.contentType = "image/jpeg";
    // Sent from the file, opened again at each sending (a renewal sends again).
    request.bodyFile = file->fileName();
    // Opening the file here only tests that it can be read, so a missing image is reported as a
    // local error before a slot is spent. The sending uses the name, hence the close below.
    if (!file->isOpen() && !file->open(QIODevice::ReadOnly)) {
        failUpload(handle, QNetworkReply::UnknownContentError,
                   tr("The image to upload could not be read: %1").arg(file->errorString()), file->fileName(), 0);
        return;
    }
    if (!waitForRequestSlot()) {
        // The owner is going away: nobody is there to be told.
        handle->finish(false);
        return;
    }
    file->close();
    FhServiceReply *bytes = m_oauth->send(request);
    // As in downloadPhoto, sizes are capped to int and a zero total is skipped.
    connect(bytes, &FhServiceReply::uploadProgress, this, [bytes, handle](qint64 sent, qint64 total) {
        if (total != 0)
            handle->setProgress(int(std::min<qint64>(sent, INT_MAX)), int(std::min<qint64>(total, INT_MAX)));
        if (handle->isCanceled())
            bytes->abort();
    });
    connect(bytes, &FhServiceReply::finished, this,
            [this, bytes, photo, uploadUrl, handle]() { bytesReply(bytes, photo, uploadUrl, handle); });
    // Also while the answer is awaited, when no upload progress comes.
    connect(handle.get(), &FhAsyncProgress::canceled, bytes, &FhServiceReply::abort, Qt::QueuedConnection);
}

// Third step: the bytes have arrived, and the service is now asked to make a photo of them. The
// upload address serves as the reference that ties the photo to those bytes.
void FhGoogleStreetViewApi::bytesReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo, const QString &uploadUrl,
                                       FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    if (uploadReplyFailed(reply, handle, QString::fromUtf8(reply->body())))
        return;
    QJsonObject document;
    // Just the pose goes along at creation; updatePhoto sends the photo's whole JSON.
    document.insert(QStringLiteral("pose"), photo->pose()->toJson());
    document.insert(QStringLiteral("uploadReference"), QJsonObject{{QStringLiteral("uploadUrl"), uploadUrl}});
    const QJsonDocument request(document);
    if (!waitForRequestSlot()) {
        handle->finish(false);
        return;
    }
    // A page in place of the photo is no photo.
    FhServiceReply *creation = sendJson(apiUrl(QStringLiteral("/v1/photo")), request, false,
                                        FhServiceRequest::Expect::JsonObject);
    handle->setLabel(tr("Adding Image"));
    connect(creation, &FhServiceReply::finished, this,
            [this, creation, photo, request, handle]() { creationReply(creation, photo, request, handle); });
    connect(handle.get(), &FhAsyncProgress::canceled, creation, &FhServiceReply::abort, Qt::QueuedConnection);
}

// Last step: gives the caller's photo object its id and makes that same object the stored one.
void FhGoogleStreetViewApi::creationReply(FhServiceReply *reply, FhStreetViewPhotoSPtr photo,
                                          const QJsonDocument &request, FhAsyncProgressSPtr handle)
{
    reply->deleteLater();
    const QByteArray body = reply->body();
    if (uploadReplyFailed(reply, handle, withRequest(body, request)))
        return;
    const QString id = idOf(QJsonDocument::fromJson(body).object());
    // Without an id the photo cannot be found again: not a success.
    if (id.isEmpty()) {
        failUpload(handle, QNetworkReply::ProtocolFailure,
                   FhServiceFailure::missingMember(m_oauth->client()->service(), QStringLiteral("photoId")),
                   FhGoogleConfig::failureDetails(reply, m_oauth->redact(withRequest(body, request))),
                   reply->httpStatus());
        return;
    }
    // The photo gets its id before it is inserted, so that key and photo agree, and the tours are
    // rebuilt before the signals invite listeners to read them.
    photo->setPhotoId(id);
    m_photos.insert(id, photo);
    rebuildTours();
    emit uploadPhotoComplete(id);
    emit photoListChanged();
    handle->finish(true);
}

// Sends the stored photo as it is now; the mask tells the service which members to take over. The
// caller therefore changes the photo first and then calls this.
FhAsyncProgressSPtr FhGoogleStreetViewApi::updatePhoto(const QString &photoId, const QString &updateMask)
{
    if (!waitForRequestSlot())
        return FhAsyncProgressSPtr();
    // Looked up after the wait, because the events run there may have removed the photo.
    FhStreetViewPhotoSPtr photo = m_photos.value(photoId);
    if (!photo)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Update Metadata"));
    handle->setValue(0);
    handle->setMaximum(1);
    QUrl url = apiUrl(QStringLiteral("/v1/photo/") + photoId);
    QUrlQuery query;
    // Comma and point stay unencoded: "pose.heading,connections" goes out as written, without %2C.
    query.addQueryItem(QStringLiteral("updateMask"), QString::fromLatin1(QUrl::toPercentEncoding(updateMask, ",.")));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    const QJsonDocument request(photo->toJson());
    qDebug().noquote() << QString::fromUtf8(request.toJson(QJsonDocument::Indented));
    // A page in place of the photo is no update.
    FhServiceReply *reply = sendJson(url, request, true, FhServiceRequest::Expect::JsonObject);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, photo, request]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->setValue(1);
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, withRequest(body, request)));
            handle->finish(false);
            return;
        }
        qDebug().noquote() << QString::fromUtf8(body);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QString id = idOf(doc.object());
        // The answer is taken over only if it is for the id the photo has now; any other is
        // ignored, and the update still counts as done.
        if (doc.isObject() && !id.isEmpty() && id == photo->photoId())
            photo->fromJson(doc.object());
        handle->finish(true);
    });
    return handle;
}

// Updates several photos in one request, not in chunks as batchGetPhotos does. Unlike updatePhoto
// it does not read the returned photos back into the store.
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
        // Ids not in the store are left out, so sentIds and not photoIds is what matches the
        // results by position.
        if (!photo)
            continue;
        QJsonObject photoJson = photo->toJson();
        photoJson.insert(QStringLiteral("photoId"), QJsonObject{{QStringLiteral("id"), id}});
        // Each photo has its own mask: for an altitude below the floor,
        // "pose.heading,pose.altitude" becomes "pose.heading", and the service leaves the altitude
        // alone. The comma is part of the text removed, so the altitude must not come first in
        // updateMask.
        QString mask = updateMask;
        if (photo->pose()->altitude() < FhStreetViewPose::altitudeFloor)
            mask.remove(QStringLiteral(",pose.altitude"));
        elements.append(QJsonObject{{QStringLiteral("photo"), photoJson}, {QStringLiteral("updateMask"), mask}});
        sentIds.append(id);
    }
    const QJsonDocument request(QJsonObject{{QStringLiteral("updatePhotoRequests"), elements}});
    qDebug().noquote() << QString::fromUtf8(request.toJson(QJsonDocument::Indented));
    FhServiceReply *reply = sendJson(apiUrl(QStringLiteral("/v1/photos:batchUpdate")), request, false);
    handle->increment();
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, request, sentIds]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->setValue(1);
        qDebug().noquote() << QString::fromUtf8(body);
        if (reply->error() != QNetworkReply::NoError) {
            logFailure(reply, body);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, withRequest(body, request)));
            handle->finish(false);
            return;
        }
        const QJsonObject json = QJsonDocument::fromJson(body).object();
        // Without results nothing confirms the update, so it does not count as a success.
        if (!json.contains(QStringLiteral("results"))) {
            handle->finish(false);
            return;
        }
        // One refused photo fails the handle, though the others in the batch may have been
        // updated; the message lists which ones were not.
        const QStringList failed = failedResults(json.value(QStringLiteral("results")).toArray(), sentIds);
        if (!failed.isEmpty()) {
            emit requestError(QNetworkReply::UnknownServerError, tr("Some photos were not updated"),
                              failed.join(QLatin1Char('\n')));
            handle->finish(false);
            return;
        }
        handle->finish(true);
    });
    return handle;
}

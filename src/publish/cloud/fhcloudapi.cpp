/*
 * Asks the cloud service for accounts, projects, limits and previews, merges the answers into
 * shared records, and sends project changes and uploads. Requests return a progress handle, or a
 * null one when something they need is absent and nothing was sent. Where an answer is used here,
 * a closure on the finished signal reads it, updates the records in place and emits the matching
 * signal. Most requests go through FhcloudAuth; uploads and previews drive their handle from the
 * reply themselves. The account list has to be in before loadUserInfo() can find the default
 * account, and the project list needs a current account. That pointer is replaced under the auth's
 * mutex.
 */
#include "fhcloudapi.h"

#include "fhcloudauth.h"
#include "fhserviceclient.h"
#include "fhpanoramanode.h"
#include "fhtext.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>

namespace {

using Expect = FhServiceRequest::Expect;
// The second member lists the keys an answer must have: none for these two, while
// requestFileInfo() insists on "result".
const FhcloudAuth::Answer object{Expect::JsonObject, {}};
const FhcloudAuth::Answer array{Expect::JsonArray, {}};

// An id or name of the service as one segment of an address: "/", "?",
// "#" and "%" in it stay part of it.
QString segment(const QString &text)
{
    // For example "a/b#1" becomes "a%2Fb%231". The escaped text is plain ASCII, so fromLatin1()
    // loses nothing, whatever the letters of the name.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Hands every object of a list answer to take() with its "_id"; returns
// the ids seen, so that the caller can drop the records no longer listed.
template <typename Take>
QSet<QString> takeListed(const QJsonArray &array, Take take)
{
    QSet<QString> seen;
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        const QString id = object.value(QLatin1String("_id")).toString();
        // An entry that names no id could never be told apart or asked for.
        if (id.isEmpty())
            continue;
        // An id listed twice reaches take() twice; both merges then find the record made the first
        // time and read the later object over it, so no second record appears.
        seen.insert(id);
        take(id, object);
    }
    return seen;
}

} // namespace

FhcloudApi::FhcloudApi()
    : QObject(nullptr)
{
    // updateSub() comes from a connection thread of the web server.
    connect(this, &FhcloudApi::updateSub, this, &FhcloudApi::slotUpdateSub, Qt::QueuedConnection);
}

FhcloudApi::~FhcloudApi()
{
    // The auth may be absent here, and then there is no back pointer to clear. Otherwise it is
    // cleared only while it still names this object, since another FhcloudApi may have been set on
    // the same auth.
    if (m_auth) {
        QMutexLocker lock(m_auth->mutex());
        if (m_auth->m_api == this)
            m_auth->m_api = nullptr;
    }
}

// Links the two objects in both directions, the auth's side under its mutex. With null, the
// requests return null handles from then on.
void FhcloudApi::setAuth(FhcloudAuth *auth)
{
    m_auth = auth;
    if (auth) {
        QMutexLocker lock(auth->mutex());
        auth->m_api = this;
    }
}

// Replaces the pointer under the auth's mutex, because a loopback route may read it from another
// thread. It emits nothing: the lock is gone on return, so setCurrentAccount() and logout() send
// their signal without holding it.
void FhcloudApi::assignCurrentAccount(FhcloudAccountSPtr account)
{
    if (m_auth) {
        QMutexLocker lock(m_auth->mutex());
        currentAccount = account;
    } else {
        currentAccount = account;
    }
}

FhAsyncProgressSPtr FhcloudApi::requestAccountList()
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle = m_auth->apiGet(QStringLiteral("/api/account/list"), array);
    // The request layer holds the handle until its reply is read; this
    // closure holds it only by plain pointer, or it would never be freed.
    FhAsyncProgress *raw = handle.data();
    // The status is divided as an integer, so 200 to 299 give 2. A 200 whose body is not the array
    // asked for, and which is not to be retried, therefore changes nothing; a 401 gives 4 and goes
    // on to mergeAccounts() as a failure, which empties the list.
    connect(raw, &FhAsyncProgress::finished, this,
            [this, raw](bool success) {
                // An answer of the wrong kind leaves the accounts as they were.
                if (!success && raw->httpStatus / 100 == 2 && !raw->mayRetry)
                    return;
                mergeAccounts(success, raw->resultJson());
            });
    return handle;
}

// Brings the list in line with the answer while keeping the known records. With A and B held and B
// and C listed, B is read anew in place, C is appended and A is dropped, which leaves B, C. A
// failure empties the list and says so; a success that is no array changes nothing and emits
// nothing.
void FhcloudApi::mergeAccounts(bool success, const QJsonDocument &answer)
{
    if (!success) {
        accounts.clear();
        emit accountsUpdated();
        return;
    }
    if (!answer.isArray())
        return;
    const QSet<QString> seen = takeListed(answer.array(), [this](const QString &id, const QJsonObject &object) {
        FhcloudAccountSPtr found = accountById(id);
        // A known record is refilled, not replaced, so pointers such as currentAccount stay valid.
        // Without an auth the locker gets a null mutex and does nothing.
        if (found) {
            // The current account may be read by a loopback route meanwhile.
            QMutexLocker lock(m_auth ? m_auth->mutex() : nullptr);
            found->fromJson(object);
        } else {
            FhcloudAccountSPtr account(new FhcloudAccount);
            account->fromJson(object);
            accounts.append(account);
        }
    });
    // This gives up only the list's own reference: an account that is still current or default
    // lives on through that pointer.
    accounts.erase(std::remove_if(accounts.begin(), accounts.end(),
                                  [&seen](const FhcloudAccountSPtr &a) { return !seen.contains(a->id); }),
                   accounts.end());
    emit accountsUpdated();
}

FhAsyncProgressSPtr FhcloudApi::requestProjectList()
{
    if (!m_auth || !currentAccount)
        return FhAsyncProgressSPtr();
    // The id "a/b" gives "/api/account/a%2Fb/projects". Keep to one arg() call here: a second
    // would take the "%2" of the escaped id for a place marker.
    FhAsyncProgressSPtr handle = m_auth->apiGet(QStringLiteral("/api/account/%1/projects").arg(segment(currentAccount->id)), array);
    FhAsyncProgress *raw = handle.data();
    connect(raw, &FhAsyncProgress::finished, this,
            [this, raw](bool success) {
                // An answer of the wrong kind leaves the projects as they were.
                if (!success && raw->httpStatus / 100 == 2 && !raw->mayRetry)
                    return;
                mergeProjects(success, raw->resultJson());
            });
    return handle;
}

// Works as mergeAccounts() does, but on a container keyed by id, so a record is found without a
// search through the list.
void FhcloudApi::mergeProjects(bool success, const QJsonDocument &answer)
{
    if (!success) {
        projects.clear();
        emit projectsUpdated();
        return;
    }
    if (!answer.isArray())
        return;
    const QSet<QString> seen = takeListed(answer.array(), [this](const QString &id, const QJsonObject &object) {
        FhcloudProjectSPtr project = projects.value(id);
        if (!project) {
            project.reset(new FhcloudProject);
            // The record goes in while still blank; the container shares it, so the fromJson()
            // below fills the stored one too.
            projects.insert(id, project);
        }
        project->fromJson(object);
        // A new listing may try a thumbnail that failed once more.
        project->previewFailed = false;
    });
    // erase() already returns the entry after the removed one, so the iterator is advanced only
    // when an entry stays; doing both would skip one.
    for (auto it = projects.begin(); it != projects.end();) {
        if (seen.contains(it.key()))
            ++it;
        else
            it = projects.erase(it);
    }
    emit projectsUpdated();
}

// Leaves the answer to the caller and stores nothing; loadUserInfo() asks the same address and
// keeps what it reads.
FhAsyncProgressSPtr FhcloudApi::requestUserInfo()
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    return m_auth->apiGet(QStringLiteral("/api/user/me"), object);
}

// Looks the default account up among the records already held, so it finds nothing if the account
// list has not been merged yet. defaultAccount then keeps its earlier value.
FhAsyncProgressSPtr FhcloudApi::loadUserInfo()
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle = m_auth->apiGet(QStringLiteral("/api/user/me"), object);
    FhAsyncProgress *raw = handle.data();
    connect(raw, &FhAsyncProgress::finished, this, [this, raw](bool success) {
        // Cleared before the answer is judged, so a failed request leaves no name of an earlier
        // user.
        userName.clear();
        const QJsonDocument answer = raw->resultJson();
        if (!success || !answer.isObject())
            return;
        const QJsonObject object = answer.object();
        if (m_auth)
            qDebug().noquote() << m_auth->redact(QString::fromUtf8(answer.toJson(QJsonDocument::Compact)));
        userName = object.value(QLatin1String("username")).toString();
        // A missing "defaultAccount" reads as an empty id. It matches none of the records
        // mergeAccounts() adds, since takeListed() passes over entries without an id.
        const QString defaultId = object.value(QLatin1String("defaultAccount")).toString();
        for (const FhcloudAccountSPtr &account : std::as_const(accounts)) {
            if (account->id != defaultId)
                continue;
            defaultAccount = account;
            // The default is taken only when no account is current, so a choice already made
            // survives a reload of the user's data.
            if (!currentAccount)
                assignCurrentAccount(account);
        }
    });
    return handle;
}

FhAsyncProgressSPtr FhcloudApi::requestAccountLimits(FhcloudAccountSPtr account)
{
    if (!m_auth || !account)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle = m_auth->apiGet(QStringLiteral("/api/account/") + segment(account->id) + QStringLiteral("/limits"), object);
    FhAsyncProgress *raw = handle.data();
    // The closure holds the account itself, so the record outlives a listing that drops it before
    // the limits arrive.
    connect(raw, &FhAsyncProgress::finished, this,
            [this, raw, account](bool success) { readLimits(account, success, raw->resultJson()); });
    return handle;
}

// A failed or misshapen answer leaves the old figures and sends no signal. In a good one a missing
// part counts as zero: with just {"storage":{"usage":5,"limit":10}} the storage reads 5 of 10, and
// the project and user figures become 0.
void FhcloudApi::readLimits(FhcloudAccountSPtr account, bool success, const QJsonDocument &answer)
{
    if (!success || !answer.isObject())
        return;
    const QJsonObject object = answer.object();
    const QJsonObject storage = object.value(QLatin1String("storage")).toObject();
    const QJsonObject projectsPart = object.value(QLatin1String("projects")).toObject();
    const QJsonObject user = object.value(QLatin1String("user")).toObject();
    account->storageUsage = storage.value(QLatin1String("usage")).toInteger();
    account->storageLimit = storage.value(QLatin1String("limit")).toInteger();
    account->projectCount = qint32(projectsPart.value(QLatin1String("usage")).toInteger());
    account->projectLimit = qint32(projectsPart.value(QLatin1String("limit")).toInteger());
    account->userUsage = qint32(user.value(QLatin1String("usage")).toInteger());
    account->userLimit = qint32(user.value(QLatin1String("limit")).toInteger());
    // The record's own signal serves those who hold this account, the second those who watch the
    // api object. Both come after the last figure is set.
    emit account->accountLimitsUpdated(account->storageUsage, account->storageLimit);
    emit accountLimitUpdated(account);
}

// Works in two steps: the service renews the subscription, then the limits are asked for again.
// The returned handle finishes with the first step, so whoever needs the new figures has to wait
// for accountLimitUpdated().
FhAsyncProgressSPtr FhcloudApi::updateSubscription(FhcloudAccountSPtr account)
{
    if (!m_auth || !account)
        return FhAsyncProgressSPtr();
    FhAsyncProgressSPtr handle =
        m_auth->apiGet(QStringLiteral("/api/account/") + segment(account->id) + QStringLiteral("/updatesub"));
    connect(handle.data(), &FhAsyncProgress::finished, this, [this, account](bool success) {
        if (success)
            requestAccountLimits(account);
    });
    return handle;
}

// Runs in the thread this object lives in, not in the one that emitted updateSub(), and does
// nothing without a current account.
void FhcloudApi::slotUpdateSub()
{
    if (currentAccount)
        updateSubscription(currentAccount);
}

FhAsyncProgressSPtr FhcloudApi::requestFileInfo(const QString &projectId, const QStringList &files)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    // Two files make the body {"files":["a.html","b/c.jpg"]}; an empty list still sends the key,
    // with an empty array.
    QJsonObject body;
    body.insert(QLatin1String("files"), QJsonArray::fromStringList(files));
    // Without "result" the service's files are not known: taking it as "none"
    // would send the whole tour again.
    return m_auth->apiPost(QStringLiteral("/api/project/") + segment(projectId) + QStringLiteral("/fileinfo"),
                           QJsonDocument(body).toJson(QJsonDocument::Compact),
                           FhcloudAuth::Answer{Expect::JsonObject, {QStringLiteral("result")}});
}

// The name is the master node's title, else the file name, else "<new>", which a null project gets
// too. baseName() stops at the first dot, so an untitled "tour.v2.xml" is sent as "tour".
QJsonObject FhcloudApi::projectJson(HlvPanoramaProjectSPtr project)
{
    QString name;
    if (project) {
        if (FhPanoramaNodeSPtr master = project->masterNode())
            name = master->userdataField(FhPanoramaNode::FieldTitle);
        if (name.isEmpty() && !project->fileName().isEmpty())
            name = QFileInfo(project->fileName()).baseName();
    }
    if (name.isEmpty())
        name = QStringLiteral("<new>");
    QJsonObject object;
    object.insert(QLatin1String("name"), name);
    object.insert(QLatin1String("published"), 1);
    object.insert(QLatin1String("projectType"), QStringLiteral("halvora"));
    return object;
}

// Empty for a null project. The requests that put this id in their address do not test it, so
// their project must have its cloud id already.
QString FhcloudApi::cloudIdOf(const HlvPanoramaProjectSPtr &project) const
{
    return project ? project->fhcloudId() : QString();
}

// Leaves the service's answer to the caller: neither the project's cloud id nor the list of
// projects is changed here. "folder" is sent only when one is given.
FhAsyncProgressSPtr FhcloudApi::addProject(FhcloudAccountSPtr account, HlvPanoramaProjectSPtr project,
                                           const QString &folder)
{
    if (!m_auth || !account)
        return FhAsyncProgressSPtr();
    QJsonObject body = projectJson(project);
    if (!folder.isEmpty())
        body.insert(QLatin1String("folder"), folder);
    return m_auth->apiPost(QStringLiteral("/api/account/%1/addproject").arg(segment(account->id)),
                           QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Sends the same fields as addProject() but no folder.
FhAsyncProgressSPtr FhcloudApi::updateProject(HlvPanoramaProjectSPtr project)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    return m_auth->apiPut(QStringLiteral("/api/project/%1/update").arg(segment(cloudIdOf(project))),
                          QJsonDocument(projectJson(project)).toJson(QJsonDocument::Compact));
}

// The address says all there is to say, so the body is empty.
FhAsyncProgressSPtr FhcloudApi::invalidateProject(HlvPanoramaProjectSPtr project)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    return m_auth->apiPost(QStringLiteral("/api/project/%1/invalidate").arg(segment(cloudIdOf(project))), QByteArray());
}

FhAsyncProgressSPtr FhcloudApi::updateProjectStats(HlvPanoramaProjectSPtr project)
{
    return updateProjectStats(cloudIdOf(project));
}

FhAsyncProgressSPtr FhcloudApi::updateProjectStats(const QString &projectId)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    return m_auth->apiPost(QStringLiteral("/api/project/%1/update_stats").arg(segment(projectId)), QByteArray());
}

// Touches the service only; the local record stays until the next listing lacks the id and
// mergeProjects() erases it.
FhAsyncProgressSPtr FhcloudApi::deleteProject(const QString &projectId)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    return m_auth->apiDelete(QStringLiteral("/api/project/%1/delete").arg(segment(projectId)));
}

// Builds its own handle, since progress, cancelling and the error text come from the reply. A file
// that cannot be opened still gives a handle, one that fails a moment later, so callers see a
// single way of failing; null means there is no auth.
FhAsyncProgressSPtr FhcloudApi::uploadFile(const QString &localPath, const QString &remotePath,
                                           HlvPanoramaProjectSPtr project)
{
    if (!m_auth)
        return FhAsyncProgressSPtr();
    FhcloudAuth *auth = m_auth.data();
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->setLabel(tr("Uploading Image..."));
    // Only a test: the temporary QFile closes again at once, and the request is given the path.
    // isFile() turns folders away.
    if (!QFileInfo(localPath).isFile() || !QFile(localPath).open(QIODevice::ReadOnly)) {
        const QString text = QLatin1String(FhcloudTexts::openErrorPrefix) + localPath;
        qDebug().noquote() << text;
        // Later, so that the caller can connect to the handle first.
        QTimer::singleShot(0, this, [handle, text] {
            // The fields are set before finish(), because listeners read them as soon as it
            // signals.
            handle->mayRetry = false;
            handle->setError(text);
            handle->finish(false);
        });
        return handle;
    }
    // Each segment is escaped, so that "#", "?" or "%" in a file name reach
    // the service as part of the name.
    FhServiceRequest request = auth->jsonRequest(
        FhServiceRequest::Method::Post,
        QUrl(auth->apiBaseUrl + QStringLiteral("/api/project/") + segment(cloudIdOf(project)) + QStringLiteral("/upload/")
                 + percentEncodePath(remotePath),
             QUrl::TolerantMode),
        true);
    // The body is the file's raw bytes, not JSON, and is named by path so that a large image need
    // not be loaded here.
    request.contentType = "application/octet-stream";
    request.bodyFile = localPath;
    request.fileName = remotePath;
    // An upload renews an expired token as every other request does.
    request.renewable = true;
    FhServiceReply *reply = auth->client->send(request);
    // The finished closure below holds the shared handle, which keeps it alive for the closures
    // with the plain pointer. That closure belongs to the reply's connection, not to the handle's,
    // so deleting the reply frees both.
    FhAsyncProgress *raw = handle.data();
    // Also while the answer is awaited, when no upload progress comes.
    connect(raw, &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    connect(reply, &FhServiceReply::waiting, raw,
            [raw, remotePath](const QString &text) { raw->setLabel(remotePath + QLatin1String(": ") + text); });
    connect(reply, &FhServiceReply::uploadProgress, this, [raw, reply](qint64 sent, qint64 total) {
        // The progress counts in units of 1024 bytes because it is an int: 5 GiB is 5368709120
        // bytes, beyond 2147483647, but 5242880 units fit. A total of 0 gives no scale and is
        // passed over.
        if (total != 0) {
            raw->setValue(int(sent / 1024));
            raw->setMaximum(int(total / 1024));
        }
        if (raw->isCanceled())
            reply->abort();
    });
    connect(reply, &FhServiceReply::finished, this, [auth, reply, handle, remotePath] {
        // Asked for first, so that each return below is covered; the reply itself goes only once
        // control is back in the event loop and can still be read here.
        reply->deleteLater();
        handle->httpStatus = reply->httpStatus();
        handle->mayRetry = reply->mayRetry();
        if (reply->ok()) {
            handle->finish(true);
            return;
        }
        // A cancelled upload finishes without an error text or a log entry, so that it is not
        // reported as a failure.
        if (handle->isCanceled()) {
            handle->finish(false);
            return;
        }
        const QByteArray body = reply->body();
        qDebug().noquote() << "File: " + remotePath;
        // The enum's name tells more in a log than its number: a 404 comes out as
        // ContentNotFoundError.
        const QString codeName =
            QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
        auth->logFailure(FhcloudTexts::logPrefixUpload, reply, codeName);
        handle->replyData = body;
        // Which file, and the service's own reason; the network layer's
        // words only under details.
        const FhServiceFailure failure = reply->failure();
        // The form of arg() with two texts fills both markers in one pass, so a "%2" inside the
        // file name stays as it is.
        handle->setError(tr("%1 could not be sent: %2").arg(remotePath, failure.text));
        handle->errorDetails = failure.details;
        handle->finish(false);
    });
    return handle;
}

// Null also when the id is not listed, when a request for this preview is under way, or when one
// has failed since the last listing. A picture already held is not looked at: asking again fetches
// it again.
FhAsyncProgressSPtr FhcloudApi::requestPreviewImage(const QString &projectId)
{
    const FhcloudProjectSPtr project = projects.value(projectId);
    if (!m_auth || !project || project->previewRequested || project->previewFailed)
        return FhAsyncProgressSPtr();
    FhcloudAuth *auth = m_auth.data();
    // Set before sending, so a second call during the wait sends nothing; the finished closure
    // clears it on success and failure alike.
    project->previewRequested = true;
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    // A plain GET: the preview is public, no token goes with it.
    FhServiceRequest request;
    request.url = QUrl(project->previewUrl());
    request.expect = FhServiceRequest::Expect::Image;
    FhServiceReply *reply = auth->client->send(request);
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    // The closure holds the project, so the flags and the picture have somewhere to go even if a
    // listing drops the record meanwhile.
    connect(reply, &FhServiceReply::finished, this, [auth, reply, handle, project] {
        reply->deleteLater();
        project->previewRequested = false;
        handle->mayRetry = reply->mayRetry();
        const QByteArray body = reply->body();
        if (reply->ok()) {
            // Stored before finish(), so a listener can draw the picture at once.
            project->previewData = body;
            handle->finish(true);
            return;
        }
        const FhServiceFailure failure = reply->failure();
        auth->logFailure(FhcloudTexts::logPrefixPreview, reply, failure.text);
        // A thumbnail is no reason for a box: the row keeps its blank picture
        // until the next listing tries once more.
        handle->setError(failure.text);
        handle->errorDetails = failure.details;
        handle->finish(false);
        project->previewFailed = true;
    });
    return handle;
}

// Drops the stored refresh token at once, but keeps the tokens in memory and the records until the
// service's answer is in. The closure ignores the outcome: a failed request ends the session here
// just the same.
void FhcloudApi::logout()
{
    if (!m_auth)
        return;
    FhcloudAuth *auth = m_auth.data();
    auth->revoke();
    // fhcloudRevoked() goes out only when there was a stored token to drop.
    if (!auth->refreshToken(true).isEmpty()) {
        auth->setRefreshToken(QString(), true);
        emit auth->fhcloudRevoked();
    }
    FhAsyncProgressSPtr handle = auth->apiGet(QStringLiteral("/api/logout"));
    connect(handle.data(), &FhAsyncProgress::finished, this, [this](bool) {
        // Tested again, because the auth may be gone by the time the answer comes.
        if (m_auth) {
            QMutexLocker lock(m_auth->mutex());
            m_auth->cloudAccessToken.clear();
            m_auth->cloudRefreshToken.clear();
        }
        // The records and the name are emptied before the first signal, so a slot that looks at
        // them finds the logged-out state.
        projects.clear();
        accounts.clear();
        userName.clear();
        if (currentAccount) {
            assignCurrentAccount(FhcloudAccountSPtr());
            emit currentAccountChanged(FhcloudAccountSPtr());
        }
        defaultAccount.reset();
        emit accountsUpdated();
        emit projectsUpdated();
    });
}

// Compares pointers, not ids: the merges keep a record's pointer, so choosing the same account
// again sends no signal. Null is accepted and leaves no account current.
void FhcloudApi::setCurrentAccount(FhcloudAccountSPtr account)
{
    if (account == currentAccount)
        return;
    assignCurrentAccount(account);
    emit currentAccountChanged(account);
}

// Returns the shared record itself, or null for an unknown id. mergeAccounts() relies on this to
// refill a record in place.
FhcloudAccountSPtr FhcloudApi::accountById(const QString &id) const
{
    for (const FhcloudAccountSPtr &account : accounts) {
        if (account->id == id)
            return account;
    }
    return FhcloudAccountSPtr();
}

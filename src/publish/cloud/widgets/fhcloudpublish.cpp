#include "fhcloudpublish.h"

#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudlinks.h"
#include "fhcloudproject.h"
#include "fhpanoprojectcontroller.h"
#include "fhpublishdialog.h"
#include "fhrunfailure.h"
#include "fhtext.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTimer>

namespace {
const QString tilesPrefix = QStringLiteral("tiles_");
constexpr int uploadSlots = 8;
constexpr int attempts = 3;
int addressDelay = 1000;

QPointer<FhcloudPublish> &lastRunRef()
{
    static QPointer<FhcloudPublish> run;
    return run;
}

// The runs not over yet: one per project at most.
QList<QPointer<FhcloudPublish>> &runningRuns()
{
    static QList<QPointer<FhcloudPublish>> runs;
    return runs;
}

// The publish that ended because its sign-in was refused, started again by
// the next cloud sign-in, whichever window it comes from.
struct PendingResume {
    QMetaObject::Connection signIn;
    std::function<void()> resume;
};

PendingResume &pendingResume()
{
    static PendingResume pending;
    return pending;
}

void dropPendingResume()
{
    PendingResume &pending = pendingResume();
    QObject::disconnect(pending.signIn);
    pending.resume = nullptr;
}

// True when a publish waited for the sign-in and now starts again.
bool firePendingResume()
{
    const std::function<void()> resume = pendingResume().resume;
    dropPendingResume();
    if (!resume)
        return false;
    resume();
    return true;
}
} // namespace

// What the steps of one upload part share; the last handler holding it frees it.
struct FhcloudPublish::Run {
    bool abort = false;
    QPointer<FhAsyncProgressSync> sync;
    bool syncFinished = false;
    QPointer<FhAsyncProgressDialog> progress;
    FhAsyncProgressSPtr overall;
    FhcloudProjectSPtr remote{new FhcloudProject};
    QString indexPath;
    QDir outputFolder;
    RemoteFiles remoteFiles;
    QSemaphore uploadPermits{uploadSlots};
    QWeakPointer<HlvPanoramaProject> project;
    // The requests Cancel ends that the progress window does not watch.
    QList<QWeakPointer<FhAsyncProgress>> unwatched;
    // Why a step that the run cannot go on without failed, said at its end.
    QString failure;
    QString failureDetails;

    bool canStart() const { return !abort && progress && !progress->isCanceled(); }
};

// A changed tile set whose last file waits for the others: the service's
// copy of the last file stands for the whole set in later runs.
struct FhcloudPublish::TileSet {
    QString lastAbsolute;
    QString lastRelative;
    int pending = 0;
    bool failed = false;
    bool allQueued = false;
    bool stopped = false;
};

FhcloudPublish::FhcloudPublish(QSharedPointer<FhPanoProjectController> controller, QWidget *parentWidget,
                               FhcloudApi *api, Login login)
    : QObject(nullptr)
    , controller(controller)
    , parentWidget(parentWidget)
    , m_api(api)
    , m_login(std::move(login))
{
}

FhcloudPublish::~FhcloudPublish() = default;

FhcloudPublish *FhcloudPublish::request(QSharedPointer<FhPanoProjectController> controller, QWidget *parentWidget,
                                        HlvConfigPanoramaOutputItem *output, FhcloudApi *api, Login login)
{
    if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(output))
        return nullptr;
    // A publish asked for anew replaces one waiting for a sign-in.
    dropPendingResume();
    QPointer<FhcloudPublish> &last = lastRunRef();
    // A run that is over (its last box may still be open) stands in the
    // way of no new one.
    if (last && last->m_ended)
        last.clear();
    // One publish per project at a time: a further request brings the
    // running one's window forward, also while it has none yet (its start
    // check is still under way), and never starts a second.
    QList<QPointer<FhcloudPublish>> &runs = runningRuns();
    runs.removeIf([](const QPointer<FhcloudPublish> &run) { return !run || run->m_ended; });
    const HlvPanoramaProjectSPtr wanted = controller ? controller->project() : HlvPanoramaProjectSPtr();
    for (const QPointer<FhcloudPublish> &running : std::as_const(runs)) {
        if (running->project() != wanted)
            continue;
        running->raiseWindow();
        return running.data();
    }
    auto *run = new FhcloudPublish(controller, parentWidget, api, std::move(login));
    last = run;
    runs.append(run);
    run->start(output);
    return last;
}

void FhcloudPublish::raiseWindow()
{
    QWidget *window = dialog && dialog->isVisible() ? static_cast<QWidget *>(dialog.data())
                      : progressDialog() && progressDialog()->isVisible() ? static_cast<QWidget *>(progressDialog())
                                                                           : nullptr;
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

FhcloudPublish *FhcloudPublish::lastRun()
{
    return lastRunRef().data();
}

void FhcloudPublish::setAddressDelay(int ms)
{
    addressDelay = ms;
}

HlvPanoramaProjectSPtr FhcloudPublish::project() const
{
    const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef();
    return c ? c->project() : HlvPanoramaProjectSPtr();
}

QDir FhcloudPublish::outputFolder() const
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !output)
        return QDir();
    const QString file = p->expandFilename(output->filename(), true);
    return QDir(QFileInfo(file).absolutePath());
}

FhAsyncProgressDialog *FhcloudPublish::progressDialog() const
{
    return m_run ? m_run->progress.data() : nullptr;
}

void FhcloudPublish::stop()
{
    m_ended = true;
    deleteLater();
}

void FhcloudPublish::start(HlvConfigPanoramaOutputItem *item)
{
    output = item;
    FhcloudAuth *auth = m_api ? m_api->auth() : nullptr;
    if (auth && auth->hasAccessToken(true) && m_api->currentAccount) {
        const FhAsyncProgressSPtr check = m_api->requestUserInfo();
        if (check) {
            // A refused sign-in is answered by the sign-in window that
            // follows, not by a box before it as well.
            check->callerHandlesClientErrors = true;
            FhAsyncProgress *raw = check.data();
            connect(raw, &FhAsyncProgress::finished, this, [this, raw](bool success) {
                const QJsonDocument answer = raw->resultJson();
                if (!success || (answer.isObject() && answer.object().contains(QLatin1String("error")))) {
                    m_signInExpired = true;
                    requestAccounts();
                } else {
                    showDialog();
                }
            });
            return;
        }
    }
    requestAccounts();
}

void FhcloudPublish::requestAccounts()
{
    if (!m_api || !m_login) {
        stop();
        return;
    }
    if (!m_login()) {
        // The refused sign-in is still to be made: the next one resumes.
        if (m_signInExpired)
            awaitSignIn();
        stop();
        return;
    }
    const FhAsyncProgressSPtr list = m_api ? m_api->requestAccountList() : FhAsyncProgressSPtr();
    if (!list) {
        stop();
        return;
    }
    FhAsyncProgress *raw = list.data();
    connect(raw, &FhAsyncProgress::finished, this, [this, raw](bool success) {
        if (!success || !m_api) {
            if (raw->httpStatus == 401)
                awaitSignIn();
            stop();
            return;
        }
        if (!m_api->currentAccount && !m_api->accounts.isEmpty())
            m_api->setCurrentAccount(m_api->accounts.first());
        QTimer::singleShot(0, this, &FhcloudPublish::showDialog);
    });
}

void FhcloudPublish::showDialog()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p) {
        stop();
        return;
    }
    if (!p->fhcloudId().isEmpty()) {
        publishCofirmed();
        return;
    }
    dialog = new FhPublishDialog(m_api.data(), parentWidget);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog.data(), &QDialog::accepted, this, &FhcloudPublish::publishCofirmed);
    connect(dialog.data(), &QDialog::rejected, this, &FhcloudPublish::publishReject);
    dialog->show();
}

void FhcloudPublish::publishReject()
{
    m_ended = true;
    deleteLater();
}

void FhcloudPublish::publishCofirmed()
{
    const QString folder = dialog && dialog->folderEdit ? dialog->folderEdit->text() : QString();
    const FhcloudAccountSPtr account = m_api ? m_api->currentAccount : FhcloudAccountSPtr();
    if (!account) {
        stop();
        return;
    }
    // A negative limit is an account without a storage limit.
    if (account->storageLimit >= 0 && account->storageUsage > account->storageLimit) {
        FhAsker::critical(tr("Storage"), tr("You have exhausted your account limit.\nUsage: %1, Limit: %2")
                                             .arg(formatSize(account->storageUsage), formatSize(account->storageLimit)));
        stop();
        return;
    }
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !output) {
        stop();
        return;
    }

    RunPtr run = std::make_shared<Run>();
    m_run = run;
    run->project = p;
    run->progress = new FhAsyncProgressDialog;
    run->progress->setModal(true);
    run->progress->show();
    run->progress->activateWindow();
    run->progress->setCanceled(false);
    // Cancel aborts what is in flight, so the window comes down at once
    // instead of when the service answers.
    connect(run->progress.data(), &FhAsyncProgressDialog::canceled, this, [run] {
        for (const QWeakPointer<FhAsyncProgress> &weak : std::as_const(run->unwatched)) {
            if (const FhAsyncProgressSPtr handle = weak.toStrongRef())
                handle->setCanceled(true);
        }
    });
    run->sync = new FhAsyncProgressSync;
    run->outputFolder = outputFolder();
    const QString page = p->expandFilename(output->html()->filename(), true);
    run->indexPath = run->outputFolder.relativeFilePath(page);

    connect(run->sync.data(), &FhAsyncProgressSync::finished, this, [this, run](bool) { endOfRun(run); });
    run->progress->setMaximum(int(output->fileRegistry().allFiles().size()) + 1);
    run->progress->setLabel(QStringLiteral("Uploading to Fernhollow Cloud"));
    run->progress->setCollectErrors(true);

    run->overall.reset(new FhAsyncProgress);
    run->sync->add(run->overall);

    FhAsyncProgressSPtr store;
    if (!p->fhcloudId().isEmpty()) {
        store = m_api->updateProject(p);
        if (store)
            store->setLabel(QStringLiteral("Update Project"));
    } else {
        store = m_api->addProject(account, p, folder);
        if (store)
            store->setLabel(QStringLiteral("Create Project"));
    }
    if (!store) {
        run->abort = true;
        run->overall->finish(false);
        return;
    }
    run->sync->add(store);
    run->unwatched.append(store);
    // One box says that publishing failed and why, not a second one with
    // the network layer's words.
    store->callerHandlesClientErrors = true;
    store->callerReportsErrors = true;
    FhAsyncProgress *raw = store.data();
    connect(raw, &FhAsyncProgress::finished, this,
            [this, run, raw, account](bool ok) { guardedStep(run, [&] { projectStored(run, raw, ok, account); }); });
}

void FhcloudPublish::projectStored(RunPtr run, FhAsyncProgress *handle, bool success, FhcloudAccountSPtr account)
{
    qDebug() << "Create Project RV: " << success;
    const HlvPanoramaProjectSPtr p = run->project.toStrongRef();
    if (!success && handle->isCanceled()) {
        run->abort = true;
        run->overall->finish(false);
        return;
    }
    if (!success || !p || !output || !m_api) {
        const int status = handle->httpStatus;
        const QString reason = handle->error();
        const QString details = handle->errorDetails;
        run->abort = true;
        run->overall->finish(false);
        if (p)
            reportStoreFailure(status, reason, details);
        return;
    }
    run->remote->fromJson(handle->resultJson().object());
    // A cut or empty answer names no project: going on would query and
    // upload below an empty id and unlink the tour.
    if (run->remote->id.isEmpty()) {
        run->abort = true;
        run->overall->finish(false);
        FhAsker::critical(tr("Publishing failed"), tr("The cloud service's answer names no project, so nothing was "
                                                      "published. The tour's link is unchanged."));
        return;
    }
    qDebug().noquote() << "Folder: " + run->remote->folder;
    if (p->fhcloudId() != run->remote->id) {
        p->setFhcloudId(run->remote->id, account->id);
        if (const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef())
            c->slotAddUndoDummy(QStringLiteral("Set Cloud ID"));
    }

    FhFileRegistry &registry = output->fileRegistry();
    QStringList files;
    for (const QString &category : registry.categories()) {
        const QStringList list = registry.files(category);
        if (category.startsWith(tilesPrefix)) {
            if (!list.isEmpty())
                files.append(run->outputFolder.relativeFilePath(list.last()));
        } else {
            for (const QString &file : list)
                files.append(run->outputFolder.relativeFilePath(file));
        }
    }
    const FhAsyncProgressSPtr query = m_api->requestFileInfo(run->remote->id, files);
    if (!query) {
        run->abort = true;
        run->overall->finish(false);
        return;
    }
    query->setLabel(QStringLiteral("Query existing files"));
    // Said by the run, in the box that ends it.
    query->callerReportsErrors = true;
    run->sync->add(query);
    if (run->progress)
        run->progress->add(query);
    FhAsyncProgress *raw = query.data();
    connect(raw, &FhAsyncProgress::finished, this, [this, run, raw](bool ok) {
        if (!ok) {
            run->abort = true;
            if (!raw->isCanceled()) {
                run->failure = raw->error();
                run->failureDetails = raw->errorDetails;
            }
            run->overall->finish(false);
            return;
        }
        guardedStep(run, [&] {
            queueUploads(run, raw);
            run->overall->finish(true);
        });
    });
}

void FhcloudPublish::reportStoreFailure(int status, const QString &reason, const QString &details)
{
    const HlvPanoramaProjectSPtr p = project();
    const bool linked = p && !p->fhcloudId().isEmpty();
    if ((status == 400 && linked) || status == 404 || status == 410) {
        FhAsker::Request question;
        question.icon = FhAsker::NoIcon;
        question.title = tr("Unkown Project");
        question.text = tr("This project doesn't exist anymore. Unlink your local project with the remote project?");
        question.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
        question.defaultButton = FhAsker::No;
        if (FhAsker::ask(question) == FhAsker::Yes && p) {
            p->setFhcloudId(QString(), QString());
            if (const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef())
                c->slotAddUndoDummy(QStringLiteral("Remove Cloud ID"));
        }
    } else if (status == 403) {
        FhAsker::critical(tr("Not authorized"), tr("You are not authorized to modify the remote project!"));
    } else if (status == 401) {
        // Signed out meanwhile and the token could not be renewed: the
        // sign-in window, and once signed in (there or elsewhere, as by the
        // cloud browser's "Grant Access") the publish starts again.
        // Once: a service that refuses the new sign-in too gets its box.
        if (!m_restarted) {
            awaitSignIn();
            // A sign-in window that leaves the token without the signal.
            if (m_login && m_login()) {
                firePendingResume();
                return;
            }
        }
        FhAsker::critical(tr("Not authorized"), tr("You are not logged in!"));
    } else {
        reportFailure(reason, details);
    }
}

void FhcloudPublish::awaitSignIn()
{
    FhcloudAuth *auth = m_api ? m_api->auth() : nullptr;
    if (m_restarted || !auth)
        return;
    dropPendingResume();
    const QWeakPointer<FhPanoProjectController> weak = controller;
    QPointer<HlvConfigPanoramaOutputItem> item = output;
    QPointer<FhcloudApi> api = m_api;
    QPointer<QWidget> parent = parentWidget;
    const Login login = m_login;
    PendingResume &pending = pendingResume();
    pending.resume = [weak, item, api, parent, login] {
        if (!api)
            return;
        // Later: the run that waited is over and goes once the event loop turns.
        QTimer::singleShot(0, api.data(), [weak, item, api, parent, login] {
            const QSharedPointer<FhPanoProjectController> c = weak.toStrongRef();
            if (!c || !item || !api)
                return;
            if (FhcloudPublish *again = FhcloudPublish::request(c, parent.data(), item.data(), api.data(), login))
                again->m_restarted = true;
        });
    };
    pending.signIn = connect(auth, &FhcloudAuth::fhcloudAuthenticated, auth, [] { firePendingResume(); });
}

void FhcloudPublish::reportFailure(const QString &reason, const QString &details)
{
    // The request layer's sentence: the service's own words, or what
    // happened to the connection; never a raw answer.
    FhAsker::Request box;
    box.icon = FhAsker::Critical;
    box.title = tr("Publishing failed");
    box.text = reason.isEmpty() ? tr("The cloud service gave no answer.") : reason;
    box.details = details;
    FhAsker::ask(box);
}

bool FhcloudPublish::isUnchanged(const QString &absolutePath, const QString &relativePath, const RemoteFiles &remote)
{
    const auto it = remote.constFind(relativePath);
    if (it == remote.constEnd())
        return false;
    const QFileInfo local(absolutePath);
    return local.lastModified() < it->lastModified && local.size() == it->size;
}

void FhcloudPublish::takeSlot(RunPtr run)
{
    while (!run->uploadPermits.tryAcquire(1, 20))
        QCoreApplication::processEvents();
}

void FhcloudPublish::queueUploads(RunPtr run, FhAsyncProgress *query)
{
    const QJsonDocument answer = query->resultJson();
    qDebug().noquote() << "Queue Finnished" << QString::fromUtf8(answer.toJson(QJsonDocument::Compact));
    for (const QJsonValue &value : answer.object().value(QLatin1String("result")).toArray()) {
        const QJsonObject entry = value.toObject();
        RemoteFileInfo info;
        info.lastModified = QDateTime::fromString(entry.value(QLatin1String("lastModified")).toString(), Qt::ISODateWithMs);
        info.size = entry.value(QLatin1String("size")).toInteger(0);
        run->remoteFiles.insert(entry.value(QLatin1String("file")).toString(), info);
    }
    if (!output)
        return;
    FhFileRegistry &registry = output->fileRegistry();
    const auto release = [run](bool) { run->uploadPermits.release(); };
    for (const QString &category : registry.categories()) {
        qDebug().noquote() << "grp: '" + category + "'";
        if (category.startsWith(tilesPrefix)) {
            const QStringList files = registry.files(category);
            if (files.isEmpty())
                continue;
            auto set = std::make_shared<TileSet>();
            set->lastAbsolute = run->outputFolder.absoluteFilePath(files.last());
            set->lastRelative = run->outputFolder.relativeFilePath(set->lastAbsolute);
            if (isUnchanged(set->lastAbsolute, set->lastRelative, run->remoteFiles))
                continue;
            for (int i = 0; i + 1 < files.size() && !set->stopped; ++i) {
                // Counted first: a file that gets no handle is done at once.
                ++set->pending;
                const bool sent = queueFile(run, files.at(i), [this, run, set](bool ok) {
                    if (!ok)
                        set->failed = true;
                    if (--set->pending == 0 && set->allQueued)
                        finishTileSet(run, set, true);
                    else
                        run->uploadPermits.release();
                });
                if (!sent)
                    --set->pending;
                if (!run->canStart())
                    set->stopped = true;
            }
            set->allQueued = true;
            if (set->pending == 0)
                finishTileSet(run, set, false);
            continue;
        }
        qDebug().noquote() << "remove duplicate files " + QString::number(registry.removeDuplicates(category));
        for (const QString &file : registry.files(category)) {
            queueFile(run, file, release);
            if (!run->canStart())
                break;
        }
    }
}

// Sends one file unless it is unchanged; false when nothing was sent.
bool FhcloudPublish::queueFile(RunPtr run, const QString &file, const std::function<void(bool)> &done)
{
    if (run->abort) {
        qDebug() << "pcan";
        return false;
    }
    if (!run->progress || run->progress->isCanceled()) {
        qDebug() << "asyn can";
        return false;
    }
    const QString absolutePath = run->outputFolder.absoluteFilePath(file);
    const QString relativePath = run->outputFolder.relativeFilePath(absolutePath);
    if (isUnchanged(absolutePath, relativePath, run->remoteFiles))
        return false;
    takeSlot(run);
    // The wait ran replies: the run may have been stopped meanwhile.
    if (!run->canStart()) {
        run->uploadPermits.release();
        return false;
    }
    sendUpload(run, absolutePath, relativePath, 1, done);
    QCoreApplication::processEvents();
    return true;
}

void FhcloudPublish::finishTileSet(RunPtr run, std::shared_ptr<TileSet> set, bool slotHeld)
{
    // A set with a failed or unsent tile keeps its old last file on the
    // service, so the next run compares it and sends the set again.
    if (set->failed || set->stopped || !run->canStart() || !run->sync || run->syncFinished) {
        if (slotHeld)
            run->uploadPermits.release();
        return;
    }
    if (!slotHeld) {
        takeSlot(run);
        if (!run->canStart()) {
            run->uploadPermits.release();
            return;
        }
    }
    sendUpload(run, set->lastAbsolute, set->lastRelative, 1, [run](bool) { run->uploadPermits.release(); });
}

void FhcloudPublish::sendUpload(RunPtr run, const QString &absolutePath, const QString &relativePath, int attempt,
                                std::function<void(bool)> done)
{
    const HlvPanoramaProjectSPtr p = run->project.toStrongRef();
    const FhAsyncProgressSPtr handle = m_api && p ? m_api->uploadFile(absolutePath, relativePath, p)
                                                  : FhAsyncProgressSPtr();
    if (!handle) {
        done(false);
        return;
    }
    if (attempt == 1)
        qDebug().noquote() << "file: " + relativePath;
    handle->setLabel(relativePath);
    if (run->sync && !run->syncFinished)
        run->sync->add(handle);
    if (run->progress)
        run->progress->add(handle);
    FhAsyncProgress *raw = handle.data();
    // beforeFinished: a retry joins the sync before this attempt leaves it.
    connect(raw, &FhAsyncProgress::beforeFinished, this,
            [this, run, raw, absolutePath, relativePath, attempt, done](bool success) {
                if (success) {
                    done(true);
                    return;
                }
                // A refused size, a spent wait or a refused redirect is not
                // helped by sending the file again at once.
                if (attempt < attempts && raw->mayRetry) {
                    qDebug().noquote() << (attempt == 1 ? "RETRY UPLOAD" : "RETRYx2 UPLOAD") << relativePath;
                    // A canceled run sends no further attempts.
                    const bool canceled = !run->progress || run->progress->isCanceled();
                    if (run->sync && !run->syncFinished && !canceled) {
                        sendUpload(run, absolutePath, relativePath, attempt + 1, done);
                        return;
                    }
                    done(false);
                    return;
                }
                run->abort = true;
                if (run->progress && !raw->isCanceled())
                    run->progress->addFailure(raw->error(), raw->errorDetails);
                done(false);
            });
}

void FhcloudPublish::guardedStep(RunPtr run, const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        const QString text = FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Publish,
                                                    run->outputFolder.absolutePath());
        qWarning().noquote() << text;
        run->abort = true;
        // A run that has already ended shows no more failures of its own.
        if (run->progress && !run->syncFinished)
            run->progress->addError(text);
        else
            FhAsker::warning(tr("Publishing failed"), text);
        // Uploads already sent end as they come; the run then ends as a failed one.
        if (run->overall)
            run->overall->finish(false);
    }
}

void FhcloudPublish::endOfRun(RunPtr run)
{
    run->syncFinished = true;
    if (run->sync)
        run->sync->deleteLater();
    if (run->progress) {
        // Cancel means "do not publish": no invalidation, no link.
        if (run->progress->isCanceled())
            run->abort = true;
        run->progress->showErrors();
        if (run->progress) {
            run->progress->hide();
            run->progress->deleteLater();
        }
    }
    // A run that stopped on a failed step says why once its window is down.
    if (!run->failure.isEmpty())
        reportFailure(run->failure, run->failureDetails);
    const HlvPanoramaProjectSPtr p = run->project.toStrongRef();
    if (!run->abort && p && !p->fhcloudId().isEmpty() && m_api) {
        m_api->invalidateProject(p);
        const FhAsyncProgressSPtr stats = m_api->updateProjectStats(p);
        if (stats) {
            QPointer<FhcloudApi> api = m_api;
            // The storage figures change with the upload: the bars show the new ones.
            connect(stats.data(), &FhAsyncProgress::finished, m_api.data(), [api](bool) {
                if (!api)
                    return;
                api->requestProjectList();
                if (api->currentAccount)
                    api->requestAccountLimits(api->currentAccount);
            });
        }
        if (!run->remote->id.isEmpty()) {
            // The page's name is a path of its own: "#" or "?" in it stay part of it.
            const QString link = run->remote->publicUrl + percentEncodePath(run->indexPath)
                                 + QStringLiteral("?ts=%1").arg(QRandomGenerator::global()->generate());
            QTimer::singleShot(addressDelay, m_api.data(), [link] { openCloudAddress(link); });
        }
    }
    m_run.reset();
    m_ended = true;
    deleteLater();
}

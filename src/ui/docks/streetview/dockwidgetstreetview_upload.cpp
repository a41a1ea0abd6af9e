// The road from "Upload project to Street View." to the save prompt: sign-in
// and account checks, the checklist, rendering and uploading (three at a
// time), the wait, the metadata in batches of five.

#include <algorithm>
#include <limits>
#include "dockwidgetstreetview.h"
#include "fhstreetviewedits.h"

#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhprogressboxes.h"
#include "fhimagemetadata.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhstreetviewchecklistdialog.h"
#include "fhstreetviewuploadcore.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

namespace Core = FhStreetViewUploadCore;

namespace {
// Called through the dock's tr(), so the text is translated in the dock's context although this is
// a free function.
QString accountTitle() { return DockWidgetStreetView::tr("Google Street View account"); }
QString grantText() { return DockWidgetStreetView::tr("Please grant Halvora access to your Google Street View account."); }

// Builds the page address through QUrl, so the path, which may contain a stored account id, can't
// change the host.
QString mapsPage(const QString &path)
{
    QUrl url(QStringLiteral("https://www.google.com"));
    url.setPath(path);
    return url.toString();
}
} // namespace

void DockWidgetStreetView::fillPhotoFromNode(FhStreetViewPhoto *photo, const FhPanoramaNodeSPtr &node)
{
    Core::fillPhotoFromNode(photo, node);
}

// First step of a project upload: makes sure there is an account and a usable access token, then
// goes on to exportPreCheck. Each failure on the way leads to slotGrantAccess.
void DockWidgetStreetView::exportToStreetviewClicked()
{
    if (m_oauth->userId().isEmpty()) {
        FhAsker::information(accountTitle(), grantText());
        slotGrantAccess();
        return;
    }
    FhAsyncProgressSPtr refresh = m_oauth->refreshAccessToken(false);
    if (!refresh) {
        FhAsker::information(accountTitle(), tr("Unable to generate an access token.") + grantText());
        slotGrantAccess();
        return;
    }
    QPointer<DockWidgetStreetView> self(this);
    // Shared by the two ways a refresh can end, at once or later, so both react alike.
    auto onFinished = [self](bool ok) {
        if (!self)
            return;
        if (ok) {
            self->exportPreCheck();
        } else {
            FhAsker::information(accountTitle(), tr("Unable to generate an access token.") + grantText());
            self->slotGrantAccess();
        }
    };
    if (refresh->isFinished()) {
        // A handle that finished before we could listen (no request needed).
        onFinished(!m_oauth->refreshToken().isEmpty());
        return;
    }
    // With m_runs as context the handler is dropped when the dock's runs are torn down; the
    // QPointer covers the dock itself.
    connect(refresh.get(), &FhAsyncProgress::finished, m_runs, onFinished);
}

void DockWidgetStreetView::exportPreCheck()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode())
        return;
    // Brings the config up to date before the account id below and the checklist later read from
    // it.
    p->writeElementsToConfig();
    const QString stored = p->masterNode()->config()->output()->googleAccountId();
    // An empty stored id means no account has been recorded yet, which is no conflict. Only a
    // different, non-empty id asks, and anything but Ignore ends the export.
    if (!stored.isEmpty() && stored != m_oauth->userId()) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = accountTitle();
        request.text = tr("This tour has already been uploaded with a <a href='%1'>different account</a>!")
                           .arg(mapsPage(QStringLiteral("/maps/contrib/%1/photos").arg(stored)));
        request.buttons = FhAsker::Buttons(FhAsker::Abort) | FhAsker::Ignore;
        request.defaultButton = FhAsker::Abort;
        if (FhAsker::ask(request) != FhAsker::Ignore)
            return;
    }
    // The checklist compares the nodes with the account's photos, so the list must be loaded
    // first. An account without photos also counts 0 and is asked again on each export.
    if (m_api->photoCount() != 0) {
        exportCheck();
        return;
    }
    // The empty button text leaves the dialog without a cancel button, and the range 0 to 0 shows
    // a busy bar until the first progress report sets a real maximum.
    auto *dialog = new QProgressDialog(tr("Updating images list"), QString(), 0, 0, this);
    dialog->setObjectName(QStringLiteral("photoListProgress"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    FhAsyncProgressSPtr list = m_api->requestPhotos();
    if (!list) {
        dialog->hide();
        dialog->deleteLater();
        return;
    }
    // The dialog is the context here, so late progress reports end with it.
    connect(list.get(), &FhAsyncProgress::progress, dialog, [dialog](int value, int maximum) {
        dialog->setMaximum(maximum);
        dialog->setValue(value);
    });
    auto *sync = new FhAsyncProgressSync(this);
    QPointer<DockWidgetStreetView> self(this);
    // Shared by two handlers: the list's own finish writes it and the join's finish reads it. The
    // join's own bool is ignored. The writer is connected before sync->add(list), so the value is
    // in place when the join ends.
    auto result = std::make_shared<bool>(false);
    connect(list.get(), &FhAsyncProgress::finished, m_runs, [result](bool ok) { *result = ok; });
    connect(sync, &FhAsyncProgressSync::finished, m_runs, [self, dialog, sync, result](bool) {
        dialog->hide();
        dialog->deleteLater();
        sync->deleteLater();
        if (self && *result)
            self->exportCheck();
    });
    sync->add(list);
}

// Shows what the run would do and starts it only once the user accepts; nothing is sent before
// that.
void DockWidgetStreetView::exportCheck()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode())
        return;
    // All counts and the list of nodes to upload come from one comparison of the project with the
    // client's photos. Rows with a count of zero are left out.
    const FhStreetViewChecklist list = Core::checklist(*p, *m_api);
    FhStreetViewChecklistDialog dialog(this);
    dialog.setWindowTitle(tr("Google Street View"));
    using D = FhStreetViewChecklistDialog;
    if (list.noGps > 0)
        dialog.addRow(D::Error, tr("%1 image(s) have no GPS data and cannot be uploaded!").arg(list.noGps));
    if (list.noPlace > 0)
        dialog.addRow(D::Warning, tr("%1 image(s) have no Place/Maps listing assigned!").arg(list.noPlace));
    if (list.missing > 0)
        dialog.addRow(D::Warning, tr("%1 image(s) missing in your Street View photos collection. These images will "
                                     "be uploaded as new images.")
                                      .arg(list.missing));
    if (list.newNodes() > 0)
        dialog.addRow(D::Check, tr("%1 image(s) not found in your Street View photos collection. These images will "
                                   "be uploaded.")
                                    .arg(list.newNodes()));
    if (list.found > 0)
        dialog.addRow(D::Check, tr("%1 image(s) found in your Street View photos collection. The image metadata will "
                                   "be updated.")
                                    .arg(list.found));
    if (list.notAutoPlaced > 0)
        dialog.addRow(D::Warning, tr("%1 hotspot(s) are not auto placed. They may appear in a different location.")
                                      .arg(list.notAutoPlaced));
    if (!list.uploadList.isEmpty()) {
        // Chained arg() calls fill the lowest marker first, so the link text goes into %1 and the
        // address into %2, although %2 comes earlier in the string.
        const QString more = QStringLiteral(" <a href='%2'>%1</a>")
                                 .arg(tr("Find out more"))
                                 .arg(mapsPage(QStringLiteral("/intl/en/streetview/privacy/")));
        // The row contains markup, so the account's display name is escaped; a "<" in it would
        // otherwise be read as a tag.
        dialog.addRow(D::Information, tr("All panoramas will be published under the account <b>'%1'</b> on Google "
                                         "Maps and they may appear in other Google products as well.")
                                              .arg(m_oauth->displayName().toHtmlEscaped()) +
                                          more);
    }
    if (list.pointHotspots > 0)
        dialog.addRow(D::Warning, tr("It may take several hours for the connections/hotspots to work online!"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    clearRunErrors();
    // Uploading comes first if there is anything to upload. The photos found in the account aren't
    // forgotten: uploadRunFinished goes on with the metadata of all nodes.
    if (!list.uploadList.isEmpty())
        exportToStreetview(list.uploadList, false);
    else if (list.found > 0)
        updateMetadataInStreetView(QString());
}

// One dialog serves both the upload and the metadata phase. It is created on first use and reset
// on each call.
void DockWidgetStreetView::ensureProgressDialog(const QString &label, int maximum)
{
    if (!m_progressDialog) {
        m_progressDialog = new FhAsyncProgressDialog();
        m_progressDialog->setObjectName(QStringLiteral("streetViewProgress"));
        m_progressDialog->setModal(true);
    }
    // A cancel from an earlier run would otherwise still be set, and the upload loop would stop
    // before its first node.
    m_progressDialog->setCanceled(false);
    m_progressDialog->setCollectErrors(true);
    m_progressDialog->setLabel(label);
    m_progressDialog->setMaximum(maximum);
    m_progressDialog->setValue(0);
    m_progressDialog->show();
    m_progressDialog->activateWindow();
}

void DockWidgetStreetView::exportToStreetview(QStringList uploadNodeList, bool singleNode)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !p->currentNode() || !c)
        return;
    const bool convertSrgb = FhSettings::value(FhSettingKeys::output::convertsrgb);
    const bool usePi = FhSettings::value(FhSettingKeys::general::usepiconvert);
    const int maxWidth = FhSettings::value(FhSettingKeys::streetview::maxwidth);
    const QString profileId = m_oauth->userId();
    // The account is recorded only if it changed, so a repeated upload to the same account adds no
    // edit to the project.
    if (p->masterNode()->config()->output()->googleAccountId() != profileId)
        c->streetViewEdits().slotStreetviewSetGoogleAccount(profileId);

    // One step more than there are nodes: with 5 nodes the loop reaches at most 5 of 6, and the
    // bar can't look complete while uploads are still running.
    ensureProgressDialog(QStringLiteral("Uploading to Google Street View"), int(uploadNodeList.size()) + 1);
    m_runPhotosMade = 0;
    // addRunError sorts the failures by position in this list, so it must be set before the first
    // one can be recorded.
    m_runNodes = uploadNodeList;
    auto *sync = new FhAsyncProgressSync(this);
    // In a single-node run the loop fills this very object, and the run's end reads the new photo
    // id from it. In a project run each node gets a photo of its own.
    QSharedPointer<FhStreetViewPhoto> shared;
    if (singleNode)
        shared.reset(new FhStreetViewPhoto(nullptr));
    QPointer<DockWidgetStreetView> self(this);
    connect(sync, &FhAsyncProgressSync::finished, m_runs, [self, sync, singleNode, shared](bool) {
        sync->deleteLater();
        if (self)
            self->uploadRunFinished(singleNode, shared);
    });
    // Stands for the loop itself and is added to the join first. It stays unfinished until the
    // loop is over, so the join can't complete in a gap between two uploads.
    FhAsyncProgressSPtr overall(new FhAsyncProgress());
    overall->setLabel(QStringLiteral("Uploading to Google Street View"));
    sync->add(overall);
    m_progressDialog->add(overall);
    // The loop occupies the GUI thread. Handling events on each progress report keeps the window
    // alive and lets a cancel get through.
    connect(overall.get(), &FhAsyncProgress::progress, m_runs, []() { QCoreApplication::processEvents(); });
    auto permits = std::make_shared<QSemaphore>(Core::UploadPermits);
    const QString folder = QFileInfo(FhTileCache::tempFilePattern()).absolutePath();

    for (const QString &nodeId : uploadNodeList) {
        // A cancel keeps further nodes from starting. The loop then leaves through
        // overall->finish(), so the join can still end.
        if (m_progressDialog->isCanceled())
            break;
        FhPanoramaNodeSPtr node = p->nodeById(nodeId);
        QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
        // May wait for the image to load; the pointers below are read only afterwards.
        if (panorama && node->isImageNull())
            FhNodeImageLoader::waitForImageLoaded(*node, overall);
        const FhImageSPtr source = panorama ? panorama->primaryImage() : FhImageSPtr();
        // A cube panorama is measured by its first face, other types by their primary image. That
        // width feeds both the empty check and uploadWidth.
        const bool cube = panorama && panorama->panoramaType() == Core::CubePanoramaType;
        const FhImageSPtr sized = cube ? panorama->faces[0] : source;
        if (!node || node->isMaster() || !panorama || !sized || sized->isEmpty()) {
            qDebug().noquote() << "Node " + nodeId + " empty to upload!!!";
            // Listed, so the user learns why a node has no photo afterwards.
            addRunError(tr("Node %1 has no image to upload.").arg(nodeId), QString(), nodeId);
            continue;
        }
        QSharedPointer<FhStreetViewPhoto> photo = singleNode ? shared : QSharedPointer<FhStreetViewPhoto>(new FhStreetViewPhoto(nullptr));
        Core::fillPhotoFromNode(photo.get(), node);
        const QString fileName = Core::uploadFileName(folder, node->nodeId());
        const int width = Core::uploadWidth(panorama->panoramaType(), sized->width(), usePi, maxWidth);
        // Taken now because events are handled while uploading, and the user could turn the view
        // before this photo is finished.
        const double pan = node->config()->viewingparameter()->pan()->start();
        QImage preview;
        if (!Core::renderForUpload(*node, *panorama, width, convertSrgb, fileName, overall, &preview)) {
            addRunError(tr("%1: the image could not be prepared for the upload.").arg(node->nodeTitle(40)), QString(), nodeId);
            continue;
        }
        // Handed to the client unopened. It is deleted below if no upload starts, otherwise by the
        // finish handler.
        auto *file = new QFile(fileName);
        // Uploads report their end through the event loop of this thread, and that is what gives
        // permits back. A plain blocking acquire() would wait forever with all permits taken, so
        // it tries for 10 ms and then handles events.
        while (!permits->tryAcquire(1, 10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        FhAsyncProgressSPtr handle = m_api->uploadPhoto(FhStreetViewPhotoSPtr(photo), file);
        if (!handle) {
            // The finish handler that normally returns the permit isn't connected yet, so it is
            // returned here. Otherwise later nodes would have fewer slots.
            permits->release();
            delete file;
            addRunError(tr("%1: the upload could not be started.").arg(node->nodeTitle(40)), QString(), nodeId);
            continue;
        }
        // Its failure is listed with the node's name, in the run's one box.
        handle->callerReportsErrors = true;
        handle->setTitle(node->nodeTitle(40));
        // The file goes even when the dock has gone meanwhile. The runs'
        // context is asked first: while the dock is being destroyed it is
        // gone, and the dock no longer is one to look at. Connected before
        // the run's join, so that the last node is in before the run ends.
        FhAsyncProgress *raw = handle.get();
        // The handle is its own context, not m_runs, so that file and permit are released even
        // after the runs' context has gone.
        connect(raw, &FhAsyncProgress::finished, raw,
                [self, runs = QPointer<QObject>(m_runs), raw, node, photo, pan, permits, file, preview](bool ok) {
                    file->close();
                    file->deleteLater();
                    if (runs && self)
                        self->uploadFinished(ok, *raw, node, photo, pan, permits, preview);
                    else
                        permits->release();
                });
        sync->add(handle);
        m_progressDialog->add(handle);
        QCoreApplication::processEvents();
        // Counts started uploads. Nodes left by continue don't advance it, and finish() closes
        // whatever gap remains.
        overall->setProgress(overall->value() + 1, int(uploadNodeList.size()) + 1);
    }
    // Reports success even after a cancel or failed nodes, since it only marks the end of the
    // loop. uploadRunFinished looks at the dialog for a cancel and at m_runPhotosMade for the
    // outcome.
    overall->finish(true);
}

void DockWidgetStreetView::uploadFinished(bool success, const FhAsyncProgress &upload, FhPanoramaNodeSPtr node,
                                          QSharedPointer<FhStreetViewPhoto> photo, double pan,
                                          std::shared_ptr<QSemaphore> permits, QImage preview)
{
    // Returned first, whatever the result, because the upload loop may be waiting for it to start
    // the next node.
    permits->release();
    // A cancelled upload is the user's own doing and isn't listed as a failure.
    if (!success && !upload.isCanceled()) {
        // Which node, and why: the run ends with them all in one box.
        const QString why = upload.error().isEmpty() ? tr("the photo was not made.") : upload.error();
        addRunError(tr("%1: %2").arg(node->nodeTitle(40), why), upload.errorDetails, node->nodeId());
    }
    QSharedPointer<FhPanoProjectController> c = controller();
    // Success without a photo id doesn't count as a photo made. Only a real id is stored on the
    // node, together with the pan taken before the upload.
    if (success && !photo->photoId().isEmpty()) {
        ++m_runPhotosMade;
        if (c)
            c->streetViewEdits().slotStreetviewSetPhotoId(node, photo->photoId(), pan);
    }
    QSharedPointer<HlvPanorama> panorama = node->panorama();
    const FhImageSPtr source = panorama ? panorama->primaryImage() : FhImageSPtr();
    // Encodes the rendered preview in memory as the photo's thumbnail, so the picture needn't be
    // fetched back to be shown.
    if (!preview.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        preview.save(&buffer, "JPEG", 90);
        photo->setThumbnailData(bytes);
    }
    if (source) {
        if (source->metadata() && source->metadata()->captureDateTime.isValid())
            photo->setCaptureTime(source->metadata()->captureDateTime);
    }
}

// Runs when the loop and all its uploads have ended, and decides whether metadata follows, for one
// photo or for all.
void DockWidgetStreetView::uploadRunFinished(bool singleNode, QSharedPointer<FhStreetViewPhoto> shared)
{
    if (!m_progressDialog || m_progressDialog->isCanceled()) {
        if (m_progressDialog)
            m_progressDialog->hide();
        return;
    }
    QString singleId;
    if (singleNode) {
        singleId = shared ? shared->photoId() : QString();
        if (singleId.isEmpty()) {
            // The photo was not made: nothing follows, the window goes
            // rather than standing at "100 %" (the failure has its box).
            m_progressDialog->hide();
            showRunErrors();
            return;
        }
    }
    if (m_runPhotosMade == 0) {
        // No photo was made: nothing to wait for; the photos the account
        // had still get their metadata, and the run's failures are said.
        updateMetadataInStreetView(QString());
        return;
    }
    // Metadata for new photos is held back for m_metadataWaitMs. The wait sits in the progress
    // dialog like other work, and if it doesn't end with ok, no metadata is sent.
    FhAsyncProgressSPtr wait = FhAsyncProgressTimer::create(m_metadataWaitMs, QStringLiteral("Waiting..."));
    m_progressDialog->add(wait);
    QPointer<DockWidgetStreetView> self(this);
    connect(wait.get(), &FhAsyncProgress::finished, m_runs, [self, singleId](bool ok) {
        if (ok && self)
            self->updateMetadataInStreetView(singleId);
    });
}

// Sends the project's data for photos that already exist. An empty argument means all nodes with a
// photo id, a filled one only that photo.
void DockWidgetStreetView::updateMetadataInStreetView(QString singlePhotoId)
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode())
        return;
    ensureProgressDialog(QStringLiteral("Update Metadata - Google Street View"),
                         singlePhotoId.isEmpty() ? int(p->nodeList().size()) : 1);
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        const QString id = node->streetviewPhotoId();
        if (id.isEmpty() || (!singlePhotoId.isEmpty() && id != singlePhotoId))
            continue;
        ids << id;
        // The update calls get only ids and a field mask, so the client's own photo object must
        // carry the node's values and connections before anything is sent.
        if (FhStreetViewPhotoSPtr photo = m_api->photoById(id)) {
            Core::fillPhotoFromNode(photo.get(), node);
            photo->setConnections(Core::photoConnections(node));
        }
    }
    if (ids.isEmpty()) {
        m_progressDialog->hide();
        showRunErrors();
        return;
    }
    FhAsyncProgressSPtr overall(new FhAsyncProgress());
    // With batches of five, 12 ids give 12 / 5 + 1 = 3, matching batches of 5, 5 and 2. Ten ids
    // also give 3 for two batches; the finish closes that gap.
    overall->setMaximum(int(ids.size()) / Core::BatchSize + 1);
    overall->setLabel(QStringLiteral("Nodes..."));
    m_progressDialog->add(overall);
    QPointer<DockWidgetStreetView> self(this);
    connect(overall.get(), &FhAsyncProgress::finished, m_runs, [self](bool ok) {
        if (!self)
            return;
        // The dialog is hidden only after success. The collected failures are shown in both cases.
        if (ok)
            self->m_progressDialog->hide();
        self->showRunErrors();
        // Asked a moment later, so that this finish handler has returned before the question opens
        // its own event loop. The dock is the timer's context, so nothing fires if it has gone.
        if (ok)
            QTimer::singleShot(10, self.data(), &DockWidgetStreetView::saveAfterUpload);
    });
    updateMetadataBatch(ids, overall);
}

// Sends one batch and calls itself for the rest when the answer is in, so batches go out one after
// another. It must end by finishing overall, on which the dialog, the error box and the save
// question depend.
void DockWidgetStreetView::updateMetadataBatch(QStringList photoIds, FhAsyncProgressSPtr overall)
{
    if (photoIds.isEmpty())
        return;
    // Takes the batch off the front of this call's own copy of the list; what remains in photoIds
    // is the work for the next call.
    const QStringList batch = Core::takeBatch(photoIds);
    const QString mask = Core::metadataUpdateMask();
    // A batch of one goes through the single-photo call, for example the last of 11 ids or a
    // single-node run.
    FhAsyncProgressSPtr handle =
        batch.size() == 1 ? m_api->updatePhoto(batch.first(), mask) : m_api->batchUpdatePhotos(batch, mask);
    if (!handle) {
        // Nothing was sent for these photos (an unknown single id, or no
        // request slot): say so and go on, so the run always comes to an end.
        addRunError(tr("The metadata of %1 could not be sent.").arg(batch.join(QStringLiteral(", "))));
        if (photoIds.isEmpty() || overall->isCanceled()) {
            overall->finish(!overall->isCanceled());
        } else {
            overall->increment();
            updateMetadataBatch(photoIds, overall);
        }
        return;
    }
    handle->setTitle(QStringLiteral("Updating Metadata"));
    if (m_progressDialog)
        m_progressDialog->add(handle);
    QPointer<DockWidgetStreetView> self(this);
    connect(handle.get(), &FhAsyncProgress::finished, m_runs, [self, photoIds, overall](bool ok) {
        // A failed or cancelled batch ends the run here, and the remaining ids aren't sent.
        if (ok && !photoIds.isEmpty() && !overall->isCanceled() && self) {
            overall->increment();
            self->updateMetadataBatch(photoIds, overall);
        } else {
            overall->finish(ok && !overall->isCanceled());
        }
    });
}

// Asks only if the project has unsaved changes, such as the new photo ids.
void DockWidgetStreetView::saveAfterUpload()
{
    QSharedPointer<FhPanoProjectController> c = controller();
    if (!c || c->isSaved())
        return;
    const FhAsker::Button answer =
        FhAsker::question(tr("Save Project"), tr("After uploading data to Google Street View, it is advised to save "
                                                 "your project file.\nDo you want to save it now?"));
    if (answer == FhAsker::Yes)
        c->save();
}

void DockWidgetStreetView::addRunError(const QString &error, const QString &details, const QString &nodeId)
{
    // Uploads end in whichever order the service answers: the box lists
    // them in the run's order, the same each time.
    const qsizetype index = nodeId.isEmpty() ? -1 : m_runNodes.indexOf(nodeId);
    // Errors without a node, or with one outside this run, get the largest place and so come after
    // all node errors.
    const int place = index < 0 ? std::numeric_limits<int>::max() : int(index);
    const auto insert = [place](QStringList &texts, QList<int> &places, const QString &text) {
        // upper_bound keeps the places sorted and puts equal ones in order of arrival: with places
        // 0 and 2 present, a new 1 goes between them, and a second 2 goes after the first.
        const qsizetype at = std::upper_bound(places.cbegin(), places.cend(), place) - places.cbegin();
        texts.insert(at, text);
        places.insert(at, place);
    };
    insert(m_runErrors, m_runErrorPlaces, error);
    // Only some errors have details, so these have a places list of their own; the positions in
    // the two text lists don't correspond.
    if (!details.isEmpty())
        insert(m_runErrorDetails, m_runErrorDetailPlaces, error + QLatin1Char('\n') + details);
}

// Each text list and its places list must stay equally long, so all four are emptied together.
void DockWidgetStreetView::clearRunErrors()
{
    m_runErrors.clear();
    m_runErrorPlaces.clear();
    m_runErrorDetails.clear();
    m_runErrorDetailPlaces.clear();
}

void DockWidgetStreetView::showRunErrors()
{
    if (m_runErrors.isEmpty())
        return;
    // Copied before clearRunErrors empties the lists. They are cleared before the box is shown, so
    // a further call doesn't show the same failures again; m_lastRunErrors keeps them.
    const QStringList errors = m_runErrors;
    const QString details = m_runErrorDetails.join(QLatin1String("\n\n"));
    m_lastRunErrors = errors;
    clearRunErrors();
    showProgressErrors(errors, details);
}

/*
 * Builds a dialog around a tree of the account's Street View photos and turns button, menu and
 * selection events into service calls and project edits. Signals from m_api drive the display: a
 * start signal runs the spinner, and completions and changes rebuild the model. A download runs in
 * stages: download() checks and confirms, a batch fetch updates the photo records,
 * downloadImages() creates the nodes and starts the transfers, and downloadFinished() attaches
 * each file as it arrives. Controller and project are held weakly, so methods that need them take
 * strong references first and return if either is gone.
 */
#include "dlgstreetviewbrowser.h"

#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhnodeimageloader.h"
#include "fhnodeimport.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhstreetviewdeletion.h"
#include "fhstreetviewdownloadcore.h"
#include "fhstreetviewedits.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "placeitem.h"
#include "svphotomodel.h"
#include "waitingspinnerwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace Download = FhStreetViewDownloadCore;

namespace {
// Passed as the last argument of slotStreetviewSetPhotoId wherever this code assigns a photo ID,
// so connecting an existing node and downloading a new one behave alike.
constexpr double KeepPanOffset = -99999.0;
// Supplies the link shown in the account warning of download(); for the ID 42 the path ends in
// contrib/42/photos.
QString contribPage(const QString &id)
{
    QUrl url(QStringLiteral("https://www.google.com"));
    url.setPath(QStringLiteral("/maps/contrib/%1/photos").arg(id));
    return url.toString();
}
} // namespace

// The service object must not be null, since it is dereferenced here without a check. A null
// controller is tolerated: the project reference is then empty and the methods that edit the
// project return early.
DlgStreetViewBrowser::DlgStreetViewBrowser(QSharedPointer<FhPanoProjectController> controller,
                                           QSharedPointer<FhGoogleStreetViewApi> api,
                                           QSharedPointer<FhGooglePlacesApi> places, QWidget *parent)
    : QDialog(parent), m_controller(controller),
      m_project(controller ? controller->project() : HlvPanoramaProjectSPtr()), m_api(api), m_places(places)
{
    setObjectName(QStringLiteral("streetViewBrowser"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Filter:"), this));
    m_filter = new QLineEdit(this);
    connect(m_filter, &QLineEdit::textChanged, this, &DlgStreetViewBrowser::filterChanged);
    top->addWidget(m_filter);
    top->addSpacing(16);
    // Auto-default is switched off because a QDialog would otherwise let Return in the filter
    // field press one of these buttons, and one of them deletes photos.
    auto button = [this, top](const QString &text, const char *icon, void (DlgStreetViewBrowser::*slot)()) {
        auto *b = new QPushButton(QIcon(QString::fromLatin1(icon)), text, this);
        b->setIconSize(QSize(28, 28));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
        return b;
    };
    m_refresh = button(tr("Refresh"), ":/images/cloud_refresh.png", &DlgStreetViewBrowser::listPhotos);
    m_download = button(tr("Download"), ":/images/cloud_download.png", &DlgStreetViewBrowser::download);
    m_delete = button(tr("Delete"), ":/images/cloud_delete.png", &DlgStreetViewBrowser::deletePhoto);
    top->addStretch(1);
    layout->addLayout(top);
    m_tree = new QTreeView(this);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setSortingEnabled(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &DlgStreetViewBrowser::showContextMenu);
    connect(m_tree, &QTreeView::doubleClicked, this, &DlgStreetViewBrowser::photoDoubleClicked);
    layout->addWidget(m_tree, 10);
    // Has to follow the creation of both the filter field and the tree, because the rebuild reads
    // the filter text and installs a model in the view. Sorting comes afterwards, when there are
    // columns to sort.
    updateTableModel();
    m_tree->sortByColumn(2, Qt::DescendingOrder);

    m_spinner = new WaitingSpinnerWidget(m_tree, true, true);
    m_spinner->setTrailFadePercentage(70);
    m_spinner->setRoundness(15);
    m_spinner->setMinimumTrailOpacity(70);
    m_spinner->setNumberOfLines(12);
    m_spinner->setInnerRadius(20);
    m_spinner->setLineWidth(5);
    m_spinner->setLineLength(15);
    m_spinner->setRevolutionsPerSecond(1);
    m_spinner->setColor(QColor(192, 192, 192));

    connect(m_api.get(), &FhGoogleStreetViewApi::requestPhotosComplete, this, &DlgStreetViewBrowser::listPhotosComplete);
    // A changed photo list takes the same path as a finished listing, so it rebuilds the model and
    // also stops the spinner.
    connect(m_api.get(), &FhGoogleStreetViewApi::photoListChanged, this, &DlgStreetViewBrowser::listPhotosComplete);
    connect(m_api.get(), &FhGoogleStreetViewApi::requestPhotosStarted, this, &DlgStreetViewBrowser::listPhotosStarted);
    connect(m_api.get(), &FhGoogleStreetViewApi::deletePhotoComplete, this, &DlgStreetViewBrowser::deletePhotoComplete);
    connect(m_api.get(), &FhGoogleStreetViewApi::uploadPhotoComplete, this, &DlgStreetViewBrowser::uploadPhotoComplete);
    connect(m_api.get(), &FhGoogleStreetViewApi::accountChanged, this, &DlgStreetViewBrowser::accountChanged);
    // A listing may already be under way when the window opens; its start signal can have passed
    // before the connections above existed, so the spinner is started by hand.
    if (m_api->isListing())
        m_spinner->start();
    updateTitle();
    resize(900, 600);
    const QByteArray geometry = FhSettings::value(FhSettingKeys::streetviewbrowser::geometry);
    // With no stored geometry the 900 by 600 size set above stays in effect.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

DlgStreetViewBrowser::~DlgStreetViewBrowser()
{
    // The progress dialog is created without a parent, so Qt's child cleanup does not reach it and
    // it must be deleted here. If no download was ever started the pointer is null and the delete
    // does nothing.
    delete m_downloadDialog;
}

// Without a sign-in object the account name in the title is left empty.
void DlgStreetViewBrowser::updateTitle()
{
    const QString name = m_api->oauth() ? m_api->oauth()->displayName() : QString();
    setWindowTitle(tr("Street View Browser - Account: %1").arg(name));
}

void DlgStreetViewBrowser::accountChanged()
{
    updateTitle();
    listPhotos();
}

void DlgStreetViewBrowser::closeEvent(QCloseEvent *event)
{
    // Stores the geometry under the key the constructor reads, so the next window opens with the
    // same size and place.
    FhSettings::setValue(FhSettingKeys::streetviewbrowser::geometry, saveGeometry());
    QDialog::closeEvent(event);
}

// Shift held during the call forces a full reload: the photo list and the application-wide pixmap
// cache are emptied, and the model is rebuilt at once so that no old rows stay visible. The
// modifier is read from the keyboard state, so this also applies when accountChanged() makes the
// call.
void DlgStreetViewBrowser::listPhotos()
{
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        m_api->clearPhotos();
        QPixmapCache::clear();
        updateTableModel();
    }
    // Clearing a non-empty field emits textChanged, which runs filterChanged() and brings the
    // hidden rows back before the new listing arrives.
    m_filter->clear();
    FhAsyncProgressSPtr handle = m_api->requestPhotos();
    m_spinner->start();
    if (handle) {
        QPointer<QTreeView> tree(m_tree);
        // Repaints whether or not the request succeeded, as the flag is ignored. The guarded
        // pointer covers the case where the tree is gone by then.
        connect(handle.get(), &FhAsyncProgress::finished, this, [tree](bool) {
            if (tree)
                tree->viewport()->update();
        });
    }
}

void DlgStreetViewBrowser::listPhotosStarted() { m_spinner->start(); }

void DlgStreetViewBrowser::listPhotosComplete()
{
    updateTableModel();
    m_tree->viewport()->update();
    m_spinner->stop();
}

// The ID is not used: a deletion or an upload rebuilds the whole model instead of patching one
// row.
void DlgStreetViewBrowser::deletePhotoComplete(QString) { updateTableModel(); }
void DlgStreetViewBrowser::uploadPhotoComplete(QString) { updateTableModel(); }

// Replaces the model instead of updating it, so selection and expanded rows are lost on every
// call. The filter is applied before the view sees the model, which keeps unfiltered rows from
// appearing briefly.
void DlgStreetViewBrowser::updateTableModel()
{
    QItemSelectionModel *oldSelection = m_tree->selectionModel();
    SvPhotoModel *old = m_model;
    m_model = new SvPhotoModel(m_api.get(), m_places.get(), m_project.toStrongRef(), this);
    m_model->setFilterText(m_filter->text());
    m_model->applyFilter();
    m_tree->setModel(m_model);
    // QTreeView::setModel creates a new selection model but does not delete the previous one, so
    // that is done here. The old model goes last, once the view no longer refers to it. Both
    // pointers are null on the first call, which delete accepts.
    delete oldSelection;
    delete old;
    // The connection belongs to the selection model just created, so it must be made again after
    // each rebuild; otherwise selecting a tour would stop selecting its photos.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DlgStreetViewBrowser::treeViewSelectionChanged);
    m_tree->setUniformRowHeights(true);
    m_tree->setColumnWidth(0, 450);
    m_tree->setColumnWidth(1, 80);
    m_tree->setColumnWidth(2, 200);
}

void DlgStreetViewBrowser::filterChanged(QString v)
{
    if (!m_model)
        return;
    m_model->setFilterText(v);
    m_model->applyFilter();
}

// Accepts an index in any column and moves to column 0 of the same row, so a click on column 2
// finds the same photo. A top-level row with children is a group and gives an empty string, while
// a top-level row without children is looked up as a photo.
QString DlgStreetViewBrowser::photoIdAt(const QModelIndex &index) const
{
    if (!index.isValid() || !m_model)
        return QString();
    const QModelIndex first = index.sibling(index.row(), 0);
    if (!first.parent().isValid() && m_model->rowCount(first) > 0)
        return QString();
    FhStreetViewPhotoSPtr photo = m_model->photoAt(first);
    return photo ? photo->photoId() : QString();
}

// Group rows contribute nothing, since photoIdAt() returns an empty string for them: a selected
// tour with its three photos yields three IDs. Duplicates are dropped, so callers can use the size
// as the photo count.
QStringList DlgStreetViewBrowser::selectedPhotoIds() const
{
    QStringList ids;
    if (!m_tree->selectionModel())
        return ids;
    for (const QModelIndex &index : m_tree->selectionModel()->selectedRows(0)) {
        const QString id = photoIdAt(index);
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Extends the selection of a top-level row to its children. Each select() call here re-enters this
// slot, but the child indexes have a valid parent and are skipped, so the recursion ends after one
// level. Deselected rows are ignored, so unselecting a tour does not unselect its photos here.
void DlgStreetViewBrowser::treeViewSelectionChanged(QItemSelection selected, QItemSelection)
{
    for (const QModelIndex &index : selected.indexes()) {
        if (index.column() != 0 || index.parent().isValid())
            continue;
        for (int row = 0; row < m_model->rowCount(index); ++row)
            m_tree->selectionModel()->select(m_model->index(row, 0, index),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void DlgStreetViewBrowser::photoDoubleClicked(QModelIndex index)
{
    FhStreetViewPhotoSPtr photo = m_api->photoById(photoIdAt(index));
    if (photo)
        openPlaceUrl(photo->shareLink());
}

// Makes up to two edits, the photo ID and then the photo's first place ID, and opens no undo macro
// itself. Callers wrap it in one so that a single undo reverts both. If the photo is not in the
// loaded list, the ID is still set and the place is left alone.
void DlgStreetViewBrowser::connectPhotoToNode(FhPanoramaNodeSPtr node, QString photoId)
{
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!controller || !node)
        return;
    controller->streetViewEdits().slotStreetviewSetPhotoId(node, photoId, KeepPanOffset);
    FhStreetViewPhotoSPtr photo = m_api->photoById(photoId);
    if (photo && !photo->placeIds().isEmpty())
        controller->streetViewEdits().slotStreetviewAddReplacePlaceId(node, photo->placeIds().first(), QString());
}

void DlgStreetViewBrowser::showContextMenu(QPoint pos)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!project || !controller)
        return;
    const QString id = photoIdAt(m_tree->indexAt(pos));
    FhStreetViewPhotoSPtr photo = m_api->photoById(id);
    // The node that already carries this photo decides the menu: with a holder the photo can be
    // selected in the project, without one it can be connected or linked.
    FhPanoramaNodeSPtr holder = id.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeByStreetviewPhotoId(id);
    QMenu menu(this);
    QAction *open = menu.addAction(tr("Open in Browser"));
    open->setEnabled(photo && !photo->shareLink().isEmpty());
    QAction *select = menu.addAction(tr("Select in Project"));
    select->setEnabled(bool(holder));
    QAction *connectAction = menu.addAction(tr("Connect to Current Panorama"));
    connectAction->setEnabled(!holder && !id.isEmpty());
    QAction *external = menu.addAction(tr("Add Link to External Panorama"));
    external->setEnabled(!holder && !id.isEmpty());
    // For a non-empty ID exactly one of these two actions is enabled, so this return is taken just
    // when the click hit a group row or empty space.
    if (!select->isEnabled() && !connectAction->isEnabled())
        return;
    // The position arrives in viewport coordinates, which start below the header, while
    // mapToGlobal works from the tree's own top edge. Adding the header height makes up the
    // difference.
    QAction *chosen = menu.exec(m_tree->mapToGlobal(pos + QPoint(0, m_tree->header()->height())));
    // Read after the menu closes because exec() runs a nested event loop in which the current node
    // could change. A dismissed menu returns null, which matches none of the branches.
    FhPanoramaNodeSPtr current = project->currentNode();
    if (chosen == open) {
        // The photo cannot be null here, as the action is enabled only when the photo exists and
        // has a share link.
        openPlaceUrl(photo->shareLink());
    } else if (chosen == select) {
        project->setCurrentNode(holder);
    } else if (chosen == connectAction && current) {
        controller->slotBeginUndoMacro(tr("Connect Photo from Street View"));
        connectPhotoToNode(current, id);
        controller->slotEndUndoMacro();
    } else if (chosen == external && current) {
        controller->streetViewEdits().slotStreetviewAddExternalLink(current, id);
    }
}

// Looks for photos matching nodes that have a location but no photo ID yet, then asks once for all
// of them. Nodes already connected are skipped, so an existing connection is not replaced.
void DlgStreetViewBrowser::checkConnectedPhotos()
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!project || !controller)
        return;
    // Maps photo ID to node ID. If two nodes match the same photo, the later insert replaces the
    // earlier one, so a photo is offered to one node and the number in the question counts
    // distinct photos.
    QMap<QString, QString> matches;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (!node->config() || !node->streetviewPhotoId().isEmpty() || !node->hasGeoLocation())
            continue;
        HlvConfigPanoramaUserdata *userdata = node->config()->userdata();
        const QString id = m_api->findPhotoId(userdata->latitude().toDouble(), userdata->longitude().toDouble(),
                                              userdata->captureDateTime());
        if (!id.isEmpty())
            matches.insert(id, node->nodeId());
    }
    if (matches.isEmpty())
        return;
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Google Street View");
    request.text = tr("%1 Panorama(s) in your project seem to match photos in your Street View library.\nDo you want "
                      "to connect them?")
                       .arg(matches.size());
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    if (FhAsker::ask(request) != FhAsker::Yes)
        return;
    controller->slotBeginUndoMacro(tr("Connect Photos from Street View"));
    // Nodes are looked up again by ID after the question; connectPhotoToNode() ignores a null
    // result, so a node that has disappeared is passed over.
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it)
        connectPhotoToNode(project->nodeById(it.value()), it.key());
    controller->slotEndUndoMacro();
}

void DlgStreetViewBrowser::deletePhoto()
{
    const QStringList ids = selectedPhotoIds();
    if (ids.isEmpty()) {
        FhAsker::information(tr("Delete Images"), tr("Nothing selected!"));
        return;
    }
    FhStreetViewDeletion::confirmAndDelete(
        this, *m_api, ids, tr("Delete %1 image(s) from your Google Street View account?").arg(ids.size()));
}

// Creates the dialog on first use and reuses it afterwards. Progress and the canceled flag are
// reset on every call, otherwise a new download would start with the state of the last one. The
// maximum is left to the caller.
void DlgStreetViewBrowser::ensureDownloadDialog()
{
    if (!m_downloadDialog) {
        m_downloadDialog = new FhAsyncProgressDialog();
        m_downloadDialog->setObjectName(QStringLiteral("streetViewDownloads"));
    }
    m_downloadDialog->show();
    m_downloadDialog->setLabel(tr("Download Images"));
    m_downloadDialog->setValue(0);
    m_downloadDialog->setCanceled(false);
}

void DlgStreetViewBrowser::download()
{
    if (FhGoogleOAuth *oauth = m_api->oauth().get())
        oauth->refreshIfExpiring(1800, false);
    const QStringList selected = selectedPhotoIds();
    if (m_api->photoCount() == 0)
        return;
    if (selected.isEmpty()) {
        FhAsker::information(tr("Download Images"), tr("Nothing selected!"));
        return;
    }
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!project || !controller)
        return;
    // Files are stored in the project directory, so a project without a file name has nowhere to
    // put them. Cancelling the save ends the download before anything is changed.
    if (project->fileName().isEmpty()) {
        FhAsker::warning(tr("Project not saved"), tr("Please save the project before downloading.\nThe project "
                                                     "directory is used to store the downloaded panoramas."));
        if (!controller->saveAs())
            return;
    }
    // Splits the selection into new photos and those already held by a node. With five selected
    // and two present, three images are downloaded, while the records of all five are fetched and
    // applied.
    QStringList downloadIds;
    int present = 0;
    for (const QString &id : selected) {
        if (project->nodeByStreetviewPhotoId(id))
            ++present;
        else
            downloadIds << id;
    }
    const QString userId = m_api->oauth() ? m_api->oauth()->userId() : QString();
    HlvConfigPanoramaOutput *output = project->masterNode()->config()->output();
    const QString account = output->googleAccountId();
    // An empty stored account means the project is not tied to one yet, so no warning is needed.
    if (!account.isEmpty() && account != userId) {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = tr("Google Street View account");
        request.text = tr("This project is already connected to a <a href='%1'>different account</a>!")
                           .arg(contribPage(account));
        request.buttons = FhAsker::Buttons(FhAsker::Abort) | FhAsker::Ignore;
        request.defaultButton = FhAsker::Abort;
        if (FhAsker::ask(request) != FhAsker::Ignore)
            return;
    }
    QString text;
    if (present != 0)
        text = tr("%1 image(s) are already in this tour, they will be updated.\n").arg(present);
    text += tr("%1 image(s) are downloaded and appended.\nContinue?").arg(downloadIds.size());
    FhAsker::Request question;
    question.icon = FhAsker::Question;
    question.title = tr("Download Images");
    question.text = text;
    question.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    if (FhAsker::ask(question) != FhAsker::Yes)
        return;
    // Written only after the last question, so declining leaves the project's account untouched.
    // Choosing Ignore above therefore replaces the earlier account here.
    output->setGoogleAccountId(userId);
    FhAsyncProgressSPtr fetch = m_api->batchGetPhotos(selected, false);
    ensureDownloadDialog();
    m_downloadDialog->setMaximum(int(downloadIds.size()));
    if (!fetch)
        return;
    fetch->setLabel(tr("Update Photos"));
    m_downloadDialog->add(fetch);
    QPointer<DlgStreetViewBrowser> self(this);
    // Continues once the photo records have arrived. On failure the progress dialog is shown and
    // no nodes are created; the guarded pointer stops the callback if the window has been
    // destroyed.
    auto run = [self, downloadIds, selected](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->m_downloadDialog->show();
            return;
        }
        self->downloadImages(downloadIds, selected);
    };
    // A fetch that is already finished would not signal again, so the next stage is called
    // directly.
    if (fetch->isFinished())
        run(true);
    else
        connect(fetch.get(), &FhAsyncProgress::finished, this, run);
}

// Creates nodes, photo IDs and links inside one undo macro and starts the transfers, without
// waiting for the images. The IDs in downloadIds get new nodes; selectedIds also covers photos
// already in the tour, whose metadata is refreshed at the end.
void DlgStreetViewBrowser::downloadImages(QStringList downloadIds, QStringList selectedIds)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!project || !controller)
        return;
    controller->slotBeginUndoMacro(Download::downloadMacroText());
    if (!downloadIds.isEmpty()) {
        ensureDownloadDialog();
        auto *sync = new FhAsyncProgressSync(this);
        QPointer<FhAsyncProgressDialog> dialog(m_downloadDialog);
        // Hides the progress dialog when the collected transfers are done. The dialog is held by a
        // guarded pointer because it can be deleted first, and sync removes itself through
        // deleteLater since it is the sender of the signal being handled.
        connect(sync, &FhAsyncProgressSync::finished, this, [dialog, sync](bool) {
            if (dialog)
                dialog->hide();
            sync->deleteLater();
        });
        m_downloadDialog->setMaximum(int(downloadIds.size()));
        downloadIds.removeDuplicates();
        // Stays on while nodes and links are added and must be turned off again before the method
        // ends; the matching call sits outside this block, just before the macro closes.
        controller->slotIgnoreConnectionUpdates(true);
        int index = 0;
        for (const QString &id : std::as_const(downloadIds)) {
            FhStreetViewPhotoSPtr photo = m_api->photoById(id);
            // A photo missing from the loaded list is skipped without advancing index, so index 0
            // still goes to the first photo that gets a node.
            if (!photo)
                continue;
            const FhPanoramaNodeList nodes = project->nodeList();
            // A project holding a single node with neither image nor input file name is treated as
            // empty, and its current node is passed along for the first photo. Later photos take
            // the other branch.
            if (nodes.size() == 1 && nodes.first()->isImageNull() && index == 0 &&
                nodes.first()->config()->input()->filename().isEmpty())
                controller->nodeImport().slotAddNode(project->currentNode(), QString(), QString(), false, true);
            else
                controller->nodeImport().slotAddNode(FhPanoramaNodeSPtr(), QString(), QString(), false, false);
            // Relies on the node for this photo being the last in the list after slotAddNode;
            // everything below is attached to that node.
            FhPanoramaNodeSPtr node = project->nodeList().last();
            controller->streetViewEdits().slotStreetviewSetPhotoId(node, id, KeepPanOffset);
            const QString path = Download::downloadFileName(*project, node->nodeId());
            // A node that pointed to this photo as an external link now has a real neighbour in
            // the tour, so the external link is swapped for a link between the two nodes. This
            // comes before the file name check, so it also happens for a photo that gets no file.
            for (const FhPanoramaNodeSPtr &other : project->nodeList()) {
                if (other != node && other->config() && other->config()->streetview()->externalLinks().contains(id)) {
                    controller->streetViewEdits().slotStreetviewRemoveExternalLink(other, id);
                    controller->streetViewEdits().linkDownloadedStreetViewPhotos(other, node);
                }
            }
            if (path.isEmpty()) {
                // Every name is taken: the photo gets no file, nothing is overwritten.
                ++index;
                continue;
            }
            // With a handle, the file object lives until the transfer ends and downloadFinished()
            // closes and releases it. Without one, no callback will come, so it is closed and
            // deleted in the else branch.
            auto *file = new QFile(path);
            FhAsyncProgressSPtr handle = m_api->downloadPhoto(id, file);
            if (handle) {
                sync->add(handle);
                handle->setTitle(tr("Image %1").arg(index));
                m_downloadDialog->add(handle);
                // The callback needs the value of this pass, because index has moved on by the
                // time the transfer ends.
                const int i = index;
                QPointer<DlgStreetViewBrowser> self(this);
                connect(handle.get(), &FhAsyncProgress::finished, this, [self, file, node, path, i](bool ok) {
                    if (self)
                        self->downloadFinished(file, node, path, i, ok);
                    else
                        file->deleteLater();
                });
            } else {
                file->close();
                delete file;
            }
            ++index;
        }
    }
    // Must follow the loop, since the new nodes have to exist before metadata can be applied to
    // them. The inner call runs first and its result tells addMissingLevels what to work on.
    Download::addMissingLevels(*controller, Download::applyPhotoMetadata(*controller, *m_api, selectedIds));
    controller->slotIgnoreConnectionUpdates(false);
    controller->slotEndUndoMacro();
}

// Runs once per transfer, successful or not. The node is kept alive by the shared pointer captured
// in the callback, even if the project has dropped it meanwhile.
void DlgStreetViewBrowser::downloadFinished(QFile *file, FhPanoramaNodeSPtr node, QString path, int index, bool success)
{
    // Closing flushes buffered data, so it has to come before the file is finished under its path.
    file->close();
    file->deleteLater();
    // A failed download leaves no partial file and no input behind.
    const QString finalPath = Download::finishDownloadedFile(path, success);
    if (!node->config())
        return;
    // After a failure the path is empty, which clears the input file name, and the image load
    // below is skipped.
    node->config()->input()->setFilename(finalPath);
    if (!finalPath.isEmpty())
        FhNodeImageLoader::loadImage(*node, true, FhProgressSPtr(), true);
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // Announces the replaced input for the first photo of the batch only, the one that may have
    // gone into a formerly empty project.
    if (index == 0 && project)
        emit project->nodeInputReplaced(node);
}

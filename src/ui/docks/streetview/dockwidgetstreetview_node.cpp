// The lower half of the dock: the current node's photo state and actions,
// deletions and id changes reported by the client, the account totals, share
// links, the node's places and the level slots.

#include "dockwidgetstreetview.h"
#include "fhpropertyedits.h"
#include "fhstreetviewdeletion.h"
#include "fhstreetviewedits.h"

#include "dlgstreetviewbrowser.h"
#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhlibrarysettings.h"
#include "fhpanoprojectcontroller.h"
#include "fhprogress.h"
#include "fhsettings.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvpanoramaproject.h"
#include "placeitem.h"
#include "streetviewlevelstabel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Passed as the pan argument of slotStreetviewSetPhotoId wherever an id is set, cleared or swapped
// without uploading a picture. uploadFinished passes the node's start pan in that place instead.
constexpr double KeepPanOffset = -99999.0;
}

// ------------------------------------------------------------------ status

void DockWidgetStreetView::updateStreetview()
{
    // Brings the lower half of the dock in line with the current node. Without a current node or
    // its config it returns at once and the widgets keep what they showed before.
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->config())
        return;
    // An empty user id stands for "not signed in". It greys the buttons but doesn't stop the rest
    // of the refresh, so icon, tooltip and place rows still follow the node.
    const bool signedIn = !m_oauth->userId().isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_projectUploadButton), static_cast<QWidget *>(m_projectRemoveButton),
                       static_cast<QWidget *>(m_browserButton), static_cast<QWidget *>(m_uploadOneButton),
                       static_cast<QWidget *>(m_downloadOneButton), static_cast<QWidget *>(m_deleteOneButton),
                       static_cast<QWidget *>(m_statusLabel), static_cast<QWidget *>(m_openPanoramaButton)})
        w->setEnabled(signedIn);
    m_levelsTable->refresh();
    m_linksTable->refresh();

    const QString hint = signedIn ? QStringLiteral("\n") + tr("Right-click for more options.") : QString();
    const QString photoId = node->streetviewPhotoId();
    // Two lookups give three cases: no id on the node, an id whose photo the client knows, and an
    // id it doesn't know. The last also covers a photo list that hasn't been loaded yet.
    FhStreetViewPhotoSPtr photo = photoId.isEmpty() ? FhStreetViewPhotoSPtr() : m_api->photoById(photoId);
    QString icon;
    if (photoId.isEmpty()) {
        icon = QStringLiteral(":/images/connect_off.png");
        m_statusLabel->setToolTip(tr("This panorama has not been uploaded yet!") + hint);
        m_downloadOneButton->setVisible(false);
        m_deleteOneButton->setVisible(false);
        m_openPanoramaButton->setVisible(false);
        m_photoViewsLabel->setText(QStringLiteral("-"));
    } else if (photo) {
        icon = QStringLiteral(":/images/connect_on.png");
        m_statusLabel->setToolTip(tr("This panorama has been uploaded.") + hint);
        m_downloadOneButton->setVisible(true);
        m_deleteOneButton->setVisible(true);
        // A photo may be known before it has a share link, and without one there is no page to
        // open.
        m_openPanoramaButton->setVisible(!photo->shareLink().isEmpty());
        // %L1 formats with the locale's digit grouping, so 12345 views read "12,345" in an English
        // locale.
        m_photoViewsLabel->setText(QStringLiteral("%L1").arg(photo->viewCount()));
    } else {
        icon = QStringLiteral(":/images/connect_unknown.png");
        m_statusLabel->setToolTip(tr("This panorama is not in your current account!") + hint);
        m_downloadOneButton->setVisible(false);
        // Delete stays available for an unknown photo: slotDeleteOne then only clears the id on
        // the node. Download is hidden because there is no photo record to read from.
        m_deleteOneButton->setVisible(true);
        m_openPanoramaButton->setVisible(false);
        m_photoViewsLabel->setText(QStringLiteral("-"));
    }
    m_uploadOneButton->setVisible(true);
    m_statusLabel->setProperty("state", icon);
    m_statusLabel->setPixmap(iconPixmapFromFile(this, icon, QSize(34, 34)));
    // With an id but an empty photo list, "known" and "unknown" can't be told apart, so the icon
    // is greyed even when signed in. Without an id the state set in the loop above stands.
    if (!photoId.isEmpty())
        m_statusLabel->setEnabled(signedIn && m_api->photoCount() > 0);
    rebuildPlaceRows(node);
}

void DockWidgetStreetView::showCurrentPhotoId()
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || node->streetviewPhotoId().isEmpty())
        return;
    FhAsker::information(tr("Street View"), tr("Street View Photo ID:\n%1").arg(node->streetviewPhotoId()));
}

void DockWidgetStreetView::showOnStreetview()
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    FhStreetViewPhotoSPtr photo = m_api->photoById(node->streetviewPhotoId());
    // The link comes from the service: open it only as a web address.
    if (photo)
        openPlaceUrl(photo->shareLink());
}

// Context menu of the status icon. It needs a signed-in user, the same condition under which
// updateStreetview adds the right-click hint to the tooltip.
void DockWidgetStreetView::showStatusContextMenu(QPoint pos)
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (m_oauth->userId().isEmpty() || !node || !c)
        return;
    const QString photoId = node->streetviewPhotoId();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("statusMenu"));
    QAction *copy = menu.addAction(tr("Copy Photo ID to Clipboard"));
    copy->setEnabled(!photoId.isEmpty());
    QAction *disconnect = menu.addAction(tr("Disconnect from Street View"));
    disconnect->setEnabled(!photoId.isEmpty());
    QAction *manual = menu.addAction(tr("Manually Set Photo ID"));
    // exec() runs its own event loop until the menu closes. Node and id were taken before it, so
    // the action applies to the node the menu was opened for. Dismissing the menu returns null,
    // which matches none of the branches.
    QAction *chosen = menu.exec(m_statusLabel->mapToGlobal(pos));
    if (chosen == copy) {
        QApplication::clipboard()->setText(photoId);
    } else if (chosen == disconnect) {
        c->streetViewEdits().slotStreetviewSetPhotoId(node, QString(), KeepPanOffset);
    } else if (chosen == manual) {
        bool ok = false;
        const QString id = FhAsker::getText(tr("Enter Photo ID"), tr("Photo ID:"), QString(), &ok);
        // Only ok tells a cancelled prompt from a confirmed one. A confirmed empty text would be
        // passed on as an empty id, which is the same call that "Disconnect from Street View"
        // makes.
        if (ok)
            c->streetViewEdits().slotStreetviewSetPhotoId(node, id, KeepPanOffset);
    }
}

// Uploads the current node, or only refreshes its metadata if it already has a photo id; the
// picture of an existing photo isn't sent again.
void DockWidgetStreetView::slotUploadOne()
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || node->isImageNull())
        return;
    // Both ways below collect failures in the same lists and show them at the end, so leftovers of
    // an earlier run must go first. exportCheck does the same for whole projects.
    clearRunErrors();
    if (!node->streetviewPhotoId().isEmpty())
        updateMetadataInStreetView(node->streetviewPhotoId());
    else
        exportToStreetview(QStringList{node->nodeId()}, true);
}

// Fetches the node's photo record and copies its heading, position and altitude into the project
// as one undo step.
void DockWidgetStreetView::slotDownloadOne()
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || node->streetviewPhotoId().isEmpty())
        return;
    // Id and pan offset are read before the request goes out, so the answer is applied with the
    // values that held at the click, even if the node is edited meanwhile.
    const QString id = node->streetviewPhotoId();
    const double panOffset = node->config()->streetview()->panOffset();
    FhAsyncProgressSPtr fetch = m_api->requestPhoto(id);
    if (!fetch)
        return;
    QPointer<DockWidgetStreetView> self(this);
    // The answer arrives later: the connection hangs on m_runs and the dock is checked through a
    // QPointer. The lambda holds a shared pointer to the node, so the node outlives a change of
    // the current node.
    connect(fetch.get(), &FhAsyncProgress::finished, m_runs, [self, node, id, panOffset](bool ok) {
        if (!ok || !self)
            return;
        FhStreetViewPhotoSPtr photo = self->m_api->photoById(id);
        QSharedPointer<FhPanoProjectController> c = self->controller();
        if (!photo || !c || !node->config())
            return;
        c->slotBeginUndoMacro(tr("Update metadata from Google Street View"));
        // The undo commands take ownership of the edited values.
        auto *vp = new FhViewingParameters;
        vp->readFromConfig(node->config()->viewingparameter());
        // The offset turns the photo's heading into the project's north: a heading of 90 with an
        // offset of 15 gives 105.
        vp->panNorth = photo->pose()->heading() + panOffset;
        c->slotModifyViewingParameters(node, vp, ViewingWholeRecord, QStringLiteral("sub vp"));
        // Starts from a copy of the node's present user data, so the fields not overwritten below
        // keep their values.
        auto *userdata = new FhUserdata(node->config()->userdata());
        // Fixed notation with eight decimals, so 48.2 becomes "48.20000000". The default format
        // would keep only six significant digits and move the position noticeably.
        userdata->latitude = QString::number(photo->pose()->latitude(), 'f', 8);
        userdata->longitude = QString::number(photo->pose()->longitude(), 'f', 8);
        userdata->altitude = photo->pose()->altitude();
        c->propertyEdits().slotModifyUserdata(node, userdata, QStringLiteral("sub userdata"));
        c->slotEndUndoMacro();
    });
}

void DockWidgetStreetView::slotDeleteOne()
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (!node || !c || node->streetviewPhotoId().isEmpty())
        return;
    const QString id = node->streetviewPhotoId();
    // The client doesn't know this photo, so there is nothing to delete in the account. Only the
    // node's link to it is dropped, without a question.
    if (!m_api->photoById(id)) {
        c->streetViewEdits().slotStreetviewSetPhotoId(node, QString(), KeepPanOffset);
        return;
    }
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Delete Image");
    request.text = tr("Delete the current panorama from your Google Street View account?");
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    // The node keeps its id for now; it is cleared in slotDeletePhotoComplete once the deletion
    // has been reported.
    if (FhAsker::ask(request) == FhAsker::Yes)
        m_api->deletePhoto(id);
}

void DockWidgetStreetView::setPhotoIdEverywhere(const QString &oldPhotoId, const QString &newPhotoId)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    // An empty old id must not get through: it would match all nodes that have no photo and give
    // them the new id.
    if (!p || !c || oldPhotoId.isEmpty())
        return;
    // Every node that holds the photo follows it, not only the first one:
    // a copied node would otherwise keep pointing at a deleted photo.
    FhPanoramaNodeList holders;
    // The holders are collected before any is changed, because their number decides whether an
    // undo macro is needed.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (node->streetviewPhotoId() == oldPhotoId)
            holders << node;
    // Two or more holders become one undo step. A single change is already a step of its own, and
    // with no holder no empty macro is left behind. The list doesn't change in between, so the
    // closing test agrees with this one.
    if (holders.size() > 1)
        c->slotBeginUndoMacro(tr("Update Street View Photo ID"));
    for (const FhPanoramaNodeSPtr &node : holders)
        c->streetViewEdits().slotStreetviewSetPhotoId(node, newPhotoId, KeepPanOffset);
    if (holders.size() > 1)
        c->slotEndUndoMacro();
}

// An empty new id clears the link on the nodes that held the deleted photo.
void DockWidgetStreetView::slotDeletePhotoComplete(QString photoId)
{
    setPhotoIdEverywhere(photoId, QString());
}

void DockWidgetStreetView::slotPhotoIdChanged(QString oldPhotoId, QString newPhotoId)
{
    setPhotoIdEverywhere(oldPhotoId, newPhotoId);
}

// Collects the photo ids of the project's nodes and hands them over for confirmation and deletion.
// No node is changed here.
void DockWidgetStreetView::removeFromStreetview()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode())
        return;
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (!node->streetviewPhotoId().isEmpty())
            ids << node->streetviewPhotoId();
    if (ids.isEmpty())
        return;
    FhStreetViewDeletion::confirmAndDelete(
        this, *m_api, ids, tr("Delete all %1 image(s) from your Google Street View account?").arg(ids.size()));
}

// Running totals while the list is still loading. The labels are greyed to mark them as
// provisional until slotPhotoListChanged writes the final numbers and enables them again.
void DockWidgetStreetView::slotRequestPhotosProgress(int photoCnt, int viewCnt)
{
    m_photoCountLabel->setText(QStringLiteral("%L1").arg(photoCnt));
    m_viewCountLabel->setText(QStringLiteral("%L1").arg(viewCnt));
    m_photoCountLabel->setEnabled(false);
    m_viewCountLabel->setEnabled(false);
}

void DockWidgetStreetView::slotPhotoListChanged()
{
    m_photoCountLabel->setText(QStringLiteral("%L1").arg(m_api->photoCount()));
    m_viewCountLabel->setText(QStringLiteral("%L1").arg(m_api->totalViews()));
    m_photoCountLabel->setEnabled(true);
    m_viewCountLabel->setEnabled(true);
    // A new list can move the current node from "unknown" to "uploaded" or back, so its state is
    // worked out again before the links are copied.
    updateStreetview();
    transferShareLinksToProject();
}

void DockWidgetStreetView::transferShareLinksToProject()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        FhStreetViewPhotoSPtr photo = node->config() ? m_api->photoById(node->streetviewPhotoId()) : FhStreetViewPhotoSPtr();
        if (!photo)
            continue;
        HlvConfigPanoramaStreetview *view = node->config()->streetview();
        const QString link = photo->shareLink();
        // The link is written straight into the config, not through streetViewEdits() as photo ids
        // are, and only when it differs, so a reload with the same links writes nothing.
        if (view->shareLink() != link)
            view->setShareLink(link);
    }
}

void DockWidgetStreetView::browseStreetview()
{
    // Alt held during the click asks for the page size first. The browser opens afterwards whether
    // or not the prompt was confirmed.
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        bool ok = false;
        const int size = int(FhAsker::getNumber(tr("Google Street View"), tr("Page size for photos list"),
                                                FhSettings::value(FhSettingKeys::streetview::pagesize),
                                                10, 5000, 0, &ok, 100));
        if (ok) {
            FhSettings::setValue(FhSettingKeys::streetview::pagesize, size);
            FhLibrarySettings::apply();
        }
    }
    if (!project())
        return;
    // Created on first use and then reused. It gets no parent widget, so it is a window of its
    // own.
    if (!m_browser)
        m_browser = new DlgStreetViewBrowser(controller(), m_api, m_places, nullptr);
    // An empty list is requested on opening. A list that already has photos is shown as it is,
    // without a new request.
    if (m_api->photoCount() == 0)
        m_api->requestPhotos();
    m_browser->show();
    m_browser->raise();
    m_browser->activateWindow();
    // The check runs once in the dock's lifetime, even if the browser is created anew. The flag is
    // set before the call, so a click handled during the check can't start it twice.
    if (!m_connectedPhotosChecked) {
        m_connectedPhotosChecked = true;
        m_browser->checkConnectedPhotos();
    }
}

// Null until browseStreetview has created the window.
DlgStreetViewBrowser *DockWidgetStreetView::photoBrowser() const
{
    return m_browser.data();
}

// ------------------------------------------------------------------ places

void DockWidgetStreetView::rebuildPlaceRows(const FhPanoramaNodeSPtr &node)
{
    // The rows go now (their own signal may still be running, so they are
    // deleted later), and with them any row that was being edited.
    m_editedPlaceItem.clear();
    // takeAt() hands the layout item to the caller but leaves its widget alone, so both need their
    // own cleanup. Taking index 0 until null empties the layout without skipping entries.
    while (QLayoutItem *item = m_placeList->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater() waits for the event loop; without hiding, the old row would stay
            // visible beside the new ones until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Reads the config without a check, which updateStreetview has made before calling. The rows
    // follow the stored order, the one that moving up and down changes.
    const QStringList ids = node->config()->streetview()->placeIds();
    for (const QString &id : ids) {
        auto *row = new PlaceItem(project(), node->geoLocation(), m_places, id, true, m_placeList->parentWidget());
        connect(row, &PlaceItem::editPlaceItemClicked, this, qOverload<QString>(&DockWidgetStreetView::addEditPlaceIdClicked));
        connect(row, &PlaceItem::removePlaceItemClicked, this, &DockWidgetStreetView::slotRemovePlaceId);
        connect(row, &PlaceItem::copyPlaceItemClicked, this, &DockWidgetStreetView::slotCopyPlaceId);
        connect(row, &PlaceItem::placeItemUpSelected, this, &DockWidgetStreetView::slotMovePlaceIdUp);
        connect(row, &PlaceItem::placeItemDownSelected, this, &DockWidgetStreetView::slotMovePlaceIdDown);
        m_placeList->addWidget(row);
    }
    // Both buttons are offered only while the node has no place. Once it has one, work goes on
    // through the actions of its row.
    m_addPlaceButton->setVisible(ids.isEmpty());
    m_pickPlaceButton->setVisible(ids.isEmpty());
}

// An empty id means "add a place", a filled one "edit the row that sent the signal". The chosen
// place comes back through slotAddEditPlaceId.
void DockWidgetStreetView::addEditPlaceIdClicked(QString placeId)
{
    HlvPanoramaProjectSPtr p = project();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    if (!node->hasGeoLocation()) {
        FhAsker::warning(tr("Warning"), tr("To add a place, first assign GPS data to this node."));
        return;
    }
    QString text;
    if (!placeId.isEmpty()) {
        // Start text of the dialog: the name if the record has one, the id if the record has no
        // name, and nothing if there is no record.
        if (FhGooglePlaceSPtr record = m_places->place(placeId, false))
            text = record->name.isEmpty() ? placeId : record->name;
        // sender() gives the row only while the slot runs through a signal. Called directly with
        // an id, the method ends here without opening the dialog.
        auto *row = qobject_cast<PlaceItem *>(sender());
        if (!row)
            return;
        // Remembered so that slotAddEditPlaceId replaces this row's place instead of adding
        // another.
        m_editedPlaceItem = row;
    }
    PickPlaceDialog dialog(node->geoLocation(), text, m_places, nullptr);
    connect(&dialog, &PickPlaceDialog::signalAddOrEditPlace, this, &DockWidgetStreetView::slotAddEditPlaceId);
    dialog.exec();
}

void DockWidgetStreetView::pickPlaceIdClicked()
{
    emit signalMapPickPlaceMode();
}

void DockWidgetStreetView::slotAddEditPlaceId(QString placeId, FhGooglePlaceSPtr details)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    // Called for its effect on the place store; the returned record isn't used here, and the title
    // comes from the details passed in.
    m_places->place(placeId, true);
    const QString title = details ? details->name : QString();
    const FhPanoramaNodeList selected = p->selectedNodes();
    // Fewer than two selected nodes means the current node is meant, even if the one selected node
    // is a different one.
    if (selected.size() < 2) {
        FhPanoramaNodeSPtr node = p->currentNode();
        if (!node)
            return;
        // The weak pointer is empty if no row is being edited or the rows were rebuilt meanwhile;
        // the place is then added rather than exchanged.
        auto *edited = qobject_cast<PlaceItem *>(m_editedPlaceItem.data());
        if (edited)
            c->streetViewEdits().slotStreetviewChangePlaceId(node, edited->placeId(), placeId);
        else
            c->streetViewEdits().slotStreetviewAddPlaceId(node, placeId, title);
        return;
    }
    c->slotBeginUndoMacro(tr("Add/Replace PlaceIDs"));
    // Walks the project's node list and filters by selection, so the edits are recorded in project
    // order and not in the order of selecting.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (selected.contains(node))
            c->streetViewEdits().slotStreetviewAddReplacePlaceId(node, placeId, title);
    c->slotEndUndoMacro();
}

void DockWidgetStreetView::slotRemovePlaceId(QString placeId)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (p && c && p->currentNode())
        c->streetViewEdits().slotStreetviewRemovePlaceId(p->currentNode(), placeId);
}

void DockWidgetStreetView::slotCopyPlaceId(QString placeId)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c)
        return;
    const FhPanoramaNodeSPtr current = p->currentNode();
    const FhPanoramaNodeList selected = p->selectedNodes();
    FhPanoramaNodeList targets;
    bool anyPlaces = false;
    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        // With A, B and C selected and A current, the targets are B and C. With only A selected,
        // they are all other nodes that have a config. The current node is the source and is
        // skipped.
        if (node == current || (selected.size() >= 2 && !selected.contains(node)) || !node->config())
            continue;
        targets << node;
        anyPlaces = anyPlaces || !node->config()->streetview()->placeIds().isEmpty();
    }
    // The question appears only if a target already has a place. Copying to nodes without places
    // goes ahead directly.
    if (anyPlaces) {
        const FhAsker::Button answer = FhAsker::question(
            tr("Warning"), tr("Some nodes in your tour already have a place assigned.\nCopying the current place to all "
                              "other nodes will overwrite those places.\nContinue?"));
        if (answer != FhAsker::Yes)
            return;
    }
    FhGooglePlaceSPtr record = m_places->place(placeId, false);
    const QString name = record ? record->name : QString();
    c->slotBeginUndoMacro(tr("Copy place to other nodes"));
    for (const FhPanoramaNodeSPtr &node : targets) {
        const QStringList ids = node->config()->streetview()->placeIds();
        if (!ids.isEmpty())
            c->streetViewEdits().slotStreetviewRemovePlaceId(node, ids.first());
        c->streetViewEdits().slotStreetviewAddPlaceId(node, placeId, name);
    }
    c->slotEndUndoMacro();
}

void DockWidgetStreetView::slotMovePlaceIdUp(QString placeId)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !c)
        return;
    const int index = int(node->config()->streetview()->placeIds().indexOf(placeId));
    // Position 0 is already the top, and indexOf gives -1 for an id the node doesn't have; both
    // fail this test.
    if (index > 0)
        c->streetViewEdits().slotStreetviewRearrangePlaceId(node, index, index - 1);
}

void DockWidgetStreetView::slotMovePlaceIdDown(QString placeId)
{
    HlvPanoramaProjectSPtr p = project();
    QSharedPointer<FhPanoProjectController> c = controller();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !c)
        return;
    const QStringList ids = node->config()->streetview()->placeIds();
    const int index = int(ids.indexOf(placeId));
    // With three places, index 1 moves to 2, while index 2 is already last. The first test is
    // needed because a missing id gives -1, and -1 + 1 would pass the second.
    if (index >= 0 && index + 1 < ids.size())
        c->streetViewEdits().slotStreetviewRearrangePlaceId(node, index, index + 1);
}

void DockWidgetStreetView::loadCachedPlaces()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->masterNode() || !p->masterNode()->config())
        return;
    // The place records travel with the project, as text in the master node's output config.
    // saveCachedPlaces writes what is read here.
    const QString cache = p->masterNode()->config()->output()->placeIdCache();
    if (!cache.isEmpty())
        m_places->loadCache(cache.toUtf8());
}

void DockWidgetStreetView::saveCachedPlaces()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p || !p->masterNode() || !p->masterNode()->config())
        return;
    // Collects only ids that some node still uses, each once, so records of places no longer
    // assigned are left out of the saved cache.
    QSet<QString> ids;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (node->config())
            for (const QString &id : node->config()->streetview()->placeIds())
                ids.insert(id);
    QStringList sorted(ids.begin(), ids.end());
    // A QSet has no dependable order. Sorting keeps the list handed to cacheToJson the same for
    // the same places.
    std::sort(sorted.begin(), sorted.end());
    p->masterNode()->config()->output()->setPlaceIdCache(QString::fromUtf8(m_places->cacheToJson(sorted)));
}

// ------------------------------------------------------------------ levels

void DockWidgetStreetView::slotAddLevel(QString tag, QString title, double levelIndex)
{
    if (QSharedPointer<FhPanoProjectController> c = controller())
        c->streetViewEdits().slotStreetviewAddLevel(tag, title, levelIndex);
}

// oldTag names the level to change, so the tag itself can be edited along with title and index.
void DockWidgetStreetView::slotModifyLevel(QString oldTag, QString tag, QString title, double levelIndex)
{
    if (QSharedPointer<FhPanoProjectController> c = controller())
        c->streetViewEdits().slotStreetviewModifyLevel(oldTag, tag, title, levelIndex);
}

void DockWidgetStreetView::slotRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg)
{
    if (QSharedPointer<FhPanoProjectController> c = controller())
        c->streetViewEdits().slotStreetviewRemoveLevel(levelCfg);
}

// The project window's commands on the current node, the editor view and
// the panel with the keyboard focus: next and previous node, default and
// fly-in views, select all and deselect, the master node, automatic
// linking, map modes; the Animation menu with its track submenus; the frame
// overlays and their colours.

#include "dlgpanomainwindow.h"

#include "fhdockcalls.h"
#include "propertiespanel.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhgeometry.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideopanoramaqt6.h"
#include "fhviewingparameters.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

// The typed docks are looked up by name, and a name without a dock yields false, as does a window
// in which no widget holds the focus. selectAll and deselect use the result to choose their
// target, nextPano to decide whether it touches the focus.
bool DlgPanoMainWindow::dockHasFocus(const QString &name) const
{
    // A name that is not in the map gives a null pointer, which the check below turns into false.
    FhDockWidget *d = m_docks.value(name);
    QWidget *focused = focusWidget();
    if (!d || !focused)
        return false;
    return focused == d || d->isAncestorOf(focused);
}

// ---- node navigation --------------------------------------------------------------

void DlgPanoMainWindow::nextPano()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // Held in a QPointer because changing the node can rebuild panels and destroy the focused
    // widget; the pointer then turns null and the restore step is skipped.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int i = p->indexOfNode(p->currentNode());
    const int n = p->nodeCount();
    // A focus inside the floor plan stays where it is, so neither the clearing nor the restoring
    // below applies to it.
    const bool takeFocus = focused && !dockHasFocus(QStringLiteral("floorplan"));
    // An input field that commits its text on losing the focus does so here, while the old node is
    // still current. After the switch the edit would meet the new node.
    if (takeFocus)
        focused->clearFocus();
    // Wraps at the end: with 5 nodes index 4 goes to 0, and index 1 goes to 2. An index of -1, for
    // a current node not in the list, also leads to 0.
    p->setCurrentNodeIndex(i >= n - 1 ? 0 : i + 1);
    p->setActivePanoramaElement(nullptr, true);
    // The current node is read again here, after the switch, so the browser scrolls to the new
    // node and not to the one just left.
    if (auto *browser = dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        browser->ensureNodeVisible(p->currentNode());
    if (takeFocus && focused)
        focused->setFocus(Qt::MouseFocusReason);
}

// Mirrors nextPano in the other direction: focus cleared, node switched, active element reset,
// tour browser scrolled, focus given back.
void DlgPanoMainWindow::previousPano()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    QPointer<QWidget> focused = QApplication::focusWidget();
    int i = p->indexOfNode(p->currentNode());
    // Index 0 and a negative index are both raised to the node count, so the subtraction below
    // lands on the last node. With 5 nodes, index 0 becomes 5 and then 4, while index 3 simply
    // becomes 2.
    if (i <= 0)
        i = p->nodeCount();
    if (focused)
        focused->clearFocus();
    p->setCurrentNodeIndex(i - 1);
    p->setActivePanoramaElement(nullptr, true);
    if (auto *browser = dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        browser->ensureNodeVisible(p->currentNode());
    if (focused)
        focused->setFocus(Qt::NoFocusReason);
}

// Reads the stored start values of the current node and applies them to the project's view.
// Nothing is written to the node, and a node without viewing parameters leaves the view as it is.
void DlgPanoMainWindow::goToDefaultView()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaViewingparameter *view =
        node && node->config() ? node->config()->viewingparameter() : nullptr;
    if (!view)
        return;
    // A stored projection of zero or less counts as not set and is shown as rectilinear.
    int projection = view->projection();
    if (projection <= 0)
        projection = ProjectionRectilinear;
    p->setCurrentProjection(projection, false);
    // Each of the three angles is optional in the configuration. A missing one falls back by
    // itself, so a node that stores only a pan of 90 is shown with pan 90, tilt 0 and a field of
    // view of 100.
    const double fov = view->fov() ? view->fov()->start() : 100.0;
    const double tilt = view->tilt() ? view->tilt()->start() : 0.0;
    const double pan = view->pan() ? view->pan()->start() : 0.0;
    p->setCurrentView(pan, tilt, fov);
}

// The counterpart of goToDefaultView: takes pan, tilt and field of view from the viewer and the
// projection from the project, then hands them to the controller as one modification.
void DlgPanoMainWindow::setDefaultView()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->config() || !viewer)
        return;
    auto *value = new FhViewingParameters;
    // Filling in the stored parameters first keeps the values that are not overwritten below; only
    // the projection and the three start values come from the current view.
    value->readFromConfig(node->config()->viewingparameter());
    // A current projection of 0 is stored as rectilinear, the same fallback that goToDefaultView
    // uses when it reads.
    value->projection = p->currentProjection() == 0 ? int(ProjectionRectilinear) : p->currentProjection();
    // The viewer's pan is normalized before it is stored, except for a flat panorama, whose pan is
    // taken over unchanged.
    value->panStart = viewer->isFlatPanorama() ? viewer->pan() : normalizePan(viewer->pan());
    value->tiltStart = viewer->tilt();
    value->fovStart = viewer->fov();
    // The node's configuration is not changed in this method. The controller gets the node, the
    // new values and the text that describes the change.
    controller->slotModifyViewingParameters(node, value, ViewingDefaultView, tr("Modify Default View"));
}

// Sets no view by itself. It makes the start node current, when there is one, and brings up the
// viewing parameters panel, where the values are then edited.
void DlgPanoMainWindow::setFlyInView()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    if (const FhPanoramaNodeSPtr start = p->startNode())
        p->setCurrentNode(start);
    // The panel must be opened before its typed calls are looked up, because the lookup finds
    // nothing while the dock does not exist.
    openProperties();
    if (auto *properties = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        properties->showPanel(PropertiesPanelViewingParameters);
}

// The keyboard focus decides what is selected: list rows, keyframes, nodes on the map, or, with
// the focus anywhere else, the nodes of the project.
void DlgPanoMainWindow::selectAll()
{
    if (dockHasFocus(QStringLiteral("listview"))) {
        if (auto *d = dockCalls<FhListViewDockCalls>(QStringLiteral("listview")))
            d->selectAll();
        // Returns even when the dock offers no typed calls, so a command meant for a focused panel
        // does not spill over to the project's nodes.
        return;
    }
    if (dockHasFocus(QStringLiteral("animation"))) {
        if (FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
            animation->selectAllKeyframes();
        return;
    }
    if (dockHasFocus(QStringLiteral("floorplan"))) {
        if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->selectAllNodes();
        return;
    }
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // With a filter set, only the nodes it accepts are selected. The others keep the state they
    // had, so a node selected earlier and now filtered out stays selected.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (!p->filter() || p->filter()->acceptsNode(node))
            node->setSelected(true);
    // Sent once after the loop, so listeners see the finished selection. It is also sent when no
    // node passed the filter.
    emit p->nodeSelectionChanged();
}

// Follows the focus like selectAll, but has no case for the floor plan: with the focus there, the
// project's nodes are deselected directly.
void DlgPanoMainWindow::deselect()
{
    if (dockHasFocus(QStringLiteral("animation"))) {
        if (FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
            animation->deselectKeyframes();
        return;
    }
    if (dockHasFocus(QStringLiteral("listview"))) {
        if (auto *d = dockCalls<FhListViewDockCalls>(QStringLiteral("listview")))
            d->deselect();
        return;
    }
    if (const HlvPanoramaProjectSPtr p = project())
        p->deselectAllNodes();
}

// The user data panel is brought up first, then the controller switches to editing the master
// node.
void DlgPanoMainWindow::slotEditMasterNode()
{
    openProperties();
    if (auto *properties = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        properties->showPanel(PropertiesPanelUserdata);
    controller->slotEditMasterNode();
}

// The four linking commands pass the status bar's progress sink on to the controller; removing
// links runs without one.
void DlgPanoMainWindow::slotLinkNodesSequential() { controller->slotLinkNodesSequential(progress); }
void DlgPanoMainWindow::slotLinkNodesSpanningTree() { controller->slotLinkNodesSpanningTree(progress); }
void DlgPanoMainWindow::slotLinkNodesFromCurrent() { controller->slotLinkNodesFromCurrent(progress); }
void DlgPanoMainWindow::slotLinkNodesComplete() { controller->slotLinkNodesComplete(progress); }
void DlgPanoMainWindow::slotRemoveLinks() { controller->slotRemoveLinks(); }

namespace {
// Common path of the four map modes. The mode arrives as a pointer to a member of the map
// interface, so the callers differ only in the function they name.
void mapMode(DlgPanoMainWindow &w, void (FhMapDockCalls::*mode)())
{
    // Opened first, because the lookup on the next line needs an existing dock.
    w.openFloorplan();
    if (FhDockWidget *plan = w.dock(QStringLiteral("floorplan"))) {
        // The interface is separate from the dock's widget class, hence the cast at run time. If
        // it fails, no mode is set but the panel is still raised and flashed.
        if (auto *map = dynamic_cast<FhMapDockCalls *>(plan))
            (map->*mode)();
        plan->raiseAndFlash();
    }
}
} // namespace

void DlgPanoMainWindow::slotMapMeasureMode() { mapMode(*this, &FhMapDockCalls::setMapMeasureMode); }
void DlgPanoMainWindow::slotMapGeolocateMode() { mapMode(*this, &FhMapDockCalls::setMapGeolocateMode); }
void DlgPanoMainWindow::slotMapLimitsMode() { mapMode(*this, &FhMapDockCalls::setMapLimitsMode); }
void DlgPanoMainWindow::slotMapPickPlaceMode() { mapMode(*this, &FhMapDockCalls::setMapPickPlaceMode); }

void DlgPanoMainWindow::slotFlashStreetviewPanel()
{
    // Only a missing panel is opened. The second lookup below is needed because opening puts the
    // dock into the map, and it stays null if none was created.
    if (!m_docks.value(QStringLiteral("streetview")))
        openStreetView();
    if (FhDockWidget *street = m_docks.value(QStringLiteral("streetview")))
        street->raiseAndFlash();
}

// Works only on an existing street view panel; without one the command does nothing and opens
// nothing.
void DlgPanoMainWindow::transferStreetviewShareLinks()
{
    if (auto *streetView = dockCalls<FhStreetViewDockCalls>(QStringLiteral("streetview")))
        streetView->transferShareLinksToProject();
}

// ---- Animation menu ---------------------------------------------------------------------
// The animation dock lives in a library above this one; the clip it shows
// comes through its typed calls (null without a clip or without the dock).

namespace {
HlvConfigPanoramaAnimationClip *clipView(FhDockWidget *animation)
{
    // A cast of a null pointer gives null, so callers can pass the result of a dock lookup without
    // checking it first.
    auto *calls = dynamic_cast<FhAnimationDockCalls *>(animation);
    return calls ? calls->currentClipView() : nullptr;
}
} // namespace

// The playback actions serve two players, the animation dock and the video of the current node.
// Either one is enough to enable them, and both are looked at again on each call.
void DlgPanoMainWindow::enableVideoPanoActions()
{
    bool playable = false;
    const HlvPanoramaProjectSPtr p = project();
    if (const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
        node && node->config() && node->config()->input()) {
        const QString video = node->config()->input()->videoFile();
        // The configured name is expanded before the test on disk, so a node whose video file has
        // been moved or deleted does not count as playable.
        playable = !video.isEmpty() && QFileInfo::exists(node->expandFilename(video, true));
    }
    const bool enabled = m_docks.value(QStringLiteral("animation")) || playable;
    for (const char *key : {"Main_AnimationPlayPause", "Main_AnimationBegin", "Main_AnimationEnd",
                            "Main_AnimationMute"})
        if (QAction *a = action(QLatin1String(key)))
            a->setEnabled(enabled);
}

// Sets the enabled states from the dock and its clip. Without a clip both toggles and both track
// menus are disabled; with a normal clip the toggles and the add menu are enabled; with a clip of
// a video panorama both toggles are disabled but the add menu stays usable.
void DlgPanoMainWindow::initAnimationMenu()
{
    enableVideoPanoActions();
    FhDockWidget *animation = m_docks.value(QStringLiteral("animation"));
    QAction *addTrack = addTrackMenu ? addTrackMenu->menuAction() : nullptr;
    QAction *removeTrack = removeTrackMenu ? removeTrackMenu->menuAction() : nullptr;
    if (addTrack)
        addTrack->setEnabled(animation != nullptr);
    HlvConfigPanoramaAnimationClip *clip = clipView(animation);
    action(QStringLiteral("Main_AnimationToggleProjections"))->setEnabled(clip && !clip->videoPano());
    if (animation && clip && !clip->videoPano()) {
        action(QStringLiteral("Main_AnimationToggleAdditional"))->setEnabled(true);
    } else {
        action(QStringLiteral("Main_AnimationToggleAdditional"))->setEnabled(false);
        // Reached also for the clip of a video panorama, whose track menus must not be disabled
        // here, hence the separate test for a missing clip.
        if (!clip) {
            if (addTrack)
                addTrack->setEnabled(false);
            if (removeTrack)
                removeTrack->setEnabled(false);
        }
    }
    // Removing needs something to remove, so the submenu is enabled only when the clip has at
    // least one additional track.
    if (clip && !clip->additionalTrackTitles().isEmpty() && removeTrack)
        removeTrack->setEnabled(true);
}

// Rebuilds the submenu from the clip shown now. Each entry carries its property id as data, and
// trackTypeMap keeps the matching type for slotAnimationAddTrack.
void DlgPanoMainWindow::initAnimationAddTracksMenu()
{
    if (!addTrackMenu)
        return;
    // Only actions owned by the menu or by this window are deleted. Those with another parent are
    // merely taken out by clear() below.
    for (QAction *old : addTrackMenu->actions())
        if (old->parent() == addTrackMenu || old->parent() == this)
            old->deleteLater();
    addTrackMenu->clear();
    trackTypeMap.clear();
    HlvConfigPanoramaAnimationClip *clip = clipView(m_docks.value(QStringLiteral("animation")));
    // This entry gets no data. slotAnimationAddTrack recognises it by that and passes an empty
    // description, an empty id and type 1.
    QAction *fresh = addTrackMenu->addAction(tr("New"));
    fresh->setEnabled(clip != nullptr);
    connect(fresh, &QAction::triggered, this, &DlgPanoMainWindow::slotAnimationAddTrack);
    addTrackMenu->addSeparator();
    QMap<QAction *, int> candidates;
    controller->fillAdditionalTrackMenu(candidates, clip);
    // The map is ordered by pointer value, which means nothing to the user, so the entries are
    // sorted by their text before they are added.
    for (QAction *entry : FhPanoProjectController::sortActionsByText(candidates)) {
        // Makes the menu the owner, so the clean-up at the start of the next rebuild finds and
        // deletes the entry.
        entry->setParent(addTrackMenu);
        addTrackMenu->addAction(entry);
        // Keyed by the id and not by the action, because the slot looks the type up with the data
        // of its sender.
        trackTypeMap.insert(entry->data().toString(), candidates.value(entry));
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::slotAnimationAddTrack);
    }
}

// Rebuilds the list of removable tracks; without a clip it stays empty. The data of each entry
// tells slotAnimationRemoveTrack which of two removal calls to make.
void DlgPanoMainWindow::initAnimationRemoveTracksMenu()
{
    if (!removeTrackMenu)
        return;
    for (QAction *old : removeTrackMenu->actions())
        old->deleteLater();
    removeTrackMenu->clear();
    HlvConfigPanoramaAnimationClip *clip = clipView(m_docks.value(QStringLiteral("animation")));
    if (!clip)
        return;
    const QVariantMap titles = clip->additionalTrackTitles();
    const QVariantMap types = clip->additionalTrackTypes();
    QStringList offered;
    for (auto it = titles.constBegin(); it != titles.constEnd(); ++it) {
        QAction *entry = nullptr;
        // Tracks of type 3 are grouped by the part of their key before the bar. The keys "a|x" and
        // "a|y" together give one entry "a" with the data "#a". A track with no recorded type
        // counts as 0 and gets an entry of its own.
        if (types.value(it.key(), 0).toInt() == 3) {
            const QStringList parts = it.key().split(QLatin1Char('|'));
            // A key of this type without a bar is left out, and so is one whose first part already
            // has an entry.
            if (parts.size() < 2 || offered.contains(parts.first()))
                continue;
            offered << parts.first();
            entry = removeTrackMenu->addAction(parts.first());
            // The leading # marks a whole group for slotAnimationRemoveTrack, which strips it
            // again.
            entry->setData(QStringLiteral("#") + parts.first());
        } else {
            entry = removeTrackMenu->addAction(it.value().toString());
            entry->setData(it.key());
        }
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::slotAnimationRemoveTrack);
    }
}

void DlgPanoMainWindow::slotAnimationAddTrack()
{
    FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    if (!animation)
        return;
    // The sender is null when the slot is called directly; the defaults below then apply, as they
    // do for the entry without data.
    auto *sent = qobject_cast<QAction *>(sender());
    QString description, propId;
    int type = 1;
    if (sent && !sent->data().toString().isEmpty()) {
        description = sent->toolTip();
        propId = sent->data().toString();
        // An id missing from the map gives type 0, unlike the default of 1 used for a new track.
        type = trackTypeMap.value(propId, 0);
    }
    // The dock's track type is its skin variable type, passed as a number.
    animation->addEditAdditionalTrack(description, propId, type, false);
}

void DlgPanoMainWindow::slotAnimationRemoveTrack()
{
    auto *sent = qobject_cast<QAction *>(sender());
    FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    if (!sent || !animation)
        return;
    const QString data = sent->data().toString();
    if (data.isEmpty())
        return;
    // "#a" is handed on as "a" and concerns every track of that group; data without the mark is
    // the full key of a single track.
    if (data.startsWith(QLatin1Char('#')))
        animation->toggleHotspotAdditionalTracks(data.mid(1));
    else
        animation->removeAdditionalTrack(data);
}

// Works in two steps: the sender selects a matching pair of functions, one for each player, and
// then the state of the window decides which of the two is called.
void DlgPanoMainWindow::slotAnimationPlayback()
{
    QObject *sent = sender();
    void (FhAnimationDockCalls::*dockSlot)() = nullptr;
    void (FhVideoPanoControls::*videoSlot)() = nullptr;
    if (sent == action(QStringLiteral("Main_AnimationPlayPause"))) {
        dockSlot = &FhAnimationDockCalls::playPausePlayback;
        videoSlot = &FhVideoPanoControls::playbackPlayPause;
    } else if (sent == action(QStringLiteral("Main_AnimationBegin"))) {
        dockSlot = &FhAnimationDockCalls::bwdPlayback;
        videoSlot = &FhVideoPanoControls::playbackStart;
    } else if (sent == action(QStringLiteral("Main_AnimationEnd"))) {
        dockSlot = &FhAnimationDockCalls::fwdPlayback;
        videoSlot = &FhVideoPanoControls::playbackEnd;
    } else {
        return;
    }
    FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    // A clip in the animation dock takes precedence. An open dock without a clip does not block
    // the video, which is then driven through its own controls.
    if (animation && animation->currentClipView()) {
        (animation->*dockSlot)();
    } else if (viewer && viewer->hasVideoPanorama() && videoControls) {
        (videoControls->*videoSlot)();
    }
}

// Only stores the choice. Repeat all is kept as 1 and repeat off as 2; another action of the group
// leaves the value at 0.
void DlgPanoMainWindow::slotAnimationRepeat(QAction *chosen)
{
    int value = 0;
    if (chosen == action(QStringLiteral("Main_AnimationRepeatAll")))
        value = 1;
    else if (chosen == action(QStringLiteral("Main_AnimationRepeatOff")))
        value = 2;
    FhSettings::setValue(FhSettingKeys::animation::repeat, value);
}

void DlgPanoMainWindow::slotAnimationMuteVideo()
{
    if (!viewer || !viewer->isVideoPanoramaLoaded())
        return;
    FhVideoPanoramaQt6 *video = viewer->video();
    if (!video)
        return;
    QAction *mute = action(QStringLiteral("Main_AnimationMute"));
    // The volume itself is the mute state, with no separate flag. The exact comparison works
    // because muting writes exactly 0.0. Unmuting sets full volume, whatever it was before.
    if (video->volume() == 0.0f) {
        video->setVolume(1.0f);
        viewer->videoPanoMute(false);
        // The text and icon name what the next click will do, so they change together with the
        // volume.
        mute->setText(tr("Mute"));
        mute->setIcon(QIcon(QStringLiteral(":/images/mute.png")));
    } else {
        video->setVolume(0.0f);
        viewer->videoPanoMute(true);
        mute->setText(tr("Unmute"));
        mute->setIcon(QIcon(QStringLiteral(":/images/unmute.png")));
    }
}

// Passes the opposite of the stored setting to the dock. The setting is not written here, and
// without the dock nothing happens.
void DlgPanoMainWindow::toggleAnimationProjectionsTrack()
{
    const bool show = FhSettings::value(FhSettingKeys::animation::showprojections);
    if (FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleProjectionsTrack(!show);
}

void DlgPanoMainWindow::toggleAnimationAdditionalTracks()
{
    const bool show = FhSettings::value(FhSettingKeys::animation::showadditional);
    if (FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleAdditionalTracks(!show);
}

void DlgPanoMainWindow::slotToggleHotspotAnimTracks(QString hotspotId)
{
    // The tracks can only be shown in the dock, so a missing one is opened first; an existing one
    // is used as it is.
    if (!m_docks.value(QStringLiteral("animation")))
        openAnimation();
    if (FhAnimationDockCalls *animation = dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleHotspotAdditionalTracks(hotspotId);
}

// ---- frame overlays ---------------------------------------------------------------------

void DlgPanoMainWindow::initViewerOverlaysMap()
{
    if (!frameOverlaysMenu)
        return;
    // keys() returns a copy, so the map can be cleared afterwards. deleteLater postpones the
    // deletion until control is back in the event loop.
    for (QAction *old : overlayMap.keys())
        old->deleteLater();
    overlayMap.clear();
    frameOverlaysMenu->clear();
    // Keeps the order in which the entries are added; overlayMap is keyed by pointer and could not
    // give the menu its order.
    QList<QPair<QAction *, float>> entries;
    auto add = [&](const QString &text, float ratio) {
        auto *entry = new QAction(text, frameOverlaysMenu);
        entries.append({entry, ratio});
    };
    add(QStringLiteral("16 : 9"), 16.0f / 9.0f);
    add(QStringLiteral("4 : 3"), 4.0f / 3.0f);
    QList<QSize> offered;
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    if (master && master->config() && master->config()->output()) {
        for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items()) {
            // A default size is empty, so output items of other kinds fall out at the test below.
            // So does a width or height of zero, which keeps the division for the ratio valid.
            QSize size;
            if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
                size = QSize(animation->width(), animation->height());
            else if (auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
                size = QSize(html->windowWidth(), html->windowHeight());
            // Two outputs of the same size, say 1920 by 1080, give one entry. Sizes with an equal
            // ratio but different pixels are both listed.
            if (size.isEmpty() || offered.contains(size))
                continue;
            offered << size;
            add(tr("%1px : %2px").arg(size.width()).arg(size.height()), float(size.width()) / float(size.height()));
        }
    }
    add(tr("None"), 0.0f);
    // The overlay shown now is marked.
    const double current = viewerFrame ? viewerFrame->aspectRatio() : 0.0;
    // The group is a child of the menu and survives clear(), so it is deleted here; otherwise each
    // rebuild would leave one behind. Deleting null is allowed on the first call.
    delete frameOverlaysMenu->findChild<QActionGroup *>();
    auto *group = new QActionGroup(frameOverlaysMenu);
    for (const auto &[entry, ratio] : entries) {
        entry->setCheckable(true);
        // qFuzzyCompare is unreliable when a value is 0, which is the ratio of None, so both sides
        // are shifted by 1. No overlay compares 1.0 with 1.0, and 16 : 9 compares about 2.78 with
        // 2.78.
        entry->setChecked(qFuzzyCompare(1.0 + double(ratio), 1.0 + current));
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::viewerOverlaySelected);
        overlayMap.insert(entry, ratio);
        frameOverlaysMenu->addAction(entry);
    }
}

void DlgPanoMainWindow::viewerOverlaySelected()
{
    auto *sent = qobject_cast<QAction *>(sender());
    if (!sent || !overlayMap.contains(sent) || !viewerFrame)
        return;
    // A ratio of 0, from the entry None, is passed on like the others.
    viewerFrame->setAspectRatio(overlayMap.value(sent));
}

// Creates the colour actions and keeps them in overlayColorActions, with or without a menu to show
// them in. Nothing old is removed, so a second call would add the entries again.
void DlgPanoMainWindow::initViewerOverlayColors()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("overlayColors"));
    const struct { const char *text; const char *colour; } colours[] = {
        {QT_TR_NOOP("Black"), "black"},
        {QT_TR_NOOP("Dark Gray"), "#3f3f3f"},
        {QT_TR_NOOP("Medium Gray"), "#7f7f7f"},
        {QT_TR_NOOP("Light Gray"), "#bfbfbf"},
    };
    for (const auto &c : colours) {
        // The table only marks its texts for translation; they are translated here. The colour
        // goes into the action's data untranslated.
        auto *entry = new QAction(tr(c.text), this);
        entry->setData(QLatin1String(c.colour));
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::viewerOverlayColorSelected);
        overlayColorActions.append(entry);
        if (menu)
            menu->addAction(entry);
    }
}

void DlgPanoMainWindow::viewerOverlayColorSelected()
{
    auto *sent = qobject_cast<QAction *>(sender());
    if (!sent)
        return;
    const QString colour = sent->data().toString();
    // Stored even when there is no frame at the moment; only the repainting below needs one.
    FhSettings::setValue(FhSettingKeys::animation::overlaycolor, colour);
    if (viewerFrame)
        setWidgetBackground(viewerFrame, QColor(colour));
}

// The project window's Animation menu: playback and repeat, mute, the
// projections and additional tracks, and the Add Track and Remove Track
// submenus filled when they open. The animation dock lives in a library above
// this one; the clip it shows comes through its typed calls (null without a
// clip or without the dock).

#include "fhwindowanimationmenu.h"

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

namespace {
// Gives the clip shown in the animation dock. A null dock passes through the cast as null, so
// callers can hand over the result of a dock lookup unchecked; a dock without these calls gives
// null as well.
HlvConfigPanoramaAnimationClip *clipView(FhDockWidget *animation)
{
    auto *calls = dynamic_cast<FhAnimationDockCalls *>(animation);
    return calls ? calls->currentClipView() : nullptr;
}
} // namespace

// Playback and mute are usable if the animation dock exists, even without a clip, or if the
// current node's input names a video file that is found on disk.
void FhWindowAnimationMenu::enableVideoPanoActions()
{
    bool playable = false;
    const HlvPanoramaProjectSPtr p = m_window.project();
    // A missing project, node, configuration or input ends the chain here and leaves playable
    // false.
    if (const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
        node && node->config() && node->config()->input()) {
        const QString video = node->config()->input()->videoFile();
        playable = !video.isEmpty() && QFileInfo::exists(node->expandFilename(video, true));
    }
    const bool enabled = m_window.dock(QStringLiteral("animation")) || playable;
    for (const char *key :
         {"Main_AnimationPlayPause", "Main_AnimationBegin", "Main_AnimationEnd", "Main_AnimationMute"})
        if (QAction *a = m_window.action(QLatin1String(key)))
            a->setEnabled(enabled);
}

// Sets the state of the menu's entries from the dock and its clip. Without a clip, the toggles and
// both track submenus are disabled; with a video clip only the toggles are; with any other clip
// the toggles and Add Track are enabled.
void FhWindowAnimationMenu::initAnimationMenu()
{
    enableVideoPanoActions();
    FhDockWidget *animation = m_window.dock(QStringLiteral("animation"));
    QAction *addTrack = m_commands.addTrackMenu ? m_commands.addTrackMenu->menuAction() : nullptr;
    QAction *removeTrack = m_commands.removeTrackMenu ? m_commands.removeTrackMenu->menuAction() : nullptr;
    // A first answer from the dock alone. With the dock open but no clip in it, Add Track is
    // enabled here and disabled again further down.
    if (addTrack)
        addTrack->setEnabled(animation != nullptr);
    HlvConfigPanoramaAnimationClip *clip = clipView(animation);
    m_window.action(QStringLiteral("Main_AnimationToggleProjections"))->setEnabled(clip && !clip->videoPano());
    if (animation && clip && !clip->videoPano()) {
        m_window.action(QStringLiteral("Main_AnimationToggleAdditional"))->setEnabled(true);
    } else {
        m_window.action(QStringLiteral("Main_AnimationToggleAdditional"))->setEnabled(false);
        if (!clip) {
            if (addTrack)
                addTrack->setEnabled(false);
            if (removeTrack)
                removeTrack->setEnabled(false);
        }
    }
    // Remove Track is enabled once the clip has at least one additional track to offer.
    if (clip && !clip->additionalTrackTitles().isEmpty() && removeTrack)
        removeTrack->setEnabled(true);
}

void FhWindowAnimationMenu::initAnimationAddTracksMenu()
{
    if (!m_commands.addTrackMenu)
        return;
    // Covers entries owned by the menu or the window and leaves actions with another owner alone.
    // It comes before clear(), which may delete the menu's own actions at once.
    for (QAction *old : m_commands.addTrackMenu->actions())
        if (old->parent() == m_commands.addTrackMenu || old->parent() == &m_window)
            old->deleteLater();
    m_commands.addTrackMenu->clear();
    trackTypeMap.clear();
    HlvConfigPanoramaAnimationClip *clip = clipView(m_window.dock(QStringLiteral("animation")));
    // This entry carries no data, and slotAnimationAddTrack() recognises it by that.
    QAction *fresh = m_commands.addTrackMenu->addAction(DlgPanoMainWindow::tr("New"));
    fresh->setEnabled(clip != nullptr);
    QObject::connect(fresh, &QAction::triggered, &m_window, &DlgPanoMainWindow::slotAnimationAddTrack);
    m_commands.addTrackMenu->addSeparator();
    // The controller fills this map with ready-made actions, each with its track type as the
    // value.
    QMap<QAction *, int> candidates;
    m_window.dockController()->fillAdditionalTrackMenu(candidates, clip);
    for (QAction *entry : FhPanoProjectController::sortActionsByText(candidates)) {
        // The menu becomes the owner, so the next refill finds the entry by its parent and deletes
        // it.
        entry->setParent(m_commands.addTrackMenu);
        m_commands.addTrackMenu->addAction(entry);
        // Keeps the type under the entry's data string, where slotAnimationAddTrack() looks it up
        // once the local map is gone.
        trackTypeMap.insert(entry->data().toString(), candidates.value(entry));
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::slotAnimationAddTrack);
    }
}

void FhWindowAnimationMenu::initAnimationRemoveTracksMenu()
{
    if (!m_commands.removeTrackMenu)
        return;
    for (QAction *old : m_commands.removeTrackMenu->actions())
        old->deleteLater();
    m_commands.removeTrackMenu->clear();
    HlvConfigPanoramaAnimationClip *clip = clipView(m_window.dock(QStringLiteral("animation")));
    if (!clip)
        return;
    const QVariantMap titles = clip->additionalTrackTitles();
    const QVariantMap types = clip->additionalTrackTypes();
    QStringList offered;
    // Titles and types share their keys. Tracks of type 3 are gathered by the part before the bar:
    // "spot1|a" and "spot1|b" give one entry "spot1" with the data "#spot1". A key of this type
    // without a bar gets no entry. A track with no type counts as 0 and is listed by its own
    // title.
    for (auto it = titles.constBegin(); it != titles.constEnd(); ++it) {
        QAction *entry = nullptr;
        if (types.value(it.key(), 0).toInt() == 3) {
            const QStringList parts = it.key().split(QLatin1Char('|'));
            if (parts.size() < 2 || offered.contains(parts.first()))
                continue;
            offered << parts.first();
            entry = m_commands.removeTrackMenu->addAction(parts.first());
            entry->setData(QStringLiteral("#") + parts.first());
        } else {
            entry = m_commands.removeTrackMenu->addAction(it.value().toString());
            entry->setData(it.key());
        }
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::slotAnimationRemoveTrack);
    }
}

void FhWindowAnimationMenu::slotAnimationAddTrack(QObject *sender)
{
    FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    if (!animation)
        return;
    auto *sent = qobject_cast<QAction *>(sender);
    QString description, propId;
    // New leaves these defaults: empty description and id, type 1. Any other entry passes its tool
    // tip, its data and the type noted when the submenu was filled, or 0 if none was.
    int type = 1;
    if (sent && !sent->data().toString().isEmpty()) {
        description = sent->toolTip();
        propId = sent->data().toString();
        type = trackTypeMap.value(propId, 0);
    }
    // The dock's track type is its skin variable type, passed as a number.
    animation->addEditAdditionalTrack(description, propId, type, false);
}

void FhWindowAnimationMenu::slotAnimationRemoveTrack(QObject *sender)
{
    auto *sent = qobject_cast<QAction *>(sender);
    FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    if (!sent || !animation)
        return;
    const QString data = sent->data().toString();
    if (data.isEmpty())
        return;
    // The leading # marks a gathered entry, so "#spot1" is passed on as "spot1" for the whole
    // hotspot. Other data is the key of a single track.
    if (data.startsWith(QLatin1Char('#')))
        animation->toggleHotspotAdditionalTracks(data.mid(1));
    else
        animation->removeAdditionalTrack(data);
}

void FhWindowAnimationMenu::slotAnimationPlayback(QObject *sent)
{
    // Each action selects a matching pair of calls, one for the dock and one for the video
    // controls. A sender that is none of the three returns early, so both pointers are set below.
    void (FhAnimationDockCalls::*dockSlot)() = nullptr;
    void (FhVideoPanoControls::*videoSlot)() = nullptr;
    if (sent == m_window.action(QStringLiteral("Main_AnimationPlayPause"))) {
        dockSlot = &FhAnimationDockCalls::playPausePlayback;
        videoSlot = &FhVideoPanoControls::playbackPlayPause;
    } else if (sent == m_window.action(QStringLiteral("Main_AnimationBegin"))) {
        dockSlot = &FhAnimationDockCalls::bwdPlayback;
        videoSlot = &FhVideoPanoControls::playbackStart;
    } else if (sent == m_window.action(QStringLiteral("Main_AnimationEnd"))) {
        dockSlot = &FhAnimationDockCalls::fwdPlayback;
        videoSlot = &FhVideoPanoControls::playbackEnd;
    } else {
        return;
    }
    FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation"));
    // A clip in the dock takes precedence. A dock without a clip does not block the video, which
    // then gets the command if the viewer has one.
    if (animation && animation->currentClipView()) {
        (animation->*dockSlot)();
    } else if (m_window.dockViewer() && m_window.dockViewer()->hasVideoPanorama() && m_views.videoControls) {
        (m_views.videoControls->*videoSlot)();
    }
}

void FhWindowAnimationMenu::slotAnimationRepeat(QAction *chosen)
{
    // Repeat Current is the fallback for any action other than the two tested. The numbers are the
    // positions in loopKeys, from which createActions() checks the entry at the next start.
    int value = 0;
    if (chosen == m_window.action(QStringLiteral("Main_AnimationRepeatAll")))
        value = 1;
    else if (chosen == m_window.action(QStringLiteral("Main_AnimationRepeatOff")))
        value = 2;
    FhSettings::setValue(FhSettingKeys::animation::repeat, value);
}

void FhWindowAnimationMenu::slotAnimationMuteVideo()
{
    if (!m_window.dockViewer() || !m_window.dockViewer()->isVideoPanoramaLoaded())
        return;
    FhVideoPanoramaQt6 *video = m_window.dockViewer()->video();
    if (!video)
        return;
    QAction *mute = m_window.action(QStringLiteral("Main_AnimationMute"));
    // The volume itself is the mute state, with 0 meaning muted. Unmuting sets full volume, 1.0.
    // The entry's text and icon name what the next click will do.
    if (video->volume() == 0.0f) {
        video->setVolume(1.0f);
        m_window.dockViewer()->videoPanoMute(false);
        mute->setText(DlgPanoMainWindow::tr("Mute"));
        mute->setIcon(QIcon(QStringLiteral(":/images/mute.png")));
    } else {
        video->setVolume(0.0f);
        m_window.dockViewer()->videoPanoMute(true);
        mute->setText(DlgPanoMainWindow::tr("Unmute"));
        mute->setIcon(QIcon(QStringLiteral(":/images/unmute.png")));
    }
}

// Reads the stored setting and asks the dock for the opposite. Nothing is written here, and
// without the dock the call has no effect.
void FhWindowAnimationMenu::toggleAnimationProjectionsTrack()
{
    const bool show = FhSettings::value(FhSettingKeys::animation::showprojections);
    if (FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleProjectionsTrack(!show);
}

void FhWindowAnimationMenu::toggleAnimationAdditionalTracks()
{
    const bool show = FhSettings::value(FhSettingKeys::animation::showadditional);
    if (FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleAdditionalTracks(!show);
}

// Unlike the menu's own slots, this opens the animation dock if there is none. The dock is looked
// up again afterwards, so a dock that failed to open simply means no toggle.
void FhWindowAnimationMenu::slotToggleHotspotAnimTracks(QString hotspotId)
{
    if (!m_window.dock(QStringLiteral("animation")))
        m_window.openAnimation();
    if (FhAnimationDockCalls *animation = m_window.dockCalls<FhAnimationDockCalls>(QStringLiteral("animation")))
        animation->toggleHotspotAdditionalTracks(hotspotId);
}

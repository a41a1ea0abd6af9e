#pragma once
// FhWindowAnimationMenu: the project window's Animation menu: playback to
// the animation dock's clip or else the node's video, repeat and mute, the
// projections and additional tracks, and the Add Track and Remove Track
// submenus filled each time they open. The entries that name the triggering
// action take it from the window's slot.

#include <QMap>
#include <QString>

class QAction;
class QObject;
class DlgPanoMainWindow;

class FhWindowAnimationMenu
{
public:
    explicit FhWindowAnimationMenu(DlgPanoMainWindow &window) : m_window(window) {}

    void enableVideoPanoActions();
    void initAnimationMenu();
    void initAnimationAddTracksMenu();
    void initAnimationRemoveTracksMenu();
    void slotAnimationAddTrack(QObject *sender);
    void slotAnimationRemoveTrack(QObject *sender);
    void slotAnimationPlayback(QObject *sent);
    void slotAnimationRepeat(QAction *chosen);
    void slotAnimationMuteVideo();
    void toggleAnimationProjectionsTrack();
    void toggleAnimationAdditionalTracks();
    void slotToggleHotspotAnimTracks(QString hotspotId);

private:
    DlgPanoMainWindow &m_window;
    // Each Add Track entry's skin variable type, by the entry's property id.
    QMap<QString, int> trackTypeMap;
};

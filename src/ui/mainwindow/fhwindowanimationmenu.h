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
struct FhWindowCommandSet;
struct FhWindowViews;

class FhWindowAnimationMenu
{
public:
    FhWindowAnimationMenu(DlgPanoMainWindow &window, const FhWindowCommandSet &commands, const FhWindowViews &views)
        : m_window(window), m_commands(commands), m_views(views)
    {
    }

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
    const FhWindowCommandSet &m_commands;
    const FhWindowViews &m_views;
    // Each Add Track entry's skin variable type, by the entry's property id.
    QMap<QString, int> trackTypeMap;
};

#pragma once
// FhWindowArrangements: the project window's layouts: saved arrangements
// (Alt+2 and on) with their delete entries, the standard arrangement, all
// panels hidden and shown again, floating docks hidden while another program
// is active, the title bar kept on a screen, and the layout restored at the
// first show.

#include <QVariantMap>

class QObject;

class DlgPanoMainWindow;
struct FhWindowCommandSet;
struct FhWindowViews;
struct FhWindowArrangementState;
class FhWindowSeam;

class FhWindowArrangements
{
public:
    FhWindowArrangements(DlgPanoMainWindow &window, FhWindowArrangementState &state, FhWindowSeam &seam,
                         const FhWindowCommandSet &commands, const FhWindowViews &views)
        : m_window(window), m_state(state), m_seam(seam), m_commands(commands), m_views(views)
    {
    }

    QVariantMap dockMap() const;
    // The saved arrangements' entries, keyed Alt+n by their place, and the
    // separator after them, at the end of the menu being built.
    void addSavedArrangements();
    void saveWindowState(QObject *sender);
    void savedWindowStateSelected(QObject *sender);
    void updateWindowStateDelete();
    void deleteWindowState();
    void standardWindowState();
    void togglePanels();
    void hideFloatingWindows();
    void showFloatingWindows();
    void keepTitleBarOnScreen();
    // The first show restores the last layout (or makes the standard one).
    void windowShown();

private:
    DlgPanoMainWindow &m_window;
    FhWindowArrangementState &m_state;
    FhWindowSeam &m_seam;
    const FhWindowCommandSet &m_commands;
    const FhWindowViews &m_views;
};

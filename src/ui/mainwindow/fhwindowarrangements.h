#pragma once
// FhWindowArrangements: the project window's layouts: saved arrangements
// (Alt+2 and on) with their delete entries, the standard arrangement, all
// panels hidden and shown again, floating docks hidden while another program
// is active, the title bar kept on a screen, and the layout restored at the
// first show.

#include <QVariantMap>

class QObject;

class DlgPanoMainWindow;

class FhWindowArrangements
{
public:
    explicit FhWindowArrangements(DlgPanoMainWindow &window) : m_window(window) {}

    QVariantMap dockMap() const;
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
};

#pragma once
// FhWindowNavigation: the project window's commands on the current node, the
// editor view and the panel with the keyboard focus: next and previous node,
// default and fly-in views, select all and deselect (the focused dock's own
// selection first), the master node, automatic linking and the map modes.

#include <QString>

class DlgPanoMainWindow;
struct FhWindowStatusState;

class FhWindowNavigation
{
public:
    FhWindowNavigation(DlgPanoMainWindow &window, const FhWindowStatusState &status)
        : m_window(window), m_status(status)
    {
    }

    bool dockHasFocus(const QString &name) const;
    void nextPano();
    void previousPano();
    void goToDefaultView();
    void setDefaultView();
    void setFlyInView();
    void selectAll();
    void deselect();
    void slotEditMasterNode();
    void slotLinkNodesSequential();
    void slotLinkNodesSpanningTree();
    void slotLinkNodesFromCurrent();
    void slotLinkNodesComplete();
    void slotRemoveLinks();
    void slotMapMeasureMode();
    void slotMapGeolocateMode();
    void slotMapLimitsMode();
    void slotMapPickPlaceMode();
    void slotFlashStreetviewPanel();
    void transferStreetviewShareLinks();

private:
    DlgPanoMainWindow &m_window;
    const FhWindowStatusState &m_status;
};

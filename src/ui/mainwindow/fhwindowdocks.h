#pragma once
// FhWindowDocks: the project window's docks: each made on first use through
// the dock factory from its table (the window makes none itself), placed
// where it was last or tabbed with a partner in its area and raised, opened
// at start as they were left; the toggle actions follow them, and a closed
// dock lets go of its name at once.

#include <QByteArray>
#include <QString>

class FhDockWidget;
class QDockWidget;
class QObject;

class DlgPanoMainWindow;
struct FhWindowViews;
struct FhWindowDockState;
class FhWindowSeam;

class FhWindowDocks
{
public:
    FhWindowDocks(DlgPanoMainWindow &window, FhWindowDockState &state, FhWindowSeam &seam, const FhWindowViews &views)
        : m_window(window), m_state(state), m_seam(seam), m_views(views)
    {
    }

    void connectDock(const QString &name, FhDockWidget *dock);
    void openProperties();
    void openTourBrowser();
    void openFloorplan();
    void openHistory();
    void openOverview();
    void openBatchProcessing();
    void openOutput();
    void openListView();
    void openStreetView();
    void openAnimation();
    void propertiesVisibilityChanged(bool visible);
    void closeDockWidget(QDockWidget *dw);
    void deleteDock(const QString &name);
    void openDocksAtStart();
    FhDockWidget *openDock(const QString &name);
    void stackDockWidget(FhDockWidget *dockWidget, QString dockarea, bool floating, QByteArray dwGeometry);
    void raiseDockWidget();
    void toggleDockWidgets(QObject *sender);

private:
    DlgPanoMainWindow &m_window;
    FhWindowDockState &m_state;
    FhWindowSeam &m_seam;
    const FhWindowViews &m_views;
};

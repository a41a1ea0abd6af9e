#pragma once
// FhDockContext: what a dock sees of the project window it lives in — the
// project, its controller, the editor view, the other docks by kind, and
// the few commands docks send back to the window. The project window
// implements it; docks take it instead of the window itself, so no dock
// includes a window header.

#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <QString>

class FhDockWidget;
class FhGlobalShortcuts;
class FhPanoProjectController;
class FhPanoramaViewer;
class QMainWindow;

class FhDockContext
{
public:
    virtual ~FhDockContext();

    // The window: the docks' parent, and the receiver their connections to
    // the window live as long as.
    virtual QMainWindow *dockWindow() = 0;
    virtual QSharedPointer<FhPanoProjectController> dockController() const = 0;
    virtual HlvPanoramaProjectSPtr project() const = 0;
    // The editor view; null without one.
    virtual FhPanoramaViewer *dockViewer() const = 0;
    // The window's dock of that kind when it is open, else null.
    virtual FhDockWidget *dock(const QString &name) const = 0;

    // Commands docks send to the window.
    virtual void refreshTourBrowser() = 0;
    virtual bool openFileByType(QString path, QString originalFilename) = 0;
    virtual void openProperties() = 0;
    // Street View share links go into the project before a web build.
    virtual void transferStreetviewShareLinks() = 0;
    virtual void slotMapPickPlaceMode() = 0;
    // Files dropped on a dock (the Tour Browser), and its add buttons.
    virtual void loadDroppedFile(QStringList fileList, bool fromViewer = false) = 0;
    virtual void addPanoramas() = 0;
    virtual void addProject() = 0;
    // What the Properties dock asks of the window: a node's image changed,
    // a hotspot's animation tracks, the floor-plan tools, the fly-in view.
    virtual void slotInputImageChanged() = 0;
    virtual void slotToggleHotspotAnimTracks(QString hotspotId) = 0;
    virtual void slotMapMeasureMode() = 0;
    virtual void slotMapGeolocateMode() = 0;
    virtual void slotMapLimitsMode() = 0;
    virtual void setFlyInView() = 0;

    // The registry the windows and docks take their keys from; without one
    // set, a registry with the program's default table.
    static void setShortcutRegistry(FhGlobalShortcuts *registry);
    static FhGlobalShortcuts &shortcutRegistry();
};

/*
 * Registers the maker of the "floorplan" dock and prepares the process for web views. The maker
 * creates the dock for a given window and connects it to the viewer, the street view dock and the
 * menu action.
 */
#include "tourmapdock.h"

#include "dlgpanomainwindow.h"
#include "dockwidgetfloorplan.h"
#include "fhdockfactory.h"
#include "fhpanoramaviewer.h"
#include "googlemapsbgwidget.h"

#include <QAction>
#include <QCoreApplication>

void registerTourMapDock()
{
    ensureWebEngineSandboxSetting();
    // Qt requires this attribute before the application object exists, so registration must come
    // earlier still.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    FhDockFactory::registerMaker(QStringLiteral("floorplan"), [](DlgPanoMainWindow &window) -> FhDockWidget * {
        auto *dock = new DockWidgetFloorplan(window.controller, &window);
        if (window.viewer)
            QObject::connect(dock, &DockWidgetFloorplan::signalToggleMapToolMode, window.viewer,
                             &FhPanoramaViewer::toggleMapToolMode);
        QPointer<DlgPanoMainWindow> owner(&window);
        // The street view dock is looked up when the signal arrives.
        QObject::connect(dock, &DockWidgetFloorplan::signalFlashStreetviewPanel, dock, [owner] {
            if (FhDockWidget *streetView = owner ? owner->dock(QStringLiteral("streetview")) : nullptr)
                streetView->raiseAndFlash();
        });
        if (QAction *toggle = window.action(QStringLiteral("Main_TourMap")))
            QObject::connect(dock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked);
        return dock;
    });
}

/*
 * Registers a factory under "floorplan" that builds the dock, connects its tool-mode signal to the
 * window's panorama viewer if there is one, and lets it flash the "streetview" dock, which is
 * looked up at the moment of the signal.
 */
#include "tourmapdock.h"

#include "dockwidgetfloorplan.h"
#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhpanoramaviewer.h"
#include "googlemapsbgwidget.h"

#include <QCoreApplication>
#include <QMainWindow>

void registerTourMapDock()
{
    ensureWebEngineSandboxSetting();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The window follows the dock's visibility with its toggle itself.
    FhDockFactory::registerDock(QStringLiteral("floorplan"), [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetFloorplan(context.dockController(), context.dockWindow());
        if (FhPanoramaViewer *viewer = context.dockViewer())
            QObject::connect(dock, &DockWidgetFloorplan::signalToggleMapToolMode, viewer,
                             &FhPanoramaViewer::toggleMapToolMode);
        // docks is a plain pointer, so the guarded window pointer is tested before it is used.
        QPointer<QMainWindow> owner(context.dockWindow());
        FhDockContext *docks = &context;
        QObject::connect(dock, &DockWidgetFloorplan::signalFlashStreetviewPanel, dock, [owner, docks] {
            if (FhDockWidget *streetView = owner ? docks->dock(QStringLiteral("streetview")) : nullptr)
                streetView->raiseAndFlash();
        });
        return dock;
    });
}

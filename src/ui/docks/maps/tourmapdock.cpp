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
    const FhDockKind kind{QStringLiteral("floorplan"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Map")),
                          QStringLiteral(":/images/Toolbar_TourMap.png"), Qt::RightDockWidgetArea, false,
                          QStringLiteral("Main_TourMap")};
    // The window follows the dock's visibility with its toggle itself.
    FhDockFactory::registerDock(kind, [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetFloorplan(context.dockController(), context.dockWindow());
        if (FhPanoramaViewer *viewer = context.dockViewer())
            QObject::connect(dock, &DockWidgetFloorplan::signalToggleMapToolMode, viewer,
                             &FhPanoramaViewer::toggleMapToolMode);
        QPointer<QMainWindow> owner(context.dockWindow());
        FhDockContext *docks = &context;
        QObject::connect(dock, &DockWidgetFloorplan::signalFlashStreetviewPanel, dock, [owner, docks] {
            if (FhDockWidget *streetView = owner ? docks->dock(QStringLiteral("streetview")) : nullptr)
                streetView->raiseAndFlash();
        });
        return dock;
    });
}

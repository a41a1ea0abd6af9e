/*
 * Runs the registration function of each dock class in its table, once per process however often
 * it is asked.
 */
#include "fhwindowdocktable.h"

#include "dockwidgethistory.h"
#include "dockwidgetlistview.h"
#include "dockwidgetoverview.h"
#include "dockwidgetproperties.h"
#include "dockwidgettourbrowser.h"

void FhWindowDockTable::registerDocks()
{
    // The static's initialiser is the guard: a second call finds it done and registers nothing
    // twice.
    static const bool done = [] {
        using Registration = void (*)();
        static const Registration table[] = {
            &DockWidgetProperties::registerDock, &DockWidgetTourBrowser::registerDock,
            &DockWidgetOverview::registerDock,   &DockWidgetListView::registerDock,
            &DockWidgetHistory::install,
        };
        for (Registration registration : table)
            registration();
        return true;
    }();
    Q_UNUSED(done);
}

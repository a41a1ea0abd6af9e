#include "mainwindowresources.h"

#include "fhwidgetresources.h"

static void registerResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

void initMainWindowResources()
{
    static const bool done = (registerResources(), true);
    Q_UNUSED(done);
    // About, Skin Editor and Remove Track come from the shared widget set.
    initWidgetResources();
}

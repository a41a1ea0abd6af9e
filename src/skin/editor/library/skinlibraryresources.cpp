#include "skinlibraryresources.h"

#include "fhwidgetresources.h"

#include <QtGlobal>

static void registerResources()
{
    Q_INIT_RESOURCE(skinlibrary);
}

void initSkinLibraryResources()
{
    static const bool done = (registerResources(), initWidgetResources(), true);
    Q_UNUSED(done);
}

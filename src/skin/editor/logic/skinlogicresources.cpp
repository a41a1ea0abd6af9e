/*
 * Registers the logic images and the shared widget resources, through a static initialised once.
 */
#include "skinlogicresources.h"

#include "fhwidgetresources.h"

#include <QtGlobal>

static void registerResources()
{
    Q_INIT_RESOURCE(skinlogic);
}

void initSkinLogicResources()
{
    static const bool done = (registerResources(), initWidgetResources(), true);
    Q_UNUSED(done);
}

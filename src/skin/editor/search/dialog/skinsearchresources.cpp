/*
 * Registers the skinsearch resource once per process, however often it is called.
 */
#include "skinsearchresources.h"

#include <QtGlobal>

static void registerResources()
{
    Q_INIT_RESOURCE(skinsearch);
}

void initSkinSearchResources()
{
    static const bool done = (registerResources(), true);
    Q_UNUSED(done);
}

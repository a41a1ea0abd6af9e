/*
 * Registers the linked-in resource bundles on the first call; a function-local static keeps later
 * calls from repeating the work.
 */
#include "fhresources.h"

#include <QtCore/QtGlobal>
#include <QtCore/QDir>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBundles()
{
    Q_INIT_RESOURCE(halvora_translations);
    Q_INIT_RESOURCE(halvora_shell);
#ifdef HALVORA_LIBRARIES_RESOURCE
    Q_INIT_RESOURCE(halvora_libraries);
#endif
}

void initHalvoraResources()
{
    static const bool done = (initBundles(), true);
    Q_UNUSED(done);
}

#include "fhbuiltinskins.h"

#include <QtCore/QtGlobal>
#include <QtCore/QDir>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBundle()
{
    Q_INIT_RESOURCE(halvora_builtin_skins);
}

void initHalvoraBuiltinSkins()
{
    static const bool done = (initBundle(), true);
    Q_UNUSED(done);
}

#include "fhdockcontext.h"

#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"

#include <QCoreApplication>

namespace {
FhGlobalShortcuts *g_registry = nullptr;
} // namespace

FhDockContext::~FhDockContext() = default;

void FhDockContext::setShortcutRegistry(FhGlobalShortcuts *registry)
{
    g_registry = registry;
}

FhGlobalShortcuts &FhDockContext::shortcutRegistry()
{
    if (g_registry)
        return *g_registry;
    // Owned by the application, so it stores its overrides while settings
    // can still be written.
    static FhGlobalShortcuts *fallback = [] {
        auto *registry = new FhGlobalShortcuts(QCoreApplication::instance());
        registry->loadSettings();
        registerDefaultShortcuts(*registry);
        return registry;
    }();
    return *fallback;
}

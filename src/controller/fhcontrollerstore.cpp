/*
 * Keeps one process-wide store pointer in an atomic; installing a store replaces the previous one
 * without deleting it.
 */
#include "fhcontrollerstore.h"

#include <atomic>

namespace {
std::atomic<FhControllerStore *> g_store{nullptr};
} // namespace

FhControllerStore::~FhControllerStore() = default;

FhControllerStore *FhControllerStore::installed()
{
    return g_store.load();
}

void FhControllerStore::install(FhControllerStore *store)
{
    g_store.store(store);
}

#include "fhpanoramaimagebackend.h"

#include <atomic>

namespace {
std::atomic<FhPanoramaImageBackend *> registeredBackend{nullptr};
}

FhPanoramaImageBackend::~FhPanoramaImageBackend() = default;

FhPanoramaImageBackend *FhPanoramaImageBackend::instance()
{
    return registeredBackend.load(std::memory_order_acquire);
}

void FhPanoramaImageBackend::setInstance(FhPanoramaImageBackend *backend)
{
    registeredBackend.store(backend, std::memory_order_release);
}

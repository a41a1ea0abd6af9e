/*
 * Keeps one process-wide backend pointer and gives the optional hooks bodies that do nothing, so a
 * backend without a load queue or preview rendering needs only the pure virtual functions.
 */
#include "fhpanoramaimagebackend.h"

#include <atomic>

namespace {
std::atomic<FhPanoramaImageBackend *> registeredBackend{nullptr};
}

FhPanoramaImageBackend::~FhPanoramaImageBackend() = default;

FhLoadThreadWork *FhPanoramaImageBackend::createLoadQueue(HlvPanoramaProject *)
{
    return nullptr;
}

void FhPanoramaImageBackend::stopLoadQueue(FhLoadThreadWork *) {}

void FhPanoramaImageBackend::dequeueNode(FhLoadThreadWork *, const QSharedPointer<FhPanoramaNode> &) {}

void FhPanoramaImageBackend::prioritizeNode(FhLoadThreadWork *, const QSharedPointer<FhPanoramaNode> &) {}

void FhPanoramaImageBackend::cancelCurrentLoads(FhLoadThreadWork *) {}

QImage FhPanoramaImageBackend::projectPreviewImage(HlvPanoramaProject &, int, int, FhProgressSPtr)
{
    return QImage();
}

FhPanoramaImageBackend *FhPanoramaImageBackend::instance()
{
    // Acquire pairs with the release in setInstance: a thread that sees the pointer also sees the
    // set-up done before it was stored.
    return registeredBackend.load(std::memory_order_acquire);
}

void FhPanoramaImageBackend::setInstance(FhPanoramaImageBackend *backend)
{
    registeredBackend.store(backend, std::memory_order_release);
}

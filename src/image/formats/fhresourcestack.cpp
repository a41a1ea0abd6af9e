/*
 * Runs a codec's jobs through FhParallel and turns the shared count of finished jobs into progress
 * values, while the polling callback handles events and passes on a cancel. It also supplies the
 * two translated cancel messages.
 */
#include "fhresourcestack.h"

#include "fhparallel.h"

#include <QCoreApplication>

void runCodecJobs(int count, const std::function<void(int)> &job, FhProgressSPtr progress, std::atomic<bool> *cancel,
                  int valueOffset)
{
    if (count <= 0)
        return;
    std::atomic<int> done{0};
    // The calling thread keeps the progress and the cancel going between the
    // jobs it takes itself.
    FhParallel::forEachPolled(
        count,
        [&](qsizetype index) {
            job(int(index));
            // Relaxed order is enough, as the count only feeds the progress display.
            done.fetch_add(1, std::memory_order_relaxed);
        },
        [&] {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            if (progress) {
                progress->setValue(valueOffset + done.load(std::memory_order_relaxed));
                if (cancel && progress->isCanceled())
                    cancel->store(true);
            }
        });
    // The last poll may have seen a lower count, so the end value is set here: offset 100 with 20
    // jobs ends at 120.
    if (progress)
        progress->setValue(valueOffset + count);
}

namespace FhCodecTexts {

QString readCancelled()
{
    return QCoreApplication::translate("FhImageReader", "Reading the image was cancelled.");
}

QString writeCancelled()
{
    return QCoreApplication::translate("FhImageReader", "Saving the image was cancelled.");
}

} // namespace FhCodecTexts

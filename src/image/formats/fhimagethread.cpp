#include "fhimagethread.h"

#include "fhimage.h"

#include <QThreadPool>

QThreadPool *imageThreadPool()
{
    static QThreadPool *pool = new QThreadPool;
    return pool;
}

FhImageThread::FhImageThread()
{
    setAutoDelete(false);
    resamplingFilter(currentResamplingFilter(), &kernel, &support);
}

FhImageThread::~FhImageThread() = default;

void FhImageThread::trimTileCaches()
{
    if (source)
        source->trimTileCache();
    if (destination)
        destination->trimTileCache();
}

int waitForImageJobs(const QList<FhImageThread *> &jobs, FhProgressSPtr progress)
{
    QThreadPool *pool = imageThreadPool();
    bool canceled = false;
    for (;;) {
        int sum = 0;
        for (FhImageThread *job : jobs) {
            sum += job->doneCount.load(std::memory_order_relaxed);
            job->trimTileCaches();
        }
        if (progress) {
            progress->setValue(sum);
            canceled = progress->isCanceled();
        }
        keepAwake();
        if (canceled || pool->waitForDone(10))
            break;
    }
    if (canceled) {
        for (FhImageThread *job : jobs)
            job->canceled.store(true, std::memory_order_relaxed);
        // A job may only be deleted once it has ended, however long that takes.
        while (!pool->waitForDone(30000)) {
        }
    }
    if (!canceled && progress) {
        int sum = 0;
        for (FhImageThread *job : jobs)
            sum += job->doneCount.load(std::memory_order_relaxed);
        progress->setValue(sum);
    }
    qDeleteAll(jobs);
    return canceled ? -1 : 0;
}

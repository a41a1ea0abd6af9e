#include "fhimagethread.h"

#include "fhimage.h"
#include "fhparallel.h"

#include <QThread>

namespace {

// Runs the job when nobody took it yet.
bool runIfPending(FhImageThread *job, const std::shared_ptr<std::atomic<int>> &claim)
{
    int pending = FhImageThread::Pending;
    if (!claim->compare_exchange_strong(pending, FhImageThread::Running))
        return false;
    try {
        job->run();
    } catch (...) {
        job->error = std::current_exception();
    }
    claim->store(FhImageThread::Done);
    return true;
}

} // namespace

void startImageJob(FhImageThread *job)
{
    // The job is only touched once claimed: one the waiting thread ran (and
    // deleted) is passed over.
    FhParallel::runLater([job, claim = job->claim] { runIfPending(job, claim); });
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
    bool canceled = false;
    for (;;) {
        int sum = 0;
        bool allDone = true;
        for (FhImageThread *job : jobs) {
            sum += job->doneCount.load(std::memory_order_relaxed);
            job->trimTileCaches();
            allDone = allDone && job->claim->load() == FhImageThread::Done;
        }
        if (progress) {
            progress->setValue(sum);
            canceled = canceled || progress->isCanceled();
        }
        keepAwake();
        if (allDone)
            break;
        if (canceled) {
            // Jobs not begun are not begun; those running end early.
            for (FhImageThread *job : jobs) {
                job->canceled.store(true, std::memory_order_relaxed);
                int pending = FhImageThread::Pending;
                job->claim->compare_exchange_strong(pending, FhImageThread::Done);
            }
        }
        // A job no thread has taken is run here.
        bool ran = false;
        for (FhImageThread *job : jobs)
            if (!ran && runIfPending(job, job->claim))
                ran = true;
        if (!ran)
            QThread::msleep(10);
    }
    if (!canceled && progress) {
        int sum = 0;
        for (FhImageThread *job : jobs)
            sum += job->doneCount.load(std::memory_order_relaxed);
        progress->setValue(sum);
    }
    std::exception_ptr error;
    for (FhImageThread *job : jobs)
        if (job->error && !error)
            error = job->error;
    qDeleteAll(jobs);
    if (error)
        std::rethrow_exception(error);
    return canceled ? -1 : 0;
}

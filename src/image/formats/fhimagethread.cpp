#include "fhimagethread.h"

#include "fhimage.h"
#include "fhparallel.h"

#include <QDeadlineTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Where a waiting thread sleeps between its polls: woken as soon as a job
// ends, so the wait for the last job takes no longer than the job.
std::mutex s_endedLock;
std::condition_variable s_ended;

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
    {
        // Stored under the lock, so a waiter that found the job running is
        // asleep before the wake-up comes, or sees it done.
        const std::lock_guard<std::mutex> lock(s_endedLock);
        claim->store(FhImageThread::Done);
    }
    s_ended.notify_all();
    return true;
}

} // namespace

void startImageJob(FhImageThread *job)
{
    // The job is only touched once claimed: one the waiting thread ran (and
    // deleted) is passed over. Where the pool has no thread, runLater() runs
    // the work here at once: it is left pending instead, for the waiting
    // thread to run where it watches for a cancel.
    static thread_local bool starting = false;
    starting = true;
    FhParallel::runLater([job, claim = job->claim] {
        if (!starting)
            runIfPending(job, claim);
    });
    starting = false;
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

namespace {

// What the waiting thread does every 10 ms: sum progress, trim caches, keep
// the machine awake and pass a cancel on to every job. While it runs a job
// itself, that job's row checks do it, so a cancel is seen as soon as when
// the waiter only waits.
struct JobWatch
{
    const QList<FhImageThread *> &jobs;
    FhProgressSPtr progress;
    bool canceled = false;
    bool allDone = false;
    QDeadlineTimer due;

    void poll()
    {
        int sum = 0;
        bool done = true;
        for (FhImageThread *job : jobs) {
            sum += job->doneCount.load(std::memory_order_relaxed);
            job->trimTileCaches();
            done = done && job->claim->load() == FhImageThread::Done;
        }
        allDone = done;
        if (progress) {
            progress->setValue(sum);
            canceled = canceled || progress->isCanceled();
        }
        keepAwake();
        if (canceled && !allDone) {
            // Jobs not begun are not begun; those running end early.
            for (FhImageThread *job : jobs) {
                job->cancel();
                int pending = FhImageThread::Pending;
                job->claim->compare_exchange_strong(pending, FhImageThread::Done);
            }
        }
        due.setRemainingTime(10);
    }
};

thread_local JobWatch *t_watch = nullptr;

} // namespace

bool FhImageThread::shouldStop()
{
    if (t_watch && t_watch->due.hasExpired())
        t_watch->poll();
    return m_canceled.load(std::memory_order_relaxed);
}

void FhImageThread::cancel()
{
    m_canceled.store(true, std::memory_order_relaxed);
}

int waitForImageJobs(const QList<FhImageThread *> &jobs, FhProgressSPtr progress)
{
    JobWatch watch{jobs, progress};
    for (;;) {
        watch.poll();
        if (watch.allDone)
            break;
        // A job no thread has taken is run here, watched from its own rows.
        bool ran = false;
        JobWatch *outer = std::exchange(t_watch, &watch);
        for (FhImageThread *job : jobs)
            if (!ran && runIfPending(job, job->claim))
                ran = true;
        t_watch = outer;
        if (!ran) {
            std::unique_lock<std::mutex> lock(s_endedLock);
            s_ended.wait_for(lock, std::chrono::milliseconds(10), [&jobs] {
                for (FhImageThread *job : jobs)
                    if (job->claim->load() != FhImageThread::Done)
                        return false;
                return true;
            });
        }
    }
    const bool canceled = watch.canceled;
    std::exception_ptr error;
    for (FhImageThread *job : jobs)
        if (job->error && !error)
            error = job->error;
    qDeleteAll(jobs);
    if (error)
        std::rethrow_exception(error);
    return canceled ? -1 : 0;
}

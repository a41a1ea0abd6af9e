/*
 * Loops and single pieces of work share one process-wide pool of detached threads. A loop lives on
 * its caller's stack as a Job; the pool lists a pointer to it, idle threads join it, and caller
 * and helpers draw call numbers from one atomic counter until none are left. The caller then takes
 * the job off the list and waits for the threads still inside it before the job goes out of scope.
 * Work for later waits in a queue that threads turn to when no loop takes them.
 */
#include "fhparallel.h"

#include "fhsystem.h"
#include "fhthreadstart.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

// One loop: its calls are handed out by number to whoever takes part.
struct Job
{
    const std::function<void(qsizetype)> *body = nullptr;
    qsizetype count = 0;
    // The next number to hand out. It runs past count, as each participant that finds no work left
    // has still added one.
    std::atomic<qsizetype> next{0};
    std::atomic<bool> failed{false};
    int maxHelpers = 0;
    // Guarded by the pool's mutex.
    int helpers = 0;
    // helpers counts the threads that ever joined and never falls, which caps the loop at
    // maxHelpers; active counts those inside work() now and is what the caller waits on.
    int active = 0;
    std::mutex errorMutex;
    std::exception_ptr error;

    void work(const std::function<void()> *poll = nullptr)
    {
        while (!failed.load(std::memory_order_relaxed)) {
            try {
                if (poll)
                    (*poll)();
                // Relaxed order is enough to give each number out once; what the calls wrote
                // reaches the caller through the pool's mutex, which each helper takes on leaving.
                const qsizetype i = next.fetch_add(1, std::memory_order_relaxed);
                if (i >= count)
                    return;
                (*body)(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorMutex);
                if (!error)
                    error = std::current_exception();
                // Only the first exception is kept. The flag stops the others before they take
                // another number, while calls already running finish.
                failed.store(true);
            }
        }
    }
};

class Pool
{
public:
    static Pool &instance()
    {
        // Never destroyed: its threads wait for work until the process ends.
        static Pool *pool = new Pool;
        return *pool;
    }

    void forEach(qsizetype count, const std::function<void(qsizetype)> &body, const std::function<void()> *poll,
                 int threads)
    {
        const int all = std::max(1, idealThreadCount());
        // With 8 usable cores, 100 calls and threads = 3, wanted is 3: the caller and at most 2
        // helpers. The pool itself is still filled to 7 threads for other loops.
        const qsizetype wanted = std::min<qsizetype>(count, threads > 0 ? std::min(threads, all) : all);
        if (wanted <= 1 || !ensureThreads(all - 1)) {
            for (qsizetype i = 0; i < count; ++i) {
                if (poll)
                    (*poll)();
                body(i);
            }
            return;
        }
        Job job;
        job.body = &body;
        job.count = count;
        job.maxHelpers = int(wanted - 1);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(&job);
        }
        m_wake.notify_all();
        // The caller works whether or not a helper comes, so a loop started inside another loop's
        // body goes on even when all pool threads are busy.
        job.work(poll);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // No thread joins it from now on; those that did are waited for.
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
            while (job.active > 0) {
                if (!poll) {
                    m_done.wait(lock, [&] { return job.active == 0; });
                    break;
                }
                // The mutex is released for poll(), so that helpers can sign off meanwhile and
                // poll() may itself use the pool.
                lock.unlock();
                // By now every call is handed out or the loop has failed, so a throw has nothing
                // left to stop; letting it out would destroy the job under threads still using it.
                try {
                    (*poll)();
                } catch (...) {
                    // The first failure of the loop is its own.
                }
                lock.lock();
                m_done.wait_for(lock, std::chrono::milliseconds(10), [&] { return job.active == 0; });
            }
        }
        if (job.error)
            std::rethrow_exception(job.error);
    }

    void runLater(std::function<void()> work)
    {
        // At least one thread is asked for even on a single core, where loops alone would start
        // none.
        if (!ensureThreads(std::max(1, idealThreadCount() - 1))) {
            work();
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_later.push_back(std::move(work));
        }
        m_wake.notify_one();
    }

    int started()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }

private:
    // Starts the threads up to count, once; false when the pool has none.
    bool ensureThreads(int count)
    {
        // A thread started here blocks in serve() until this lock is released. Fewer threads than
        // asked for still count as success.
        const std::lock_guard<std::mutex> lock(m_mutex);
        while (m_started < count && !m_refused) {
            std::thread thread = FhThreadStart::make([this] { serve(); });
            if (!thread.joinable()) {
                // The system's limit stays: no more are asked for.
                m_refused = true;
                break;
            }
            thread.detach();
            ++m_started;
        }
        return m_started > 0;
    }

    // The newest loop that takes another thread.
    Job *open() const
    {
        // Newest first, so a loop nested in another's body gets help before the outer one that
        // waits for it.
        for (auto it = m_jobs.rbegin(); it != m_jobs.rend(); ++it)
            if ((*it)->helpers < (*it)->maxHelpers && (*it)->next.load(std::memory_order_relaxed) < (*it)->count)
                return *it;
        return nullptr;
    }

    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            Job *job = nullptr;
            m_wake.wait(lock, [&] { return (job = open()) != nullptr || !m_later.empty(); });
            if (job) {
                // Both counts rise under the same lock that open() ran under, so the caller cannot
                // take the job off the list in between and miss this thread.
                ++job->helpers;
                ++job->active;
                lock.unlock();
                job->work();
                lock.lock();
                // Once active is 0 and the lock is released the job may be gone, so nothing below
                // touches it. All waiters are woken because the loops share this condition.
                if (--job->active == 0)
                    m_done.notify_all();
                continue;
            }
            std::function<void()> work = std::move(m_later.front());
            m_later.pop_front();
            lock.unlock();
            try {
                work();
            } catch (...) {
                // Work run later has nobody to tell: it only saves time or memory.
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<Job *> m_jobs;
    std::deque<std::function<void()>> m_later;
    int m_started = 0;
    bool m_refused = false;
};

} // namespace

void FhParallel::forEach(qsizetype count, const std::function<void(qsizetype)> &body, int threads)
{
    if (count > 0)
        Pool::instance().forEach(count, body, nullptr, threads);
}

void FhParallel::forEachPolled(qsizetype count, const std::function<void(qsizetype)> &body,
                               const std::function<void()> &poll, int threads)
{
    if (count > 0)
        Pool::instance().forEach(count, body, &poll, threads);
}

void FhParallel::runLater(std::function<void()> work)
{
    Pool::instance().runLater(std::move(work));
}

int FhParallel::startedThreads()
{
    return Pool::instance().started();
}

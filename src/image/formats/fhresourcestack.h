#pragma once
// Shared pieces of the PSD/PSB and TIFF codecs. FhResourceStack is a
// mutex-guarded pool of reusable items (pixel buffers, read-only file
// handles): a job takes its items at its start and puts them back at its
// end, so a few buffers serve thousands of jobs. The pool owns the free
// items; a taken item belongs to the taker until it is put back.
// runCodecJobs runs a codec's parallel decode or encode jobs on the
// program's thread pool while the calling thread stays responsive.

#include "fhprogress.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>

template<typename T>
class FhResourceStack
{
public:
    FhResourceStack() = default;
    ~FhResourceStack() { clear(); }
    FhResourceStack(const FhResourceStack &) = delete;
    FhResourceStack &operator=(const FhResourceStack &) = delete;

    // The last free item, or a new one when none is free.
    T *take()
    {
        {
            QMutexLocker locker(&m_mutex);
            if (!m_free.isEmpty())
                return m_free.takeLast();
        }
        return new T();
    }

    void put(T *item)
    {
        if (!item)
            return;
        QMutexLocker locker(&m_mutex);
        m_free.append(item);
    }

    void clear()
    {
        QList<T *> items;
        {
            QMutexLocker locker(&m_mutex);
            items.swap(m_free);
        }
        qDeleteAll(items);
    }

    int freeCount()
    {
        QMutexLocker locker(&m_mutex);
        return int(m_free.size());
    }

private:
    QMutex m_mutex;
    QList<T *> m_free;
};

// Runs job(0) .. job(count - 1) on the program's thread pool (FhParallel),
// the calling thread taking part. Between its own jobs and while it waits,
// the calling thread processes its events, sets the sink's value to the
// number of finished jobs (plus valueOffset) and copies the sink's cancel
// state into cancel, which the jobs poll. Returns when every job has
// returned.
void runCodecJobs(int count, const std::function<void(int)> &job, FhProgressSPtr progress,
                  std::atomic<bool> *cancel, int valueOffset = 0);

// Texts the codecs report through the progress sink.
namespace FhCodecTexts {
QString readCancelled();
QString writeCancelled();
} // namespace FhCodecTexts

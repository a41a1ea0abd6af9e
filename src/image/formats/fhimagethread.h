#pragma once
// Base of every multi-threaded image job: a QRunnable with the source and
// destination image (borrowed: the operation that makes the jobs keeps both
// alive until every job has ended), the resampling filter of the setting
// "image/filter", its share of destination rows, a done counter for progress
// and a cancel flag. Jobs run on the one shared image thread pool; the pool
// never deletes them, the operation does.

#include "fhprogress.h"
#include "resamplingfilter.h"

#include <QList>
#include <QRunnable>
#include <atomic>

class FhImage;
class QThreadPool;

// The pool every image job of the program runs on; created on first use and
// never deleted.
QThreadPool *imageThreadPool();

class FhImageThread : public QRunnable
{
public:
    FhImageThread();
    ~FhImageThread() override;

    void run() override = 0;
    // Trims the tile caches of source and destination, so tiles above the
    // budget are swapped out while the operation runs.
    virtual void trimTileCaches();

    // The row split: firstRow, firstRow + rowStep, ... up to lastRow.
    bool ownsRow(int y) const { return y >= firstRow && y <= lastRow && (y - firstRow) % rowStep == 0; }

    ResamplingKernel kernel = nullptr;
    float support = 2.0f;
    std::atomic<int> doneCount{0};
    int firstRow = 0;
    int lastRow = 0;
    int rowStep = 1;
    std::atomic<bool> canceled{false};
    FhImage *source = nullptr;
    FhImage *destination = nullptr;

    // Priority of image jobs in the pool.
    static constexpr int poolPriority = 2;
};

// Waits for the jobs (polling every 10 ms, summing progress, trimming caches
// and keeping the machine awake) and deletes them. 0 when all ended
// normally, -1 when the progress sink was cancelled.
int waitForImageJobs(const QList<FhImageThread *> &jobs, FhProgressSPtr progress);

#pragma once
// Base of every multi-threaded image job: a QRunnable with the source and
// destination image (borrowed: the operation that makes the jobs keeps both
// alive until every job has ended), the resampling filter of the setting
// "image/filter", its share of destination rows, a done counter for progress
// and a cancel flag. Jobs run on the program's thread pool (FhParallel), and
// the thread that waits for them runs those no thread has taken yet: a job
// never waits for a thread the system refused. The operation deletes them.

#include "fhprogress.h"
#include "resamplingfilter.h"

#include <QList>
#include <QRunnable>
#include <atomic>
#include <exception>
#include <memory>

class FhImage;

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
    FhImage *source = nullptr;
    FhImage *destination = nullptr;

    // Who runs it: taken once, by a pool thread or by the waiting one.
    enum Claim { Pending, Running, Done };
    std::shared_ptr<std::atomic<int>> claim = std::make_shared<std::atomic<int>>(Pending);
    // What run() threw (no memory); thrown again by waitForImageJobs().
    std::exception_ptr error;

    // Asked before each row: true once the operation is cancelled.
    bool shouldStop();
    void cancel();

private:
    std::atomic<bool> m_canceled{false};
};

// Hands the job to the pool; waitForImageJobs() runs it where no thread did.
void startImageJob(FhImageThread *job);

// Waits for the jobs (woken as each ends, else every 10 ms: summing
// progress, trimming caches and keeping the machine awake; running any no
// thread has taken) and deletes them. What a job threw is thrown again once
// all have ended. 0 when all ended normally, -1 when the progress sink was
// cancelled.
int waitForImageJobs(const QList<FhImageThread *> &jobs, FhProgressSPtr progress);

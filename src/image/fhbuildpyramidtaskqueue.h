#pragma once
// FhBuildPyramidTaskQueue: the pyramid build fed while a codec reads band by
// band (rowDone): it queues a tile as soon as all its children are final.

#include "fhbuildpyramidtask.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <atomic>
#include <vector>

class FhTiledImage;

class FhBuildPyramidTaskQueue : public FhBuildPyramidTask
{
public:
    explicit FhBuildPyramidTaskQueue(FhTiledImage *image);
    ~FhBuildPyramidTaskQueue() override;

    bool nextJob(int *level, int *x, int *y) override;
    bool tileReady(int index) override;
    void cancelAll() override;
    int progressValue() override;
    bool tileDone(int index) override;

    // The next ready tile without waiting for one; false when none is ready.
    bool takeReadyJob(int *level, int *x, int *y);
    bool tileReadyLater(int index);
    bool tileDoneChecked(int index);
    bool pixelDone(int x, int y);
    // After the tile row holding pixel row y was written and released.
    bool rowDone(int y);

    // Children of a pyramid tile that are not final yet.
    int childCounter(int index) const;

private:
    // After a wake-up was taken: the job, or false (passing it on) when none is queued.
    bool nextJobAcquired(int *level, int *x, int *y);

    std::vector<std::atomic<int>> m_childCounters;
    int m_levelZeroTiles = 0;
    QList<int> m_secondary;
    QList<int> m_main;
    QMutex m_mutex;
    QSemaphore m_semaphore;
};

#pragma once
// Computes the pyramid levels of a tiled image (each level the previous one
// reduced by 2 x 2 averaging), one destination tile per job, on worker threads.
// FhBuildPyramidTask hands out the tiles of one level at a time (a complete
// image); FhBuildPyramidTaskQueue is fed while a codec reads band by band
// (rowDone) and queues a tile as soon as all its children are final. The task
// owns its threads; the threads only borrow the image and the task.

#include "fhimagetile.h"
#include "fhprogress.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <vector>

class FhTiledImage;
class FhBuildPyramidThread;

class FhBuildPyramidTask
{
public:
    explicit FhBuildPyramidTask(FhTiledImage *image);
    virtual bool nextJob(int *level, int *x, int *y);
    virtual ~FhBuildPyramidTask();
    virtual bool requeueJob(int level, int x, int y);
    virtual bool tileReady(int index);
    virtual void cancelAll();
    virtual void startThreads(int count);
    virtual int progressValue();
    virtual int total() const;
    virtual bool tileDone(int index);
    virtual void waitFinished(FhProgressSPtr progress);

    // Level handed out by nextJob (synchronous builds); resets the counter.
    void setLevel(int level);
    // Creates the threads without starting them; startAll (re)starts them.
    void createThreads(int count);
    void startAll();
    void interruptAll();
    int currentLevel() const { return m_level; }
    FhTiledImage *image() const { return m_image; }
    const QList<FhBuildPyramidThread *> &threads() const { return m_threads; }
    // Waits 1 ms for each thread; true while any still runs.
    bool anyThreadRunning();
    void deleteThreads();

    // Threads of a build while a file is being read: half of the processor threads.
    static int streamingThreadCount(int idealThreads);

protected:
    std::atomic<int> m_counter{0};
    int m_maxColumn = -1;
    int m_maxRow = -1;
    int m_level = 0;
    int m_total = 0;
    FhTiledImage *m_image;
    QList<FhBuildPyramidThread *> m_threads;
};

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

class FhBuildPyramidThread : public QThread
{
    Q_OBJECT
public:
    FhBuildPyramidThread(FhTiledImage *image, FhBuildPyramidTask *task);

    // One 2 x 2 reduction of a child tile into its quadrant of a destination
    // tile (quadrant 0..3: top-left, top-right, bottom-left, bottom-right),
    // writing no row of the destination from destinationRows on.
    static void reduceQuadrant(const uchar *child, uchar *destination, int quadrant, int bytesPerChannel,
                               int destinationRows = FhImageTile::Edge);

    // Takes the task's jobs until none is left (run's loop, also on another thread).
    void processJobs();
    // One tile of `level` from its children; the task hears it is done.
    // Safe on several threads at once for different tiles.
    void processJob(int level, int x, int y);

    // Once the thread has been waited for: everything run() wrote is seen
    // by the caller. QThread::wait() orders it too, but inside Qt, where
    // ThreadSanitizer does not look.
    void joined() const { (void)m_ran.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    FhTiledImage *m_image;
    FhBuildPyramidTask *m_task;
    std::atomic<bool> m_ran{false};
};
